// Stage 1's hand grabs: the forks, the twigs and the blue germs.
#include "Playarea1PullOuts.h"

#include <cmath>
#include <iterator>

#include "CharacterLayer.h"
#include "CharacterRig.h"
#include "Layout.h"
#include "TovActions.h"
#include "TovArray.h"
#include "TovFrameAnimation.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovString.h"
#include "TovTimer.h"

using namespace sprig;
using namespace StageParts;

namespace {

// image, then repeats copies of blink, delay seconds each, for ever.
RepeatForever* idleLoop(const char* image, const char* blink, int repeats, float delay) {
    // One cycle has repeats + 1 pictures, the open one first. With 6 repeats at 0.3 s each that
    // makes 7 pictures, or 2.1 s a cycle.
    TovArray* names = TovArray::create();
    names->setObject(TovString::stringWithFormat("%s", image));
    for (int k = 0; k < repeats; ++k) names->setObject(TovString::stringWithFormat("%s", blink));
    return TovRepeatForever::applyRepeatForever(TovFrameAnimation::applyFrame(delay, names));
}

// A distance in whole points; the pulls compare and log it truncated.
int wholeDistance(Vec2 a, Vec2 b) {
    // Converting a float beyond the range of int is undefined, so anything from 1e9 up is capped.
    // A NaN also fails the comparison and takes the cap. Ordinary distances lose their fraction:
    // 29.9 becomes 29.
    const float d = a.distance(b);
    return d < 1e9f ? int(d) : 1000000000;
}

// Changes the drawing order among the node's siblings. A null node or one without a parent is left
// alone.
void reorder(Node* n, int z) {
    if (n && n->parent()) n->parent()->reorderChild(n, z);
}

// The pull bands of forks and twigs: the first edge the distance is below picks the stretch.
// Edges are multiples of u, or of W/768 where marked; from the last edge on nothing changes.
constexpr struct {
    // The edge before scaling; pullBand multiplies it by one of the two scales.
    float below;
    bool widthUnits;
} kPullBandEdges[] = {{1, false},  {10, false}, {20, false}, {30, false}, {40, false},
                      {50, false}, {60, false}, {70, true},  {80, false}};
// Sizes both stretch tables below. Adding an edge without adding a stretch still compiles, but the
// new entry is then zero and would flatten the sprite, so all three tables must grow together.
constexpr int kPullBands = int(std::size(kPullBandEdges));

// The skin stretches with the pull, the fork a little less.
constexpr struct {
    // Multiples of u for the height. Stretches up to 1.3 keep the fork stuck; the 1.35 of the last
    // two bands passes the limit in Playarea1ForkGrab::move, so at scale 1 a fork gives way from a
    // distance of 60.
    float skin, fork;
} kForkStretch[kPullBands] = {{0.7f, 1.05f}, {0.8f, 1.1f},  {0.9f, 1.15f}, {1.0f, 1.2f},  {1.1f, 1.25f},
                              {1.2f, 1.3f},  {1.3f, 1.35f}, {1.35f, 1.4f}, {1.35f, 1.45f}};

// Every move event stretches a twig a little more, so the number of moves counts too.
constexpr float kTwigGrowth[kPullBands] = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f};

// The band d falls in, or -1 past the last edge.
int pullBand(int d, float u, float widthScale) {
    // The first edge above d wins, so the table has to stay in rising order. With both scales at
    // 1, d = 45 fails the edges 1 to 40, is below 50, and gives band 5: skin 1.2, fork 1.3.
    for (int b = 0; b < kPullBands; ++b) {
        const auto& edge = kPullBandEdges[b];
        if (float(d) < edge.below * (edge.widthUnits ? widthScale : u)) return b;
    }
    // The callers take a negative band as "leave the height as it is". At scale 1 that holds from
    // 80 up to 90, beyond which their own far-pull branch steps in.
    return -1;
}

}  // namespace

// =================================================================================================
// Forks and twigs
// =================================================================================================

Playarea1StuckGrab::Playarea1StuckGrab(ToolStage* stage, int toolState,
                                       void (CharacterLayer::*expression)(float))
    : StageTool(stage, 0, {toolState}), m_toolState(toolState), m_expression(expression) {}

// Tests the first of the pair before the second, so where both overlap the first wins. One let go
// too early still has state 1, but m_held is back at 0, so it can be taken again.
int Playarea1StuckGrab::grabbable() const {
    for (int i = 0; i < 2; ++i) {
        // One that is out (or falling away) is no longer there to grab.
        if (m_held != 0 || m_state[i] >= 2) continue;
        if (!m_image[i]->boundingBox().containsPoint(facePoint())) continue;
        return i;
    }
    return -1;
}

// Records where the pull starts. pulling() compares later touches with m_grabHeight and measures
// the distance from m_grabPoint, so both must be set before the first move. The index is used
// unchecked and has to be 0 or 1, as grabbable() returns it.
void Playarea1StuckGrab::grab(int i) {
    expression(m_expression, 1.0f);
    toolState() = m_toolState;
    m_grabHeight = touch().y;
    m_state[i] = 1;
    m_held = 1;
    m_index = i;
    m_grabPoint[i] = touch();
}

// d is written only when the result is true. The height merely decides whether the drag counts;
// the distance itself is a straight line, so sideways movement adds to the pull once the finger is
// above the height of the grab.
bool Playarea1StuckGrab::pulling(int& d) const {
    const int i = m_index;
    // Only an upward drag pulls.
    if (!(touch().y > m_grabHeight && m_state[i] == 1 && m_held == 1)) return false;
    d = wholeDistance(m_grabPoint[i], facePoint());
    logLine("d-->%d", d);
    return true;
}

// Plays the sounds and brings the stretched sprite back to its plain size over one second. It
// leaves m_state to the caller, which must set it to 2 straight after, or the next move would pull
// the same piece out again. With stopFirst, a snap-back still running is dropped so that it can't
// work against the new scaling.
void Playarea1StuckGrab::pulledOut(bool stopFirst) const {
    TovImage* image = m_image[m_index];
    sound().playEffect("fork_remove.m4a");
    sound().playEffect("Thank_You.mp3");
    if (stopFirst) image->stopAllActions();
    image->applyAction(TovScaleTo::applyScale(1.0f, Layout::uniformScale()));
}

// The anchor moves from the base to the middle, so the piece is held by its centre rather than
// standing on the finger. The high order draws it above its siblings while it is carried.
void Playarea1StuckGrab::carryPulledOut(TovImage* image) const {
    reorder(image, 100);
    image->applyAnchorPoint(0.5f, 0.5f);
    const Vec2 at = facePoint();
    image->applyPosition(at.x, at.y);
}

// Both forks and their skins are built and parked here whatever the character; setting them on the
// face is left to the stage, which reaches them through sprite() and skin().
Playarea1ForkGrab::Playarea1ForkGrab(ToolStage* stage)
    : Playarea1StuckGrab(stage, 6, &CharacterLayer::leftEyeCloseExpression) {
    // The fork and the patch of skin it pulls at, both standing on their base.
    const int ch = character();
    for (int i = 0; i < 2; ++i) {
        // The second fork of characters 1 and 2 hangs on the stage layer, the others on the face's
        // front layer. Fork and skin share one parent, so they are positioned in the same
        // coordinates.
        const bool onStage = i == 1 && (ch == 1 || ch == 2);
        Node* parent = onStage ? static_cast<Node*>(&layer()) : layers().front;
        const int z = i == 0 ? 3 : 5;
        m_image[i] = parkedSprite(parent, "playarea_fork.png", kFarPoint, z);
        m_skin[i] = parkedSprite(parent, "playarea_fork_skin.png", kFarPoint, z);
        // With the anchor on the bottom edge, a larger height grows the sprite away from its base
        // and the base stays put.
        m_image[i]->applyAnchorPoint(0.5f, 0);
        m_skin[i]->applyAnchorPoint(0.5f, 0);
    }
}

// While the fork is stuck, the pull distance sets the height of fork and skin afresh on each move,
// so easing off within the bands shrinks them again. Once the skin's height passes 1.3 u, the fork
// is out and follows the finger.
void Playarea1ForkGrab::move() {
    const int i = m_index;
    TovImage* f = m_image[i];
    TovImage* skin = m_skin[i];
    const float u = Layout::uniformScale();
    const float w = Layout::widthScale();
    if (int d = 0; pulling(d)) {
        // Just the height shows the pull. Pinning the width also replaces whatever width an
        // earlier snap-back left behind.
        skin->applyScaleX(w);
        f->applyScaleX(w);
        if (const int b = pullBand(d, u, w); b >= 0) {
            skin->applyScaleY(kForkStretch[b].skin * u);
            f->applyScaleY(kForkStretch[b].fork * u);
        }
        // A quick drag can jump past the bands between two move events. Here the skin is set to
        // 1.31 u, just over the limit tested below, so such a drag still frees the fork. Running
        // actions are stopped first, since they would overwrite these heights.
        if (float(d) > 90 * u) {
            skin->stopAllActions();
            f->stopAllActions();
            skin->applyScaleY(1.31f * u);
            f->applyScaleY(1.5f * u);
        }
        if (skin->fetchScaleY() > 1.3f * u) {
            pulledOut(false);
            // Target height 0: the patch of skin flattens away in 0.1 s.
            skin->applyAction(TovScaleTo::applyScale(0.1f, w, 0));
            m_state[i] = 2;
        }
    }
    // Not an else: the move that frees the fork also puts it on the finger. On later moves
    // pulling() is false, because the state is no longer 1, and this part runs alone.
    if (m_state[i] == 2) {
        skin->applyAction(TovScaleTo::applyScale(0.1f, w, 0));
        carryPulledOut(f);
    }
}

void Playarea1ForkGrab::release() {
    letGo();
    const int i = m_index;
    const float u = Layout::uniformScale();
    if (m_state[i] == 1 && m_held == 1) {
        // Let go too early: it snaps back and can be pulled again.
        m_skin[i]->applyAction(TovScaleTo::applyScale(0.2f, 0.8f * u, 0.6f * u));
        m_image[i]->applyAction(TovScaleTo::applyScale(0.2f, u));
        // The state stays 1. Clearing the hold is enough for grabbable() to offer the fork again.
        m_held = 0;
    } else if (m_state[i] == 2) {
        forkAnimation(i);
    }
}

// The fall, the turns and the shrinking are separate actions and run side by side; the turns
// follow one another, 242 degrees in 0.6 s. The index is checked because this method is public.
void Playarea1ForkGrab::forkAnimation(int i) {
    if (i < 0 || i > 1) return;
    TovImage* f = m_image[i];
    const float u = Layout::uniformScale();
    reorder(f, 50);
    forksRemoved += 1;
    f->applyAction(TovMoveBy::applyMove(1.0f, 0, -Layout::y(1200)));
    f->applyAction(TovSequence::applySequence(TovRotateBy::applyRotate(0.2f, 60),
                                              TovRotateBy::applyRotate(0.2f, 62),
                                              TovRotateBy::applyRotate(0.2f, 120), nullptr));
    f->applyAction(TovScaleTo::applyScale(1.0f, 0.5f * u));
    // State 3 keeps grabbable() from offering the fork again, so each fork is counted once.
    m_state[i] = 3;
    m_held = 0;
    // Characters 1 and 3 are done after two forks, the others after one.
    const int forks = (character() == 1 || character() == 3) ? 2 : 1;
    if (forksRemoved == forks) rewardNow();
}

// Both twigs use the same picture. Parent, size, tilt and mirroring set them apart for each
// character.
Playarea1TwigGrab::Playarea1TwigGrab(ToolStage* stage)
    : Playarea1StuckGrab(stage, 8, &CharacterLayer::tiredExpression) {
    // Twigs in the hair, anchored near their base so they stretch out of it.
    const bool characterOne = character() == 1;
    TovLayer* front = layers().front;
    m_image[0] =
        parkedSprite(characterOne ? static_cast<Node*>(&layer()) : front, "tree_dust.png", kFarPoint);
    m_image[1] = parkedSprite(front, "tree_dust.png", kFarPoint, characterOne ? 0 : 15);
    for (TovImage* t : m_image) t->applyAnchorPoint(0.5f, 0.1f);
    if (characterOne) {
        // These sizes are also where the growth starts. At u = 1 a twig at 0.8 must gain a little
        // over 0.7 to pass the limit of 1.5, one at 0.4 a little over 1.1.
        m_image[0]->applyScale(0.8f);
        m_image[0]->applyRotation(-50);
        m_image[1]->applyRotation(15);
        m_image[1]->applyScale(0.4f);
    } else {
        m_image[0]->applyScale(0.9f);
        m_image[0]->applyRotation(-50);
        m_image[1]->applyScale(0.6f);
        m_image[1]->applyFlipX(true);
        m_image[1]->applyRotation(-25);
    }
}

// Unlike a fork, a twig adds to its present height with each move, so holding the finger at one
// distance and wiggling it pulls the twig out too.
void Playarea1TwigGrab::move() {
    const int i = m_index;
    TovImage* t = m_image[i];
    const float u = Layout::uniformScale();
    const float w = Layout::widthScale();
    if (int d = 0; pulling(d)) {
        t->applyScaleX(w);
        // At u = 1, a twig at 0.8 pulled at a distance of 45 gains 0.3 per move: 1.1, 1.4, then
        // 1.7, which is over 1.5, so the third move frees it.
        if (const int b = pullBand(d, u, w); b >= 0) t->applyScaleY(t->fetchScaleY() + kTwigGrowth[b] * u);
        // Far pulls add half a unit per move, so even a twig at 0.4 comes out on the third: 0.9,
        // 1.4, 1.9 at u = 1.
        if (float(d) > 90 * u) {
            t->stopAllActions();
            t->applyScaleY(t->fetchScaleY() + 0.5f * u);
        }
        if (t->fetchScaleY() > 1.5f * u) {
            pulledOut(true);
            m_state[i] = 2;
        }
    }
    if (m_state[i] == 2) carryPulledOut(t);
}

// A twig still stuck shrinks back and stays in state 1, ready for another grab. One already out is
// counted and thrown away.
void Playarea1TwigGrab::release() {
    letGo();
    const int i = m_index;
    TovImage* t = m_image[i];
    const float u = Layout::uniformScale();
    if (m_state[i] == 1 && m_held == 1) {
        t->stopAllActions();
        // The next pull grows from these sizes: at u = 1 the first twig then has a little over 0.5
        // to gain, the second a little over 1.
        t->applyAction(TovScaleTo::applyScale(0.2f, i == 0 ? u : 0.5f * u));
        m_held = 0;
    } else if (m_state[i] == 2) {
        twigsRemoved += 1;
        m_state[i] = 3;
        m_held = 0;
        // The spin has no end of its own, so it goes on through the one-second shrink and the
        // two-second fall.
        t->applyAction(TovRepeatForever::applyRepeatForever(TovRotateBy::applyRotate(0.5f, 180)));
        t->applyAction(TovScaleTo::applyScale(1.0f, 0.1f * u));
        t->applyAction(TovMoveBy::applyMove(2.0f, 0, -Layout::y(1500)));
        if (twigsRemoved == 2) {
            rewardNow();
            twigsRemoved = 0;
        }
    }
}

// =================================================================================================
// Blue germs
// =================================================================================================

float Playarea1BlueGermGrab::changingAngleAccordingToCoordinateSystem1(Vec2, Vec2, float angle) {
    // Brings atan2's result into 0 to 360: -90 becomes 270, while 90 stays 90.
    return (angle >= -180 && angle < 0) ? angle + 360 : angle;
}

// The germs mirror each other: one is anchored at its bottom right corner and tilted by 50, the
// other at its bottom left and tilted by -50. Each stretches and turns about that corner while it
// is pulled.
Playarea1BlueGermGrab::Playarea1BlueGermGrab(ToolStage* stage) : StageTool(stage, 0, {7}) {
    for (int k = 0; k < 2; ++k) {
        m_germ[k] = parkedSprite(layers().front, named("new_blue_germ_%d.png", k), kFarPoint, 4);
        m_germ[k]->applyAnchorPoint(1, 0);
    }
    m_germ[0]->applyRotation(50);
    m_germ[1]->applyRotation(-50);
    m_germ[1]->applyAnchorPoint(0, 0);
    BlueGemsAnimation();
}

// State 100, the initial one, starts both germs. Afterwards release() stores the index of the germ
// let go, so just that one restarts and the other's running loop isn't doubled. Germ 1 blinks in a
// cycle of 5 pictures at 0.2 s at first, and of 7 at 0.3 s after being let go.
void Playarea1BlueGermGrab::BlueGemsAnimation() {
    switch (blueGermAnimState) {
        case 100:
            m_germ[0]->applyAction(idleLoop("new_blue_germ_0.png", "new_blue_germ_00.png", 6, 0.3f));
            m_germ[1]->applyAction(idleLoop("new_blue_germ_1.png", "new_blue_germ_11.png", 4, 0.2f));
            break;
        case 0:
            m_germ[0]->applyAction(idleLoop("new_blue_germ_0.png", "new_blue_germ_00.png", 5, 0.3f));
            break;
        case 1:
            m_germ[1]->applyAction(idleLoop("new_blue_germ_1.png", "new_blue_germ_11.png", 6, 0.3f));
            break;
        case 2:
            m_germ[1]->applyAction(idleLoop("new_blue_germ_1.png", "new_blue_germ_11.png", 4, 0.2f));
            break;
        default:
            break;
    }
}

// Accepts idle germs alone, and none while another is held. release() therefore has to set the
// state back to 0 for a germ that wasn't pulled off.
int Playarea1BlueGermGrab::grabbable() const {
    for (int k = 0; k < 2; ++k) {
        if (blueGermHold != 0 || m_state[k] != 0) continue;
        if (!m_germ[k]->boundingBox().containsPoint(facePoint())) continue;
        return k;
    }
    return -1;
}

void Playarea1BlueGermGrab::grab(int k) {
    look(&CharacterLayer::hitExpression);
    toolState() = 7;
    blueGermHold = 1;
    m_state[k] = 1;
    m_held = k;
    m_grabPoint[k] = touch();
    // Ends the endless idle loop, and any settling still running, before the germ swells under the
    // finger.
    m_germ[k]->stopAllActions();
    m_germ[k]->applyAction(
        TovScaleTo::applyScale(0.3f, m_germ[k]->fetchScale() + 0.1f * Layout::uniformScale()));
    sound().playEffect("germ.m4a");
}

// The distance from the grab point sets the size, in any direction. Once the germ is large enough,
// it comes off and hangs from the finger.
void Playarea1BlueGermGrab::move() {
    const int k = m_held;
    TovImage* germ = m_germ[k];
    const float u = Layout::uniformScale();
    const float base = m_baseScale * u;
    const Vec2 t = touch();
    if (blueGermHold == 1 && m_state[k] == 1) {
        // It leans towards the finger.
        const Vec2 to = t - germ->fetchPosition();
        const float theta = changingAngleAccordingToCoordinateSystem1(
            t, germ->fetchPosition(), std::atan2(to.y, to.x) * 180.0f / 3.14159265358979f);
        // A finger straight above gives theta 90 and no turn; one straight to the left gives 180
        // and a turn of -90.
        germ->applyRotation(90 - theta);

        const int d = wholeDistance(m_grabPoint[k], t);
        if (float(d) < 30 * u) {
            germ->applyScale(base + 0.05f * u);
            logLine("blue_gems_part[gems_select]->%f", double(germ->fetchScale()));
        } else if (float(d) < 300 * u) {
            // Grows by 0.025 u for each 15 u of distance. At u = 1, d = 100 is in the 7th step and
            // adds 0.175; the 20th step, from 285 to 299, adds 0.5 and passes the limit of 0.475
            // below. From 300 on the size is left as it is.
            const float steps = std::floor(float(d) / (15 * u)) + 1;
            germ->applyScale(base + 0.025f * steps * u);
        }
        if (germ->fetchScaleY() > base + 0.475f * u) {
            // Off: it hangs from the finger and wobbles once.
            germ->stopAllActions();
            // Hold and state change together, since each branch of move() and release() tests
            // both.
            blueGermHold = 2;
            m_state[k] = 2;
            // Anchored at its top middle, the germ hangs below the finger.
            germ->applyAnchorPoint(0.5f, 1);
            const Vec2 at = facePoint();
            germ->applyPosition(at.x, at.y);
            // The wobble lasts 0.7 s and ends at the base size, undoing the stretch.
            germ->applyAction(TovSequence::applySequence(
                TovScaleTo::applyScale(0.2f, base), TovScaleTo::applyScale(0.2f, (m_baseScale + 0.1f) * u),
                TovScaleTo::applyScale(0.2f, (m_baseScale - 0.1f) * u), TovScaleTo::applyScale(0.1f, base),
                nullptr));
        }
    }
    if (blueGermHold == 2 && m_state[k] == 2) {
        germ->applyAnchorPoint(0.5f, 1);
        germ->applyPosition(t.x, t.y);
    }
}

void Playarea1BlueGermGrab::release() {
    letGo();
    const int k = m_held;
    TovImage* germ = m_germ[k];
    const float u = Layout::uniformScale();
    if (blueGermHold == 1 && m_state[k] == 1) {
        // Not far enough: it settles back and wriggles again.
        reorder(germ, 50);
        germ->stopAllActions();
        germ->applyAction(TovScaleTo::applyScale(0.3f, m_baseScale * u));
        blueGermHold = 0;
        // Limits the restart to this germ; see BlueGemsAnimation().
        blueGermAnimState = k;
        BlueGemsAnimation();
        m_state[k] = 0;
    } else if (blueGermHold == 2 && m_state[k] == 2) {
        // The state stays 2, which grabbable() refuses, so a germ is counted once.
        blueGermsRemoved += 1;
        reorder(germ, 50);
        const Vec2 at = germ->fetchPosition();
        germ->applyAction(TovSequence::applySequence(TovRotateBy::applyRotate(0.4f, 60),
                                                     TovRotateBy::applyRotate(0.4f, 60),
                                                     TovRotateBy::applyRotate(0.4f, 60), nullptr));
        // Runs beside the turns, 180 degrees in 1.2 s, and the flight to the bin, which takes 1 s.
        germ->applyAction(TovScaleTo::applyScale(0.8f, 0.3f * u));
        Vec2 bin = Layout::point(257, 150);
        germ->applyAction(TovSequence::applySequence(TovMoveTo::applyMove(1.0f, bin.x, bin.y),
                                                     TovMoveTo::applyMove(0.3f, at.x, at.y - 25000),
                                                     nullptr));
    }
    // Reached whether the germ came off or settled back, so the face and the hold are reset both
    // ways.
    look(&CharacterLayer::normalExpression);
    blueGermHold = 0;
    if (blueGermsRemoved == 2) rewardNow();
}
