// The high-five scene through the headless harness: the hand and its words by language, which
// touches give the high five, the capture 2 s later compared pixel by pixel with the frame the
// scene drew at that moment, and a second high five replacing the saved picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Picture.h"
#include "Screen.h"

using namespace scenario;

namespace {

namespace fs = std::filesystem;

// Launches straight into the scene with character n, on a window of one pixel per point so that
// screenshots and the saved picture share their pixels.
RunOptions inScene(int character, std::vector<std::string> extra = {}) {
    RunOptions o;
    o.args = {"--start-scene",           "give_me_high_five", "--character",
              std::to_string(character), "--window",          "320x480"};
    o.args.insert(o.args.end(), extra.begin(), extra.end());
    return o;
}

// The hand, in world points (it sits on the front layer, which stays near the origin).
const Point kOnHand = canvas(387, 180);
const Point kOffHand = canvas(384, 700);  // on the face, well above the hand

std::string down(Point p) { return "down 0 " + at(p) + "\n"; }
std::string up(Point p) { return "up 0 " + at(p) + "\n"; }

int count(const GameRun& run, const std::string& kind, const std::string& prefix) {
    int n = 0;
    for (const auto& l : run.lines(kind)) n += l.detail.rfind(prefix, 0) == 0;
    return n;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A world box (x, y, w, h; y up) of a dump node, as pixel columns and rows from the top.
struct Box {
    int x0, x1, y0, y1;
    bool contains(int x, int yFromTop) const { return x >= x0 && x < x1 && yFromTop >= y0 && yFromTop < y1; }
};
Box pixelBox(const Json& node, double height) {
    Json w = node["world"];
    const double x = w[0].number(), y = w[1].number(), bw = w[2].number(), bh = w[3].number();
    return {int(std::floor(x)), int(std::ceil(x + bw)), int(std::floor(height - (y + bh))),
            int(std::ceil(height - y))};
}

// ---------------------------------------------------------------------------------------------

struct LanguageCase {
    const char* name;
    std::vector<std::string> args;
    const char* hand;
    const char* words;
};

TEST(HighFive, HandAndWordsByLanguage) {
    const LanguageCase cases[] = {
        {"english", {"--lang", "en"}, "playarea_giveme_hand.png", ""},
        {"chinese", {"--lang", "zh"}, "playarea_giveme_hand1.png", "給我 \n \n 高五"},
        {"spanish", {"--lang", "es"}, "playarea_giveme_hand1.png", "dame \n \n máximo de cinco"},
        {"russian", {"--lang", "ru"}, "playarea_giveme_hand1.png", "дать мне \n \n высокие пять"},
        {"japanese", {"--lang", "ja"}, "playarea_giveme_hand1.png", "ちょうだい \n \n ハイタッチ"},
        {"german", {"--lang", "de"}, "playarea_giveme_hand.png", ""},
        {"french", {"--lang", "fr"}, "playarea_giveme_hand.png", ""},
        {"korean", {"--lang", "ko"}, "playarea_giveme_hand.png", ""},
        // The host's manual choice wins over the system language, both ways.
        {"manual japanese over german",
         {"--lang", "de", "--set", "IsSeTLanguageManually=1", "--set", "LanguageTag=6"},
         "playarea_giveme_hand1.png",
         "ちょうだい \n \n ハイタッチ"},
        {"manual english over russian",
         {"--lang", "ru", "--set", "IsSeTLanguageManually=1", "--set", "LanguageTag=10"},
         "playarea_giveme_hand.png",
         ""},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run = play("frames 2\nexpect-scene give_me_high_five\ndump d\n", inScene(1, c.args));
        ASSERT_EQ(run.status, 0) << run;
        Json d = run.dump("d");
        Json hand = d.findImage(c.hand);
        ASSERT_TRUE(hand) << "hand " << c.hand;
        EXPECT_EQ(hand["z"].integer(), 50);
        Json label = d.findType("Label");
        ASSERT_TRUE(label);
        EXPECT_EQ(label["text"].string(), c.words);
        EXPECT_EQ(label["z"].integer(), 100);
        EXPECT_NEAR(label["rotation"].number(), -8, 1e-6);
        EXPECT_EQ(label["color"].text(), "[76, 30, 3]");
        // Three lines of 50-point text (the words, an empty line, the words) stand well over two
        // lines tall; an empty label has no height.
        if (*c.words) {
            EXPECT_GT(label["size"][1].number(), 2.5 * 50) << label;
        } else {
            EXPECT_LT(label["size"][1].number(), 1) << label;
        }
        EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
    }
}

struct TouchCase {
    const char* name;
    std::string script;
    int saves;  // captures the run makes
};

TEST(HighFive, OnlyATouchBeginningOnTheHandCountsAndOnlyOnce) {
    const TouchCase cases[] = {
        {"tap on the hand", tapAt(kOnHand), 1},
        {"begins on the face, dragged onto the hand",
         down(kOffHand) + "frames 2\nmove 0 " + at(kOnHand) + "\nframes 2\n" + up(kOnHand), 0},
        {"tap on the face", tapAt(kOffHand), 0},
        {"second tap on the hand",
         tapAt(kOnHand) + "wait 0.5\n" + tapAt(kOnHand) + "wait 0.5\n" + tapAt(kOnHand), 1},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run = play("frames 2\n" + c.script + "wait 3\n", inScene(2));
        ASSERT_EQ(run.status, 0) << run;
        EXPECT_EQ(count(run, "save", ""), c.saves) << run;
        EXPECT_EQ(count(run, "transition", "ProgressRadialClockwise 0.5 Design"), c.saves) << run;
        EXPECT_EQ(count(run, "scene", "Design"), c.saves) << run;
    }
}

TEST(HighFive, TheCheerAndTheCaptureTwoSecondsLater) {
    GameRun run = play("frames 2\n" + tapAt(kOnHand) + "frames 2\ndump cheer\nwait 3\n", inScene(3));
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("cheer");
    Json burst = d.findImage("main_screen_particale.plist");
    ASSERT_TRUE(burst) << d;
    EXPECT_EQ(burst["z"].integer(), 100);
    EXPECT_FALSE(d.findClass("MenuPanel")["enabled"].boolean()) << "the panel is off once the hand is hit";

    const auto cheer = run.firstTime("sound", "play Happy.m4a");
    const auto save = run.firstTime("save");
    ASSERT_TRUE(cheer && save) << run;
    EXPECT_NEAR(*save - *cheer, 2.0, 1.0 / 60 + 1e-6);
    const std::string path = run.dataDir + "/Image_Save.png";
    EXPECT_TRUE(run.contains("save", path + " ok")) << run;
    EXPECT_TRUE(run.inOrder({{"save", path + " ok"},
                             {"log", path},
                             {"transition", "ProgressRadialClockwise 0.5 Design"},
                             {"scene", "Design"}}))
        << run;
}

struct SettingsCase {
    const char* name;
    std::string presses;     // after the settings button has opened the panel
    const char* transition;  // the change they make, or "" for none
    int pressSounds;         // "button_pressed.m4a" plays once a press that reaches the panel
};

TEST(HighFive, SettingsPanelLeadsHomeAndToTheCharactersAndSwitchesSound) {
    const Point settingsButton = offset(-220, 355), home = offset(-220, 235), menu = offset(-220, 125),
                sound = offset(-220, 15), previous = offset(250, 345);
    const SettingsCase cases[] = {
        {"home", tapAt(home), "SlideInLeft 0.5 HelloWorld", 2},
        {"menu", tapAt(menu), "SlideInLeft 0.5 Lvel_screen", 2},
        {"sound", tapAt(sound), "", 2},
        {"closed again", tapAt(settingsButton) + "wait 1.2\n" + tapAt(home), "", 2},
        {"previous", tapAt(previous), "SlideInLeft 0.8 Playarea4", 2},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run =
            play("frames 2\n" + tapAt(settingsButton) + "wait 1.2\n" + c.presses + "wait 1\n", inScene(1));
        ASSERT_EQ(run.status, 0) << run;
        EXPECT_EQ(count(run, "transition", c.transition), *c.transition ? 1 : 0) << run;
        EXPECT_EQ(count(run, "sound", "play button_pressed.m4a"), c.pressSounds) << run;
        EXPECT_EQ(count(run, "sound", "stop-all"), 0) << "effects play on\n" << run;
        if (std::string(c.name) == "sound") {
            EXPECT_TRUE(run.inOrder({{"volume", "music 0.00"}, {"volume", "effects 0.00"}})) << run;
        }
    }

    // Once the hand is hit the panel is off: the settings button does nothing.
    GameRun run =
        play("frames 2\n" + tapAt(kOnHand) + "frames 2\n" + tapAt(settingsButton) + "wait 1\n", inScene(1));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(count(run, "sound", "play button_pressed.m4a"), 0) << run;
}

TEST(HighFive, TheWayBackKeepsTheEffectsPlaying) {
    struct WayBack {
        const char* name;
        std::string input;
        const char* expect;  // kind and detail of the line it must log
        const char* kind;
    };
    const WayBack cases[] = {
        {"back key", "back\n", "getInstance", "host"},
        {"host's step back",
         "host {\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"\"}\n",
         "Tested OK", "log"},
    };
    for (const WayBack& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run = play("frames 2\n" + c.input + "wait 1\n", inScene(2, {"--host-back", "ignore"}));
        ASSERT_EQ(run.status, 0) << run;
        EXPECT_TRUE(run.contains(c.kind, c.expect)) << run;
        EXPECT_EQ(count(run, "sound", "stop-all"), 0) << run;
    }
    GameRun run = play(
        "frames 2\nhost "
        "{\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"\"}\nwait 1\n",
        inScene(2));
    EXPECT_TRUE(run.inOrder({{"transition", "none 0 Lvel_screen"}, {"scene", "Lvel_screen"}})) << run;
}

// A touch that ends while the normal face shows leaves the idle faces off: no expression plays
// until a later touch ends during another face.
TEST(HighFive, ATouchEndingOnTheNormalFaceStopsTheIdleFaces) {
    GameRun run = play("frames 2\n" + tapAt(kOffHand) + "wait 12\n", inScene(1));
    ASSERT_EQ(run.status, 0) << run;
    const auto tapped = run.firstTime("log", "x--->");
    ASSERT_TRUE(tapped) << run;
    for (const auto& l : run.lines("sound"))
        EXPECT_FALSE(l.t > *tapped && l.detail.rfind("play ", 0) == 0) << "an idle face played: " << l.detail;
    GameRun idle = play("frames 2\nwait 12\n", inScene(1));
    int faces = 0;
    for (const auto& l : idle.lines("sound")) faces += l.t > 1 && l.detail.rfind("play ", 0) == 0;
    EXPECT_GE(faces, 3) << "untouched, the idle faces play every 3 s\n" << idle;
}

// The saved picture is the scene as drawn at the capture, less the hand, its words and the panel.
TEST(HighFive, SavedPictureIsTheFrameDrawnAtTheCapture) {
    // Japanese, so the hand carries a label. The finger stays down: the idle faces wait and
    // nothing but the breathing moves between the capture and the screenshot after it.
    const std::string script = "frames 2\n" + down(kOnHand) +
                               "frames 1\ndump hit\nwait 1.9\nscreenshot before.png\n"
                               "dump before\nwait 0.1\nscreenshot at.png\ndump at\n";
    GameRun run = play(script, inScene(4, {"--lang", "ja"}));
    ASSERT_EQ(run.status, 0) << run;
    const auto save = run.firstTime("save");
    ASSERT_TRUE(save) << run;
    ASSERT_NEAR(run.dump("at")["t"].number(), *save, 1e-6) << "the screenshot is of the capture's frame";
    EXPECT_EQ(run.dump("at")["scene"].string(), "give_me_high_five")
        << "the paint scene comes in a frame later";

    const Picture saved = readPng(run.dataDir + "/Image_Save.png");
    const Picture atCapture = readPng(run.path("at.png"));
    const Picture before = readPng(run.path("before.png"));
    EXPECT_EQ(saved.width, 320);
    EXPECT_EQ(saved.height, 480);
    EXPECT_EQ(saved.bitDepth, 8);
    EXPECT_FALSE(saved.hasAlpha) << "RGB without alpha";
    ASSERT_FALSE(saved.rgb.empty());
    ASSERT_EQ(atCapture.rgb.size(), saved.rgb.size());
    ASSERT_EQ(before.rgb.size(), saved.rgb.size());

    // Outside the settings items (shown again after the capture) every pixel is the same, which
    // also says the picture is upright.
    Json at = run.dump("at");
    std::vector<Box> panel;
    for (const Json& item : at.findClass("MenuPanel").findNodes([](const Json& n) {
             return n["type"].string() == "MenuItemImage";
         }))
        if (item["visible"].boolean()) panel.push_back(pixelBox(item, 480));
    ASSERT_FALSE(panel.empty());
    Json hitDump = run.dump("before");
    const Box hand = pixelBox(hitDump.findImage("playarea_giveme_hand1.png"), 480);
    const Box words = pixelBox(hitDump.findType("Label"), 480);
    size_t same = 0, compared = 0, panelDiffers = 0, panelPixels = 0, handDiffers = 0, handPixels = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) {
            bool inPanel = false;
            for (const Box& b : panel) inPanel = inPanel || b.contains(x, y);
            int dAt = 0, dBefore = 0;
            for (int c = 0; c < 3; ++c) {
                dAt += std::abs(int(saved.at(x, y, c)) - int(atCapture.at(x, y, c)));
                dBefore += std::abs(int(saved.at(x, y, c)) - int(before.at(x, y, c)));
            }
            if (inPanel) {
                ++panelPixels;
                panelDiffers += dAt > 30;
            } else {
                ++compared;
                same += dAt == 0;
            }
            if (hand.contains(x, y) || words.contains(x, y)) {
                ++handPixels;
                handDiffers += dBefore > 30;
            }
        }
    EXPECT_EQ(same, compared) << (compared - same) << " pixels differ from the frame at the capture";
    EXPECT_GT(double(panelDiffers) / double(panelPixels), 0.2) << "the settings items are not in the picture";
    EXPECT_GT(double(handDiffers) / double(handPixels), 0.2)
        << "the hand and its words are not in the picture";
}

// Two high fives in one run: the second paint scene shows the second picture, not the first one
// the texture cache still knew by the same path. The first capture is taken while the character
// winces at a double tap (its eyes hidden), the second with the normal face, so the eyes tell
// the pictures apart.
TEST(HighFive, TheNextPaintSceneShowsTheNewPicture) {
    const std::string face = tapAt(kOffHand) + "frames 3\n" + tapAt(kOffHand);
    const std::string script = "frames 2\n" + tapAt(kOnHand) + "wait 1.2\n" + face +
                               "wait 0.3\ndump wince\n" +
                               "wait 2\nexpect-scene Design\nscreenshot first.png\n"
                               "start-scene give_me_high_five\nframes 3\n" +
                               tapAt(kOnHand) + "wait 3\nexpect-scene Design\nscreenshot second.png\n";
    GameRun run = play(script, inScene(1));
    ASSERT_EQ(run.status, 0) << run;
    ASSERT_EQ(count(run, "save", run.dataDir + "/Image_Save.png ok"), 2) << run;
    Json wince = run.dump("wince");
    ASSERT_FALSE(wince.findImage("Char1_Eye_White_Part_R.png")["visible"].boolean()) << "the eyes are hidden";
    const Box eye = pixelBox(wince.findImage("Char1_Eye_White_Part_R.png"), 480);

    const Picture saved = readPng(run.dataDir + "/Image_Save.png");
    const Picture first = readPng(run.path("first.png")), second = readPng(run.path("second.png"));
    ASSERT_EQ(saved.rgb.size(), first.rgb.size());
    ASSERT_EQ(saved.rgb.size(), second.rgb.size());
    size_t pixels = 0, firstDiffers = 0, secondDiffers = 0;
    for (int y = std::max(0, eye.y0); y < std::min(480, eye.y1); ++y)
        for (int x = std::max(0, eye.x0); x < std::min(320, eye.x1); ++x) {
            ++pixels;
            int d1 = 0, d2 = 0;
            for (int c = 0; c < 3; ++c) {
                d1 += std::abs(int(saved.at(x, y, c)) - int(first.at(x, y, c)));
                d2 += std::abs(int(saved.at(x, y, c)) - int(second.at(x, y, c)));
            }
            firstDiffers += d1 > 30;
            secondDiffers += d2 > 30;
        }
    ASSERT_GT(pixels, 100u);
    EXPECT_GT(double(firstDiffers) / double(pixels), 0.2) << "the first paint scene showed the wincing face";
    EXPECT_EQ(secondDiffers, 0u) << "the second paint scene shows the picture now saved";
}

TEST(HighFive, ASecondHighFiveReplacesThePicture) {
    TempDir data;
    std::string firstBytes;
    for (int character : {1, 3}) {
        SCOPED_TRACE(character);
        RunOptions o = inScene(character);
        o.dataDir = data.path();
        GameRun run = play("frames 2\n" + tapAt(kOnHand) + "wait 3\nexpect-scene Design\n", o);
        ASSERT_EQ(run.status, 0) << run;
        ASSERT_TRUE(run.contains("save", data.path() + "/Image_Save.png ok")) << run;
        const std::string bytes = bytesOf(data.path() + "/Image_Save.png");
        ASSERT_FALSE(bytes.empty());
        if (firstBytes.empty())
            firstBytes = bytes;
        else
            EXPECT_NE(bytes, firstBytes) << "the second capture overwrote the first";
        for (const auto& e : fs::directory_iterator(data.path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
                << "left behind: " << e.path();
    }
}

}  // namespace
