// Stage 1's problems that come off by hand - forks stuck in the face with a patch of skin that
// stretches as the fork is pulled, twigs in the hair, two blue germs that must be dragged off -
// and the fly and the bee that wander across the screen until they are swatted.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>

#include "Layout.h"
#include "Playarea1.h"
#include "TovActions.h"
#include "TovArray.h"
#include "TovFrameAnimation.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovString.h"
#include "TovTimer.h"

using namespace sprig;

namespace {

using namespace StageParts;

// image, then repeats copies of blink, delay seconds each, for ever.
RepeatForever* idleLoop(const char* image, const char* blink, int repeats, float delay) {
    // The list holds one open picture followed by the blinks, so repeats also sets the length of
    // the cycle. With 6 repeats at 0.3 s there are 7 entries and one round takes 2.1 s.
    TovArray* names = TovArray::create();
    names->setObject(TovString::stringWithFormat("%s", image));
    for (int k = 0; k < repeats; ++k) names->setObject(TovString::stringWithFormat("%s", blink));
    return TovRepeatForever::applyRepeatForever(TovFrameAnimation::applyFrame(delay, names));
}

// A distance in whole points; the pulls compare and log it truncated.
int wholeDistance(Vec2 a, Vec2 b) {
    // Truncation means 29.9 counts as 29. The cap comes before the cast because converting a float
    // too large for an int is undefined; a NaN fails the comparison as well and also ends up as
    // the large number.
    const float d = a.distance(b);
    return d < 1e9f ? int(d) : 1000000000;
}

// The new z counts only among the siblings under the node's own parent, which is the stage for
// some problems and frontLayer for others. A null node or one without a parent is left as it is.
void reorder(Node* n, int z) {
    if (n && n->parent()) n->parent()->reorderChild(n, z);
}

}  // namespace

// Turns the -180 to 180 range of atan2 into 0 to 360. For example -90 becomes 270 and -180 becomes
// 180, while 45 stays 45. Angles below -180 pass through unchanged.
float Playarea1::changingAngleAccordingToCoordinateSystem1(Vec2, Vec2, float angle) {
    return (angle >= -180 && angle < 0) ? angle + 360 : angle;
}

// --- grabs ----------------------------------------------------------------------------------

void Playarea1::grabPullOut() {
    // One touch holds one thing: of the kinds under the finger that a grab may take, the one
    // drawn on top. (Forks and twigs overlap on some faces; a touch that started both grabs left
    // the first one held for good.) Within a kind the pair comes off in order: the two blue germs
    // sit as one clump, and the first is taken first.
    enum { None, Fork, Twig, BlueGerm } what = None;
    int which = -1;
    const Node* top = nullptr;
    auto consider = [&](auto kind, int i, TovImage* const* images) {
        if (i < 0) return;
        // A later candidate takes over only when it is drawn above the best one so far. Otherwise
        // the earlier one stays, so the order of the calls below (fork, twig, blue germ) settles
        // whatever drawnAbove() does not.
        if (top && !drawnAbove(images[i], top)) return;
        top = images[i];
        what = kind;
        which = i;
    };
    consider(Fork, grabbable(forkKind()), fork);
    consider(Twig, grabbable(twigKind()), twig);
    consider(BlueGerm, grabbableBlueGerm(), blueGerm);
    // The choice is finished before a grab starts, because a grab changes the held and state
    // fields that the grabbable checks read. At most one of these three runs; if nothing was under
    // the finger, none does.
    if (what == Fork) grabStuck(forkKind(), which);
    if (what == Twig) grabStuck(twigKind(), which);
    if (what == BlueGerm) grabBlueGerm(which);
}

// --- forks and twigs --------------------------------------------------------------------------

namespace {

// The pull bands of forks and twigs: the first edge the distance is below picks the stretch.
// Edges are multiples of u, or of W/768 where marked; from the last edge on nothing changes.
constexpr struct {
    float below;
    bool widthUnits;
} kPullBandEdges[] = {{1, false},  {10, false}, {20, false}, {30, false}, {40, false},
                      {50, false}, {60, false}, {70, true},  {80, false}};
// The stretch tables below take their size from this count. Too many entries there fail to
// compile, but missing ones are filled with zeros, which would flatten the skin or stop a twig
// growing in that band, so add a row to both when adding an edge.
constexpr int kPullBands = int(std::size(kPullBandEdges));

// The skin stretches with the pull, the fork a little less.
constexpr struct {
    float skin, fork;
} kForkStretch[kPullBands] = {{0.7f, 1.05f}, {0.8f, 1.1f},  {0.9f, 1.15f}, {1.0f, 1.2f},  {1.1f, 1.25f},
                              {1.2f, 1.3f},  {1.3f, 1.35f}, {1.35f, 1.4f}, {1.35f, 1.45f}};

// Every move event stretches a twig a little more, so the number of moves counts too.
constexpr float kTwigGrowth[kPullBands] = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f};

// The band d falls in, or -1 past the last edge.
int pullBand(int d, float u, float widthScale) {
    // The comparison is strict, so a distance equal to an edge belongs to the next band. With both
    // scales at 1, d = 25 passes the edges 1, 10 and 20 and stops at 30, which is band 3: skin 1.0
    // and fork 1.2.
    for (int b = 0; b < kPullBands; ++b) {
        const auto& edge = kPullBandEdges[b];
        if (float(d) < edge.below * (edge.widthUnits ? widthScale : u)) return b;
    }
    return -1;
}

}  // namespace

Playarea1::PullOutKind Playarea1::forkKind() {
    // The result mostly holds references to the stage's own members, so writing through it changes
    // the stage even when it is passed as const. The values are matched by position; swapping
    // forkHeld and heldFork would still compile.
    return {fork,           forkState,     forkHeld, heldFork,
            forkGrabHeight, forkGrabPoint, 6,        &CharacterLayer::leftEyeCloseExpression};
}

Playarea1::PullOutKind Playarea1::twigKind() {
    return {twig,           twigState,     twigHeld, heldTwig,
            twigGrabHeight, twigGrabPoint, 8,        &CharacterLayer::tiredExpression};
}

// Tests both slots in order and returns the first that fits. Once one of the kind is held both
// slots are refused, so a second grab cannot overwrite heldIndex in the middle of a pull.
int Playarea1::grabbable(const PullOutKind& kind) {
    for (int i = 0; i < 2; ++i) {
        // One that is out (or falling away) is no longer there to grab.
        if (kind.held != 0 || kind.state[i] >= 2) continue;
        if (!kind.image[i]->boundingBox().containsPoint(facePoint)) continue;
        return i;
    }
    return -1;
}

void Playarea1::grabStuck(const PullOutKind& kind, int i) {
    {
        (this->*kind.expression)(0);
        TovTimer::TovScheduleOnce(this, schedSel(&CharacterLayer::normalExpression), 1.0f);
        toolState = kind.toolState;
        kind.grabHeight = touchPoint.y;
        // State 1 together with held 1 is what pulling() and the release methods look for, so both
        // are set here. The held index must be stored as well, since the pull and release methods
        // find their sprite through it alone.
        kind.state[i] = 1;
        kind.held = 1;
        kind.heldIndex = i;
        kind.grabPoint[i] = touchPoint;
    }
}

// When this returns false d is left untouched. A finger level with or below the grab height does
// not pull, and neither does one that is already out (state 2), so the caller stops stretching and
// only carries it.
bool Playarea1::pulling(const PullOutKind& kind, int& d) {
    const int i = kind.heldIndex;
    // Only an upward drag pulls.
    if (!(touchPoint.y > kind.grabHeight && kind.state[i] == 1 && kind.held == 1)) return false;
    d = wholeDistance(kind.grabPoint[i], facePoint);
    logLine("d-->%d", d);
    return true;
}

// Restores the normal size over one second, undoing the stretch while the sprite is already being
// carried. The twig asks for its running actions to be stopped first; the stop must precede the
// new scale action, or it would cancel that too.
void Playarea1::pulledOut(const PullOutKind& kind, bool stopFirst) {
    TovImage* image = kind.image[kind.heldIndex];
    sound().playEffect("fork_remove.m4a");
    sound().playEffect("Thank_You.mp3");
    if (stopFirst) image->stopAllActions();
    image->applyAction(TovScaleTo::applyScale(1.0f, Layout::uniformScale()));
}

void Playarea1::carryPulledOut(TovImage* image) {
    reorder(image, 100);
    image->applyAnchorPoint(0.5f, 0.5f);
    image->applyPosition(facePoint.x, facePoint.y);
}

void Playarea1::pullFork() {
    const int i = heldFork;
    TovImage* f = fork[i];
    TovImage* skin = forkSkin[i];
    const float u = Layout::uniformScale();
    if (int d = 0; pulling(forkKind(), d)) {
        skin->applyScaleX(widthScale);
        f->applyScaleX(widthScale);
        if (const int b = pullBand(d, u, widthScale); b >= 0) {
            skin->applyScaleY(kForkStretch[b].skin * u);
            f->applyScaleY(kForkStretch[b].fork * u);
        }
        // Between the last band edge and 90 units nothing is rescaled, so a quick drag can jump
        // over the bands that free the fork. Setting the skin to 1.31 here lifts it just past the
        // 1.3 test below.
        if (float(d) > 90 * u) {
            skin->stopAllActions();
            f->stopAllActions();
            skin->applyScaleY(1.31f * u);
            f->applyScaleY(1.5f * u);
        }
        // The stretch of the skin decides when the fork is free. With both scales at 1, a distance
        // of 59 is band 6 and gives exactly 1.3, which is not enough; at 60 band 7 gives 1.35 and
        // the fork comes out.
        if (skin->fetchScaleY() > 1.3f * u) {
            pulledOut(forkKind(), false);
            skin->applyAction(TovScaleTo::applyScale(0.1f, widthScale, 0));
            forkState[i] = 2;
        }
    }
    // Not an else: the move that frees the fork also falls through to here and puts it on the
    // finger at once. Later moves skip the block above, because pulling() refuses state 2.
    if (forkState[i] == 2) {
        skin->applyAction(TovScaleTo::applyScale(0.1f, widthScale, 0));
        carryPulledOut(f);
    }
}

void Playarea1::releaseFork() {
    toolState = 0;
    startIdleExpressions();
    const int i = heldFork;
    const float u = Layout::uniformScale();
    // The state stays 1 after a snap back. That is enough for a new grab, since grabbable()
    // refuses only states 2 and up, but forkHeld has to be cleared or neither fork could be taken
    // again.
    if (forkState[i] == 1 && forkHeld == 1) {
        // Let go too early: it snaps back and can be pulled again.
        forkSkin[i]->applyAction(TovScaleTo::applyScale(0.2f, 0.8f * u, 0.6f * u));
        fork[i]->applyAction(TovScaleTo::applyScale(0.2f, u));
        forkHeld = 0;
    } else if (forkState[i] == 2) {
        forkAnimation(i);
    }
}

void Playarea1::forkAnimation(int i) {
    if (i < 0 || i > 1) return;
    TovImage* f = fork[i];
    const float u = Layout::uniformScale();
    reorder(f, 50);
    forksRemoved += 1;
    // The fall, the spin and the shrinking are separate actions and run side by side. The spin
    // adds up to 242 degrees in 0.6 s, while the fall and the shrinking last a full second.
    f->applyAction(TovMoveBy::applyMove(1.0f, 0, -Layout::y(1200)));
    f->applyAction(TovSequence::applySequence(TovRotateBy::applyRotate(0.2f, 60),
                                              TovRotateBy::applyRotate(0.2f, 62),
                                              TovRotateBy::applyRotate(0.2f, 120), nullptr));
    f->applyAction(TovScaleTo::applyScale(1.0f, 0.5f * u));
    forkState[i] = 3;
    forkHeld = 0;
    // This must agree with the forkPair entries in kPlacements: characters 1 and 3 have two forks
    // placed, 2 and 4 have one. With a wrong number the reward would come too early or not at all.
    const int forks = (characterNumber() == 1 || characterNumber() == 3) ? 2 : 1;
    if (forksRemoved == forks) showParticaleMethod();
}

void Playarea1::pullTwig() {
    const int i = heldTwig;
    TovImage* t = twig[i];
    const float u = Layout::uniformScale();
    if (int d = 0; pulling(twigKind(), d)) {
        t->applyScaleX(widthScale);
        // The growth is added to the current height, so a slow drag over many moves frees a twig
        // as well as a long one does. With u = 1 and a height of 1.0, moves at distance 15 add
        // 0.15 each: 1.15, 1.30, 1.45, and the fourth reaches 1.60 and passes the 1.5 limit.
        if (const int b = pullBand(d, u, widthScale); b >= 0)
            t->applyScaleY(t->fetchScaleY() + kTwigGrowth[b] * u);
        if (float(d) > 90 * u) {
            t->stopAllActions();
            t->applyScaleY(t->fetchScaleY() + 0.5f * u);
        }
        if (t->fetchScaleY() > 1.5f * u) {
            pulledOut(twigKind(), true);
            twigState[i] = 2;
        }
    }
    if (twigState[i] == 2) carryPulledOut(t);
}

void Playarea1::releaseTwig() {
    toolState = 0;
    startIdleExpressions();
    const int i = heldTwig;
    TovImage* t = twig[i];
    const float u = Layout::uniformScale();
    if (twigState[i] == 1 && twigHeld == 1) {
        t->stopAllActions();
        t->applyAction(TovScaleTo::applyScale(0.2f, i == 0 ? u : 0.5f * u));
        twigHeld = 0;
    } else if (twigState[i] == 2) {
        // State 3 keeps a falling twig from being grabbed or counted again. Both twigs exist for
        // each character, so the reward waits for two; resetting the counter does not bring them
        // back, as their states stay at 3.
        twigsRemoved += 1;
        twigState[i] = 3;
        twigHeld = 0;
        t->applyAction(TovRepeatForever::applyRepeatForever(TovRotateBy::applyRotate(0.5f, 180)));
        t->applyAction(TovScaleTo::applyScale(1.0f, 0.1f * u));
        t->applyAction(TovMoveBy::applyMove(2.0f, 0, -Layout::y(1500)));
        if (twigsRemoved == 2) {
            showParticaleMethod();
            twigsRemoved = 0;
        }
    }
}

// --- blue germs -------------------------------------------------------------------------------

void Playarea1::BlueGemsAnimation() {
    // 100, the initial value, starts both germs when they are built. After that releaseBlueGerm()
    // stores the index of the germ let go, so only that one restarts and the other's loop is not
    // doubled.
    switch (blueGermAnimState) {
        case 100:
            blueGerm[0]->applyAction(idleLoop("new_blue_germ_0.png", "new_blue_germ_00.png", 6, 0.3f));
            blueGerm[1]->applyAction(idleLoop("new_blue_germ_1.png", "new_blue_germ_11.png", 4, 0.2f));
            break;
        case 0:
            blueGerm[0]->applyAction(idleLoop("new_blue_germ_0.png", "new_blue_germ_00.png", 5, 0.3f));
            break;
        case 1:
            blueGerm[1]->applyAction(idleLoop("new_blue_germ_1.png", "new_blue_germ_11.png", 6, 0.3f));
            break;
        case 2:
            blueGerm[1]->applyAction(idleLoop("new_blue_germ_1.png", "new_blue_germ_11.png", 4, 0.2f));
            break;
        default:
            break;
    }
}

int Playarea1::grabbableBlueGerm() const {
    for (int k = 0; k < 2; ++k) {
        // Stricter than the test for forks and twigs: only state 0 may be grabbed. A germ let go
        // too early must therefore be set back to 0, while one pulled off stays at 2 and is not
        // offered again.
        if (blueGermHold != 0 || blueGermState[k] != 0) continue;
        if (!blueGerm[k]->boundingBox().containsPoint(facePoint)) continue;
        return k;
    }
    return -1;
}

void Playarea1::grabBlueGerm(int k) {
    {
        hitExpression();
        toolState = 7;
        blueGermHold = 1;
        blueGermState[k] = 1;
        heldBlueGerm = k;
        blueGermGrabPoint[k] = touchPoint;
        // The idle loop has to stop before the swelling starts, since stopping afterwards would
        // cancel the swelling too. releaseBlueGerm() starts the loop again if the germ stays on.
        blueGerm[k]->stopAllActions();
        blueGerm[k]->applyAction(
            TovScaleTo::applyScale(0.3f, blueGerm[k]->fetchScale() + 0.1f * Layout::uniformScale()));
        sound().playEffect("germ.m4a");
    }
}

void Playarea1::pullBlueGerm() {
    const int k = heldBlueGerm;
    TovImage* germ = blueGerm[k];
    const float u = Layout::uniformScale();
    const float base = blueGermBaseScale * u;
    if (blueGermHold == 1 && blueGermState[k] == 1) {
        lastTouch = touchPoint;
        // It leans towards the finger.
        const Vec2 to = touchPoint - germ->fetchPosition();
        const float theta = changingAngleAccordingToCoordinateSystem1(
            touchPoint, germ->fetchPosition(), std::atan2(to.y, to.x) * 180.0f / 3.14159265358979f);
        // A finger straight above the germ gives theta 90 and so no rotation; one straight to its
        // right gives theta 0 and a rotation of 90.
        germ->applyRotation(90 - theta);

        const int d = wholeDistance(blueGermGrabPoint[k], touchPoint);
        if (float(d) < 30 * u) {
            germ->applyScale(base + 0.05f * u);
            logLine("blue_gems_part[gems_select]->%f", double(germ->fetchScale()));
        } else if (float(d) < 300 * u) {
            // Grows one step of 0.025 per 15 units. With u = 1, d = 30 is step 3 and adds 0.075,
            // following on from the 0.05 used below 30; d = 285 is step 20 and adds 0.5, which
            // passes the 0.475 limit below.
            const float steps = std::floor(float(d) / (15 * u)) + 1;
            germ->applyScale(base + 0.025f * steps * u);
        }
        if (germ->fetchScaleY() > base + 0.475f * u) {
            // Off: it hangs from the finger and wobbles once.
            germ->stopAllActions();
            blueGermHold = 2;
            blueGermState[k] = 2;
            germ->applyAnchorPoint(0.5f, 1);
            germ->applyPosition(facePoint.x, facePoint.y);
            germ->applyAction(
                TovSequence::applySequence(TovScaleTo::applyScale(0.2f, base),
                                           TovScaleTo::applyScale(0.2f, (blueGermBaseScale + 0.1f) * u),
                                           TovScaleTo::applyScale(0.2f, (blueGermBaseScale - 0.1f) * u),
                                           TovScaleTo::applyScale(0.1f, base), nullptr));
        }
    }
    // Runs in the move that tore the germ off and in those that follow. State 2 keeps the block
    // above from running again, so its direct scaling does not disturb the 0.7 s wobble.
    if (blueGermHold == 2 && blueGermState[k] == 2) {
        germ->applyAnchorPoint(0.5f, 1);
        germ->applyPosition(touchPoint.x, touchPoint.y);
    }
}

void Playarea1::releaseBlueGerm() {
    toolState = 0;
    forkHeld = 0;
    startIdleExpressions();
    const int k = heldBlueGerm;
    TovImage* germ = blueGerm[k];
    const float u = Layout::uniformScale();
    if (blueGermHold == 1 && blueGermState[k] == 1) {
        // Not far enough: it settles back and wriggles again.
        reorder(germ, 50);
        germ->stopAllActions();
        germ->applyAction(TovScaleTo::applyScale(0.3f, blueGermBaseScale * u));
        blueGermHold = 0;
        blueGermAnimState = k;
        BlueGemsAnimation();
        blueGermState[k] = 0;
    } else if (blueGermHold == 2 && blueGermState[k] == 2) {
        blueGermsRemoved += 1;
        reorder(germ, 50);
        // The position is read before the moves start, because the second move uses it as its
        // target: the germ goes to the bin in one second and then drops far below the screen.
        const Vec2 at = germ->fetchPosition();
        germ->applyAction(TovSequence::applySequence(TovRotateBy::applyRotate(0.4f, 60),
                                                     TovRotateBy::applyRotate(0.4f, 60),
                                                     TovRotateBy::applyRotate(0.4f, 60), nullptr));
        germ->applyAction(TovScaleTo::applyScale(0.8f, 0.3f * u));
        Vec2 bin = Layout::point(257, 150);
        germ->applyAction(TovSequence::applySequence(TovMoveTo::applyMove(1.0f, bin.x, bin.y),
                                                     TovMoveTo::applyMove(0.3f, at.x, at.y - 25000),
                                                     nullptr));
    }
    normalExpression();
    blueGermHold = 0;
    // Once both are off, both states are 2 and no blue germ can be grabbed, so no later release
    // repeats this reward.
    if (blueGermsRemoved == 2) showParticaleMethod();
}

// --- fly and bee ------------------------------------------------------------------------------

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
    // One blast sprite serves both insects. It waits far off the screen and is moved and tinted by
    // BlastAnimation() when an insect is hit.
    insectBlast = TovImage::imageAdd(nullptr, "germs_blast_1.png", away.x, away.y);
    insectBlast->applyScale(1.5f * Layout::uniformScale());
    addChild(insectBlast, 1000);
}

void Playarea1::Germs_Move_Random(float) {
    float x;
    // The direction flips on each call. It starts at 0, so the first call sends both insects to
    // the left edge, away from the right-hand corner they were built in, and the next one sends
    // them back.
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
    // A swatted insect gets no new move. The height is picked from 0 to 1023 layout units,
    // separately for each insect.
    if (flyAlive) {
        Vec2 to = Layout::point(x, float(random.random32() % 1024u));
        fly->applyAction(TovMoveTo::applyMove(6.0f, to.x, to.y));
    }
    if (beeAlive) {
        Vec2 to = Layout::point(x, float(random.random32() % 1024u));
        bee->applyAction(TovMoveTo::applyMove(5.0f, to.x, to.y));
    }
}

void Playarea1::swatInsects() {
    // One touch swats one insect at most, and the fly wins if both lie under the finger. Clearing
    // the alive flag matters because the box of a hidden sprite could still be hit.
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

// Any type other than 1 is treated as the bee. The blast appears at the touch point, not at the
// insect's own position, so touchPoint must still be that of the swatting touch.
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
