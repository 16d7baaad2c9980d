// Periods over long runs: a timer or a repeated action of period p fires on frame n·p·60 for
// hours of frames, never a frame late or early. Single-precision sums of the frame step drift by
// a frame within the first 20 s; these runs would show any return of that drift.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "sprig/Actions.h"
#include "sprig/Director.h"
#include "sprig/Node.h"
#include "sprig/Scene.h"
#include "sprig/Scheduler.h"

using namespace sprig;

namespace {

constexpr double kStep = Director::kFrameSeconds;
// Two simulated hours of frames.
constexpr uint64_t kLongRun = 2 * 60 * 60 * 60;

// The periods the game's timers and pulses use, and a few that are not whole frames apart.
const float kPeriods[] = {0.1f, 0.4f, 3.0f, 15.0f, 20.0f};

uint64_t framesPerPeriod(float p) { return uint64_t(std::lround(double(p) * 60)); }

// Every firing frame is the next multiple of the period; returns the first one that is not.
::testing::AssertionResult onEveryPeriod(const std::vector<uint64_t>& fired, float period, uint64_t frames) {
    const uint64_t each = framesPerPeriod(period);
    if (fired.size() != frames / each)
        return ::testing::AssertionFailure() << fired.size() << " firings, expected " << frames / each;
    for (size_t i = 0; i < fired.size(); ++i)
        if (fired[i] != (i + 1) * each)
            return ::testing::AssertionFailure()
                   << "firing " << i + 1 << " on frame " << fired[i] << ", expected " << (i + 1) * each;
    return ::testing::AssertionSuccess();
}

struct Ticker : Ref {
    uint64_t* frame = nullptr;
    std::vector<uint64_t> fired;
    void tick(float) { fired.push_back(*frame); }
};

class LongRun : public ::testing::TestWithParam<float> {};

TEST_P(LongRun, ARepeatingTimerFiresOnItsFrame) {
    const float period = GetParam();
    Scheduler s;
    uint64_t frame = 0;
    RefPtr<Ticker> t = new Ticker();
    t->release();
    t->frame = &frame;
    s.schedule(t.get(), schedSel(&Ticker::tick), period, Scheduler::kRepeatForever, 0, false);
    for (frame = 1; frame <= kLongRun; ++frame) {
        s.beginFrame(frame);
        s.update(kStep, frame);
    }
    EXPECT_TRUE(onEveryPeriod(t->fired, period, kLongRun));
}

// Actions, stepped by the action manager: a delay-then-call forever, the same as a counted
// repeat, and one delay as long as the whole run.
struct ActionShape {
    const char* name;
    std::function<Action*(float period, CallLambda* mark)> make;
};

const ActionShape kShapes[] = {
    {"forever",
     [](float p, CallLambda* mark) {
         return RepeatForever::create(Sequence::create(DelayTime::create(p), mark, nullptr));
     }},
    {"counted",
     [](float p, CallLambda* mark) {
         return Repeat::create(Sequence::create(DelayTime::create(p), mark, nullptr),
                               int(kLongRun / framesPerPeriod(p)));
     }},
};

class LongRunAction : public ::testing::TestWithParam<std::tuple<ActionShape, float>> {};

TEST_P(LongRunAction, EveryRunEndsOnItsFrame) {
    const auto& [shape, period] = GetParam();
    ActionManager manager;
    RefPtr<Node> node = Node::create();
    uint64_t frame = 0;
    std::vector<uint64_t> fired;
    manager.addAction(shape.make(period, CallLambda::create([&] { fired.push_back(frame); })), node, false);
    for (frame = 1; frame <= kLongRun; ++frame) manager.update(kStep, frame);
    EXPECT_TRUE(onEveryPeriod(fired, period, kLongRun));
    manager.removeAllActionsFromTarget(node);
    manager.update(kStep, frame);
}

TEST(LongRunAction, ADelayAsLongAsTheRunEndsOnItsLastFrame) {
    ActionManager manager;
    RefPtr<Node> node = Node::create();
    uint64_t frame = 0, fired = 0;
    const float hours = float(kLongRun) / 60;
    manager.addAction(
        Sequence::create(DelayTime::create(hours), CallLambda::create([&] { fired = frame; }), nullptr), node,
        false);
    for (frame = 1; frame <= kLongRun + 10; ++frame) manager.update(kStep, frame);
    EXPECT_EQ(fired, kLongRun);
}

// The same through the director's frame loop, whose clock is a count of frames.
struct Pulse : Node {
    std::vector<uint64_t> fired;
    void tick(float) { fired.push_back(Director::instance().frameCount()); }
};

TEST(LongRunDirector, ATimerOfARunningSceneFiresOnItsFrameAndTheClockCountsFrames) {
    Director::reset();
    Director& d = Director::instance();
    Scene* scene = Scene::create();
    Pulse* p = new Pulse();
    p->autorelease();
    scene->addChild(p);
    d.runWithScene(scene);
    const uint64_t start = d.frameCount();
    p->schedule(schedSel(&Pulse::tick), 20.0f);
    const uint64_t frames = 60 * 60 * 60;  // an hour
    for (uint64_t i = 0; i < frames; ++i) d.mainLoop(false);
    std::vector<uint64_t> rel;
    for (uint64_t f : p->fired) rel.push_back(f - start);
    EXPECT_TRUE(onEveryPeriod(rel, 20.0f, frames));
    EXPECT_EQ(d.totalTime(), double(d.frameCount()) / 60);
    Director::reset();
}

std::string periodName(float p) {
    std::string s = std::to_string(int(std::lround(p * 1000))) + "ms";
    return s;
}

INSTANTIATE_TEST_SUITE_P(Periods, LongRun, ::testing::ValuesIn(kPeriods),
                         [](const auto& info) { return periodName(info.param); });
INSTANTIATE_TEST_SUITE_P(Periods, LongRunAction,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kPeriods)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    periodName(std::get<1>(info.param));
                         });

}  // namespace
