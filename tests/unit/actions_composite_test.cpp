// Sequences, spawns, repeats and speed at their exact frames, with instant and zero-length parts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions_test_util.h"
#include "sprig/Actions.h"

using namespace sprig;
using sprig::test::ActionFixture;
using sprig::test::kFrame;

namespace {

// Records, for every mark, the frame on which it fired (frame 1 is the first step).
class ActionsComposite : public ActionFixture {
protected:
    // The lambda reads frame when it fires, not when it is made, so a mark carries whatever count
    // the stepping loop has reached. That is why the loops raise frame before they call step: the
    // other way round, every mark would be one too low.
    CallLambda* mark(const std::string& name) {
        return CallLambda::create([this, name] { fired.push_back(name + "@" + std::to_string(frame)); });
    }
    // Steps until the action is done or limit frames have passed.
    void run(Action* a, int limit = 10000) {
        // The limit is compared with the shared frame count, not with the steps of this call, so a
        // run after runFrames carries on from where that stopped. An action that never ends leaves
        // frame at the limit, and the expected end frame then fails instead of the test hanging.
        while (frame < limit) {
            ++frame;
            a->step(kFrame);
            // Checked after the step, so frame stays at the number of the step that finished the
            // action. Even an action with no length takes one step and ends on frame 1.
            if (a->isDone()) break;
        }
    }
    // Unlike run, this takes all n steps whether or not the action is done, which is what the
    // endless repeats need. It advances the same counter, so the two can be mixed in one test.
    void runFrames(Action* a, int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            a->step(kFrame);
        }
    }
    // GoogleTest builds a new fixture object for each test, so the count and the marks start
    // afresh without a reset.
    int frame = 0;
    std::vector<std::string> fired;
};

using Strings = std::vector<std::string>;

// --- sequences of marks ---------------------------------------------------------------------

struct MarkCase {
    const char* name;
    // The table is built at namespace scope, before there is a fixture to record into. Each case
    // therefore holds a recipe that is handed the mark maker later, and its marks belong to the
    // fixture of the test that runs it.
    std::function<Action*(std::function<CallLambda*(const std::string&)>)> make;
    Strings fired;  // "name@frame" in order
    // The frame on which run first sees the action done. It can be later than the last mark: a
    // leading instant followed by a 1 s delay marks frame 1 but is done on frame 60.
    int doneFrame;
};

class ActionsMarks : public ActionsComposite, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(ActionsMarks, FireOnExactFrames) {
    const MarkCase& c = GetParam();
    Action* a = start(c.make([this](const std::string& n) { return mark(n); }));
    run(a);
    // Comparing the whole list checks order and count as well as frames, so a mark that fires
    // twice or not at all fails here too.
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(frame, c.doneFrame);
}

using Mk = std::function<CallLambda*(const std::string&)>;

// Expected frames are seconds times 60: a 0.5 s delay ends on frame 30, a 0.25 s one on frame 15.
// Instants take no time, so they share the frame on which the part before them ends.
const MarkCase kMarks[] = {
    {"instant_first_runs_on_first_update",
     [](Mk m) { return Sequence::create(m("a"), DelayTime::create(1), nullptr); },
     {"a@1"},
     60},
    {"instant_last_runs_when_reached",
     [](Mk m) { return Sequence::create(DelayTime::create(0.5f), m("a"), nullptr); },
     {"a@30"},
     30},
    // Nested pairwise: every split must honour the frame margin, not only the outermost one.
    {"nested_marks_on_their_frames",
     [](Mk m) {
         // The delays add up to 0.5, 1.0 and 1.25 s, which gives frames 30, 60 and 75. A mark that
         // cost a frame of its own would push all later ones back.
         return Sequence::create(DelayTime::create(0.5f), m("a"), DelayTime::create(0.5f), m("b"),
                                 DelayTime::create(0.25f), m("c"), nullptr);
     },
     {"a@30", "b@60", "c@75"},
     75},
    {"instants_only_all_on_first_step",
     [](Mk m) {
         return Sequence::create({m("a"), m("b"), m("c")});
     },
     {"a@1", "b@1", "c@1"},
     1},
    {"instants_between_delays_keep_order",
     [](Mk m) { return Sequence::create(m("a"), m("b"), DelayTime::create(0.1f), m("c"), m("d"), nullptr); },
     {"a@1", "b@1", "c@6", "d@6"},
     6},
    {"array_stops_at_first_null",
     [](Mk m) {
         // The null ends the list instead of being skipped. If it were skipped, the last mark
         // would show up as never@6.
         return Sequence::createWithArray({m("a"), DelayTime::create(0.1f), nullptr, m("never")});
     },
     {"a@1"},
     6},
    {"single_action_sequence", [](Mk m) { return Sequence::create(m("a"), nullptr); }, {"a@1"}, 1},
    {"spawn_instant_and_interval",
     [](Mk m) {
         // Both parts get the first step, so the instant fires on frame 1 while the other part is
         // still waiting out its 0.2 s, or 12 frames.
         return Spawn::create(m("a"), Sequence::create(DelayTime::create(0.2f), m("b"), nullptr), nullptr);
     },
     {"a@1", "b@12"},
     12},
    {"spawn_pads_shorter_part",
     [](Mk m) {
         // The spawn lasts as long as its longer part, 0.3 s or 18 frames. If it ended with the
         // shorter one, the mark after it would fire on frame 6.
         return Sequence::create(Spawn::create(DelayTime::create(0.1f), DelayTime::create(0.3f), nullptr),
                                 m("a"), nullptr);
     },
     {"a@18"},
     18},
    {"repeat_marks_each_run",
     [](Mk m) { return Repeat::create(Sequence::create(DelayTime::create(0.25f), m("a"), nullptr), 4); },
     {"a@15", "a@30", "a@45", "a@60"},
     60},
    // A run's leading instant fires on the frame the previous run ended.
    {"repeat_instant_first",
     [](Mk m) { return Repeat::create(Sequence::create(m("a"), DelayTime::create(0.5f), nullptr), 3); },
     {"a@1", "a@30", "a@60"},
     90},
    {"repeat_of_instant", [](Mk m) { return Repeat::create(m("a"), 3); }, {"a@1", "a@1", "a@1"}, 1},
    {"repeat_of_instant_sequence",
     [](Mk m) {
         // A run must finish before the next begins, so the order is a, b, a, b and not a, a, b,
         // b, even though both runs fall into a single step.
         return Repeat::create(Sequence::create({m("a"), m("b")}), 2);
     },
     {"a@1", "b@1", "a@1", "b@1"},
     1},
    {"repeat_zero_times", [](Mk m) { return Repeat::create(m("a"), 0); }, {}, 1},
    {"repeat_inside_sequence",
     [](Mk m) {
         // The two runs end on frames 6 and 12. The part after the repeat starts in the same step
         // as the second run ends, so it shares frame 12 but comes after that run's mark.
         return Sequence::create(
             Repeat::create(Sequence::create(DelayTime::create(0.1f), m("r"), nullptr), 2), m("end"),
             nullptr);
     },
     {"r@6", "r@12", "end@12"},
     12},
    {"speed_doubles",
     [](Mk m) { return Speed::create(Sequence::create(DelayTime::create(1), m("a"), nullptr), 2); },
     {"a@30"},
     30},
    // An eased sequence reaches its end several times (back-out overshoots): its closing
    // instant still runs once.
    {"eased_sequence_runs_instant_once",
     [](Mk m) { return EaseBackOut::create(Sequence::create(DelayTime::create(1), m("a"), nullptr)); },
     {"a@23"},
     60},
};

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ActionsMarks, ::testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.name); });

// --- sequences move their target ----------------------------------------------------------

TEST_F(ActionsComposite, SequenceSplitsTimeByDurations) {
    node->setPosition(0, 0);
    Sequence* s =
        start(Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(1.5f, {0, 300}), nullptr));
    EXPECT_FLOAT_EQ(s->duration(), 2.0f);
    // 15 frames are 0.25 s, half of the first part, so x is 50. The second part has not started,
    // so y must still be exactly 0.
    runFrames(s, 15);
    EXPECT_NEAR(node->position().x, 50, 1e-3);
    EXPECT_EQ(node->position().y, 0);
    // Frame 30 is the boundary: the first part must have landed on its exact end, while y gets a
    // tolerance because the second part may already have been given a sliver of time.
    runFrames(s, 15);
    EXPECT_EQ(node->position().x, 100);
    EXPECT_NEAR(node->position().y, 0, 1e-3);
    // Another 45 frames are 0.75 s, half of the 1.5 s part, hence 150 of the 300.
    runFrames(s, 45);
    EXPECT_NEAR(node->position().y, 150, 1e-3);
    run(s);
    EXPECT_EQ(frame, 120);
    EXPECT_EQ(node->position(), Vec2(100, 300));
}

// A zero-length first part is applied on the first step, before the second part starts reading.
TEST_F(ActionsComposite, SequenceWithZeroDurationPart) {
    node->setPosition(5, 5);
    Sequence* s = start(Sequence::create(MoveTo::create(0, {100, 0}), MoveBy::create(1, {60, 0}), nullptr));
    // The first step puts x at 100 and then gives the second part 1/60 of its 60 units, so x is
    // 101. Had the second part read its start before the jump, x would be 6.
    runFrames(s, 1);
    EXPECT_NEAR(node->position().x, 101, 1e-3);
    EXPECT_EQ(node->position().y, 0);
    run(s);
    EXPECT_EQ(node->position(), Vec2(160, 0));
    EXPECT_EQ(frame, 60);
}

TEST_F(ActionsComposite, SequenceZeroDurationTrailingPart) {
    node->setPosition(0, 0);
    Sequence* s = start(Sequence::create(MoveBy::create(0.5f, {10, 0}), Place::create({-1, -1}), nullptr));
    // One frame short of the end the move has covered 29/30 of 10, about 9.67, so a value above 9
    // shows that the placing has not happened early.
    runFrames(s, 29);
    EXPECT_GT(node->position().x, 9.0f);
    run(s);
    EXPECT_EQ(frame, 30);
    EXPECT_EQ(node->position(), Vec2(-1, -1));
}

// One step longer than both parts finishes both, in order.
TEST_F(ActionsComposite, LargeStepFinishesSkippedParts) {
    node->setPosition(0, 0);
    Sequence* s =
        start(Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 10}), nullptr));
    // The single step jumps past both 0.1 s parts at once. If the first were skipped rather than
    // brought to its end, x would stay at 0.
    s->step(0.5f);
    EXPECT_TRUE(s->isDone());
    EXPECT_EQ(node->position(), Vec2(10, 10));
}

// "By" parts of a sequence start from where the previous part left the node.
TEST_F(ActionsComposite, ByActionsChainFromPreviousEnd) {
    node->setPosition(0, 0);
    // The node goes to (50, 50), then (60, 50), and the jump takes 50 off y; its arc is back at
    // zero by the end, leaving (60, 0). Three parts of 0.2 s make 36 frames.
    Sequence* s = start(Sequence::create(MoveTo::create(0.2f, {50, 50}), MoveBy::create(0.2f, {10, 0}),
                                         JumpBy::create(0.2f, {0, -50}, 20, 1), nullptr));
    run(s);
    EXPECT_EQ(frame, 36);
    EXPECT_EQ(node->position(), Vec2(60, 0));
}

TEST_F(ActionsComposite, SpawnRunsSideBySide) {
    node->setPosition(0, 0);
    node->setOpacity(255);
    Spawn* s = start(Spawn::create(MoveBy::create(1, {100, 0}), FadeTo::create(0.5f, 0), nullptr));
    EXPECT_FLOAT_EQ(s->duration(), 1.0f);
    // A quarter of the move gives 25. The fade is half done at 127.5, so the tolerance of 1
    // accepts rounding either way.
    runFrames(s, 15);
    EXPECT_NEAR(node->position().x, 25, 1e-3);
    EXPECT_NEAR(node->opacity(), 128, 1);
    // The fade is over at frame 30 and its end value has to hold while the move goes on for
    // another 30 frames.
    runFrames(s, 15);
    EXPECT_EQ(node->opacity(), 0);
    run(s);
    EXPECT_EQ(frame, 60);
    EXPECT_EQ(node->position().x, 100);
}

// The later part of a spawn writes last when both touch the same property.
TEST_F(ActionsComposite, SpawnLastWriterWins) {
    node->setPosition(0, 0);
    Spawn* s = start(Spawn::create(MoveTo::create(1, {100, 0}), MoveTo::create(1, {0, 100}), nullptr));
    run(s);
    EXPECT_EQ(node->position(), Vec2(0, 100));
}

// --- repeat ---------------------------------------------------------------------------------

TEST_F(ActionsComposite, RepeatRestartsByActionFromItsEnd) {
    node->setPosition(0, 0);
    Repeat* r = start(Repeat::create(MoveBy::create(0.5f, {10, 0}), 3));
    EXPECT_FLOAT_EQ(r->duration(), 1.5f);
    // 45 frames are one whole run and half of the next, 10 + 5. A repeat that went back to the
    // first start would show 5.
    runFrames(r, 45);
    EXPECT_NEAR(node->position().x, 15, 1e-3);
    run(r);
    EXPECT_EQ(frame, 90);
    EXPECT_NEAR(node->position().x, 30, 1e-4);
}

TEST_F(ActionsComposite, RepeatToActionReturnsEachRun) {
    node->setPosition(0, 0);
    Repeat* r = start(
        Repeat::create(Sequence::create(MoveTo::create(0.25f, {40, 0}), Place::create({0, 0}), nullptr), 2));
    // At 14 of 15 frames the node has covered about 37.3 of the 40 units, so it is still on its
    // way out just before the placing.
    runFrames(r, 14);
    EXPECT_GT(node->position().x, 35.0f);
    runFrames(r, 1);
    EXPECT_NEAR(node->position().x, 0, 1e-3);  // placed back at the end of run 1
    runFrames(r, 14);
    EXPECT_GT(node->position().x, 35.0f);
    run(r);
    EXPECT_EQ(frame, 30);
    EXPECT_EQ(node->position().x, 0);
}

TEST_F(ActionsComposite, RepeatForeverCarriesTimeOver) {
    RepeatForever* r =
        start(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), mark("a"), nullptr)));
    // Five runs of 30 frames. A frame lost at each restart would show from the second mark on, as
    // a@61 instead of a@60.
    runFrames(r, 150);
    EXPECT_EQ(fired, (Strings{"a@30", "a@60", "a@90", "a@120", "a@150"}));
    EXPECT_FALSE(r->isDone());
}

// A zero-length body runs once a frame, not in an endless loop.
TEST_F(ActionsComposite, RepeatForeverZeroLengthOncePerFrame) {
    RepeatForever* r = start(RepeatForever::create(Sequence::create({mark("a"), mark("b")})));
    runFrames(r, 3);
    EXPECT_EQ(fired, (Strings{"a@1", "b@1", "a@2", "b@2", "a@3", "b@3"}));
}

TEST_F(ActionsComposite, RepeatForeverWithLargeStepRunsEveryDueRun) {
    RepeatForever* r =
        start(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), mark("a"), nullptr)));
    // The action is stepped directly here, so the count is set by hand to label the marks. A step
    // of 0.35 s holds three whole 0.1 s runs, and the remaining 0.05 s belongs to a fourth that
    // has not reached its mark.
    frame = 1;
    r->step(0.35f);
    EXPECT_EQ(fired, (Strings{"a@1", "a@1", "a@1"}));
}

// --- stopping from inside --------------------------------------------------------------------

// A callback that stops the running action (as stopAllActions does) ends it there: no later
// part starts, nothing dereferences the cleared target.
struct StopCase {
    const char* name;
    // Takes the address of the test's pointer, because the callback has to be built before the
    // action that it will stop exists.
    std::function<Action*(Action** self, Node* node)> make;
};

class ActionsStopInside : public ActionsComposite, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ActionsStopInside, LaterPartsDoNotRun) {
    Action* self = nullptr;
    node->setPosition(0, 0);
    Action* a = start(GetParam().make(&self, node.get()));
    // Must be set before the first step, since the callback follows this pointer when it fires.
    // Starting does not fire instants, so there is still time after start.
    self = a;
    // 120 frames are 2 s, longer than any of the finite cases would last, and the loop does not
    // look at isDone. Steps that come after the stop are therefore covered as well.
    for (int i = 0; i < 120; ++i) a->step(kFrame);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    EXPECT_EQ(a->target(), nullptr);
}

CallLambda* stopper(Action** self) {
    return CallLambda::create([self] { (*self)->stop(); });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionsStopInside,
    ::testing::Values(
        StopCase{"sequence_first",
                 [](Action** s, Node*) {
                     return Sequence::create(stopper(s), MoveBy::create(1, {5, 0}), nullptr);
                 }},
        StopCase{"sequence_middle",
                 [](Action** s, Node*) {
                     // Here the stop comes on frame 6, after the sequence has already moved on
                     // from one part, so the third part is the one that must not start.
                     return Sequence::create(DelayTime::create(0.1f), stopper(s),
                                             MoveBy::create(0.5f, {5, 0}), nullptr);
                 }},
        StopCase{"spawn",
                 [](Action** s, Node*) {
                     return Spawn::create(stopper(s), MoveBy::create(1, {5, 0}), nullptr);
                 }},
        StopCase{
            "repeat",
            [](Action** s, Node*) {
                // The pointer names the outer repeat, not the sequence inside it, so the stop has
                // to reach the running body and also prevent the next run.
                return Repeat::create(Sequence::create(stopper(s), MoveBy::create(0.2f, {5, 0}), nullptr), 3);
            }},
        StopCase{"repeat_forever",
                 [](Action** s, Node*) {
                     return RepeatForever::create(
                         Sequence::create(stopper(s), MoveBy::create(0.2f, {5, 0}), nullptr));
                 }},
        StopCase{
            "eased",
            [](Action** s, Node*) {
                return EaseIn::create(Sequence::create(stopper(s), MoveBy::create(0.2f, {5, 0}), nullptr), 2);
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- through the action manager ------------------------------------------------------------

// The manager steps an action first in the frame after it was added, so a 0.5 s action added at
// frame 0 ends on frame 30.
TEST_F(ActionsComposite, ManagerRunsSequenceToItsLastFrame) {
    ActionManager manager;
    node->setPosition(0, 0);
    RefPtr<Sequence> s = Sequence::create(MoveBy::create(0.25f, {10, 0}), mark("half"),
                                          MoveBy::create(0.25f, {10, 0}), mark("end"), nullptr);
    manager.addAction(s, node, false);
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(node), 1);
    // The loop counts with the fixture's own frame so that the marks can read it. The ten updates
    // after frame 30 would reveal a second firing or further movement.
    for (frame = 1; frame <= 40; ++frame) manager.update(kFrame, uint64_t(frame));
    EXPECT_EQ(fired, (Strings{"half@15", "end@30"}));
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(node), 0);
    EXPECT_EQ(node->position(), Vec2(20, 0));
}

TEST_F(ActionsComposite, CreatorsRejectMissingParts) {
    EXPECT_EQ(Sequence::createWithTwoActions(nullptr, DelayTime::create(1)), nullptr);
    EXPECT_EQ(Sequence::createWithArray({}), nullptr);
    // The cast gives the null the pointer type of an action. An empty list is refused like a
    // missing part: the creator returns null, not a sequence without content.
    EXPECT_EQ(Sequence::create(static_cast<FiniteTimeAction*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(Spawn::createWithTwoActions(DelayTime::create(1), nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 2), nullptr);
}

// The first action is a named parameter and the rest are read from the argument list, so the
// caller has to finish with a null pointer. The list may be closed only after the creator has read
// it.
Sequence* fromVariadic(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    Sequence* s = Sequence::createWithVariableList(first, args);
    va_end(args);
    return s;
}

TEST_F(ActionsComposite, VariableListEndsAtNull) {
    // Arguments passed through the ellipsis are not converted to a parameter type, so each is cast
    // to the base pointer, the closing null included. The first one is a named parameter and
    // converts by itself.
    Sequence* s = start(fromVariadic(mark("a"), static_cast<FiniteTimeAction*>(DelayTime::create(0.1f)),
                                     static_cast<FiniteTimeAction*>(mark("b")),
                                     static_cast<FiniteTimeAction*>(nullptr)));
    run(s);
    EXPECT_EQ(fired, (Strings{"a@1", "b@6"}));
}

}  // namespace
