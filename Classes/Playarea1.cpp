/*
 * Builds the stage's face problems, tools and two insects, and answers the frame's touch and guide
 * hooks for them. buildStageContent creates the sprites, most of the problems parked at kFarPoint,
 * and setAlldustMethod later moves those to the spots kPlacements holds for the current character,
 * so it needs the build to have run. Ownership of each grab and tool object goes to addTool, while
 * raw pointers such as twigs, brush and dropper stay here so the hooks can forward to them. The
 * insects run apart from the tools: a timer sends them across the canvas and a touch can swat
 * them.
 */
#include "Playarea1.h"

#include <memory>

#include "Layout.h"
#include "Playarea1PullOuts.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovTimer.h"

using namespace sprig;
using namespace StageParts;

namespace {

using Spot = FaceProblems::Spot;
// The default spot marks a place the character does not use, or one where the sprite should stay
// with its germ.
constexpr Spot kNone{};

// Stage 1's own problems; the ones that stay for the later stages are FaceProblems'.
struct Placement {
    Spot twig[2];
    float twig1Scale;  // 0: as built
    Spot smallGerm[3];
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

void place(TovImage* s, const Spot& at) { at.apply(s); }

}  // namespace

// =================================================================================================
// Build step 8: problems, tools, insects
// =================================================================================================

void Playarea1::buildStageContent() {
    // The insects must exist before Germs_Move_Random, which uses both sprites. It is called once
    // directly so that they set off at once, then again by the timer.
    buildProblems();
    buildTools();
    buildInsects();
    Germs_Move_Random();
    TovTimer::TovSchedule(this, schedSel(&Playarea1::Germs_Move_Random), 5.0f);
}

// The sequence of calls here is the drawing order on the layers, so moving a block changes what
// covers what. Nothing gets its place on the face yet; setAlldustMethod does that.
void Playarea1::buildProblems() {
    const int ch = characterNumber();
    auto t = std::make_unique<Playarea1TwigGrab>(this);
    // The raw pointer is taken before std::move empties the unique_ptr. It stays valid only as
    // long as the object handed to addTool lives; forks and blueGerms follow the same pattern.
    twigs = t.get();
    addTool(std::move(t));

    // Small germs, each with its own two-frame wriggle.
    static const struct {
        const char *a, *b;
        float delay;
    } kWriggle[3] = {{"small_germs_1.png", "small_germs_11.png", 0.5f},
                     {"small_germs_2.png", "small_germs_22.png", 0.1f},
                     {"small_germs_3.png", "small_germs_33.png", 0.1f}};
    for (int k = 0; k < 3; ++k) {
        face.smallGerm[k] = parkedSprite(frontLayer, kWriggle[k].a, kFarPoint);
        face.smallGerm[k]->applyAction(
            TovRepeatForever::applyRepeatForever(frames(kWriggle[k].delay, {kWriggle[k].a, kWriggle[k].b})));
    }
    // The blast is stretched by the window's two axis factors, not the uniform scale, and starts
    // hidden.
    for (TovImage*& blast : face.germBlast) {
        blast = parkedSprite(frontLayer, "germs_blast_1.png", kFarPoint);
        blast->applyScaleX(2 * Layout::widthScale());
        blast->applyScaleY(2 * Layout::heightScale());
        blast->applyHidden(true);
    }

    // The face problems that stay for the later stages, built between stage 1's own so that the
    // drawing order on the layers is the stage's.
    const CharacterLayers layers{bodyLayer, faceLayer, hairLayer, frontLayer};
    problems.build(layers, ch, FaceProblems::GreenDust);
    for (int k = 0; k < 3; ++k)
        face.blackDust[k] = parkedSprite(frontLayer, named("black_dust_%d.png", k + 1), kFarPoint);
    // Character 2 has two dust spots; its third entry in kPlacements is kNone. The third sprite is
    // still built, and this count keeps guideProblems from looking at it.
    face.blackDustCount = ch == 2 ? 2 : 3;
    problems.build(layers, ch, FaceProblems::Ulcers | FaceProblems::Pimple);

    auto f = std::make_unique<Playarea1ForkGrab>(this);
    forks = f.get();
    addTool(std::move(f));

    problems.build(layers, ch,
                   FaceProblems::Injuries | FaceProblems::SprayedInjury | FaceProblems::NoseHairs |
                       FaceProblems::Swelling);

    auto g = std::make_unique<Playarea1BlueGermGrab>(this);
    blueGerms = g.get();
    addTool(std::move(g));
}

// Each drop loops through fall, shrink, fade and return. The scale and position are reset while
// the drop is fully faded, so the jump back to the top is not seen.
void Playarea1::buildWaterDrops() {
    const float u = Layout::uniformScale();
    Platform& random = Platform::instance();
    for (int k = 0; k < kWaterDropCount; ++k) {
        TovImage* drop = parkedSprite(frontLayer, "water_drop.png", waterDropStart(k), 99);
        drop->applyAlpha(255);
        drop->applyHidden(true);
        // Each drips at its own pace, drawn once.
        const float fall = float(2 + random.random32() % 3u);
        // The remainder is 0, 1 or 2, so a fall takes 2, 3 or 4 seconds: a random value of 7 gives
        // 7 % 3 = 1 and a fall of 3.
        const Vec2 start = drop->fetchPosition();
        // The fall is relative but the return goes to the start captured above, so the loop does
        // not drift. While this action runs, a drop moved elsewhere returns to its position at
        // build time.
        drop->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
            TovMoveBy::applyMove(fall, 0, -Layout::y(100)), TovScaleTo::applyScale(0.5f, 0.5f * u),
            TovFadeOut::applyFadeOut(1.0f), TovScaleTo::applyScale(0.0001f, u),
            TovMoveTo::applyMove(0.00001f, start.x, start.y), TovFadeIn::applyFadeIn(0.5f), nullptr)));
        face.waterDrop[k] = drop;
    }
}

// Construction order and addTool order differ on purpose of each other: the dropper is built
// before the brush but added after it. The constructors and buildWaterDrops settle the drawing
// order.
void Playarea1::buildTools() {
    // Built in this order, the sprites keep the stage's drawing order and the drops and bubbles
    // draw their paces from the random source in turn.
    auto s = std::make_unique<Playarea1Spray>(this, face);
    spray = s.get();
    auto shower = std::make_unique<Playarea1Shower>(this, face);
    buildWaterDrops();
    auto dryer = std::make_unique<Playarea1Dryer>(this, face);
    // The selector makes the dropper's callback arrive at earDropMethod, which passes it back to
    // the dropper as dropFell.
    auto d = std::make_unique<Playarea1Dropper>(this, face, callSel(&Playarea1::earDropMethod));
    dropper = d.get();
    auto b = std::make_unique<Playarea1Brush>(this, face);
    brush = b.get();

    addTool(std::move(s));
    addTool(std::move(shower));
    addTool(std::move(dryer));
    addTool(std::move(b));
    addTool(std::move(d));
}

// Germs, dust and drops count as left while their sprites show. Teeth and ear have no such sprite
// to test, so the tool's own progress decides, and the lips or ear stand in as the target to point
// at.
void Playarea1::guideProblems(std::vector<Guide::Problem>& left) const {
    for (TovImage* germ : face.smallGerm)
        if (Guide::showing(germ)) left.push_back({Guide::Germs, germ});
    for (int k = 0; k < face.blackDustCount; ++k)
        if (Guide::showing(face.blackDust[k])) left.push_back({Guide::BlackDust, face.blackDust[k]});
    for (TovImage* drop : face.waterDrop)
        if (Guide::showing(drop)) left.push_back({Guide::WaterDrops, drop});
    if (brush && !brush->gargled()) left.push_back({Guide::DirtyTeeth, rig.lips});
    if (dropper && !dropper->treated()) left.push_back({Guide::EarDrops, rig.ear1});
}

// After brushing, the glass waits at the right edge to be taken to the mouth.
Node* Playarea1::guideFirstStep() const { return brush ? brush->offeredGlass() : nullptr; }
// The tests on target matter because offeredGlass() may have nothing to offer: without them a null
// target would equal a null glass and get a drag to the mouth.
Guide::Gesture Playarea1::guideGesture(const Node* target) const {
    Guide::Gesture g;
    // The glass goes to the mouth; the dropper to the top of the ear, where its mark shows.
    if (target && brush && target == brush->offeredGlass()) g.dragTo = brush->mouth();
    if (target && target == rig.ear1 && dropper) g.at = dropper->earSpot();
    return g;
}

// Indexes kPlacements with the character number minus one, so the number must be 1 to 4. It uses
// the grabs and the spray directly, so buildProblems and buildTools must have run.
void Playarea1::setAlldustMethod() {
    const int ch = characterNumber();
    const Placement& P = kPlacements[ch - 1];

    place(twigs->sprite(0), P.twig[0]);
    place(twigs->sprite(1), P.twig[1]);
    // Only character 4 sets this, shrinking its first twig to 0.4.
    if (P.twig1Scale > 0) twigs->sprite(0)->applyScale(P.twig1Scale);

    // Each germ's blast and spray drop first share the germ's spot; the exceptions follow below.
    for (int k = 0; k < 3; ++k) {
        place(face.smallGerm[k], P.smallGerm[k]);
        place(face.germBlast[k], P.smallGerm[k]);
        place(spray->drop(k), P.smallGerm[k]);
    }
    // These must come after the loop, or it would overwrite them. For character 4, germ 3 sits at
    // (246, 370) but its blast and drop go to (241, 390); for character 1, drop 2 moves from (360,
    // 613) to (331, 627).
    place(face.germBlast[2], P.germ3Blast);
    place(spray->drop(2), P.germ3Blast);
    place(spray->drop(1), P.sprayDrop2);

    for (int k = 0; k < 3; ++k) place(face.blackDust[k], P.blackDust[k]);
    for (int i = 0; i < 2; ++i) {
        // A fork and its skin share one spot, angle included, so they stay aligned.
        place(forks->sprite(i), P.forkPair[i]);
        place(forks->skin(i), P.forkPair[i]);
    }
    place(blueGerms->sprite(0), P.blueGerm[0]);
    place(blueGerms->sprite(1), P.blueGerm[1]);
    problems.place(FaceProblems::placement(ch));
}

// =================================================================================================
// Frame hooks
// =================================================================================================

bool Playarea1::normalExpressionLips() { return brush && brush->brushedLips(); }

void Playarea1::kitPressed() {
    if (brush) brush->parkLipsDirt();
}

void Playarea1::rewardPlayed() {
    if (brush) brush->spitAfterGargle();
}

void Playarea1::earDropMethod() {
    if (dropper) dropper->dropFell();
}

// While the food menu is open a touch does not reach the insects.
void Playarea1::stageTouchBegan() {
    if (foodMenuOpen == 0) swatInsects();
}

// The glass takes precedence: a touch on it does not also start a pull-out, even if one lies under
// the same point.
void Playarea1::freeTouchBegan() {
    if (brush->glassContainsTouch())
        brush->pickUpGlass();
    else
        grabPullOut();
}

void Playarea1::touchEndedCleanup() { brush->parkFoam(); }

void Playarea1::grabPullOut() {
    // One touch holds one thing: of the kinds under the finger that a grab may take, the one
    // drawn on top. (Forks and twigs overlap on some faces; a touch that started both grabs left
    // the first one held for good.) Within a kind the pair comes off in order: the two blue germs
    // sit as one clump, and the first is taken first.
    enum { None, Fork, Twig, BlueGerm } what = None;
    int which = -1;
    const Node* top = nullptr;
    // Keeps the topmost candidate so far. The first valid one is taken as it is; a later one
    // replaces it only if it is drawn above, so with a fork and a twig under the finger the fork
    // stays unless the twig covers it.
    auto consider = [&](auto kind, int i, const Node* sprite) {
        if (i < 0) return;
        if (top && !drawnAbove(sprite, top)) return;
        top = sprite;
        what = kind;
        which = i;
    };
    if (int i = forks->grabbable(); i >= 0) consider(Fork, i, forks->sprite(i));
    if (int i = twigs->grabbable(); i >= 0) consider(Twig, i, twigs->sprite(i));
    if (int i = blueGerms->grabbable(); i >= 0) consider(BlueGerm, i, blueGerms->sprite(i));
    // Grabbing waits until all three kinds are compared. Since what holds a single kind, at most
    // one of these runs, and none when nothing was found.
    if (what == Fork) forks->grab(which);
    if (what == Twig) twigs->grab(which);
    if (what == BlueGerm) blueGerms->grab(which);
}

// =================================================================================================
// Fly and bee
// =================================================================================================

void Playarea1::buildInsects() {
    Vec2 corner = Layout::point(768, 1024);
    fly = TovImage::imageAdd(nullptr, "fly1.png", corner.x, corner.y);
    bee = TovImage::imageAdd(nullptr, "bee1.png", corner.x, corner.y);
    for (TovImage* insect : {fly, bee}) {
        insect->applyScaleX(widthScale);
        insect->applyScaleY(heightScale);
        addChild(insect, 49);
    }
    fly->applyAction(
        TovRepeatForever::applyRepeatForever(frames(0.5f, {"fly1.png", "fly2.png", "fly3.png"})));
    bee->applyAction(TovRepeatForever::applyRepeatForever(frames(0.5f, {"bee1.png", "bee2.png"})));

    Vec2 away = Layout::point(10000, 10000);
    insectBlast = TovImage::imageAdd(nullptr, "germs_blast_1.png", away.x, away.y);
    insectBlast->applyScale(1.5f * Layout::uniformScale());
    addChild(insectBlast, 1000);
}

// Both insects head for the same side, each at its own random height from 0 to 1023, and
// wanderDirection swaps the side for the next call. A swatted insect gets no new move.
void Playarea1::Germs_Move_Random(float) {
    float x;
    if (wanderDirection == 1) {
        fly->applyFlipX(true);
        bee->applyFlipX(true);
        x = 768;
        wanderDirection = 0;
    } else {
        fly->applyFlipX(false);
        bee->applyFlipX(false);
        x = 0;
        wanderDirection = 1;
    }
    Platform& random = Platform::instance();
    if (flyAlive) {
        Vec2 to = Layout::point(x, float(random.random32() % 1024u));
        fly->applyAction(TovMoveTo::applyMove(6.0f, to.x, to.y));
    }
    if (beeAlive) {
        Vec2 to = Layout::point(x, float(random.random32() % 1024u));
        bee->applyAction(TovMoveTo::applyMove(5.0f, to.x, to.y));
    }
}

// One touch swats at most one insect, the fly first where both boxes hold the point. The alive
// flag is cleared because a hidden insect would otherwise still be tested and could burst again.
void Playarea1::swatInsects() {
    if (flyAlive && boxContains(fly, touchPoint)) {
        fly->applyHidden(true);
        flyAlive = 0;
        BlastAnimation(1);
    } else if (beeAlive && boxContains(bee, touchPoint)) {
        bee->applyHidden(true);
        beeAlive = 0;
        BlastAnimation(2);
    }
}

// Type 1 is the fly, any other value the bee. Both share one blast sprite, so a second swat
// recolours and moves the same sprite even if the first burst is still playing.
void Playarea1::BlastAnimation(int type) {
    TovImage* insect = type == 1 ? fly : bee;
    if (type == 1)
        insectBlast->applyColor(241, 191, 0);
    else
        insectBlast->applyColor(242, 229, 20);
    insect->applyAction(TovFadeOut::applyFadeOut(0.2f));
    insectBlast->applyPosition(touchPoint.x, touchPoint.y);
    insectBlast->applyAction(numberedFrames(0.1f, "germs_blast_%d.png", 1, 5));
}
