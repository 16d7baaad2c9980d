// The band-aid picker in-process, over a probe layer that stands in for the stage below it:
// which design a sequence of taps leaves in Bandaid_Color_Tag, when the hand-over flag rises, and
// which touches get past the picker.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BandaidGlobalView.h"
#include "Layout.h"
#include "sprig/Sprig.h"

using namespace sprig;

namespace {

// The stage underneath: counts the touches that reach it.
class Below : public Layer {
public:
    static Below* create() { return createAutoreleased<Below>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    void touchesBegan(const TouchSet&, TouchEvent*) override { ++began; }
    int began = 0;
};

// Layout points of the ten designs, the close button and an empty spot of the board.
const Vec2 kDesignAt[10] = {{198, 649}, {310, 648}, {426, 651}, {538, 650}, {306, 457},
                            {459, 456}, {216, 265}, {327, 265}, {438, 265}, {551, 265}};
const Vec2 kCloseAt{651, 812};
const Vec2 kBoardSpot{385, 360};
const Vec2 kBackdropSpot{60, 980};

class BandaidPicker : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::instance().setDesignResolution(320, 480);
        FileUtils::instance().setAssetRoot(MT_ASSET_DIR);
        EventLog::instance().setSink([](const std::string&) {});
        Bandaid_Color_Tag = 0;
        BandaidSelectionCheck = false;
        m_scene = Scene::create();
        m_below = Below::create();
        m_scene->addChild(m_below);
        Director::instance().runWithScene(m_scene);
        frames(1);
    }
    void TearDown() override {
        Director::reset();
        EventLog::instance().setSink(nullptr);
        BandaidSelectionCheck = false;
    }

    BandaidGlobalView* open() {
        BandaidGlobalView* picker = BandaidGlobalView::create();
        m_scene->addChild(picker, 5000);
        wait(1.4f);  // fully open
        return picker;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().mainLoop(false);
    }
    static void wait(float s) { frames(int(s * 60.0f + 0.5f)); }
    static void tap(Vec2 layoutPoint) {
        Vec2 p = Layout::point(layoutPoint.x, layoutPoint.y);
        Director::instance().queueTouch(TouchPhase::Began, 0, p);
        frames(1);
        Director::instance().queueTouch(TouchPhase::Ended, 0, p);
        frames(1);
    }
    // Frames until the flag rises, at most `limit`.
    static std::optional<int> framesUntilFlag(int limit) {
        for (int i = 0; i <= limit; ++i) {
            if (BandaidSelectionCheck) return i;
            frames(1);
        }
        return std::nullopt;
    }
    static std::vector<MenuItem*> designs(BandaidGlobalView* picker) {
        std::vector<MenuItem*> out;
        for (Node* menu : picker->children())
            for (Node* item : menu->children())
                if (item->tag() >= 3001 && item->tag() <= 3010) out.push_back(static_cast<MenuItem*>(item));
        return out;
    }

    Scene* m_scene = nullptr;
    Below* m_below = nullptr;
};

TEST_F(BandaidPicker, OpensWithTenTaggedDesignsAndTagAtDesignOne) {
    BandaidGlobalView* picker = open();
    EXPECT_EQ(Bandaid_Color_Tag, 3001);
    std::vector<MenuItem*> items = designs(picker);
    ASSERT_EQ(items.size(), 10u);
    const float u = Layout::uniformScale();
    for (MenuItem* item : items) {
        SCOPED_TRACE(item->tag());
        const int n = item->tag() - 3000;
        Vec2 at = Layout::point(kDesignAt[n - 1].x, kDesignAt[n - 1].y);
        EXPECT_NEAR(item->parent()->position().x, at.x, 1e-3);
        EXPECT_NEAR(item->parent()->position().y, at.y, 1e-3);
        EXPECT_NEAR(item->scale(), u, 1e-4);
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_FALSE(BandaidSelectionCheck);
}

// Each step is a tap after a pause: design 1..10, 0 the close button, -1 the backdrop, -2 the
// board.
Vec2 pointOf(int target) {
    if (target > 0) return kDesignAt[target - 1];
    return target == 0 ? kCloseAt : target == -1 ? kBackdropSpot : kBoardSpot;
}
struct Step {
    int target;
    float pauseBefore;
};
struct ChoiceCase {
    const char* name;
    std::vector<Step> steps;
    int tag;             // Bandaid_Color_Tag at the hand-over
    size_t countingTap;  // the tap the 1.5 s wait runs from
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class Choices : public BandaidPicker, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choices, LeaveTheTagAndRaiseTheFlagAfterTheLastCountingTap) {
    const ChoiceCase& c = GetParam();
    open();
    int sinceCounting = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        const int pause = int(s.pauseBefore * 60.0f + 0.5f);
        frames(pause);
        sinceCounting += pause;
        ASSERT_FALSE(BandaidSelectionCheck) << "step " << i;
        tap(pointOf(s.target));
        sinceCounting = i == c.countingTap ? 0 : sinceCounting + 2;
    }
    // The flag rises 1.5 s (90 frames) after the press of the counting tap, which came two
    // frames before its release.
    std::optional<int> n = framesUntilFlag(200);
    ASSERT_TRUE(n) << "no hand-over";
    EXPECT_NEAR(sinceCounting + *n + 2, 90, 2);
    EXPECT_EQ(Bandaid_Color_Tag, c.tag);
    EXPECT_EQ(m_below->began, 0) << "a tap went through the picker";
}

INSTANTIATE_TEST_SUITE_P(
    Picker, Choices,
    ::testing::Values(ChoiceCase{"DesignFive", {{5, 0}}, 3005, 0},
                      ChoiceCase{"DesignTen", {{10, 0}}, 3010, 0},
                      ChoiceCase{"CloseMeansDesignOne", {{0, 0}}, 3001, 0},
                      ChoiceCase{"SecondDesignIsIgnored", {{3, 0}, {7, 0.1f}}, 3003, 0},
                      ChoiceCase{"CloseAfterDesignIsIgnored", {{8, 0}, {0, 0.1f}}, 3008, 0},
                      ChoiceCase{"DesignDuringTheCloseFoldCounts", {{0, 0}, {4, 0.3f}}, 3004, 1},
                      ChoiceCase{"DesignAfterTheFoldHidIsIgnored", {{0, 0}, {4, 0.7f}}, 3001, 0},
                      ChoiceCase{"BackdropAndBoardDoNothing", {{-1, 0}, {-2, 0.2f}, {6, 0.2f}}, 3006, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BandaidPicker, HiddenPickerLetsTouchesThroughAndTakesNone) {
    BandaidGlobalView* picker = open();
    tap(kDesignAt[1]);
    ASSERT_TRUE(framesUntilFlag(200));
    EXPECT_TRUE(picker->finished());
    EXPECT_FALSE(picker->isVisible());
    ASSERT_EQ(Bandaid_Color_Tag, 3002);
    for (Vec2 p : {kDesignAt[6], kCloseAt, kBoardSpot, kBackdropSpot}) tap(p);
    EXPECT_EQ(Bandaid_Color_Tag, 3002);
    EXPECT_EQ(m_below->began, 4);
}

TEST_F(BandaidPicker, NextOpeningStartsAfresh) {
    open();
    tap(kDesignAt[8]);
    ASSERT_TRUE(framesUntilFlag(200));
    BandaidSelectionCheck = false;  // what the stage does when it takes the choice over
    BandaidGlobalView* second = open();
    EXPECT_EQ(Bandaid_Color_Tag, 3001);
    for (MenuItem* item : designs(second)) EXPECT_TRUE(item->isEnabled()) << item->tag();
    tap(kCloseAt);
    ASSERT_TRUE(framesUntilFlag(200));
    EXPECT_EQ(Bandaid_Color_Tag, 3001);
}

}  // namespace
