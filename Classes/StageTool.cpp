/*
 * Carries out the work that the kit tools share: placing and parking sprites, following the
 * finger, fading a problem and looping a sound. A tool keeps its slot, its states and its sound
 * handle, while the touch point, toolState and the loop flag live on the stage, so the tools all
 * see the same values. Steps that happen later are scheduled on the stage, which then calls its
 * own hideButtonMethod, showParticaleMethod or normalExpression.
 */
#include "StageTool.h"

#include <algorithm>
#include <cstdio>

#include "Layout.h"
#include "StageFrame.h"
#include "TovActions.h"
#include "TovArray.h"
#include "TovFrameAnimation.h"
#include "TovImage.h"
#include "TovParticle.h"
#include "TovString.h"
#include "TovTimer.h"

using namespace sprig;

namespace StageParts {

SoundEngine& sound() { return SoundEngine::instance(); }

void canvasScale(Node* node) {
    node->setScaleX(Layout::widthScale());
    node->setScaleY(Layout::heightScale());
}

TovImage* parkedSprite(Node* parent, const std::string& image, Vec2 layoutAt, int z) {
    TovImage* s = TovImage::imageAdd(image);
    Vec2 p = Layout::point(layoutAt.x, layoutAt.y);
    s->applyPosition(p.x, p.y);
    canvasScale(s);
    parent->addChild(s, z);
    return s;
}

void park(std::initializer_list<Node*> nodes, Vec2 layoutAt) {
    Vec2 p = Layout::point(layoutAt.x, layoutAt.y);
    for (Node* n : nodes)
        if (n) n->setPosition(p);
}

// The comparison is exact, so a node counts as parked only while it stands on the very point that
// park computes; one still flying away from or towards it does not.
bool isParked(const Node* node) {
    return node && node->position() == Layout::point(kFarPoint.x, kFarPoint.y);
}

Animate* frames(float delay, std::initializer_list<std::string> images) {
    TovArray* names = TovArray::create();
    // The name goes in as an argument of "%s", so a percent sign in a file name is not read as a
    // format.
    for (const std::string& image : images) names->setObject(TovString::stringWithFormat("%s", image.c_str()));
    return TovFrameAnimation::applyFrame(delay, names);
}

// Both ends are included: first 2 and last 4 give three images. The list stays empty when first is
// greater than last.
Animate* numberedFrames(float delay, const char* pattern, int first, int last) {
    TovArray* names = TovArray::create();
    for (int k = first; k <= last; ++k) names->setObject(TovString::stringWithFormat(pattern, k));
    return TovFrameAnimation::applyFrame(delay, names);
}

std::string named(const char* pattern, int n) {
    // A result longer than 63 characters is cut off; "hint%d.png" with 3 gives "hint3.png".
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

void flyTo(Node* node, float seconds, Vec2 layoutPoint) {
    Vec2 p = Layout::point(layoutPoint.x, layoutPoint.y);
    node->runAction(TovMoveTo::applyMove(seconds, p.x, p.y));
}

bool boxesOverlap(const Node* a, const Node* b) {
    return a && b && a->worldBoundingBox().intersectsRect(b->worldBoundingBox());
}

bool boxContains(const Node* node, Vec2 world) { return node && node->worldBoundingBox().containsPoint(world); }

namespace {
// The node's place in drawing order: its index among its siblings at every level from the root.
// Children are kept sorted by z and arrival, and a node's children are drawn after it (those of
// negative z aside, which nothing here uses), so comparing the paths compares drawing order.
std::vector<long> drawPath(const Node* n) {
    std::vector<long> path;
    // The walk runs from the node upwards and is reversed afterwards, so the index nearest the
    // root is compared first. The root has no parent and adds no index.
    for (; n && n->parent(); n = n->parent()) {
        const auto& siblings = n->parent()->children();
        path.push_back(long(std::find(siblings.begin(), siblings.end(), n) - siblings.begin()));
    }
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

// Vectors compare element by element: {0, 2} is above {0, 1, 5} because 2 beats 1 at the second
// level. A parent's path is a prefix of its child's and so compares lower, which puts the child
// above. A node is not above itself.
bool drawnAbove(const Node* a, const Node* b) { return drawPath(b) < drawPath(a); }

}  // namespace StageParts

using namespace StageParts;

StageTool::StageTool(StageFrame* stage, int slot, std::initializer_list<int> states)
    : m_stage(stage), m_slot(slot), m_states(states) {}

bool StageTool::holds(int toolState) const {
    // Slot 0 is left out because toolState 0 means idle; without the test a hand grab would claim
    // every idle touch. A tool with slot 1 and states {100} holds 1 and 100.
    if (m_slot != 0 && toolState == m_slot) return true;
    return std::find(m_states.begin(), m_states.end(), toolState) != m_states.end();
}

Vec2 StageTool::touch() const { return m_stage->touchPoint; }
int& StageTool::toolState() const { return m_stage->toolState; }
int StageTool::character() const { return m_stage->characterNumber(); }

void StageTool::present(TovImage* sprite, Vec2 ready) const { m_stage->presentTool(sprite, ready); }

void StageTool::carry(Node* node, Vec2 offset) const {
    const Vec2 t = touch();
    // The touch is already in world units, so only the offset is scaled.
    node->setPosition({t.x + Layout::x(offset.x), t.y + Layout::y(offset.y)});
}

void StageTool::sendHome(Node* sprite, Vec2 ready, float flight, float after) const {
    m_stage->sendToolHome(sprite, ready, flight, after);
}

void StageTool::putBackAfter(float seconds) const {
    TovTimer::TovScheduleOnce(m_stage, schedSel(&StageFrame::hideButtonMethod), seconds);
}

void StageTool::stopAndPark(std::initializer_list<Node*> sprites) {
    for (Node* n : sprites)
        if (n) n->stopAllActions();
    park(sprites);
}

void StageTool::startLoop(const char* clip) {
    if (!m_stage->loopSoundArmed) return;
    // Disarming comes with the first start, so later move events return early instead of stacking
    // further loops whose handles would be lost.
    m_stage->loopSoundArmed = 0;
    m_loop = sound().playEffect(clip, true);
}

void StageTool::stopLoop() {
    m_stage->loopSoundArmed = 1;
    // A handle of 0 means that this tool has no loop running, so a repeated call only arms the
    // flag again.
    if (m_loop != 0) sound().stopEffect(m_loop);
    m_loop = 0;
}

StageTool::Fade StageTool::fade(Node* problem, int step, int doneBelow) {
    const int o = problem->opacity();
    // The test precedes the lowering, so Done arrives one event after the opacity falls below the
    // limit: with step 2, 11 becomes 9 and reports Fading, and the next call reports Done and
    // leaves 9.
    if (o < doneBelow) return Fade::Done;
    // The clamp keeps a large step from wrapping in the 8-bit opacity: 12 minus 20 would otherwise
    // turn into 248, almost opaque again.
    problem->setOpacity(uint8_t(std::max(0, o - step)));
    return Fade::Fading;
}

void StageTool::burst(Vec2 world, int z) const {
    TovParticle* p = TovParticle::particleAdd(nullptr, "effect_done.plist", world.x, world.y);
    canvasScale(p);
    m_stage->addChild(p, z);
    m_stage->lastBurst = p;
}

void StageTool::thankYou(float rewardAfter) const {
    sound().playEffect("Thank_You.mp3");
    TovTimer::TovScheduleOnce(m_stage, schedSel(&StageFrame::showParticaleMethod), rewardAfter);
}

void StageTool::idleAgain() const { m_stage->startIdleExpressions(); }

void StageTool::expression(void (CharacterLayer::*face)(float), float normalAfter) const {
    (m_stage->*face)(0);
    TovTimer::TovScheduleOnce(m_stage, schedSel(&CharacterLayer::normalExpression), normalAfter);
}

void StageTool::showPanel() const { m_stage->showPlayareaButtonMethod(); }

void StageTool::restoreButton() const { m_stage->restoreToolButton(m_slot); }
