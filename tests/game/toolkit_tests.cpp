// The game's toolkit against the engine, headless: conversions, visibility, entry effects,
// alignment, texture changes, progress states, variable lists and navigation.
#include <gtest/gtest.h>

#include <cmath>
#include <concepts>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Layout.h"
#include "TovActionEffects.h"
#include "TovActions.h"
#include "TovArray.h"
#include "TovButton.h"
#include "TovButtonImage.h"
#include "TovFrameAnimation.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovNavigation.h"
#include "TovParticle.h"
#include "TovProgressTimerMulti.h"
#include "TovString.h"
#include "sprig/Sprig.h"

using namespace sprig;

namespace {

// Drives the toolkit's wrapper classes against a real engine instance with no window, and checks
// what reaches the engine's nodes, actions and scenes. The shared fixture gives a test a fresh
// Director, a 320 by 480 design size, a small folder of generated images and a running scene, and
// it collects log lines through a sink. Time advances only when a test steps the main loop, at 60
// frames to the second, so timed checks are written as frame counts. Much of the coverage is table
// driven: a row holds the input and the expected engine state, and a scoped trace names the row
// that failed.
constexpr float kWinW = 320, kWinH = 480;

// Solid images of known pixel sizes, written once into a private asset folder.
void writeImage(const std::string& dir, const std::string& name, int w, int h, uint8_t shade) {
    Image img;
    img.width = w;
    img.height = h;
    // Fills all four bytes of a pixel with the same value, alpha included, so shade 200 gives a
    // grey that is also partly transparent. A 4 by 4 image takes 64 bytes.
    img.rgba.assign(size_t(w) * size_t(h) * 4, shade);
    // A fatal assertion in a helper leaves just the helper. The caller carries on with the next
    // image, so a failed write shows up here by name and again in whichever test needs the
    // picture.
    ASSERT_TRUE(img.savePng(dir + "/" + name, true)) << name;
}

// A small gravity emitter whose source position differs from where the toolkit places it.
const char* const kSparks = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>maxParticles</key><real>25</real>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>1</real>
<key>emitterType</key><real>0</real>
<key>sourcePositionx</key><real>50</real>
<key>sourcePositiony</key><real>60</real>
<key>startParticleSize</key><real>8</real>
</dict></plist>
)";

// The folder is made once per suite, while the Director, scene and log are set up anew for each
// test. Tests may therefore change the window size, the sprite frame names or the running scene,
// but should leave the files in the folder as they found them.
class Toolkit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/toolkit-assets-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        s_assets = tmpl;
        writeImage(s_assets, "square4.png", 4, 4, 200);
        writeImage(s_assets, "wide8x2.png", 8, 2, 100);
        writeImage(s_assets, "stateA.png", 10, 4, 50);
        writeImage(s_assets, "stateB.png", 10, 4, 60);
        writeImage(s_assets, "stateC.png", 10, 4, 70);
        writeImage(s_assets, "frame1.png", 4, 4, 10);
        writeImage(s_assets, "frame2.png", 4, 4, 20);
        writeImage(s_assets, "frame3.png", 4, 4, 30);
        ASSERT_TRUE(FileUtils::instance().writeFileAtomically(s_assets + "/sparks.plist", kSparks));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_assets); }

    void SetUp() override {
        // The reset comes first so that the design size and the scene below are applied to a new
        // Director and not to the one an earlier test used.
        Director::reset();
        Director::instance().setDesignResolution(kWinW, kWinH);
        FileUtils::instance().setAssetRoot(s_assets);
        // The image change test expects exactly one report for a missing file, so reports
        // remembered from an earlier test must not carry over into the next.
        EventLog::instance().resetAssetReports();
        // The lambda keeps a raw pointer to this fixture object, which gtest destroys after each
        // test. TearDown has to remove the sink before that happens.
        EventLog::instance().setSink([this](const std::string& line) { m_log.push_back(line); });
        m_scene = Scene::create();
        Director::instance().runWithScene(m_scene);
    }
    void TearDown() override {
        // The Director goes down while the sink is still in place, so lines logged during its
        // teardown land in a log that still exists.
        Director::reset();
        EventLog::instance().setSink(nullptr);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().mainLoop(false);
    }
    // Whole frames covering s seconds.
    static int framesFor(float s) { return int(std::ceil(s * 60.0f - 1e-3f)); }
    // Partial frames round up: 0.25 s is 15 frames, and 0.22 s is 13.2 and so becomes 14. The
    // small amount framesFor subtracts first keeps a float product that lands a hair above a whole
    // number from costing an extra frame.
    static void wait(float s) { frames(framesFor(s)); }

    // Drops everything up to the first space of a line and requires the whole remainder to equal
    // the text. A longer message that merely contains the text does not match, nor does a line
    // without a space.
    bool logged(const std::string& text) const {
        for (const std::string& l : m_log) {
            size_t sp = l.find(' ');
            if (sp != std::string::npos && l.compare(sp + 1, std::string::npos, text) == 0) return true;
        }
        return false;
    }
    // Matches lines the same way as logged(), but counts them, which lets a test prove that
    // something was reported once and not repeated.
    int loggedCount(const std::string& text) const {
        int n = 0;
        for (const std::string& l : m_log) {
            size_t sp = l.find(' ');
            if (sp != std::string::npos && l.compare(sp + 1, std::string::npos, text) == 0) ++n;
        }
        return n;
    }

    // Static because the suite-level hooks run without a fixture object. Suites run one after
    // another, so a derived suite that creates its own folder can reuse this variable.
    static inline std::string s_assets;
    // A plain pointer that takes no reference of its own. It is the scene handed to the Director
    // in SetUp, and tests add their nodes to it.
    Scene* m_scene = nullptr;
    std::vector<std::string> m_log;
};

// --- layout units -----------------------------------------------------------------------------

TEST_F(Toolkit, CanvasPointsAndUniformScaleFollowTheWindow) {
    // Layout units belong to a 768 by 1024 canvas and each axis scales separately: 384 * 320 / 768
    // = 160 and 512 * 480 / 1024 = 240.
    EXPECT_EQ(Layout::point(384, 512), Vec2(160, 240));
    // The uniform scale is the mean of the two axis ratios, 0.4167 and 0.46875, which is about
    // 0.4427. Sprites scaled by it fit neither axis exactly.
    EXPECT_FLOAT_EQ(Layout::uniformScale(), (320.0f / 768.0f + 480.0f / 1024.0f) * 0.5f);
    EXPECT_NEAR(Layout::uniformScale(), 0.44f, 0.005f);
    // Read at the call: a different window gives different numbers.
    Director::instance().setDesignResolution(768, 1024);
    // With the window as large as the canvas both ratios are 1, so points come back unchanged. A
    // scale cached from the first window would still give (160, 240).
    EXPECT_EQ(Layout::point(384, 512), Vec2(384, 512));
    EXPECT_FLOAT_EQ(Layout::uniformScale(), 1.0f);
}

// --- opacity conversion -----------------------------------------------------------------------

struct AlphaCase {
    float in;
    uint8_t out;
};

// The value is cut to an unsigned whole number first and reduced to eight bits after that. So 300
// becomes 300 - 256 = 44 and 511.9 becomes 511, whose low byte is 255. Negative values and NaN
// become 0. Values too large for the unsigned type stop at its maximum, whose low byte is 255; the
// low byte of 1e12 itself would be 0, so that row tells the limit apart from plain wrapping.
TEST_F(Toolkit, AlphaKeepsTheLowEightBitsOfTheUnsignedValue) {
    const AlphaCase cases[] = {
        {255, 255},
        {0.5f, 0},
        {300, 44},
        {-5, 0},
        {0, 0},
        {256, 0},
        {44.99f, 44},
        {511.9f, 255},
        {-0.5f, 0},
        {1e12f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.in);
        TovImage* image = TovImage::imageAdd(m_scene, "square4.png");
        image->applyAlpha(c.in);
        EXPECT_EQ(image->opacity(), c.out);
        // Reading back gives the stored byte as a float and not the argument: after 300 the answer
        // is 44.
        EXPECT_EQ(image->fetchAlpha(), float(c.out));

        TovButtonImage* item = TovButtonImage::imageAdd("square4.png", "square4.png");
        item->applyAlpha(c.in);
        EXPECT_EQ(item->fetchAlpha(), float(c.out));
        EXPECT_EQ(item->normalImage()->opacity(), c.out);  // an item's images follow it
        // An item's red component follows the same float rule as alpha, so the table's out column
        // serves for both. Green and blue are fixed and must pass through untouched.
        item->applyColor(c.in, 255, 0);
        EXPECT_EQ(item->color(), (Color3B{c.out, 255, 0}));

        // The menu's own alpha is checked last, because the item has to be tested on its own
        // values before it becomes the menu's child.
        TovButton* menu = TovButton::btnAdd(item, m_scene, nullptr);
        menu->applyAlpha(c.in);
        EXPECT_EQ(menu->fetchAlpha(), float(c.out));
    }
}

TEST_F(Toolkit, IntegerColoursAreTakenModulo256) {
    TovImage* image = TovImage::imageAdd("square4.png");
    // Integers wrap in both directions: 300 gives 44, 256 gives 0, and -1 gives 255. That last one
    // differs from the float conversion, where negative values end at 0.
    image->applyColor(300, -1, 256);
    EXPECT_EQ(image->color(), (Color3B{44, 255, 0}));
}

// --- visibility and anchor flags ----------------------------------------------------------------

TEST_F(Toolkit, HiddenFlagsPerKind) {
    struct Case {
        const char* kind;
        bool hide;
        bool visible;      // the engine flag afterwards
        bool fetchHidden;  // what the kind's fetchHidden reports
    };
    // The kinds answer fetchHidden differently. A sprite or an item returns the engine's visible
    // flag as it stands, so after hiding it answers false. A particle system returns the negated
    // flag and answers true. Code that handles several kinds cannot treat the result alike.
    const Case cases[] = {
        {"sprite", true, false, false}, {"sprite", false, true, true},   {"item", true, false, false},
        {"item", false, true, true},    {"particle", true, false, true}, {"particle", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " applyHidden(" << c.hide << ")");
        std::string kind = c.kind;
        if (kind == "sprite") {
            TovImage* n = TovImage::imageAdd(m_scene, "square4.png");
            n->applyHidden(c.hide);
            EXPECT_EQ(n->isVisible(), c.visible);
            EXPECT_EQ(n->fetchHidden(), c.fetchHidden);
        } else if (kind == "item") {
            TovButtonImage* n = TovButtonImage::imageAdd("square4.png", "square4.png");
            n->applyHidden(c.hide);
            EXPECT_EQ(n->isVisible(), c.visible);
            EXPECT_EQ(n->fetchHidden(), c.fetchHidden);
        } else {
            // No such file is in the asset folder. The call must still return an object, and
            // hiding must work on it whether or not an emitter was loaded.
            TovParticle* n = TovParticle::particleAdd(m_scene, "none.plist", 0, 0);
            n->applyHidden(c.hide);
            EXPECT_EQ(n->isVisible(), c.visible);
            EXPECT_EQ(n->fetchHidden(), c.fetchHidden);
        }
    }
    // A layer has checkHidden in place of fetchHidden, and it too returns the visible flag, so a
    // hidden layer answers false. A menu has neither, so its engine flag is read directly.
    TovLayer* layer = TovLayer::layerAdd(m_scene);
    layer->applyHidden(true);
    EXPECT_FALSE(layer->checkHidden());
    TovButton* menu =
        TovButton::btnAdd(m_scene, TovButtonImage::imageAdd("square4.png", "square4.png"), nullptr);
    menu->applyHidden(true);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(Toolkit, IgnoreAnchorIsSetNegatedAndReadBackAsIs) {
    TovImage* image = TovImage::imageAdd("square4.png");
    TovButtonImage* item = TovButtonImage::imageAdd("square4.png", "square4.png");
    // A null array is accepted and gives an empty menu, which is enough here since the flag does
    // not depend on items.
    TovButton* menu = TovButton::btnAddWithArray(nullptr);
    // Setting true stores false and the getter returns what is stored, so a set followed by a get
    // yields the opposite of the argument. Both values are tried because one of them could match
    // the default and pass without any effect.
    for (bool b : {true, false}) {
        image->applyIgnoreAnchorePoint(b);
        item->applyIgnoreAnchorePoint(b);
        menu->applyIgnoreAnchorePoint(b);
        EXPECT_EQ(image->isIgnoreAnchorPointForPosition(), !b);
        EXPECT_EQ(item->isIgnoreAnchorPointForPosition(), !b);
        EXPECT_EQ(menu->isIgnoreAnchorPointForPosition(), !b);
        EXPECT_EQ(image->fetchIgnoreAnchorePoint(), !b);
        EXPECT_EQ(item->fetchIgnoreAnchorePoint(), !b);
        EXPECT_EQ(menu->fetchIgnoreAnchorePoint(), !b);
    }
}

// --- which kind has which property operation ----------------------------------------------------

// For each shared property operation, whether kind T offers it with the toolkit's parameter and
// result types. Rows in the order of kPropertyRows below.
template <class T>
std::vector<bool> propertyOps() {
    // Each requires expression becomes a bool at compile time. As T is a template parameter, a
    // missing member makes the entry false and does not stop the build. An entry is true only if
    // its whole group exists with exactly the named result types, and the getters are tried on a
    // const object, so a non-const getter counts as absent. An entry added, removed or moved here
    // needs the same change in kPropertyRows.
    return {requires(T & t){{t.applyPosition(1.0f, 2.0f)} -> std::same_as<void>;
    { t.applyPositionX(1.0f) } -> std::same_as<void>;
    { t.applyPositionY(1.0f) } -> std::same_as<void>;
}
, requires(T& t) {
    { t.applyRotation(1.0f) } -> std::same_as<void>;
}
, requires(T& t) {
    { t.applyScale(1.0f) } -> std::same_as<void>;
    { t.applyScaleX(1.0f) } -> std::same_as<void>;
    { t.applyScaleY(1.0f) } -> std::same_as<void>;
}
, requires(T& t) {
    { t.applyHidden(true) } -> std::same_as<void>;
}
, requires(T& t) {
    { t.applyAlpha(1.0f) } -> std::same_as<void>;
}
, requires(T& t) {
    { t.applyTag(1) } -> std::same_as<void>;
}
, requires(T& t) {
    { t.applyAnchorPoint(1.0f, 1.0f) } -> std::same_as<void>;
}
, requires(T& t) {
    { t.applyIgnoreAnchorePoint(true) } -> std::same_as<void>;
}
, requires(T& t, Node* n) {
    { t.applyReorder(n, 1) } -> std::same_as<void>;
}
, requires(T& t, Action* a) {
    { t.applyAction(a) } -> std::same_as<void>;
}
, requires(T& t, Node* n) {
    { t.addObject(n) } -> std::same_as<void>;
}
, requires(const T& t) {
    { t.fetchPosition() } -> std::same_as<Vec2>;
}
, requires(const T& t) {
    { t.fetchPositionX() } -> std::same_as<float>;
    { t.fetchPositionY() } -> std::same_as<float>;
}
, requires(const T& t) {
    { t.fetchScale() } -> std::same_as<float>;
    { t.fetchScaleX() } -> std::same_as<float>;
    { t.fetchScaleY() } -> std::same_as<float>;
}
, requires(const T& t) {
    { t.fetchRotation() } -> std::same_as<float>;
}
, requires(const T& t) {
    { t.fetchAlpha() } -> std::same_as<float>;
}
, requires(const T& t) {
    { t.fetchTag() } -> std::same_as<int>;
}
, requires(const T& t) {
    { t.fetchHidden() } -> std::same_as<bool>;
}
, requires(const T& t) {
    { t.fetchRunAction() } -> std::same_as<int>;
}
, requires(const T& t) {
    { t.fetchWidth() } -> std::same_as<float>;
    { t.fetchHeight() } -> std::same_as<float>;
}
, requires(const T& t) {
    { t.fetchIgnoreAnchorePoint() } -> std::same_as<bool>;
}
,
};  // namespace
}

// Columns: TovImage, TovButtonImage, TovButton, TovLayer, TovParticle.
struct PropertyRow {
    // Used just for the failure message. A row is tied to its check by its position and not by
    // this text, so a wrong name here would go unnoticed.
    const char* ops;
    const char* kinds;  // 'y' where the kind has the operations
};
// Character k of a row belongs to column k, so "y-yyy" for applyRotation says that TovButtonImage,
// column 1, has no such method. A row needs one character for each of the five kinds.
constexpr PropertyRow kPropertyRows[] = {
    {"applyPosition, applyPositionX, applyPositionY", "yyyyy"},
    {"applyRotation", "y-yyy"},
    {"applyScale, applyScaleX, applyScaleY", "yyyyy"},
    {"applyHidden", "yyyyy"},
    {"applyAlpha", "yyy--"},
    {"applyTag", "yyyy-"},
    {"applyAnchorPoint", "yyyy-"},
    {"applyIgnoreAnchorePoint", "yyy--"},
    {"applyReorder", "yyyy-"},
    {"applyAction", "yyyy-"},
    {"addObject", "yyy--"},
    {"fetchPosition", "yy-yy"},
    {"fetchPositionX, fetchPositionY", "yyyyy"},
    {"fetchScale, fetchScaleX, fetchScaleY", "yyyyy"},
    {"fetchRotation", "y-yyy"},
    {"fetchAlpha", "yyy--"},
    {"fetchTag", "yyyy-"},
    {"fetchHidden", "yy--y"},
    {"fetchRunAction", "yyyy-"},
    {"fetchWidth, fetchHeight", "yyy--"},
    {"fetchIgnoreAnchorePoint", "yyy--"},
};

// A plain TEST is enough, because the answers are fixed at compile time and no engine object is
// created.
TEST(ToolkitKinds, EachKindOffersItsPropertyOperationsAndNoOthers) {
    const char* const kinds[] = {"TovImage", "TovButtonImage", "TovButton", "TovLayer", "TovParticle"};
    // The order has to match the kinds array above and the columns of kPropertyRows, since one
    // index k is used for all three.
    const std::vector<bool> offered[] = {propertyOps<TovImage>(), propertyOps<TovButtonImage>(),
                                         propertyOps<TovButton>(), propertyOps<TovLayer>(),
                                         propertyOps<TovParticle>()};
    const size_t rows = std::size(kPropertyRows);
    for (size_t k = 0; k < std::size(kinds); ++k) {
        // Stops before the loop could read past the shorter list. It compares lengths alone; two
        // rows swapped in one list would show up in the comparisons below, and just where their
        // marks differ.
        ASSERT_EQ(offered[k].size(), rows);
        for (size_t r = 0; r < rows; ++r)
            EXPECT_EQ(offered[k][r], kPropertyRows[r].kinds[k] == 'y')
                << kPropertyRows[r].ops << " on " << kinds[k];
    }
}

// The shared operations reach the engine property they name, on every kind that has them.
template <class T>
void checkPropertyOps(T* n) {
    // Setting the pair first and the single axes afterwards shows that changing one axis keeps the
    // other: (3, 4) becomes (5, 4) and then (5, 6). The setters share the node's state, so later
    // checks see what earlier ones left behind.
    n->applyPosition(3, 4);
    EXPECT_EQ(n->position(), Vec2(3, 4));
    n->applyPositionX(5);
    n->applyPositionY(6);
    EXPECT_EQ(n->position(), Vec2(5, 6));
    EXPECT_EQ(n->fetchPositionX(), 5.0f);
    EXPECT_EQ(n->fetchPositionY(), 6.0f);
    // The constraint depends on T, so the block is discarded for a kind without the method. The
    // same test written in ordinary code would not compile for TovButton.
    if constexpr (requires { n->fetchPosition(); }) {
        EXPECT_EQ(n->fetchPosition(), Vec2(5, 6));
    }

    n->applyScale(2);
    EXPECT_EQ(n->scaleX(), 2.0f);
    EXPECT_EQ(n->scaleY(), 2.0f);
    n->applyScaleX(3);
    n->applyScaleY(4);
    EXPECT_EQ(n->scaleX(), 3.0f);
    EXPECT_EQ(n->scaleY(), 4.0f);
    // With different axes the single getter reports the x scale, here 3 and not 4.
    EXPECT_EQ(n->fetchScale(), 3.0f);
    EXPECT_EQ(n->fetchScaleX(), 3.0f);
    EXPECT_EQ(n->fetchScaleY(), 4.0f);

    if constexpr (requires { n->applyRotation(1.0f); }) {
        n->applyRotation(30);
        EXPECT_EQ(n->rotation(), 30.0f);
        EXPECT_EQ(n->fetchRotation(), 30.0f);
    }
    // One check speaks for the whole group: tag, anchor point, actions and reordering have the
    // same "yyyy-" pattern in kPropertyRows. If a kind gains or loses just one of them, this
    // condition has to be split.
    if constexpr (requires { n->applyTag(1); }) {
        n->applyTag(7);
        EXPECT_EQ(n->tag(), 7);
        EXPECT_EQ(n->fetchTag(), 7);
        n->applyAnchorPoint(0.25f, 0.75f);
        EXPECT_EQ(n->anchorPoint(), Vec2(0.25f, 0.75f));
        n->applyAction(TovDelayTime::applyDelayTime(1));
        // The counts are 1 because the node is new and no frame runs in between, so the one second
        // delay can neither finish nor be joined by another action.
        EXPECT_EQ(n->numberOfRunningActions(), 1);
        EXPECT_EQ(n->fetchRunAction(), 1);
        // A MenuItem is used because T may be a menu. It must be a child already before
        // applyReorder can give it a new z order.
        MenuItem* child = MenuItem::create(nullptr, nullptr);
        n->addChild(child);
        n->applyReorder(child, 3);
        EXPECT_EQ(child->zOrder(), 3);
    }
    // Also covers the width and height getters, which have the same "yyy--" pattern in
    // kPropertyRows.
    if constexpr (requires { n->addObject(nullptr); }) {
        MenuItem* child = MenuItem::create(nullptr, nullptr);
        n->addObject(child);
        EXPECT_EQ(child->parent(), n);
        // The node still has scale 3 by 4 from above, so the results 11 and 13 also show that the
        // getters report the unscaled content size.
        n->setContentSize({11, 13});
        EXPECT_EQ(n->fetchWidth(), 11.0f);
        EXPECT_EQ(n->fetchHeight(), 13.0f);
    }
}

TEST_F(Toolkit, PropertyOperationsReachTheEngine) {
    {
        SCOPED_TRACE("TovImage");
        checkPropertyOps(TovImage::imageAdd(m_scene, "square4.png"));
    }
    {
        SCOPED_TRACE("TovButtonImage");
        TovButtonImage* item = TovButtonImage::imageAdd("square4.png", "square4.png");
        // This imageAdd overload takes no parent, so the item is put into the scene by hand.
        m_scene->addChild(item);
        checkPropertyOps(item);
    }
    {
        SCOPED_TRACE("TovButton");
        checkPropertyOps(
            TovButton::btnAdd(m_scene, TovButtonImage::imageAdd("square4.png", "square4.png"), nullptr));
    }
    {
        SCOPED_TRACE("TovLayer");
        checkPropertyOps(TovLayer::layerAdd(m_scene));
    }
    {
        SCOPED_TRACE("TovParticle");
        checkPropertyOps(TovParticle::particleAdd(m_scene, "sparks.plist", 0, 0));
    }
}

// --- entry effects ------------------------------------------------------------------------------

enum class Curve { BackOut, BackIn, Bounce };

// One effect with the positions and easing it must show for a sprite at (100, 100) in the 320 by
// 480 window. Entries jump one window away and come back, while exits start where the sprite is
// and leave by one window.
struct EntryCase {
    ActionEffects effect;
    Vec2 atOnce;  // right after the call (and through the delay)
    Vec2 end;     // after delay + duration
    Curve curve;
};

// Inherits the whole fixture and adds the parameter. As a suite of its own it runs SetUpTestSuite
// again and works in its own asset folder.
class EntryEffects : public Toolkit, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryEffects, MoveOneWindowWithTheirEasing) {
    const EntryCase& c = GetParam();
    const float duration = 1.0f, delay = 0.5f;
    const Vec2 start{100, 100};
    TovImage* sprite = TovImage::imageAdd(m_scene, "square4.png", start.x, start.y);
    TovActionEffects::TovEntryAction(sprite, duration, delay, c.effect);
    // No frame has run yet, so the jump to the starting place must happen inside the call.
    // Otherwise the sprite would show at its resting place during the delay.
    EXPECT_EQ(sprite->position(), c.atOnce);
    // Runs 24 of the delay's 30 frames, which keeps the check clear of the frame where the move
    // begins.
    wait(delay - 0.1f);
    EXPECT_EQ(sprite->position(), c.atOnce) << "waits through the delay";

    // The move runs along one axis from atOnce to end; record how far it strays either side.
    const bool alongX = c.atOnce.x != c.end.x;
    const float from = alongX ? c.atOnce.x : c.atOnce.y, to = alongX ? c.end.x : c.end.y;
    // The sign makes overshoot positive whichever way the move goes. For an exit to the left, from
    // 100 to -220, dir is -1, so a wind-up to 110 gives (100 - 110) * -1 = 10 behind the start.
    const float dir = to > from ? 1.0f : -1.0f;
    float beyondEnd = 0, behindStart = 0;
    // Runs 67 frames after the first 24, which makes 91. Delay and move together take 90, so one
    // frame is left over for the end to settle.
    for (int i = 0; i < framesFor(duration + 0.1f) + 1; ++i) {
        frames(1);
        float v = alongX ? sprite->position().x : sprite->position().y;
        beyondEnd = std::max(beyondEnd, (v - to) * dir);
        behindStart = std::max(behindStart, (from - v) * dir);
    }
    EXPECT_EQ(sprite->position(), c.end);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0);
    // Both distances start at 0 and can only grow, so an exact 0 means that no sampled frame left
    // the range on that side. The limit of 1.0 asks for a clearly visible swing and not a rounding
    // error.
    switch (c.curve) {
        case Curve::BackOut:
            EXPECT_GT(beyondEnd, 1.0f) << "back-out overshoots the target";
            EXPECT_EQ(behindStart, 0.0f);
            break;
        case Curve::BackIn:
            EXPECT_GT(behindStart, 1.0f) << "back-in winds up first";
            EXPECT_EQ(beyondEnd, 0.0f);
            break;
        case Curve::Bounce:
            EXPECT_EQ(beyondEnd, 0.0f);
            EXPECT_EQ(behindStart, 0.0f);
            break;
    }
}

// The far positions are the start plus or minus one window: 100 + 480 = 580, 100 - 480 = -380, 100
// - 320 = -220 and 100 + 320 = 420. EntryFromRight is the one entry that bounces; the other three
// overshoot.
INSTANTIATE_TEST_SUITE_P(Toolkit, EntryEffects,
                         ::testing::Values(EntryCase{EntryFromTop, {100, 580}, {100, 100}, Curve::BackOut},
                                           EntryCase{
                                               EntryFromBottom, {100, -380}, {100, 100}, Curve::BackOut},
                                           EntryCase{EntryFromLeft, {-220, 100}, {100, 100}, Curve::BackOut},
                                           EntryCase{EntryFromRight, {420, 100}, {100, 100}, Curve::Bounce},
                                           EntryCase{ExitToTop, {100, 100}, {100, 580}, Curve::BackIn},
                                           EntryCase{ExitToBottom, {100, 100}, {100, -380}, Curve::BackIn},
                                           EntryCase{ExitToLeft, {100, 100}, {-220, 100}, Curve::BackIn},
                                           EntryCase{ExitToRight, {100, 100}, {420, 100}, Curve::BackIn}));

TEST_F(Toolkit, EntryEffectsLeaveOtherActionsRunningAndIgnoreUnknownValues) {
    TovImage* sprite = TovImage::imageAdd(m_scene, "square4.png", 100, 100);
    sprite->applyAction(TovRotateBy::applyRotate(10, 360));
    TovActionEffects::TovEntryAction(sprite, 0.2f, 0.1f, EntryFromTop);
    // The delay and the move count as one running action, so together with the rotation there are
    // two.
    EXPECT_EQ(sprite->fetchRunAction(), 2);
    // Neither value names an effect. The count and the position checked below must stay as
    // EntryFromTop left them, one window above the start with no frame run.
    TovActionEffects::TovEntryAction(sprite, 0.2f, 0.1f, ActionEffects(11));
    TovActionEffects::TovEntryAction(sprite, 0.2f, 0.1f, ActionEffects(-1));
    EXPECT_EQ(sprite->fetchRunAction(), 2);
    EXPECT_EQ(sprite->position(), Vec2(100, 580));
}

TEST_F(Toolkit, PulseScalesDownAndBackAfterTheDelay) {
    const float s = Layout::uniformScale(), d = 0.2f, delay = 0.5f;
    TovImage* sprite = TovImage::imageAdd(m_scene, "square4.png");
    // The starting scale of 3 is far from the layout scale, which shows that the pulse aims at
    // fixed multiples of the uniform scale and not at multiples of the sprite's own.
    sprite->applyScale(3);
    TovActionEffects::TovEntryAction(sprite, d, delay, EffectPulse);
    wait(delay - 0.05f);
    EXPECT_EQ(sprite->fetchScale(), 3.0f);
    // Brings the total to 42 frames: 30 of delay and 12 for the way down. The sprite is then at
    // 0.8 * 0.4427, about 0.354.
    wait(0.05f + d);
    EXPECT_NEAR(sprite->fetchScaleX(), 0.8f * s, 1e-5f);
    EXPECT_NEAR(sprite->fetchScaleY(), 0.8f * s, 1e-5f);
    wait(d);
    // The pulse comes to rest at the uniform scale and does not return to the 3 it started from. A
    // caller using another scale has to set it again.
    EXPECT_EQ(sprite->fetchScaleX(), s);
    EXPECT_EQ(sprite->fetchScaleY(), s);
}

TEST_F(Toolkit, WobbleStartsAtOnceWhateverTheDelay) {
    const float s = Layout::uniformScale(), d = 0.2f;
    TovImage* sprite = TovImage::imageAdd(m_scene, "square4.png");
    sprite->applyScale(s);
    // A five second delay is passed on purpose. Had it been honoured, nothing would have moved at
    // the check one frame later.
    TovActionEffects::TovEntryAction(sprite, d, 5.0f, EffectWobble);
    frames(1);
    EXPECT_GT(sprite->fetchScaleX(), s) << "already stretching after one frame";
    EXPECT_EQ(sprite->fetchScaleY(), s);
    // Steps of d seconds each: (1.2s, s), (s, 1.2s), (1.2s, s), (s, 1.2s), s.
    const float expected[][2] = {{1.2f * s, s}, {s, 1.2f * s}, {1.2f * s, s}, {s, 1.2f * s}, {s, s}};
    // Counts the frames already run, starting with the one above. Each target is worked out from
    // the beginning, 12, 24, 36, 48 and 60 frames, so rounding in one step cannot pile up in the
    // next.
    int done = 1;
    for (int step = 0; step < 5; ++step) {
        int target = framesFor(d * float(step + 1));
        frames(target - done);
        done = target;
        EXPECT_NEAR(sprite->fetchScaleX(), expected[step][0], 1e-5f) << "step " << step;
        EXPECT_NEAR(sprite->fetchScaleY(), expected[step][1], 1e-5f) << "step " << step;
    }
    EXPECT_EQ(sprite->fetchRunAction(), 0);
}

TEST_F(Toolkit, ShakeCancelsARunningMoveAndEndsExactlyWhereItStarted) {
    TovImage* sprite = TovImage::imageAdd(m_scene, "square4.png", 100, 100);
    sprite->applyAction(TovMoveBy::applyMove(10, 500, 70));
    frames(10);
    const Vec2 start = sprite->position();
    // If the move had not started, the resting place would equal the original one and the final
    // check could not tell the two apart.
    ASSERT_NE(start, Vec2(100, 100));

    const float delay = 0.1f;
    TovActionEffects::TovEntryAction(sprite, 7.0f, delay, EffectShake);  // the duration is not used
    // One action and not two: unlike the entry effects, the shake ends the running move before
    // adding its own.
    EXPECT_EQ(sprite->fetchRunAction(), 1);
    wait(delay);
    EXPECT_EQ(sprite->position(), start) << "the move no longer runs";
    // 0.25 s after the call the fifth hop, to (3, 3) canvas units, has just ended.
    frames(15 - framesFor(delay));
    // The hops are offsets in canvas units from the place where the shake began. In this window
    // (3, 3) is 3 * 320 / 768 = 1.25 across and 3 * 480 / 1024 = 1.40625 up.
    Vec2 fifth = start + Layout::point(3, 3);
    EXPECT_NEAR(sprite->position().x, fifth.x, 1e-3f);
    EXPECT_NEAR(sprite->position().y, fifth.y, 1e-3f);
    // The shake lasts 16 hops of 0.03 s after the delay, 0.58 s in all, which rounds up to 35
    // frames. Fifteen have run, so 20 remain. The comparison afterwards is exact, because leftover
    // drift would add up over repeated shakes.
    frames(framesFor(delay + 16 * 0.03f) - 15);
    EXPECT_EQ(sprite->position(), start);
    EXPECT_EQ(sprite->fetchRunAction(), 0);
}

// --- menu alignment -------------------------------------------------------------------------------

struct AlignCase {
    const char* name;
    bool row;
    float padding;  // negative: the default-padding form
    std::vector<Size> sizes;
    std::vector<float> scales;
    std::vector<float> expected;  // x for rows, y for columns
};

TEST_F(Toolkit, MenusAlignTheirChildrenInRowsAndColumns) {
    // Items are laid out around 0 and placed by their centres. For 100 + 50 with padding 5 the row
    // is 155 wide and starts at -77.5, so the centres are -77.5 + 50 = -27.5 and -77.5 + 105 + 25
    // = 52.5. Columns run from the top down, which flips the signs. Scale counts towards the size:
    // a 100 wide item at scale 2 takes 200, giving centres -25 and 100. The default form matches a
    // padding of 5.
    const AlignCase cases[] = {
        {"row 100 + 50", true, 5, {{100, 10}, {50, 10}}, {1, 1}, {-27.5f, 52.5f}},
        {"row default padding", true, -1, {{100, 10}, {50, 10}}, {1, 1}, {-27.5f, 52.5f}},
        {"row scaled child", true, 0, {{100, 10}, {50, 10}}, {2, 1}, {-25, 100}},
        {"column 100 + 50", false, 5, {{10, 100}, {10, 50}}, {1, 1}, {27.5f, -52.5f}},
        {"column default padding", false, -1, {{10, 100}, {10, 50}}, {1, 1}, {27.5f, -52.5f}},
        {"column three", false, 10, {{10, 20}, {10, 20}, {10, 20}}, {1, 1, 1}, {30, 0, -30}},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        TovArray* items = TovArray::create();
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            MenuItem* item = MenuItem::create(nullptr, nullptr);
            item->setContentSize(c.sizes[i]);
            item->setScale(c.scales[i]);
            // Starts every item off both axes, so the check for 0 on the cross axis proves that
            // alignment writes that coordinate too.
            item->setPosition(7, 7);
            items->setObject(item);
        }
        TovButton* menu = TovButton::btnAddWithArray(items);
        // Has to be fatal, because the checks below index the children by the table's length.
        ASSERT_EQ(menu->children().size(), c.sizes.size());
        if (c.row)
            c.padding < 0 ? menu->alignItemsHorizontally()
                          : menu->alignItemsHorizontallyWithPadding(c.padding);
        else
            c.padding < 0 ? menu->alignItemsVertically() : menu->alignItemsVerticallyWithPadding(c.padding);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Vec2 p = menu->children()[i]->position();
            EXPECT_FLOAT_EQ(c.row ? p.x : p.y, c.expected[i]) << "child " << i;
            EXPECT_EQ(c.row ? p.y : p.x, 0.0f) << "child " << i;
        }
    }
    // Aligning a menu without items must do nothing and must not touch a first child that is not
    // there.
    TovButton* empty = TovButton::btnAddWithArray(TovArray::create());
    empty->alignItemsHorizontally();
    empty->alignItemsVertically();
    EXPECT_TRUE(empty->children().empty());
}

TEST_F(Toolkit, BtnAddHoldsTheFirstItemOnly) {
    TovButtonImage* first = TovButtonImage::imageAdd("square4.png", "square4.png");
    TovButtonImage* second = TovButtonImage::imageAdd("square4.png", "square4.png");
    // The argument list takes several items and ends with a null, but just the first is adopted.
    // The second keeps no parent, which is why it can be given to another menu below.
    TovButton* placed = TovButton::btnAdd(first, m_scene, 10, 20, second, nullptr);
    EXPECT_EQ(placed->parent(), m_scene);
    EXPECT_EQ(placed->position(), Vec2(10, 20));
    ASSERT_EQ(placed->children().size(), 1u);
    EXPECT_EQ(placed->children()[0], first);
    EXPECT_EQ(second->parent(), nullptr);

    // Without coordinates the menu is placed at the middle of the window, (160, 240).
    TovButton* centred = TovButton::btnAdd(m_scene, second, nullptr);
    EXPECT_EQ(centred->parent(), m_scene);
    EXPECT_EQ(centred->position(), Vec2(kWinW / 2, kWinH / 2));
    EXPECT_EQ(centred->children().size(), 1u);
}

// --- sprites --------------------------------------------------------------------------------------

TEST_F(Toolkit, ImageChangeKeepsTheRectangleAndEverythingElse) {
    TovImage* sprite = TovImage::imageAdd(m_scene, "square4.png", 10, 20);
    sprite->applyScale(2);
    sprite->applyAction(TovRotateBy::applyRotate(5, 90));
    Texture* before = sprite->texture();
    ASSERT_NE(before, nullptr);

    sprite->imageChange("wide8x2.png");
    ASSERT_NE(sprite->texture(), before);
    EXPECT_EQ(sprite->texture()->pixelsWide(), 8);
    // The rectangle stays 4 by 4 although the new picture is 8 by 2, so the sprite keeps its size
    // on screen. Callers who want the new picture's own size have to set the rectangle themselves.
    EXPECT_EQ(sprite->textureRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(sprite->fetchWidth(), 4.0f);
    EXPECT_EQ(sprite->fetchHeight(), 4.0f);
    EXPECT_EQ(sprite->fetchPosition(), Vec2(10, 20));
    EXPECT_EQ(sprite->fetchScale(), 2.0f);
    EXPECT_EQ(sprite->fetchRunAction(), 1);
    EXPECT_EQ(sprite->imageName(), "wide8x2.png");

    // A missing image is reported once and costs nothing.
    Texture* shown = sprite->texture();
    sprite->imageChange("missing.png");
    sprite->imageChange("missing.png");
    EXPECT_EQ(sprite->texture(), shown);
    EXPECT_EQ(sprite->imageName(), "wide8x2.png");
    EXPECT_EQ(loggedCount("asset-missing missing.png"), 1);
}

TEST_F(Toolkit, SpriteFrameLookupReportsAMissingName) {
    // A null frame gives a null sprite and no object to release. Callers have to check the result
    // before using it, as they do for an unknown name.
    EXPECT_EQ(TovImage::imageAddWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(TovImage::imageAddWithSpriteFrameName("ghost.png"), nullptr);
    EXPECT_TRUE(logged("log Invalid spriteFrameName: ghost.png"));

    // The frame is stored under "wide", without the file's extension, and found by exactly that
    // name. The width of 8 confirms which picture came back.
    SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::createFromFile("wide8x2.png"), "wide");
    TovImage* s = TovImage::imageAddWithSpriteFrameName("wide");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fetchWidth(), 8.0f);
}

TEST_F(Toolkit, FrameAnimationPlaysTheNamesOnceAndKeepsTheLast) {
    TovArray* names = TovArray::setObjects(TovString::stringWithFormat("frame%d.png", 1),
                                           TovString::stringWithFormat("frame%d.png", 2),
                                           TovString::stringWithFormat("frame%d.png", 3), nullptr);
    Animate* anim = TovFrameAnimation::applyFrame(0.1f, names);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->frameCount(), 3u);
    EXPECT_FLOAT_EQ(anim->duration(), 0.3f);
    TovImage* sprite = TovImage::imageAdd(m_scene, "square4.png");
    sprite->applyAction(anim);
    // Stops after 0.15 s, halfway through the second picture's slot from 0.1 to 0.2 s, so rounding
    // at a slot's edge cannot change the answer.
    wait(0.15f);
    EXPECT_EQ(sprite->imageName(), "frame2.png");
    // The total is now 0.45 s, past the animation's 0.3 s. The last picture stays, and the
    // sprite's original square4.png does not return.
    wait(0.3f);
    EXPECT_EQ(sprite->imageName(), "frame3.png");
    EXPECT_EQ(sprite->fetchRunAction(), 0);
}

// --- layers and particles ---------------------------------------------------------------------------

TEST_F(Toolkit, LayersReportTheirKindAndTakeColoursModulo256) {
    TovLayer* plain = TovLayer::layerAdd(m_scene);
    // One toolkit class covers both engine kinds. The overload without a colour makes a plain
    // layer and the one with a colour makes a tinted one.
    EXPECT_STREQ(plain->typeName(), "Layer");
    EXPECT_EQ(plain->contentSize(), Size(kWinW, kWinH));
    EXPECT_EQ(plain->parent(), m_scene);

    // The colour wraps as it does for images: 300 to 44, -1 to 255 and 256 to 0. The fourth number
    // is the opacity, and without a size the layer fills the window.
    TovLayer* tinted = TovLayer::layerAdd(m_scene, 300, -1, 256, 128);
    EXPECT_STREQ(tinted->typeName(), "LayerColor");
    EXPECT_EQ(tinted->color(), (Color3B{44, 255, 0}));
    EXPECT_EQ(tinted->opacity(), 128);
    EXPECT_EQ(tinted->contentSize(), Size(kWinW, kWinH));

    TovLayer* sized = TovLayer::layerAdd(m_scene, 0, 0, 0, 255, 100, 50);
    EXPECT_EQ(sized->contentSize(), Size(100, 50));
    sized->applyPosition(10, 20);
    // The layer sits at (10, 20) in an unmoved scene, so the point (15, 30) is (5, 10) from the
    // layer's own origin.
    EXPECT_EQ(sized->TovconvertToNodeSpace({15, 30}), Vec2(5, 10));
}

TEST_F(Toolkit, ParticleAddLoadsThePropertyListAndPlacesTheSystem) {
    TovParticle* p = TovParticle::particleAdd(m_scene, "sparks.plist", 12, 34);
    EXPECT_EQ(p->parent(), m_scene);
    EXPECT_STREQ(p->typeName(), "ParticleSystem");
    EXPECT_EQ(p->fileName(), "sparks.plist");
    EXPECT_EQ(p->totalParticles(), 25);
    EXPECT_EQ(p->fetchPosition(), Vec2(12, 34)) << "the given point wins over the file's source position";
}

TEST_F(Toolkit, ParticleChangeOnlyReports) {
    TovParticle* p = TovParticle::particleAdd(m_scene, "sparks.plist", 12, 34);
    p->particleChange("other.plist");
    EXPECT_TRUE(logged("log TovParticle: particle change not implemented."));
    EXPECT_EQ(p->fileName(), "sparks.plist");
}

// --- progress states ----------------------------------------------------------------------------------

struct ProgressCase {
    const char* name;
    std::vector<ProgressStates> ranges;  // sprite unused: images stateA, stateB, ... in order
    std::vector<float> percents;
    const char* shown;
    int state;
};

TEST_F(Toolkit, ProgressStatesSwitchOnlyWhenThePercentageLeavesTheRange) {
    // The current state is kept as long as its range holds the new value. With ranges 0 to 50 and
    // 40 to 100, 80 selects B and 45 stays with B although A would hold it too; starting from 30
    // the same 45 stays with A. When the range is left, the last state that holds the value wins,
    // so 50 picks C over B. For 120 nothing switches and the percentage reads back as 100.
    const ProgressCase cases[] = {
        {"B holds 80 then 45", {{{}, 0, 50}, {{}, 40, 100}}, {80, 45}, "stateB.png", 1},
        {"A holds 30 then 45", {{{}, 0, 50}, {{}, 40, 100}}, {30, 45}, "stateA.png", 0},
        {"back to A below B", {{{}, 0, 50}, {{}, 40, 100}}, {80, 20}, "stateA.png", 0},
        {"no state holds it", {{{}, 0, 50}, {{}, 40, 100}}, {80, 120}, "stateB.png", 1},
        {"last state wins", {{{}, 0, 10}, {{}, 40, 100}, {{}, 40, 60}}, {50}, "stateC.png", 2},
    };
    const char* images[] = {"stateA.png", "stateB.png", "stateC.png"};
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<TovProgressTimerMulti> timer = TovProgressTimerMulti::create();
        for (size_t i = 0; i < c.ranges.size(); ++i)
            timer->addState(c.ranges[i].from, c.ranges[i].to, images[i]);
        EXPECT_EQ(timer->currentState(), 0);
        // The values are applied in order to the same timer, because the result depends on which
        // state was current before.
        for (float p : c.percents) timer->setPercentage(p);
        ASSERT_NE(timer->sprite(), nullptr);
        EXPECT_EQ(timer->sprite()->imageName(), c.shown);
        EXPECT_EQ(timer->currentState(), c.state);
        EXPECT_FLOAT_EQ(timer->percentage(), std::min(c.percents.back(), 100.0f));
    }
}

TEST_F(Toolkit, FirstStateShowsAFreshSpriteUntilTheRangeIsLeft) {
    RefPtr<TovProgressTimerMulti> timer = TovProgressTimerMulti::create();
    timer->addState(0, 50, "stateA.png", 100);
    // The last argument is the state's opacity and wraps like the others, so 300 is stored as 44.
    timer->addState(40, 100, "stateB.png", 300);
    const auto& states = timer->states();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states.at(0).sprite->opacity(), 100);
    EXPECT_EQ(states.at(1).sprite->opacity(), 44);
    // Adding the first state shows a separate sprite at full opacity, and not the state's own with
    // opacity 100. The state's own sprite appears only after the range has been left and entered
    // again, here by way of 80 and then 10.
    EXPECT_NE(timer->sprite(), states.at(0).sprite.get());
    EXPECT_EQ(timer->sprite()->opacity(), 255);
    timer->setPercentage(80);
    EXPECT_EQ(timer->sprite(), states.at(1).sprite.get());
    timer->setPercentage(10);
    EXPECT_EQ(timer->sprite(), states.at(0).sprite.get());
}

TEST_F(Toolkit, ProgressStatesFollowThePercentageSetThroughTheEngineTimer) {
    // Whoever holds the timer as the engine's type (an action, a scene field) still switches
    // its states.
    RefPtr<TovProgressTimerMulti> timer = TovProgressTimerMulti::create();
    timer->addState(0, 50, "stateA.png");
    timer->addState(60, 100, "stateB.png");
    // The call below goes through the base type, so it passes only if the engine's setPercentage
    // reaches the toolkit's switching. An override that merely hid the base method would leave
    // state 0 showing.
    ProgressTimer* engineTimer = timer.get();
    engineTimer->setPercentage(80);
    EXPECT_EQ(timer->currentState(), 1);
    ASSERT_NE(engineTimer->sprite(), nullptr);
    EXPECT_EQ(engineTimer->sprite()->imageName(), "stateB.png");
    EXPECT_FLOAT_EQ(engineTimer->percentage(), 80);
}

TEST_F(Toolkit, ProgressBarIsOwnedByTheCallerAndGrowsFromItsFarEnd) {
    TovProgressTimerMulti* bar = TovProgressBar::addProgressBar("stateA.png", 0, 100, 50, {30, 40});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->referenceCount(), 1u);
    // Not in the pool: a drain takes nothing from it.
    bar->retain();
    // With the extra retain the count is 2. A reference held by the pool would be dropped here and
    // leave 1. The retain also keeps the bar alive, so the count could still be read in that case.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(bar->referenceCount(), 2u);
    bar->release();
    EXPECT_EQ(bar->parent(), nullptr);
    EXPECT_EQ(bar->position(), Vec2(30, 40));
    EXPECT_EQ(bar->type(), TovProgressTimerMulti::Type::Bar);
    EXPECT_EQ(bar->rotation(), 90.0f);
    // The midpoint is the fixed end of the bar, and the change rate of (1, 0) lets just the x
    // direction grow. At 50 percent the visible part therefore runs from 0.5 to 1, and at 100
    // percent it is the whole unit square.
    EXPECT_EQ(bar->midpoint(), Vec2(1, 1));
    EXPECT_EQ(bar->barChangeRate(), Vec2(1, 0));
    EXPECT_EQ(bar->percentage(), 50.0f);
    EXPECT_EQ(bar->contentSize(), Size(10, 4));
    EXPECT_EQ(bar->barRect(), Rect(0.5f, 0, 0.5f, 1));
    bar->setPercentage(100);
    EXPECT_EQ(bar->barRect(), Rect(0, 0, 1, 1));
    // Gives up the reference the factory handed to the caller. Without it the bar would leak,
    // since neither a parent nor the pool holds it.
    bar->release();
}

// --- arrays, strings and lists ----------------------------------------------------------------------

TEST_F(Toolkit, ListsEndAtTheFirstNull) {
    RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create();
    TovArray* all = TovArray::setObjects(a.get(), b.get(), c.get(), nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->fetchObjectCount(), 3);
    EXPECT_EQ(all->fetchObject(2), c.get());
    EXPECT_EQ(all->fetchObject(3), nullptr);
    EXPECT_EQ(all->fetchObject(-1), nullptr);

    // Reading stops at the first null, so c is ignored and the count is 1. A null in the middle of
    // a list silently shortens it.
    TovArray* cut = TovArray::setObjects(a.get(), nullptr, c.get(), nullptr);
    EXPECT_EQ(cut->fetchObjectCount(), 1);
    // A list that begins with a null gives no array at all, not an empty one, so the result has to
    // be checked before use.
    EXPECT_EQ(TovArray::setObjects(nullptr, a.get(), nullptr), nullptr);

    // A sequence adds up its parts, 1 + 2 = 3, while the spawn below lasts as long as its longest
    // part, 2. The four second delay behind the null counts in neither.
    Sequence* seq =
        TovSequence::applySequence(TovDelayTime::applyDelayTime(1), TovDelayTime::applyDelayTime(2), nullptr,
                                   TovDelayTime::applyDelayTime(4), nullptr);
    ASSERT_NE(seq, nullptr);
    EXPECT_FLOAT_EQ(seq->duration(), 3.0f);
    Spawn* spawn = TovSpawn::applySpawn(TovDelayTime::applyDelayTime(1), TovDelayTime::applyDelayTime(2),
                                        nullptr, TovDelayTime::applyDelayTime(4), nullptr);
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->duration(), 2.0f);

    // The array forms must agree with the list forms. The same actions may go into both results
    // here because their durations are read and nothing is run.
    TovArray* actions =
        TovArray::setObjects(TovDelayTime::applyDelayTime(1), TovMoveBy::applyMove(2, 1, 1), nullptr);
    EXPECT_FLOAT_EQ(TovSequence::applyWithArray(actions)->duration(), 3.0f);
    EXPECT_FLOAT_EQ(TovSpawn::applyWithArray(actions)->duration(), 2.0f);
}

TEST_F(Toolkit, StringsFormatAndOwnership) {
    TovString* name = TovString::stringWithFormat("Char%d_EyeClose%d_L.png", 3, 12);
    TovString* owned = TovString::string("main_bg.png");
    EXPECT_STREQ(name->fetchstring(), "Char3_EyeClose12_L.png");
    // The formatted string belongs to the pool, while the one from string() starts with a single
    // reference that the caller must release.
    EXPECT_EQ(owned->referenceCount(), 1u);
    // A drain releases the autoreleased one and leaves the caller's own alone.
    name->retain();
    owned->retain();
    // Both strings stand at 2 before the drain. The pool gives up its reference to the first,
    // leaving 1, and has none to the second. Without the extra retain the first would be gone
    // before its count could be read.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(name->referenceCount(), 1u);
    EXPECT_EQ(owned->referenceCount(), 2u);
    name->release();
    owned->release();
    owned->applystring("other.png");
    EXPECT_STREQ(owned->fetchstring(), "other.png");
    owned->release();
}

// --- navigation --------------------------------------------------------------------------------------

TEST_F(Toolkit, PresentViewBuildsEachOfThe34KindsAndIgnoresTheRest) {
    // The position of a name is the integer value of its TovTransition, so the list must follow
    // the enum's order. A new kind has to be inserted at its own place, with the counts below
    // changed to match.
    const char* names[] = {"CrossFade",
                           "Fade",
                           "FadeBottomLeft",
                           "FadeDown",
                           "FadeTopRight",
                           "FadeUp",
                           "FlipAngular",
                           "FlipX",
                           "FlipY",
                           "JumpZoom",
                           "MoveInBottom",
                           "MoveInLeft",
                           "MoveInRight",
                           "MoveInTop",
                           "PageTurn",
                           "Progress",
                           "ProgressHorizontal",
                           "ProgressInOut",
                           "ProgressOutIn",
                           "ProgressRadialCounterClockwise",
                           "ProgressRadialClockwise",
                           "ProgressVertical",
                           "RotoZoom",
                           "ShrinkGrow",
                           "SlideInBottom",
                           "SlideInLeft",
                           "SlideInRight",
                           "SlideInTop",
                           "SplitColumns",
                           "SplitRows",
                           "TurnOffTiles",
                           "ZoomFlipAngular",
                           "ZoomFlipX",
                           "ZoomFlipY"};
    static_assert(sizeof(names) / sizeof(names[0]) == 34);
    for (int kind = 0; kind < 34; ++kind) {
        SCOPED_TRACE(names[kind]);
        m_log.clear();
        TovNavigation::presentView(Scene::create(), TovTransition(kind), 0.25f);
        // The call just queues the change, and the Director swaps scenes while running a frame.
        // Without this step the previous scene would still be the running one.
        frames(1);
        ASSERT_NE(Director::instance().runningScene(), nullptr);
        EXPECT_TRUE(Director::instance().runningScene()->isTransition());
        EXPECT_STREQ(Director::instance().runningScene()->transitionKind(), names[kind]);
        EXPECT_FLOAT_EQ(Director::instance().runningScene()->transitionDuration(), 0.25f);
        // Runs 18 frames where the transition needs 15. The destination scene must have taken over
        // by then, or the next kind would start inside an unfinished transition.
        wait(0.3f);
        EXPECT_FALSE(Director::instance().runningScene()->isTransition());
    }
    // One value below the range, the first one past its end and one far outside.
    for (int kind : {-1, 34, 1000}) {
        SCOPED_TRACE(kind);
        Scene* before = Director::instance().runningScene();
        m_log.clear();
        TovNavigation::presentView(Scene::create(), TovTransition(kind), 0.25f);
        // Two frames leave time for a queued change to show. The scene must stay the same, and the
        // empty log shows that unknown kinds are dropped without a message.
        frames(2);
        EXPECT_EQ(Director::instance().runningScene(), before);
        EXPECT_TRUE(m_log.empty());
    }
    Scene* next = Scene::create();
    // Without a kind there is no transition scene in between, so the new scene itself is running
    // after one frame.
    TovNavigation::presentView(next);
    frames(1);
    EXPECT_EQ(Director::instance().runningScene(), next);
}

}  // namespace
