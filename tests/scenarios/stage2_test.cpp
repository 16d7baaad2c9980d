// Stage 2 played through the headless harness: where each character's problems sit, the four
// tools (drug spray, pimple remover, laser, cotton) with their rewards, the fading by move events,
// the laser's ceiling and the cotton's cap, a tool retaken while it is out, previous during and
// after the food popup, and one run that treats everything on character 3's face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "GameRun.h"
#include "Kit.h"
#include "Screen.h"

using namespace scenario;

namespace {

// Componentwise difference. The finger helpers below use it backwards: from the point a tool's box
// must hit, subtract the box's offset from the finger, and the result is where the finger has to
// be.
Point minus(Point a, Point b) { return {a.first - b.first, a.second - b.second}; }
// A layout-unit offset in world points.
Point units(double dx, double dy) { return {dx * kW / 768, dy * kH / 1024}; }

// Short local names for the kit's helpers. Both are function pointers bound at compile time, so
// each helper must remain a single, non-overloaded function for the auto to deduce.
constexpr auto press = pressAlong;
constexpr auto repeated = repeatedPoint;

// Stage 2 with character n, settled (the kit has opened).
std::string toStage2(int n) { return route("Playarea2", n) + "wait 3\n"; }

// The four tool buttons, 1..4, in world points.
Point toolButton(int k) { return kitToolButton(2, k); }
std::string takeTool(int k) { return takeKitTool(2, k); }

// Strokes put the finger down here first, in world points, so that the initial press lands on
// nothing and only the moves that follow can treat a problem.
const Point kFree{160, 90};  // no button, no problem
const Point kPreviousButton = offset(250, 230);
const Point kNextButton = offset(250, 345);
const Point kFoodButton = canvas(645, 200);
const Point kCloseMark = canvas(660, 860);

// Where each tool's hit box (or the cotton itself) sits from the finger.
const Point kSprayBox = units(120, 110);
// The box is straight above the finger, so the finger has to stay 220 layout units lower than the
// pimple. For character 1, whose pimple is at y 586, that puts it at layout y 366.
const Point kRemoverBox = units(0, 220);
const Point kLaserBox = units(0, 250);

// Problem centres per character, layout units.
const Point kInjury4[4] = {{455, 435}, {295, 613}, {321, 386}, {446, 434}};
// Indexed by character minus one, like the other problem tables; the helpers that read them take
// the 1-based character number and do the subtraction.
const Point kPimple[4] = {{117, 586}, {269, 489}, {252, 508}, {238, 705}};
// Characters 1 and 2 have one ulcer on the face, so their second entry {0, 0} is only filler.
// Check the character before using k = 1, as laserAll does with n >= 3.
const Point kUlcer[4][2] = {
    {{426, 335}, {0, 0}}, {{494, 550}, {0, 0}}, {{360, 281}, {453, 320}}, {{309, 558}, {353, 376}}};

// Collects every node showing this image and returns them in the order findNodes gives. The ulcer
// helper depends on that order, since it pairs the k-th match with the k-th entry of kUlcer.
std::vector<Json> images(const Json& dump, const std::string& image) {
    return dump.findNodes([&](const Json& n) { return n["image"].string() == image; });
}
// This is the node's own position field, not its place on screen. Use worldCentre where a finger
// has to land on the node: it takes the middle of the world rectangle, stored as x, y, width,
// height.
Point position(const Json& node) { return {node["position"][0].number(), node["position"][1].number()}; }
Point worldCentre(const Json& node) {
    Json w = node["world"];
    return {w[0].number() + w[2].number() / 2, w[1].number() + w[3].number() / 2};
}
// A treated problem or a tool put away remains in the scene and is moved far outside it, so these
// tests look for a huge coordinate on either axis rather than for a missing node.
bool parked(const Json& node) {
    return std::fabs(position(node).first) > 5000 || std::fabs(position(node).second) > 5000;
}
::testing::AssertionResult near(Point got, Point want, double tolerance = 0.05) {
    // The tolerance applies to each axis separately and includes its limit. Returning an
    // AssertionResult instead of a bool lets EXPECT_TRUE print both points when they differ.
    if (std::fabs(got.first - want.first) <= tolerance && std::fabs(got.second - want.second) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.first << ", " << got.second << ") is not ("
                                         << want.first << ", " << want.second << ")";
}
// Counts how often a clip was started. The rfind at position 0 is a prefix test, and the space
// after the name stops a longer file name with the same beginning from matching. With looping set,
// the line must also contain "loop" somewhere.
int countPlays(const GameRun& run, const std::string& clip, bool looping = false) {
    int n = 0;
    for (auto& l : run.lines("sound"))
        if (l.detail.rfind("play " + clip + " ", 0) == 0 &&
            (!looping || l.detail.find("loop") != std::string::npos))
            ++n;
    return n;
}
// Counts the particle nodes in the tree at the moment of the dump, not the rewards ever given. A
// test that needs the gain from one treatment has to subtract an earlier dump.
int rewards(const Json& dump) { return int(images(dump, "smile_particale.plist").size()); }
int bursts(const Json& dump) { return int(images(dump, "effect_done.plist").size()); }
// The ear the cotton wipes.
Json ear2(const Json& dump) { return dump.findImage("character1_right_ear3.png"); }
// The sprite a tool's stroke is about: injury 4, the pimple, ulcer k.
Json injury4(const Json& dump) { return dump.findImage("red_injury_4.png"); }
Json pimple(const Json& dump) { return dump.findImage("pimple.png"); }
// The scene holds two ulcer nodes for every character, the unplaced one being parked, so k may be
// 0 or 1 for all four. If a node were missing, at() would throw instead of returning a wrong one.
Json ulcer(const Json& dump, int k) { return images(dump, "alser.png").at(size_t(k)); }

// The normal image of tool button k: a menu item's "image".
std::string toolButtonImage(const Json& dump, int k) {
    // Looks the button up by place because its image is the thing under test: it turns to
    // blankbtn.png while the tool is out. Menu items are positioned from the middle of the screen,
    // hence the half width and half height taken off the world point.
    Json item = dump.findNode([&](const Json& n) {
        return n["type"].string() == "MenuItemImage" &&
               near(position(n), {toolButton(k).first - kW / 2, toolButton(k).second - kH / 2}, 0.5);
    });
    return item["image"].string();
}

// Fingers that put each tool's box on its problem; moves is how many move events the stroke has.
Point sprayFinger(int n) { return minus(canvas(kInjury4[n - 1]), kSprayBox); }
// Works back from the pimple: the finger goes where the remover's box, not the finger itself,
// lands on the pimple's centre.
Point removerFinger(int n) { return minus(canvas(kPimple[n - 1]), kRemoverBox); }
Point laserFinger(int n, int k) { return minus(canvas(kUlcer[n - 1][k]), kLaserBox); }

// Repeating one point is enough because fading counts move events, not distance. The closing wait
// gives the put-away scheduled by the stroke's end time to happen, so another takeTool can follow
// directly; a test that must act before the put-away uses press instead.
std::string stroke(Point finger, int moves) { return press(kFree, repeated(finger, moves)) + "wait 0.5\n"; }

// The cotton's finger: on ear 2, found by a first run of the stage.
Point cottonFinger(int n) {
    // The ear's place is read from a dump, not from a table, at the cost of an extra game run. The
    // result is kept per character for the rest of the process. Slot 0 is unused as characters
    // count from 1, and an x of 0 means not measured yet.
    static Point found[5];
    if (found[n].first == 0) {
        GameRun r = play(toStage2(n) + "dump d\n");
        found[n] = worldCentre(ear2(r.dump("d")));
    }
    return found[n];
}

// Enough moves to finish each problem: spray 2 a move from 255 (124), remover and laser 5 (51),
// cotton 3 (83).
constexpr int kSprayMoves = 130, kFiveMoves = 55, kCottonMoves = 90;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Where the problems sit
// ---------------------------------------------------------------------------------------------

struct PlacementCase {
    // Counts from 1, as the route does; the tables are read with character - 1.
    int character;
    // How many of the two ulcer nodes are on the face rather than parked.
    int ulcersPlaced;
    int greenDusts;
    Point greenDust1;
    // Image of the swelling this character must show on the face; characters 1 and 3 expect one
    // image, 2 and 4 the other.
    const char* swelling;
};
// GoogleTest prints a parameter through this operator when a case fails; without it a plain struct
// is shown as raw bytes. The other case structs have one for the same reason.
std::ostream& operator<<(std::ostream& os, const PlacementCase& c) {
    return os << "character " << c.character;
}
class Stage2Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Stage2Placement, EachCharacterGetsItsFace) {
    const PlacementCase& c = GetParam();
    GameRun run = play(toStage2(c.character) + "dump d\n");
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    int ulcers = 0;
    // Both nodes are found for every character, so the number of nodes proves nothing; only those
    // that are not parked count as placed.
    for (const Json& u : images(d, "alser.png")) ulcers += parked(u) ? 0 : 1;
    EXPECT_EQ(ulcers, c.ulcersPlaced);
    EXPECT_NEAR(ulcer(d, 1)["scale"][0].number(), 1.4 * kU, 1e-4) << "the second ulcer is larger";
    int dusts = 0;
    // Dust is judged by presence, unlike the ulcers: each of the three images counts once if at
    // least one node shows it. Characters 1 and 3 must have two of them, 2 and 4 all three.
    for (int k = 1; k <= 3; ++k)
        dusts += images(d, "green_dust_" + std::to_string(k) + ".png").size() ? 1 : 0;
    EXPECT_EQ(dusts, c.greenDusts);
    EXPECT_TRUE(near(position(d.findImage("green_dust_1.png")), canvas(c.greenDust1), 0.01));
    EXPECT_TRUE(near(position(injury4(d)), canvas(kInjury4[c.character - 1]), 0.01));
    EXPECT_TRUE(near(position(pimple(d)), canvas(kPimple[c.character - 1]), 0.01));
    EXPECT_FALSE(parked(d.findImage(c.swelling)));
    // Two hairs in total, however they are divided between the two images.
    EXPECT_EQ(images(d, "nose_hair_1.png").size() + images(d, "nose_hair_2.png").size(), 2u);
    // The rig's ears are 0.7 W/768 on both axes here.
    EXPECT_NEAR(ear2(d)["scale"][0].number(), 0.7 * kW / 768, 1e-4);
    EXPECT_NEAR(ear2(d)["scale"][1].number(), 0.7 * kW / 768, 1e-4);
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
}

INSTANTIATE_TEST_SUITE_P(Table, Stage2Placement,
                         ::testing::Values(PlacementCase{1, 1, 2, {490, 508}, "swelling.png"},
                                           PlacementCase{2, 1, 3, {287, 412}, "greenswelling.png"},
                                           PlacementCase{3, 2, 2, {506, 455}, "swelling.png"},
                                           PlacementCase{4, 2, 3, {368, 658}, "greenswelling.png"}),
                         [](const auto& info) { return "character" + std::to_string(info.param.character); });

// ---------------------------------------------------------------------------------------------
// Each tool's main path
// ---------------------------------------------------------------------------------------------

struct ToolCase {
    const char* name;
    int tool;
    int character;
    // A plain function pointer, called while the input script is being put together. For the
    // cotton this may start a separate game run to find the ear, which is finished before the
    // tested run begins.
    std::string (*treat)(int n);  // the strokes that treat everything the tool is for
    // Must be heard exactly once in the whole run, so a clip that another step of the same
    // treatment also plays cannot be used here.
    const char* voice;            // a clip the treatment plays
    const char* loop;             // the tool's looping sound
    // One burst for each injury, pimple or ulcer treated, so two for the laser on character 3. The
    // cotton makes none.
    int burstsMade;
    bool thanks;  // "Thank_You.mp3" (the cotton's reward has its own clip)
};
std::ostream& operator<<(std::ostream& os, const ToolCase& c) { return os << c.name; }

// The stroke has 130 moves where 124 are enough. The six left over go on after the injury is gone,
// so the tests also see that further moves do not earn a second reward.
std::string sprayAll(int n) { return takeTool(1) + stroke(sprayFinger(n), kSprayMoves); }
std::string removeAll(int n) { return takeTool(2) + stroke(removerFinger(n), kFiveMoves); }
// The laser goes back to the kit when a stroke ends, so it has to be taken again for the second
// ulcer. Only characters 3 and 4 have one.
std::string laserAll(int n) {
    std::string s = takeTool(3) + stroke(laserFinger(n, 0), kFiveMoves);
    if (n >= 3) s += takeTool(3) + stroke(laserFinger(n, 1), kFiveMoves);
    return s;
}
std::string cottonAll(int n) { return takeTool(4) + stroke(cottonFinger(n), kCottonMoves); }

class Stage2Tool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(Stage2Tool, TreatsItsProblemsAndEarnsTheReward) {
    const ToolCase& c = GetParam();
    // The reward particles are counted as a difference, so the dump before the treatment must come
    // after the stage has settled and before the tool is taken.
    GameRun run =
        play(toStage2(c.character) + "dump before\n" + c.treat(c.character) + "wait 0.5\ndump after\n");
    ASSERT_EQ(run.status, 0) << run;
    Json before = run.dump("before"), after = run.dump("after");
    EXPECT_EQ(countPlays(run, c.voice), 1) << c.voice;
    EXPECT_GE(countPlays(run, c.loop, true), 1) << c.loop;
    EXPECT_EQ(bursts(after), c.burstsMade);
    EXPECT_EQ(countPlays(run, "Thank_You.mp3"), c.thanks ? 1 : 0);
    EXPECT_EQ(rewards(after) - rewards(before), 1) << "one reward particle";
    // The kit's images are numbered five above the tools: tool 1 shows iteam_btn_6.png and tool 4
    // iteam_btn_9.png. Seeing that image again, and not blankbtn.png, means the tool is back.
    EXPECT_EQ(toolButtonImage(after, c.tool), "iteam_btn_" + std::to_string(c.tool + 5) + ".png");
    // Put back, the tool stays out of sight (a stroke's end after the treatment sends it home twice).
    switch (c.tool) {
        case 1:
            EXPECT_TRUE(parked(injury4(after)));
            EXPECT_TRUE(parked(after.findImage("drug_spray_botel.png")));
            break;
        case 2:
            EXPECT_TRUE(parked(pimple(after)));
            EXPECT_TRUE(parked(after.findImage("pimple_remover.png")));
            break;
        case 3:
            // Both nodes are checked for every character. With character 1 the second was parked
            // from the start, so there the loop really tests the first.
            for (const Json& u : images(after, "alser.png")) EXPECT_TRUE(parked(u));
            EXPECT_TRUE(parked(after.findImage("laser.png")));
            break;
        case 4:
            // The expressions keep moving the ear; opacity 1 is its mark of done.
            EXPECT_EQ(ear2(after)["opacity"].integer(), 1)
                << "wiped away and marked done, so the reward plays once";
            break;
    }
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stage2Tool,
    ::testing::Values(
        ToolCase{"spray_character1", 1, 1, sprayAll, "Huuu.m4a", "Spray.m4a", 1, true},
        ToolCase{"spray_character4", 1, 4, sprayAll, "Huuu.m4a", "Spray.m4a", 1, true},
        ToolCase{"remover_character2", 2, 2, removeAll, "ohhh its painful.m4a", "pimple.m4a", 1, true},
        ToolCase{"remover_character3", 2, 3, removeAll, "ohhh its painful.m4a", "pimple.m4a", 1, true},
        ToolCase{"laser_one_ulcer_character1", 3, 1, laserAll, "oi.m4a", "Laser.m4a", 1, true},
        ToolCase{"laser_two_ulcers_character3", 3, 3, laserAll, "ohhh its painful.m4a", "Laser.m4a", 2, true},
        ToolCase{"cotton_character1", 4, 1, cottonAll, "aah its soothing now.m4a", "Cotton.m4a", 0, false},
        ToolCase{"cotton_character4", 4, 4, cottonAll, "aah its soothing now.m4a", "Cotton.m4a", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stage2Laser, TheThankYouWaitsForEveryUlcer) {
    // Character 4 has two ulcers and only the first is treated. Its voice clip must play and its
    // sprite must go, while the thanks, which belongs to the last ulcer, must not be heard.
    GameRun run =
        play(toStage2(4) + takeTool(3) + stroke(laserFinger(4, 0), kFiveMoves) + "wait 0.5\ndump one\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(parked(ulcer(run.dump("one"), 0)));
    EXPECT_FALSE(parked(ulcer(run.dump("one"), 1)));
    EXPECT_EQ(countPlays(run, "ohhh its painful.m4a"), 1);
    EXPECT_EQ(countPlays(run, "Thank_You.mp3"), 0);
}

// ---------------------------------------------------------------------------------------------
// Edge cases
// ---------------------------------------------------------------------------------------------

// A stroke that never reaches a problem treats nothing; only the spray still hisses.
struct MissCase {
    int tool;
    const char* loop;
    // Whether the loop starts although nothing is hit. The spray sounds as soon as it is used; the
    // other three stay silent until they reach a problem.
    bool hisses;
};
std::ostream& operator<<(std::ostream& os, const MissCase& c) { return os << "tool " << c.tool; }
class Stage2Miss : public ::testing::TestWithParam<MissCase> {};

TEST_P(Stage2Miss, AStrokeThatMissesTreatsNothing) {
    const MissCase& c = GetParam();
    // Forty moves are plenty to show an unwanted hit: they would bring the injury down to 175, the
    // pimple or an ulcer to 55 and the ear to 135, where the checks below want an untouched 255.
    GameRun run = play(toStage2(3) + takeTool(c.tool) + stroke({300, 120}, 40) + "wait 0.5\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    EXPECT_EQ(countPlays(run, c.loop, true), c.hisses ? 1 : 0);
    EXPECT_EQ(injury4(d)["opacity"].integer(), 255);
    EXPECT_EQ(pimple(d)["opacity"].integer(), 255);
    EXPECT_EQ(ulcer(d, 0)["opacity"].integer(), 255);
    EXPECT_EQ(ear2(d)["opacity"].integer(), 255);
    EXPECT_EQ(countPlays(run, "Thank_You.mp3"), 0);
    EXPECT_EQ(toolButtonImage(d, c.tool), "iteam_btn_" + std::to_string(c.tool + 5) + ".png")
        << "back in the kit";
}

INSTANTIATE_TEST_SUITE_P(Tools, Stage2Miss,
                         ::testing::Values(MissCase{1, "Spray.m4a", true}, MissCase{2, "pimple.m4a", false},
                                           MissCase{3, "Laser.m4a", false}, MissCase{4, "Cotton.m4a", false}),
                         [](const auto& info) { return "tool" + std::to_string(info.param.tool); });

// Fading counts move events; a stroke lifted half-way leaves the problem half-faded and the next
// take goes on from there. Each row: the tool, the moves of the first stroke and the opacity they
// leave, then the moves of the second stroke that finish it.
struct HalfCase {
    int tool;
    // secondMoves is everything still needed after the first stroke, including the move that
    // treats the problem. The two together give the full cost: 60 + 64 = 124 for the spray, 20 +
    // 31 = 51 for the remover and the laser, 40 + 43 = 83 for the cotton.
    int firstMoves, leftOpacity, secondMoves;
};
std::ostream& operator<<(std::ostream& os, const HalfCase& c) { return os << "tool " << c.tool; }
class Stage2Half : public ::testing::TestWithParam<HalfCase> {};

// Must name the same problem that fingerFor aims at; for the laser both use ulcer 0.
Json treatedBy(const Json& d, int tool) {
    switch (tool) {
        case 1:
            return injury4(d);
        case 2:
            return pimple(d);
        case 3:
            return ulcer(d, 0);
        default:
            return ear2(d);
    }
}
Point fingerFor(int tool, int n) {
    switch (tool) {
        case 1:
            return sprayFinger(n);
        case 2:
            return removerFinger(n);
        case 3:
            return laserFinger(n, 0);
        default:
            return cottonFinger(n);
    }
}

// Traced for the spray: 60 moves leave 135, the next 63 leave 9, and the one move of the third
// take treats the injury. The remover and the laser stand at 5 before their last move, the cotton
// at 9. An opacity under 10 with the sprite still in place therefore shows that one more move is
// needed.
TEST_P(Stage2Half, AHalfFadedProblemGoesOnFadingOnTheNextTake) {
    const HalfCase& c = GetParam();
    const Point finger = fingerFor(c.tool, 2);
    // The second stroke stops one move short of finishing, then one more move treats it.
    GameRun run = play(toStage2(2) + takeTool(c.tool) + stroke(finger, c.firstMoves) + "dump half\n" +
                       takeTool(c.tool) + stroke(finger, c.secondMoves - 1) + "dump almost\n" +
                       takeTool(c.tool) + stroke(finger, 1) + "wait 0.5\ndump done\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(treatedBy(run.dump("half"), c.tool)["opacity"].integer(), c.leftOpacity);
    EXPECT_FALSE(parked(treatedBy(run.dump("almost"), c.tool)));
    EXPECT_LT(treatedBy(run.dump("almost"), c.tool)["opacity"].integer(), 10);
    Json done = treatedBy(run.dump("done"), c.tool);
    if (c.tool == 4)
        EXPECT_EQ(done["opacity"].integer(), 1) << "the ear is wiped away";
    else
        EXPECT_TRUE(parked(done));
}

INSTANTIATE_TEST_SUITE_P(Tools, Stage2Half,
                         ::testing::Values(HalfCase{1, 60, 255 - 120,
                                                    64},  // 2 a move: 123 moves, then the test
                                           HalfCase{2, 20, 255 - 100, 31},  // 5 a move: 50, then the test
                                           HalfCase{3, 20, 255 - 100, 31},
                                           HalfCase{4, 40, 255 - 120, 43}),  // 3 a move: 82, then the test
                         [](const auto& info) { return "tool" + std::to_string(info.param.tool); });

TEST(Stage2Laser, HeldAboveTheCeilingItStaysThereAndTreatsNothing) {
    // Keeps the ulcer's x, so height is the only thing that stops the laser from reaching it.
    const Point high{laserFinger(3, 0).first, 400};
    // The strokes are written out move by move because the dump has to be taken while the finger
    // is still down; lifting it would send the laser back to the kit. If the beam did hit, 30
    // moves at 5 each would leave an ulcer at 105 instead of 255.
    GameRun run = play(toStage2(3) + takeTool(3) + "down 0 " + at(kFree) + "\nframes 1\n" +
                       [&] {
                           std::string s;
                           for (int i = 0; i < 30; ++i) s += "move 0 " + at(high) + "\nframes 1\n";
                           return s;
                       }() +
                       "dump high\nup 0 " + at(high) + "\nwait 0.5\n");
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("high");
    // The laser still follows the finger sideways, and only its height is held, at layout y 632.
    // The beam below is held in the same way 198 units higher, at 830.
    EXPECT_TRUE(near(position(d.findImage("laser.png")), {high.first, 632 * kH / 1024}, 0.01));
    Json beam = d.findNode([](const Json& n) { return n["image"].string().rfind("laser_light", 0) == 0; });
    EXPECT_TRUE(near(position(beam), {high.first, 830 * kH / 1024}, 0.01));
    for (const Json& u : images(d, "alser.png")) EXPECT_EQ(u["opacity"].integer(), 255);
    EXPECT_EQ(countPlays(run, "Laser.m4a", true), 0);
}

TEST(Stage2Cotton, TurnsDirtyButNeverPast225) {
    const Point finger = cottonFinger(1);
    // 81 moves take the ear to 255 - 243 = 12, two short of the 83 that finish it. The cotton is
    // thus past its cap while the ear is still untreated and the finger still down.
    GameRun run = play(toStage2(1) + takeTool(4) + "down 0 " + at(kFree) + "\nframes 1\n" +
                       [&] {
                           std::string s;
                           for (int i = 0; i < 40; ++i) s += "move 0 " + at(finger) + "\nframes 1\n";
                           s += "dump forty\n";
                           for (int i = 0; i < 41; ++i) s += "move 0 " + at(finger) + "\nframes 1\n";
                           return s;
                       }() +
                       "dump dirtiest\nup 0 " + at(finger) + "\nwait 0.5\n");
    ASSERT_EQ(run.status, 0) << run;
    auto opacity = [&](const char* dump, const char* image) {
        return run.dump(dump).findImage(image)["opacity"].integer();
    };
    EXPECT_EQ(opacity("forty", "black_cutton.png"), 120);
    // The white cotton fades by the same 3 a move by which the black one appears, so after 40
    // moves the two opacities add up to 255.
    EXPECT_EQ(opacity("forty", "white_cutton.png"), 255 - 120);
    EXPECT_EQ(ear2(run.dump("forty"))["opacity"].integer(), 255 - 120);
    EXPECT_EQ(opacity("dirtiest", "black_cutton.png"), 225) << "81 moves would make 243";
}

TEST(Stage2Tools, TappingTheHeldToolsButtonPutsItBackAndTakesItAgain) {
    // The second take must not reset the pimple: 10 moves before it and 10 after, at 5 each, leave
    // 155.
    GameRun run = play(toStage2(1) + takeTool(2) + stroke(removerFinger(1), 10) + takeTool(2) +
                       "dump again\n" + stroke(removerFinger(1), 10) + "dump second\n");
    ASSERT_EQ(run.status, 0) << run;
    Json again = run.dump("again");
    EXPECT_EQ(toolButtonImage(again, 2), "blankbtn.png");
    EXPECT_TRUE(near(position(again.findImage("pimple_remover.png")), canvas(332, 131), 0.01))
        << "at its ready point";
    EXPECT_EQ(pimple(run.dump("second"))["opacity"].integer(), 255 - 100);
}

// A tool taken at once after a stroke's end, before the put-away that end scheduled: the new tool
// stays out at its ready point and the next stroke carries it.
struct QuickTakeCase {
    const char* name;
    int first, second;
    const char* sprite;  // the second tool's main sprite
    // Where the sprite waits after being taken and before a finger carries it. The test passes it
    // through canvas, unlike moved, which is already in world points.
    Point ready;         // its ready point, layout units
};
std::ostream& operator<<(std::ostream& os, const QuickTakeCase& c) { return os << c.name; }
class Stage2QuickTake : public ::testing::TestWithParam<QuickTakeCase> {};

TEST_P(Stage2QuickTake, TheToolTakenStaysOut) {
    const QuickTakeCase& c = GetParam();
    const Point moved{200, 200};  // below the laser's ceiling
    // Uses press and a bare tap, since the wait inside stroke would let the first tool's put-away
    // run before the second is taken. The 0.6 s afterwards lets that put-away come due, so a tool
    // wrongly sent home would show in the first dump. The second dump follows its stroke at once,
    // before that stroke's own put-away.
    GameRun run = play(toStage2(1) + takeTool(c.first) + press(kFree, repeated(kFree, 5)) +
                       tapAt(toolButton(c.second)) + "wait 0.6\ndump out\n" +
                       press(moved, repeated(moved, 3)) + "dump carried\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(near(position(run.dump("out").findImage(c.sprite)), canvas(c.ready), 0.01))
        << "at its ready point";
    EXPECT_EQ(toolButtonImage(run.dump("out"), c.second), "blankbtn.png");
    EXPECT_TRUE(near(position(run.dump("carried").findImage(c.sprite)), moved, 0.01)) << "under the finger";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Stage2QuickTake,
    ::testing::Values(QuickTakeCase{"remover_then_laser", 2, 3, "laser.png", {454, 131}},
                      QuickTakeCase{"spray_then_remover", 1, 2, "pimple_remover.png", {332, 131}},
                      QuickTakeCase{"cotton_again", 4, 4, "white_cutton.png", {573, 160}}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings panel and the food button, from a dump: shown and usable.
bool panelUsable(const Json& dump) {
    // The class alone may not single out the settings panel, so the search also asks for a
    // MenuPanel that contains the home button's image. The panel and the food button must each be
    // both visible and enabled, as a shown but disabled menu is no use to the player.
    Json panel = dump.findNode([](const Json& n) {
        return n["class"].string() == "MenuPanel" &&
               n.findImage("setting_home.png")["image"].string() == "setting_home.png";
    });
    Json food = dump.findNode([](const Json& n) {
        return n["type"].string() == "MenuItemImage" && n["image"].string() == "Food_Btn.png";
    });
    return panel["visible"].boolean() && panel["enabled"].boolean() && food["visible"].boolean() &&
           food["enabled"].boolean();
}

// A tool put away by the kit button gives the settings panel and the food button back.
class Stage2KitPutsAway : public ::testing::TestWithParam<int> {};

TEST_P(Stage2KitPutsAway, ThePanelComesBack) {
    // The dump taken while the tool is out must show the panel unusable. Without it, a panel that
    // was never hidden would pass the test too.
    GameRun run = play(toStage2(2) + takeTool(GetParam()) + "dump held\n" + tapAt(offset(-260, -380)) +
                       "wait 1.5\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_FALSE(panelUsable(run.dump("held")));
    EXPECT_TRUE(panelUsable(run.dump("d")));
}

INSTANTIATE_TEST_SUITE_P(Tools, Stage2KitPutsAway, ::testing::Values(1, 2, 3, 4));

// Previous does nothing while the food popup is open and until 0.5 s after it closes.
struct PreviousCase {
    const char* name;
    std::string input;  // after the stage has settled
    // Compared for equality with whether the transition was logged, so the test fails both when
    // previous is ignored and when it works too early.
    bool opensStage1;
};
std::ostream& operator<<(std::ostream& os, const PreviousCase& c) { return os << c.name; }
class Stage2Previous : public ::testing::TestWithParam<PreviousCase> {};

TEST_P(Stage2Previous, WaitsForTheFoodPopup) {
    const PreviousCase& c = GetParam();
    // The last two rows sit on either side of the 0.5 s limit: a tap 0.3 s after the close mark
    // must do nothing, one 0.6 s after it must open stage 1.
    GameRun run = play(toStage2(1) + c.input + "wait 1.5\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(run.contains("transition", "SlideInLeft 0.8 Playarea1"), c.opensStage1) << run;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stage2Previous,
    ::testing::Values(PreviousCase{"at_once", tapAt(kPreviousButton), true},
                      PreviousCase{"popup_open", tapAt(kFoodButton) + "wait 1.5\n" + tapAt(kPreviousButton),
                                   false},
                      PreviousCase{"just_closed",
                                   tapAt(kFoodButton) + "wait 1.5\n" + tapAt(kCloseMark) + "wait 0.3\n" +
                                       tapAt(kPreviousButton),
                                   false},
                      PreviousCase{"closed_a_while",
                                   tapAt(kFoodButton) + "wait 1.5\n" + tapAt(kCloseMark) + "wait 0.6\n" +
                                       tapAt(kPreviousButton),
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stage2Navigation, NextOpensStage3AndPreviousStage1) {
    GameRun run = play(toStage2(2) + tapAt(kNextButton) + "wait 1\n");
    ASSERT_EQ(run.status, 0) << run;
    // The order matters here: the stage's sounds are stopped first and the click is played after
    // that, otherwise the stop would cut the click off as well.
    EXPECT_TRUE(run.inOrder({{"sound", "stop-all*"},
                             {"sound", "play button_pressed.m4a*"},
                             {"transition", "ProgressRadialClockwise 0.5 Playarea3"}}))
        << run;
    // Nothing but the status is checked, so the expect-scene command in the script has to make the
    // run fail if another scene is showing.
    GameRun back = play(toStage2(2) + tapAt(kPreviousButton) + "wait 1.5\nexpect-scene Playarea1\n");
    ASSERT_EQ(back.status, 0) << back;
}

// ---------------------------------------------------------------------------------------------
// Everything on one face
// ---------------------------------------------------------------------------------------------

TEST(Stage2Treatment, TreatingEverythingOnCharacterThreeEarnsEveryReward) {
    // All four treatments share one run, so anything a tool leaves behind meets the next. The
    // order of the calls also fixes the order of the clips expected below.
    GameRun run = play(toStage2(3) + sprayAll(3) + "wait 0.5\n" + removeAll(3) + "wait 0.5\n" + laserAll(3) +
                       "wait 0.5\n" + cottonAll(3) + "wait 1\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    // All four particles are counted in a single dump at the end, so the spray's must still be in
    // the tree when the cotton is done.
    EXPECT_EQ(rewards(d), 4) << "spray, remover, laser, cotton";
    // One each for the spray, the remover and the laser, whose two ulcers share a single thanks.
    // The cotton is rewarded with its own clip, checked next.
    EXPECT_EQ(countPlays(run, "Thank_You.mp3"), 3);
    EXPECT_EQ(countPlays(run, "aah its soothing now.m4a"), 1);
    EXPECT_EQ(bursts(d), 4) << "injury 4, the pimple, two ulcers";
    EXPECT_TRUE(run.inOrder({{"sound", "play Huuu.m4a*"},
                             {"sound", "play Thank_You.mp3*"},
                             {"sound", "play ohhh its painful.m4a*"},
                             {"sound", "play Thank_You.mp3*"},
                             {"sound", "play SAD.m4a*"},
                             {"sound", "play Thank_You.mp3*"},
                             {"sound", "play aah its soothing now.m4a*"}}))
        << run;
    // The swelling listed is the one character 3 has; with character 2 or 4 it would have to be
    // greenswelling.png.
    for (const char* untouched :
         {"green_dust_1.png", "green_dust_2.png", "red_injury_1.png", "nose_hair_1.png", "swelling.png"})
        EXPECT_FALSE(parked(d.findImage(untouched))) << untouched << " is for stage 3";
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
}
