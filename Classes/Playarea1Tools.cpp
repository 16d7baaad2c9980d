// Stage 1's kit tools: how the germ spray, the shower, the hair dryer, the tooth brush with its
// glass of water and the ear dropper are taken out of the kit, used on the face and put back.
#include "Playarea1Tools.h"

#include "CharacterLayer.h"
#include "Layout.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovParticle.h"

using namespace sprig;
using namespace StageParts;

namespace {

// The position tables are in layout units. Each entry goes through here before it is given to a
// sprite.
Vec2 lp(Vec2 v) { return Layout::point(v.x, v.y); }

}  // namespace

// Hides the drops but keeps their opacity, so the next shower continues from the strength they
// had. The spray, the brush and the dropper call this when they are taken out.
void GermyFace::hideWaterDrops() const {
    for (TovImage* drop : waterDrop) drop->applyHidden(true);
}

// =================================================================================================
// Germ spray
// =================================================================================================

namespace {
// Where each tool rests next to the kit (layout units) is given with the tool.
constexpr Vec2 kSprayHome{196, 135};
// Where the spray can jumps to when its mark finds germ k, per character (layout units).
constexpr Vec2 kSprayAt[4][3] = {
    {{205, 489}, {370, 523}, {339, 407}},
    {{216, 404}, {510, 405}, {383, 568}},
    {{243, 547}, {396, 366}, {227, 274}},
    {{371, 414}, {259, 518}, {258, 291}},
};
// The germ blasts' tints, germ 1..3.
constexpr Color3B kBlastTint[3] = {{165, 25, 15}, {0, 255, 0}, {208, 123, 0}};
}  // namespace

// The can is dragged in state 1 and waits at a germ in state 100. m_aim, a box half the usual
// size, is the mark that finds germs in place of the can's whole picture.
Playarea1Spray::Playarea1Spray(ToolStage* stage, GermyFace& face) : StageToolOf(stage, face, 1, {100}) {
    Node* on = &layer();
    m_can = parkedSprite(on, "germs_pest.png", kFarPoint, 100);
    m_aim = hitBox(on);
    m_aim->applyScale(0.5f * Layout::uniformScale());
    for (TovImage*& drop : m_drop) {
        drop = parkedSprite(layers().front, "germs_pest_drop.png", kFarPoint);
        drop->applyHidden(true);
    }
}

// Each outing deals with one germ: dragged to it, the can stops there, a tap sprays, and the can
// goes home. Three outings clear the face.
void Playarea1Spray::take() {
    stage().hideWaterDrops();
    expression(&CharacterLayer::confusedExpression, 0.5f);
    present(m_can, kSprayHome);
}

void Playarea1Spray::move() {
    if (toolState() != 1) return;  // at a germ it waits for the tap
    const Vec2 t = touch();
    m_can->applyPosition(t.x, t.y);
    // The mark sits above the can and a little to its left. Both offsets use the width scale.
    m_aim->applyPosition(t.x - 15 * Layout::widthScale(), t.y + 100 * Layout::widthScale());
    const int ch = character();
    // The first germ in table order under the mark wins. Germs already sprayed have been parked by
    // began(), which takes them out of the mark's reach.
    for (int k = 0; k < 3; ++k) {
        if (!boxesOverlap(m_aim, stage().smallGerm[k])) continue;
        if (ch == 1) logLine("----------->%d", k + 1);
        // Characters count from 1, the table from 0: character 1 at its first germ puts the can at
        // 205, 489.
        Vec2 at = lp(kSprayAt[ch - 1][k]);
        m_can->applyPosition(at.x, at.y);
        // From here move() returns at once and lifting the finger doesn't send the can home, so it
        // stays at the germ until it is tapped.
        toolState() = 100;
        return;
    }
}

Node* Playarea1Spray::guideStep() const { return toolState() == 100 ? m_can : nullptr; }

// A tap on the waiting can sprays. The germ isn't remembered from move(): the mark still stands
// where it found it, so the blast under the mark tells which germ it was.
void Playarea1Spray::began() {
    if (toolState() != 100 || !boxContains(m_can, touch())) return;
    for (int k = 0; k < 3; ++k) {
        TovImage* blast = stage().germBlast[k];
        // A sprayed germ's blast stays where the germ was; it must not count twice.
        if (m_sprayed[k] || !boxesOverlap(m_aim, blast)) continue;
        m_sprayed[k] = true;
        m_killed += 1;
        sound().playEffect("Small germ.m4a");
        park({stage().smallGerm[k]});
        blast->applyHidden(false);
        blast->setColor(kBlastTint[k]);
        blast->applyAction(numberedFrames(0.1f, "germs_blast_%d.png", 1, 5));
        // With the mark gone from the blast, a second tap before the can is put away finds nothing
        // to spray.
        park({m_aim});
        m_drop[k]->applyHidden(false);
        sendHome(m_can, kSprayHome, 0.2f, 0.2f);
        return;
    }
}

// In state 100 the can stays where it is; otherwise nothing was found and it flies home.
void Playarea1Spray::release() {
    if (toolState() != 1) return idleAgain();
    park({m_aim});
    idleAgain();
    sendHome(m_can, kSprayHome);
}

// Clears what the outing left on the face. m_killed survives from one outing to the next, while
// m_sprayed is kept even after the thanks, so no germ can be counted again.
void Playarea1Spray::putBack() {
    showPanel();
    restoreButton();
    park({m_can});
    for (int k = 0; k < 3; ++k) {
        m_drop[k]->applyHidden(true);
        stage().germBlast[k]->applyHidden(true);
    }
    if (m_killed == 3) {
        m_killed = 0;
        thankYou();
    }
    // Cleared at the end of the return: move() and began() tell their phases apart by this value.
    toolState() = 0;
}

// =================================================================================================
// Shower
// =================================================================================================

namespace {
constexpr Vec2 kShowerHome{332, 131};
}  // namespace

// The jet is a sprite of its own, drawn just below the shower head, and it is what washes.
Playarea1Shower::Playarea1Shower(ToolStage* stage, GermyFace& face) : StageToolOf(stage, face, 2) {
    Node* on = &layer();
    m_shower = parkedSprite(on, "shower_obj.png", kFarPoint, 100);
    m_shower->applyAnchorPoint(0.8f, 0.8f);
    m_jet = parkedSprite(on, "WaterDrop1_Animation.png", kFarPoint, 99);
    // The animation runs from the start, even while the jet is parked, so move() just has to place
    // it.
    m_jet->applyAction(
        TovRepeatForever::applyRepeatForever(numberedFrames(0.01f, "WaterDrop%d_Animation.png", 1, 12)));
}

void Playarea1Shower::take() {
    expression(&CharacterLayer::happyExpression, 0.5f);
    present(m_shower, kShowerHome);
}

// Washing goes by move events, not by time: holding the shower still does nothing. Each move
// strengthens the water drops, and fades the dust the jet lies on.
void Playarea1Shower::move() {
    const Vec2 t = touch();
    // Above this height the shower stops following and neither wets nor washes.
    if (t.y > Layout::y(750)) return;
    if (boxesOverlap(m_jet, rig().face)) startLoop("Water.m4a");
    for (TovImage* drop : stage().waterDrop) {
        drop->applyHidden(false);
        drop->setOpacity(uint8_t(drop->opacity() + 1u));  // 255 wraps to 0
    }
    m_jet->applyRotation(-70);
    // The offset puts the jet above the shower head and to its right. It is set before the dust is
    // tested, so the test uses the new place.
    m_jet->applyPosition(t.x + Layout::x(80), t.y + Layout::y(270));
    m_shower->applyPosition(t.x, t.y);
    // Washing: a dust that is all but gone is finished off, and that is all this move does.
    const GermyFace& face = stage();
    for (int k = 0; k < face.blackDustCount; ++k) {
        TovImage* dust = face.blackDust[k];
        if (!boxesOverlap(m_jet, dust)) continue;
        // Snapping to 0 below 10 keeps the subtraction of 5 from running below zero and wrapping.
        // A dust at 255 falls to 5 after 50 moves, and the 51st clears it.
        if (dust->opacity() < 10) {
            dust->setOpacity(0);
            break;
        }
        dust->setOpacity(uint8_t(dust->opacity() - 5));
    }
}

// Besides sending the shower home, the lift is where the stage finds out whether the face is
// clean, so the reward can't come in the middle of a wash.
void Playarea1Shower::release() {
    stopLoop();
    idleAgain();
    park({m_jet});
    sendHome(m_shower, kShowerHome, 0.05f, 0.015f);
    frame().enableKitPanel(true);
    const GermyFace& face = stage();
    // Counts as washed when each dust is at exactly 0; a faint rest is not enough.
    bool washed = true;
    for (int k = 0; k < face.blackDustCount; ++k) washed = washed && face.blackDust[k]->opacity() == 0;
    if (washed) {
        // With the first dust at 1, the test above fails on later lifts until the jet has touched
        // that dust again. m_rewarded keeps the reward to a single time.
        face.blackDust[0]->setOpacity(1);
        if (!m_rewarded) {
            m_rewarded = true;
            reward();
        }
    }
}

void Playarea1Shower::putBack() {
    showPanel();
    restoreButton();
    // Put away 0.015 s after the lift, it is still on its 0.05 s flight home: the flight stops
    // here, or it would bring the shower back over the face after it was put away.
    stopAndPark({m_shower});
    park({m_jet});
    toolState() = 0;
}

// =================================================================================================
// Hair dryer
// =================================================================================================

namespace {
constexpr Vec2 kDryerHome{454, 131};
}  // namespace

// m_aim stands for the stream of air: sounds and drying are tested with it, not with the dryer's
// picture.
Playarea1Dryer::Playarea1Dryer(ToolStage* stage, GermyFace& face) : StageToolOf(stage, face, 3) {
    Node* on = &layer();
    m_dryer = parkedSprite(on, "waterdryer.png", kFarPoint, 100);
    m_dryer->applyAnchorPoint(0.8f, 0.8f);
    m_aim = hitBox(on, 100);
}

// The water drops are left showing here, unlike with the other tools that hide them, since they
// are what the dryer removes.
void Playarea1Dryer::take() {
    expression(&CharacterLayer::hitExpression, 0.5f);
    present(m_dryer, kDryerHome);
}

// Each drop the air box touches is hidden at once, with no fading.
void Playarea1Dryer::move() {
    const Vec2 t = touch();
    const float ceiling = Layout::y(650);
    // Above the ceiling the dryer slides along it sideways, while the air box stays where it was
    // and dries nothing.
    if (t.y > ceiling) {
        m_dryer->applyPosition(t.x, ceiling);
        return;
    }
    if (boxesOverlap(m_aim, rig().face)) startLoop("dryer_sound.m4a");
    m_aim->applyScale(1.5f * Layout::uniformScale());
    m_dryer->applyPosition(t.x, t.y);
    // Places the box up and to the right of the finger, where the nozzle blows, before the drops
    // are tested.
    m_aim->applyPosition(t.x + Layout::x(75), t.y + Layout::y(150));
    for (TovImage* drop : stage().waterDrop)
        if (boxesOverlap(m_aim, drop)) drop->applyHidden(true);
}

void Playarea1Dryer::release() {
    stopLoop();
    look(&CharacterLayer::happyExpression);
    idleAgain();
    // Flight and waiting time are both 0.001 s, so the dryer is put away practically at once.
    sendHome(m_dryer, kDryerHome, 0.001f, 0.001f);
}

void Playarea1Dryer::putBack() {
    showPanel();
    restoreButton();
    park({m_dryer, m_aim});
    reward();
    toolState() = 0;
}

// =================================================================================================
// Tooth brush and water glass
// =================================================================================================

namespace {
constexpr Vec2 kBrushHome{728, 149};
// The lips dirt waits here while the glass has reached the mouth (the sip-done mark); every other
// parking of the dirt clears the mark.
constexpr Vec2 kSipDoneParking{34343, 34343};
// The glass waits here unused and slides 300 units to the left when it is offered.
constexpr Vec2 kGlassAway{950, 230};
constexpr Vec2 kGlassOffered{650, 230};
constexpr Vec2 kSpitBuilt{397, 351};
// Where the spit waits for a gargle, per character.
constexpr Vec2 kSpitAt[4] = {{241, 366}, {320, 449}, {303, 322}, {278, 440}};
// Where the lips dirt shows while the tooth brush is in use, per character.
constexpr Vec2 kLipsDirtAt[4] = {{281, 363}, {341, 467}, {300, 319}, {296, 456}};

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
}  // namespace

// The tool works in two phases. In phase 0 the brush raises bubbles on the teeth; if any show when
// the finger lifts, phase 2 offers the glass. Moving the glass to the mouth clears the bubbles and
// sets the sip mark, and the next lift then gargles, spits and returns to phase 0.
Playarea1Brush::Playarea1Brush(ToolStage* stage, GermyFace& face) : StageToolOf(stage, face, 4) {
    const int ch = character();
    const float u = Layout::uniformScale();
    Platform& random = Platform::instance();
    Node* on = &layer();
    m_brush = parkedSprite(on, "tooth_brush.png", kFarPoint, 100);
    m_brush->applyAnchorPoint(0.8f, 0.5f);
    const Vec2 foamAt = lp(kFarPoint);
    m_foam = TovParticle::particleAdd(nullptr, "spongeBubbles.plist", foamAt.x, foamAt.y);
    on->addChild(m_foam, 98);
    m_aim = hitBox(on, 100);
    m_aim->applyScale(0.5f * u);
    m_lipsDirt = parkedSprite(layers().face, named("brush%d_lips_durt.png", ch), kFarPoint, 100);
    m_spit = parkedSprite(on, "split.png", kSpitBuilt, 49);
    // At scale 0 the spit can't be seen until release() grows it after the gargle.
    m_spit->applyScale(0);
    m_glass = parkedSprite(on, "water_glass1.png", kGlassAway, 100);

    for (int k = 0; k < 10; ++k) {
        TovImage* bubble = parkedSprite(layers().face, "teeth_bbl.png", kTeethBubbles[ch - 1][k], 100);
        // The bubbles are in place from the start, merely transparent. Their opacity doubles as
        // the record of brushing that release() reads.
        bubble->applyAlpha(0);
        // A pulse takes 3 or 4 s each way and a rocking 5 to 9 s, drawn separately for each bubble
        // so that they don't all move in step.
        const float pulse = float(3 + random.random32() % 2u);
        const float rock = float(5 + random.random32() % 5u);
        bubble->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
            TovScaleTo::applyScale(pulse, 1.2f * u), TovScaleTo::applyScale(pulse, 0.8f * u), nullptr)));
        bubble->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
            TovRotateTo::applyRotate(rock, 10), TovRotateTo::applyRotate(rock, -10), nullptr)));
        m_bubble[k] = bubble;
    }
}

// The mark is kept in the position of the lips dirt. Comparing exactly works because both sides
// come from the same conversion of the same constant; changing the one without the other would
// lose the mark.
bool Playarea1Brush::sipDone() const { return m_lipsDirt->fetchPosition() == lp(kSipDoneParking); }

void Playarea1Brush::markSipDone() const {
    Vec2 p = lp(kSipDoneParking);
    m_lipsDirt->applyPosition(p.x, p.y);
}

// Locks the kit panel and the food while the brush is out; release() decides when they open again.
void Playarea1Brush::take() {
    stage().hideWaterDrops();
    frame().enableKitPanel(false);
    frame().enableFoodButton(false);
    idleStops();
    expression(&CharacterLayer::hitExpression, 0.1f);
    m_lipsDirt->applyHidden(true);
    present(m_brush, kBrushHome);
    // An earlier gargle left the spit enlarged and far below the window, so its place and size are
    // set back for the next one.
    Vec2 spitAt = lp(kSpitAt[character() - 1]);
    m_spit->applyPosition(spitAt.x, spitAt.y);
    m_spit->applyScale(0);
}

void Playarea1Brush::moveBrush() {
    const Vec2 t = touch();
    m_brush->applyPosition(t.x, t.y);
    // The bristles are well to the left of the finger and slightly below it. The mark and the foam
    // both follow them.
    const Vec2 head{t.x - Layout::x(200), t.y - Layout::y(30)};
    m_aim->applyPosition(head.x, head.y);
    m_foam->applyPosition(head.x, head.y);
    if (!boxesOverlap(m_aim, rig().lips))
        stopLoop();
    else
        startLoop("Brush.m4a");
    // Each move over a bubble adds 5. Starting from 0, 51 moves reach 255 exactly, where the test
    // stops the adding before it could wrap.
    for (TovImage* bubble : m_bubble)
        if (boxesOverlap(m_aim, bubble) && bubble->opacity() != 255)
            bubble->setOpacity(uint8_t(bubble->opacity() + 5u));
}

// The kit is locked and the brush parked on every move, so nothing else can be picked up while the
// glass is in hand.
void Playarea1Brush::moveGlass() {
    park({m_brush});
    frame().enableKitButton(false);
    frame().enableKitPanel(false);
    hidePanel();
    const Vec2 t = touch();
    m_glass->applyPosition(t.x, t.y);
    // The first bubble marks the mouth. It keeps its place even when transparent, so the test goes
    // on working after the rinse.
    if (boxesOverlap(m_glass, m_bubble[0])) {  // the mouth
        // The sip has its own loop handle, so the plain stopLoop() for the brushing sound and this
        // one are kept apart.
        startLoop("SIP.m4a", m_sipLoop);
        markSipDone();
        m_glass->imageChange("water_glass2.png");
        // Rinsing sets all bubbles to 0, so release() finds nothing brushed and goes on to the
        // gargle instead of offering the glass again.
        for (TovImage* bubble : m_bubble) bubble->applyAlpha(0);
    } else {
        // Moving the glass away ends the sound and restores its picture, but the sip mark stays:
        // one touch of the mouth is enough.
        stopLoop(m_sipLoop);
        m_glass->imageChange("water_glass1.png");
    }
}

void Playarea1Brush::move() {
    if (m_phase == 0)
        moveBrush();
    else if (m_phase == 2)
        moveGlass();
}

bool Playarea1Brush::glassContainsTouch() const { return boxContains(m_glass, touch()); }

void Playarea1Brush::parkFoam() const { park({m_foam}); }

void Playarea1Brush::parkLipsDirt() const { park({m_lipsDirt}); }

void Playarea1Brush::began() {
    if (glassContainsTouch()) pickUpGlass();
}

Node* Playarea1Brush::offeredGlass() const { return m_phase == 2 ? m_glass : nullptr; }
Node* Playarea1Brush::mouth() const { return m_bubble[0]; }

// Picks the brush's own state 4 again, under which the moves come back to this tool. The phase is
// still 2, so they go to the glass.
void Playarea1Brush::pickUpGlass() {
    sound().playEffect("button_pressed.m4a");
    toolState() = 4;
    park({m_brush});
}

// Puts brush, glass and foam away first, then asks whether there are bubbles to rinse, then
// whether a sip was taken. The order matters: both later steps change the kit locks and the glass
// set up before them.
void Playarea1Brush::release() {
    stopLoop();
    m_glass->imageChange("water_glass1.png");
    Vec2 away = lp(kGlassAway);
    m_glass->applyPosition(away.x, away.y);
    parkFoam();
    sendHome(m_brush, kBrushHome);
    showPanel();
    m_lipsDirt->applyHidden(true);
    idleAgain();

    bool brushed = false;
    // A single bubble touched by the brush is enough, as one move already gives it an opacity of
    // 5.
    for (TovImage* bubble : m_bubble) brushed = brushed || bubble->opacity() > 1;
    if (brushed) {
        // Bubbles in the mouth: the glass comes in and the kit shuts until the gargle.
        m_phase = 2;
        hidePanel();
        Vec2 offered = lp(kGlassOffered);
        m_glass->applyAction(TovMoveTo::applyMove(0.2f, offered.x, offered.y));
        frame().closeKitAway();
        frame().enableKitPanel(false);
        frame().enableKitButton(false);
    } else {
        // No bubbles, either because the teeth weren't brushed or because they have been rinsed:
        // the kit opens again.
        frame().enableKitPanel(true);
        frame().enableFoodButton(true);
    }

    if (sipDone()) {
        frame().enableKitButton(false);
        frame().item_bunch1_display();
        // Moving the dirt from its special place clears the sip mark, so one sip leads to one
        // gargle.
        park({m_lipsDirt});
        stopLoop(m_sipLoop);
        frame().enableKitPanel(true);
        frame().enableFoodButton(true);
        look(&CharacterLayer::confusedExpression);
        idleAgain();
        sound().playEffect("Gurgelling.m4a");
        const float u = Layout::uniformScale();
        // The spit appears after a 3 s wait, grows for 0.3 s, holds for 0.5 s and then slides down
        // for 1 s, 4.8 s in all.
        m_spit->applyAction(TovSequence::applySequence(
            TovDelayTime::applyDelayTime(3.0f), TovScaleTo::applyScale(0.3f, 1.2f * u),
            TovDelayTime::applyDelayTime(0.5f),
            TovMoveTo::applyMove(1.0f, m_spit->fetchPositionX(), Layout::y(-600)), nullptr));
        // Back to phase 0, so the next outing brushes again. The spit state of 1 lets
        // spitAfterGargle() play its sound.
        m_phase = 0;
        m_spitState = 1;
        showPanel();
        reward(3.0f);
    }
}

// Doesn't show the panel: release() has already chosen between showing it and hiding it for the
// glass.
void Playarea1Brush::putBack() {
    restoreButton();
    park({m_brush});
    toolState() = 0;
}

// False means the brush isn't in use and the lips were left untouched. Otherwise the lips get
// their brushing picture and the dirt is shown on them. Moving the dirt here also clears a sip
// mark.
bool Playarea1Brush::brushedLips() const {
    if (toolState() != 4) return false;
    const int n = character();
    Vec2 p = lp(kLipsDirtAt[n - 1]);
    m_lipsDirt->applyHidden(false);
    m_lipsDirt->applyPosition(p.x, p.y);
    TovImage* lips = rig().lips;
    // A lip animation still running would replace the new picture with its next frame.
    lips->stopAllActions();
    lips->imageChange(named("brush%d_lips.png", n));
    return true;
}

// Plays once for each gargle: state 2 blocks repeats until release() sets 1 again.
void Playarea1Brush::spitAfterGargle() {
    if (m_spitState != 1) return;
    sound().playEffect("Spitting.m4a");
    m_spitState = 2;
}

// =================================================================================================
// Ear dropper
// =================================================================================================

namespace {
constexpr Vec2 kDropperHome{677, 227};
constexpr Vec2 kDropperTargetAt{579, 714};
// 40 units above the target, which is hidden once the dropper snaps here.
constexpr Vec2 kDropperSnapAt{579, 754};
constexpr Vec2 kEarDropFrom{596, 573};
constexpr Vec2 kEarDropTo{596, 533};
// Where the finished treatment bursts: layout units for characters 1 and 2, a fraction of the
// window's width across for characters 3 and 4.
constexpr Vec2 kDoneAt[4] = {{595, 523}, {582, 573}, {510.0f / 610, 452}, {480.0f / 610, 572}};
}  // namespace

// State 5 is the dropper being dragged, 500 waiting at the ear for taps, 501 the treatment
// finished. dropFell is called on the stage layer at the end of each falling drop, so it must be a
// method of that layer.
Playarea1Dropper::Playarea1Dropper(ToolStage* stage, GermyFace& face, SelCallFunc dropFell)
    : StageToolOf(stage, face, 5, {500, 501}), m_dropFell(dropFell) {
    Node* on = &layer();
    m_dropper = parkedSprite(on, "droper_1.png", kFarPoint, 100);
    m_dropper->applyAnchorPoint(0.5f, 0.8f);
    m_target = parkedSprite(on, "droper_gray.png", kFarPoint, 100);
    for (TovImage*& drop : m_drop) drop = parkedSprite(on, "droper_drop.png", kFarPoint, 100);
}

Node* Playarea1Dropper::guideStep() const { return toolState() == 500 ? m_dropper : nullptr; }

Vec2 Playarea1Dropper::earSpot() { return lp(kDropperTargetAt); }

void Playarea1Dropper::take() {
    stage().hideWaterDrops();
    present(m_dropper, kDropperHome);
}

// Dragging shows the grey target, and touching it with the dropper locks the dropper in place at
// the ear.
void Playarea1Dropper::move() {
    if (toolState() != 5) return;
    const Vec2 t = touch();
    m_dropper->applyPosition(t.x, t.y);
    if (m_drops == 100) return;  // treated: no target any more
    Vec2 target = lp(kDropperTargetAt);
    m_target->applyPosition(target.x, target.y);
    if (!boxesOverlap(m_dropper, m_target)) return;
    look(&CharacterLayer::rightEyeExpression);
    // Kit panel and food stay locked during the treatment; putBack() opens them.
    frame().enableKitPanel(false);
    frame().enableFoodButton(false);
    Vec2 snap = lp(kDropperSnapAt);
    m_dropper->applyPosition(snap.x, snap.y);
    park({m_target});
    // Ends the dragging: from now on move() ignores the finger, release() leaves the dropper at
    // the ear, and taps on it let drops fall.
    toolState() = 500;
}

void Playarea1Dropper::release() {
    idleAgain();
    if (toolState() == 5) sendHome(m_dropper, kDropperHome);
}

// The tap just starts the drop. It is counted in dropFell(), when it has finished falling.
void Playarea1Dropper::began() {
    if (toolState() != 500) return;
    if (!boxContains(m_dropper, touch()) || !boxesOverlap(m_dropper, rig().ear1)) return;
    sound().playEffect("Drops.m4a");
    m_dropper->imageChange("droper_2.png");
    TovImage* drop = m_drop[0];
    Vec2 from = lp(kEarDropFrom), to = lp(kEarDropTo);
    drop->applyPosition(from.x, from.y);
    // The same sprite serves each tap, and the previous fall shrank it to nothing, so its size is
    // set again.
    drop->applyScale(0.5f * Layout::uniformScale());
    // Falls for 0.4 s, shrinks away in 0.1 s, and then reports back.
    drop->applyAction(TovSequence::applySequence(TovMoveTo::applyMove(0.4f, to.x, to.y),
                                                 TovScaleTo::applyScale(0.1f, 0),
                                                 TovCallFunc::create(&layer(), m_dropFell), nullptr));
}

void Playarea1Dropper::dropFell() {
    // Drops still falling when the third has finished the treatment count for nothing.
    if (m_drops == 100) return;
    // Checked again on landing: the drop counts if the last touch is still on the dropper and the
    // dropper still at the ear.
    if (!boxContains(m_dropper, touch()) || !boxesOverlap(m_dropper, rig().ear1)) return;
    m_dropper->imageChange("droper_1.png");
    // Each drop shrinks both ears by a tenth of their present size. Three drops, each shrink
    // finished before the next, bring them to 0.9, 0.81 and 0.729.
    for (TovImage* ear : {rig().ear1, rig().ear2})
        ear->applyAction(TovScaleTo::applyScale(0.5f, 0.9f * ear->fetchScaleX(), 0.9f * ear->fetchScaleY()));
    m_drops += 1;
    if (m_drops == 3) {
        // 100 stands for "treated". It stops further drops from counting and keeps move() from
        // showing the target on later outings.
        m_drops = 100;
        toolState() = 501;
        sendHome(m_dropper, kDropperHome);
    }
}

// Closes every outing, but thanks and rewards just after a finished treatment. The state therefore
// has to be read before it is cleared at the end.
void Playarea1Dropper::putBack() {
    showPanel();
    restoreButton();
    frame().enableKitPanel(true);
    frame().enableFoodButton(true);
    m_dropper->applyRotation(0);
    m_target->applyRotation(0);
    park({m_dropper, m_target});
    if (toolState() == 501) {
        expression(&CharacterLayer::happyExpression, 1.0f);
        idleAgain();
        reward();
        const int ch = character();
        // For character 3 the burst is at 510/610, about 0.84 of the window's width, with the
        // height still in layout units.
        const Vec2 at =
            ch <= 2 ? lp(kDoneAt[ch - 1])
                    : Vec2{Layout::windowSize().width * kDoneAt[ch - 1].x, Layout::y(kDoneAt[ch - 1].y)};
        burst(at, 50);
        sound().playEffect("Thank_You.mp3");
        sound().playEffect("Particle.m4a");
    }
    toolState() = 0;
}
