// Touch dispatch: order by priority and registration, swallowing, changes during a dispatch.
#include <gtest/gtest.h>

#include <string>

#include "sprig/Touch.h"

using namespace sprig;

namespace {

// The delegates below all append to this trace: name, phase letter, a space. Targeted ones use b,
// m, e; standard ones use B or E plus the size of the set they were given, so one string
// comparison checks who was called, in what order and with how many touches.
std::string g_trace;

struct Targeted : TargetedTouchDelegate {
    std::string name;
    bool claim = true;
    TouchDispatcher* removeOnBegan = nullptr;
    TargetedTouchDelegate* victim = nullptr;
    explicit Targeted(std::string n, bool c = true) : name(std::move(n)), claim(c) {}
    bool touchBegan(Touch*, TouchEvent*) override {
        g_trace += name + "b ";
        // The removal runs while the dispatcher is still delivering this very touch, before the
        // claim is returned.
        if (removeOnBegan) removeOnBegan->remove(victim);
        return claim;
    }
    void touchMoved(Touch*, TouchEvent*) override { g_trace += name + "m "; }
    void touchEnded(Touch*, TouchEvent*) override { g_trace += name + "e "; }
};

struct Standard : StandardTouchDelegate {
    std::string name;
    explicit Standard(std::string n) : name(std::move(n)) {}
    void touchesBegan(const TouchSet& s, TouchEvent*) override {
        g_trace += name + "B" + std::to_string(s.size()) + " ";
    }
    void touchesEnded(const TouchSet& s, TouchEvent*) override {
        g_trace += name + "E" + std::to_string(s.size()) + " ";
    }
};

class TouchOrder : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    // Makes new touches on every call. The set holds bare pointers, so the touches member keeps
    // the objects alive; a later phase of the same touch must dispatch touches[i] again instead of
    // calling this.
    void send(TouchPhase p, std::initializer_list<int> ids) {
        TouchSet set;
        for (int id : ids) {
            touches.emplace_back(Touch::create(id, {10, 10}));
            set.push_back(touches.back().get());
        }
        d.dispatch(p, set);
    }
    TouchDispatcher d;
    std::vector<RefPtr<Touch>> touches;
};

TEST_F(TouchOrder, TargetedByPriorityThenLaterFirstThenStandard) {
    Targeted a("a", false), b("b", false), c("c", false);
    Standard s1("s1"), s2("s2");
    // Registration order is deliberately unlike the expected order: c leads with -10, b precedes a
    // because it was added later at the same priority, and s1 at -5 still follows a at 0 because
    // standard delegates come after the targeted ones.
    d.addStandard(&s2, 5);
    d.addTargeted(&a, 0, false);
    d.addTargeted(&b, 0, false);
    d.addTargeted(&c, -10, false);
    d.addStandard(&s1, -5);
    send(TouchPhase::Began, {1});
    EXPECT_EQ(g_trace, "cb bb ab s1B1 s2B1 ");
}

TEST_F(TouchOrder, SwallowingClaimTakesTheTouchOutOfTheSet) {
    Targeted menu("m"), other("o");
    Standard layer("L");
    d.addTargeted(&other, 0, false);
    d.addTargeted(&menu, -128, true);
    d.addStandard(&layer, 0);
    send(TouchPhase::Began, {1, 2});
    // The menu swallows both; the later targeted handler and the layer see nothing.
    EXPECT_EQ(g_trace, "mb mb ");
    g_trace.clear();
    // Only the first touch ends, so the menu that claimed it is called once.
    d.dispatch(TouchPhase::Ended, {touches[0].get()});
    EXPECT_EQ(g_trace, "me ");
}

TEST_F(TouchOrder, NonSwallowingClaimStillReachesTheLayer) {
    Targeted panel("p");
    Standard layer("L");
    d.addTargeted(&panel, 0, false);
    d.addStandard(&layer, 0);
    send(TouchPhase::Began, {1});
    d.dispatch(TouchPhase::Ended, {touches[0].get()});
    EXPECT_EQ(g_trace, "pb LB1 pe LE1 ");
}

TEST_F(TouchOrder, RemovalDuringDispatchStopsDeliveryAtOnceAdditionsWait) {
    Targeted first("f", false), second("s");
    Standard late("late");
    first.removeOnBegan = &d;
    first.victim = static_cast<TargetedTouchDelegate*>(&second);
    d.addTargeted(&second, 1, false);
    // The lower number goes first, so first removes second before its turn comes, and second never
    // adds to the trace.
    d.addTargeted(&first, 0, false);
    send(TouchPhase::Began, {1});
    EXPECT_EQ(g_trace, "fb ");
    EXPECT_EQ(d.handlerCount(), 1u);
}

TEST_F(TouchOrder, OnlyTheClaimingHandlerGetsTheRestOfATouch) {
    Targeted yes("y"), no("n", false);
    d.addTargeted(&yes, 0, false);
    d.addTargeted(&no, 1, false);
    send(TouchPhase::Began, {1});
    // Both handlers saw the beginning, so the trace is cleared to leave only what follows the
    // claim.
    g_trace.clear();
    d.dispatch(TouchPhase::Moved, {touches[0].get()});
    d.dispatch(TouchPhase::Ended, {touches[0].get()});
    EXPECT_EQ(g_trace, "ym ye ");
}

}  // namespace
