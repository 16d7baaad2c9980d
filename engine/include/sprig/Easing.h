// Easing: the curves (sprig::ease, pure functions of t) and the wrappers that put an inner
// action's progress through one. Wrappers retain their inner actions.
//
// Creators return autoreleased actions, or null (with a log line) when a required inner action is
// missing. Main thread only.
#pragma once
#include "sprig/Action.h"
#include "sprig/Ref.h"

namespace sprig {

class Node;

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
