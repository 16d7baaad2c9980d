/*
 * Puts the toolkit's names in front of the engine's action factories. Most functions forward their
 * arguments unchanged. The work done here is packing x and y into a point, turning a TovArray into
 * the vector that the engine's list factories take, and capping a repeat count. Calls do not
 * depend on one another; their results are made to be nested, for example a move inside an easing
 * inside a sequence.
 */
#include "TovActions.h"

#include <algorithm>
#include <vector>

#include "TovArray.h"

using namespace sprig;

namespace {
// Picks the actions out of a mixed array, keeping their order and any duplicates. The pointers are
// borrowed: the array holds the references, so the vector must not outlive it. A null array, or
// one without actions, gives an empty vector, which goes to the engine as it is.
std::vector<FiniteTimeAction*> actionsOf(TovArray* array) {
    std::vector<FiniteTimeAction*> out;
    if (array)
        for (const auto& o : array->objects())
            if (auto* a = dynamic_cast<FiniteTimeAction*>(o.get())) out.push_back(a);
    return out;
}
}  // namespace

// --- basic and interval actions ---------------------------------------------------------------

FiniteTimeAction* TovAction::create() { return ActionInterval::create(0.0f); }

ActionInterval* TovActionInterval::applyActionInterval(float d) { return ActionInterval::create(d); }

// x and y are the distance to travel; in TovMoveTo they are the point to arrive at.
MoveBy* TovMoveBy::applyMove(float d, float x, float y) { return MoveBy::create(d, {x, y}); }

MoveTo* TovMoveTo::applyMove(float d, float x, float y) { return MoveTo::create(d, {x, y}); }

ScaleBy* TovScaleBy::applyScale(float d, float s) { return ScaleBy::create(d, s); }
// Width and height get separate factors; the form above hands the engine a single one.
ScaleBy* TovScaleBy::applyScale(float d, float sx, float sy) { return ScaleBy::create(d, sx, sy); }

ScaleTo* TovScaleTo::applyScale(float d, float s) { return ScaleTo::create(d, s); }
ScaleTo* TovScaleTo::applyScale(float d, float sx, float sy) { return ScaleTo::create(d, sx, sy); }

RotateBy* TovRotateBy::applyRotate(float d, float angle) { return RotateBy::create(d, angle); }

RotateTo* TovRotateTo::applyRotate(float d, float angle) { return RotateTo::create(d, angle); }

// height and jumps are not range-checked here, so the caller must pass values that make sense.
JumpBy* TovJumpBy::applyJump(float d, float x, float y, float height, int jumps) {
    return JumpBy::create(d, {x, y}, height, jumps);
}

JumpTo* TovJumpTo::applyJump(float d, float x, float y, float height, int jumps) {
    return JumpTo::create(d, {x, y}, height, jumps);
}

DelayTime* TovDelayTime::applyDelayTime(float d) { return DelayTime::create(d); }

Hide* TovHide::create() { return Hide::create(); }

Show* TovShow::create() { return Show::create(); }

FadeIn* TovFadeIn::applyFadeIn(float d) { return FadeIn::create(d); }

FadeOut* TovFadeOut::applyFadeOut(float d) { return FadeOut::create(d); }

// The parameter is a byte, so a larger integer wraps on its way in: 300 arrives as 44. Callers
// holding a float can convert it with tovByteFromFloat.
FadeTo* TovFadeTo::applyFade(float d, uint8_t opacity) { return FadeTo::create(d, opacity); }

// --- composition ------------------------------------------------------------------------------

Sequence* TovSequence::applyWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return Sequence::createWithTwoActions(a, b);
}

// The temporary vector lives until the end of this statement, long enough for the engine's call.
Sequence* TovSequence::applyWithArray(TovArray* array) { return Sequence::createWithArray(actionsOf(array)); }

// first travels separately because a va_list covers only the arguments after the named one. The
// caller started the list and must end it, and must not read further arguments from it after this
// call.
Sequence* TovSequence::applyWithVariableList(FiniteTimeAction* first, va_list list) {
    return Sequence::createWithVariableList(first, list);
}

Spawn* TovSpawn::applyWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return Spawn::createWithTwoActions(a, b);
}

// Filters the array as the sequence does, but the actions run side by side, so array order does
// not set their timing.
Spawn* TovSpawn::applyWithArray(TovArray* array) { return Spawn::createWithArray(actionsOf(array)); }

Spawn* TovSpawn::applyWithVariableList(FiniteTimeAction* first, va_list list) {
    return Spawn::createWithVariableList(first, list);
}

// The parameter type keeps out a plain FiniteTimeAction*, such as the one TovAction::create
// returns.
RepeatForever* TovRepeatForever::applyRepeatForever(ActionInterval* action) {
    return RepeatForever::create(action);
}

// The cap comes before the cast so that a huge count cannot turn negative: 3000000000 becomes
// 2147483647, where a bare cast would give -1294967296.
Repeat* TovRepeat::applyRepeat(FiniteTimeAction* action, unsigned times) {
    // The engine counts in int; no caller asks for more runs than that holds.
    return Repeat::create(action, int(std::min<unsigned>(times, unsigned(INT32_MAX))));
}

// --- easing -----------------------------------------------------------------------------------

EaseBackIn* TovEaseBackIn::applyAction(ActionInterval* a) { return EaseBackIn::create(a); }
EaseBackOut* TovEaseBackOut::applyAction(ActionInterval* a) { return EaseBackOut::create(a); }
EaseBackInOut* TovEaseBackInOut::applyAction(ActionInterval* a) { return EaseBackInOut::create(a); }

EaseIn* TovEaseIn::applyEaseIn(ActionInterval* a, float rate) { return EaseIn::create(a, rate); }
EaseOut* TovEaseOut::applyEaseOut(ActionInterval* a, float rate) { return EaseOut::create(a, rate); }
EaseInOut* TovEaseInOut::applyEaseInOut(ActionInterval* a, float rate) { return EaseInOut::create(a, rate); }

EaseElastic* TovEaseElastic::applyEaseElastic(ActionInterval* a) { return EaseElastic::create(a); }
// A longer period makes each swing wider in time, so fewer of them fit into the action.
EaseElastic* TovEaseElastic::applyEaseElastic(ActionInterval* a, float period) {
    return EaseElastic::create(a, period);
}
EaseElasticIn* TovEaseElasticIn::applyEaseElasticIn(ActionInterval* a) { return EaseElasticIn::create(a); }
EaseElasticIn* TovEaseElasticIn::applyEaseElasticIn(ActionInterval* a, float period) {
    return EaseElasticIn::create(a, period);
}
EaseElasticOut* TovEaseElasticOut::applyEaseElasticOut(ActionInterval* a) {
    return EaseElasticOut::create(a);
}
EaseElasticOut* TovEaseElasticOut::applyEaseElasticOut(ActionInterval* a, float period) {
    return EaseElasticOut::create(a, period);
}
EaseElasticInOut* TovEaseElasticInOut::applyEaseElasticInOut(ActionInterval* a) {
    return EaseElasticInOut::create(a);
}
EaseElasticInOut* TovEaseElasticInOut::applyEaseElasticInOut(ActionInterval* a, float period) {
    return EaseElasticInOut::create(a, period);
}

EaseBounce* TovEaseBounce::applyEaseBounce(ActionInterval* a) { return EaseBounce::create(a); }
EaseBounceIn* TovEaseBounceIn::applyEaseBounceIn(ActionInterval* a) { return EaseBounceIn::create(a); }
EaseBounceOut* TovEaseBounceOut::applyEaseBounceOut(ActionInterval* a) { return EaseBounceOut::create(a); }
EaseBounceInOut* TovEaseBounceInOut::applyEaseBounceInOut(ActionInterval* a) {
    return EaseBounceInOut::create(a);
}

// --- call-function actions --------------------------------------------------------------------

CallFunc* TovCallFunc::create(Ref* target, SelCallFunc selector) {
    // The action holds target, so a target that also retains the action keeps both alive until one
    // lets go.
    return CallFunc::create(target, selector);
}

CallFuncN* TovCallFuncN::create(Ref* target, SelCallFuncN selector) {
    return CallFuncN::create(target, selector);
}

// data must stay valid until the action's last run. Inside a repeat the same pointer is handed
// over every time, so a selector that frees it suits a single run only.
CallFuncND* TovCallFuncND::create(Ref* target, SelCallFuncND selector, void* data) {
    return CallFuncND::create(target, selector, data);
}

// Suits an argument that is a Ref: the caller need not keep it alive, as it must with data above.
CallFuncO* TovCallFuncO::create(Ref* target, SelCallFuncO selector, Ref* object) {
    return CallFuncO::create(target, selector, object);
}
