// In-process tests of the non-swallowing menus, the paged scroll panel and the gesture layer:
// each case builds a small scene, feeds touches through the director's queue one frame at a time
// and reads back the callbacks and positions. 320 x 480 window, 60 frames a second.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "MenuPanel.h"
#include "TovArray.h"
#include "TovButtonImage.h"
#include "TovMenuPanel.h"
#include "TovScrollview.h"
#include "XTLayer.h"
#include "sprig/Sprig.h"

using namespace sprig;

namespace {

std::string pt(Vec2 p) {
    char b[64];
    std::snprintf(b, sizeof b, "(%g,%g)", p.x, p.y);
    return b;
}

const char* dirName(XTLayer::XTTouchDirection d) {
    switch (d) {
        case XTLayer::XTTouchDirectionRight:
            return "Right";
        case XTLayer::XTTouchDirectionLeft:
            return "Left";
        case XTLayer::XTTouchDirectionDown:
            return "Down";
        case XTLayer::XTTouchDirectionUp:
            return "Up";
    }
    return "?";
}

// Records every hook of the gesture layer, and activations of menu items that target it.
class Probe : public XTLayer {
public:
    static Probe* create() { return createAutoreleased<Probe>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }

    void xtTouchesBegan(const TouchSet& set, TouchEvent*) override {
        calls.push_back("began(set" + std::to_string(set.size()) + ")");
    }
    void xtTouchesMoved(const TouchSet& set, TouchEvent*) override {
        calls.push_back("moved(set" + std::to_string(set.size()) + ")");
    }
    void xtTouchesEnded(const TouchSet& set, TouchEvent*) override {
        calls.push_back("ended(set" + std::to_string(set.size()) + ")");
    }
    void xtTouchesBegan(Vec2 p) override { calls.push_back("began" + pt(p)); }
    void xtTouchesMoved(Vec2 p) override { calls.push_back("moved" + pt(p)); }
    void xtTouchesEnded(Vec2 p) override { calls.push_back("ended" + pt(p)); }
    void xtTapGesture(Vec2 p) override {
        gesture("tap" + pt(p));
        tapTime = Director::instance().totalTime();
    }
    void xtDoubleTapGesture(Vec2 p) override { gesture("double" + pt(p)); }
    void xtLongTapGesture(Vec2 p) override { gesture("long" + pt(p)); }
    void xtSwipeGesture(XTTouchDirection d, float distance, float speed) override {
        char b[96];
        std::snprintf(b, sizeof b, "swipe %s %g", dirName(d), distance);
        gesture(b);
        swipeSpeed = speed;
    }
    void gesture(const std::string& g) {
        gestures.push_back(g);
        calls.push_back(g);
    }

    void onItem(Ref* sender) {
        items.push_back(static_cast<Node*>(sender)->tag());
        itemPoints.push_back({getposX, getposY});
    }

    // gestures: the gesture callbacks alone; calls: every hook and gesture, in order.
    std::vector<std::string> gestures, calls;
    std::vector<int> items;
    std::vector<Vec2> itemPoints;
    double tapTime = -1;
    float swipeSpeed = 0;
};

class MenusGestures : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::instance().setDesignResolution(320, 480);
        Platform::instance().setClockOrigin(1'700'000'000);
        scene = Scene::create();
        probe = Probe::create();
        scene->addChild(probe);
    }
    void TearDown() override {
        Director::reset();
        Platform::instance().setClockOrigin(1'700'000'000);
    }

    void run() { Director::instance().runWithScene(scene); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().mainLoop(false);
    }
    // Each call is one frame holding one touch event.
    void down(Vec2 p, int id = 0) { touch(TouchPhase::Began, p, id); }
    void move(Vec2 p, int id = 0) { touch(TouchPhase::Moved, p, id); }
    void up(Vec2 p, int id = 0) { touch(TouchPhase::Ended, p, id); }
    void cancel(Vec2 p, int id = 0) { touch(TouchPhase::Cancelled, p, id); }
    void touch(TouchPhase ph, Vec2 p, int id) {
        Director::instance().queueTouch(ph, id, p);
        frames(1);
    }
    void tap(Vec2 p) {
        down(p);
        up(p);
    }
    // Down at a, n evenly spaced moves (one a frame) ending at b, up at b.
    void drag(Vec2 a, Vec2 b, int n) {
        down(a);
        for (int i = 1; i <= n; ++i) move(a + (b - a) * (float(i) / float(n)));
        up(b);
    }

    Scene* scene = nullptr;
    Probe* probe = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Gesture layer
// ---------------------------------------------------------------------------------------------

TEST_F(MenusGestures, CallbackOrderOfTapSwipeAndLongTap) {
    run();
    // Tap: hooks first, the tap itself a quarter second after the release.
    tap({100, 100});
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"began(100,100)", "began(set1)", "ended(100,100)", "ended(set1)"}));
    EXPECT_TRUE(probe->gestures.empty());
    double released = Director::instance().totalTime();
    frames(20);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"began(100,100)", "began(set1)", "ended(100,100)",
                                                      "ended(set1)", "tap(100,100)"}));
    EXPECT_NEAR(probe->tapTime - released, 0.25, 1e-6);

    // Swipe: the gesture comes before the ended hooks.
    probe->calls.clear();
    probe->gestures.clear();
    down({50, 200});
    move({150, 200});
    up({200, 200});
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"began(50,200)", "began(set1)", "moved(150,200)", "moved(set1)",
                                        "swipe Right 150", "ended(200,200)", "ended(set1)"}));

    // Long tap: likewise before the ended hooks; it reports the end point.
    probe->gestures.clear();
    down({60, 60});
    frames(120);
    probe->calls.clear();
    up({61, 62});
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"long(61,62)", "ended(61,62)", "ended(set1)"}));
    frames(20);
    EXPECT_EQ(probe->gestures.size(), 1u) << "a long tap is not also a tap";
}

TEST_F(MenusGestures, PointsAreInTheLayersNodeSpace) {
    probe->setPosition(10, 20);
    run();
    tap({100, 100});
    frames(20);
    EXPECT_EQ(probe->gestures, (std::vector<std::string>{"tap(90,80)"}));
}

// Sequences of presses and releases, each step one frame unless it waits.
struct TapCase {
    const char* name;
    std::vector<const char*> script;  // "tap X Y", "drag X1 Y1 X2 Y2 N", "wait N", "cancel X Y"
    std::vector<std::string> gestures;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class TapSequences : public MenusGestures, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapSequences, Resolve) {
    run();
    for (const char* step : GetParam().script) {
        float a, b, c, d;
        int n;
        if (std::sscanf(step, "tap %f %f", &a, &b) == 2) {
            tap({a, b});
        } else if (std::sscanf(step, "drag %f %f %f %f %d", &a, &b, &c, &d, &n) == 5) {
            drag({a, b}, {c, d}, n);
        } else if (std::sscanf(step, "wait %d", &n) == 1) {
            frames(n);
        } else if (std::sscanf(step, "hold %f %f %d", &a, &b, &n) == 3) {  // n frames between
            down({a, b});
            frames(n);
            up({a, b});
        } else if (std::sscanf(step, "cancel %f %f", &a, &b) == 2) {
            down({a, b});
            cancel({a, b});
        } else {
            FAIL() << "bad step " << step;
        }
    }
    frames(30);
    EXPECT_EQ(probe->gestures, GetParam().gestures);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, TapSequences,
    ::testing::Values(
        TapCase{"Tap", {"tap 40 50"}, {"tap(40,50)"}},
        TapCase{"DoubleTapReportsSecondRelease", {"tap 40 50", "wait 5", "tap 42 53"}, {"double(42,53)"}},
        TapCase{"TripleTapReportsNothing", {"tap 40 50", "wait 2", "tap 40 50", "wait 2", "tap 40 50"}, {}},
        // The second release lands after the window (15 frames) has closed: two taps.
        TapCase{"TwoSlowTaps", {"tap 40 50", "wait 20", "tap 60 70"}, {"tap(40,50)", "tap(60,70)"}},
        // A short drag is no tap, but still counts towards a double tap.
        TapCase{"MovedTouchIsNoTap", {"drag 40 50 60 50 3"}, {}},
        TapCase{"MovedTouchCountsForDoubleTap", {"tap 40 50", "drag 40 50 60 50 3"}, {"double(60,50)"}},
        // Released 119 frames (1983 ms) after the press: still a tap; 120 frames (2000 ms): long.
        TapCase{"HeldJustUnderTwoSecondsIsATap", {"hold 40 50 118"}, {"tap(40,50)"}},
        TapCase{"HeldTwoSecondsIsALongTap", {"hold 40 50 119"}, {"long(40,50)"}},
        // A slow drag ends as a long tap wherever it ends.
        TapCase{"SlowDragIsALongTap", {"drag 40 50 300 60 130"}, {"long(300,60)"}},
        // A cancelled touch yields nothing and leaves the tap count alone.
        TapCase{"CancelYieldsNothing", {"cancel 40 50"}, {}},
        TapCase{"CancelDoesNotTouchTheTapCount", {"tap 40 50", "cancel 70 80"}, {"tap(40,50)"}},
        // Diagonals with |dx| = |dy| are never swipes (and, having moved, not taps either).
        TapCase{"DiagonalIsNoSwipe", {"drag 20 20 220 220 5"}, {}},
        TapCase{"DiagonalDownLeftIsNoSwipe", {"drag 250 400 50 200 5"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SwipeCase {
    const char* name;
    Vec2 from, to;
    int moves;            // one a frame; the release follows in the next frame
    std::string gesture;  // empty: none at all (not even a tap: the touch moved)
};

void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class Swipes : public MenusGestures, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipes, Direction) {
    run();
    const SwipeCase& c = GetParam();
    drag(c.from, c.to, c.moves);
    frames(30);
    std::vector<std::string> want;
    if (!c.gesture.empty()) want.push_back(c.gesture);
    EXPECT_EQ(probe->gestures, want);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, Swipes,
    ::testing::Values(
        SwipeCase{"Right", {50, 240}, {250, 250}, 10, "swipe Right 200"},
        SwipeCase{"Left", {250, 240}, {50, 230}, 10, "swipe Left 200"},
        SwipeCase{"Up", {160, 100}, {170, 400}, 10, "swipe Up 300"},
        SwipeCase{"Down", {160, 400}, {150, 100}, 10, "swipe Down 300"},
        // More than 30 % of the width (96 of 320 points) or height (144 of 480) is needed.
        SwipeCase{"ExactlyThirtyPercentWideIsNoSwipe", {100, 240}, {196, 240}, 5, ""},
        SwipeCase{"JustOverThirtyPercentWide", {100, 240}, {197, 240}, 5, "swipe Right 97"},
        SwipeCase{"ExactlyThirtyPercentHighIsNoSwipe", {160, 100}, {160, 244}, 5, ""},
        SwipeCase{"JustOverThirtyPercentHigh", {160, 100}, {160, 245}, 5, "swipe Up 145"},
        // A flick far enough but too slow: 29 frames (483 ms) swipes, 30 frames (500 ms) does not.
        SwipeCase{"UnderHalfASecond", {50, 240}, {250, 240}, 28, "swipe Right 200"},
        SwipeCase{"HalfASecondIsTooSlow", {50, 240}, {250, 240}, 29, ""},
        // Steeper than the diagonal but too short vertically: nothing.
        SwipeCase{"MostlyVerticalButShort", {160, 200}, {260, 301}, 5, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusGestures, SwipeSpeedIsPointsPerMillisecond) {
    run();
    drag({50, 240}, {250, 240}, 11);  // down at frame f, up at f + 12: 200 ms
    ASSERT_EQ(probe->gestures, (std::vector<std::string>{"swipe Right 200"}));
    EXPECT_FLOAT_EQ(probe->swipeSpeed, 1.0f);
}

TEST_F(MenusGestures, PressAndReleaseInOneFrameIsNotADivisionByZero) {
    run();
    Director::instance().queueTouch(TouchPhase::Began, 0, {20, 240});
    Director::instance().queueTouch(TouchPhase::Ended, 0, {300, 240});
    frames(1);
    ASSERT_EQ(probe->gestures, (std::vector<std::string>{"swipe Right 280"}));
    EXPECT_FLOAT_EQ(probe->swipeSpeed, 280.0f);
}

// Places the millisecond reading so that it crosses `wrapAt` (mod 2^32) between press and release.
void clockJustBefore(uint32_t wrapAt, uint32_t msBefore) {
    // ms(now) = origin * 1000 + elapsed ms (mod 2^32). Solve origin * 1000 = target (mod 2^32);
    // 1000 = 8 * 125, so the target is rounded down to a multiple of 8 and 125 is inverted mod 2^29.
    uint64_t nowMs = uint64_t(Director::instance().totalTime() * 1000.0);
    uint32_t target = (wrapAt - msBefore - uint32_t(nowMs)) & ~7u;
    uint32_t inv = 1;  // Newton's iteration for the inverse of 125 modulo 2^32 (odd, so it exists)
    for (int i = 0; i < 5; ++i) inv *= 2u - 125u * inv;
    uint32_t origin = ((target >> 3) * inv) & ((1u << 29) - 1);
    Platform::instance().setClockOrigin(int64_t(origin));
    uint32_t ms = uint32_t(XTLayer::millisecondNow());
    ASSERT_LT(wrapAt - ms, msBefore + 16) << "clock not placed just before the wrap";
}

class ClockWrap : public MenusGestures, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(ClockWrap, GesturesSurviveTheWrap) {
    run();
    clockJustBefore(GetParam(), 100);
    drag({50, 240}, {250, 240}, 11);  // 200 ms across the wrap
    EXPECT_EQ(probe->gestures, (std::vector<std::string>{"swipe Right 200"}));
    EXPECT_FLOAT_EQ(probe->swipeSpeed, 1.0f);

    probe->gestures.clear();
    clockJustBefore(GetParam(), 1000);
    down({30, 30});
    frames(119);
    up({30, 30});  // 2000 ms across the wrap
    EXPECT_EQ(probe->gestures, (std::vector<std::string>{"long(30,30)"}));
}

// The signed reading wraps at 2^31 and the unsigned one at 2^32.
INSTANTIATE_TEST_SUITE_P(Gestures, ClockWrap, ::testing::Values(0x80000000u, 0u));

TEST_F(MenusGestures, OnlyTheFirstTouchOfASetFeedsTheGestures) {
    run();
    // The director delivers one touch a set, so the layer is handed two-touch sets directly.
    RefPtr<Touch> a = Touch::create(0, {20, 240});
    RefPtr<Touch> b = Touch::create(1, {300, 100});
    probe->touchesBegan({a.get(), b.get()}, nullptr);
    frames(2);
    a->moveTo({40, 240});
    b->moveTo({10, 100});
    probe->touchesEnded({a.get(), b.get()}, nullptr);
    frames(20);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"began(20,240)", "began(set2)", "ended(40,240)",
                                                      "ended(set2)", "tap(40,240)"}))
        << "b's 290-point slide is no swipe";
}

TEST_F(MenusGestures, PendingTapDiesWithTheScene) {
    run();
    tap({40, 50});
    Probe* next = Probe::create();
    Scene* s2 = Scene::create();
    s2->addChild(next);
    RefPtr<Probe> old(probe);
    Director::instance().replaceScene(s2);
    frames(30);
    EXPECT_TRUE(old->gestures.empty());
}

// ---------------------------------------------------------------------------------------------
// Non-swallowing menus
// ---------------------------------------------------------------------------------------------

MenuItem* item(Probe* target, int tag, Size size) {
    MenuItem* it = MenuItem::create(target, menuSel(&Probe::onItem));
    it->setContentSize(size);
    it->setTag(tag);
    return it;
}

enum class MenuKind { Engine, Panel, TovPanel };

struct PassCase {
    const char* name;
    MenuKind kind;
    Vec2 at;  // world point tapped; the button covers (110..210, 215..265)
    bool fires;
    bool layerSees;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class MenuPassThrough : public MenusGestures, public ::testing::WithParamInterface<PassCase> {};

TEST_P(MenuPassThrough, TapReachesButtonAndLayer) {
    const PassCase& c = GetParam();
    Menu* m = nullptr;
    if (c.kind == MenuKind::TovPanel) {
        TovButtonImage* b =
            TovButtonImage::imageAdd("button.png", "button.png", probe, menuSel(&Probe::onItem));
        b->setContentSize({100, 50});
        b->setTag(7);
        m = TovMenuPanel::btnAdd(probe, 160, 240, b, nullptr);
        EXPECT_EQ(m->parent(), probe);
    } else {
        MenuItem* it = item(probe, 7, {100, 50});
        m = c.kind == MenuKind::Panel ? static_cast<Menu*>(MenuPanel::create(it, nullptr))
                                      : Menu::createWithArray({it});
        probe->addChild(m);
    }
    run();
    tap(c.at);
    EXPECT_EQ(probe->items, c.fires ? std::vector<int>{7} : std::vector<int>{});
    bool seen = !probe->calls.empty();
    EXPECT_EQ(seen, c.layerSees);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuPassThrough,
    ::testing::Values(PassCase{"MenuPanelOnButton", MenuKind::Panel, {160, 240}, true, true},
                      PassCase{"MenuPanelBesideButton", MenuKind::Panel, {20, 20}, false, true},
                      PassCase{"TovMenuPanelOnButton", MenuKind::TovPanel, {200, 260}, true, true},
                      PassCase{"TovMenuPanelBesideButton", MenuKind::TovPanel, {215, 240}, false, true},
                      // For contrast: the engine's own menu hides the touch from the layer.
                      PassCase{"EngineMenuSwallows", MenuKind::Engine, {160, 240}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusGestures, MenuPanelKeepsItemOrder) {
    MenuItem* a = item(probe, 1, {10, 10});
    MenuItem* b = item(probe, 2, {10, 10});
    MenuItem* c = item(probe, 3, {10, 10});
    MenuPanel* m = MenuPanel::create(a, b, c, nullptr);
    ASSERT_EQ(m->children().size(), 3u);
    EXPECT_EQ(m->children()[0], a);
    EXPECT_EQ(m->children()[2], c);
    EXPECT_EQ(MenuPanel::create()->children().size(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Scroll panel
// ---------------------------------------------------------------------------------------------

// Items laid out the way the paint scene makes them: content w x h scaled W/768 by H/1024.
TovArray* strip(Probe* target, int count, Size content) {
    TovArray* a = TovArray::create();
    for (int i = 0; i < count; ++i) {
        MenuItem* it = item(target, 100 + i, content);
        it->setScaleX(320.0f / 768.0f);
        it->setScaleY(480.0f / 1024.0f);
        a->setObject(it);
    }
    return a;
}

// A row of ten items of content 206 x 128 and gap 10: item width (320/768) * 216 = 90, item height
// 60, half extent (10 * 90 + 10 * 10) / 2 = 500. Centre line y = 100, so the drag band is 70..130
// and the end band 40..160.
TovScroll* bigRow(Probe* p) {
    TovScroll* s = TovScroll::create(strip(p, 10, {206, 128}), 10, {0, 100}, SlideHorizontal);
    p->addChild(s);
    return s;
}

// A column of ten items 90 points high (content 192) with gap 10: half extent 500; start y = 480 -
// 500 = -20, far end y = 500. Centre line x = 100; item width (320/768) * 202, about 84.2.
TovScroll* bigColumn(Probe* p) {
    TovScroll* s = TovScroll::create(strip(p, 10, {192, 192}), 10, {100, 0}, SlideVertical);
    p->addChild(s);
    return s;
}

TEST_F(MenusGestures, ScrollGeometry) {
    TovScroll* row = bigRow(probe);
    EXPECT_FLOAT_EQ(row->itemWidth(), 90);
    EXPECT_FLOAT_EQ(row->itemHeight(), 60);
    EXPECT_FLOAT_EQ(row->halfExtent(), 500);
    EXPECT_EQ(row->fetchCount(), 10);
    EXPECT_FLOAT_EQ(row->menu()->position().x, 500);
    EXPECT_FLOAT_EQ(row->menu()->position().y, 100);
    // The row's left end sits near x = 0: (10 items of 85.8 + 9 gaps of 10) centred on 500.
    Rect first = row->menu()->children().front()->boundingBox();
    EXPECT_NEAR(row->menu()->position().x + first.minX(), 25.8, 0.1);

    TovScroll* col = bigColumn(probe);
    EXPECT_FLOAT_EQ(col->itemHeight(), 90);
    EXPECT_FLOAT_EQ(col->halfExtent(), 500);
    EXPECT_FLOAT_EQ(col->menu()->position().x, 100);
    EXPECT_FLOAT_EQ(col->menu()->position().y, -20);

    TovScroll* empty = TovScroll::create(TovArray::create(), 10, {0, 100}, SlideHorizontal);
    EXPECT_EQ(empty->fetchCount(), 0);
    EXPECT_FLOAT_EQ(empty->halfExtent(), 0);
    EXPECT_TRUE(empty->menu()->children().empty());
}

struct SnapCase {
    const char* name;
    SlideDirection dir;
    float placedAt;  // menu x (row) or y (column) before the touch
    float endsAt;    // after the snap has run
};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class ScrollSnap : public MenusGestures, public ::testing::WithParamInterface<SnapCase> {};

// A touch anywhere, even outside the strip, ends with the range checks.
TEST_P(ScrollSnap, TouchAnywhereSnapsBackIntoRange) {
    const SnapCase& c = GetParam();
    TovScroll* s = c.dir == SlideHorizontal ? bigRow(probe) : bigColumn(probe);
    run();
    Node* m = s->menu();
    auto axis = [&] { return c.dir == SlideHorizontal ? m->position().x : m->position().y; };
    if (c.dir == SlideHorizontal)
        m->setPositionX(c.placedAt);
    else
        m->setPositionY(c.placedAt);
    tap({300, 450});
    frames(2);
    if (c.placedAt != c.endsAt) {
        EXPECT_NE(axis(), c.placedAt) << "moving";
        EXPECT_NE(axis(), c.endsAt) << "still under way after 3 of 6 frames";
    }
    frames(4);
    EXPECT_FLOAT_EQ(axis(), c.endsAt);
    EXPECT_EQ(m->numberOfRunningActions(), 0) << "done in 0.1 s";
}

INSTANTIATE_TEST_SUITE_P(Scroll, ScrollSnap,
                         ::testing::Values(SnapCase{"RowPastItsStart", SlideHorizontal, 600, 500},
                                           SnapCase{"RowPastItsEnd", SlideHorizontal, -200, -180},
                                           SnapCase{"RowInRangeStays", SlideHorizontal, 100, 100},
                                           SnapCase{"RowAtItsEndStays", SlideHorizontal, -180, -180},
                                           SnapCase{"ColumnPastItsEnd", SlideVertical, 600, 500},
                                           SnapCase{"ColumnPastItsStart", SlideVertical, -100, -20},
                                           SnapCase{"ColumnInRangeStays", SlideVertical, 200, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusGestures, RowDraggedPastItsStartSnapsBack) {
    TovScroll* s = bigRow(probe);
    run();
    down({100, 100});
    for (float x : {125.f, 150.f, 175.f, 200.f}) move({x, 100});
    EXPECT_FLOAT_EQ(s->menu()->position().x, 600) << "followed the finger";
    up({200, 100});
    frames(7);
    EXPECT_FLOAT_EQ(s->menu()->position().x, 500);
}

struct FlickCase {
    const char* name;
    SlideDirection dir;
    Vec2 from, to;  // world points of the drag; one move, then the release at `to`
    float dragged;  // menu x (row) or y (column) right after the release
    float endsAt;   // after the flick (0.2 s)
};

void PrintTo(const FlickCase& c, std::ostream* os) { *os << c.name; }

class ScrollFlick : public MenusGestures, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(ScrollFlick, LastStepFlicks) {
    const FlickCase& c = GetParam();
    TovScroll* s = c.dir == SlideHorizontal ? bigRow(probe) : bigColumn(probe);
    Node* m = s->menu();
    // Start mid-range, clear of both snap limits.
    if (c.dir == SlideHorizontal)
        m->setPositionX(200);
    else
        m->setPositionY(200);
    auto axis = [&] { return c.dir == SlideHorizontal ? m->position().x : m->position().y; };
    run();
    down(c.from);
    move(c.to);
    EXPECT_FLOAT_EQ(axis(), c.dragged);
    up(c.to);
    frames(13);
    EXPECT_FLOAT_EQ(axis(), c.endsAt);
    EXPECT_EQ(m->numberOfRunningActions(), 0) << "done in 0.2 s";
}

INSTANTIATE_TEST_SUITE_P(
    Scroll, ScrollFlick,
    ::testing::Values(
        // Row: 12 points left flicks a further 36 left; right likewise; 10 points is no flick.
        FlickCase{"RowTwelveLeft", SlideHorizontal, {150, 100}, {138, 100}, 188, 152},
        FlickCase{"RowTwelveRight", SlideHorizontal, {150, 100}, {162, 100}, 212, 248},
        FlickCase{"RowTenIsNoFlick", SlideHorizontal, {150, 100}, {140, 100}, 190, 190},
        FlickCase{"RowElevenLeft", SlideHorizontal, {150, 100}, {139, 100}, 189, 156},
        // The release must lie strictly inside the end band (100 +- 60); the drag band is +- 30.
        FlickCase{"RowReleasedOutsideEndBand", SlideHorizontal, {150, 100}, {138, 160}, 200, 200},
        FlickCase{"RowReleasedInEndBandOnly", SlideHorizontal, {150, 100}, {138, 150}, 200, 164},
        FlickCase{"ColumnTwelveDown", SlideVertical, {100, 300}, {100, 288}, 188, 152},
        FlickCase{"ColumnTwelveUp", SlideVertical, {100, 300}, {100, 312}, 212, 248},
        FlickCase{"ColumnTenIsNoFlick", SlideVertical, {100, 300}, {100, 310}, 210, 210}),
    [](const auto& info) { return std::string(info.param.name); });

struct ItemTapCase {
    const char* name;
    std::vector<float> xs;  // finger x from the item's centre: down, moves..., up; y on the centre line
    bool fires;
};

void PrintTo(const ItemTapCase& c, std::ostream* os) { *os << c.name; }

class ScrollItemTap : public MenusGestures, public ::testing::WithParamInterface<ItemTapCase> {};

TEST_P(ScrollItemTap, FiresOnlyWithoutSidewaysTravel) {
    TovScroll* s = bigRow(probe);
    s->menu()->setPositionX(200);  // item 105 spans 205..290.8, centre 248
    run();
    std::vector<float> xs = GetParam().xs;
    for (float& x : xs) x += 248;
    down({xs.front(), 100});
    for (size_t i = 1; i + 1 < xs.size(); ++i) move({xs[i], 100});
    up({xs.back(), 100});
    if (GetParam().fires) {
        ASSERT_EQ(probe->items.size(), 1u);
        EXPECT_EQ(probe->items[0], 105);
        EXPECT_EQ(probe->itemPoints[0], Vec2(xs.back(), 100)) << "getposX/Y hold the release point";
    } else {
        EXPECT_TRUE(probe->items.empty());
    }
    EXPECT_TRUE(probe->calls.empty()) << "the scrolling menu swallows what it claims";
}

INSTANTIATE_TEST_SUITE_P(
    Scroll, ScrollItemTap,
    ::testing::Values(
        ItemTapCase{"Tap", {0, 0}, true}, ItemTapCase{"TenLeft", {0, -5, -10, -10}, true},
        ItemTapCase{"FortyLeft", {0, -10, -20, -30, -40, -40}, false},
        ItemTapCase{"FourteenLeft", {0, -14, -14}, true}, ItemTapCase{"FifteenLeft", {0, -15, -15}, false},
        ItemTapCase{"TenRight", {0, 10, 10}, true}, ItemTapCase{"FourteenRight", {0, 14, 14}, true},
        ItemTapCase{"FifteenRight", {0, 15, 15}, false}, ItemTapCase{"FortyRight", {0, 20, 40, 40}, false},
        // Judged on the side of the latest move only: a last move right of the start
        // lets a release 25 points left of it fire; the reverse does not.
        ItemTapCase{"LastMoveRightReleasedLeft", {0, -30, 10, -25}, true},
        ItemTapCase{"LastMoveLeftReleasedLeft", {0, 30, -10, -25}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusGestures, ScrollSwitches) {
    TovScroll* s = bigRow(probe);
    Node* m = s->menu();
    m->setPositionX(200);  // item 105 is under x = 248
    run();

    // Scrolling off: no drag and no snapping, but items still fire.
    s->offScrolling(true);
    drag({248, 100}, {198, 100}, 2);
    EXPECT_FLOAT_EQ(m->position().x, 200);
    m->setPositionX(600);
    tap({300, 450});
    frames(10);
    EXPECT_FLOAT_EQ(m->position().x, 600) << "no snapping";
    m->setPositionX(200);
    tap({248, 100});
    EXPECT_EQ(probe->items.size(), 1u);
    s->offScrolling(false);

    // Touch off: no drag and no firing; the end snapping still runs.
    probe->items.clear();
    s->touchOff(true);
    drag({248, 100}, {198, 100}, 2);
    EXPECT_FLOAT_EQ(m->position().x, 200);
    tap({248, 100});
    EXPECT_TRUE(probe->items.empty());
    EXPECT_FALSE(probe->calls.empty()) << "unclaimed by the menu, the touch reaches the layer";
    m->setPositionX(600);
    tap({300, 450});
    frames(10);
    EXPECT_FLOAT_EQ(m->position().x, 500);
    s->touchOff(false);
    tap({248, 100});
    EXPECT_FALSE(probe->items.empty());

    // Hidden: the menu does not show or fire, the panel still snaps.
    probe->items.clear();
    s->applyHidden(true);
    EXPECT_FALSE(m->isVisible());
    tap({248, 100});
    EXPECT_TRUE(probe->items.empty());
    s->applyHidden(false);
    EXPECT_TRUE(m->isVisible());
}

TEST_F(MenusGestures, ScrollPaging) {
    TovScroll* row = bigRow(probe);
    TovScroll* col = bigColumn(probe);
    run();
    row->menu()->setPositionX(100);
    row->resetPosition();
    col->menu()->setPositionY(100);
    col->resetPosition();
    frames(1);
    EXPECT_FLOAT_EQ(row->menu()->position().x, 500) << "at once";
    EXPECT_FLOAT_EQ(col->menu()->position().y, -20);

    row->moveToNextPage();
    col->moveToNextPage();
    frames(7);
    EXPECT_FLOAT_EQ(row->menu()->position().x, -180);
    EXPECT_FLOAT_EQ(col->menu()->position().y, 500);

    row->moveToPreviousPage();
    col->moveToPreviousPage();
    frames(7);
    EXPECT_FLOAT_EQ(row->menu()->position().x, 500);
    EXPECT_FLOAT_EQ(col->menu()->position().y, -20);
}

TEST_F(MenusGestures, NarrowRowGoesFlushRightOnAnyTouch) {
    // Two items 90 wide, gap 10: half extent 100, so W - half extent = 220 > 100.
    TovScroll* s = TovScroll::create(strip(probe, 2, {206, 128}), 10, {0, 100}, SlideHorizontal);
    probe->addChild(s);
    run();
    tap({300, 450});
    frames(7);
    EXPECT_FLOAT_EQ(s->menu()->position().x, 220);
}

TEST_F(MenusGestures, ScrollPanelListensOnlyWhileInTheRunningScene) {
    TovScroll* s = bigRow(probe);
    size_t before = Director::instance().touchDispatcher().handlerCount();
    run();
    size_t running = Director::instance().touchDispatcher().handlerCount();
    EXPECT_GT(running, before);
    RefPtr<TovScroll> keep(s);
    s->removeFromParent();
    EXPECT_LT(Director::instance().touchDispatcher().handlerCount(), running);
}

}  // namespace
