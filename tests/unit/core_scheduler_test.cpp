// Timers: first firing, repeats, one timer per selector, changes from inside callbacks.
#include <gtest/gtest.h>

#include "sprig/Director.h"
#include "sprig/Node.h"
#include "sprig/Scene.h"
#include "sprig/Scheduler.h"

using namespace sprig;

namespace {

class Probe : public Node {
public:
    std::vector<uint64_t> ticks, others;
    bool unscheduleSelf = false, rescheduleSelf = false, unscheduleOther = false;
    void tick(float) {
        ticks.push_back(Director::instance().frameCount());
        if (unscheduleSelf) unschedule(schedSel(&Probe::tick));
        if (rescheduleSelf) schedule(schedSel(&Probe::tick), 5.0f / 60);
        if (unscheduleOther) unschedule(schedSel(&Probe::other));
    }
    void other(float) { others.push_back(Director::instance().frameCount()); }
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Scene* s = Scene::create();
        probe = new Probe();
        probe->autorelease();
        s->addChild(probe);
        Director::instance().runWithScene(s);
        start = Director::instance().frameCount();
    }
    void TearDown() override { Director::reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().mainLoop(false);
    }
    std::vector<uint64_t> rel(const std::vector<uint64_t>& v) {
        std::vector<uint64_t> out;
        for (auto f : v) out.push_back(f - start);
        return out;
    }
    Probe* probe = nullptr;
    uint64_t start = 0;
};

struct TimerCase {
    const char* name;
    float interval;
    int repeat;
    float delay;
    std::vector<uint64_t> expected;  // frames after scheduling, within 12 frames
};

class TimerFirings : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerFirings, FireOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    probe->schedule(schedSel(&Probe::tick), c.interval, c.repeat, c.delay);
    frames(12);
    EXPECT_EQ(rel(probe->ticks), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerFirings,
    ::testing::Values(
        TimerCase{"every_frame", 0, Node::kRepeatForever, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        TimerCase{"interval_3", 3.0f / 60, Node::kRepeatForever, 0, {3, 6, 9, 12}},
        TimerCase{"delay_then_interval", 4.0f / 60, 2, 2.0f / 60, {2, 6, 10}},
        TimerCase{"once_after_delay", 0, 0, 5.0f / 60, {5}},
        // A second of 1/60 s frames reaches a 0.1 s deadline on frame 6, not 7.
        TimerCase{"decimal_deadline", 0.1f, 1, 0, {6, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, SchedulingAgainOnlyUpdatesTheInterval) {
    probe->scheduleOnce(schedSel(&Probe::tick), 3.0f / 60);
    frames(1);
    probe->scheduleOnce(schedSel(&Probe::tick), 3.0f / 60);  // a second press: no second call
    frames(10);
    EXPECT_EQ(rel(probe->ticks), (std::vector<uint64_t>{3}));
}

TEST_F(SchedulerTest, UnschedulingTheRunningTimerFromItsCallback) {
    probe->unscheduleSelf = true;
    probe->schedule(schedSel(&Probe::tick), 0);
    frames(5);
    EXPECT_EQ(rel(probe->ticks), (std::vector<uint64_t>{1}));
}

TEST_F(SchedulerTest, UnschedulingAnotherTimerFromACallbackStopsItThisFrame) {
    probe->unscheduleOther = true;
    probe->schedule(schedSel(&Probe::tick), 0);
    probe->schedule(schedSel(&Probe::other), 0);
    frames(3);
    EXPECT_EQ(rel(probe->ticks), (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_TRUE(probe->others.empty());
}

TEST_F(SchedulerTest, ReschedulingFromTheCallbackChangesTheInterval) {
    probe->rescheduleSelf = true;
    probe->schedule(schedSel(&Probe::tick), 1.0f / 60);
    frames(12);
    EXPECT_EQ(rel(probe->ticks), (std::vector<uint64_t>{1, 6, 11}));
}

TEST_F(SchedulerTest, NodesOutsideTheRunningSceneArePausedUntilTheyEnter) {
    RefPtr<Probe> loose = new Probe();
    loose->release();  // RefPtr holds the only reference
    loose->schedule(schedSel(&Probe::tick), 0);
    frames(3);
    EXPECT_TRUE(loose->ticks.empty());
    Director::instance().runningScene()->addChild(loose.get());
    frames(2);
    EXPECT_EQ(loose->ticks.size(), 2u);
    loose->removeFromParent();  // cleanup: stopped for good
    frames(2);
    EXPECT_EQ(loose->ticks.size(), 2u);
}

}  // namespace

namespace {

// A target driven by a scheduler of its own, so a test can play the part of a node that dies
// inside a callback and a new one that is born at the same address in the same frame.
struct Reborn : Ref {
    Scheduler* scheduler = nullptr;
    int oldTicks = 0, newTicks = 0;
    void oldTick(float) {
        ++oldTicks;
        // What the dying node's destructor does, then what the new node's init does: it is not
        // running yet, so its timer starts paused.
        scheduler->unscheduleAll(this);
        scheduler->schedule(this, schedSel(&Reborn::newTick), 0, Scheduler::kRepeatForever, 0, true);
    }
    void newTick(float) { ++newTicks; }
};

TEST(SchedulerReuse, ATargetRebornAtTheSameAddressKeepsItsOwnPauseState) {
    Scheduler s;
    RefPtr<Reborn> t = new Reborn();
    t->release();
    t->scheduler = &s;
    s.schedule(t.get(), schedSel(&Reborn::oldTick), 0, Scheduler::kRepeatForever, 0, false);
    uint64_t frame = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            s.beginFrame(++frame);
            s.update(1.0f / 60, frame);
        }
    };
    frames(4);
    EXPECT_EQ(t->oldTicks, 1);
    EXPECT_EQ(t->newTicks, 0) << "a timer of a target that is not running yet fired";
    EXPECT_TRUE(s.isTargetPaused(t.get()));
    s.resumeTarget(t.get());  // it enters the running scene
    frames(2);
    EXPECT_EQ(t->newTicks, 2);
}

TEST(SchedulerReuse, PausingARunningTargetSurvivesANewTimer) {
    Scheduler s;
    RefPtr<Reborn> t = new Reborn();
    t->release();
    s.schedule(t.get(), schedSel(&Reborn::newTick), 0, Scheduler::kRepeatForever, 0, false);
    s.pauseTarget(t.get());  // the game pauses a running node
    s.schedule(t.get(), schedSel(&Reborn::oldTick), 1, Scheduler::kRepeatForever, 0, false);
    EXPECT_TRUE(s.isTargetPaused(t.get()));
}

}  // namespace
