// Stage 1's problems and kit tools: where every problem sits for each character, and how the germ
// spray, the shower, the hair dryer, the tooth brush with its glass of water and the ear dropper
// are taken out of the kit, used on the face and put back. Also the stage's side of the touch
// pipeline, which hands each touch to the held tool or to a grab (Playarea1PullOuts.cpp).
#include <cstdio>
#include <initializer_list>
#include <string>

#include "Layout.h"
#include "MenuPanel.h"
#include "Playarea1.h"
#include "TovActionEffects.h"
#include "TovActions.h"
#include "TovArray.h"
#include "TovButtonImage.h"
#include "TovFrameAnimation.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovParticle.h"
#include "TovString.h"
#include "TovTimer.h"

using namespace sprig;

namespace {

using namespace StageParts;

// The lips dirt waits here while the glass has reached the mouth (the sip-done mark); every other
// parking of the dirt clears the mark.
constexpr Vec2 kSipDoneParking{34343, 34343};

// Where each tool rests next to the kit, layout units.
constexpr Vec2 kSprayHome{196, 135};
constexpr Vec2 kShowerHome{332, 131};
constexpr Vec2 kDryerHome{454, 131};
constexpr Vec2 kBrushHome{728, 149};
constexpr Vec2 kDropperHome{677, 227};

constexpr Vec2 kDropperTargetAt{579, 714};
constexpr Vec2 kDropperSnapAt{579, 754};
constexpr Vec2 kEarDropFrom{596, 573};
constexpr Vec2 kEarDropTo{596, 533};
constexpr Vec2 kGlassAway{950, 230};
constexpr Vec2 kGlassOffered{650, 230};
constexpr Vec2 kSpitBuilt{397, 351};

using Spot = FaceProblems::Spot;
constexpr Spot kNone{};

// Stage 1's own problems; the ones that stay for the later stages are FaceProblems'.
struct Placement {
    Spot twig[2];
    // Counted from one: setAlldustMethod() applies this to twig[0]. Only the fourth character sets
    // it, to 0.4.
    float twig1Scale;  // 0: as built
    Spot smallGerm[3];
    // This entry and the next are counted from one too, so they belong to index 2 and index 1.
    // They are applied after the blasts and drops have been put on the germs' own spots, so a spot
    // given here wins.
    Spot germ3Blast;  // where germ 3's blast and spray drop go when not with the germ
    Spot sprayDrop2;  // where spray drop 2 goes when not with germ 2
    Spot blackDust[3];
    Spot forkPair[2];
    Spot blueGerm[2];
};

// Layout units and degrees, per character.
const Placement kPlacements[4] = {
    {.twig = {Spot{173, 537}, Spot{401, 657}},
     .twig1Scale = 0,
     .smallGerm = {Spot{191, 590}, Spot{360, 613}, Spot{320, 512}},
     .germ3Blast = kNone,
     .sprayDrop2 = Spot{331, 627},
     .blackDust = {Spot{205, 652}, Spot{362, 434}, Spot{258, 572}},
     .forkPair = {Spot{152, 641, -20}, Spot{442, 352, 50}},
     .blueGerm = {Spot{582, 510}, Spot{584, 507}}},
    {.twig = {Spot{281, 695}, Spot{335, 564}},
     .twig1Scale = 0,
     .smallGerm = {Spot{200, 508}, Spot{487, 504}, Spot{365, 668}},
     .germ3Blast = kNone,
     .sprayDrop2 = kNone,
     .blackDust = {Spot{315, 529}, Spot{438, 463}, kNone},
     .forkPair = {Spot{194, 591, -20}, kNone},
     .blueGerm = {Spot{562, 560}, Spot{563, 560}}},
    {.twig = {Spot{387, 653, -30}, Spot{145, 346}},
     .twig1Scale = 0,
     .smallGerm = {Spot{229, 658}, Spot{379, 473}, Spot{213, 385}},
     .germ3Blast = kNone,
     .sprayDrop2 = kNone,
     .blackDust = {Spot{211, 578}, Spot{264, 447}, Spot{286, 584}},
     .forkPair = {Spot{301, 486, 30}, Spot{109, 473, -40}},
     .blueGerm = {Spot{598, 432}, Spot{587, 434}}},
    {.twig = {Spot{271, 695, 20}, Spot{347, 738, 0}},
     .twig1Scale = 0.4f,
     .smallGerm = {Spot{350, 519}, Spot{240, 618}, Spot{246, 370}},
     .germ3Blast = Spot{241, 390},
     .sprayDrop2 = kNone,
     .blackDust = {Spot{321, 695}, Spot{290, 375}, Spot{492, 544}},
     .forkPair = {Spot{385, 392, 30}, kNone},
     .blueGerm = {Spot{588, 542}, Spot{572, 542}}},
};

// Where the spray can jumps to when its mark finds germ k, per character (layout units).
constexpr Vec2 kSprayAt[4][3] = {
    {{205, 489}, {370, 523}, {339, 407}},
    {{216, 404}, {510, 405}, {383, 568}},
    {{243, 547}, {396, 366}, {227, 274}},
    {{371, 414}, {259, 518}, {258, 291}},
};

// clang-format off
constexpr Vec2 kTeethBubbles[4][10] = {
    {{203, 357}, {218, 344}, {234, 356}, {357, 380}, {266, 360},
     {279, 344}, {288, 361}, {248, 346}, {311, 366}, {319, 350}},
    {{203, 457}, {218, 444}, {234, 456}, {325, 427}, {266, 460},
     {279, 444}, {353, 465}, {248, 446}, {311, 466}, {389, 473}},
    {{215, 309}, {238, 307}, {272, 308}, {301, 305}, {320, 326},
     {341, 318}, {360, 340}, {380, 352}, {393, 359}, {409, 374}},
    {{409, 481}, {172, 451}, {189, 438}, {204, 431}, {227, 423},
     {268, 422}, {304, 426}, {327, 431}, {345, 442}, {376, 452}},
};
// clang-format on

constexpr Vec2 kWaterDrops[8] = {{244, 437}, {315, 437}, {495, 358}, {429, 561},
                                 {360, 476}, {437, 434}, {275, 693}, {324, 639}};

// Where the spit waits for a gargle, per character.
constexpr Vec2 kSpitAt[4] = {{241, 366}, {320, 449}, {303, 322}, {278, 440}};

// The germ blasts' tints, germ 1..3.
constexpr Color3B kBlastTint[3] = {{165, 25, 15}, {0, 255, 0}, {208, 123, 0}};

Vec2 lp(Vec2 v) { return Layout::point(v.x, v.y); }

Animate* blastFrames() {
    return numberedFrames(0.1f, "germs_blast_%d.png", 1, 5);
}

void place(TovImage* s, const Spot& at) { at.apply(s); }

}  // namespace

// --- helpers ----------------------------------------------------------------------------------

int Playarea1::blackDustCount() const { return characterNumber() == 2 ? 2 : 3; }

// The exact comparison of floats works because markSipDone() stores the result of the same
// conversion of the same constant. Hiding the dirt does not move it, so the mark survives the
// applyHidden() in releaseBrush(). Before the dirt is built the answer is false.
bool Playarea1::sipDone() const { return lipsDirt && lipsDirt->fetchPosition() == lp(kSipDoneParking); }

void Playarea1::markSipDone() {
    Vec2 p = lp(kSipDoneParking);
    lipsDirt->applyPosition(p.x, p.y);
}

void Playarea1::hideWaterDrops() {
    for (TovImage* drop : waterDrop) drop->applyHidden(true);
}

// The id is taken by reference and zeroed, so stopping twice is harmless and an old id is not used
// on a sound started later. Zero stands for no loop running.
void Playarea1::stopLoop(uint32_t& id) {
    if (id != 0) sound().stopEffect(id);
    id = 0;
}

// --- build ------------------------------------------------------------------------------------

void Playarea1::buildProblems() {
    const int ch = characterNumber();
    const bool characterOne = ch == 1;

    // Twigs in the hair, anchored near their base so they stretch out of it.
    twig[0] =
        parkedSprite(characterOne ? static_cast<Node*>(this) : frontLayer, "tree_dust.png", kFarPoint);
    twig[1] = parkedSprite(frontLayer, "tree_dust.png", kFarPoint, characterOne ? 0 : 15);
    for (TovImage* t : twig) t->applyAnchorPoint(0.5f, 0.1f);
    if (characterOne) {
        twig[0]->applyScale(0.8f);
        twig[0]->applyRotation(-50);
        twig[1]->applyRotation(15);
        twig[1]->applyScale(0.4f);
    } else {
        twig[0]->applyScale(0.9f);
        twig[0]->applyRotation(-50);
        twig[1]->applyScale(0.6f);
        twig[1]->applyFlipX(true);
        twig[1]->applyRotation(-25);
    }

    // Small germs, each with its own two-frame wriggle.
    static const struct {
        const char *a, *b;
        float delay;
    } kWriggle[3] = {{"small_germs_1.png", "small_germs_11.png", 0.5f},
                     {"small_germs_2.png", "small_germs_22.png", 0.1f},
                     {"small_germs_3.png", "small_germs_33.png", 0.1f}};
    for (int k = 0; k < 3; ++k) {
        smallGerm[k] = parkedSprite(frontLayer, kWriggle[k].a, kFarPoint);
        smallGerm[k]->applyAction(
            TovRepeatForever::applyRepeatForever(frames(kWriggle[k].delay, {kWriggle[k].a, kWriggle[k].b})));
    }
    for (TovImage*& blast : germBlast) {
        blast = parkedSprite(frontLayer, "germs_blast_1.png", kFarPoint);
        blast->applyScaleX(2 * Layout::widthScale());
        blast->applyScaleY(2 * Layout::heightScale());
        // The blasts are placed with the germs while still hidden, because fireSpray() tests the
        // spray mark against their boxes. Their double size also makes that target larger than the
        // picture itself.
        blast->applyHidden(true);
    }

    // The face problems that stay for the later stages, built between stage 1's own so that the
    // drawing order on the layers is the stage's.
    const CharacterLayers layers{bodyLayer, faceLayer, hairLayer, frontLayer};
    problems.build(layers, ch, FaceProblems::GreenDust);
    for (int k = 0; k < 3; ++k)
        blackDust[k] = parkedSprite(frontLayer, named("black_dust_%d.png", k + 1), kFarPoint);
    problems.build(layers, ch, FaceProblems::Ulcers | FaceProblems::Pimple);

    // Fork pairs: the fork and the patch of skin it pulls at, both standing on their base.
    for (int i = 0; i < 2; ++i) {
        const bool onStage = i == 1 && (ch == 1 || ch == 2);
        // Fork and skin must share a parent, since setAlldustMethod() gives both the same spot and
        // the same coordinates could mean another place in a different layer. They also share z,
        // which puts the second pair above the first.
        Node* parent = onStage ? static_cast<Node*>(this) : frontLayer;
        const int z = i == 0 ? 3 : 5;
        fork[i] = parkedSprite(parent, "playarea_fork.png", kFarPoint, z);
        forkSkin[i] = parkedSprite(parent, "playarea_fork_skin.png", kFarPoint, z);
        // With the anchor at the bottom edge a change of scaleY lengthens the sprite away from its
        // base, which is the stretch pullFork() relies on. carryPulledOut() moves the fork's
        // anchor to the middle once it is free.
        fork[i]->applyAnchorPoint(0.5f, 0);
        forkSkin[i]->applyAnchorPoint(0.5f, 0);
    }

    problems.build(layers, ch,
                   FaceProblems::Injuries | FaceProblems::SprayedInjury | FaceProblems::NoseHairs |
                       FaceProblems::Swelling);

    for (int k = 0; k < 2; ++k) {
        blueGerm[k] = parkedSprite(frontLayer, named("new_blue_germ_%d.png", k), kFarPoint, 4);
        blueGerm[k]->applyAnchorPoint(1, 0);
    }
    // The two lean opposite ways about opposite lower corners: germ 0 turns 50 degrees about its
    // right corner, germ 1 turns -50 about its left. Placed almost on the same point, they look
    // like one clump.
    blueGerm[0]->applyRotation(50);
    blueGerm[1]->applyRotation(-50);
    blueGerm[1]->applyAnchorPoint(0, 0);
    // Has to come after the loop above: blueGermAnimState still has its initial 100 here, which
    // makes the call use both sprites.
    BlueGemsAnimation();
}

void Playarea1::buildTools() {
    const int ch = characterNumber();
    const float u = Layout::uniformScale();
    Platform& random = Platform::instance();

    sprayCan = parkedSprite(this, "germs_pest.png", kFarPoint, 100);
    sprayAim = parkedSprite(this, "playarea_indicate.png", kFarPoint);
    sprayAim->applyScale(0.5f * u);
    sprayAim->applyHidden(true);
    for (TovImage*& drop : sprayDrop) {
        drop = parkedSprite(frontLayer, "germs_pest_drop.png", kFarPoint);
        drop->applyHidden(true);
    }

    shower = parkedSprite(this, "shower_obj.png", kFarPoint, 100);
    shower->applyAnchorPoint(0.8f, 0.8f);
    waterJet = parkedSprite(this, "WaterDrop1_Animation.png", kFarPoint, 99);
    waterJet->applyAction(
        TovRepeatForever::applyRepeatForever(numberedFrames(0.01f, "WaterDrop%d_Animation.png", 1, 12)));
    for (int k = 0; k < 10; ++k) {
        // Only eight positions are listed, so the last two of the ten drops wait at the far point.
        // Without the test the lookup would run past the end of the table.
        const Vec2 at = k < 8 ? kWaterDrops[k] : kFarPoint;
        TovImage* drop = parkedSprite(frontLayer, "water_drop.png", at, 99);
        drop->applyAlpha(255);
        drop->applyHidden(true);
        // Each drips at its own pace, drawn once.
        const float fall = float(2 + random.random32() % 3u);
        const Vec2 start = drop->fetchPosition();
        drop->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
            TovMoveBy::applyMove(fall, 0, -Layout::y(100)), TovScaleTo::applyScale(0.5f, 0.5f * u),
            TovFadeOut::applyFadeOut(1.0f), TovScaleTo::applyScale(0.0001f, u),
            TovMoveTo::applyMove(0.00001f, start.x, start.y), TovFadeIn::applyFadeIn(0.5f), nullptr)));
        waterDrop[k] = drop;
    }

    dryer = parkedSprite(this, "waterdryer.png", kFarPoint, 100);
    dryer->applyAnchorPoint(0.8f, 0.8f);
    dryerAim = parkedSprite(this, "playarea_indicate.png", kFarPoint, 100);
    dryerAim->applyHidden(true);

    dropper = parkedSprite(this, "droper_1.png", kFarPoint, 100);
    dropper->applyAnchorPoint(0.5f, 0.8f);
    dropperTarget = parkedSprite(this, "droper_gray.png", kFarPoint, 100);
    for (TovImage*& drop : earDrop) drop = parkedSprite(this, "droper_drop.png", kFarPoint, 100);

    toothBrush = parkedSprite(this, "tooth_brush.png", kFarPoint, 100);
    toothBrush->applyAnchorPoint(0.8f, 0.5f);
    const Vec2 foamAt = lp(kFarPoint);
    brushFoam = TovParticle::particleAdd(nullptr, "spongeBubbles.plist", foamAt.x, foamAt.y);
    addChild(brushFoam, 98);
    brushAim = parkedSprite(this, "playarea_indicate.png", kFarPoint, 100);
    brushAim->applyScale(0.5f * u);
    brushAim->applyHidden(true);
    lipsDirt = parkedSprite(faceLayer, named("brush%d_lips_durt.png", ch), kFarPoint, 100);
    spit = parkedSprite(this, "split.png", kSpitBuilt, 49);
    // At scale 0 the spit cannot be seen; releaseBrush() makes it grow after the gargle. Its place
    // for the current character is set in takeBrush().
    spit->applyScale(0);
    waterGlass = parkedSprite(this, "water_glass1.png", kGlassAway, 100);

    for (int k = 0; k < 10; ++k) {
        TovImage* bubble = parkedSprite(faceLayer, "teeth_bbl.png", kTeethBubbles[ch - 1][k], 100);
        // The opacity of a bubble doubles as the brushing progress: moveBrush() raises it,
        // releaseBrush() reads it and the glass clears it. The endless actions below change only
        // size and angle, so they do not disturb that count.
        bubble->applyAlpha(0);
        const float pulse = float(3 + random.random32() % 2u);
        const float rock = float(5 + random.random32() % 5u);
        bubble->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
            TovScaleTo::applyScale(pulse, 1.2f * u), TovScaleTo::applyScale(pulse, 0.8f * u), nullptr)));
        bubble->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
            TovRotateTo::applyRotate(rock, 10), TovRotateTo::applyRotate(rock, -10), nullptr)));
        teethBubble[k] = bubble;
    }
}

void Playarea1::setAlldustMethod() {
    // The number indexes the tables after 1 is taken off, so it must lie between 1 and 4. The
    // sprites must have been built already, including the spray drops, which come from
    // buildTools().
    const int ch = characterNumber();
    const Placement& P = kPlacements[ch - 1];

    place(twig[0], P.twig[0]);
    place(twig[1], P.twig[1]);
    if (P.twig1Scale > 0) twig[0]->applyScale(P.twig1Scale);

    for (int k = 0; k < 3; ++k) {
        place(smallGerm[k], P.smallGerm[k]);
        place(germBlast[k], P.smallGerm[k]);
        place(sprayDrop[k], P.smallGerm[k]);
    }
    // These later placements override the ones from the loop. For the first character, spray drop
    // 2 is first put on germ 2 at (360, 613) and then moved to (331, 627).
    place(germBlast[2], P.germ3Blast);
    place(sprayDrop[2], P.germ3Blast);
    place(sprayDrop[1], P.sprayDrop2);

    for (int k = 0; k < 3; ++k) place(blackDust[k], P.blackDust[k]);
    for (int i = 0; i < 2; ++i) {
        place(fork[i], P.forkPair[i]);
        place(forkSkin[i], P.forkPair[i]);
    }
    place(blueGerm[0], P.blueGerm[0]);
    place(blueGerm[1], P.blueGerm[1]);
    problems.place(FaceProblems::placement(ch));
}

// --- tool 1: germ spray -----------------------------------------------------------------------

void Playarea1::takeSpray() {
    // Drops left by the shower would otherwise stay on the face while another tool is in use,
    // since apart from the dryer only these take methods hide them.
    hideWaterDrops();
    confusedExpression();
    TovTimer::TovScheduleOnce(this, schedSel(&CharacterLayer::normalExpression), 0.5f);
    presentTool(sprayCan, kSprayHome);
}

void Playarea1::moveSpray() {
    sprayCan->applyPosition(touchPoint.x, touchPoint.y);
    // The mark sits above and a little to the left of the finger, where the spray is to hit. Both
    // offsets use widthScale so that its direction from the can stays the same on every screen.
    sprayAim->applyPosition(touchPoint.x - 15 * widthScale, touchPoint.y + 100 * widthScale);
    const int ch = characterNumber();
    for (int k = 0; k < 3; ++k) {
        if (!boxesOverlap(sprayAim, smallGerm[k])) continue;
        if (ch == 1) logLine("----------->%d", k + 1);
        Vec2 at = lp(kSprayAt[ch - 1][k]);
        // Only the can jumps. The mark stays where it met the germ, and fireSpray() depends on
        // that to find the same germ again. toolState 100 makes the next touch on the can fire
        // instead of aim.
        sprayCan->applyPosition(at.x, at.y);
        toolState = 100;
        return;
    }
}

void Playarea1::fireSpray() {
    if (!boxContains(sprayCan, touchPoint)) return;
    for (int k = 0; k < 3; ++k) {
        // A sprayed germ's blast stays where the germ was; it must not count twice.
        if (germSprayed[k] || !boxesOverlap(sprayAim, germBlast[k])) continue;
        germSprayed[k] = true;
        germsKilled += 1;
        sound().playEffect("Small germ.m4a");
        // Parking the germ keeps moveSpray() from finding it again, and parking the mark below
        // means a second tap finds no target. Only one germ is hit per shot, because the method
        // returns after the first match.
        park({smallGerm[k]});
        germBlast[k]->applyHidden(false);
        germBlast[k]->setColor(kBlastTint[k]);
        germBlast[k]->applyAction(blastFrames());
        park({sprayAim});
        sprayDrop[k]->applyHidden(false);
        sendToolHome(sprayCan, kSprayHome, 0.2f, 0.2f);
        return;
    }
}

void Playarea1::releaseSpray() {
    park({sprayAim});
    startIdleExpressions();
    sendToolHome(sprayCan, kSprayHome, 0.1f, 0.1f);
}

void Playarea1::returnSpray() {
    showPlayareaButtonMethod();
    restoreToolButton(1);
    park({sprayCan});
    for (int k = 0; k < 3; ++k) {
        sprayDrop[k]->applyHidden(true);
        germBlast[k]->applyHidden(true);
    }
    // Setting the count back to 0 keeps later returns of the can from repeating the reward. It
    // cannot reach 3 again, as germSprayed stays set for all three germs.
    if (germsKilled == 3) {
        sound().playEffect("Thank_You.mp3");
        germsKilled = 0;
        TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::showParticaleMethod), 0.3f);
    }
    toolState = 0;
}

// --- tool 2: shower ---------------------------------------------------------------------------

void Playarea1::takeShower() {
    happyExpression();
    TovTimer::TovScheduleOnce(this, schedSel(&CharacterLayer::normalExpression), 0.5f);
    presentTool(shower, kShowerHome);
}

void Playarea1::moveShower() {
    // Above 750 layout units the touch is ignored and the shower stays at its last place, without
    // washing anything.
    if (touchPoint.y > Layout::y(750)) return;
    // loopSoundArmed lets the loop start once per hold: it is cleared here and set again on
    // release. Without it each move over the face would start another loop, and only the last id
    // could be stopped. The jet is moved further down, so this tests where the previous move left
    // it.
    if (boxesOverlap(waterJet, rig.face) && loopSoundArmed) {
        loopSoundArmed = 0;
        showerLoop = sound().playEffect("Water.m4a", true);
    }
    for (TovImage* drop : waterDrop) {
        drop->applyHidden(false);
        drop->setOpacity(uint8_t(drop->opacity() + 1u));  // 255 wraps to 0
    }
    waterJet->applyRotation(-70);
    waterJet->applyPosition(touchPoint.x + Layout::x(80), touchPoint.y + Layout::y(270));
    shower->applyPosition(touchPoint.x, touchPoint.y);
    // Washing: a dust that is all but gone is finished off, and that is all this move does.
    for (int k = 0; k < blackDustCount(); ++k) {
        TovImage* dust = blackDust[k];
        if (!boxesOverlap(waterJet, dust)) continue;
        // Each move takes 5 off, so a dust at 255 is at 5 after 50 moves and is set to 0 by the
        // 51st. The test also guards the subtraction below: 0 minus 5 in a uint8_t would wrap to
        // 251 and bring the dust back.
        if (dust->opacity() < 10) {
            dust->setOpacity(0);
            break;
        }
        dust->setOpacity(uint8_t(dust->opacity() - 5));
    }
}

void Playarea1::releaseShower() {
    loopSoundArmed = 1;
    stopLoop(showerLoop);
    startIdleExpressions();
    park({waterJet});
    sendToolHome(shower, kShowerHome, 0.05f, 0.015f);
    kitPanel->setEnabled(true);
    // Only the dusts this character has are checked. The second character has two, and waiting for
    // a third would hold the reward back for good.
    bool washed = true;
    for (int k = 0; k < blackDustCount(); ++k) washed = washed && blackDust[k]->opacity() == 0;
    if (washed) {
        // An opacity of 1 can hardly be seen, but it makes the washed test fail on the next
        // release unless the dust is rinsed again. The reward itself is held to one time by
        // showerRewardGiven.
        blackDust[0]->setOpacity(1);
        if (showerRewardGiven == 0) {
            showerRewardGiven = 1;
            TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::showParticaleMethod), 0.3f);
        }
    }
}

void Playarea1::returnShower() {
    showPlayareaButtonMethod();
    restoreToolButton(2);
    // The fly-home still running ends after this and brings the shower to rest at home.
    park({shower, waterJet});
    toolState = 0;
}

// --- tool 3: hair dryer -----------------------------------------------------------------------

void Playarea1::takeDryer() {
    hitExpression();
    TovTimer::TovScheduleOnce(this, schedSel(&CharacterLayer::normalExpression), 0.5f);
    presentTool(dryer, kDryerHome);
}

void Playarea1::moveDryer() {
    const float ceiling = Layout::y(650);
    if (touchPoint.y > ceiling) {
        // Above the ceiling the dryer still follows the finger sideways but stays at 650. The
        // early return leaves the mark behind, so nothing is dried up there.
        dryer->applyPosition(touchPoint.x, ceiling);
        return;
    }
    if (boxesOverlap(dryerAim, rig.face) && loopSoundArmed) {
        loopSoundArmed = 0;
        dryerLoop = sound().playEffect("dryer_sound.m4a", true);
    }
    dryerAim->applyScale(1.5f * Layout::uniformScale());
    dryer->applyPosition(touchPoint.x, touchPoint.y);
    dryerAim->applyPosition(touchPoint.x + Layout::x(75), touchPoint.y + Layout::y(150));
    // Drying only hides the drops; their dripping keeps running unseen, and the next use of the
    // shower shows them again from wherever they are in their round.
    for (TovImage* drop : waterDrop)
        if (boxesOverlap(dryerAim, drop)) drop->applyHidden(true);
}

void Playarea1::releaseDryer() {
    loopSoundArmed = 1;
    stopLoop(dryerLoop);
    happyExpression();
    startIdleExpressions();
    sendToolHome(dryer, kDryerHome, 0.001f, 0.001f);
}

void Playarea1::returnDryer() {
    showPlayareaButtonMethod();
    restoreToolButton(3);
    park({dryer, dryerAim});
    // The reward depends on the return alone. Nothing records how many drops were dried, so it
    // comes each time the dryer goes back.
    TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::showParticaleMethod), 0.3f);
    toolState = 0;
}

// --- tool 4: tooth brush and water glass ------------------------------------------------------

void Playarea1::takeBrush() {
    hideWaterDrops();
    // The kit and the food stay shut while the brush is out. releaseBrush() opens them again,
    // either at once if no bubbles were raised or after the gargle.
    kitPanel->setEnabled(false);
    foodButton->applyEnabled(false);
    stopIdleExpressions();
    hitExpression();
    TovTimer::TovScheduleOnce(this, schedSel(&CharacterLayer::normalExpression), 0.1f);
    lipsDirt->applyHidden(true);
    presentTool(toothBrush, kBrushHome);
    Vec2 spitAt = lp(kSpitAt[characterNumber() - 1]);
    // An earlier gargle leaves the spit enlarged and below the screen, so both place and size are
    // reset here before the next one.
    spit->applyPosition(spitAt.x, spitAt.y);
    spit->applyScale(0);
}

void Playarea1::moveBrush() {
    toothBrush->applyPosition(touchPoint.x, touchPoint.y);
    // The touch holds the handle. The head lies 200 units to the left and 30 below it, and the
    // mark and the foam are both put there, so brushing counts where the bristles are drawn.
    const Vec2 head{touchPoint.x - Layout::x(200), touchPoint.y - Layout::y(30)};
    brushAim->applyPosition(head.x, head.y);
    brushFoam->applyPosition(head.x, head.y);
    // Leaving the lips stops the sound and arms it again, so it restarts when the brush comes back
    // within the same touch. The other tools' loops run on until release or, for the glass, until
    // it leaves the mouth.
    if (!boxesOverlap(brushAim, rig.lips)) {
        loopSoundArmed = 1;
        stopLoop(brushLoop);
    } else if (loopSoundArmed) {
        loopSoundArmed = 0;
        brushLoop = sound().playEffect("Brush.m4a", true);
    }
    // Going up by 5 from 0, a bubble reaches exactly 255 after 51 moves. The test for 255 is
    // needed because one more step would wrap to 4 and the full bubble would nearly vanish.
    for (TovImage* bubble : teethBubble)
        if (boxesOverlap(brushAim, bubble) && bubble->opacity() != 255)
            bubble->setOpacity(uint8_t(bubble->opacity() + 5u));
}

void Playarea1::moveGlass() {
    park({toothBrush});
    kitButton->applyEnabled(false);
    kitPanel->setEnabled(false);
    hidePlayareaButtonMethod();
    waterGlass->applyPosition(touchPoint.x, touchPoint.y);
    if (boxesOverlap(waterGlass, teethBubble[0])) {  // the mouth
        if (loopSoundArmed) {
            loopSoundArmed = 0;
            sipLoop = sound().playEffect("SIP.m4a", true);
        }
        // The mark stays set when the glass leaves the mouth again, as the other branch does not
        // move the dirt. A short sip is therefore enough, and the gargle starts when the glass is
        // let go.
        markSipDone();
        waterGlass->imageChange("water_glass2.png");
        // Clearing the bubbles also makes releaseBrush() see an unbrushed mouth, so it does not
        // offer the glass a second time. Their boxes remain, so bubble 0 can go on marking the
        // mouth.
        for (TovImage* bubble : teethBubble) bubble->applyAlpha(0);
    } else {
        loopSoundArmed = 1;
        stopLoop(sipLoop);
        waterGlass->imageChange("water_glass1.png");
    }
}

void Playarea1::moveBrushOrGlass() {
    // Brush and glass share this handler, and brushPhase says which of them the finger holds.
    // releaseBrush() sets it to 2 when bubbles were raised and back to 0 after the sip.
    if (brushPhase == 0)
        moveBrush();
    else if (brushPhase == 2)
        moveGlass();
}

bool Playarea1::glassContainsTouch() const { return boxContains(waterGlass, touchPoint); }

void Playarea1::parkBrushFoam() {
    park({brushFoam});
}

void Playarea1::pickUpGlassIfTouched() {
    if (glassContainsTouch()) pickUpGlass();
}

void Playarea1::pickUpGlass() {
    sound().playEffect("button_pressed.m4a");
    toolState = 4;
    park({toothBrush});
}

// Serves the release of the brush and of the glass. After brushing, the bubbles lead to phase 2
// and the glass is offered. After a sip they are gone and the mark is set, so the gargle runs. A
// glass let go before reaching the mouth finds the bubbles still there and is offered again.
void Playarea1::releaseBrush() {
    loopSoundArmed = 1;
    stopLoop(brushLoop);
    waterGlass->imageChange("water_glass1.png");
    Vec2 away = lp(kGlassAway);
    waterGlass->applyPosition(away.x, away.y);
    parkBrushFoam();
    sendToolHome(toothBrush, kBrushHome, 0.1f, 0.1f);
    showPlayareaButtonMethod();
    lipsDirt->applyHidden(true);
    startIdleExpressions();

    bool brushed = false;
    // A single pass of the brush lifts a bubble to 5, so one touched bubble is enough to count as
    // brushed.
    for (TovImage* bubble : teethBubble) brushed = brushed || bubble->opacity() > 1;
    if (brushed) {
        // Bubbles in the mouth: the glass comes in and the kit shuts until the gargle.
        loopSoundArmed = 1;
        brushPhase = 2;
        hidePlayareaButtonMethod();
        Vec2 offered = lp(kGlassOffered);
        // The glass was put back at x = 950 above, beyond the 768 units of the layout's width, so
        // it slides into view from the right even if it was dropped somewhere else.
        waterGlass->applyAction(TovMoveTo::applyMove(0.2f, offered.x, offered.y));
        kitCloseRequest = 2;
        kitState = 1;
        kit_close();
        kitPanel->setEnabled(false);
        kitButton->applyEnabled(false);
    } else {
        kitPanel->setEnabled(true);
        foodButton->applyEnabled(true);
    }

    if (sipDone()) {
        kitButton->applyEnabled(false);
        item_bunch1_display();
        // Parking the dirt clears the sip-done mark, so the next release does not gargle again. It
        // must come after the sipDone() test that led here.
        park({lipsDirt});
        loopSoundArmed = 1;
        stopLoop(sipLoop);
        kitPanel->setEnabled(true);
        foodButton->applyEnabled(true);
        confusedExpression();
        startIdleExpressions();
        sound().playEffect("Gurgelling.m4a");
        const float u = Layout::uniformScale();
        // The spit waits 3 s while the gargling plays, grows for 0.3 s, holds for 0.5 s and drops
        // straight down in 1 s. The reward is scheduled for the same 3 s, so it arrives as the
        // spit appears; change the two together.
        spit->applyAction(TovSequence::applySequence(
            TovDelayTime::applyDelayTime(3.0f), TovScaleTo::applyScale(0.3f, 1.2f * u),
            TovDelayTime::applyDelayTime(0.5f),
            TovMoveTo::applyMove(1.0f, spit->fetchPositionX(), Layout::y(-600)), nullptr));
        brushPhase = 0;
        spitState = 1;
        showPlayareaButtonMethod();
        TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::showParticaleMethod), 3.0f);
    }
}

void Playarea1::returnBrush() {
    // Unlike the other returns, this one does not show the play area buttons. releaseBrush() has
    // already shown or hidden them, and showing them here would undo the hiding while the glass is
    // on offer.
    restoreToolButton(4);
    park({toothBrush});
    toolState = 0;
}

// --- tool 5: ear dropper ----------------------------------------------------------------------

void Playarea1::takeDropper() {
    hideWaterDrops();
    presentTool(dropper, kDropperHome);
}

void Playarea1::moveDropper() {
    dropper->applyPosition(touchPoint.x, touchPoint.y);
    // After the treatment the dropper can still be dragged about, but without a target it does not
    // snap, and toolState 500, which lets it squeeze, is not reached.
    if (earDropCount == 100) return;  // treated: no target any more
    Vec2 target = lp(kDropperTargetAt);
    dropperTarget->applyPosition(target.x, target.y);
    if (!boxesOverlap(dropper, dropperTarget)) return;
    rightEyeExpression();
    kitPanel->setEnabled(false);
    foodButton->applyEnabled(false);
    Vec2 snap = lp(kDropperSnapAt);
    // The dropper snaps 40 units above the target so that its tip is at the ear. The target is
    // parked at once, and the kit and food stay shut until returnDropper() opens them.
    dropper->applyPosition(snap.x, snap.y);
    park({dropperTarget});
    toolState = 500;
}

void Playarea1::releaseDropper() {
    startIdleExpressions();
    sendToolHome(dropper, kDropperHome, 0.1f, 0.1f);
}

void Playarea1::squeezeDropper() {
    if (!boxContains(dropper, touchPoint) || !boxesOverlap(dropper, rig.ear1)) return;
    sound().playEffect("Drops.m4a");
    dropper->imageChange("droper_2.png");
    TovImage* drop = earDrop[0];
    Vec2 from = lp(kEarDropFrom), to = lp(kEarDropTo);
    drop->applyPosition(from.x, from.y);
    // The previous drop ended at scale 0, so the size has to be restored each time. The same
    // sprite is used again for each squeeze.
    drop->applyScale(0.5f * Layout::uniformScale());
    // The drop falls 40 units in 0.4 s and shrinks away in 0.1 s, so earDropMethod() counts it
    // half a second after the squeeze.
    drop->applyAction(
        TovSequence::applySequence(TovMoveTo::applyMove(0.4f, to.x, to.y), TovScaleTo::applyScale(0.1f, 0),
                                   TovCallFunc::create(this, callSel(&Playarea1::earDropMethod)), nullptr));
}

void Playarea1::earDropMethod() {
    // Drops still falling when the third has finished the treatment count for nothing.
    if (earDropCount == 100) return;
    // The squeeze conditions are checked again when the drop lands. If the last touch is no longer
    // on the dropper, or the dropper has left the ear, the drop is not counted and the picture
    // stays squeezed.
    if (!boxContains(dropper, touchPoint) || !boxesOverlap(dropper, rig.ear1)) return;
    dropper->imageChange("droper_1.png");
    for (TovImage* ear : {rig.ear1, rig.ear2})
        ear->applyAction(TovScaleTo::applyScale(0.5f, 0.9f * ear->fetchScaleX(), 0.9f * ear->fetchScaleY()));
    earDropCount += 1;
    if (earDropCount == 3) {
        // 100 cannot be reached by counting, because the count is replaced as soon as it gets to
        // 3. It stays for the rest of the stage, and moveDropper() and the check above both rely
        // on it.
        earDropCount = 100;
        toolState = 501;
        sendToolHome(dropper, kDropperHome, 0.1f, 0.1f);
    }
}

void Playarea1::returnDropper() {
    showPlayareaButtonMethod();
    restoreToolButton(5);
    kitPanel->setEnabled(true);
    foodButton->applyEnabled(true);
    dropper->applyRotation(0);
    dropperTarget->applyRotation(0);
    park({dropper, dropperTarget});
    // 501 tells a finished treatment from a dropper that was simply put back. It is set once, by
    // the third drop, so the reward runs once. The state may be cleared only after this test.
    if (toolState == 501) {
        happyExpression();
        TovTimer::TovScheduleOnce(this, schedSel(&CharacterLayer::normalExpression), 1.0f);
        startIdleExpressions();
        TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::showParticaleMethod), 0.3f);
        // The x values come in two kinds. For characters 1 and 2 they are layout units; for 3 and
        // 4 they are a share of the window width, so 510/610 is about 0.836, or 642 on a window
        // 768 wide. The y values are layout units for all four.
        static const Vec2 kDoneAt[4] = {{595, 523}, {582, 573}, {510.0f / 610, 452}, {480.0f / 610, 572}};
        const int ch = characterNumber();
        const Vec2 at = ch <= 2 ? lp(kDoneAt[ch - 1])
                                : Vec2{windowSize.width * kDoneAt[ch - 1].x, Layout::y(kDoneAt[ch - 1].y)};
        TovParticle* done = TovParticle::particleAdd(nullptr, "effect_done.plist", at.x, at.y);
        done->applyScaleX(widthScale);
        done->applyScaleY(heightScale);
        addChild(done, 50);
        sound().playEffect("Thank_You.mp3");
        sound().playEffect("Particle.m4a");
    }
    toolState = 0;
}
