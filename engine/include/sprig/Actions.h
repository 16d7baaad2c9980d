// Concrete actions: instant effects, interval actions (move, scale, rotate, jump, fade, tint, frame
// animation), composition (sequence, spawn, repeat, speed) and easing wrappers.
//
// Creators return autoreleased actions, or null (with a log line) when a required inner action is
// missing. Durations are seconds, angles degrees clockwise, positions points in the parent's space.
// Wrappers retain their inner actions. Main thread only.
//
// Contents: easing curves (sprig::ease) - instant actions - interval actions - composition - easing
// wrappers.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "sprig/Action.h"
#include "sprig/Ref.h"
#include "sprig/Selectors.h"
#include "sprig/Types.h"

namespace sprig {

class Node;
class Sprite;
class SpriteFrame;

// ============================================================================================
// Easing curves: pure functions of t in 0..1 (results may leave 0..1 where the curve overshoots).
// ============================================================================================
namespace ease {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

float rateIn(float t, float rate);     // t^rate
float rateOut(float t, float rate);    // t^(1/rate)
float rateInOut(float t, float rate);  // halves of rateIn, mirrored
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounce(float t);  // the bounce shape b(t); bounceOut is b itself
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float elasticIn(float t, float period = kElasticPeriod);
float elasticOut(float t, float period = kElasticPeriod);
float elasticInOut(float t, float period = kElasticInOutPeriod);

}  // namespace ease

// ============================================================================================
// Instant actions
// ============================================================================================

// An instant action whose effect runs once per start, however often a wrapper updates it (an
// eased sequence may reach its end more than once).
class InstantEffect : public ActionInstant {
public:
    void startWithTarget(Node* target) override;
    void update(float t) final;

protected:
    virtual void apply() = 0;

private:
    bool m_applied = false;
};

class Show : public InstantEffect {
public:
    static Show* create();
    bool init() { return true; }

protected:
    void apply() override;
};

class Hide : public InstantEffect {
public:
    static Hide* create();
    bool init() { return true; }

protected:
    void apply() override;
};

class ToggleVisibility : public InstantEffect {
public:
    static ToggleVisibility* create();
    bool init() { return true; }

protected:
    void apply() override;
};

class Place : public InstantEffect {
public:
    static Place* create(Vec2 position);
    bool init(Vec2 position);

protected:
    void apply() override;
    Vec2 m_position;
};

// Sprites only; on another node it logs and does nothing.
class FlipX : public InstantEffect {
public:
    static FlipX* create(bool flip);
    bool init(bool flip);

protected:
    void apply() override;
    bool m_flip = false;
};

class FlipY : public InstantEffect {
public:
    static FlipY* create(bool flip);
    bool init(bool flip);

protected:
    void apply() override;
    bool m_flip = false;
};

// Calls selector on target (retained by the action until it dies; may be null: calls nothing).
class CallFunc : public InstantEffect {
public:
    static CallFunc* create(Ref* target, SelCallFunc selector);
    template <class T>
    static CallFunc* create(T* target, void (T::*f)()) {
        return create(target, callSel(f));
    }
    bool init(Ref* target, SelCallFunc selector);

protected:
    void apply() override;
    RefPtr<Ref> m_selectorTarget;
    SelCallFunc m_selector = nullptr;
};

// Calls selector(node) with the node that runs the action.
class CallFuncN : public InstantEffect {
public:
    static CallFuncN* create(Ref* target, SelCallFuncN selector);
    template <class T>
    static CallFuncN* create(T* target, void (T::*f)(Node*)) {
        return create(target, callSelN(f));
    }
    bool init(Ref* target, SelCallFuncN selector);

protected:
    void apply() override;
    RefPtr<Ref> m_selectorTarget;
    SelCallFuncN m_selector = nullptr;
};

// Calls selector(node, data). data is passed through untouched and not owned.
class CallFuncND : public InstantEffect {
public:
    static CallFuncND* create(Ref* target, SelCallFuncND selector, void* data);
    template <class T>
    static CallFuncND* create(T* target, void (T::*f)(Node*, void*), void* data) {
        return create(target, callSelND(f), data);
    }
    bool init(Ref* target, SelCallFuncND selector, void* data);

protected:
    void apply() override;
    RefPtr<Ref> m_selectorTarget;
    SelCallFuncND m_selector = nullptr;
    void* m_data = nullptr;
};

// Calls selector(object); object is retained by the action.
class CallFuncO : public InstantEffect {
public:
    static CallFuncO* create(Ref* target, SelCallFuncO selector, Ref* object);
    template <class T>
    static CallFuncO* create(T* target, void (T::*f)(Ref*), Ref* object) {
        return create(target, callSelO(f), object);
    }
    bool init(Ref* target, SelCallFuncO selector, Ref* object);

protected:
    void apply() override;
    RefPtr<Ref> m_selectorTarget;
    SelCallFuncO m_selector = nullptr;
    RefPtr<Ref> m_object;
};

// Engine convenience: calls a function object.
class CallLambda : public InstantEffect {
public:
    static CallLambda* create(std::function<void()> f);
    bool init(std::function<void()> f);

protected:
    void apply() override;
    std::function<void()> m_function;
};

// ============================================================================================
// Interval actions. "To" actions read the target's value when they start; "by" actions add to
// the value they started from.
// ============================================================================================

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    bool init(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta, m_start, m_end;  // m_end: where t = 1 lands, exactly
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    bool init(float duration, Vec2 position);
    void startWithTarget(Node* target) override;

protected:
    Vec2 m_to;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_argX = 1, m_argY = 1;  // the scale to reach, or for ScaleBy the factors
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

// Multiplies the start scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_angle = 0, m_start = 0;
};

// Turns the short way (the difference brought into (-180, 180]) and ends on exactly the angle
// asked for; it may renumber the start angle by whole turns, which looks the same.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The turn that startWithTarget chose, for inspection.
    float turn() const { return m_diff; }

protected:
    float m_end = 0, m_start = 0, m_diff = 0;
};

// x = start + dx t; y = start + dy t + height 4 f (1 - f), f the fraction of t * jumps.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    bool init(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta, m_start, m_end;
    float m_height = 0;
    int m_jumps = 1;
};

// Works the delta out when it starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    bool init(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;

protected:
    Vec2 m_to;
};

// Opacity 0 -> 255 whatever the node showed before.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override;
};

// Opacity 255 -> 0.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override;
};

// From the opacity the node has when the action starts.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_to = 255, m_from = 255;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, Color3B to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B m_to, m_from;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    bool init(float duration, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    int16_t m_dr = 0, m_dg = 0, m_db = 0;
    Color3B m_from;
};

// Frame animation of a sprite: frame i of n shows from t = i / n, each for delayPerFrame
// seconds; the last frame stays when it ends. A null entry keeps the previous frame showing for
// its slot (a missing image costs its picture, not the timing). Frames are retained.
class Animate : public ActionInterval {
public:
    static Animate* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerFrame);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    size_t frameCount() const { return m_frames.size(); }
    // Index of the frame last shown since the start, -1 before the first.
    int shownFrame() const { return m_shown; }

protected:
    std::vector<RefPtr<SpriteFrame>> m_frames;
    Sprite* m_sprite = nullptr;  // the target when it is a sprite
    int m_shown = -1;
};

// ============================================================================================
// Composition
// ============================================================================================

// Two actions one after the other; the time splits by their durations. Longer lists nest
// pairwise from the left. A zero-length first part runs on the first update.
class Sequence : public ActionInterval {
public:
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    // The actions up to the first null; null when there is none.
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // create(a, b, c, nullptr): the arguments up to the first null.
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return createWithArray({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    // Every argument after first must be a FiniteTimeAction* (cast derived pointers when
    // passing them through "..."); the list ends at the first null.
    static Sequence* createWithVariableList(FiniteTimeAction* first, va_list args);

    bool init(FiniteTimeAction* one, FiniteTimeAction* two);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    RefPtr<FiniteTimeAction> m_parts[2];
    float m_firstDuration = 0;
    int m_current = -1;         // part being run, -1 before the first update
    unsigned m_generation = 0;  // changes on start and stop, so a callback that stops us is seen
};

// Actions side by side; the shorter is padded with a delay to the length of the longer.
class Spawn : public ActionInterval {
public:
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return createWithArray({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Spawn* createWithVariableList(FiniteTimeAction* first, va_list args);

    bool init(FiniteTimeAction* one, FiniteTimeAction* two);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    RefPtr<FiniteTimeAction> m_one, m_two;
    bool m_running = false;
    unsigned m_generation = 0;
};

// Runs the inner action times times, restarting it (startWithTarget) for each run. Zero-length
// inner actions run all their times at once.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, int times);
    bool init(FiniteTimeAction* action, int times);
    void startWithTarget(Node* target) override;
    // Stepped on its own, each run keeps a clock of its own, like a repeat-forever's runs: a
    // duration such as 0.1 s has no exact binary value, and over thousands of runs the product
    // of that rounding error and the run count would move a run's end off its frame.
    void step(double dt) override;
    bool isDone() const override;
    void update(float t) override;
    void stop() override;
    int times() const { return m_times; }

protected:
    // u counts runs: 2.5 is halfway through the third.
    void advance(double u);
    double m_runElapsed = 0;  // seconds into the current run, when stepped
    bool m_stepped = false, m_done = false;

    RefPtr<FiniteTimeAction> m_inner;
    int m_times = 0;
    int m_completed = 0;  // runs finished and restarted since the start
    bool m_innerRunning = false;
    unsigned m_generation = 0;
};

// Never ends. Time left over when a run ends carries into the next one. A zero-length inner
// action runs once a frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    ActionInterval* innerAction() const { return m_inner.get(); }

protected:
    RefPtr<ActionInterval> m_inner;
    bool m_running = false;
    unsigned m_generation = 0;
};

// Steps the inner action at speed times the frame time.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void stop() override;
    bool isDone() const override;
    float speed() const { return m_speed; }
    void setSpeed(float s) { m_speed = s; }

protected:
    RefPtr<ActionInterval> m_inner;
    float m_speed = 1;
    bool m_running = false;
};

// ============================================================================================
// Easing wrappers: the inner action's progress goes through a curve of sprig::ease.
// ============================================================================================

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* innerAction() const { return m_inner.get(); }

protected:
    virtual float curve(float t) const { return t; }
    RefPtr<ActionInterval> m_inner;
    bool m_running = false;
};

class EaseRateAction : public ActionEase {
public:
    bool init(ActionInterval* action, float rate);
    float rate() const { return m_rate; }

protected:
    float m_rate = 1;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);

protected:
    float curve(float t) const override { return ease::rateIn(t, m_rate); }
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);

protected:
    float curve(float t) const override { return ease::rateOut(t, m_rate); }
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

protected:
    float curve(float t) const override { return ease::rateInOut(t, m_rate); }
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

protected:
    float curve(float t) const override { return ease::backIn(t); }
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

protected:
    float curve(float t) const override { return ease::backOut(t); }
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);

protected:
    float curve(float t) const override { return ease::backInOut(t); }
};

// The plain bounce ease passes t through; its subclasses bounce.
class EaseBounce : public ActionEase {
public:
    static EaseBounce* create(ActionInterval* action);
};

class EaseBounceIn : public EaseBounce {
public:
    static EaseBounceIn* create(ActionInterval* action);

protected:
    float curve(float t) const override { return ease::bounceIn(t); }
};

class EaseBounceOut : public EaseBounce {
public:
    static EaseBounceOut* create(ActionInterval* action);

protected:
    float curve(float t) const override { return ease::bounceOut(t); }
};

class EaseBounceInOut : public EaseBounce {
public:
    static EaseBounceInOut* create(ActionInterval* action);

protected:
    float curve(float t) const override { return ease::bounceInOut(t); }
};

// The plain elastic ease passes t through; its subclasses oscillate with the period.
class EaseElastic : public ActionEase {
public:
    static EaseElastic* create(ActionInterval* action, float period = ease::kElasticPeriod);
    bool init(ActionInterval* action, float period);
    float period() const { return m_period; }

protected:
    float m_period = ease::kElasticPeriod;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = ease::kElasticPeriod);

protected:
    float curve(float t) const override { return ease::elasticIn(t, m_period); }
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = ease::kElasticPeriod);

protected:
    float curve(float t) const override { return ease::elasticOut(t, m_period); }
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = ease::kElasticInOutPeriod);

protected:
    float curve(float t) const override { return ease::elasticInOut(t, m_period); }
};

}  // namespace sprig
