// The stage frame, character and feeding of every stage, played through the headless harness: the
// build, the kit, the settings panel, the back key and the host's message, the face that follows
// the finger, the double-tap reaction, each character's parts on their rest points, the idle
// expressions, and the food popup with one feeding's timeline. Each test runs over kStages, the
// stages that exist, with what differs between their frames in one row each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GameRun.h"
#include "Screen.h"

using namespace scenario;

namespace {

const double kSX = kW / 768, kSY = kH / 1024;  // the canvas scale

std::string doubleTapAt(Point p) { return tapAt(p) + tapAt(p); }

const char* const kChangeLabel =
    "host {\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"\"}\n";

// How the kit sounds and settles. It opens by itself 0.6 s into the stage; kit_close ends each
// opening and each closing and re-enables the kit button.
struct KitCase {
    double opening = 0.7;           // from an opening to its kit_close
    double closing = 0.9;           // from the kit button's close to its kit_close
    bool openSound = true;          // an opening plays "Medical Box.m4a"
    bool settleSound = false;       // every kit_close plays it
    bool buttonCloseSound = true;   // the kit button plays it when it closes the kit
    int pressSounds = 1;            // "button_pressed.m4a" plays of one kit press
};

// Ear 2 wiped away: rest points far outside the window, layout units, characters 1..4.
const std::pair<double, double> kEar2AwayStage3[4] = {{52236, 23232}, {232536, 522333}, {54335, 39339}, {532322, 532302}};
const std::pair<double, double> kEar2AwayStage4[4] = {{52236, 23232}, {232536, 522333}, {5438935, 39339}, {532322, 532302}};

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
    std::vector<double> toolX;
    Point nextAt;
    bool hasPrevious;
    double foodY;    // the food button's row, layout units
    double hunger;   // seconds between hunger sounds
    double earScale; // the ears' scale in multiples of W/768 (0: the canvas scale)
    double musicOn;  // the music volume the sound button turns on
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
std::ostream& operator<<(std::ostream& os, const StageCase& s) { return os << s.scene; }

const StageCase kStage1{"Playarea1", "", "none 0 Playarea1", "ProgressRadialClockwise 0.5 Playarea2", 5, 1,
                        -280, 0.95, 0.9, -280, {-170, -70, 30, 150, 265}, {260, 345}, false, 230, 20, 0, 0.5,
                        "SlideInLeft 0.8 Lvel_screen", "stage1"};
const StageCase kStage2{"Playarea2", "Playarea1", "ProgressRadialClockwise 0.5 Playarea2",
                        "ProgressRadialClockwise 0.5 Playarea3", 4, 6, -260, 1.0, 1.0, -300, {-130, -10, 110, 230},
                        {250, 345}, true, 200, 15, 0.7, 0.5,
                        "SlideInLeft 0.5 Lvel_screen", "stage2", {}, nullptr, {"5", "5"}, 1.0,
                        {0.005, 0.005, 0.003}, false};
const StageCase kStage3{"Playarea3", "Playarea2", "ProgressRadialClockwise 0.5 Playarea3",
                        "ProgressRadialClockwise 0.5 Playarea4", 4, 10, -260, 1.0, 1.0, -300, {-130, -10, 110, 230},
                        {250, 345}, true, 200, 15, 0.7, 1.0, "SlideInLeft 0.5 Lvel_screen", "stage3",
                        {.opening = 0.2, .openSound = false, .settleSound = true, .pressSounds = 2},
                        kEar2AwayStage3, {"2", "4"}, 1.0, {0.005, 0.005, 0.003}, false};
const StageCase kStage4{"Playarea4", "Playarea3", "ProgressRadialClockwise 0.5 Playarea4",
                        "ProgressRadialClockwise 0.5 give_me_high_five", 4, 14, -260, 1.0, 1.0, -300,
                        {-130, -10, 110, 230}, {250, 345}, true, 200, 15, 0.7, 0.5, "SlideInLeft 0.5 Lvel_screen",
                        "stage4",
                        {.opening = 0.2, .closing = 0.7, .openSound = false, .settleSound = true, .buttonCloseSound = false},
                        kEar2AwayStage4, {"9", "9"}, 1.01, {0.005, 0.005, 0.003}, false};
// Every stage that exists; a new stage joins with one line.
const StageCase kStages[] = {kStage1, kStage2, kStage3, kStage4};

std::string stageName(const ::testing::TestParamInfo<StageCase>& info) { return info.param.scene; }

// Tests with a table of their own run it on every stage: the parameter is (stage, case).
template <class Case>
using OnStage = std::tuple<StageCase, Case>;
template <class Case>
std::string onStageName(const ::testing::TestParamInfo<OnStage<Case>>& info, const std::string& caseName) {
    return std::string(std::get<0>(info.param).scene) + "_" + caseName;
}

enum class Road {
    StoryTap,    // a tap on the story card (stage 1) or next (later stages) opens the stage
    StoryTimer,  // the card's 6 s timer opens stage 1 (characters 1 and 4 only); no touch reaches it
};

Point nextButton(const StageCase& s) { return offset(s.nextAt.first, s.nextAt.second); }

// From launch to stage s with character n in front of the turntable, and how far into the stage
// (seconds) the script is at its end: stage 1 continues in its first frames (with the timer about
// 0.2 s in); a later stage in the first frame after the transition into it, 0.5 s in.
std::string toStage(const StageCase& st, int n, Road road = Road::StoryTap) {
    if (std::string(st.before).empty()) {
        static const char* const kTurn[5] = {"", "", "drag 448 550 288 550 0.2 6\nwait 0.7\n",
                                             "drag 448 550 288 550 0.2 6\nwait 0.7\ndrag 448 550 288 550 0.2 6\nwait 0.7\n",
                                             "drag 288 550 448 550 0.2 6\nwait 0.7\n"};
        std::string s = "wait 2\n" + tapAt(playButtonCentre()) + "wait 2.5\nexpect-scene Lvel_screen\nunits canvas\n" +
                        kTurn[n] + "tap 368 550\nunits points\n";
        if (road == Road::StoryTimer) return s + "wait 6.2\nexpect-scene Playarea1\n";
        return s + "wait 1\nexpect-scene story_view\ntap 20 460\nexpect-scene Playarea1\n";
    }
    const StageCase* before = nullptr;
    for (const StageCase& c : kStages)
        if (std::string(c.scene) == st.before) before = &c;
    return route(st.before, n) + tapAt(nextButton(*before)) + "wait 0.5\nframes 1\nexpect-scene " + st.scene + "\n";
}
// The stage's age at the end of toStage.
double lead(const StageCase& st, Road road = Road::StoryTap) {
    if (!std::string(st.before).empty()) return 0.5 + 1.0 / 60;
    return road == Road::StoryTimer ? 0.2 : 0.0;
}
// A wait that ends when the stage is age seconds old, right after toStage.
std::string waitUntil(const StageCase& st, double age, Road road = Road::StoryTap) {
    return "wait " + std::to_string(std::max(0.0, age - lead(st, road))) + "\n";
}

// When the stage was built: its entry transition started then (stage 1 enters with none).
double stageStart(const GameRun& run, const StageCase& st = kStage1) {
    for (auto& l : run.lines("transition"))
        if (l.detail == st.entry) return l.t;
    return NAN;
}

std::vector<double> playTimes(const GameRun& run, const std::string& clip) {
    std::vector<double> t;
    for (auto& l : run.lines("sound"))
        if (l.detail.rfind("play " + clip + " ", 0) == 0) t.push_back(l.t);
    return t;
}

int countPlays(const GameRun& run, const std::string& clip) { return int(playTimes(run, clip).size()); }

// Plays of clip since the stage started (the title's play button also clicks).
std::vector<double> stagePlays(const GameRun& run, const std::string& clip, const StageCase& st = kStage1) {
    std::vector<double> t;
    const double start = stageStart(run, st);
    for (double x : playTimes(run, clip))
        if (x >= start) t.push_back(x);
    return t;
}

Json stageLayer(const Json& dump, const StageCase& st = kStage1) { return dump.findClass(st.scene); }

Json imagePrefix(const Json& dump, const std::string& prefix) {
    return dump.findNode([&](const Json& n) { return n["image"].string().rfind(prefix, 0) == 0; });
}

Point position(const Json& node) { return {node["position"][0].number(), node["position"][1].number()}; }
Point worldCentre(const Json& node) {
    Json w = node["world"];
    return {w[0].number() + w[2].number() / 2, w[1].number() + w[3].number() / 2};
}

::testing::AssertionResult near(Point got, Point want, double tolerance = 0.01) {
    if (std::fabs(got.first - want.first) <= tolerance && std::fabs(got.second - want.second) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.first << ", " << got.second << ") is not (" << want.first
                                         << ", " << want.second << ")";
}

std::string character(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

std::string outputFile(const std::string& name) {
    std::filesystem::create_directories(MT_TEST_OUTPUT_DIR);
    std::string path = std::string(MT_TEST_OUTPUT_DIR) + "/" + name;
    std::filesystem::remove(path);
    return path;
}

// Buttons of the frame, in world points.
Point kitButton(const StageCase& s) { return offset(s.kitX, -380); }
Point toolButton(const StageCase& s, int k) { return offset(s.toolX[size_t(k - 1)], -430); }
std::string toolImage(const StageCase& s, int k) { return "iteam_btn_" + std::to_string(s.firstToolImage + k - 1) + ".png"; }
Point foodButton(const StageCase& s) { return canvas(645, s.foodY); }
// Where the food button comes back to when the popup closes, on every stage.
const Point kFoodButtonBack = canvas(645, 230);
const Point kSettingsButton = offset(-220, 355);
Point dropped(int i) { return offset(-220, i == 0 ? 235 : i == 1 ? 125 : 15); }  // home, menu, sound
const Point kCloseMark = canvas(660, 860);
const Point kThumb[9] = {canvas(200, 700), canvas(384, 725), canvas(568, 725), canvas(200, 525), canvas(384, 500),
                         canvas(568, 500), canvas(200, 300), canvas(384, 300), canvas(568, 300)};

// The face of an idle stage: a point on the face, away from every button.
const Point kOnFace = canvas(380, 560);

// ================================================================================================
// Build
// ================================================================================================

// Breathing: scale-to 1.0, then to peak, one second each, for ever (starting from 1.0).
double breath(double age, double peak) {
    double phase = std::fmod(age, 2.0);
    if (phase < 1.0) return age < 2.0 ? 1.0 : peak - (peak - 1.0) * phase;
    return 1.0 + (peak - 1.0) * (phase - 1.0);
}

class StageFrame : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageFrame, BuildsTheFrameInOrder) {
    const StageCase& st = GetParam();
    GameRun run = play(toStage(st, 1, Road::StoryTimer) + waitUntil(st, 1.5, Road::StoryTimer) + "dump a\nwait 1.25\ndump b\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.inOrder({{"volume", "music 0.50"},
                             {"sound", "play Normal.m4a*"},
                             {"volume", "music 0.50"},
                             {"volume", "effects 1.00"},
                             {"transition", st.entry},
                             {"scene", st.scene}}))
        << run;
    const double start = stageStart(run, st);

    for (const char* name : {"a", "b"}) {
        Json d = run.dump(name);
        Json stage = stageLayer(d, st);
        ASSERT_TRUE(stage) << d;
        const double age = d["t"].number() - start;
        SCOPED_TRACE(std::string("dump ") + name + ", stage age " + std::to_string(age));

        Json bg = stage["children"][0];
        EXPECT_EQ(bg["image"].string(), "background.png");
        EXPECT_TRUE(near(position(bg), {160, 240}));
        EXPECT_NEAR(bg["scale"][0].number(), kSX, 1e-4);
        EXPECT_NEAR(bg["scale"][1].number(), kSY, 1e-4);
        // Body, face, hair and front layer, at the origin, each breathing.
        for (int i = 1; i <= 4; ++i) {
            Json layer = stage["children"][i];
            EXPECT_EQ(layer["class"].string(), "TovLayer") << i;
            EXPECT_TRUE(near(position(layer), {0, 0})) << i;
            EXPECT_EQ(layer["actions"].integer(), 1) << i;
            const double want = breath(age, i == 4 ? 1.01 : 1.005);
            EXPECT_NEAR(layer["scale"][0].number(), want, 3e-4) << i;
            EXPECT_NEAR(layer["scale"][1].number(), want, 3e-4) << i;
        }
    }

    Json d = run.dump("a");
    Json hint = d.findImage("hint1.png");
    EXPECT_TRUE(near(position(hint), canvas(-200, 251)));
    EXPECT_NEAR(hint["scale"][0].number(), kSX, 1e-4);

    // The kit has opened by itself and its button takes presses again.
    Json kit = d.findImage("setting_close.png");
    EXPECT_EQ(kit["tag"].integer(), 5000);
    EXPECT_TRUE(kit["enabled"].boolean());
    EXPECT_TRUE(near(worldCentre(kit), kitButton(st), 0.05));
    EXPECT_NEAR(kit["scale"][0].number(), st.kitScale * kU, 1e-4);
    for (int k = 1; k <= st.toolCount; ++k) {
        Json tool = d.findImage(toolImage(st, k));
        EXPECT_EQ(tool["tag"].integer(), 5000 + k);
        EXPECT_TRUE(tool["visible"].boolean()) << k;
        EXPECT_TRUE(tool["enabled"].boolean()) << k;
        EXPECT_TRUE(near(worldCentre(tool), toolButton(st, k), 0.05)) << k;
        EXPECT_NEAR(tool["scale"][0].number(), st.toolScale * kU, 1e-4);
    }
    Json kitPanel = d.findNode([](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 50; });
    EXPECT_EQ(kitPanel["children"].size(), size_t(st.toolCount + 1));

    // The food button waits off the right edge for 2.1 s.
    Json foodMenu = d.findClass("TovButton");
    EXPECT_EQ(foodMenu["z"].integer(), 20);
    EXPECT_TRUE(near(position(foodMenu), canvas(1000, st.foodY)));
    EXPECT_NEAR(d.findImage("Food_Btn.png")["scale"][0].number(), 0.5 * kU, 1e-4);

    // Settings: home, menu, sound hidden and disabled; next (and previous) and settings usable.
    Json settings = d.findNode([](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 100; });
    std::vector<std::pair<const char*, int>> order = {{"setting_home.png", 1001}, {"setting_menu.png", 1002},
                                                      {"setting_soundon.png", 1003}, {"share_next_btn.png", 1005}};
    if (st.hasPrevious) order.push_back({"share_prev_btn.png", 1006});
    order.push_back({"setting_setting.png", 1000});
    ASSERT_EQ(settings["children"].size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        Json item = settings["children"][i];
        EXPECT_EQ(item["image"].string(), order[i].first);
        EXPECT_EQ(item["tag"].integer(), order[i].second);
        EXPECT_EQ(item["visible"].boolean(), i >= 3) << order[i].first;
        EXPECT_EQ(item["enabled"].boolean(), i >= 3) << order[i].first;
        EXPECT_NEAR(item["scale"][0].number(), kU, 1e-4);
    }
    EXPECT_TRUE(near(worldCentre(settings["children"][3]), nextButton(st), 0.05));
    if (st.hasPrevious) {
        EXPECT_TRUE(near(worldCentre(settings["children"][4]), offset(250, 230), 0.05));
    }
    EXPECT_TRUE(near(worldCentre(settings["children"][order.size() - 1]), kSettingsButton, 0.05));

    // The food popup waits, shrunk to nothing, on the food button.
    for (const char* image : {"playarea_injury_complete_bg.png", "PopUp.png", "PopUpClose.png"}) {
        Json part = d.findImage(image);
        EXPECT_EQ(part["z"].integer(), 60) << image;
        EXPECT_EQ(part["scale"][0].number(), 0) << image;
        EXPECT_TRUE(near(position(part), canvas(1000, st.foodY))) << image;
    }
    for (int i = 0; i < 9; ++i) {
        Json thumb = d.findImage("Food" + std::to_string(i + 1) + "_Thumb.png");
        EXPECT_EQ(thumb["tag"].integer(), 2001 + i);
        EXPECT_FALSE(thumb["enabled"].boolean());
        EXPECT_EQ(thumb["scale"][0].number(), 0);
        EXPECT_TRUE(near(worldCentre(thumb), kThumb[i], 0.05)) << i;
    }
    Json eaten = d.findImage("Food1_Eating.png");
    EXPECT_FALSE(eaten["visible"].boolean());
    EXPECT_TRUE(near(position(eaten), canvas(600, 365)));
    for (const char* puff : {"Fire_Particals.plist", "After_normal_eating_particale.plist"}) {
        EXPECT_FALSE(d.findImage(puff)["visible"].boolean()) << puff;
        EXPECT_TRUE(near(position(d.findImage(puff)), canvas(261, 347))) << puff;
    }
}

TEST_P(StageFrame, RunsItsSchedules) {
    const StageCase& st = GetParam();
    GameRun run = play(toStage(st, 4, Road::StoryTimer) + "wait 45\n");
    ASSERT_EQ(run.status, 0) << run;
    const double start = stageStart(run, st);

    std::vector<double> hungry;
    for (double t : playTimes(run, "Eating .m4a"))
        if (t > start) hungry.push_back(t);
    ASSERT_EQ(hungry.size(), size_t(45.2 / st.hunger)) << run;
    for (size_t i = 0; i < hungry.size(); ++i) EXPECT_NEAR(hungry[i] - start, st.hunger * double(i + 1), 0.05);

    // With nobody touching, one face every 3 s; each but the normal one has the normal face after.
    static const std::set<std::string> kFaces = {"Happy.m4a", "SAD.m4a",     "tired.m4a",
                                                 "hit.m4a",   "oi.m4a",      "Eye Blink.m4a",
                                                 "Confused.m4a", "double eye blink.m4a"};
    int faces = 0;
    for (auto& l : run.lines("sound")) {
        if (l.detail.rfind("play ", 0) != 0 || l.t <= start) continue;
        std::string clip = l.detail.substr(5, l.detail.find(" id=") - 5);
        if (!kFaces.count(clip)) continue;
        ++faces;
        const double age = l.t - start;
        EXPECT_NEAR(age, 3 * std::round(age / 3), 0.05) << clip << " at " << age;
    }
    EXPECT_GE(faces, 10) << run;
    EXPECT_GE(countPlays(run, "Normal.m4a"), faces);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageFrame, ::testing::ValuesIn(kStages), stageName);

// ================================================================================================
// Kit and settings
// ================================================================================================

class StageKit : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageKit, OpensByItselfAndIgnoresPressesWhileOpening) {
    const StageCase& st = GetParam();
    const KitCase& k = st.kit;
    const Point kit = kitButton(st);
    // A press half-way through the opening, then a close and a reopening once it has settled.
    const double ignored = 0.6 + k.opening / 2;
    GameRun run = play(toStage(st, 1) + waitUntil(st, ignored) + tapAt(kit) + "wait " + std::to_string(1.4 - ignored) +
                       "\ndump open\n" + tapAt(kit) + "wait 0.2\ndump closing\nwait 1.5\ndump closed\n" + tapAt(kit) +
                       "wait 1\ndump reopened\n");
    ASSERT_EQ(run.status, 0) << run;
    const double start = stageStart(run, st);

    std::vector<double> presses = stagePlays(run, "button_pressed.m4a", st);
    ASSERT_EQ(presses.size(), size_t(2 * k.pressSounds)) << "the press during the opening finds the kit button disabled\n"
                                                         << run;
    presses.erase(std::unique(presses.begin(), presses.end()), presses.end());
    ASSERT_EQ(presses.size(), 2u) << run;
    EXPECT_GT(presses[0] - start, 0.6 + k.opening);

    // "Medical Box.m4a" by the stage's kit: the opening by itself at 0.6 s, the close press, the
    // reopening press (which always sounds, and opens the kit as well), and each kit_close.
    const double close = presses[0] - start, reopen = presses[1] - start;
    std::vector<double> want;
    if (k.openSound) want.insert(want.end(), {0.6, reopen});
    if (k.settleSound) want.insert(want.end(), {0.6 + k.opening, close + k.closing, reopen + k.opening});
    if (k.buttonCloseSound) want.push_back(close);
    want.push_back(reopen);
    std::sort(want.begin(), want.end());
    std::vector<double> box;
    for (double t : playTimes(run, "Medical Box.m4a"))
        if (t > start) box.push_back(t - start);
    ASSERT_EQ(box.size(), want.size()) << run;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(box[i], want[i], 0.05) << i;

    Json open = run.dump("open");
    for (int k = 1; k <= st.toolCount; ++k) {
        Json tool = open.findImage(toolImage(st, k));
        EXPECT_TRUE(tool["enabled"].boolean()) << k;
        EXPECT_NEAR(worldCentre(tool).first, toolButton(st, k).first, 0.05) << k;
    }
    EXPECT_TRUE(open.findImage("setting_close.png")["enabled"].boolean());

    Json closing = run.dump("closing");
    Json closingKit = closing.findImage("setting_open.png");
    EXPECT_EQ(closingKit["tag"].integer(), 5000);
    EXPECT_FALSE(closingKit["enabled"].boolean());
    for (int k = 1; k <= st.toolCount; ++k)
        EXPECT_FALSE(closing.findImage(toolImage(st, k))["enabled"].boolean()) << k;

    Json closed = run.dump("closed");
    Json kitItem = closed.findImage("setting_close.png");
    EXPECT_TRUE(kitItem["enabled"].boolean());
    EXPECT_TRUE(near(worldCentre(kitItem), kit, 0.05)) << "back from its dip";
    for (int k = 1; k <= st.toolCount; ++k) {
        Json tool = closed.findImage(toolImage(st, k));
        EXPECT_FALSE(tool["visible"].boolean()) << k;
        EXPECT_TRUE(near(worldCentre(tool), offset(st.toolsClosedX, -430), 0.05)) << k;
    }

    Json reopened = run.dump("reopened");
    for (int k = 1; k <= st.toolCount; ++k) {
        Json tool = reopened.findImage(toolImage(st, k));
        EXPECT_TRUE(tool["visible"].boolean() && tool["enabled"].boolean()) << k;
        EXPECT_NEAR(worldCentre(tool).first, toolButton(st, k).first, 0.05) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageKit, ::testing::ValuesIn(kStages), stageName);

class StageSettings : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageSettings, SecondPressWithinASecondIsIgnored) {
    const StageCase& st = GetParam();
    GameRun run = play(toStage(st, 2) + waitUntil(st, 2) + tapAt(kSettingsButton) + "wait 0.5\n" + tapAt(kSettingsButton) +
                       "wait 0.8\ndump open\n" + tapAt(kSettingsButton) + "wait 1.3\ndump closed\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(stagePlays(run, "button_pressed.m4a", st).size(), 2u) << run;

    Json open = run.dump("open");
    const char* items[3] = {"setting_home.png", "setting_menu.png", "setting_soundon.png"};
    for (int i = 0; i < 3; ++i) {
        Json item = open.findImage(items[i]);
        EXPECT_TRUE(item["visible"].boolean()) << items[i];
        EXPECT_TRUE(item["enabled"].boolean()) << items[i];
        EXPECT_TRUE(near(worldCentre(item), dropped(i), 0.05)) << items[i];
    }
    Json closed = run.dump("closed");
    for (int i = 0; i < 3; ++i) {
        Json item = closed.findImage(items[i]);
        EXPECT_FALSE(item["visible"].boolean()) << items[i];
        EXPECT_FALSE(item["enabled"].boolean()) << items[i];
        EXPECT_TRUE(near(worldCentre(item), offset(-220, 360), 0.05)) << items[i];
    }
}

// The scene that next opens.
std::string nextScene(const StageCase& st) { return std::string(st.next).substr(std::string(st.next).rfind(' ') + 1); }

TEST_P(StageSettings, NextWorksFromTheFirstFrame) {
    const StageCase& st = GetParam();
    GameRun run = play(toStage(st, 3) + tapAt(nextButton(st)) + "wait 1\nexpect-scene " + nextScene(st) + "\n");
    ASSERT_EQ(run.status, 0) << run;
    auto entered = run.firstTime("scene", st.scene);
    auto next = run.firstTime("transition", st.next);
    ASSERT_TRUE(entered && next) << run;
    EXPECT_LT(*next - *entered, 0.1);
    EXPECT_TRUE(run.inOrder({{"scene", st.scene},
                             {"sound", "play button_pressed.m4a*"},
                             {"transition", st.next},
                             {"scene", nextScene(st)}}));
}

// The scene next opens leads back too: the back key reaches the host, whose step back returns to
// character selection. A stage's back key stops the sound effects first; the high five after the
// last stage hands the key on with them playing.
TEST_P(StageSettings, BackFromTheNextStageReturnsToCharacterSelection) {
    const StageCase& st = GetParam();
    GameRun run = play(toStage(st, 1) + tapAt(nextButton(st)) + "wait 1\nexpect-scene " + nextScene(st) +
                       "\nback\nwait 0.5\nexpect-scene Lvel_screen\n");
    ASSERT_EQ(run.status, 0) << run;
    const bool nextIsStage =
        std::any_of(std::begin(kStages), std::end(kStages), [&](const StageCase& c) { return nextScene(st) == c.scene; });
    std::vector<std::pair<std::string, std::string>> back = {{"scene", nextScene(st)}, {"host", "getInstance"},
                                                             {"log", "Tested OK"}, {"transition", "none 0 Lvel_screen"}};
    if (nextIsStage) back.insert(back.begin() + 1, {"sound", "stop-all"});
    EXPECT_TRUE(run.inOrder(back));
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
}

TEST_P(StageSettings, SoundButtonSwitchesBothWays) {
    const StageCase& st = GetParam();
    GameRun run = play(toStage(st, 4) + waitUntil(st, 1.5) + tapAt(kSettingsButton) + "wait 1.2\n" + tapAt(dropped(2)) +
                       "wait 0.5\n" + tapAt(dropped(2)) + "wait 0.5\ndump on\n");
    ASSERT_EQ(run.status, 0) << run;
    const double start = stageStart(run, st) + 0.1;  // after its build
    std::vector<std::string> volumes;
    for (auto& l : run.lines("volume"))
        if (l.t > start) volumes.push_back(l.detail);
    char musicOn[32];
    std::snprintf(musicOn, sizeof musicOn, "music %.2f", st.musicOn);
    EXPECT_EQ(volumes, (std::vector<std::string>{"music 0.00", "effects 0.00", musicOn, "effects 1.00"}));
    EXPECT_EQ(run.dump("on").findImage("setting_soundon.png")["tag"].integer(), 1003);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSettings, ::testing::ValuesIn(kStages), stageName);

struct SoundCase {
    const char* name;
    const char* leave;     // which settings item leaves the stage after the switch
    const char* scene;     // where it leads
    const char* transition;
};

class StageSound : public ::testing::TestWithParam<OnStage<SoundCase>> {};

TEST_P(StageSound, OffStaysOffInTheNextScenes) {
    const StageCase& st = std::get<0>(GetParam());
    const SoundCase& c = std::get<1>(GetParam());
    const bool home = std::string(c.leave) == "home";
    const Point leave = home ? dropped(0) : dropped(1);
    const std::string transition = home ? c.transition : st.menuTransition;
    std::string script = toStage(st, 1) + waitUntil(st, 1.5) + tapAt(kSettingsButton) + "wait 1.2\n" + tapAt(dropped(2)) +
                         "wait 0.3\ndump off\n" + tapAt(leave) + "wait 1.5\nexpect-scene " + c.scene + "\n";
    if (std::string(c.scene) == "Lvel_screen")
        script += "units canvas\ntap 368 550\nunits points\nwait 1\ntap 20 460\nexpect-scene Playarea1\nwait 0.5\ndump again\n";
    GameRun run = play(script);
    ASSERT_EQ(run.status, 0) << run;

    Json sound = run.dump("off").findImage("setting_soundof.png");
    EXPECT_EQ(sound["tag"].integer(), 1003);
    EXPECT_TRUE(run.inOrder({{"sound", "play button_pressed.m4a*"},
                             {"volume", "music 0.00"},
                             {"volume", "effects 0.00"},
                             {"volume", "music 0.00"},
                             {"volume", "effects 0.00"},
                             {"transition", transition},
                             {"scene", c.scene}}))
        << run;
    const double switched = *run.firstTime("volume", "effects 0.00");
    std::vector<double> stories;
    for (auto& l : run.lines("scene"))
        if (l.detail == "story_view") stories.push_back(l.t);
    const double second = stories.size() > 1 ? stories[1] : 1e9;
    for (auto& l : run.lines("volume"))
        if (l.t > switched && l.t < second) {
            EXPECT_TRUE(l.detail == "music 0.00" || l.detail == "effects 0.00") << l.t << " " << l.detail;
        }
    if (std::string(c.scene) == "Lvel_screen") {
        ASSERT_EQ(stories.size(), 2u) << run;
        // The second stage sets its volumes from the switch last in its build.
        std::string music, effects;
        for (auto& l : run.lines("volume")) {
            if (l.t < second) continue;
            (l.detail.rfind("music", 0) == 0 ? music : effects) = l.detail;
        }
        EXPECT_EQ(music, "music 0.00");
        EXPECT_EQ(effects, "effects 0.00");
        Json again = run.dump("again");
        ASSERT_EQ(again["scene"].string(), "Playarea1") << run;
        EXPECT_EQ(again.findImage("setting_soundof.png")["tag"].integer(), 1003)
            << "the second stage builds with sound off";
    }
}

INSTANTIATE_TEST_SUITE_P(Stage, StageSound,
                         ::testing::Combine(::testing::ValuesIn(kStages),
                                            ::testing::Values(SoundCase{"menu_then_stage_again", "menu", "Lvel_screen",
                                                                        "(by stage)"},
                                                              SoundCase{"home", "home", "HelloWorld",
                                                                        "SlideInLeft 0.5 HelloWorld"})),
                         [](const auto& info) { return onStageName(info, std::get<1>(info.param).name); });

struct BackCase {
    const char* name;
    double after;  // seconds into the stage
    std::vector<std::string> args;
    const char* input;
    bool handled;  // the stage's back-key handler ran
    bool leaves;   // character selection follows
};

class StageBack : public ::testing::TestWithParam<OnStage<BackCase>> {};

TEST_P(StageBack, ReachesTheHostOnceEnabled) {
    const StageCase& st = std::get<0>(GetParam());
    const BackCase& c = std::get<1>(GetParam());
    GameRun run = play(toStage(st, 1) + waitUntil(st, c.after) + c.input + "wait 0.5\n", c.args);
    ASSERT_EQ(run.status, 0) << run;
    const double start = stageStart(run, st) + 0.1;
    bool stopped = false;
    for (auto& l : run.lines("sound")) stopped = stopped || (l.detail == "stop-all" && l.t > start);
    EXPECT_EQ(run.contains("host", "getInstance"), c.handled) << run;
    EXPECT_EQ(stopped, c.handled);
    EXPECT_EQ(run.contains("scene", "Lvel_screen") && run.contains("log", "Tested OK"), c.leaves) << run;
    if (c.leaves) {
        EXPECT_TRUE(run.inOrder({{"log", "Tested OK"}, {"transition", "none 0 Lvel_screen"}}));
    }
}

// The cases a stage can be reached for: a later stage is 0.5 s old when its transition is over,
// after its back key has been enabled.
std::vector<OnStage<BackCase>> backCases() {
    const BackCase cases[] = {
        BackCase{"before_it_is_enabled", 0.2, {"--host-back", "ignore"}, "back\n", false, false},
        BackCase{"after_0_4_s", 1.0, {"--host-back", "ignore"}, "back\n", true, false},
        BackCase{"host_steps_back", 1.0, {}, "back\n", true, true},
        BackCase{"host_message", 1.0, {"--host-back", "ignore"}, kChangeLabel, false, true}};
    std::vector<OnStage<BackCase>> out;
    for (const StageCase& st : kStages)
        for (const BackCase& c : cases)
            if (c.after >= lead(st)) out.push_back({st, c});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Stage, StageBack, ::testing::ValuesIn(backCases()),
                         [](const auto& info) { return onStageName(info, std::get<1>(info.param).name); });

// Previous opens the stage before, except while the food popup is open and for 0.5 s after it
// closes.
struct PreviousCase {
    const char* name;
    bool popup;        // the food popup opens and closes first
    double afterClose;  // seconds between the close and the press
    bool opens;
};

class StagePrevious : public ::testing::TestWithParam<OnStage<PreviousCase>> {};

TEST_P(StagePrevious, WaitsForTheFoodPopup) {
    const StageCase& st = std::get<0>(GetParam());
    const PreviousCase& c = std::get<1>(GetParam());
    const Point previous = offset(250, 230);
    std::string script = toStage(st, 1) + waitUntil(st, 3.5);
    if (c.popup) {
        script += tapAt(foodButton(st)) + "wait 1.5\n";
        if (c.afterClose >= 0) script += tapAt(kCloseMark) + "wait " + std::to_string(c.afterClose) + "\n";
    }
    GameRun run = play(script + tapAt(previous) + "wait 1.5\n");
    ASSERT_EQ(run.status, 0) << run;
    const std::string transition = std::string("SlideInLeft 0.8 ") + st.before;
    EXPECT_EQ(run.contains("transition", transition), c.opens) << run;
    if (c.opens) {
        EXPECT_TRUE(run.inOrder({{"transition", transition}, {"scene", st.before}}));
    }
}

std::vector<OnStage<PreviousCase>> previousCases() {
    const PreviousCase cases[] = {{"at_once", false, 0, true},
                                  {"popup_open", true, -1, false},
                                  {"just_closed", true, 0.3, false},
                                  {"closed_a_while", true, 0.6, true}};
    std::vector<OnStage<PreviousCase>> out;
    for (const StageCase& st : kStages)
        for (const PreviousCase& c : cases)
            if (st.hasPrevious) out.push_back({st, c});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Stage, StagePrevious, ::testing::ValuesIn(previousCases()),
                         [](const auto& info) { return onStageName(info, std::get<1>(info.param).name); });

class StageTool : public ::testing::TestWithParam<OnStage<int>> {};

TEST_P(StageTool, TakingAToolBlanksItsButtonAndSlidesInItsHint) {
    const StageCase& st = std::get<0>(GetParam());
    const int k = std::get<1>(GetParam());
    GameRun run = play(toStage(st, 1) + waitUntil(st, 1.5) + tapAt(toolButton(st, k)) + "wait 1.2\ndump taken\n" +
                       tapAt(kitButton(st)) + "wait 0.6\ndump back\n");
    ASSERT_EQ(run.status, 0) << run;
    Json taken = run.dump("taken");
    Json blank = taken.findImage("blankbtn.png");
    EXPECT_EQ(blank["tag"].integer(), 5000 + k);
    Json hint = imagePrefix(taken, "hint");
    EXPECT_EQ(hint["image"].string(), "hint" + std::to_string(st.firstToolImage + k - 1) + ".png");
    EXPECT_NEAR(position(hint).first, canvas(145, 0).first, 0.05);
    EXPECT_NEAR(position(hint).second, canvas(0, 251).second, 0.05);
    EXPECT_EQ(hint["actions"].integer(), 1) << "the pulse goes on for ever";
    Json settings = taken.findNode([](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 100; });
    EXPECT_FALSE(settings["visible"].boolean());
    EXPECT_FALSE(settings["enabled"].boolean());
    Json food = taken.findImage("Food_Btn.png");
    EXPECT_FALSE(food["visible"].boolean());
    EXPECT_FALSE(food["enabled"].boolean());

    // A kit press puts the tool back: its button shows again and the hint slides out.
    Json back = run.dump("back");
    EXPECT_EQ(back.findImage(toolImage(st, k))["tag"].integer(), 5000 + k);
    EXPECT_FALSE(back.findImage("blankbtn.png"));
    EXPECT_NEAR(position(imagePrefix(back, "hint")).first, canvas(-200, 0).first, 0.05);
}

std::vector<OnStage<int>> toolCases() {
    std::vector<OnStage<int>> out;
    for (const StageCase& st : kStages)
        for (int k = 1; k <= st.toolCount; ++k) out.push_back({st, k});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Stage, StageTool, ::testing::ValuesIn(toolCases()),
                         [](const auto& info) { return onStageName(info, "tool" + std::to_string(std::get<1>(info.param))); });

// ================================================================================================
// The face
// ================================================================================================

class StageFace : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageFace, DoubleTapWincesOnceUntilTheNormalFace) {
    const StageCase& st = GetParam();
    GameRun run = play(toStage(st, 1) + waitUntil(st, 0.5) + doubleTapAt(kOnFace) + "wait 0.6\n" + doubleTapAt(kOnFace) +
                       "wait 1\n" + doubleTapAt(canvas(700, 650)) + "wait 0.5\n");
    ASSERT_EQ(run.status, 0) << run;
    std::vector<double> hits = playTimes(run, "hit.m4a");
    std::vector<double> normals = playTimes(run, "Normal.m4a");
    ASSERT_EQ(hits.size(), 2u) << run;
    // The first hit's normal face comes 1 s later; only then does a double tap wince again.
    bool normalBetween = false;
    for (double t : normals) normalBetween = normalBetween || (t > hits[0] && t < hits[1]);
    EXPECT_TRUE(normalBetween) << run;
    EXPECT_GT(hits[1] - hits[0], 1.0);
    auto firstNormalAfter = [&](double t) -> double {
        for (double n : normals)
            if (n > t) return n;
        return NAN;
    };
    EXPECT_NEAR(firstNormalAfter(hits[0]) - hits[0], 1.0, 0.05);
}

TEST_P(StageFace, ATouchEndsTheLayersBreathOrRenewsIt) {
    const StageCase& st = GetParam();
    // A tap on the normal face: its end gives the face, hair and front layers 1 s to 1.0, then 1 s
    // to the stage's second scale; the body layer breathes on as before.
    GameRun run = play(toStage(st, 1) + waitUntil(st, 1.0) + tapAt(kOnFace) + "dump up\nwait 1.5\ndump a\nwait 0.5\ndump b\n");
    ASSERT_EQ(run.status, 0) << run;
    const double start = stageStart(run, st);
    const double up = run.dump("up")["t"].number();
    const std::pair<const char*, double> dumps[2] = {{"a", (1.0 + st.strokeBreath) / 2}, {"b", st.strokeBreath}};
    for (const auto& [name, want] : dumps) {
        Json d = run.dump(name);
        Json stage = stageLayer(d, st);
        ASSERT_TRUE(stage) << d;
        SCOPED_TRACE(std::string("dump ") + name + ", " + std::to_string(d["t"].number() - up) + " s after the touch");
        for (int i = 2; i <= 4; ++i) {
            EXPECT_NEAR(stage["children"][i]["scale"][0].number(), want, 1e-3) << i;
            EXPECT_EQ(stage["children"][i]["actions"].integer(), 1) << i;
        }
        EXPECT_NEAR(stage["children"][1]["scale"][0].number(), breath(d["t"].number() - start, 1.005), 3e-4);
    }
}

TEST_P(StageFace, AHeldTouchStopsTheBreathOnlyWhereTheStageSaysSo) {
    const StageCase& st = GetParam();
    // The layers grow from 1.0 towards their peak between 1 s and 2 s of the stage's age.
    GameRun run = play(toStage(st, 1) + waitUntil(st, 1.5) + "down 0 " + at(kOnFace) +
                       "\nframes 1\ndump a\nwait 0.5\ndump b\nup 0 " + at(kOnFace) + "\n");
    ASSERT_EQ(run.status, 0) << run;
    const double start = stageStart(run, st);
    Json a = stageLayer(run.dump("a"), st), b = stageLayer(run.dump("b"), st);
    ASSERT_TRUE(a && b) << run;
    const double ageB = run.dump("b")["t"].number() - start;
    for (int i = 2; i <= 4; ++i) {
        const double at = a["children"][i]["scale"][0].number(), bt = b["children"][i]["scale"][0].number();
        if (st.touchStopsBreathing)
            EXPECT_NEAR(bt, at, 1e-6) << "layer " << i << " stands still under the finger";
        else
            EXPECT_NEAR(bt, breath(ageB, i == 4 ? 1.01 : 1.005), 3e-4) << "layer " << i << " breathes on";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageFace, ::testing::ValuesIn(kStages), stageName);

struct FollowCase {
    const char* name;
    int character;
    bool expressionFirst;  // a hit is showing when the finger comes
};

class StageFollow : public ::testing::TestWithParam<OnStage<FollowCase>> {};

TEST_P(StageFollow, FaceFollowsOnlyTheNormalFace) {
    const StageCase& st = std::get<0>(GetParam());
    const FollowCase& c = std::get<1>(GetParam());
    const Point finger = canvas(600, 850), further = canvas(650, 900);
    std::string script = toStage(st, c.character) + waitUntil(st, 0.5);
    // The hit's actions are over 0.2 s after it and its normal face comes 1 s after it: the finger
    // comes and goes in between. A glide takes 0.5 s, and the double tap's own glides outlast
    // the taps, so the dump before waits for them.
    if (c.expressionFirst) script += doubleTapAt(kOnFace) + "wait 0.6\n";
    script += "dump before\ndown 0 " + at(finger) + "\nwait 0.55\ndump glided\nmove 0 " + at(further) +
              "\nframes 2\ndump during\nup 0 " + at(further) + "\n";
    GameRun run = play(script);
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(countPlays(run, "hit.m4a"), c.expressionFirst ? 1 : 0);

    Json before = run.dump("before"), during = run.dump("during");
    const int n = c.character;
    std::vector<std::pair<std::string, Json>> parts;
    for (int i = 2; i <= 4; ++i) parts.push_back({"layer " + std::to_string(i), stageLayer(before, st)["children"][i]});
    std::vector<Json> now;
    for (int i = 2; i <= 4; ++i) now.push_back(stageLayer(during, st)["children"][i]);
    std::vector<std::string> images = {character("Char%d_Eyeball_r.png", n), character("Char%d_Eyeball_l.png", n)};
    for (auto& image : images) {
        parts.push_back({image, before.findImage(image)});
        now.push_back(during.findImage(image));
    }
    parts.push_back({"lips", imagePrefix(before, character("Char%d_Lips", n))});
    now.push_back(imagePrefix(during, character("Char%d_Lips", n)));

    const bool frog = n == 2 || n == 4;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& what = parts[i].first;
        const bool moves = !c.expressionFirst && !(what == images[1] && !frog) && !(what == "lips" && frog);
        Point was = position(parts[i].second), is = position(now[i]);
        if (moves)
            EXPECT_FALSE(near(is, was, 0.05)) << what << " follows the finger";
        else
            EXPECT_TRUE(near(is, was, 1e-3)) << what;
    }
    if (!c.expressionFirst) {
        // The touch's start glides the three layers from their rest (0, 0) by finger x factor.
        const double frogGlide[3] = {0.01, 0.01, 0.02};
        Json glided = stageLayer(run.dump("glided"), st);
        for (int i = 0; i < 3; ++i) {
            const double k = frog ? frogGlide[i] : st.glide[i];
            EXPECT_TRUE(near(position(glided["children"][i + 2]), {finger.first * k, finger.second * k}, 1e-3))
                << "layer " << i + 2;
        }
        // The face layer, set at once by the move: rest (0, 0) + finger x factor.
        const double k = frog ? 0.01 : 0.005;
        EXPECT_TRUE(near(position(now[0]), {further.first * k, further.second * k}, 1e-3));
    }
}

INSTANTIATE_TEST_SUITE_P(Stage, StageFollow,
                         ::testing::Combine(::testing::ValuesIn(kStages),
                                            ::testing::Values(FollowCase{"profile_normal", 1, false},
                                                              FollowCase{"profile_hit", 1, true},
                                                              FollowCase{"frog_normal", 2, false},
                                                              FollowCase{"frog_hit", 2, true})),
                         [](const auto& info) { return onStageName(info, std::get<1>(info.param).name); });

// Rest points (layout units) as the stage places the parts.
struct Rest {
    Point ear1, ear2, face, hair, whiteL, whiteR, ballL, ballR, lidL, lidR, lips;
    Point body, overlay, gear1, gear2, cap;
};
const Rest kRest[4] = {
    {{537, 450}, {536, 460}, {350, 317}, {421, 664}, {297, 510}, {451, 604}, {295, 512}, {441, 598}, {294, 521},
     {445, 594}, {281, 363}, {350, 317}, {}, {176, 439}, {347, 315}, {}},
    {{541, 512}, {536, 523}, {377, 589}, {423, 488}, {234, 661}, {456, 675}, {232, 673}, {454, 695}, {231, 655},
     {450, 687}, {343, 468}, {427, 202}, {372, 573}, {232, 617}, {397, 597}, {378, 840}},
    {{558, 390}, {545, 399}, {325, 382}, {433, 408}, {}, {462, 563}, {}, {448, 568}, {}, {461, 575}, {302, 322},
     {339, 365}, {}, {467, 790}, {}, {}},
    {{541, 499}, {532, 502}, {331, 550}, {353, 736}, {177, 634}, {445, 683}, {184, 650}, {449, 695}, {194, 636},
     {445, 687}, {296, 457}, {419, 192}, {338, 542}, {200, 608}, {378, 591}, {}},
};

class StageRig : public ::testing::TestWithParam<OnStage<int>> {};

TEST_P(StageRig, EveryPartRestsOnItsPoint) {
    const StageCase& st = std::get<0>(GetParam());
    const int n = std::get<1>(GetParam());
    const std::string shot = outputFile(std::string(st.shots) + "_character" + std::to_string(n) + ".png");
    GameRun run = play(toStage(st, n) + "wait 1\ndump d\nscreenshot " + shot + "\n");
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    Json stage = stageLayer(d, st);
    const Rest& r = kRest[n - 1];
    const bool frog = n == 2 || n == 4;

    struct Part {
        std::string image;
        int layer;  // 1 body, 2 face, 3 hair, 4 front
        int z;
        Point rest;
        double sx, sy;
    };
    const double cs[2] = {kSX, kSY};
    const double ear[2] = {st.earScale > 0 ? st.earScale * kSX : kSX, st.earScale > 0 ? st.earScale * kSX : kSY};
    std::vector<Part> parts = {
        {character("character%d_body.png", n), 1, 0, r.body, cs[0], cs[1]},
        {character("character%d_right_ear1.png", n), 4, 4, r.ear1, ear[0], ear[1]},
        {"character1_right_ear3.png", 4, 5, st.ear2Away ? st.ear2Away[n - 1] : r.ear2, ear[0], ear[1]},
        {character("Char%d_Face.png", n), 2, 0, r.face, cs[0], cs[1]},
        {character("Char%d_Hair.png", n), 3, 0, r.hair, cs[0], cs[1]},
        {character("Char%d_Eye_White_Part_R.png", n), 4, 0, r.whiteR, kU, kU},
        {character("Char%d_Eyeball_r.png", n), 4, 0, r.ballR, kU, kU},
        {character("Char%d_EyeClose5_R.png", n), 4, 0, r.lidR, kU, kU},
        {character("Char%d_Lips14.png", n), frog ? 2 : 1, frog ? 0 : 10, r.lips, kU, kU},
    };
    if (frog) {
        parts.push_back({character("Char%d_Face1.png", n), 2, 10, r.overlay, cs[0], cs[1]});
        parts.push_back({character("Char%d_Eye_White_Part_L.png", n), 2, 0, r.whiteL, kU, kU});
        parts.push_back({character("Char%d_Eyeball_l.png", n), 2, 0, r.ballL, kU, kU});
        parts.push_back({character("Char%d_EyeClose5_L.png", n), 2, 0, r.lidL, kU, kU});
        parts.push_back({character("Char%d_Goggles.png", n), 2, 0, r.gear1, cs[0], cs[1]});
        parts.push_back({character("Char%d_Goggles1.png", n), 4, 3, r.gear2, cs[0], cs[1]});
    }
    if (n == 1) {
        parts.push_back({"Char1_Goggles.png", 2, 20, r.gear1, cs[0], cs[1]});
        parts.push_back({"Char1_Goggles1.png", 4, 0, r.gear2, cs[0], cs[1]});
    }
    if (n == 2) parts.push_back({"char2_cap_1.png", 3, 0, r.cap, cs[0], cs[1]});
    if (n == 3) parts.push_back({"char3_cap.png", 3, 20, r.gear1, cs[0], cs[1]});

    for (const Part& p : parts) {
        Json layer = stage["children"][p.layer];
        Json node = layer.findNode([&](const Json& j) { return j["image"].string() == p.image; });
        ASSERT_TRUE(node) << p.image << " on layer " << p.layer << "\n" << layer;
        // A point far outside the window is as exact as a float that large.
        const Point want = canvas(p.rest.first, p.rest.second);
        const double tolerance = std::max(1e-3, 1e-6 * std::max(std::fabs(want.first), std::fabs(want.second)));
        EXPECT_TRUE(near(position(node), want, tolerance)) << p.image;
        EXPECT_EQ(node["z"].integer(), p.z) << p.image;
        EXPECT_NEAR(node["scale"][0].number(), p.sx, 1e-4) << p.image;
        EXPECT_NEAR(node["scale"][1].number(), p.sy, 1e-4) << p.image;
        EXPECT_TRUE(node["visible"].boolean()) << p.image;
    }
    for (const char* ear : {"character%d_right_ear1.png", "character1_right_ear3.png"}) {
        Json e = d.findImage(character(ear, n));
        EXPECT_NEAR(e["anchor"][0].number(), 0.2, 1e-6);
        EXPECT_NEAR(e["anchor"][1].number(), 0.2, 1e-6);
    }
    if (!frog) {
        // In profile: the left eye is built but stays far outside the window.
        for (const char* image : {"Char%d_Eye_White_Part_L.png", "Char%d_Eyeball_l.png", "Char%d_EyeClose2_L.png"}) {
            Json part = d.findImage(character(image, n));
            ASSERT_TRUE(part) << image;
            EXPECT_GT(part["world"][1].number(), 1e6) << image;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(shot));
}

INSTANTIATE_TEST_SUITE_P(Stage, StageRig, ::testing::Combine(::testing::ValuesIn(kStages), ::testing::Values(1, 2, 3, 4)),
                         [](const auto& info) {
                             return onStageName(info, "character" + std::to_string(std::get<1>(info.param)));
                         });

class StageProfile : public ::testing::TestWithParam<OnStage<int>> {};

TEST_P(StageProfile, LeftEyeNeverMovesThroughTheIdleFaces) {
    const StageCase& st = std::get<0>(GetParam());
    const int n = std::get<1>(GetParam());
    // Dumps every 0.35 s through 45 s of idle faces, with a drag on the face, a double tap and a
    // look at the food now and then.
    // The faces are drawn at random, and every stage and character draws differently on its way
    // there: each run uses a seed whose draws show every face within it.
    const int samples = 130;
    const char* profileSeed = st.profileSeed[n == 3];
    const std::vector<std::string> seed =
        *profileSeed ? std::vector<std::string>{"--seed", profileSeed} : std::vector<std::string>{};
    std::string script = toStage(st, n);
    for (int i = 0; i < samples; ++i) {
        script += "wait 0.35\ndump -\n";
        if (i == 20 || i == 100) script += "drag 100 200 250 380 0.4 8\n";
        if (i == 40) script += doubleTapAt(kOnFace);
        if (i == 70) script += tapAt(foodButton(st)) + "wait 1.5\n" + tapAt(kCloseMark);
    }
    GameRun run = play(script, seed);
    ASSERT_EQ(run.status, 0) << run;
    std::vector<Json> dumps = run.stdoutDumps();
    ASSERT_EQ(dumps.size(), size_t(samples));

    std::set<std::string> faces;
    for (auto& l : run.lines("sound"))
        if (l.detail.rfind("play ", 0) == 0) faces.insert(l.detail.substr(5, l.detail.find(" id=") - 5));
    for (const char* clip : {"Happy.m4a", "SAD.m4a", "tired.m4a", "hit.m4a", "oi.m4a", "Eye Blink.m4a",
                             "Confused.m4a", "double eye blink.m4a"})
        EXPECT_TRUE(faces.count(clip)) << clip << " did not come up; the run proves less than it should";

    const std::string left[3] = {character("Char%d_Eye_White_Part_L.png", n), character("Char%d_Eyeball_l.png", n),
                                 character("Char%d_EyeClose2_L.png", n)};
    const Json first = dumps.front();
    for (const std::string& image : left) {
        Json start = first.findImage(image);
        ASSERT_TRUE(start) << image;
        for (size_t i = 0; i < dumps.size(); ++i) {
            Json part = dumps[i].findImage(image);
            ASSERT_TRUE(part) << image << " changed its image by dump " << i;
            EXPECT_EQ(part["position"].text(), start["position"].text()) << image << " dump " << i;
            EXPECT_EQ(part["scale"].text(), start["scale"].text()) << image << " dump " << i;
            EXPECT_EQ(part["visible"].boolean(), start["visible"].boolean()) << image << " dump " << i;
            EXPECT_EQ(part["actions"].integer(), 0) << image << " dump " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stage, StageProfile, ::testing::Combine(::testing::ValuesIn(kStages), ::testing::Values(1, 3)),
                         [](const auto& info) {
                             return onStageName(info, "character" + std::to_string(std::get<1>(info.param)));
                         });

// ================================================================================================
// Feeding
// ================================================================================================

struct FeedCase {
    const char* name;
    int character;
    int food;  // 1..9
    double atMouth, belch;
    const char* clip;
    const char* puff;
};

class StageFeeding : public ::testing::TestWithParam<OnStage<FeedCase>> {};

TEST_P(StageFeeding, FollowsItsTimeline) {
    const StageCase& st = std::get<0>(GetParam());
    const FeedCase& c = std::get<1>(GetParam());
    const std::string prefix = std::string(st.before).empty() ? "" : std::string(st.shots) + "_";
    const std::string shot = outputFile(prefix + "food_popup_" + c.name + ".png");
    GameRun run = play(toStage(st, c.character) + waitUntil(st, 3.5) + tapAt(foodButton(st)) + "wait 1.6\ndump open\nscreenshot " +
                       shot + "\n" + tapAt(kThumb[c.food - 1]) +
                       "wait 0.6\ndump t0.6\nwait 2.3\ndump t2.9\nwait 0.2\ndump t3.1\nwait 1.8\ndump t4.9\nwait "
                       "0.2\ndump t5.1\n");
    ASSERT_EQ(run.status, 0) << run;

    Json open = run.dump("open");
    for (int i = 0; i < 9; ++i) {
        Json thumb = open.findImage("Food" + std::to_string(i + 1) + "_Thumb.png");
        EXPECT_TRUE(thumb["enabled"].boolean()) << i;
        EXPECT_NEAR(thumb["scale"][0].number(), kSX, 1e-4) << i;
    }
    EXPECT_TRUE(near(position(open.findImage("PopUp.png")), canvas(384, 512)));
    EXPECT_TRUE(near(position(open.findImage("PopUpClose.png")), kCloseMark));
    Json settings = open.findNode([](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 100; });
    EXPECT_FALSE(settings["visible"].boolean());
    EXPECT_FALSE(open.findClass("TovButton")["visible"].boolean());
    EXPECT_TRUE(std::filesystem::exists(shot));

    std::vector<double> clip = stagePlays(run, c.clip, st);
    ASSERT_EQ(clip.size(), 1u) << run;
    const double t0 = clip[0];
    std::vector<double> swallow = stagePlays(run, "Swallow.m4a", st), belch = stagePlays(run, "Belch.m4a", st);
    ASSERT_EQ(swallow.size(), 1u);
    ASSERT_EQ(belch.size(), 1u);
    EXPECT_NEAR(swallow[0] - t0, c.atMouth, 0.05);
    EXPECT_NEAR(belch[0] - t0, c.belch, 0.05);
    EXPECT_TRUE(run.inOrder({{"sound", "play button_pressed.m4a*"}, {"sound", std::string("play ") + c.clip + "*"}}));

    const std::string eatenImage = "Food" + std::to_string(c.food) + "_Eating.png";
    Json early = run.dump("t0.6");
    Json eaten = early.findImage(eatenImage);
    EXPECT_TRUE(eaten["visible"].boolean());
    EXPECT_GT(eaten["scale"][0].number(), 0.0);
    EXPECT_FALSE(early.findImage("Food1_Thumb.png")["enabled"].boolean()) << "the popup closed at 0 s";
    EXPECT_TRUE(early.findNode([](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 100; })
                    ["visible"]
                        .boolean());

    EXPECT_EQ(run.dump("t2.9").findImage(eatenImage)["scale"][0].number(), 0) << "shrunk to nothing by 2.8 s";
    const bool shown[4] = {false, true, true, false};
    const char* names[4] = {"t2.9", "t3.1", "t4.9", "t5.1"};
    const char* other = std::string(c.puff) == "Fire_Particals.plist" ? "After_normal_eating_particale.plist"
                                                                       : "Fire_Particals.plist";
    for (int i = 0; i < 4; ++i) {
        Json d = run.dump(names[i]);
        EXPECT_EQ(d.findImage(c.puff)["visible"].boolean(), shown[i]) << names[i];
        EXPECT_FALSE(d.findImage(other)["visible"].boolean()) << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stage, StageFeeding,
    ::testing::Combine(::testing::ValuesIn(kStages),
                       ::testing::Values(FeedCase{"chilli_character1", 1, 1, 1.5, 2.8, "Chilli.m4a", "Fire_Particals.plist"},
                                         FeedCase{"donut_character2", 2, 5, 1.0, 2.3, "choclatey donuts.m4a",
                                                  "After_normal_eating_particale.plist"},
                                         FeedCase{"cake_character4", 4, 9, 1.0, 2.3, "wow sweet cake.m4a",
                                                  "After_normal_eating_particale.plist"})),
    [](const auto& info) { return onStageName(info, std::get<1>(info.param).name); });

struct CloseCase {
    const char* name;
    double after;       // seconds after the popup opened
    bool thumbsGrowing;  // the thumbnails had started to grow
};

class StagePopupClose : public ::testing::TestWithParam<OnStage<CloseCase>> {};

TEST_P(StagePopupClose, ClosesWhileTheThumbnailsGrow) {
    const StageCase& st = std::get<0>(GetParam());
    const CloseCase& c = std::get<1>(GetParam());
    GameRun run = play(toStage(st, 3) + waitUntil(st, 3.5) + tapAt(foodButton(st)) + "wait " + std::to_string(c.after) +
                       "\ndump before\n" + tapAt(kCloseMark) + "wait 1.8\ndump closed\nwait 1.5\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(stagePlays(run, "button_pressed.m4a", st).size(), 2u) << "open and close\n" << run;

    Json before = run.dump("before");
    double grown = before.findImage("Food5_Thumb.png")["scale"][0].number();
    if (c.thumbsGrowing) {
        EXPECT_GT(grown, 0.05);
        EXPECT_LT(grown, 1.1 * kU);
    } else {
        EXPECT_EQ(grown, 0);
    }
    Json closed = run.dump("closed");
    for (int i = 0; i < 9; ++i) {
        Json thumb = closed.findImage("Food" + std::to_string(i + 1) + "_Thumb.png");
        EXPECT_EQ(thumb["scale"][0].number(), 0) << i;
        EXPECT_FALSE(thumb["enabled"].boolean()) << i;
    }
    for (const char* image : {"playarea_injury_complete_bg.png", "PopUp.png", "PopUpClose.png"})
        EXPECT_EQ(closed.findImage(image)["scale"][0].number(), 0) << image;
    Json settings = closed.findNode([](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 100; });
    EXPECT_TRUE(settings["visible"].boolean() && settings["enabled"].boolean());
    Json kit = closed.findNode([](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 50; });
    EXPECT_TRUE(kit["visible"].boolean() && kit["enabled"].boolean());
    Json menu = closed.findClass("TovButton");
    EXPECT_TRUE(menu["visible"].boolean() && menu["enabled"].boolean());
    EXPECT_TRUE(near(position(menu), kFoodButtonBack, 0.05));
    EXPECT_TRUE(closed.findImage("Food_Btn.png")["enabled"].boolean());

    // The happy face holds while the popup is open; the idle faces come back 3 s after closing.
    std::vector<double> presses = stagePlays(run, "button_pressed.m4a", st);
    ASSERT_EQ(presses.size(), 2u);
    int whileOpen = 0, after = 0;
    for (auto& l : run.lines("sound")) {
        if (l.detail.rfind("play ", 0) != 0 || l.detail.rfind("play button_pressed", 0) == 0) continue;
        if (l.t > presses[0] && l.t < presses[1] && l.detail.rfind("play Happy.m4a", 0) != 0) ++whileOpen;
        if (l.t > presses[1]) ++after;
    }
    EXPECT_EQ(whileOpen, 0) << run;
    EXPECT_GE(after, 1) << run;
}

INSTANTIATE_TEST_SUITE_P(Stage, StagePopupClose,
                         ::testing::Combine(::testing::ValuesIn(kStages),
                                            ::testing::Values(CloseCase{"before_they_start", 0.6, false},
                                                              CloseCase{"half_grown", 1.1, true})),
                         [](const auto& info) { return onStageName(info, std::get<1>(info.param).name); });

}  // namespace
