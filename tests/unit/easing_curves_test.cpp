// Easing curves against their published formulas, and the wrappers that apply them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "actions_test_util.h"
#include "sprig/Actions.h"

using namespace sprig;
using sprig::test::ActionFixture;
using sprig::test::kFrame;

namespace {

// Reference formulas written out from the curve definitions, in double.
constexpr double kPi = 3.14159265358979323846;
// Sets how far the back curves overshoot. At t = 0.5 back_in gives 0.25 * (2.70158 * 0.5 -
// 1.70158) = -0.0876975, which is below the start.
constexpr double kO = 1.70158;

// Four parabolas of the same steepness, 7.5625 = 2.75 squared, that meet at the value 1. The added
// constants are the low points of the later three: at t = 2 / 2.75 the second gives 0.25 + 0.75 =
// 1.
double refBounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

double refElasticIn(double t, double p) {
    // The formula does not reach 0 by itself: at t = 0 with p = 0.3 it gives about -0.0005. The
    // ends are therefore returned as they are.
    if (t == 0 || t == 1) return t;
    // A quarter of a period shifts the sine to -1 at t = 1, so the leading minus makes the curve
    // arrive at 1.
    double s = p / 4;
    return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / p);
}
double refElasticOut(double t, double p) {
    if (t == 0 || t == 1) return t;
    double s = p / 4;
    return std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}
double refElasticInOut(double t, double p) {
    if (t == 0 || t == 1) return t;
    // u runs from -1 to 1, so the first half is an elastic in and the second an elastic out, each
    // at half height. Both branches give 0.5 at u = 0, so the halves join without a jump.
    double s = p / 4, u = 2 * t - 1;
    if (u < 0) return -0.5 * std::pow(2, 10 * u) * std::sin((u - s) * 2 * kPi / p);
    return std::pow(2, -10 * u) * std::sin((u - s) * 2 * kPi / p) * 0.5 + 1;
}

// The curve under test works in float and the reference in double, so the rounding of the
// reference is negligible in the comparison.
struct CurveCase {
    const char* name;
    std::function<float(float)> curve;
    std::function<double(double)> reference;
};

// The plain elastic entries pass no period to the library while the references name 0.3 or 0.45,
// so these rows also pin the default periods. The rows ending in p05 and p03 check that a given
// period is used.
const CurveCase kCurves[] = {
    {"in_rate2", [](float t) { return ease::rateIn(t, 2); }, [](double t) { return t * t; }},
    {"in_rate3", [](float t) { return ease::rateIn(t, 3); }, [](double t) { return t * t * t; }},
    {"out_rate2", [](float t) { return ease::rateOut(t, 2); }, [](double t) { return std::sqrt(t); }},
    {"out_rate3", [](float t) { return ease::rateOut(t, 3); }, [](double t) { return std::cbrt(t); }},
    {"inout_rate2", [](float t) { return ease::rateInOut(t, 2); },
     [](double t) {
         // Doubling t lets each half run a full curve at half height: 0.25 gives u = 0.5 and
         // 0.125, and 0.75 gives u = 1.5 and 0.875.
         double u = 2 * t;
         return u < 1 ? 0.5 * u * u : 1 - 0.5 * (2 - u) * (2 - u);
     }},
    {"inout_rate3", [](float t) { return ease::rateInOut(t, 3); },
     [](double t) {
         double u = 2 * t;
         return u < 1 ? 0.5 * u * u * u : 1 - 0.5 * std::pow(2 - u, 3);
     }},
    {"back_in", ease::backIn, [](double t) { return t * t * ((kO + 1) * t - kO); }},
    {"back_out", ease::backOut,
     [](double t) {
         double u = t - 1;
         return u * u * ((kO + 1) * u + kO) + 1;
     }},
    {"back_inout", ease::backInOut,
     [](double t) {
         double o = kO * 1.525, u = 2 * t;
         if (u < 1) return u * u * ((o + 1) * u - o) / 2;
         // Moves the second half to -1..0, so the last term vanishes at t = 1 and the result is 1.
         u -= 2;
         return u * u * ((o + 1) * u + o) / 2 + 1;
     }},
    {"bounce_out", ease::bounceOut, refBounce},
    {"bounce_in", ease::bounceIn, [](double t) { return 1 - refBounce(1 - t); }},
    {"bounce_inout", ease::bounceInOut,
     [](double t) { return t < 0.5 ? (1 - refBounce(1 - 2 * t)) / 2 : refBounce(2 * t - 1) / 2 + 0.5; }},
    {"elastic_in", [](float t) { return ease::elasticIn(t); }, [](double t) { return refElasticIn(t, 0.3); }},
    {"elastic_out", [](float t) { return ease::elasticOut(t); },
     [](double t) { return refElasticOut(t, 0.3); }},
    {"elastic_inout", [](float t) { return ease::elasticInOut(t); },
     [](double t) { return refElasticInOut(t, 0.45); }},
    {"elastic_in_p05", [](float t) { return ease::elasticIn(t, 0.5f); },
     [](double t) { return refElasticIn(t, 0.5); }},
    {"elastic_out_p05", [](float t) { return ease::elasticOut(t, 0.5f); },
     [](double t) { return refElasticOut(t, 0.5); }},
    {"elastic_inout_p03", [](float t) { return ease::elasticInOut(t, 0.3f); },
     [](double t) { return refElasticInOut(t, 0.3); }},
};

class EasingCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EasingCurve, MatchesFormulaAtTablePoints) {
    const CurveCase& c = GetParam();
    // The reference receives the same float widened to double, so both sides see the same input
    // even where 0.1 has no exact float.
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f})
        EXPECT_NEAR(c.curve(t), c.reference(t), 2e-6) << "t = " << t;
}

// An eased move must land on its target exactly, so the end points are compared exactly.
TEST_P(EasingCurve, EndPointsAreExact) {
    const CurveCase& c = GetParam();
    EXPECT_EQ(c.curve(0.0f), 0.0f);
    EXPECT_EQ(c.curve(1.0f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Curves, EasingCurve, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(info.param.name); });

// Values worked out by hand, so a formula copied wrongly into both sides still shows.
TEST(EasingCurveValues, KnownPoints) {
    struct Known {
        const char* name;
        float got, want;
    };
    // bounceOut(0.5) falls in the second arc: 7.5625 * (0.5 - 1.5 / 2.75) squared is 0.015625,
    // plus 0.75. bounceIn(0.5) is 1 minus that, and bounceInOut(0.25) is half of bounceIn(0.5).
    const Known cases[] = {
        {"in2(0.5)", ease::rateIn(0.5f, 2), 0.25f},
        {"out2(0.25)", ease::rateOut(0.25f, 2), 0.5f},
        {"inout2(0.25)", ease::rateInOut(0.25f, 2), 0.125f},
        {"inout2(0.75)", ease::rateInOut(0.75f, 2), 0.875f},
        {"backIn(0.5)", ease::backIn(0.5f), -0.0876975f},
        {"backOut(0.5)", ease::backOut(0.5f), 1.0876975f},
        {"bounceOut(0.5)", ease::bounceOut(0.5f), 0.765625f},
        {"bounceOut(1/2.75) touches 1", ease::bounceOut(1 / 2.75f), 1.0f},
        {"bounceIn(0.5)", ease::bounceIn(0.5f), 0.234375f},
        {"bounceInOut(0.25)", ease::bounceInOut(0.25f), 0.1171875f},
        // sin of 150 and 30 degrees: 2^-5 * 0.5 either side of the end points.
        {"elasticOut(0.5)", ease::elasticOut(0.5f), 1.015625f},
        {"elasticIn(0.5)", ease::elasticIn(0.5f), -0.015625f},
        {"bounce passes through", ease::bounce(0.3f), float(refBounce(0.3))},
    };
    for (const Known& k : cases) EXPECT_NEAR(k.got, k.want, 1e-6) << k.name;
}

// --- wrappers ------------------------------------------------------------------------------

struct WrapperCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    std::function<float(float)> curve;
};

// EaseBounce and EaseElastic on their own leave the time unchanged, hence the identity curve. The
// elastic curves name their period while most of the wrappers rely on their default, so a
// differing default shows as a wrong position.
const WrapperCase kWrappers[] = {
    {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.5f); },
     [](float t) { return ease::rateIn(t, 2.5f); }},
    {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.5f); },
     [](float t) { return ease::rateOut(t, 2.5f); }},
    {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2.5f); },
     [](float t) { return ease::rateInOut(t, 2.5f); }},
    {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, ease::backIn},
    {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, ease::backOut},
    {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, ease::backInOut},
    {"EaseBounce", [](ActionInterval* a) { return EaseBounce::create(a); }, [](float t) { return t; }},
    {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, ease::bounceIn},
    {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, ease::bounceOut},
    {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, ease::bounceInOut},
    {"EaseElastic", [](ActionInterval* a) { return EaseElastic::create(a); }, [](float t) { return t; }},
    {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
     [](float t) { return ease::elasticIn(t, 0.3f); }},
    {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); },
     [](float t) { return ease::elasticOut(t, 0.3f); }},
    {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
     [](float t) { return ease::elasticInOut(t, 0.45f); }},
    {"EaseElasticOut_p06", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.6f); },
     [](float t) { return ease::elasticOut(t, 0.6f); }},
};

class EasingWrapper : public ActionFixture, public ::testing::WithParamInterface<WrapperCase> {};

// A 1 s move of 1000 points through the wrapper follows 1000 * curve(elapsed), and ends exactly.
TEST_P(EasingWrapper, DrivesInnerActionThroughCurve) {
    const WrapperCase& c = GetParam();
    // Starting at x = 0 makes the position equal to 1000 times the curve. The odd y value shows
    // that a move along x leaves y alone.
    node->setPosition(0, 7);
    ActionInterval* a = start(c.wrap(MoveBy::create(1.0f, {1000, 0})));
    EXPECT_FLOAT_EQ(a->duration(), 1.0f);
    int frame = 0;
    // At 60 frames a second these are t = 0.1, 0.25, 0.5, 0.75 and 0.9, the inner points of the
    // table used for the bare curves.
    for (int target : {6, 15, 30, 45, 54}) {
        while (frame < target) {
            a->step(kFrame);
            ++frame;
        }
        // Uses the action's own clock and not frame / 60, so rounding gathered over the steps
        // affects both sides alike.
        float t = a->elapsed() / 1.0f;
        // A hundredth of a point in 1000 is 1e-5 on the curve. The position may leave the range of
        // the move: EaseBackIn is near -87.7 at frame 30.
        EXPECT_NEAR(node->position().x, 1000 * c.curve(t), 1e-2) << "frame " << frame;
        EXPECT_EQ(node->position().y, 7.0f);
    }
    // After 54 frames, 6 must remain: easing bends the progress but keeps the duration.
    EXPECT_EQ(framesUntilDone(a) + frame, 60);
    EXPECT_EQ(node->position().x, 1000.0f);
}

INSTANTIATE_TEST_SUITE_P(Wrappers, EasingWrapper, ::testing::ValuesIn(kWrappers),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers the three forms of create: no extra argument, a required rate, and a period with a
// default.
TEST(EasingWrapperCreate, NullInnerGivesNull) {
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseElasticInOut::create(nullptr), nullptr);
}

TEST(EasingWrapperCreate, DefaultPeriods) {
    // Held through the base type, which offers period().
    RefPtr<EaseElastic> in = EaseElasticIn::create(DelayTime::create(1));
    RefPtr<EaseElastic> out = EaseElasticOut::create(DelayTime::create(1));
    RefPtr<EaseElastic> inOut = EaseElasticInOut::create(DelayTime::create(1));
    EXPECT_FLOAT_EQ(in->period(), 0.3f);
    EXPECT_FLOAT_EQ(out->period(), 0.3f);
    EXPECT_FLOAT_EQ(inOut->period(), 0.45f);
    // No fixture empties the pool here, so the test does it. The three RefPtrs still hold their
    // wrappers until the end of the scope.
    AutoreleasePool::instance().drain();
}

}  // namespace
