// Labels: layout sizes, font resolution, per-character fallback for other scripts, and the cache.
// Uses the system fonts the project installs (Roboto, Noto Sans CJK, DejaVu).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "asset_folder_test_util.h"
#include "sprig/FileUtils.h"
#include "sprig/Label.h"
#include "sprig/Log.h"

namespace sprig {
namespace {

namespace fs = std::filesystem;

const char* const kRoboto = "RobotoCondensed-Italic.ttf";

int inkPixels(const Label* l, int x0 = 0, int x1 = 1 << 30) {
    if (!l->texture()) return 0;
    const Image& img = l->texture()->image();
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x)
            n += img.rgba[(size_t(y) * img.width + x) * 4 + 3] > 128;
    return n;
}

// Coverage of the columns [x0, x1) of a label's picture.
std::vector<uint8_t> columns(const Label* l, int x0, int x1) {
    std::vector<uint8_t> out;
    const Image& img = l->texture()->image();
    for (int y = 0; y < img.height; ++y)
        for (int x = x0; x < std::min(x1, img.width); ++x)
            out.push_back(img.rgba[(size_t(y) * img.width + x) * 4 + 3]);
    return out;
}

class Labels : public AssetFolderTest {
protected:
    void SetUp() override {
        // An asset folder without fonts: names resolve on the system or fall back.
        openFolder("sprig-labels-");
        Label::purgeLabelCache();
    }
    void TearDown() override {
        AutoreleasePool::instance().drain();
        closeFolder();
    }
};

TEST_F(Labels, ContentSizeFollowsLinesAndLongestLine) {
    const Label* one = Label::create("Ab", kRoboto, 30);
    ASSERT_GT(one->contentSize().height, 20);
    ASSERT_GT(one->contentSize().width, 10);
    const float line = one->contentSize().height;
    struct Case {
        const char* text;
        int lines;
    };
    for (Case c : {Case{"Ab\nAb", 2}, Case{"Ab\nAb\nAb", 3}, Case{"Ab\n", 2}, Case{"\n\n\n", 4}}) {
        SCOPED_TRACE(c.text);
        Label* l = Label::create(c.text, kRoboto, 30);
        EXPECT_EQ(l->lineCount(), c.lines);
        EXPECT_FLOAT_EQ(l->contentSize().height, line * float(c.lines));
    }
    // Lines are centred: the longest one sets the width, and a short one sits in the middle.
    Label* wide = Label::create("Ab\nAbAbAbAb", kRoboto, 30);
    EXPECT_GT(wide->contentSize().width, 3 * one->contentSize().width);
    const int w = int(wide->contentSize().width);
    EXPECT_EQ(inkPixels(wide, 0, w / 4) > 0, true);
    EXPECT_NEAR(inkPixels(wide, 0, w / 2), inkPixels(wide, w / 2, w), inkPixels(wide) / 6);

    Label* empty = Label::create("", kRoboto, 30);
    EXPECT_EQ(empty->contentSize(), Size(0, 0));
    EXPECT_EQ(empty->texture(), nullptr);
    NodeDescription d;
    wide->describe(d);
    EXPECT_TRUE(d.hasText);
    EXPECT_EQ(d.text, "Ab\nAbAbAbAb");
}

TEST_F(Labels, WrapsToGivenDimensions) {
    Label* free = Label::create("one two three four five six", kRoboto, 24);
    Label* boxed =
        Label::create("one two three four five six", kRoboto, 24, Size(90, 0), TextAlignment::Left);
    const float line = free->contentSize().height;
    EXPECT_EQ(free->lineCount(), 1);
    EXPECT_GE(boxed->lineCount(), 3);
    EXPECT_FLOAT_EQ(boxed->contentSize().width, 90);
    EXPECT_FLOAT_EQ(boxed->contentSize().height, line * float(boxed->lineCount()));
    // Left aligned: every line starts at the left edge.
    EXPECT_GT(inkPixels(boxed, 0, 4), 0);
    // A word longer than the line still shows, broken between letters.
    Label* longWord = Label::create("Supercalifragilistic", kRoboto, 24, Size(60, 0));
    EXPECT_GE(longWord->lineCount(), 2);
    Label* fixed = Label::create("hi", kRoboto, 24, Size(200, 100), TextAlignment::Center,
                                 VerticalTextAlignment::Center);
    EXPECT_EQ(fixed->contentSize(), Size(200, 100));
}

TEST_F(Labels, OtherScriptsDrawWithFallbackFaces) {
    struct Case {
        const char* font;
        const char* text;
        const char* a;  // two different characters of the script: missing glyphs all look alike
        const char* b;
    };
    const Case cases[] = {
        {kRoboto, "你好，世界", "你", "好"},   {kRoboto, "こんにちは世界", "こ", "ん"},
        {kRoboto, "Привет, мир", "Ж", "Ы"},    {"debussy", "谢谢你", "谢", "你"},
        {"debussy", "ありがとう", "あ", "り"}, {"debussy", "Спасибо", "Д", "Я"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.text);
        Label* l = Label::create(c.text, c.font, 40);
        EXPECT_GT(l->contentSize().width, 40 * 2);
        EXPECT_GT(inkPixels(l), 300);
        Label* a = Label::create(c.a, c.font, 40);
        Label* b = Label::create(c.b, c.font, 40);
        ASSERT_NE(a->texture(), nullptr);
        ASSERT_NE(b->texture(), nullptr);
        EXPECT_GT(inkPixels(a), 50);
        EXPECT_NE(a->texture()->image().rgba, b->texture()->image().rgba);
    }
}

TEST_F(Labels, KanaInTheTextPicksTheJapaneseFaceForHan) {
    // 骨 is drawn differently in Japanese and Simplified Chinese type.
    Label* chinese = Label::create("骨", kRoboto, 64, Size(), TextAlignment::Left);
    Label* japanese = Label::create("骨の", kRoboto, 64, Size(), TextAlignment::Left);
    ASSERT_NE(chinese->texture(), nullptr);
    ASSERT_NE(japanese->texture(), nullptr);
    ASSERT_EQ(chinese->contentSize().height, japanese->contentSize().height);
    const int w = int(chinese->contentSize().width);
    auto zh = columns(chinese, 0, w), ja = columns(japanese, 0, w);
    ASSERT_EQ(zh.size(), ja.size());
    int differing = 0;
    for (size_t i = 0; i < zh.size(); ++i) differing += std::abs(int(zh[i]) - int(ja[i])) > 128;
    EXPECT_GT(differing, 40);
    // The same text in the same face looks the same: what differs above is the face.
    Label* again = Label::create("骨", kRoboto, 64, Size(), TextAlignment::Left);
    EXPECT_EQ(again->texture()->image().rgba, chinese->texture()->image().rgba);
}

TEST_F(Labels, FontNamesResolveOrFallBackWithOneReport) {
    struct Case {
        const char* font;
        int reports;
    };
    const Case cases[] = {
        {kRoboto, 0},             // not an asset here, but a font file the system has
        {"DejaVu Sans", 0},       // a system family
        {"debussy", 1},           // neither: a friendly face stands in
        {"missing-font.ttf", 1},  // a file that exists nowhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        for (int i = 0; i < 2; ++i) {
            Label* l = Label::create("Hello", c.font, 32);
            EXPECT_GT(inkPixels(l), 100);
        }
        EXPECT_EQ(count(std::string("asset-missing ") + c.font), c.reports);
    }
    // An asset file wins over everything, even when its name is a bare family-like name.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "debussy.ttf");
    Label::purgeLabelCache();
    Label* asset = Label::create("Hello", "debussy", 32);
    Label* system = Label::create("Hello", "DejaVu Sans", 32);
    EXPECT_EQ(asset->texture()->image().rgba, system->texture()->image().rgba);
}

TEST_F(Labels, SetStringRendersOnChangeAndCachePurgeReloads) {
    Label* l = Label::create("one", kRoboto, 20);
    l->setColor({76, 32, 125});
    Texture* first = l->texture();
    const Size s1 = l->contentSize();
    l->setString("one");
    EXPECT_EQ(l->texture(), first) << "the same text is not rendered again";
    l->setString("one\nthree");
    EXPECT_NE(l->texture(), first);
    EXPECT_GT(l->contentSize().height, s1.height);
    EXPECT_EQ(l->string(), "one\nthree");
    EXPECT_EQ(l->color(), (Color3B{76, 32, 125})) << "the tint is the node colour; the picture stays white";
    const Image& img = l->texture()->image();
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        ASSERT_EQ(img.rgba[i], img.rgba[i + 3]);
        ASSERT_EQ(img.rgba[i + 2], img.rgba[i + 3]);
    }

    EXPECT_GT(Label::cachedFaceCount(), 0u);
    Label::purgeLabelCache();
    EXPECT_EQ(Label::cachedFaceCount(), 0u);
    EXPECT_EQ(l->contentSize().height, 2 * s1.height) << "labels keep their pictures";
    l->setString("two");
    EXPECT_GT(Label::cachedFaceCount(), 0u);
    EXPECT_GT(inkPixels(l), 20);
}

}  // namespace
}  // namespace sprig
