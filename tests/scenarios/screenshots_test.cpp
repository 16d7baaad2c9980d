// Pictures of the game as played: each scene reachable so far, settled, and each transition the
// game uses caught half way through real play. They land in MT_TEST_OUTPUT_DIR/screens for people
// to look at; the checks make sure each is a real picture and that the mid-way one is neither the
// scene it leaves nor the scene it reaches.
//
// A road is a script that settles on a scene, then the input that leaves it. A first run plays the
// road to learn when the transition starts (from the log) and when the input is over (from a dump);
// the second run plays the same road and waits from there to the transition's halfway point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameRun.h"
#include "Kit.h"
#include "Picture.h"

using scenario::GameRun;
using scenario::Json;
using scenario::play;

namespace {

namespace fs = std::filesystem;

using scenario::kH;
using scenario::kW;
using scenario::offset;
using scenario::Picture;
using scenario::Point;
using scenario::readPng;
using scenario::tapAt;

std::string outputFile(const std::string& name) {
    const fs::path dir = fs::path(MT_TEST_OUTPUT_DIR) / "screens";
    fs::create_directories(dir);
    const fs::path p = dir / name;
    fs::remove(p);
    return p.string();
}

// Share of pixels (0..1) whose colour differs by more than a little.
double differing(const Picture& a, const Picture& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1;
    size_t n = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c) d += std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
        n += d > 30;
    }
    return double(n) / double(a.rgb.size() / 3);
}

// Distinct colours among a sample of pixels: a blank or flat frame has very few.
size_t colours(const Picture& p) {
    std::vector<unsigned> seen;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3 * 97) {
        unsigned c = (unsigned(p.rgb[i]) << 16) | (unsigned(p.rgb[i + 1]) << 8) | p.rgb[i + 2];
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        if (seen.size() > 200) break;
    }
    return seen.size();
}

// The settled title's play button, found by a first run.
Point playButtonCentre() {
    static Point c = [] {
        GameRun r = play("wait 2\ndump d\n");
        Json w = r.dump("d").findImage("PLAY.png")["world"];
        return Point{w[0].number() + w[2].number() / 2, w[1].number() + w[3].number() / 2};
    }();
    return c;
}

std::string toTitle() { return "wait 2\nexpect-scene HelloWorld\n"; }
std::string toSelection() {
    return toTitle() + tapAt(playButtonCentre()) + "wait 2.5\nexpect-scene Lvel_screen\n";
}
const char* const kTapFront = "units canvas\ntap 368 550\nunits points\n";
std::string toStory() { return toSelection() + kTapFront + "wait 1\nexpect-scene story_view\n"; }
std::string toStage() { return toStory() + "tap 20 460\nwait 1.5\nexpect-scene Playarea1\n"; }

struct Road {
    const char* name;
    std::string (*reach)();  // settles on the scene the road leaves
    std::string (*leave)();  // the input that leaves it
    const char* transition;  // the log's "KIND DURATION SCENE" of the change it makes
};

std::ostream& operator<<(std::ostream& os, const Road& r) { return os << r.name; }

// "KIND DURATION SCENE": the duration.
double durationOf(const std::string& detail) {
    std::istringstream in(detail);
    std::string kind;
    double d = NAN;
    in >> kind >> d;
    return d;
}

class Midway : public ::testing::TestWithParam<Road> {};

TEST_P(Midway, TransitionHalfWayIsNeitherScene) {
    const Road& r = GetParam();
    const std::string name = r.name;
    const std::string from = outputFile(name + "_from.png"), mid = outputFile(name + "_midway.png"),
                      to = outputFile(name + "_to.png");

    // First run: the scene, the input, the time the input is over, the transition, the next scene.
    GameRun first = play(r.reach() + "screenshot " + from + "\n" + r.leave() +
                         "dump over\nwait 3\nscreenshot " + to + "\n");
    ASSERT_EQ(first.status, 0) << first;
    const std::optional<double> start = first.firstTime("transition", r.transition);
    ASSERT_TRUE(start) << "no " << r.transition << "\n" << first;
    const double over = first.dump("over")["t"].number();
    const double d = durationOf(r.transition);
    const double halfway = *start + d / 2;
    ASSERT_GT(halfway, over) << "the transition is half done before the input is over";

    // Second run: the same road, then on to halfway.
    char wait[64];
    std::snprintf(wait, sizeof wait, "wait %.4f\n", halfway - over);
    GameRun second = play(r.reach() + "screenshot " + from + "\n" + r.leave() + "dump over\n" + wait +
                          "screenshot " + mid + "\ndump mid\n");
    ASSERT_EQ(second.status, 0) << second;
    ASSERT_NEAR(second.dump("over")["t"].number(), over, 1e-6) << "the runs went the same way";
    const double shotAt = second.dump("mid")["t"].number();
    EXPECT_GT(shotAt, *start);
    EXPECT_LT(shotAt, *start + d) << "the picture is taken while the transition runs";
    EXPECT_NEAR(shotAt, halfway, 1.0 / 60 + 1e-6);

    const Picture a = readPng(from), m = readPng(mid), b = readPng(to);
    ASSERT_EQ(m.width, 640) << mid;
    ASSERT_EQ(m.height, 960);
    EXPECT_GT(colours(a), 20u) << "a picture, not a blank frame: " << from;
    EXPECT_GT(colours(b), 20u) << to;
    EXPECT_GT(differing(m, a), 0.05) << "mid-way looks like the scene it leaves: " << mid;
    EXPECT_GT(differing(m, b), 0.05) << "mid-way looks like the scene it reaches: " << mid;
}

// The home button of the stage's settings panel, once the panel has dropped.
const Point kSettingsButton = offset(-220, 355);
const Point kHomeButton = offset(-220, 235);

std::string tapPlay() { return tapAt(playButtonCentre()); }
std::string tapFront() { return kTapFront; }
std::string tapSelectionBack() { return "units canvas\ntap 640 850\nunits points\n"; }
std::string toStageSettings() { return toStage() + tapAt(kSettingsButton) + "wait 1.2\n"; }
std::string tapHome() { return tapAt(kHomeButton); }

// Stage 2 for character 1, settled; then with every problem its tools treat treated: a stroke of
// each tool held on its problem (injury 4, the pimple, the ulcer, ear 2) until it is gone.
const Point kStage1Next = offset(260, 345);
const Point kStage2Previous = offset(250, 230);
std::string toStage2() { return toStage() + tapAt(kStage1Next) + "wait 3\nexpect-scene Playarea2\n"; }
std::string tapStage2Previous() { return tapAt(kStage2Previous); }
std::string stage2Stroke(int tool, Point finger, int moves) {
    std::string s = scenario::takeKitTool(2, tool) + "down 0 160 90\nframes 1\n";
    const std::string at = std::to_string(finger.first) + " " + std::to_string(finger.second);
    for (int i = 0; i < moves; ++i) s += "move 0 " + at + "\nframes 1\n";
    return s + "up 0 " + at + "\nwait 1\n";
}
std::string toStage2Treated() {
    const double x = 320.0 / 768, y = 480.0 / 1024;
    return toStage2() + stage2Stroke(1, {455 * x - 120 * x, 435 * y - 110 * y}, 130) +
           stage2Stroke(2, {117 * x, 586 * y - 220 * y}, 55) +
           stage2Stroke(3, {426 * x, 335 * y - 250 * y}, 55) + stage2Stroke(4, {237.75, 233.1}, 90) +
           "wait 1\n";
}

// The high-five scene, reached from its start, and the touch on its hand that hands over to the
// paint scene 2 s later.
std::string toHighFive() {
    return "start-scene give_me_high_five\nframes 3\nwait 1\nexpect-scene give_me_high_five\n";
}
std::string tapHand() { return "units canvas\ntap 387 180\nunits points\n"; }
// The paint scene from its start, painted and decorated a little.
std::string toPaint() {
    return "start-scene Design\nframes 2\nexpect-scene Design\ndrag 40 420 280 300 0.3 6\ntap 160 30.5\n"
           "tap 47.8 89.1\nwait 0.7\n";
}

INSTANTIATE_TEST_SUITE_P(
    Game, Midway,
    ::testing::Values(
        Road{"title_to_selection", toTitle, tapPlay, "ProgressOutIn 0.5 Lvel_screen"},
        Road{"selection_to_story", toSelection, tapFront, "ProgressRadialClockwise 0.1 story_view"},
        Road{"selection_back_to_title", toSelection, tapSelectionBack, "MoveInLeft 0.5 HelloWorld"},
        Road{"stage_home_to_title", toStageSettings, tapHome, "SlideInLeft 0.5 HelloWorld"},
        Road{"stage2_previous_to_stage1", toStage2, tapStage2Previous, "SlideInLeft 0.8 Playarea1"},
        Road{"highfive_to_paint", toHighFive, tapHand, "ProgressRadialClockwise 0.5 Design"}),
    [](const auto& info) { return std::string(info.param.name); });

// Stage 4 for character 1, settled; then lathered all over by the soap; then rinsed clean.
std::string toStage4() { return toStage() + "start-scene Playarea4\nwait 3\nexpect-scene Playarea4\n"; }
// The kit's tool k taken, and one stroke back and forth over the face, each point `times` moves.
std::string washStroke(int k, int times, double dy) {
    std::string s = scenario::takeKitTool(4, k) + "down 0 30 " + std::to_string(140 + dy) + "\n";
    bool right = true;
    for (double y = 140; y <= 360; y += 12, right = !right)
        for (int i = 0; i <= 20; ++i)
            for (int t = 0; t < times; ++t)
                s += "move 0 " + std::to_string(30 + (right ? i : 20 - i) * 13) + " " +
                     std::to_string(y + dy) + "\nframes 1\n";
    return s + "up 0 30 " + std::to_string(360 + dy) + "\nwait 1\n";
}
std::string toLathered() { return toStage4() + washStroke(1, 4, 0); }
std::string toRinsed() { return toLathered() + washStroke(2, 3, -130) + "wait 1\n"; }

// Stage 3 for character 1, settled; then a band-aid laid on its first injury with the picker
// open over the stage; then both injuries wearing band-aids from the picker.
std::string toStage3() { return toStage2() + tapAt(offset(250, 345)) + "wait 2\nexpect-scene Playarea3\n"; }
std::string toStage3Picker() {
    return toStage3() + scenario::takeKitTool(3, 1) +
           "units canvas\ndrag 384 427 231 518 0.2 4\nunits points\nwait 1.5\n";
}
std::string toStage3Bandaided() {
    return toStage3Picker() +
           "units canvas\ntap 306 457\nwait 1.6\ntap 254 82\nwait 0.5\ndrag 384 427 359 313 0.2 4\nwait 1.5\n"
           "tap 438 265\nunits points\nwait 2\n";
}

// Every scene reachable so far, settled: a full frame with a picture in it.
TEST(Screens, EachSceneSettled) {
    struct Shot {
        const char* name;
        std::string script;
        const char* scene;
    };
    const Shot shots[] = {
        {"title", toTitle(), "HelloWorld"},
        {"selection", toSelection(), "Lvel_screen"},
        {"story", toStory(), "story_view"},
        {"stage1", toStage(), "Playarea1"},
        {"stage2_before", toStage2(), "Playarea2"},
        {"stage2_treated", toStage2Treated(), "Playarea2"},
        {"stage3_before", toStage3(), "Playarea3"},
        {"stage3_picker", toStage3Picker(), "Playarea3"},
        {"stage3_bandaided", toStage3Bandaided(), "Playarea3"},
        {"stage4_before", toStage4(), "Playarea4"},
        {"stage4_lathered", toLathered(), "Playarea4"},
        {"stage4_rinsed", toRinsed(), "Playarea4"},
        {"highfive", toHighFive(), "give_me_high_five"},
        {"paint", toPaint(), "Design"},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        const std::string file = outputFile(std::string(s.name) + "_settled.png");
        GameRun run = play(s.script + "screenshot " + file + "\ndump d\n");
        ASSERT_EQ(run.status, 0) << run;
        EXPECT_EQ(run.dump("d")["scene"].string(), s.scene);
        const Picture p = readPng(file);
        EXPECT_EQ(p.width, 640);
        EXPECT_EQ(p.height, 960);
        EXPECT_GT(colours(p), 20u) << file;
    }
}

}  // namespace
