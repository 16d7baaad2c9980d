// Instant actions: their effects, once per start, and the callbacks' arguments and ownership.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actions_test_util.h"
#include "sprig/Actions.h"
#include "sprig/Sprite.h"

using namespace sprig;
using sprig::test::ActionFixture;
using sprig::test::kFrame;
using sprig::test::Recorder;

namespace {

// The setup has to leave the sprite in a state where check is false, because the test asserts that
// before the first step. A new case whose effect is already in place would fail there.
struct EffectCase {
    const char* name;
    std::function<void(Sprite&)> setup;
    std::function<ActionInstant*()> make;
    std::function<bool(Sprite&)> check;
};

// Each setup chooses the opposite of what the action does: FlipY_off starts from a flipped sprite,
// Hide from a visible one. The FlipX check also makes sure the other axis was left alone.
const EffectCase kEffects[] = {
    {"Show", [](Sprite& s) { s.setVisible(false); }, [] { return Show::create(); },
     [](Sprite& s) { return s.isVisible(); }},
    {"Hide", [](Sprite& s) { s.setVisible(true); }, [] { return Hide::create(); },
     [](Sprite& s) { return !s.isVisible(); }},
    {"ToggleVisibility", [](Sprite& s) { s.setVisible(true); }, [] { return ToggleVisibility::create(); },
     [](Sprite& s) { return !s.isVisible(); }},
    {"Place", [](Sprite& s) { s.setPosition(1, 2); },
     [] {
         return Place::create({30, -4});
     },
     [](Sprite& s) { return s.position() == Vec2(30, -4); }},
    {"FlipX", [](Sprite& s) { s.setFlipX(false); }, [] { return FlipX::create(true); },
     [](Sprite& s) { return s.isFlipX() && !s.isFlipY(); }},
    {"FlipY_off", [](Sprite& s) { s.setFlipY(true); }, [] { return FlipY::create(false); },
     [](Sprite& s) { return !s.isFlipY(); }},
};

class ActionsInstant : public ActionFixture, public ::testing::WithParamInterface<EffectCase> {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        sprite = Sprite::create();
    }
    // Undoes SetUp in reverse, so the sprite is let go before the base fixture is torn down.
    void TearDown() override {
        sprite.reset();
        ActionFixture::TearDown();
    }
    RefPtr<Sprite> sprite;
};

// Nothing happens at start; the effect lands on the first step, which also ends the action.
TEST_P(ActionsInstant, AppliesOnFirstStep) {
    const EffectCase& c = GetParam();
    c.setup(*sprite);
    // The sprite is passed as the target because the flips need one; without that argument start
    // uses the fixture's plain node.
    ActionInstant* a = start(c.make(), sprite.get());
    EXPECT_FALSE(c.check(*sprite));
    a->step(kFrame);
    EXPECT_TRUE(a->isDone());
    EXPECT_TRUE(c.check(*sprite));
}

INSTANTIATE_TEST_SUITE_P(Effects, ActionsInstant, ::testing::ValuesIn(kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

class ActionsCallbacks : public ActionFixture {};

TEST_F(ActionsCallbacks, PassTheirArguments) {
    RefPtr<Recorder> rec = Recorder::create();
    RefPtr<Recorder> object = Recorder::create();
    int payload = 0;
    // Five instants have no length between them, so the single step below runs them all in list
    // order. The node and data callbacks both receive the target, which is why two nodes are
    // expected, and the payload is compared by address only.
    RefPtr<Sequence> s = Sequence::create({CallFunc::create(rec.get(), &Recorder::plain),
                                           CallFuncN::create(rec.get(), &Recorder::withNode),
                                           CallFuncND::create(rec.get(), &Recorder::withData, &payload),
                                           CallFuncO::create(rec.get(), &Recorder::withObject, object.get()),
                                           CallFunc::create(rec.get(), callSel(&Recorder::plain))});
    start(s.get());
    s->step(kFrame);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"plain", "node", "data", "object", "plain"}));
    EXPECT_EQ(rec->nodes, (std::vector<Node*>{node.get(), node.get()}));
    EXPECT_EQ(rec->data, (std::vector<void*>{&payload}));
    EXPECT_EQ(rec->objects, (std::vector<Ref*>{object.get()}));
}

// The action keeps its selector's object and CallFuncO's argument alive until it dies.
TEST_F(ActionsCallbacks, RetainTargetAndObject) {
    Recorder* rec = Recorder::create();
    Recorder* object = Recorder::create();
    RefPtr<CallFuncO> a = CallFuncO::create(rec, &Recorder::withObject, object);
    // The action must be in its RefPtr before this, or draining would release it too. A count of 1
    // on each recorder then proves that the action took its own reference.
    AutoreleasePool::instance().drain();  // only the action holds them now
    EXPECT_EQ(rec->referenceCount(), 1u);
    EXPECT_EQ(object->referenceCount(), 1u);
    start(a.get());
    a->step(kFrame);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"object"}));
    EXPECT_EQ(rec->objects.front(), object);
}

TEST_F(ActionsCallbacks, NullTargetCallsNothing) {
    // Both the object and the selector are null; the action must still finish, so that a sequence
    // holding it could go on.
    CallFunc* a = start(CallFunc::create(static_cast<Ref*>(nullptr), nullptr));
    a->step(kFrame);
    EXPECT_TRUE(a->isDone());
}

// A restart runs the effect again; updates in between do not.
TEST_F(ActionsCallbacks, OncePerStart) {
    int calls = 0;
    CallLambda* a = start(CallLambda::create([&calls] { ++calls; }));
    // Calls update directly, past step, with the end value twice. Only the first may run the
    // callback; startWithTarget below arms it again, which brings the count to 2.
    a->update(1);
    a->update(1);
    EXPECT_EQ(calls, 1);
    a->startWithTarget(node.get());
    a->step(kFrame);
    EXPECT_EQ(calls, 2);
}

// Flips on a plain node are ignored (logged), not a cast of the wrong type.
TEST_F(ActionsCallbacks, FlipOnPlainNodeIsIgnored) {
    // No target is given, so this runs on the fixture's plain node. The action still has to report
    // done even though it changes nothing.
    FlipX* a = start(FlipX::create(true));
    a->step(kFrame);
    EXPECT_TRUE(a->isDone());
}

}  // namespace
