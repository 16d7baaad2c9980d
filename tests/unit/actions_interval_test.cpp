// Interval actions at exact frames: move, scale, rotate, jump, fade, tint, frame animation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "actions_test_util.h"
#include "sprig/Actions.h"
#include "sprig/Sprite.h"
#include "sprig/Texture.h"

using namespace sprig;
using sprig::test::ActionFixture;
using sprig::test::kFrame;

namespace {

// --- timing --------------------------------------------------------------------------------

class ActionsTiming : public ActionFixture {};

// Without a zero-length first tick, an action of d seconds is done on frame d * 60 exactly, and
// the frame before still shows it short of its end.
TEST_F(ActionsTiming, DoneOnTheFrameItsDurationIsReached) {
    struct Case {
        float duration;
        int frames;
    };
    // Several of these lengths, such as 0.1 and 0.2, have no exact binary form, so summed frame
    // times can fall slightly short of them. The table checks that this does not cost an extra
    // frame.
    for (Case c :
         {Case{0.5f, 30}, Case{1.0f, 60}, Case{0.2f, 12}, Case{0.1f, 6}, Case{0.8f, 48}, Case{3.0f, 180}}) {
        // The move adds to the position it starts from, so each length needs the node back at the
        // origin.
        node->setPosition(0, 0);
        MoveBy* a = start(MoveBy::create(c.duration, {600, 0}));
        // stepFrames returns the steps it really took and stops once the action is done, so a
        // smaller number here would mean an early end. Even over 180 frames each one moves the
        // node by more than 3 units, which makes the frame before the end easy to tell from the
        // end.
        EXPECT_EQ(stepFrames(a, c.frames - 1), c.frames - 1);
        EXPECT_FALSE(a->isDone()) << c.duration;
        EXPECT_LT(node->position().x, 600.0f) << c.duration;
        a->step(kFrame);
        EXPECT_TRUE(a->isDone()) << c.duration;
        EXPECT_EQ(node->position().x, 600.0f) << c.duration;
    }
}

TEST_F(ActionsTiming, ZeroDurationAppliesOnFirstStep) {
    node->setPosition(5, 5);
    // With a length of 0 there is no elapsed fraction to work out, yet the first step has to count
    // as the whole action.
    MoveTo* a = start(MoveTo::create(0, {40, 50}));
    EXPECT_EQ(node->position(), Vec2(5, 5));  // starting reads, it does not write
    a->step(kFrame);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(node->position(), Vec2(40, 50));
}

// --- property actions at fractions of their time --------------------------------------------

using Values = std::vector<float>;

// One row drives one test: setup puts the node in its start state, make builds the action, and
// read returns the values to compare after a quarter, half and all of the second.
struct PropertyCase {
    const char* name;
    std::function<void(Node&)> setup;
    std::function<ActionInterval*()> make;  // all 1 s long
    std::function<Values(Node&)> read;
    Values at15, at30, at60;  // after 15, 30 and 60 frames; the last must be exact
    float tolerance;          // opacity and colour round to whole steps
};

// The readers all return a list of floats, so one comparison serves positions, scales, opacity and
// colours alike.
Values pos(Node& n) { return {n.position().x, n.position().y}; }
Values scales(Node& n) { return {n.scaleX(), n.scaleY()}; }
Values opacity(Node& n) { return {float(n.opacity())}; }
Values colour(Node& n) { return {float(n.color().r), float(n.color().g), float(n.color().b)}; }

// Middle values follow start + change * fraction. For the first row, x is 10 + 100 / 4 = 35 and y
// is 20 - 40 / 4 = 10 after 15 frames.
const PropertyCase kProperties[] = {
    {"MoveBy_adds_to_start",
     [](Node& n) { n.setPosition(10, 20); },
     [] {
         return MoveBy::create(1, {100, -40});
     },
     pos,
     {35, 10},
     {60, 0},
     {110, -20},
     1e-3f},
    {"MoveTo_from_current",
     [](Node& n) { n.setPosition(100, 8); },
     [] {
         // These targets have no exact float form, and 100 plus the difference can miss 0.3 by a
         // rounding error. As the last value is compared exactly, the move has to finish on the
         // target itself.
         return MoveTo::create(1, {0.3f, 0.7f});
     },
     pos,
     {75.075f, 6.175f},
     {50.15f, 4.35f},
     {0.3f, 0.7f},
     1e-3f},
    {"ScaleTo_uniform",
     [](Node& n) { n.setScale(2); },
     [] { return ScaleTo::create(1, 1); },
     scales,
     {1.75f, 1.75f},
     {1.5f, 1.5f},
     {1, 1},
     1e-5f},
    {"ScaleTo_axes",
     [](Node& n) { n.setScale(1); },
     [] { return ScaleTo::create(1, 3, 0.5f); },
     scales,
     {1.5f, 0.875f},
     {2, 0.75f},
     {3, 0.5f},
     1e-5f},
    {"ScaleBy_multiplies_start",
     [](Node& n) { n.setScaleX(2), n.setScaleY(4); },
     [] { return ScaleBy::create(1, 1.5f, 0.5f); },
     scales,
     {2.25f, 3.5f},
     {2.5f, 3},
     {3, 2},
     1e-5f},
    {"ScaleBy_uniform",
     [](Node& n) { n.setScale(0.5f); },
     [] { return ScaleBy::create(1, 3); },
     scales,
     {0.75f, 0.75f},
     {1, 1},
     {1.5f, 1.5f},
     1e-5f},
    {"RotateBy_adds",
     [](Node& n) { n.setRotation(30); },
     [] { return RotateBy::create(1, -400); },
     [](Node& n) { return Values{n.rotation()}; },
     {-70},
     {-170},
     {-370},
     1e-3f},
    {"FadeTo_from_current",
     [](Node& n) { n.setOpacity(100); },
     [] { return FadeTo::create(1, 200); },
     opacity,
     {125},
     {150},
     {200},
     0},
    {"FadeTo_down",
     [](Node& n) { n.setOpacity(255); },
     [] { return FadeTo::create(1, 55); },
     opacity,
     {205},
     {155},
     {55},
     0},
    // Fade-in and fade-out ignore the opacity the node had.
    {"FadeIn_from_zero",
     [](Node& n) { n.setOpacity(200); },
     [] { return FadeIn::create(1); },
     opacity,
     {64},
     {127.5f},
     {255},
     0.5f},
    {"FadeOut_from_full",
     [](Node& n) { n.setOpacity(10); },
     [] { return FadeOut::create(1); },
     opacity,
     {191},
     {127.5f},
     {0},
     0.5f},
    {"TintTo",
     [](Node& n) {
         // The three channels go down, up and nowhere: red loses 50 per quarter, green gains 50,
         // and blue must stay at 100.
         n.setColor({255, 0, 100});
     },
     [] { return TintTo::create(1, 55, 200, 100); },
     colour,
     {205, 50, 100},
     {155, 100, 100},
     {55, 200, 100},
     0},
    // Tint-by clamps at the channel limits.
    {"TintBy_clamps",
     [](Node& n) {
         // Red would reach 300 and stops at 255, but only the written value is limited, not the
         // rate: halfway it is 250, where a change cut to 55 in advance would give about 228.
         n.setColor({200, 100, 0});
     },
     [] { return TintBy::create(1, 100, -40, 20); },
     colour,
     {225, 90, 5},
     {250, 80, 10},
     {255, 60, 20},
     0},
};

class ActionsProperty : public ActionFixture, public ::testing::WithParamInterface<PropertyCase> {};

// ASSERT leaves only this helper, so the calling test goes on after a size mismatch. The check has
// to come first because the loop indexes both lists by the length of one.
void expectValues(const Values& got, const Values& want, float tol, const char* where) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << where << " value " << i;
}

TEST_P(ActionsProperty, ValueAtFrames) {
    const PropertyCase& c = GetParam();
    // Must run before start, which is when the actions read the value they begin from.
    c.setup(*node);
    ActionInterval* a = start(c.make());
    stepFrames(a, 15);
    expectValues(c.read(*node), c.at15, c.tolerance, "frame 15");
    stepFrames(a, 15);
    expectValues(c.read(*node), c.at30, c.tolerance, "frame 30");
    // Asks for far more steps than are left. Getting 30 back shows that the action ended on frame
    // 60 and not merely by then.
    EXPECT_EQ(stepFrames(a, 100), 30);
    // Uses plain equality and not the row's tolerance, so rounding that is fine on the way is not
    // accepted at the end.
    EXPECT_EQ(c.read(*node), c.at60) << "the end value is exact";
}

INSTANTIATE_TEST_SUITE_P(Properties, ActionsProperty, ::testing::ValuesIn(kProperties),
                         [](const auto& info) { return std::string(info.param.name); });

// --- rotate-to takes the short way ------------------------------------------------------------

struct RotateCase {
    // turn is the signed number of degrees the node is expected to cover, from -180 (not included)
    // up to 180.
    float from, to, turn;
};

class ActionsRotateTo : public ActionFixture, public ::testing::WithParamInterface<RotateCase> {};

// fmod keeps the sign of its argument, so a negative remainder is moved up by a full circle: -70
// becomes 290.
float wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    return r < 0 ? r + 360 : r;
}

TEST_P(ActionsRotateTo, TurnsShortWayAndEndsOnTarget) {
    const RotateCase& c = GetParam();
    node->setRotation(c.from);
    RotateTo* a = start(RotateTo::create(1, c.to));
    // Readable only after start, because the turn depends on the rotation the node has at that
    // moment.
    EXPECT_FLOAT_EQ(a->turn(), c.turn);
    // Angles are compared after wrapping, as the node may be at 360 where 0 is expected. The 0.001
    // added on both sides below keeps a tiny negative difference from wrapping to nearly 360.
    stepFrames(a, 30);
    // Halfway the node looks turned by half the turn from where it started.
    EXPECT_NEAR(wrap360(node->rotation() - (c.from + c.turn / 2) + 0.001f), 0.001f, 1e-2);
    stepFrames(a, 30);
    EXPECT_TRUE(a->isDone());
    // The end must be the requested number, not an equal angle: from 350 to 10 the turn of 20
    // leads to 370, but the node has to read 10. A target of 540 likewise stays 540.
    EXPECT_EQ(node->rotation(), c.to);
}

// Exact half turns go the positive way whichever side the target is on. Starts beyond a full
// circle are reduced first: 750 looks like 30, so reaching 60 takes 30, and -725 looks like -5, so
// reaching 0 takes 5.
INSTANTIATE_TEST_SUITE_P(Cases, ActionsRotateTo,
                         ::testing::Values(RotateCase{0, 90, 90}, RotateCase{350, 10, 20},
                                           RotateCase{10, 350, -20}, RotateCase{0, 180, 180},
                                           RotateCase{0, -180, 180}, RotateCase{180, 0, 180},
                                           RotateCase{750, 60, 30}, RotateCase{0, 540, 180},
                                           RotateCase{170, -170, 20}, RotateCase{-170, 170, -20},
                                           RotateCase{-725, 0, 5}, RotateCase{45, 45, 0},
                                           RotateCase{0, 270, -90}));

// --- jumps ----------------------------------------------------------------------------------

class ActionsJump : public ActionFixture {};

// y = start + dy t + h 4 f (1 - f), f = fraction of t n.
TEST_F(ActionsJump, FollowsFormulaAtFrames) {
    node->setPosition(10, 20);
    // Two jumps of height 50 in one second, so the peaks are at frames 15 and 45 and the node
    // touches the straight line at frame 30. At frame 6, t is 0.1 and f is 0.2, which puts the arc
    // at 32.
    JumpBy* a = start(JumpBy::create(1, {120, 60}, 50, 2));
    struct Point {
        int frame;
        float x, y;
    };
    int frame = 0;
    for (Point p :
         {Point{6, 22, 20 + 6 + 50 * 4 * 0.2f * 0.8f}, Point{15, 40, 20 + 15 + 50}, Point{30, 70, 20 + 30},
          Point{45, 100, 20 + 45 + 50}, Point{54, 118, 20 + 54 + 50 * 4 * 0.8f * 0.2f}}) {
        // The points hold absolute frames, so only the difference to the last one is stepped. They
        // must be listed in rising order.
        frame += stepFrames(a, p.frame - frame);
        EXPECT_NEAR(node->position().x, p.x, 1e-3) << p.frame;
        EXPECT_NEAR(node->position().y, p.y, 1e-3) << p.frame;
    }
    stepFrames(a, 6);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(node->position(), Vec2(130, 80));
}

TEST_F(ActionsJump, JumpToWorksOutDeltaAtStart) {
    RefPtr<JumpTo> b = JumpTo::create(0.5f, {100, 0}, 30, 1);
    // Created before the node moved, started after: the delta comes from the position at start.
    node->setPosition(40, 0);
    start(b.get());
    // Halfway x is 40 + 60 / 2 = 70 at the top of the arc. A change worked out at creation, with
    // the node at 0, would have given 40 + 50 = 90.
    stepFrames(b, 15);
    EXPECT_NEAR(node->position().x, 70, 1e-3);
    EXPECT_NEAR(node->position().y, 30, 1e-3);
    stepFrames(b, 15);
    EXPECT_EQ(node->position(), Vec2(100, 0));
}

// --- frame animation ------------------------------------------------------------------------

class ActionsAnimate : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        Image img;
        img.width = 64;
        img.height = 16;
        // Four bytes for each of the 64 x 16 pixels. The strip is just wide enough for the four
        // 16-pixel frames cut from it below.
        img.rgba.assign(64 * 16 * 4, 255);
        texture = Texture::create(std::move(img));
        sprite = Sprite::createWithTexture(texture);
        for (int i = 0; i < 4; ++i)
            frames.emplace_back(SpriteFrame::create(texture, Rect(16.0f * i, 0, 16, 16)));
    }
    // Releases in the reverse order of SetUp: the frames and the sprite, which were made from the
    // texture, go before it does.
    void TearDown() override {
        frames.clear();
        sprite.reset();
        texture.reset();
        ActionFixture::TearDown();
    }
    // Frame i starts at x = 16 * i, so the left edge of the sprite's rectangle gives the index
    // back. This looks at what the sprite shows, not at the action's own bookkeeping.
    int shownIndex() const { return int(sprite->textureRect().origin.x / 16); }
    // The pointers are borrowed from frames, which has to keep its references while the list is in
    // use.
    std::vector<SpriteFrame*> list() const {
        std::vector<SpriteFrame*> v;
        for (auto& f : frames) v.push_back(f.get());
        return v;
    }

    RefPtr<Texture> texture;
    RefPtr<Sprite> sprite;
    std::vector<RefPtr<SpriteFrame>> frames;
};

// Frame i of n shows from t = i / n: with 0.1 s a frame, frame 1 appears on frame 6 (0.1 s).
TEST_F(ActionsAnimate, FrameIShowsFromIOverN) {
    Animate* a = start(Animate::create(list(), 0.1f), sprite.get());
    EXPECT_FLOAT_EQ(a->duration(), 0.4f);
    std::vector<int> shown;
    for (int f = 1; f <= 24; ++f) {
        a->step(kFrame);
        shown.push_back(shownIndex());
    }
    // The changes fall on frames 6, 12 and 18, so the first image shows for five frames and the
    // last for seven. At the very end i / n would point one past the last image, and the sprite
    // must stay on 3.
    const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2,
                                       2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(shownIndex(), 3);  // the last frame stays
}

TEST_F(ActionsAnimate, MissingFrameKeepsPreviousAndTiming) {
    std::vector<SpriteFrame*> v = list();
    // The empty slot still takes its 0.1 s: on frame 12 the sprite stays on image 1 where 2 was
    // due, and image 3 still arrives on frame 18.
    v[2] = nullptr;
    Animate* a = start(Animate::create(v, 0.1f), sprite.get());
    EXPECT_FLOAT_EQ(a->duration(), 0.4f);
    stepFrames(a, 12);
    EXPECT_EQ(shownIndex(), 1);
    stepFrames(a, 6);
    EXPECT_EQ(shownIndex(), 3);
}

TEST_F(ActionsAnimate, OnPlainNodeDoesNothing) {
    // Runs on the fixture's plain node, which has no image to change. It still takes the full 24
    // frames, so anything timed after it would not move forward.
    Animate* a = start(Animate::create(list(), 0.1f));
    EXPECT_EQ(framesUntilDone(a), 24);
}

// A looping animation restarts on frame 0 at the loop boundary, carrying the time over.
TEST_F(ActionsAnimate, RepeatForeverLoops) {
    RepeatForever* a = start(RepeatForever::create(Animate::create(list(), 0.1f)), sprite.get());
    std::vector<int> shown;
    for (int f = 1; f <= 30; ++f) {
        a->step(kFrame);
        // Keeps only the frames on either side of each change: 5 and 6, 11 and 12, and so on.
        // Frame 24 must already show image 0 of the second loop, where an animation played once
        // still shows 3.
        if (f % 6 == 0 || f % 6 == 5) shown.push_back(shownIndex());
    }
    const std::vector<int> expected = {0, 1, 1, 2, 2, 3, 3, 0, 0, 1};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(a->isDone());
}

}  // namespace
