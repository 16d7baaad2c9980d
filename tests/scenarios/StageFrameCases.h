// The stage frame tests' table of stages and their helpers: what differs between the stages'
// frames (one row a stage), the road to each stage, and the frame's buttons. The tests are
// stage_frame_*_test.cpp, each over every row of kStages.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GameRun.h"
#include "Kit.h"
#include "Screen.h"

namespace stageframe {

using namespace scenario;

inline const double kSX = kW / 768, kSY = kH / 1024;  // the canvas scale

inline std::string doubleTapAt(Point p) { return tapAt(p) + tapAt(p); }

inline const char* const kChangeLabel =
    "host {\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"\"}\n";

// How the kit sounds and settles. It opens by itself 0.6 s into the stage; kit_close ends each
// opening and each closing and re-enables the kit button.
struct KitCase {
    double opening = 0.7;          // from an opening to its kit_close
    double closing = 0.9;          // from the kit button's close to its kit_close
    bool openSound = true;         // an opening plays "Medical Box.m4a"
    bool settleSound = false;      // every kit_close plays it
    bool buttonCloseSound = true;  // the kit button plays it when it closes the kit
    int pressSounds = 1;           // "button_pressed.m4a" plays of one kit press
};

// Ear 2 wiped away: rest points far outside the window, layout units, characters 1..4.
inline const std::pair<double, double> kEar2AwayStage3[4] = {
    {52236, 23232}, {232536, 522333}, {54335, 39339}, {532322, 532302}};
inline const std::pair<double, double> kEar2AwayStage4[4] = {
    {52236, 23232}, {232536, 522333}, {5438935, 39339}, {532322, 532302}};

// What differs between the stages' frames, as the tests see it. Offsets are layout units from the
// window centre, like the panels place their items.
struct StageCase {
    const char* scene;
    const char* before;  // the scene whose "next" opens it ("" for stage 1: the story card)
    const char* entry;   // the log's transition into it
    const char* next;    // the transition its next button makes
    int toolCount;
    int firstToolImage;  // "iteam_btn_%d.png" of tool 1, also its hint number
    double kitX, kitScale, toolScale, toolsClosedX;
    Point nextAt;
    bool hasPrevious;
    double foodY;                // the food button's row, layout units
    double hunger;               // seconds between hunger sounds
    double earScale;             // the ears' scale in multiples of W/768 (0: the canvas scale)
    double musicOn;              // the music volume the sound button turns on
    const char* menuTransition;  // what the menu button makes
    const char* shots;           // prefix of its pictures in the test output
    KitCase kit{};
    const std::pair<double, double>* ear2Away = nullptr;  // ear 2's rest points when it is gone
    // Seeds whose idle draws show every face within the profile runs of characters 1 and 3 (empty:
    // the default seed).
    const char* profileSeed[2] = {"", ""};
    // The face, hair and front layers' second scale-to after a touch ends (1.0: they stop breathing).
    double strokeBreath = 1.0;
    // How far a touch's start glides the face, hair and front layers towards the finger, for
    // characters 1 and 3 (characters 2 and 4 glide 0.01, 0.01, 0.02 on every stage).
    double glide[3] = {0.02, 0.02, 0.02};
    bool touchStopsBreathing = true;  // a touch's start stops the layers' breathing
};
inline std::ostream& operator<<(std::ostream& os, const StageCase& s) { return os << s.scene; }

inline const StageCase kStage1{.scene = "Playarea1",
                               .before = "",
                               .entry = "none 0 Playarea1",
                               .next = "ProgressRadialClockwise 0.5 Playarea2",
                               .toolCount = 5,
                               .firstToolImage = 1,
                               .kitX = -280,
                               .kitScale = 0.95,
                               .toolScale = 0.9,
                               .toolsClosedX = -280,
                               .nextAt = {260, 345},
                               .hasPrevious = false,
                               .foodY = 230,
                               .hunger = 20,
                               .earScale = 0,
                               .musicOn = 0.5,
                               .menuTransition = "SlideInLeft 0.8 Lvel_screen",
                               .shots = "stage1"};
inline const StageCase kStage2{.scene = "Playarea2",
                               .before = "Playarea1",
                               .entry = "ProgressRadialClockwise 0.5 Playarea2",
                               .next = "ProgressRadialClockwise 0.5 Playarea3",
                               .toolCount = 4,
                               .firstToolImage = 6,
                               .kitX = -260,
                               .kitScale = 1.0,
                               .toolScale = 1.0,
                               .toolsClosedX = -300,
                               .nextAt = {250, 345},
                               .hasPrevious = true,
                               .foodY = 200,
                               .hunger = 15,
                               .earScale = 0.7,
                               .musicOn = 0.5,
                               .menuTransition = "SlideInLeft 0.5 Lvel_screen",
                               .shots = "stage2",
                               .profileSeed = {"5", "5"},
                               .glide = {0.005, 0.005, 0.003},
                               .touchStopsBreathing = false};
// Stages 3 and 4 are the stage before with their differences.
inline const StageCase kStage3 = [] {
    StageCase s = kStage2;
    s.scene = "Playarea3";
    s.before = "Playarea2";
    s.entry = "ProgressRadialClockwise 0.5 Playarea3";
    s.next = "ProgressRadialClockwise 0.5 Playarea4";
    s.firstToolImage = 10;
    s.musicOn = 1.0;
    s.shots = "stage3";
    s.kit = {.opening = 0.2, .openSound = false, .settleSound = true, .pressSounds = 2};
    s.ear2Away = kEar2AwayStage3;
    s.profileSeed[0] = "2";
    s.profileSeed[1] = "4";
    return s;
}();
inline const StageCase kStage4 = [] {
    StageCase s = kStage3;
    s.scene = "Playarea4";
    s.before = "Playarea3";
    s.entry = "ProgressRadialClockwise 0.5 Playarea4";
    s.next = "ProgressRadialClockwise 0.5 give_me_high_five";
    s.firstToolImage = 14;
    s.musicOn = 0.5;
    s.shots = "stage4";
    s.kit = {
        .opening = 0.2, .closing = 0.7, .openSound = false, .settleSound = true, .buttonCloseSound = false};
    s.ear2Away = kEar2AwayStage4;
    s.profileSeed[0] = "9";
    s.profileSeed[1] = "9";
    s.strokeBreath = 1.01;
    return s;
}();
// Every stage that exists; a new stage joins with one line.
inline const StageCase kStages[] = {kStage1, kStage2, kStage3, kStage4};

inline std::string stageName(const ::testing::TestParamInfo<StageCase>& info) { return info.param.scene; }

// Tests with a table of their own run it on every stage: the parameter is (stage, case).
template <class Case>
using OnStage = std::tuple<StageCase, Case>;
template <class Case>
inline std::string onStageName(const ::testing::TestParamInfo<OnStage<Case>>& info,
                               const std::string& caseName) {
    return std::string(std::get<0>(info.param).scene) + "_" + caseName;
}

enum class Road {
    StoryTap,    // a tap on the story card (stage 1) or next (later stages) opens the stage
    StoryTimer,  // the card's 6 s timer opens stage 1 (characters 1 and 4 only); no touch reaches it
};

inline Point nextButton(const StageCase& s) { return offset(s.nextAt.first, s.nextAt.second); }

// From launch to stage s with character n in front of the turntable, and how far into the stage
// (seconds) the script is at its end: stage 1 continues in its first frames (with the timer about
// 0.2 s in); a later stage in the first frame after the transition into it, 0.5 s in.
inline std::string toStage(const StageCase& st, int n, Road road = Road::StoryTap) {
    if (std::string(st.before).empty()) {
        static const char* const kTurn[5] = {
            "", "", "drag 448 550 288 550 0.2 6\nwait 0.7\n",
            "drag 448 550 288 550 0.2 6\nwait 0.7\ndrag 448 550 288 550 0.2 6\nwait 0.7\n",
            "drag 288 550 448 550 0.2 6\nwait 0.7\n"};
        std::string s = "wait 2\n" + tapAt(playButtonCentre()) +
                        "wait 2.5\nexpect-scene Lvel_screen\nunits canvas\n" + kTurn[n] +
                        "tap 368 550\nunits points\n";
        if (road == Road::StoryTimer) return s + "wait 6.2\nexpect-scene Playarea1\n";
        return s + "wait 1\nexpect-scene story_view\ntap 20 460\nexpect-scene Playarea1\n";
    }
    const StageCase* before = nullptr;
    for (const StageCase& c : kStages)
        if (std::string(c.scene) == st.before) before = &c;
    return route(st.before, n) + tapAt(nextButton(*before)) + "wait 0.5\nframes 1\nexpect-scene " + st.scene +
           "\n";
}
// The stage's age at the end of toStage.
inline double lead(const StageCase& st, Road road = Road::StoryTap) {
    if (!std::string(st.before).empty()) return 0.5 + 1.0 / 60;
    return road == Road::StoryTimer ? 0.2 : 0.0;
}
// A wait that ends when the stage is age seconds old, right after toStage.
inline std::string waitUntil(const StageCase& st, double age, Road road = Road::StoryTap) {
    return "wait " + std::to_string(std::max(0.0, age - lead(st, road))) + "\n";
}

// When the stage was built: its entry transition started then (stage 1 enters with none).
inline double stageStart(const GameRun& run, const StageCase& st = kStage1) {
    for (auto& l : run.lines("transition"))
        if (l.detail == st.entry) return l.t;
    return NAN;
}

inline std::vector<double> playTimes(const GameRun& run, const std::string& clip) {
    std::vector<double> t;
    for (auto& l : run.lines("sound"))
        if (l.detail.rfind("play " + clip + " ", 0) == 0) t.push_back(l.t);
    return t;
}

inline int countPlays(const GameRun& run, const std::string& clip) {
    return int(playTimes(run, clip).size());
}

// Plays of clip since the stage started (the title's play button also clicks).
inline std::vector<double> stagePlays(const GameRun& run, const std::string& clip,
                                      const StageCase& st = kStage1) {
    std::vector<double> t;
    const double start = stageStart(run, st);
    for (double x : playTimes(run, clip))
        if (x >= start) t.push_back(x);
    return t;
}

inline Json stageLayer(const Json& dump, const StageCase& st = kStage1) { return dump.findClass(st.scene); }

inline Json imagePrefix(const Json& dump, const std::string& prefix) {
    return dump.findNode([&](const Json& n) { return n["image"].string().rfind(prefix, 0) == 0; });
}

inline Point position(const Json& node) {
    return {node["position"][0].number(), node["position"][1].number()};
}
inline Point worldCentre(const Json& node) {
    Json w = node["world"];
    return {w[0].number() + w[2].number() / 2, w[1].number() + w[3].number() / 2};
}

inline ::testing::AssertionResult near(Point got, Point want, double tolerance = 0.01) {
    if (std::fabs(got.first - want.first) <= tolerance && std::fabs(got.second - want.second) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.first << ", " << got.second << ") is not ("
                                         << want.first << ", " << want.second << ")";
}

inline std::string character(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

inline std::string outputFile(const std::string& name) {
    std::filesystem::create_directories(MT_TEST_OUTPUT_DIR);
    std::string path = std::string(MT_TEST_OUTPUT_DIR) + "/" + name;
    std::filesystem::remove(path);
    return path;
}

// Buttons of the frame, in world points.
inline Point kitButton(const StageCase& s) { return offset(s.kitX, -380); }
// The stage's number, 1..4, from its scene's name.
inline int stageNumber(const StageCase& s) { return s.scene[std::string(s.scene).size() - 1] - '0'; }
inline Point toolButton(const StageCase& s, int k) { return kitToolButton(stageNumber(s), k); }
inline std::string toolImage(const StageCase& s, int k) {
    return "iteam_btn_" + std::to_string(s.firstToolImage + k - 1) + ".png";
}
inline Point foodButton(const StageCase& s) { return canvas(645, s.foodY); }
// Where the food button comes back to when the popup closes, on every stage.
inline const Point kFoodButtonBack = canvas(645, 230);
inline const Point kSettingsButton = offset(-220, 355);
inline Point dropped(int i) { return offset(-220, i == 0 ? 235 : i == 1 ? 125 : 15); }  // home, menu, sound
inline const Point kCloseMark = canvas(660, 860);
inline const Point kThumb[9] = {canvas(200, 700), canvas(384, 725), canvas(568, 725),
                                canvas(200, 525), canvas(384, 500), canvas(568, 500),
                                canvas(200, 300), canvas(384, 300), canvas(568, 300)};

// The face of an idle stage: a point on the face, away from every button.
inline const Point kOnFace = canvas(380, 560);

// Breathing: scale-to 1.0, then to peak, one second each, for ever (starting from 1.0).
inline double breath(double age, double peak) {
    double phase = std::fmod(age, 2.0);
    if (phase < 1.0) return age < 2.0 ? 1.0 : peak - (peak - 1.0) * phase;
    return 1.0 + (peak - 1.0) * (phase - 1.0);
}

}  // namespace stageframe
