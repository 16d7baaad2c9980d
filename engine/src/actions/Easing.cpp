// Easing curves and the wrappers that apply them to an inner action's progress.
// The curves are computed in double so that their end points come out as exactly 0 and 1 in
// float: an eased move must end on its target, not a rounding error beside it.
#include "sprig/Easing.h"

#include <cmath>

#include "sprig/Log.h"

namespace sprig {

namespace ease {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Four parabolas of equal steepness, 7.5625 being 2.75 squared, that meet at height 1. The first
// climbs from 0 to 1; the others dip to 0.75, 0.9375 and 0.984375, each a quarter as deep as the
// one before. At t = 0.5 the second applies: t becomes about -0.045 and the result is 0.765625.
// The last one ends at 1 when t is 1.
double bounceShape(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
}  // namespace

// A rate above 1 starts slowly, and 1 is linear: t = 0.5 at rate 2 gives 0.25.
float rateIn(float t, float rate) { return float(std::pow(double(t), double(rate))); }

// The inverse of rateIn() at the same rate, so 0.25 at rate 2 gives 0.5.
float rateOut(float t, float rate) { return float(std::pow(double(t), 1.0 / double(rate))); }

// Each half is the power curve at half size, the second one mirrored, and they meet at 0.5. At
// rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float rateInOut(float t, float rate) {
    double u = 2.0 * t;
    if (u < 1) return float(0.5 * std::pow(u, double(rate)));
    return float(1.0 - 0.5 * std::pow(2.0 - u, double(rate)));
}

float backIn(float t) {
    const double o = kBackOvershoot, x = t;
    // The bracket is negative while x is below o / (o + 1), so the value first dips under 0 before
    // rising to 1.
    return float(x * x * ((o + 1) * x - o));
}

// Equals 1 - backIn(1 - t), so it passes 1 and then settles back on it.
float backOut(float t) {
    const double o = kBackOvershoot, u = double(t) - 1;
    return float(u * u * ((o + 1) * u + o) + 1);
}

float backInOut(float t) {
    // Each half is drawn at half height, which would halve the overshoot; the larger o offsets
    // that.
    const double o = double(kBackOvershoot) * 1.525;
    double u = 2.0 * t;
    if (u < 1) return float(u * u * ((o + 1) * u - o) / 2);
    u -= 2;
    return float(u * u * ((o + 1) * u + o) / 2 + 1);
}

float bounce(float t) { return float(bounceShape(t)); }

// The bounce run backwards in both time and value, so the small bounces come first.
float bounceIn(float t) { return float(1 - bounceShape(1.0 - t)); }

float bounceOut(float t) { return float(bounceShape(t)); }

// At t = 0.5 the second branch starts from bounceShape(0) = 0, giving 0.5, where the first half
// ends.
float bounceInOut(float t) {
    if (t < 0.5f) return float((1 - bounceShape(1.0 - 2.0 * t)) * 0.5);
    return float(bounceShape(2.0 * t - 1) * 0.5 + 0.5);
}

float elasticIn(float t, float period) {
    // The formula leaves a remainder of up to 2^-10 at t = 0, so the end points are returned
    // directly.
    if (t == 0 || t == 1) return t;
    // A shift of a quarter period puts the sine at -1 when x is 1, so the curve arrives at 1 for
    // whatever period is given.
    const double p = period, s = p / 4, x = t;
    return float(-std::pow(2.0, 10 * (x - 1)) * std::sin((x - 1 - s) * 2 * kPi / p));
}

float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    const double p = period, s = p / 4, x = t;
    return float(std::pow(2.0, -10 * x) * std::sin((x - s) * 2 * kPi / p) + 1);
}

float elasticInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    // u runs from -1 to 1, growing swings before 0 and dying ones after it. Both formulas give 0.5
    // at u = 0, so the halves join without a jump.
    const double p = period, s = p / 4, u = 2.0 * t - 1;
    if (u < 0) return float(-0.5 * std::pow(2.0, 10 * u) * std::sin((u - s) * 2 * kPi / p));
    return float(std::pow(2.0, -10 * u) * std::sin((u - s) * 2 * kPi / p) * 0.5 + 1);
}

}  // namespace ease

// --- wrappers --------------------------------------------------------------------------------

namespace {
bool checkInner(ActionInterval* a, const char* who) {
    if (a) return true;
    logLine("ACTION: %s needs an inner action; none made", who);
    return false;
}
}  // namespace

bool ActionEase::init(ActionInterval* action) {
    if (!checkInner(action, "ease")) return false;
    m_inner = action;
    // The duration is read from the inner action once, here, so both cover the same time span.
    return initWithDuration(action->duration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
    m_running = true;
}

void ActionEase::stop() {
    if (m_running) {
        // Cleared before the inner stop(), so a nested or repeated call does not stop the inner
        // action twice.
        m_running = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

// Only the progress is bent; the inner action is driven through update() and not stepped. The back
// and elastic curves leave 0..1, so an inner action used with them must cope with such values.
void ActionEase::update(float t) {
    if (m_running) m_inner->update(curve(t));
}

bool EaseRateAction::init(ActionInterval* action, float rate) {
    m_rate = rate;
    return ActionEase::init(action);
}

bool EaseElastic::init(ActionInterval* action, float period) {
    // A period of 0 would divide by zero inside the curve.
    m_period = period > 0 ? period : ease::kElasticPeriod;
    return ActionEase::init(action);
}

// These factories check nothing themselves; a null inner action is caught in ActionEase::init(),
// which logs it and returns false.
EaseIn* EaseIn::create(ActionInterval* a, float rate) { return createAutoreleased<EaseIn>(a, rate); }
EaseOut* EaseOut::create(ActionInterval* a, float rate) { return createAutoreleased<EaseOut>(a, rate); }
EaseInOut* EaseInOut::create(ActionInterval* a, float rate) { return createAutoreleased<EaseInOut>(a, rate); }
EaseBackIn* EaseBackIn::create(ActionInterval* a) { return createAutoreleased<EaseBackIn>(a); }
EaseBackOut* EaseBackOut::create(ActionInterval* a) { return createAutoreleased<EaseBackOut>(a); }
EaseBackInOut* EaseBackInOut::create(ActionInterval* a) { return createAutoreleased<EaseBackInOut>(a); }
EaseBounce* EaseBounce::create(ActionInterval* a) { return createAutoreleased<EaseBounce>(a); }
EaseBounceIn* EaseBounceIn::create(ActionInterval* a) { return createAutoreleased<EaseBounceIn>(a); }
EaseBounceOut* EaseBounceOut::create(ActionInterval* a) { return createAutoreleased<EaseBounceOut>(a); }
EaseBounceInOut* EaseBounceInOut::create(ActionInterval* a) { return createAutoreleased<EaseBounceInOut>(a); }
// p is handed on as given; init() replaces a period that is not above 0.
EaseElastic* EaseElastic::create(ActionInterval* a, float p) { return createAutoreleased<EaseElastic>(a, p); }
EaseElasticIn* EaseElasticIn::create(ActionInterval* a, float p) {
    return createAutoreleased<EaseElasticIn>(a, p);
}
EaseElasticOut* EaseElasticOut::create(ActionInterval* a, float p) {
    return createAutoreleased<EaseElasticOut>(a, p);
}
EaseElasticInOut* EaseElasticInOut::create(ActionInterval* a, float p) {
    return createAutoreleased<EaseElasticInOut>(a, p);
}

}  // namespace sprig
