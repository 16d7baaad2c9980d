// Touches queued for one frame reach an all-at-once layer as the phone reports them: the moves of
// different fingers as one set, everything else one event at a time, in queue order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprig/Director.h"
#include "sprig/Scene.h"

namespace sprig {
namespace {

// Writes each callback as one group: a letter for the kind, then id(previous x>current x) for each
// touch, then a space. Two ids inside one group, as in "M1(10>11)2(20>22) ", therefore arrived in
// a single set.
class Recorder : public Layer {
public:
    std::string trace;
    void touchesBegan(const TouchSet& s, TouchEvent*) override { add("B", s); }
    void touchesMoved(const TouchSet& s, TouchEvent*) override { add("M", s); }
    void touchesEnded(const TouchSet& s, TouchEvent*) override { add("E", s); }

private:
    void add(const char* kind, const TouchSet& s) {
        trace += kind;
        for (Touch* t : s)
            trace += std::to_string(t->id()) + "(" + std::to_string(int(t->previousLocation().x)) + ">" +
                     std::to_string(int(t->location().x)) + ")";
        trace += " ";
    }
};

struct Queued {
    TouchPhase phase;
    int id;
    float x;
};

struct Case {
    const char* name;
    std::vector<std::vector<Queued>> frames;  // what is queued before each frame
    const char* trace;
};

class TouchSets : public ::testing::TestWithParam<Case> {
protected:
    // The director is shared by all cases, so it is reset to keep one case's scene and touches out
    // of the next.
    void TearDown() override { Director::reset(); }
};

TEST_P(TouchSets, ReachTheLayerAsQueued) {
    Director& d = Director::instance();
    Scene* scene = Scene::create();
    auto* layer = createAutoreleased<Recorder>();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    d.runWithScene(scene);
    for (const auto& frame : GetParam().frames) {
        // Only x varies, since the trace records no y. Queued touches reach the layer during the
        // mainLoop call that follows.
        for (const Queued& q : frame) d.queueTouch(q.phase, q.id, {q.x, 10});
        d.mainLoop(false);
    }
    EXPECT_EQ(layer->trace, GetParam().trace);
}

constexpr TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, E = TouchPhase::Ended;

// Every expected trace ends in a space, as each group does. In the third case finger 1 moves to 11
// and then 13: the set holding 11 must go out first, so the second move starts from 11 and reads
// M1(11>13).
const Case kCases[] = {
    {"two fingers moving in one frame are one set",
     {{{B, 1, 10}, {B, 2, 20}}, {{M, 1, 11}, {M, 2, 22}}},
     "B1(10>10) B2(20>20) M1(10>11)2(20>22) "},
    {"moves in different frames stay apart",
     {{{B, 1, 10}, {B, 2, 20}}, {{M, 1, 11}}, {{M, 2, 22}}},
     "B1(10>10) B2(20>20) M1(10>11) M2(20>22) "},
    {"a finger moving twice in a frame sends its set before the second move",
     {{{B, 1, 10}, {B, 2, 20}}, {{M, 1, 11}, {M, 2, 22}, {M, 1, 13}}},
     "B1(10>10) B2(20>20) M1(10>11)2(20>22) M1(11>13) "},
    {"an end after a move comes after the move",
     {{{B, 1, 10}}, {{M, 1, 15}, {E, 1, 15}}},
     "B1(10>10) M1(10>15) E1(15>15) "},
    {"a move after another finger goes down follows it",
     {{{B, 1, 10}}, {{M, 1, 12}, {B, 2, 30}, {M, 2, 31}}},
     "B1(10>10) M1(10>12) B2(30>30) M2(30>31) "},
};

INSTANTIATE_TEST_SUITE_P(Table, TouchSets, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest accepts only letters, digits and underscores in these names, so spaces are
    // replaced. The cast matters because isalnum is undefined for negative char values.
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
}  // namespace sprig
