/*
 * Builds a chain of engine actions for one node and starts it straight away. The short overloads
 * fill in zeros and hand over to the full one, whose switch picks the chain. Slides share one
 * pattern, a delay and then an eased move; pulse, shake and wobble assemble their own sequences.
 */
#include "TovActionEffects.h"

#include <vector>

#include "Layout.h"
#include "sprig/Actions.h"
#include "sprig/Director.h"
#include "sprig/Node.h"

using namespace sprig;

namespace {

// Seconds per shake step. With 16 offsets a shake takes 16 * 0.03 = 0.48 s after the delay,
// whatever duration the caller passes.
constexpr float kShakeStep = 0.03f;
// Canvas-unit offsets from the start; the last one returns there.
constexpr float kShakeOffsets[][2] = {{3, 3},  {0, -4}, {-5, 0}, {3, 1}, {3, 3},  {0, -5}, {-5, 0}, {3, 3},
                                      {0, -4}, {-5, 0}, {3, 3},  {3, 3}, {0, -4}, {-5, 0}, {3, 3},  {0, 0}};

void runAfterDelay(Node* node, float delay, FiniteTimeAction* action) {
    node->runAction(Sequence::createWithTwoActions(DelayTime::create(delay), action));
}

}  // namespace

void TovActionEffects::TovEntryAction(Node* node, float duration, float delay, ActionEffects effect) {
    if (!node) return;
    const Size win = Director::instance().winSize();
    // Read before any jump, so for an entry the node must already stand where it should end up. At
    // y 100 in a window 768 high, EntryFromTop puts it at 868 and brings it back to 100.
    const Vec2 at = node->position();
    switch (effect) {
        case EntryFromTop:
            node->setPosition(at.x, at.y + win.height);
            runAfterDelay(node, delay, EaseBackOut::create(MoveTo::create(duration, at)));
            break;
        case EntryFromBottom:
            node->setPosition(at.x, at.y - win.height);
            runAfterDelay(node, delay, EaseBackOut::create(MoveTo::create(duration, at)));
            break;
        case EntryFromLeft:
            node->setPosition(at.x - win.width, at.y);
            runAfterDelay(node, delay, EaseBackOut::create(MoveTo::create(duration, at)));
            break;
        case EntryFromRight:
            node->setPosition(at.x + win.width, at.y);
            // This entry bounces at its target; the other three overshoot and settle back.
            runAfterDelay(node, delay, EaseBounceOut::create(MoveTo::create(duration, at)));
            break;
        case ExitToTop:
            // Exits start from the current position. The node is neither hidden nor removed
            // afterwards; that is left to the caller.
            runAfterDelay(node, delay,
                          EaseBackIn::create(MoveTo::create(duration, {at.x, at.y + win.height})));
            break;
        case ExitToBottom:
            runAfterDelay(node, delay,
                          EaseBackIn::create(MoveTo::create(duration, {at.x, at.y - win.height})));
            break;
        case ExitToLeft:
            runAfterDelay(node, delay,
                          EaseBackIn::create(MoveTo::create(duration, {at.x - win.width, at.y})));
            break;
        case ExitToRight:
            runAfterDelay(node, delay,
                          EaseBackIn::create(MoveTo::create(duration, {at.x + win.width, at.y})));
            break;
        case EffectPulse: {
            // The targets are absolute, so the node ends at the uniform scale whatever scale it
            // had before. With s = 0.5 it shrinks to 0.4 and returns to 0.5, each half taking
            // duration.
            const float s = Layout::uniformScale();
            node->runAction(
                Sequence::createWithArray({DelayTime::create(delay), ScaleTo::create(duration, 0.8f * s),
                                           ScaleTo::create(duration, s)}));
            break;
        }
        case EffectShake: {
            // A move still running would pull against the steps below, which set absolute
            // positions.
            node->stopAllActions();
            std::vector<FiniteTimeAction*> steps{DelayTime::create(delay)};
            // Each offset is added to the start, not to the previous step, so they do not add up.
            for (const auto& o : kShakeOffsets)
                steps.push_back(MoveTo::create(kShakeStep, at + Layout::point(o[0], o[1])));
            node->runAction(Sequence::createWithArray(steps));
            break;
        }
        case EffectWobble: {
            // Starts at once: the delay does not apply to the wobble.
            const float s = Layout::uniformScale(), big = 1.2f * s;
            // Width and height take turns at 1.2 times the scale, then both even out. Each of the
            // five steps lasts duration, so 0.1 gives half a second in all.
            node->runAction(Sequence::createWithArray(
                {ScaleTo::create(duration, big, s), ScaleTo::create(duration, s, big),
                 ScaleTo::create(duration, big, s), ScaleTo::create(duration, s, big),
                 ScaleTo::create(duration, s)}));
            break;
        }
        default:
            break;
    }
}

void TovActionEffects::TovEntryAction(Node* node, float duration, ActionEffects effect) {
    TovEntryAction(node, duration, 0.0f, effect);
}

void TovActionEffects::TovEntryAction(Node* node, ActionEffects effect) {
    // With zero duration only the shake still takes time, as it has its own step length.
    TovEntryAction(node, 0.0f, 0.0f, effect);
}
