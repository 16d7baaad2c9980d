// Action creators of the toolkit. They hold no state: each returns a new autoreleased engine
// action. Durations are seconds, angles degrees clockwise, positions points in the parent's space.
//
// Contents: basic and interval actions - composition - easing - call-function actions.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <type_traits>

#include "sprig/Actions.h"

class TovArray;

// ============================================================================================
// Basic and interval actions
// ============================================================================================

class TovAction {
public:
    // An action that does nothing and is over at once.
    static sprig::FiniteTimeAction* create();
};

class TovActionInterval {
public:
    // Lasts d seconds and changes nothing.
    static sprig::ActionInterval* applyActionInterval(float d);
};

class TovMoveBy {
public:
    static sprig::MoveBy* applyMove(float d, float x, float y);
};

class TovMoveTo {
public:
    static sprig::MoveTo* applyMove(float d, float x, float y);
};

class TovScaleBy {
public:
    static sprig::ScaleBy* applyScale(float d, float s);
    static sprig::ScaleBy* applyScale(float d, float sx, float sy);
};

class TovScaleTo {
public:
    static sprig::ScaleTo* applyScale(float d, float s);
    static sprig::ScaleTo* applyScale(float d, float sx, float sy);
};

class TovRotateBy {
public:
    static sprig::RotateBy* applyRotate(float d, float angle);
};

class TovRotateTo {
public:
    static sprig::RotateTo* applyRotate(float d, float angle);
};

class TovJumpBy {
public:
    static sprig::JumpBy* applyJump(float d, float x, float y, float height, int jumps);
};

class TovJumpTo {
public:
    static sprig::JumpTo* applyJump(float d, float x, float y, float height, int jumps);
};

class TovDelayTime {
public:
    static sprig::DelayTime* applyDelayTime(float d);
};

class TovHide {
public:
    static sprig::Hide* create();
};

class TovShow {
public:
    static sprig::Show* create();
};

class TovFadeIn {
public:
    static sprig::FadeIn* applyFadeIn(float d);
};

class TovFadeOut {
public:
    static sprig::FadeOut* applyFadeOut(float d);
};

class TovFadeTo {
public:
    static sprig::FadeTo* applyFade(float d, uint8_t opacity);
};

// ============================================================================================
// Composition. The list forms take actions up to the first null: applySequence(a, b, nullptr).
// Their arguments are checked at compile time; the va_list forms read every argument as a
// sprig::FiniteTimeAction* (callers cast derived pointers before passing them through "...").
// ============================================================================================

class TovSequence {
public:
    template <class... Rest>
    static sprig::Sequence* applySequence(sprig::FiniteTimeAction* first, Rest... rest) {
        static_assert((std::is_convertible_v<Rest, sprig::FiniteTimeAction*> && ...),
                      "TovSequence::applySequence takes actions, closed by nullptr");
        return sprig::Sequence::createWithArray({first, static_cast<sprig::FiniteTimeAction*>(rest)...});
    }
    static sprig::Sequence* applyWithTwoActions(sprig::FiniteTimeAction* a, sprig::FiniteTimeAction* b);
    // The array's actions in order; other objects in it are skipped.
    static sprig::Sequence* applyWithArray(TovArray* array);
    static sprig::Sequence* applyWithVariableList(sprig::FiniteTimeAction* first, va_list list);
};

class TovSpawn {
public:
    template <class... Rest>
    static sprig::Spawn* applySpawn(sprig::FiniteTimeAction* first, Rest... rest) {
        static_assert((std::is_convertible_v<Rest, sprig::FiniteTimeAction*> && ...),
                      "TovSpawn::applySpawn takes actions, closed by nullptr");
        return sprig::Spawn::createWithArray({first, static_cast<sprig::FiniteTimeAction*>(rest)...});
    }
    static sprig::Spawn* applyWithTwoActions(sprig::FiniteTimeAction* a, sprig::FiniteTimeAction* b);
    static sprig::Spawn* applyWithArray(TovArray* array);
    static sprig::Spawn* applyWithVariableList(sprig::FiniteTimeAction* first, va_list list);
};

class TovRepeatForever {
public:
    static sprig::RepeatForever* applyRepeatForever(sprig::ActionInterval* action);
};

class TovRepeat {
public:
    static sprig::Repeat* applyRepeat(sprig::FiniteTimeAction* action, unsigned times);
};

// ============================================================================================
// Easing around an interval action
// ============================================================================================

class TovEaseBackIn {
public:
    static sprig::EaseBackIn* applyAction(sprig::ActionInterval* a);
};

class TovEaseBackOut {
public:
    static sprig::EaseBackOut* applyAction(sprig::ActionInterval* a);
};

class TovEaseBackInOut {
public:
    static sprig::EaseBackInOut* applyAction(sprig::ActionInterval* a);
};

class TovEaseIn {
public:
    static sprig::EaseIn* applyEaseIn(sprig::ActionInterval* a, float rate);
};

class TovEaseOut {
public:
    static sprig::EaseOut* applyEaseOut(sprig::ActionInterval* a, float rate);
};

class TovEaseInOut {
public:
    static sprig::EaseInOut* applyEaseInOut(sprig::ActionInterval* a, float rate);
};

// Without a period: the engine's default period of each kind.
class TovEaseElastic {
public:
    static sprig::EaseElastic* applyEaseElastic(sprig::ActionInterval* a);
    static sprig::EaseElastic* applyEaseElastic(sprig::ActionInterval* a, float period);
};

class TovEaseElasticIn {
public:
    static sprig::EaseElasticIn* applyEaseElasticIn(sprig::ActionInterval* a);
    static sprig::EaseElasticIn* applyEaseElasticIn(sprig::ActionInterval* a, float period);
};

class TovEaseElasticOut {
public:
    static sprig::EaseElasticOut* applyEaseElasticOut(sprig::ActionInterval* a);
    static sprig::EaseElasticOut* applyEaseElasticOut(sprig::ActionInterval* a, float period);
};

class TovEaseElasticInOut {
public:
    static sprig::EaseElasticInOut* applyEaseElasticInOut(sprig::ActionInterval* a);
    static sprig::EaseElasticInOut* applyEaseElasticInOut(sprig::ActionInterval* a, float period);
};

class TovEaseBounce {
public:
    static sprig::EaseBounce* applyEaseBounce(sprig::ActionInterval* a);
};

class TovEaseBounceIn {
public:
    static sprig::EaseBounceIn* applyEaseBounceIn(sprig::ActionInterval* a);
};

class TovEaseBounceOut {
public:
    static sprig::EaseBounceOut* applyEaseBounceOut(sprig::ActionInterval* a);
};

class TovEaseBounceInOut {
public:
    static sprig::EaseBounceInOut* applyEaseBounceInOut(sprig::ActionInterval* a);
};

// ============================================================================================
// Call-function actions: a member function of target (sprig::callSel(&Class::method) and its
// N, ND and O kinds). The action keeps target alive until it dies.
// ============================================================================================

class TovCallFunc {
public:
    static sprig::CallFunc* create(sprig::Ref* target, sprig::SelCallFunc selector);
};

// selector(node) with the node that runs the action.
class TovCallFuncN {
public:
    static sprig::CallFuncN* create(sprig::Ref* target, sprig::SelCallFuncN selector);
};

// selector(node, data); data is passed through, not owned.
class TovCallFuncND {
public:
    static sprig::CallFuncND* create(sprig::Ref* target, sprig::SelCallFuncND selector, void* data);
};

// selector(object); the action retains object.
class TovCallFuncO {
public:
    static sprig::CallFuncO* create(sprig::Ref* target, sprig::SelCallFuncO selector, sprig::Ref* object);
};
