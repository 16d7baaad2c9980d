// The wordless guide through the harness: what the pointing hand shows in each scene and state,
// when it comes (5 s without a touch) and goes (the next touch), that it changes nothing a child
// hears or touches (the same run with the guide turned off logs and dumps the same), the parent's
// "IsGuideOff", and the sound switch that lasts from one launch to the next.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Screen.h"

using namespace scenario;

namespace {

RunOptions inScene(const std::string& scene, int character, std::vector<std::string> extra = {}) {
    RunOptions o;
    o.args = {"--start-scene", scene, "--character", std::to_string(character)};
    o.args.insert(o.args.end(), extra.begin(), extra.end());
    return o;
}

std::vector<std::string> guideLines(const GameRun& run) {
    std::vector<std::string> out;
    for (const LogLine& l : run.lines("guide")) out.push_back(l.detail);
    return out;
}

// The last "guide show" image, or "" when the hand is not up at the end of the run.
std::string shownAtEnd(const GameRun& run) {
    const std::vector<std::string> g = guideLines(run);
    if (g.empty() || g.back().rfind("show ", 0) != 0) return "";
    return g.back().substr(5);
}

// Kit slot k's button once the kit is open, on stages 2 to 4.
Point toolButton(int k) {
    const double x[4] = {-130, -10, 110, 230};
    return offset(x[k - 1], -430);
}
const Point kKitButton = offset(-260, -380);
const Point kFree{160, 90};  // no button, no problem

// A finger stroke of moves move events, held on one point (a tool's business end on a problem).
std::string rub(Point finger, int moves) {
    return pressAlong(kFree, repeatedPoint(finger, moves)) + "wait 0.5\n";
}
Point minus(Point a, Point b) { return {a.first - b.first, a.second - b.second}; }
Point units(double x, double y) { return {x * kW / 768, y * kH / 1024}; }

// Stage 2, character 1, every problem treated: the spray on injury 4, the remover on the pimple,
// the laser on the one ulcer, the cotton on ear 2 (finger offsets to each tool's business end).
std::string stage2AllTreated() {
    std::string s = "wait 1.5\n";
    s += tapAt(toolButton(1)) + "wait 0.5\n" + rub(minus(canvas(455, 435), units(120, 110)), 130) +
         "wait 0.5\n";
    s += tapAt(toolButton(2)) + "wait 0.5\n" + rub(minus(canvas(117, 586), units(0, 220)), 55) + "wait 0.5\n";
    s += tapAt(toolButton(3)) + "wait 0.5\n" + rub(minus(canvas(426, 335), units(0, 250)), 55) + "wait 0.5\n";
    return s;
}

struct TargetCase {
    const char* name;
    const char* scene;
    int character;
    std::string steps;   // after the scene's start, before the idle wait
    const char* points;  // the image the hand points at
};
std::ostream& operator<<(std::ostream& os, const TargetCase& c) { return os << c.name; }

// Stage 1's kit, and the brush's strokes that show every teeth bubble of character 1 (its head
// sits this far from the finger), after which the glass waits at the right edge.
Point stage1Tool(int k) {
    const double x[5] = {-170, -70, 30, 150, 265};
    return offset(x[k - 1], -430);
}
std::string brushTheTeeth() {
    const Point bubbles[10] = {{203, 357}, {218, 344}, {234, 356}, {357, 380}, {266, 360},
                               {279, 344}, {288, 361}, {248, 346}, {311, 366}, {319, 350}};
    std::vector<Point> path;
    for (const Point& b : bubbles)
        for (int i = 0; i < 52; ++i) path.push_back(minus(canvas(b), {-200 * kW / 768, -30 * kH / 1024}));
    return "wait 1.5\n" + tapAt(stage1Tool(4)) + "wait 0.5\n" + pressAlong(kFree, path) + "wait 0.5\n";
}

const std::vector<TargetCase>& targetCases() {
    static const std::vector<TargetCase> cases = {
        // Stage 1: the spray first; at a germ, the can that a tap fires; after brushing, the glass.
        {"Stage1Fresh", "Playarea1", 1, "", "iteam_btn_1.png"},
        {"Stage1KitClosed", "Playarea1", 1, "wait 1.5\n" + tapAt(offset(-280, -380)), "setting_close.png"},
        {"Stage1SprayAtAGerm", "Playarea1", 1,
         "wait 1.5\n" + tapAt(stage1Tool(1)) + "wait 0.5\n" +
             pressAlong(kFree, {minus(canvas(191, 590), {-15 * kW / 768, 100 * kW / 768})}),
         "germs_pest.png"},
        {"Stage1GlassAfterBrushing", "Playarea1", 1, brushTheTeeth(), "water_glass1.png"},
        {"Stage1DropperAtTheEar", "Playarea1", 1,
         "wait 1.5\n" + tapAt(stage1Tool(5)) + "wait 0.5\n" + pressAlong(kFree, {canvas(579, 714)}),
         "droper_1.png"},
        // Stage 2: the kit opens by itself; its first tool's problem (red injury 4) is on the face.
        {"Stage2Fresh", "Playarea2", 2, "", "iteam_btn_6.png"},
        {"Stage2KitClosed", "Playarea2", 2, "wait 1.5\n" + tapAt(kKitButton), "setting_close.png"},
        {"Stage2ToolOutShowsItsProblem", "Playarea2", 2, "wait 1.5\n" + tapAt(toolButton(1)),
         "red_injury_4.png"},
        {"Stage2SprayedGoesOnToThePimple", "Playarea2", 1,
         "wait 1.5\n" + tapAt(toolButton(1)) + "wait 0.5\n" +
             rub(minus(canvas(455, 435), units(120, 110)), 130),
         "iteam_btn_7.png"},
        {"Stage2OnlyTheEarLeft", "Playarea2", 1, stage2AllTreated(), "iteam_btn_9.png"},
        // Stage 3: the band-aid first; while the picker is up, its designs.
        {"Stage3Fresh", "Playarea3", 2, "", "iteam_btn_10.png"},
        {"Stage3PickerUp", "Playarea3", 1,
         "wait 1.5\n" + tapAt(toolButton(1)) + "wait 0.5\n" + pressAlong({160, 200}, {canvas(231, 518)}),
         "bandaid_thumb_1.png"},
        {"PickerAlone", "BandaidGlobalView", 1, "", "bandaid_thumb_1.png"},
        // Stage 4: the soap on the dirty face, then the shower once there is lather.
        {"Stage4Fresh", "Playarea4", 2, "", "iteam_btn_14.png"},
        {"Stage4SoapOutShowsTheFace", "Playarea4", 2, "wait 1.5\n" + tapAt(toolButton(1)), "Char2_Face.png"},
        {"Stage4LatherWantsTheShower", "Playarea4", 1,
         "wait 1.5\n" + tapAt(toolButton(1)) + "wait 0.5\n" +
             pressAlong(kFree, {canvas(300, 560), canvas(380, 600), canvas(460, 560), canvas(380, 520),
                                canvas(300, 560), canvas(380, 600), canvas(460, 560), canvas(380, 520)}),
         "iteam_btn_15.png"},
        // The high five's hand, the paint scene's colour strip.
        {"HighFive", "give_me_high_five", 3, "", "playarea_giveme_hand.png"},
        {"PaintScene", "Design", 4, "", "pencil-icon02.png"},
    };
    return cases;
}

class GuideTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(GuideTargets, PointsAtTheNextStep) {
    const TargetCase& c = GetParam();
    GameRun run = play(c.steps + "wait 6\ndump d\n", inScene(c.scene, c.character));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(shownAtEnd(run), c.points) << run;
    // The hand is the only thing added, a plain sprite on top of the scene.
    Json hand = run.dump("d").findImage("guide_hand.png");
    ASSERT_TRUE(hand) << run.dump("d");
    EXPECT_TRUE(hand["children"].size() == 0);
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
}

INSTANTIATE_TEST_SUITE_P(Scenes, GuideTargets, ::testing::ValuesIn(targetCases()),
                         [](const ::testing::TestParamInfo<TargetCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// When it comes and goes
// ---------------------------------------------------------------------------------------------

TEST(Guide, ComesAfterFiveSecondsWithoutATouchAndGoesAtTheNext) {
    // A touch at 2 s restarts the wait; a finger held down is no idle time at all.
    GameRun run = play(
        "wait 2\ntap 160 90\nwait 4.9\ndump before\nwait 0.2\n"  // shown at 7.02
        "down 0 160 90\nwait 7\nup 0 160 90\nwait 4.9\ndump after\nwait 0.2\ntap 160 90\nwait 0.5\n",
        inScene("Playarea2", 2));
    ASSERT_EQ(run.status, 0) << run;
    auto g = run.lines("guide");
    ASSERT_EQ(g.size(), 4u) << run;
    EXPECT_EQ(g[0].detail, "show iteam_btn_6.png");
    EXPECT_NEAR(g[0].t, 2.017 + 5, 0.02);
    EXPECT_EQ(g[1].detail, "hide");
    EXPECT_NEAR(g[1].t, 7.15, 0.02) << "the next touch sends it away";
    EXPECT_EQ(g[2].detail, "show iteam_btn_6.png");
    EXPECT_NEAR(g[2].t, 14.133 + 5, 0.03) << "counted from the finger's lift";
    EXPECT_EQ(g[3].detail, "hide");
    EXPECT_FALSE(run.dump("before").findImage("guide_hand.png"));
    EXPECT_FALSE(run.dump("after").findImage("guide_hand.png"));
}

TEST(Guide, PaintSceneShowsItOnceAVisit) {
    GameRun run = play("wait 6\ntap 160 300\nwait 12\n", inScene("Design", 1));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(guideLines(run), (std::vector<std::string>{"show pencil-icon02.png", "hide"})) << run;
}

TEST(Guide, WaitsWhileTheFoodPopupIsOpen) {
    // The food button has come in by 3.5 s.
    GameRun run = play("wait 3.5\n" + tapAt(canvas(645, 200)) + "wait 8\n", inScene("Playarea2", 2));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(guideLines(run).empty()) << run;
}

// ---------------------------------------------------------------------------------------------
// Silent and out of the way: with the guide turned off the same touches do the same things
// ---------------------------------------------------------------------------------------------

struct QuietCase {
    const char* name;
    const char* scene;
    int character;
    std::string script;  // idles until the hand is up, then touches what it points at
};

class GuideIsInvisibleToPlay : public ::testing::TestWithParam<QuietCase> {};

// The log without the guide's lines, the run's own folder taken out of paths.
std::vector<std::string> withoutGuide(const GameRun& run) {
    std::vector<std::string> out;
    for (const LogLine& l : run.log) {
        if (l.kind == "guide") continue;
        std::string line = std::to_string(l.t) + " " + l.kind + " " + l.detail;
        for (size_t at; (at = line.find(run.dir)) != std::string::npos;)
            line.replace(at, run.dir.size(), "RUN");
        out.push_back(line);
    }
    return out;
}

TEST_P(GuideIsInvisibleToPlay, SameSoundsAndSceneAsWithoutIt) {
    const QuietCase& c = GetParam();
    const std::string script = c.script + "dump end\n";
    GameRun on = play(script, inScene(c.scene, c.character));
    GameRun off = play(script, inScene(c.scene, c.character, {"--set", "IsGuideOff=1"}));
    ASSERT_EQ(on.status, 0) << on;
    ASSERT_EQ(off.status, 0) << off;
    EXPECT_GE(on.lines("guide").size(), 2u) << "the hand came and went: " << on;
    EXPECT_TRUE(off.lines("guide").empty()) << off;
    // No sound, no music, no volume, nothing else: the logs differ only by the guide's lines.
    EXPECT_EQ(withoutGuide(on), withoutGuide(off));
    // Nothing of the scene was moved, hidden or left behind.
    EXPECT_EQ(on.dump("end")["root"].text(), off.dump("end")["root"].text());
}

const QuietCase kQuiet[] = {
    // The tap lands on the tool button under the hand and takes the tool; the stroke goes on.
    {"Stage2TakesTheToolUnderTheHand", "Playarea2", 2,
     "wait 6\n" + tapAt(toolButton(1)) + "wait 0.5\n" + rub(minus(canvas(295, 613), units(120, 110)), 40) +
         "wait 6\n" + tapAt(kFree) + "wait 1\n"},
    {"HighFiveThroughTheHand", "give_me_high_five", 1, "wait 6\ntap 161 75\nwait 3\n"},
    {"PickerDesignUnderTheHand", "BandaidGlobalView", 1, "wait 6\n" + tapAt(canvas(198, 649)) + "wait 2\n"},
    {"PaintStripUnderTheHand", "Design", 1, "wait 6\ntap 60 80\nwait 1\ndrag 100 300 200 350 0.5\nwait 1\n"},
};

INSTANTIATE_TEST_SUITE_P(Scenes, GuideIsInvisibleToPlay, ::testing::ValuesIn(kQuiet),
                         [](const ::testing::TestParamInfo<QuietCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// A child who follows the hand alone finishes the stage
// ---------------------------------------------------------------------------------------------

// The shown node nearest to near with that image (a frame series counts as one image: a germ's
// wriggle changes its frame between the hand's coming and the look), as its world centre.
struct Seen {
    bool found = false;
    Point at;
    std::string type;
};
std::string stem(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c < '0' || c > '9') out += c;
    return out;
}
void look(const Json& n, bool shown, const std::string& image, bool loose, Point near, Seen& best,
          double& bestDistance) {
    shown = shown && n["visible"].boolean();
    const std::string got = n["image"].string();
    if (shown && (got == image || (loose && stem(got) == stem(image)))) {
        Json w = n["world"];
        const Point c{w[0].number() + w[2].number() / 2, w[1].number() + w[3].number() / 2};
        const double d = std::hypot(c.first - near.first, c.second - near.second);
        if (c.first >= 0 && c.first <= kW && c.second >= 0 && c.second <= kH && d < bestDistance) {
            best = {true, c, n["type"].string()};
            bestDistance = d;
        }
    }
    Json kids = n["children"];
    for (size_t i = 0; i < kids.size(); ++i) look(kids[i], shown, image, loose, near, best, bestDistance);
}
Seen seen(const Json& dump, const std::string& image, Point near = {kW / 2, kH / 2}) {
    Seen best;
    double d = 1e9;
    look(dump["root"], true, image, false, near, best, d);
    if (!best.found) look(dump["root"], true, image, true, near, best, d);
    return best;
}

// Where the working end of the tool in kit slot k sits from the finger, as the child sees it.
Point workingEnd(int stage, int slot) {
    switch (stage * 10 + slot) {
        case 11:
            return {-15 * kW / 768, 100 * kW / 768};
        case 12:
            return units(80, 270);
        case 13:
            return units(75, 150);
        case 14:
            return units(-200, -30);
        case 21:
            return units(120, 110);
        case 22:
            return units(0, 220);
        case 23:
            return units(0, 250);
        case 32:
            return units(180, 300);
        case 33:
            return units(0, 150);
        case 42:
            return units(80, 270);
        default:
            return {0, 0};
    }
}

struct FollowCase {
    int stage;
    int character;
};

class FollowingTheGuide : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowingTheGuide, LeadsToNext) {
    const FollowCase& c = GetParam();
    const std::string scene = "Playarea" + std::to_string(c.stage);
    std::string script;
    int slot = 0;
    std::vector<std::string> shown;
    for (int step = 0; step < 60; ++step) {
        GameRun run = play(script + "wait 6\ndump d\n", inScene(scene, c.character));
        ASSERT_EQ(run.status, 0) << run;
        const std::string image = shownAtEnd(run);
        ASSERT_FALSE(image.empty()) << "no hand after " << step
                                    << " steps: " << ::testing::PrintToString(shown);
        shown.push_back(image);
        if (image == "share_next_btn.png") return;  // everything treated
        const Json d = run.dump("d");
        const Seen hand = seen(d, "guide_hand.png");
        const Seen target = seen(d, image, hand.at);
        ASSERT_TRUE(target.found) << image;
        script += "wait 6\n";
        // The child goes where the fingertip is (the hand's anchor; it nods a few points).
        const Json tip = d.findImage("guide_hand.png")["position"];
        const double x = tip[0].number(), y = tip[1].number();
        if (image.rfind("water_glass", 0) == 0) {
            // The hand glides the glass to the mouth (so the glass, not the moving hand, is where
            // the drag starts).
            const auto [gx, gy] = target.at;
            const Seen mouth = seen(d, "teeth_bbl.png", {0, 0});
            std::vector<Point> path;
            for (int i = 1; i <= 20; ++i)
                path.push_back({gx + (mouth.at.first - gx) * i / 20, gy + (mouth.at.second - gy) * i / 20});
            script += pressAlong(target.at, path) + "wait 1\n";
        } else if (target.type == "MenuItemImage" || image.rfind("droper", 0) == 0 ||
                   image.rfind("plucker", 0) == 0 || image == "germs_pest.png") {
            if (image.rfind("iteam_btn_", 0) == 0)
                slot = std::stoi(image.substr(10)) - (c.stage == 1   ? 0
                                                      : c.stage == 2 ? 5
                                                      : c.stage == 3 ? 9
                                                                     : 13);
            script += tapAt({x, y}) + "wait 1\n";
        } else {
            // A tool is out and the hand is on a problem: rub the tool's working end over it.
            const Point end = workingEnd(c.stage, slot);
            std::vector<Point> path;
            for (int i = 0; i < 160; ++i)
                path.push_back(
                    {x - end.first + 8 * std::cos(i / 3.0), y - end.second + 8 * std::sin(i / 3.0)});
            script += pressAlong({x - end.first, y - end.second}, path) + "wait 1\n";
        }
    }
    FAIL() << "the hand never reached next: " << ::testing::PrintToString(shown);
}

INSTANTIATE_TEST_SUITE_P(Stages, FollowingTheGuide,
                         ::testing::Values(FollowCase{1, 1}, FollowCase{1, 3}, FollowCase{2, 2},
                                           FollowCase{2, 4}, FollowCase{3, 3}, FollowCase{3, 1},
                                           FollowCase{4, 4}, FollowCase{4, 2}),
                         [](const ::testing::TestParamInfo<FollowCase>& info) {
                             return "Stage" + std::to_string(info.param.stage) + "Character" +
                                    std::to_string(info.param.character);
                         });

// ---------------------------------------------------------------------------------------------
// A parent's setting
// ---------------------------------------------------------------------------------------------

class GuideTurnedOff : public ::testing::TestWithParam<const char*> {};

TEST_P(GuideTurnedOff, ByTheUserDefault) {
    GameRun off = play("wait 12\n", inScene(GetParam(), 1, {"--set", "IsGuideOff=1"}));
    ASSERT_EQ(off.status, 0) << off;
    EXPECT_TRUE(off.lines("guide").empty()) << off;
    // Any other value leaves it on, as an absent key does.
    GameRun on = play("wait 6\n", inScene(GetParam(), 1, {"--set", "IsGuideOff=0"}));
    EXPECT_FALSE(shownAtEnd(on).empty()) << on;
}

INSTANTIATE_TEST_SUITE_P(Scenes, GuideTurnedOff,
                         ::testing::Values("Playarea1", "Playarea2", "Playarea3", "Playarea4",
                                           "BandaidGlobalView", "give_me_high_five", "Design"));

// ---------------------------------------------------------------------------------------------
// The sound switch lasts
// ---------------------------------------------------------------------------------------------

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundSwitch, MutedStaysMutedAtTheNextLaunch) {
    TempDir data;
    RunOptions first;
    first.dataDir = data.path();
    first.args = {"--set", "LanguageTag=3"};
    // The title's switch turns the sound off.
    GameRun a = play("wait 3.5\ntap 158 23\nwait 0.5\n", first);
    ASSERT_EQ(a.status, 0) << a;
    EXPECT_EQ(a.lines("music").at(0).detail, "play BG.m4a loop") << "sound on at the first launch";

    RunOptions again;
    again.dataDir = data.path();
    GameRun b = play("wait 3.5\ndump title\ntap 158 23\nwait 0.5\n", again);
    ASSERT_EQ(b.status, 0) << b;
    ASSERT_FALSE(b.lines("music").empty()) << b;
    const LogLine firstMusic = b.lines("music").front();
    EXPECT_GT(firstMusic.t, 3.5) << "no music at launch, only once switched on again: " << b;
    EXPECT_EQ(firstMusic.detail, "play BG.m4a loop");
    EXPECT_TRUE(b.dump("title").findImage("SOUND-OFF.png")) << "the switch shows off";
    EXPECT_TRUE(b.inOrder({{"volume", "music 0.00"},
                           {"volume", "effects 0.00"},
                           {"music", "play BG.m4a loop"},
                           {"volume", "music 1.00"},
                           {"volume", "effects 1.00"}}))
        << b;

    // Switched on again in the second launch, the third starts with music; the stage's switch
    // is kept the same way, and the store keeps the host's keys.
    RunOptions stage = again;
    stage.args = {"--start-scene", "Playarea2", "--character", "1"};
    GameRun c =
        play("wait 1.5\n" + tapAt(offset(-220, 355)) + "wait 1.2\n" + tapAt(offset(-220, 15)) + "wait 0.5\n",
             stage);
    ASSERT_EQ(c.status, 0) << c;
    EXPECT_EQ(c.lines("music").at(0).detail, "play BG.m4a loop");
    EXPECT_NEAR(c.lines("music").at(0).t, 0, 0.02);
    GameRun d = play("wait 1\ndump stage\n", stage);
    ASSERT_EQ(d.status, 0) << d;
    EXPECT_TRUE(d.lines("music").empty()) << "muted by the stage's switch: " << d;
    EXPECT_TRUE(d.dump("stage").findImage("setting_soundof.png")) << d.dump("stage");
    const std::string store = readFile(data.path() + "/UserDefault.json");
    EXPECT_NE(store.find("\"LanguageTag\""), std::string::npos) << store;
    EXPECT_NE(store.find("\"IsSoundOff\""), std::string::npos) << store;
}

}  // namespace
