// The paint scene through the harness: strokes, colours, the rainbow, the eraser and the modes
// judged on the pixels of screenshots; the strips, stickers and pinches on the dumps; the saved
// picture shown and never written.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"

using scenario::GameRun;
using scenario::Json;
using scenario::RunOptions;
using scenario::TempDir;

namespace {

// The window's size in world points. The sizes in 768 x 1024 design units are scaled onto it, and
// the tests expect results in points.
constexpr double kW = 320, kH = 480;
// The two axes scale differently: kWx is 320/768, about 0.4167, and kHy is 480/1024, about 0.4688.
// kU is their mean, about 0.4427, and serves as the unit of the pinch clamps.
const double kWx = kW / 768, kHy = kH / 1024, kU = (kWx + kHy) / 2;

// The -1 defaults stand for "no pixel": no decoded byte can have that value, so a failure message
// showing (-1, -1, -1) points to a missing screenshot or a point outside it.
struct Px {
    int r = -1, g = -1, b = -1;
};

std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Each channel is compared on its own and the tolerance is inclusive, so at 3 a red of 252 still
// matches 255 but 251 does not.
bool near(Px a, Px b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A screenshot of the 640 x 960 frame, read by world point (two pixels a point, y up).
struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // PNG rows run from the top while world y runs up, hence the flip: in a 960-row shot the point
    // (150, 200) is column 300, row 959 - 400 = 559. Alpha is dropped.
    Px at(double x, double y) const {
        const int px = int(x * 2), py = height - 1 - int(y * 2);
        // This check also covers a shot that could not be read: its width and height are 0, so
        // every point gives the -1 colour and the empty buffer is never indexed.
        if (px < 0 || py < 0 || px >= width || py >= height) return {};
        const unsigned char* p = &rgba[(size_t(py) * size_t(width) + size_t(px)) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Goes through libpng's simplified API, whose steps depend on their order: the version is set
// before the header is read, and the format is chosen before the buffer is sized, because
// PNG_IMAGE_SIZE depends on it. A failure at either step gives a Shot of width 0 instead of an
// exception.
Shot readShot(const std::string& path) {
    Shot s;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return s;
    img.format = PNG_FORMAT_RGBA;
    s.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, s.rgba.data(), 0, nullptr)) return {};
    // The size is filled in only after the decode succeeded, so a nonzero width means the pixels
    // are there.
    s.width = int(img.width);
    s.height = int(img.height);
    return s;
}

// A flat picture of the window's size, as a saved picture would be.
void writeFlatPng(const std::string& path, Px c) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = unsigned(kW);
    img.height = unsigned(kH);
    img.format = PNG_FORMAT_RGB;
    // Three bytes a pixel with no row padding, 320 * 480 * 3 = 460800 bytes. That matches the row
    // stride of 0 passed to the writer, which lets libpng work out the stride itself.
    std::vector<unsigned char> px(size_t(kW * kH * 3));
    for (size_t i = 0; i < px.size(); i += 3) {
        px[i] = (unsigned char)c.r;
        px[i + 1] = (unsigned char)c.g;
        px[i + 2] = (unsigned char)c.b;
    }
    png_image_write_to_file(&img, path.c_str(), 0, px.data(), 0, nullptr);
}

// Binary mode keeps the bytes as they are, so two reads can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// std::to_string writes six decimals, so kRestX goes into a script as 154.166667. The rounding is
// far below the 0.01 allowed when positions are compared.
std::string pt(double x, double y) { return std::to_string(x) + " " + std::to_string(y); }
std::string tap(double x, double y) { return "tap " + pt(x, y) + "\n"; }
// One move event from a to b (every stamp of it in one canvas pass).
std::string stroke(double x0, double y0, double x1, double y1) {
    return "drag " + pt(x0, y0) + " " + pt(x1, y1) + " 0.05 1\n";
}

// Taking the options by value lets the scene arguments be put in front without changing the
// caller's copy. The expect-scene line comes before the script, so the script's own commands start
// from the paint scene.
GameRun paint(const std::string& script, RunOptions o = {}) {
    o.args.insert(o.args.begin(), {"--start-scene", "Design"});
    return scenario::play("frames 2\nexpect-scene Design\n" + script, o);
}

// Centres of the scene's menu items by tag, as the scene opens (every strip at its start).
const std::map<long long, std::pair<double, double>>& items() {
    // The first call plays a whole game run to fill the table and later calls reuse it. The lambda
    // must not use tapItem() or items() itself, since that would re-enter the static's own
    // initialisation.
    static const std::map<long long, std::pair<double, double>> table = [] {
        std::map<long long, std::pair<double, double>> t;
        GameRun r = paint("dump d\n");
        // Items of strips that are not open yet are collected too, which is why a script can be
        // built to open tab 103 and then tap item 3004 without another dump.
        for (const Json& n :
             r.dump("d").findNodes([](const Json& j) { return j["type"].string() == "MenuItemImage"; })) {
            Json w = n["world"];
            // A node's world box is x, y, width, height, so half the size is added to reach the
            // centre. Should two items share a tag, the later one in the dump wins.
            t[n["tag"].integer()] = {w[0].number() + w[2].number() / 2, w[1].number() + w[3].number() / 2};
        }
        return t;
    }();
    return table;
}

// The place is the one from the scene's opening, so it holds only while the item's strip is at its
// start. An unknown tag marks the test failed and adds nothing to the script, so the run still
// goes ahead.
std::string tapItem(int tag) {
    auto it = items().find(tag);
    EXPECT_NE(it, items().end()) << "no item " << tag;
    return it == items().end() ? "" : tap(it->second.first, it->second.second);
}

// Stickers are tagged in the order they are dropped, from 999999 for k = 0. The count is not reset
// by a clear. If there is no such sticker the result tests as false.
Json sticker(const Json& dump, int k) {
    return dump.findNode([k](const Json& n) { return n["tag"].integer() == 999999 + k; });
}

// --- painting ---------------------------------------------------------------------------------

TEST(Paint, AFastStrokeIsOneUnbrokenLineInTheChosenColour) {
    // Item 13 is (32, 0, 236); 260 points in a single move event.
    GameRun run = paint(tapItem(2013) + stroke(30, 300, 290, 420) + "screenshot s.png\n");
    ASSERT_EQ(run.status, 0) << run;
    const Shot s = readShot(run.path("s.png"));
    // An unread screenshot has width 0, so it stops the test here rather than showing up as a gap
    // in the line.
    ASSERT_EQ(s.width, 640);
    // Steps of 1/130 sample the stroke every 2 points of x, close enough together to notice a
    // missing stretch between stamps. The assertion inside ends the test at the first gap.
    for (double f = 0; f <= 1.0; f += 1.0 / 130) {
        const double x = 30 + 260 * f, y = 300 + 120 * f;
        ASSERT_TRUE(near(s.at(x, y), {32, 0, 236}, 3)) << "gap at " << x << ", " << y << ": " << s.at(x, y);
    }
}

// The rainbow takes one step per stamp of a move, none for a tap's stamp, and goes on across
// strokes: a tap after the strokes shows the colour of the cycle so far.
struct RainbowCase {
    const char* name;
    std::vector<int> strokes;  // lengths in points, each one move event (length + 1 stamps)
    Px tapColour;
};

// No row taps a colour, so the strokes run in the rainbow the scene opens with.
class Rainbow : public ::testing::TestWithParam<RainbowCase> {};

TEST_P(Rainbow, ATapShowsTheColourOfItsStamp) {
    std::string script;
    double y = 420;
    for (int len : GetParam().strokes) {
        script += stroke(10, y, 10 + len, y);
        // Each stroke goes 30 points below the last, so none crosses another, and two strokes
        // still end far above the tap at y = 200.
        y -= 30;
    }
    GameRun run = paint(script + tap(150, 200) + "screenshot s.png\n");
    ASSERT_EQ(run.status, 0) << run;
    const Px got = readShot(run.path("s.png")).at(150, 200);
    // A step changes one channel by 1, so a tolerance of 2 lets the count of steps be off by two
    // at most.
    EXPECT_TRUE(near(got, GetParam().tapColour, 2)) << got;
}

// Blue first climbs from red to magenta in 255 steps, then red falls. A 100-point stroke makes 101
// stamps, so blue is 101. 300 points make 301 steps, 46 past magenta, so red is 255 - 46 = 209.
// Two strokes of 200 make 402 steps, 147 past magenta, so red is 108.
INSTANTIATE_TEST_SUITE_P(Table, Rainbow,
                         ::testing::Values(RainbowCase{"first_stamp_is_red", {}, {255, 0, 0}},
                                           RainbowCase{"one_step_a_stamp", {100}, {255, 0, 101}},
                                           RainbowCase{"on_past_magenta", {300}, {209, 0, 255}},
                                           RainbowCase{"carried_across_strokes", {200, 200}, {108, 0, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

// After the eraser, a brush tapped in the brush strip paints again when it is another brush (its
// blend is derived anew), and the same brush keeps erasing.
struct EraserCase {
    const char* name;
    int brushTag;  // 0: none chosen after the eraser
    bool paintsAgain;
};

class Eraser : public ::testing::TestWithParam<EraserCase> {};

// Item 2003 paints a red line from x = 20 to 300, then the eraser, item 2001, goes back over it as
// far as 160. The last tap, well below the line, shows whether the tool in hand paints or erases.
TEST_P(Eraser, RevealsThePictureUntilAnotherBrushIsChosen) {
    const EraserCase& c = GetParam();
    std::string script = "screenshot clean.png\n" + tapItem(2003) + stroke(20, 400, 300, 400) +
                         tapItem(2001) + stroke(20, 400, 160, 400);
    // Tab 102 comes first because the brush strip is hidden until its tab is chosen, and a tap on
    // the brush would not reach it.
    if (c.brushTag) script += tapItem(102) + tapItem(c.brushTag);
    script += tap(100, 300) + "screenshot s.png\n";
    GameRun run = paint(script);
    ASSERT_EQ(run.status, 0) << run;
    const Shot clean = readShot(run.path("clean.png")), s = readShot(run.path("s.png"));
    // The samples stop at 155 and start again at 170, which leaves out the eraser's rounded or
    // soft edge around x = 160, where the colour may be a mix.
    for (double x = 25; x <= 155; x += 5)
        EXPECT_TRUE(near(s.at(x, 400), clean.at(x, 400), 3)) << "erased at " << x << ": " << s.at(x, 400);
    for (double x = 170; x <= 295; x += 5)
        EXPECT_TRUE(near(s.at(x, 400), {235, 0, 0}, 3)) << "paint kept at " << x;
    // A tap with the eraser on bare picture changes nothing, so the clean screenshot is the right
    // reference when no paint is expected.
    if (c.paintsAgain)
        EXPECT_TRUE(near(s.at(100, 300), {235, 0, 0}, 3)) << s.at(100, 300);
    else
        EXPECT_TRUE(near(s.at(100, 300), clean.at(100, 300), 3)) << s.at(100, 300);
}

INSTANTIATE_TEST_SUITE_P(Table, Eraser,
                         ::testing::Values(EraserCase{"no_brush_chosen", 0, false},
                                           EraserCase{"another_brush", 1002, true},
                                           EraserCase{"the_same_brush", 1001, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tabs 1 and 2 paint; the clip-art tabs do not. Each tab shows its own strip and only it.
struct TabCase {
    int tab;
    bool stamps;
    std::vector<const char*> shownStrips;  // images of the strips' first items
};

class Tabs : public ::testing::TestWithParam<TabCase> {};

// The same point is read before and after the tap, so whether the tab paints is judged against the
// scene's own background and no colour needs to be known.
TEST_P(Tabs, ShowTheirStripAndPaintOnlyInModesOneAndTwo) {
    const TabCase& c = GetParam();
    GameRun run = paint("screenshot clean.png\n" + tapItem(100 + c.tab) + "frames 2\ndump d\n" +
                        tap(160, 300) + "screenshot s.png\n");
    ASSERT_EQ(run.status, 0) << run;
    const Px before = readShot(run.path("clean.png")).at(160, 300),
             after = readShot(run.path("s.png")).at(160, 300);
    EXPECT_EQ(!near(before, after, 3), c.stamps) << before << " then " << after;

    std::vector<std::string> shown;
    for (const Json& strip :
         run.dump("d").findNodes([](const Json& n) { return n["class"].string() == "TovScroll"; })) {
        // A strip's first child is its menu, and the menu's visible flag tells whether the strip
        // is shown. Hidden strips stay in the dump, so they have to be filtered out here.
        const Json menu = strip["children"][0];
        if (menu["visible"].boolean()) shown.push_back(menu["children"][0]["image"].string());
    }
    // The row's C strings are turned into std::string so that text is compared, not pointers. The
    // order counts too: it is the order of the strips in the dump.
    EXPECT_EQ(shown, std::vector<std::string>(c.shownStrips.begin(), c.shownStrips.end()));
}

INSTANTIATE_TEST_SUITE_P(Table, Tabs,
                         ::testing::Values(TabCase{1, true, {"eraser.png", "eraser.png"}},
                                           TabCase{2, true, {"Main_Brush_1.png"}},
                                           TabCase{3, false, {"Category1_Clip_Art_1.png"}},
                                           TabCase{4, false, {"Category2_Clip_Art_1.png"}}),
                         [](const auto& info) { return "tab" + std::to_string(info.param.tab); });

TEST(Paint, AStripReopensScrolledToItsStart) {
    // The strip is dragged 140 points to the left, left for another tab, then opened again. Three
    // dumps give the first item's place before, after the drag and after reopening.
    GameRun run = paint("dump a\n" + tapItem(103) + "drag 200 89 60 89 0.3\nwait 0.5\ndump dragged\n" +
                        tapItem(101) + tapItem(103) + "frames 2\ndump b\n");
    ASSERT_EQ(run.status, 0) << run;
    auto firstItemX = [&](const char* d) {
        return run.dump(d)
            .findNode([](const Json& n) { return n["tag"].integer() == 3001; })["world"][0]
            .number();
    };
    // Without this check a drag that missed the strip would let the next line pass for nothing. 50
    // of the 140 points are enough as proof of movement.
    EXPECT_LT(firstItemX("dragged"), firstItemX("a") - 50) << "the drag moved the strip";
    EXPECT_NEAR(firstItemX("b"), firstItemX("a"), 0.01);
}

// A colour tapped again while its pencils are still hopping lands them back in the strip.
TEST(Paint, QuickTapsOnAColourLeaveItsPencilsInTheStrip) {
    std::string taps;
    // Two frames between taps is short enough for each tap to land while the hop of the one before
    // is still running.
    for (int k = 0; k < 4; ++k) taps += tapItem(2004) + "frames 2\n";
    GameRun run = paint(taps + "wait 1\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    int presses = 0;
    for (const auto& l : run.lines("sound")) presses += l.detail.rfind("play button_pressed.m4a", 0) == 0;
    EXPECT_EQ(presses, 4) << "every tap chose the colour\n" << run;
    const std::vector<Json> pencils = run.dump("d").findNodes([](const Json& n) {
        const std::string image = n["image"].string();
        return n["type"].string() == "MenuItemImage" && image.rfind("pencil-icon0", 0) == 0;
    });
    // Fixing the count keeps the loop below from passing on an empty or partial list.
    ASSERT_EQ(pencils.size(), 44u);
    // The height of item 2004 when the scene opened is the resting line for all the pencils. One
    // left part way through a hop would have its centre off that line.
    const double line = items().at(2004).second;
    for (const Json& p : pencils)
        EXPECT_NEAR(p["world"][1].number() + p["world"][3].number() / 2, line, 0.01) << p;
}

// The scene's exits: the home button to the title, the host's step back to character selection,
// and the back key handed to the host with the sound effects left playing.
struct ExitCase {
    const char* name;
    const char* input;
    std::vector<std::pair<std::string, std::string>> events;
};

class Exits : public ::testing::TestWithParam<ExitCase> {};

TEST_P(Exits, LeaveAsTheSceneSays) {
    RunOptions o;
    o.args = {"--host-back", "ignore"};
    GameRun run = paint(std::string(GetParam().input) + "frames 3\n", o);
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.inOrder(GetParam().events)) << run;
    // These extra checks hang on the row's name, so renaming the row would silently drop them. The
    // name is wrapped in std::string because comparing C strings directly compares pointers.
    if (std::string(GetParam().name) == "back_key") {
        EXPECT_FALSE(run.contains("sound", "stop-all")) << run;
        // The last scene line must still be Design, which shows that the key was handed on and
        // started no scene change.
        EXPECT_EQ(run.lines("scene").back().detail, "Design");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Exits,
    ::testing::Values(
        ExitCase{"home",
                 "tap 268.75 356.25\n",
                 {{"sound", "play button_pressed.m4a*"},
                  {"transition", "none 0 HelloWorld"},
                  {"scene", "HelloWorld"}}},
        ExitCase{"host_step_back",
                 "host {\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"\"}\n",
                 {{"log", "Tested OK"}, {"transition", "none 0 Lvel_screen"}, {"scene", "Lvel_screen"}}},
        ExitCase{"back_key", "back\n", {{"host", "getInstance"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- stickers ---------------------------------------------------------------------------------

const double kRestX = 370 * kWx, kRestY = 450 * kHy;  // where a dropped sticker glides to

TEST(Stickers, DropWhereTheTapEndedThenGlideOntoThePicture) {
    const auto item = items().at(3004);
    // The first dump follows the tap with no frames or wait between, so it catches the sticker
    // before it moves. The 0.6 second wait outlasts the glide.
    GameRun run = paint(tapItem(103) + tapItem(3004) + "dump dropped\nwait 0.6\ndump rest\n");
    ASSERT_EQ(run.status, 0) << run;
    const Json dropped = sticker(run.dump("dropped"), 0), rest = sticker(run.dump("rest"), 0);
    // Stops the test before fields are read from a sticker that is not there.
    ASSERT_TRUE(dropped) << run.dump("dropped");
    EXPECT_EQ(dropped["image"].string(), "Category1_Clip_Art_4.png");
    EXPECT_NEAR(dropped["position"][0].number(), item.first, 0.01) << "it starts where the tap ended";
    EXPECT_NEAR(dropped["position"][1].number(), item.second, 0.01);
    EXPECT_NEAR(rest["position"][0].number(), kRestX, 0.01);
    EXPECT_NEAR(rest["position"][1].number(), kRestY, 0.01);
    EXPECT_NEAR(rest["scale"][0].number(), kWx, 1e-3);
}

// A dragged sticker follows the finger, mirrored while it moves right; it never goes into the
// tray, and the later of two overlapping stickers is the one picked.
struct DragCase {
    const char* name;
    double toX, toY;
    bool flipped;
    bool moves;
};

class StickerDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(StickerDrag, FollowsMirrorsAndStopsAtTheTray) {
    const DragCase& c = GetParam();
    // Both stickers glide to the same resting place, so the drag starts on top of the two and must
    // pick the second one.
    GameRun run = paint(tapItem(104) + tapItem(4002) + tapItem(4003) + "wait 0.6\n" + "drag " +
                        pt(kRestX, kRestY) + " " + pt(c.toX, c.toY) + " 0.2\nwait 0.1\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    const Json first = sticker(run.dump("d"), 0), later = sticker(run.dump("d"), 1);
    EXPECT_NEAR(first["position"][0].number(), kRestX, 0.01) << "the earlier sticker stays";
    const double x = later["position"][0].number(), y = later["position"][1].number();
    if (c.moves) {
        EXPECT_NEAR(x, c.toX, 0.01);
        EXPECT_NEAR(y, c.toY, 0.01);
    } else {
        // The tray's edge is at 321 design units, about 150.5 points. The finger goes down to y =
        // 60, so only the lower bound is checked, not an exact place.
        EXPECT_GE(y, 321 * kHy) << "dragged into the tray";
    }
    EXPECT_EQ(later["flip"][0].boolean(), c.flipped);
}

// Mirroring follows the direction from the resting x of about 154: going to 250 mirrors, going to
// 60 does not, and an unchanged x does not either. The tray row also moves right, so it is
// mirrored although it does not reach the finger.
INSTANTIATE_TEST_SUITE_P(Table, StickerDrag,
                         ::testing::Values(DragCase{"right_mirrors", 250, 300, true, true},
                                           DragCase{"left_does_not", 60, 300, false, true},
                                           DragCase{"straight_up_does_not", kRestX, 400, false, true},
                                           DragCase{"into_the_tray_stops_above_it", 250, 60, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sticker caught while it still glides up from the strip stays under the finger that holds it.
TEST(Stickers, AStickerCaughtInItsGlideStaysUnderTheFinger) {
    // A first run only finds out where the sticker is 21 frames after its tap. The second run
    // repeats the same taps and puts the finger on that spot, which relies on both runs playing
    // out alike.
    GameRun run = paint(tapItem(103) + tapItem(3001) + "frames 21\ndump caught\n");
    ASSERT_EQ(run.status, 0) << run;
    const Json caught = sticker(run.dump("caught"), 0);
    const double x = caught["position"][0].number(), y = caught["position"][1].number();
    // A sticker already at rest would make the test prove nothing, so it must be at least 10
    // points below its resting height.
    ASSERT_LT(y, kRestY - 10) << "still on its way";
    // The finger goes down after 20 frames and the next frame makes 21, matching the measured
    // moment. The wait outlasts the glide while the finger is held, so a glide still running would
    // pull the sticker back towards (154, 211). The dump is taken before the finger lifts.
    GameRun held =
        paint(tapItem(103) + tapItem(3001) + "frames 20\ndown 0 " + pt(x, y) + "\nframes 1\nmove 0 " +
              pt(250, 300) + "\nwait 0.6\ndump d\nup 0 " + pt(250, 300) + "\nframes 1\n");
    ASSERT_EQ(held.status, 0) << held;
    const Json s = sticker(held.dump("d"), 0);
    EXPECT_NEAR(s["position"][0].number(), 250, 0.01) << s;
    EXPECT_NEAR(s["position"][1].number(), 300, 0.01) << s;
}

// A drag the system cancels lets go of the sticker: a later touch elsewhere does not pull it over.
TEST(Stickers, ACancelledDragLetsGoOfTheSticker) {
    // The sticker is at (180, 250) when the touch is cancelled. The second drag begins far away at
    // (60, 400), so a sticker still held would end up near (70, 410).
    GameRun run = paint(tapItem(103) + tapItem(3001) + "wait 0.6\ndown 0 " + pt(kRestX, kRestY) +
                        "\nframes 1\nmove 0 180 250\nframes 1\ncancel 0\nframes 1\n" +
                        "drag 60 400 70 410 0.1\nframes 1\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    const Json s = sticker(run.dump("d"), 0);
    EXPECT_NEAR(s["position"][0].number(), 180, 0.01) << s;
    EXPECT_NEAR(s["position"][1].number(), 250, 0.01) << s;
}

TEST(Stickers, AHeldStickerIsDraggedNotPaintedWith) {
    GameRun run =
        paint("screenshot clean.png\n" + tapItem(103) + tapItem(3001) + "wait 0.6\n" + tapItem(101) +
              "drag " + pt(kRestX, kRestY) + " 250 300 0.2\nwait 0.1\nscreenshot s.png\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_NEAR(sticker(run.dump("d"), 0)["position"][0].number(), 250, 0.01);
    const Shot clean = readShot(run.path("clean.png")), s = readShot(run.path("s.png"));
    // Samples the start and the middle of the drag. The end is left out because the sticker itself
    // now covers it and differs from the clean picture.
    for (double f : {0.0, 0.5})
        EXPECT_TRUE(near(s.at(kRestX + (250 - kRestX) * f, kRestY + (300 - kRestY) * f),
                         clean.at(kRestX + (250 - kRestX) * f, kRestY + (300 - kRestY) * f), 3))
            << "paint under the drag at " << f;
}

// Two fingers on a sticker scale it by the change of their distance, clamped to [u, 2u]; once its
// scale is past twice the width factor it takes no more pinches.
struct PinchCase {
    const char* name;
    std::vector<double> ratios;  // one two-finger move event each
    double scale;
};

class Pinch : public ::testing::TestWithParam<PinchCase> {};

TEST_P(Pinch, ScalesWithinItsClampsAndGate) {
    std::string script = tapItem(103) + tapItem(3001) + "wait 0.6\n";
    const double ax = kRestX - 5, y = kRestY;
    // The fingers start 10 points apart, 5 on either side of the sticker's centre, so both land on
    // it.
    double gap = 10;
    script += "down 1 " + pt(ax, y) + "\nframes 1\ndown 2 " + pt(ax + gap, y) + "\nframes 1\n";
    for (double r : GetParam().ratios) {
        // Each ratio applies to the gap before it, not to the first one: {1.8, 0.5} takes the gap
        // from 10 to 18 and then to 9.
        gap *= r;
        script += "move 1 " + pt(ax, y) + "\nmove 2 " + pt(ax + gap, y) + "\nframes 1\n";
    }
    // The dump comes before the fingers lift, so the scale is read while the pinch is still held.
    script += "dump d\nup 1 " + pt(ax, y) + "\nup 2 " + pt(ax + gap, y) + "\nframes 1\n";
    GameRun run = paint(script);
    ASSERT_EQ(run.status, 0) << run;
    const Json s = sticker(run.dump("d"), 0);
    EXPECT_NEAR(s["scale"][0].number(), GetParam().scale, 1e-3) << s;
    EXPECT_NEAR(s["scale"][1].number(), GetParam().scale, 1e-3) << s;
}

// The scale starts at kWx, about 0.417; the clamps are 0.443 and 0.885, the gate 0.833. A ratio of
// 1.5 gives 0.625. 3 would give 1.25 and is cut to 0.885, which is past the gate, so a following
// 0.5 does nothing. 1.8 gives 0.75, still below the gate, so 0.5 then takes it to 0.375, raised to
// 0.443.
INSTANTIATE_TEST_SUITE_P(Table, Pinch,
                         ::testing::Values(PinchCase{"grows", {1.5}, kWx * 1.5},
                                           PinchCase{"clamped_at_2u", {3}, 2 * kU},
                                           PinchCase{"clamped_at_u", {0.5}, kU},
                                           PinchCase{"shrinks_back_below_the_gate", {1.8, 0.5}, kU},
                                           PinchCase{"past_the_gate_stays", {3, 0.5}, 2 * kU}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Stickers, ClearTakesPaintAndStickersAwayButKeepsTheModeAndStrip) {
    // Item 105 clears. The drag that follows would move a sticker left behind, the tap at (160,
    // 300) would leave paint if the mode had changed, and item 3002 can only be tapped if its
    // strip is still open.
    GameRun run =
        paint("screenshot clean.png\n" + tapItem(2003) + stroke(20, 400, 300, 400) + tapItem(103) +
              tapItem(3001) + "wait 0.6\n" + tapItem(105) + "frames 2\n" + "drag " + pt(kRestX, kRestY) +
              " 250 300 0.2\n" + tap(160, 300) + tapItem(3002) + "wait 0.6\ndump d\nscreenshot s.png\n");
    ASSERT_EQ(run.status, 0) << run;
    const Shot clean = readShot(run.path("clean.png")), s = readShot(run.path("s.png"));
    for (double x = 25; x <= 295; x += 10)
        EXPECT_TRUE(near(s.at(x, 400), clean.at(x, 400), 3)) << "paint left at " << x;
    EXPECT_TRUE(near(s.at(160, 300), clean.at(160, 300), 3)) << "a tap painted: the mode changed";
    const Json d = run.dump("d");
    // The first sticker's tag must be gone and the next one must have the following tag, 1000000,
    // as the count carries on after a clear.
    const Json first = sticker(d, 0), next = sticker(d, 1);
    EXPECT_FALSE(first) << "a cleared sticker left the scene: " << first;
    EXPECT_EQ(next["image"].string(), "Category1_Clip_Art_2.png") << "the tags go on";
    EXPECT_NEAR(next["position"][0].number(), kRestX, 0.01);
}

// --- the saved picture ------------------------------------------------------------------------

TEST(SavedPicture, IsShownUnderThePaintAndNeverWritten) {
    TempDir data;
    const std::string file = data.path() + "/Image_Save.png";
    writeFlatPng(file, {20, 200, 90});
    // Read before the game starts, so the comparison at the end is of bytes and would notice even
    // a rewrite that looks the same.
    const std::string before = readAll(file);
    RunOptions o;
    o.dataDir = data.path();
    GameRun run =
        paint(tapItem(2003) + stroke(20, 400, 300, 400) + tapItem(2001) + stroke(20, 400, 160, 400) +
                  tapItem(104) + tapItem(4001) + "wait 0.6\ndump d\nscreenshot s.png\n",
              o);
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.dump("d").findImage("Image_Save.png")) << run.dump("d");
    // The line at y = 400 was erased up to x = 160, so x = 80 shows the saved picture's flat
    // colour and x = 280 still shows red paint. The sticker rests near y = 211, clear of both
    // points.
    const Shot s = readShot(run.path("s.png"));
    EXPECT_TRUE(near(s.at(80, 400), {20, 200, 90}, 3)) << "erased down to the picture: " << s.at(80, 400);
    EXPECT_TRUE(near(s.at(280, 400), {235, 0, 0}, 3));
    EXPECT_EQ(readAll(file), before) << "the painting must never be saved";
}

}  // namespace
