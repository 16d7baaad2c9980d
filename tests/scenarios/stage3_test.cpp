// Stage 3 through the headless harness: the band-aid picker laid over the stage (opening, choice,
// close, a late design, a second picker, the backdrop in front of the kit), band-aids dressed and
// taken off, the vacuum, the plucker's clamp and pulls, the ice, leaving while the picker is open,
// and one run that treats everything on character 3's face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameRun.h"
#include "Kit.h"
#include "Screen.h"

using namespace scenario;

namespace {

// --- reaching the stage and using the kit ------------------------------------------------------

RunOptions onStage(int character) {
    // Passing the scene on the command line starts a run directly in the stage, so a script needs
    // no menu steps before its first tap.
    RunOptions o;
    o.args = {"--start-scene", "Playarea3", "--character", std::to_string(character)};
    return o;
}
// The kit has opened by itself and its buttons have settled.
const char* const kSettle = "wait 1.5\n";

Point toolButton(int k) { return kitToolButton(3, k); }
std::string takeTool(int k) { return takeKitTool(3, k); }

constexpr auto press = pressAlong;
constexpr auto repeated = repeatedPoint;

// A spot on the face where nothing is treated and no button sits.
const Point kFree{160, 200};

// --- the band-aid and its picker -----------------------------------------------------------------

// Injuries 1..3 per character (layout units); character 3 alone has a third.
const Point kInjury[4][3] = {{{231, 518}, {359, 313}, {}},
                             {{414, 427}, {363, 512}, {}},
                             {{344, 608}, {119, 578}, {485, 389}},
                             {{260, 489}, {475, 500}, {}}};
// The limit for every loop over kInjury: the third entry of characters 1, 2 and 4 is an empty
// point at (0, 0), which must not be used as an injury.
int injuries(int n) { return n == 3 ? 3 : 2; }

// Listed in design order, so design d is entry d - 1: kDesign[4] is design 5 and dresses the face
// in bandaid_char_5.png.
const Point kDesign[10] = {{198, 649}, {310, 648}, {426, 651}, {538, 650}, {306, 457},
                           {459, 456}, {216, 265}, {327, 265}, {438, 265}, {551, 265}};
const Point kClose{651, 812};

// Takes the band-aid and lays it on injury k; the picker is fully open afterwards.
std::string lay(int n, int k) {
    return takeTool(1) + press(kFree, {canvas(kInjury[n - 1][k - 1])}) + "wait 1.5\n";
}
// A design (1..10) or the close button (0); the picker has handed over and the stage has dressed
// the band-aid afterwards.
std::string choose(int design) {
    return tapAt(canvas(design == 0 ? kClose : kDesign[design - 1])) + "wait 1.6\n";
}

std::vector<Json> images(const Json& dump, const std::string& image) {
    return dump.findNodes([&](const Json& n) { return n["image"].string() == image; });
}
// Finds the picker by its class and not by an image, so the size of the result tells both that one
// is open and that a second has not been stacked on it.
std::vector<Json> pickers(const Json& dump) {
    return dump.findNodes([](const Json& n) { return n["class"].string() == "BandaidGlobalView"; });
}
Point position(const Json& node) { return {node["position"][0].number(), node["position"][1].number()}; }
// The tolerance holds for x and y separately, so the accepted area is a square and not a circle.
// Two points 0.5 apart on both axes are near, although their distance is about 0.7.
bool nearPoint(Point a, Point b, double tolerance = 0.6) {
    return std::fabs(a.first - b.first) <= tolerance && std::fabs(a.second - b.second) <= tolerance;
}
// A node has to be more than 50 points beyond an edge to count as gone. One at x = -50 still
// counts as on the screen, so an object that merely pokes over the edge does not pass.
bool offScreen(const Json& node) {
    Point p = position(node);
    return p.first < -50 || p.first > kW + 50 || p.second < -50 || p.second > kH + 50;
}

// The face band-aid over injury k: the "bandaid_char_N.png" sprite on the front layer nearest to it.
Json faceBandaid(const Json& dump, int n, int k) {
    const Point want = canvas(kInjury[n - 1][k - 1]);
    Json best;
    double bestD = 1e9;
    for (const Json& s :
         dump.findNodes([](const Json& x) { return x["image"].string().rfind("bandaid_char_", 0) == 0; })) {
        if (s["z"].integer() == 60) continue;  // the tool itself
        Point p = position(s);
        double d = std::hypot(p.first - want.first, p.second - want.second);
        if (d < bestD) bestD = d, best = s;
    }
    return best;
}

// Counts over the whole run, not up to a dump, so the number a test expects must include the plays
// of all its steps. The space after the clip name makes the name match in full and not as the
// start of a longer one.
int countPlays(const GameRun& run, const std::string& clip) {
    int n = 0;
    for (auto& l : run.lines("sound"))
        if (l.detail.rfind("play " + clip + " ", 0) == 0) ++n;
    return n;
}
// A reward is recognised by its particle node. The tests expect these nodes to stay in the tree,
// so a later dump gives the total so far: one that shows 1 after the first reward still shows 1 if
// nothing more was earned.
int rewards(const Json& dump) { return int(images(dump, "smile_particale.plist").size()); }

std::string toolButtonImage(const Json& dump, int k) {
    Json item = dump.findNode([&](const Json& n) {
        return n["type"].string() == "MenuItemImage" && n["tag"].integer() == 5000 + k;
    });
    return item["image"].string();
}

// --- the picker ----------------------------------------------------------------------------------

TEST(Stage3Picker, OpensOverTheStageWithTenDesignsOnEachLaying) {
    GameRun run = play(std::string(kSettle) + lay(3, 1) + "dump open\n" + choose(3) + "dump dressed\n" +
                           lay(3, 2) + "dump second\n",
                       onStage(3));
    ASSERT_EQ(run.status, 0) << run;
    Json open = run.dump("open");
    ASSERT_EQ(pickers(open).size(), 1u);
    for (int d = 1; d <= 10; ++d) {
        SCOPED_TRACE(d);
        Json item = open.findImage("bandaid_thumb_" + std::to_string(d) + ".png");
        EXPECT_EQ(item["tag"].integer(), 3000 + d);
        EXPECT_TRUE(item["visible"].boolean());
        EXPECT_NEAR(item["scale"][0].number(), kU, 1e-3);
    }
    EXPECT_TRUE(faceBandaid(open, 3, 1)["visible"].boolean()) << "the band-aid shows on its injury at once";
    EXPECT_EQ(countPlays(run, "Choose out colourful band aid.m4a"), 2);
    EXPECT_TRUE(pickers(run.dump("dressed")).empty()) << "an ended picker leaves the tree";
    // The second laying: a new picker, one in the tree, back at design 1 and every design enabled.
    Json second = run.dump("second");
    ASSERT_EQ(pickers(second).size(), 1u);
    for (int d = 1; d <= 10; ++d)
        EXPECT_TRUE(second.findImage("bandaid_thumb_" + std::to_string(d) + ".png")["enabled"].boolean())
            << d;
}

// The name becomes the last part of the test's name, so it must be unique in the suite and made of
// letters and digits, without spaces or dashes.
struct PickCase {
    const char* name;
    std::string taps;  // after the picker is open
    std::string face;  // the face band-aid's image afterwards
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PickCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class Stage3Choice : public ::testing::TestWithParam<PickCase> {};

TEST_P(Stage3Choice, DressesTheBandaidInTheDesignThatCounts) {
    const PickCase& c = GetParam();
    GameRun run = play(std::string(kSettle) + lay(1, 1) + c.taps + "wait 1.7\ndump d\n", onStage(1));
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    EXPECT_EQ(faceBandaid(d, 1, 1)["image"].string(), c.face);
    EXPECT_EQ(countPlays(run, "band_aid_placed_on_body.m4a"), 1) << "dressed once";
    EXPECT_TRUE(pickers(d).empty());
    Json tool = d.findNode([](const Json& n) {
        return n["z"].integer() == 60 && n["image"].string().rfind("bandaid_char_", 0) == 0;
    });
    EXPECT_TRUE(offScreen(tool)) << "the band-aid tool is put away, not left at its ready point";
    EXPECT_TRUE(d.findNode([](const Json& n) {
                     return n["class"].string() == "MenuPanel" && n["z"].integer() == 100;
                 })["visible"]
                    .boolean())
        << "the settings panel is back";
}

INSTANTIATE_TEST_SUITE_P(
    Picker, Stage3Choice,
    ::testing::Values(
        PickCase{"design", tapAt(canvas(kDesign[4])), "bandaid_char_5.png"},
        PickCase{"closeMeansDesignOne", tapAt(canvas(kClose)), "bandaid_char_1.png"},
        PickCase{"secondDesignIgnored", tapAt(canvas(kDesign[2])) + "wait 0.1\n" + tapAt(canvas(kDesign[8])),
                 "bandaid_char_3.png"},
        PickCase{"lateDesignAfterClose", tapAt(canvas(kClose)) + "wait 0.25\n" + tapAt(canvas(kDesign[9])),
                 "bandaid_char_10.png"},
        PickCase{"designAfterTheFoldIgnored",
                 tapAt(canvas(kClose)) + "wait 0.8\n" + tapAt(canvas(kDesign[9])), "bandaid_char_1.png"},
        PickCase{"backdropAndBoardDoNothing",
                 tapAt(canvas(60, 980)) + tapAt(canvas(385, 360)) + "wait 2\n" + tapAt(canvas(kDesign[5])),
                 "bandaid_char_6.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stage3Picker, TheBackdropKeepsTheKitAndSettingsFromTaps) {
    const Point settings = offset(-220, 355);
    GameRun run =
        play(std::string(kSettle) + lay(2, 1) + tapAt(toolButton(2)) + tapAt(settings) + "wait 1.2\ndump d\n",
             onStage(2));
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    EXPECT_EQ(toolButtonImage(d, 2), "iteam_btn_11.png") << "the vacuum was not taken";
    EXPECT_TRUE(offScreen(d.findImage("waccume_obj.png")));
    EXPECT_FALSE(d.findImage("setting_home.png")["visible"].boolean()) << "the settings panel did not open";
    EXPECT_EQ(pickers(d).size(), 1u);
}

// The picker hands over in the frame after the last tap's wait; a stage that leaves around that
// frame must not dress anything in the next visit.
class Stage3LeaveAsThePickerEnds : public ::testing::TestWithParam<int> {};

TEST_P(Stage3LeaveAsThePickerEnds, NextVisitStartsWithNoBandaid) {
    const int frames = GetParam();
    GameRun run = play(std::string(kSettle) + lay(1, 2) + tapAt(canvas(kDesign[6])) + "frames " +
                           std::to_string(frames) + "\nstart-scene Playarea3\nwait 2\ndump d\n",
                       onStage(1));
    ASSERT_EQ(run.status, 0) << run;
    std::optional<double> back;
    for (const LogLine& l : run.lines("scene"))
        if (l.detail == "Playarea3") back = l.t;
    ASSERT_TRUE(back);
    for (const LogLine& l : run.lines("sound")) {
        if (l.t < *back) continue;
        EXPECT_EQ(l.detail.rfind("play Band aid_4.m4a", 0), std::string::npos) << l.t;
    }
    Json d = run.dump("d");
    for (int k = 1; k <= 2; ++k) {
        Json b = faceBandaid(d, 1, k);
        EXPECT_FALSE(b["visible"].boolean()) << k;
        EXPECT_EQ(b["image"].string(), "bandaid_char_1.png") << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Picker, Stage3LeaveAsThePickerEnds, ::testing::Values(86, 87, 88, 89, 90, 91),
                         [](const auto& info) { return "frames" + std::to_string(info.param); });

TEST(Stage3Picker, LeavingWhileItIsOpenAndComingBack) {
    GameRun run = play(std::string(kSettle) + lay(4, 1) +
                           "back\nwait 1\nexpect-scene Lvel_screen\nstart-scene Playarea3\n" + kSettle +
                           "dump back\n" + lay(4, 2) + choose(7) + "dump d\n",
                       onStage(4));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.contains("log", "Tested OK")) << "the host's step back reached the picker";
    EXPECT_TRUE(pickers(run.dump("back")).empty());
    Json d = run.dump("d");
    EXPECT_EQ(faceBandaid(d, 4, 2)["image"].string(), "bandaid_char_7.png");
    EXPECT_FALSE(faceBandaid(d, 4, 1)["visible"].boolean()) << "the first visit's band-aid is gone with it";
    EXPECT_EQ(countPlays(run, "Band aid_4.m4a"), 1);
}

// --- band-aids on the face -----------------------------------------------------------------------

class Stage3Bandaid : public ::testing::TestWithParam<int> {};

TEST_P(Stage3Bandaid, EachInjuryIsDressedAndComesOffTenSecondsLater) {
    const int n = GetParam();
    std::string script = kSettle;
    for (int k = 1; k <= injuries(n); ++k) script += lay(n, k) + choose(k + 1);
    script += "dump dressed\nwait 10.5\ndump off\n";
    GameRun run = play(script, onStage(n));
    ASSERT_EQ(run.status, 0) << run;
    Json dressed = run.dump("dressed"), off = run.dump("off");
    for (int k = 1; k <= injuries(n); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(faceBandaid(dressed, n, k)["image"].string(),
                  "bandaid_char_" + std::to_string(k + 1) + ".png");
        Json injury = off.findImage(k == 1   ? "red_injury_1.png"
                                    : k == 2 ? (n == 1 || n == 3 ? "red_injury_2.png" : "red_injury_3.png")
                                             : "red_injury_3.png");
        EXPECT_TRUE(offScreen(injury)) << "the injury went with its band-aid";
    }
    EXPECT_EQ(countPlays(run, "band_aid_placed_on_body.m4a"), 1);
    EXPECT_EQ(countPlays(run, "Band aid_4.m4a"), injuries(n) - 1);
    EXPECT_EQ(countPlays(run, "Bandaid Removing.mp3"), injuries(n));
    EXPECT_EQ(countPlays(run, "Thank_You.mp3"), injuries(n));
    EXPECT_EQ(rewards(off), injuries(n)) << "one reward a laying";
    EXPECT_EQ(images(off, "effect_done.plist").size(), size_t(injuries(n)));
}

INSTANTIATE_TEST_SUITE_P(Characters, Stage3Bandaid, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "character" + std::to_string(info.param); });

// Laid again on an injury that still wears one, each laying keeps its own removal: the first
// comes off ten seconds after its dressing (the injury with it), the second ten seconds after its
// own, and each plays the thank-you.
TEST(Stage3Bandaid, LaidAgainEachLayingComesOffTenSecondsAfterItsDressing) {
    GameRun run = play(std::string(kSettle) + lay(3, 3) + choose(2) + "wait 5\n" + lay(3, 3) + choose(6) +
                           "dump dressed\nwait 12\ndump off\n",
                       onStage(3));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(faceBandaid(run.dump("dressed"), 3, 3)["image"].string(), "bandaid_char_6.png");
    EXPECT_FALSE(offScreen(run.dump("dressed").findImage("red_injury_3.png")));
    EXPECT_TRUE(offScreen(run.dump("off").findImage("red_injury_3.png")));
    std::vector<double> dressed, removed, thanked;
    for (const LogLine& l : run.lines("sound")) {
        if (l.detail.rfind("play Band aid_4.m4a ", 0) == 0) dressed.push_back(l.t);
        if (l.detail.rfind("play Bandaid Removing.mp3 ", 0) == 0) removed.push_back(l.t);
        if (l.detail.rfind("play Thank_You.mp3 ", 0) == 0) thanked.push_back(l.t);
    }
    ASSERT_EQ(dressed.size(), 2u) << run;
    ASSERT_EQ(removed.size(), 2u) << "each laying comes off: " << run;
    EXPECT_EQ(thanked, removed) << "each removal thanks";
    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(removed[i] - dressed[i], 10, 0.05) << "laying " << i + 1;
    EXPECT_EQ(rewards(run.dump("off")), 2) << "one reward a laying";
}

TEST(Stage3Bandaid, AStrokeThatMissesEveryInjuryOpensNoPicker) {
    GameRun run = play(
        std::string(kSettle) + takeTool(1) + press(kFree, {{150, 150}, {170, 120}}) + "wait 0.5\ndump d\n",
        onStage(3));
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    EXPECT_TRUE(pickers(d).empty());
    EXPECT_EQ(toolButtonImage(d, 1), "iteam_btn_10.png") << "the band-aid went back";
    EXPECT_EQ(rewards(d), 0);
}

// --- vacuum --------------------------------------------------------------------------------------

// Green dust per character (layout units); the nozzle sits (180, 300) from the finger.
const std::vector<Point> kDust[4] = {{{490, 508}, {503, 372}},
                                     {{287, 412}, {343, 717}},
                                     {{506, 455}, {509, 333}},
                                     {{368, 658}, {430, 751}, {173, 585}}};
// Takes the nozzle's offset off the dust's place, in layout units, before converting. The lower
// limit of 5 keeps the finger on the screen: dust at x = 173 would need -7, so the finger goes to
// 5 and the nozzle ends 12 units beside the piece.
Point fingerForNozzle(Point dust) { return canvas(std::max(5.0, dust.first - 180), dust.second - 300); }

class Stage3Vacuum : public ::testing::TestWithParam<int> {};

TEST_P(Stage3Vacuum, BlowsEveryPieceAwayAndRewardsEachTimeAllAreCaught) {
    const int n = GetParam();
    const auto& dust = kDust[n - 1];
    // All but the last piece in one stroke, the last in a second: the flags carry over.
    std::vector<Point> first;
    for (size_t i = 0; i + 1 < dust.size(); ++i) first.push_back(fingerForNozzle(dust[i]));
    first.push_back(kFree);
    // The reward clears the flags: every piece caught once more where it was blown to (200 layout
    // units plus a canvas unit each way) earns a second reward; a stroke over part of them none.
    std::vector<Point> caughtAgain;
    for (const Point& p : dust) {
        const Point at = canvas(p), nozzle = canvas(180, 300);
        caughtAgain.push_back(
            {at.first + 200 + kW / 768 - nozzle.first, at.second + 200 + kH / 1024 - nozzle.second});
    }
    caughtAgain.push_back(kFree);
    std::string script = std::string(kSettle) + takeTool(2) + press(kFree, first) + "wait 0.5\ndump half\n" +
                         takeTool(2) + press(kFree, {fingerForNozzle(dust.back()), kFree}) +
                         "wait 1\ndump d\n" + takeTool(2) + press(kFree, {caughtAgain[0], kFree}) +
                         "wait 1\ndump part\n" + takeTool(2) + press(kFree, caughtAgain) +
                         "wait 1\ndump again\n";
    GameRun run = play(script, onStage(n));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(rewards(run.dump("half")), 0) << "not before every piece is caught";
    Json d = run.dump("d");
    for (size_t i = 0; i < dust.size(); ++i) {
        Json piece = d.findImage("green_dust_" + std::to_string(i + 1) + ".png");
        EXPECT_FALSE(nearPoint(position(piece), canvas(dust[i]), 5))
            << "piece " << i + 1 << " was blown away";
    }
    EXPECT_EQ(rewards(d), 1);
    EXPECT_EQ(rewards(run.dump("part")), 1) << "one piece caught again is not all of them";
    EXPECT_EQ(rewards(run.dump("again")), 2) << "every piece caught again";
    EXPECT_GE(countPlays(run, "Vaccume.m4a"), 2);
    EXPECT_EQ(toolButtonImage(d, 2), "iteam_btn_11.png");
}

INSTANTIATE_TEST_SUITE_P(Characters, Stage3Vacuum, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "character" + std::to_string(info.param); });

// --- plucker ------------------------------------------------------------------------------------

// Where the plucker grips hair 1 and 2 (layout units), per character.
const Point kGrip[4][2] = {
    {{268, 885}, {290, 900}}, {{77, 672}, {107, 675}}, {{278, 865}, {295, 870}}, {{67, 682}, {98, 668}}};

// The centre of nose hair h as the settled stage shows it (world points), found by a first run.
Point hairCentre(int n, int h) {
    // This plays a whole extra run, so each call costs time, and it relies on the hair resting in
    // the same place in the next run. The world box is read as x, y, width and height, so the
    // centre is the corner plus half the size.
    GameRun r = play(std::string(kSettle) + "dump d\n", onStage(n));
    Json w = r.dump("d").findImage("nose_hair_" + std::to_string(h) + ".png")["world"];
    return {w[0].number() + w[2].number() / 2, w[1].number() + w[3].number() / 2};
}
// The finger that puts the plucker's hit box (150 up from the finger) on a point.
Point fingerForGrip(Point world) { return {world.first, world.second - 150 * kH / 1024}; }

// The taps go to the grip point, where the plucker sits once it is clamped, so this must follow a
// clamp on the same hair. The pauses keep the three taps apart as three pulls.
std::string pullThrice(int n, int h) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += tapAt(canvas(kGrip[n - 1][h - 1])) + "wait 0.2\n";
    return s;
}

class Stage3Plucker : public ::testing::TestWithParam<int> {};

TEST_P(Stage3Plucker, ClampsAcrossTheLiftAndPullsEachHairOutInThree) {
    const int n = GetParam();
    const Point hair1 = hairCentre(n, 1);
    std::string script = std::string(kSettle) + takeTool(3) + press(kFree, {fingerForGrip(hair1)}) +
                         "wait 1.2\ndump clamped\n" + tapAt(kFree) + "wait 0.3\n" + pullThrice(n, 1) +
                         "wait 1.2\ndump out\n";
    // The second hair, once the first is out (it lies under the first where they cross).
    const Point hair2 = hairCentre(n, 2);
    script += takeTool(3) + press(kFree, {fingerForGrip(hair2)}) + "wait 1.2\n" + pullThrice(n, 2) +
              "wait 1.2\ndump done\n";
    GameRun run = play(script, onStage(n));
    ASSERT_EQ(run.status, 0) << run;

    Json clamped = run.dump("clamped");
    EXPECT_EQ(clamped.findImage("Straight_Hair.png")["image"].string(), "Straight_Hair.png")
        << "hair 1 is held straight";
    Json plucker = clamped.findImage("plucker2.png");
    EXPECT_TRUE(nearPoint(position(plucker), canvas(kGrip[n - 1][0])))
        << "on its grip point, after the lift too";
    EXPECT_EQ(countPlays(run, "Plucker.m4a"), 6) << "a tap beside the plucker pulls nothing";

    Json out = run.dump("out");
    Json fallen = out.findImage("nose_hair_1.png");
    EXPECT_TRUE(offScreen(fallen)) << "hair 1 fell";
    EXPECT_EQ(toolButtonImage(out, 3), "iteam_btn_12.png");
    EXPECT_EQ(countPlays(run, "Thank_You.mp3"), 1) << "the thank-you waits for both hairs";
    Json done = run.dump("done");
    EXPECT_TRUE(offScreen(done.findImage("nose_hair_2.png")));
    EXPECT_EQ(rewards(done), 1);
}

INSTANTIATE_TEST_SUITE_P(Characters, Stage3Plucker, ::testing::Values(1, 3),
                         [](const auto& info) { return "character" + std::to_string(info.param); });

TEST(Stage3Plucker, AFallingHairIsNotClampedAgain) {
    const int n = 1;
    const Point hair1 = hairCentre(n, 1);
    // Hair 1 comes out; the plucker is taken again as soon as it is put away, and its hit box
    // follows the falling hair down (1000 layout units a second, from 0.2 s after the pull).
    std::vector<Point> sweep;
    const double fall = 1000 * kH / 1024 / 60;  // points a frame
    for (int i = 0; i < 30; ++i)
        sweep.push_back(fingerForGrip({hair1.first, hair1.second - fall * (12 + i)}));
    const std::string tap = tapAt(canvas(kGrip[n - 1][0]));
    GameRun run = play(std::string(kSettle) + takeTool(3) + press(kFree, {fingerForGrip(hair1)}) +
                           "wait 1.2\n" + tap + "wait 0.2\n" + tap + "wait 0.2\n" + tap + "frames 7\n" +
                           tapAt(toolButton(3)) + press(kFree, sweep) + "wait 1.2\ndump d\n",
                       onStage(n));
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    EXPECT_TRUE(images(d, "Straight_Hair.png").empty()) << "no hair is held straight again";
    EXPECT_TRUE(offScreen(d.findImage("nose_hair_1.png"))) << "the pulled hair fell on";
    EXPECT_EQ(countPlays(run, "Plucker.m4a"), 3);
}

TEST(Stage3Plucker, AnotherToolForgetsTheClampAndTheNextClampStartsAgain) {
    const int n = 3;
    const Point hair1 = hairCentre(n, 1);
    const std::string clamp = takeTool(3) + press(kFree, {fingerForGrip(hair1)}) + "wait 1.2\n";
    GameRun run = play(std::string(kSettle) + clamp + tapAt(canvas(kGrip[n - 1][0])) + "wait 0.2\n" +
                           tapAt(canvas(kGrip[n - 1][0])) + "wait 0.2\n" + takeTool(4) + "dump switched\n" +
                           tapAt(kFree) + "wait 0.5\n" + clamp + pullThrice(n, 1) + "wait 1.2\ndump d\n",
                       onStage(n));
    ASSERT_EQ(run.status, 0) << run;
    Json switched = run.dump("switched");
    EXPECT_TRUE(offScreen(switched.findImage("plucker2.png"))) << "the plucker was put away";
    EXPECT_FALSE(offScreen(switched.findImage("Straight_Hair.png"))) << "the hair stays straight where it is";
    // Two pulls before the switch do not count towards the three after the second clamp.
    EXPECT_TRUE(offScreen(run.dump("d").findImage("nose_hair_1.png")));
    // Two pulls before the switch and three after it. If the first two still counted, the hair
    // would come out on the first pull after the second clamp and the count would stop at three.
    EXPECT_EQ(countPlays(run, "Plucker.m4a"), 5);
}

// The settings panel and the food button are shown and usable.
bool panelUsable(const Json& dump) {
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

// Held or clamped on a hair, the plucker put away by the kit button gives the settings and the
// food back.
class Stage3KitPutsAway : public ::testing::TestWithParam<bool> {};

TEST_P(Stage3KitPutsAway, ThePanelComesBack) {
    const int n = 1;
    std::string script = std::string(kSettle) + takeTool(3);
    // True is the clamped case and false the merely held one. The extra run for the hair's place
    // is made for the clamped case alone.
    if (GetParam()) script += press(kFree, {fingerForGrip(hairCentre(n, 1))}) + "wait 1.2\n";
    GameRun run = play(script + "dump held\n" + tapAt(offset(-260, -380)) + "wait 1.5\ndump d\n", onStage(n));
    ASSERT_EQ(run.status, 0) << run;
    // Shows that the panel really was out of use while the plucker was out; without this the next
    // check would also pass if nothing had ever been switched off.
    EXPECT_FALSE(panelUsable(run.dump("held")));
    EXPECT_TRUE(panelUsable(run.dump("d")));
    // The plucker has a different image once it is clamped, so the sprite to look for depends on
    // the case.
    EXPECT_TRUE(offScreen(run.dump("d").findImage(GetParam() ? "plucker2.png" : "plucker1.png")));
}

INSTANTIATE_TEST_SUITE_P(Plucker, Stage3KitPutsAway, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "clamped" : "held"; });

// --- ice -----------------------------------------------------------------------------------------

const Point kSwelling[4] = {{211, 685}, {485, 436}, {93, 395}, {136, 532}};

class Stage3Ice : public ::testing::TestWithParam<int> {};

TEST_P(Stage3Ice, FadesTheSwellingAwayAndRewardsOnce) {
    const int n = GetParam();
    const Point on = canvas(kSwelling[n - 1]);
    // Two strokes of 45 moves: half-way after the first, gone (83rd move) in the second.
    GameRun run =
        play(std::string(kSettle) + takeTool(4) + press(kFree, repeated(on, 45)) + "wait 0.5\ndump half\n" +
                 takeTool(4) + press(kFree, repeated(on, 45)) + "wait 1\ndump d\n",
             onStage(n));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(run.dump("half")
                  .findImage(n == 2 || n == 4 ? "greenswelling.png" : "swelling.png")["opacity"]
                  .integer(),
              255 - 3 * 45);
    Json d = run.dump("d");
    Json swelling = d.findImage(n == 2 || n == 4 ? "greenswelling.png" : "swelling.png");
    EXPECT_TRUE(offScreen(swelling));
    EXPECT_EQ(rewards(d), 1);
    EXPECT_EQ(countPlays(run, "Its Cool.m4a"), 1);
    EXPECT_EQ(countPlays(run, "ICE.m4a"), 2) << "once per taking";
    EXPECT_EQ(toolButtonImage(d, 4), "iteam_btn_13.png");
}

INSTANTIATE_TEST_SUITE_P(Characters, Stage3Ice, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "character" + std::to_string(info.param); });

TEST(Stage3Ice, ItsClipPlaysOncePerTakingOnTheSwellingOnly) {
    const Point on = canvas(kSwelling[0]);
    struct Case {
        const char* name;
        std::string strokes;
        int clips;
    };
    // The cases separate a taking from a touch: coming back onto the swelling within one stroke
    // plays nothing more, while taking the ice anew allows one more play. Tapping the button twice
    // before the stroke still gives a single clip.
    const Case cases[] = {
        {"onAndOffAndOnInOneStroke", takeTool(4) + press(kFree, {on, kFree, on, kFree, on}), 1},
        {"twoTakings", takeTool(4) + press(kFree, {on}) + "wait 0.3\n" + takeTool(4) + press(kFree, {on}), 2},
        {"missingTheSwelling", takeTool(4) + press(kFree, {kFree, {200, 100}}), 0},
        {"takenTwiceBeforeAStroke", takeTool(4) + takeTool(4) + press(kFree, {on, on}), 1},
    };
    // Each case gets its own run because countPlays() covers a whole run; in a shared one the
    // clips of earlier cases would add up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run = play(std::string(kSettle) + c.strokes + "wait 0.5\n", onStage(1));
        ASSERT_EQ(run.status, 0) << run;
        EXPECT_EQ(countPlays(run, "ICE.m4a"), c.clips);
    }
}

// --- everything ----------------------------------------------------------------------------------

TEST(Stage3Treatment, TreatingEverythingOnCharacterThreeEarnsEveryReward) {
    const int n = 3;
    const Point hair1 = hairCentre(n, 1), hair2 = hairCentre(n, 2);
    std::string s = kSettle;
    for (int k = 1; k <= 3; ++k) s += lay(n, k) + choose(k);
    s += takeTool(2) + press(kFree, {fingerForNozzle(kDust[2][0]), fingerForNozzle(kDust[2][1]), kFree}) +
         "wait 0.5\n";
    s += takeTool(3) + press(kFree, {fingerForGrip(hair1)}) + "wait 1.2\n" + pullThrice(n, 1) + "wait 0.5\n";
    s += takeTool(3) + press(kFree, {fingerForGrip(hair2)}) + "wait 1.2\n" + pullThrice(n, 2) + "wait 0.5\n";
    s += takeTool(4) + press(kFree, repeated(canvas(kSwelling[2]), 90)) + "wait 10\ndump d\n";
    GameRun run = play(s, onStage(n));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
    Json d = run.dump("d");
    // Three layings, the vacuum, the plucker and the ice.
    EXPECT_EQ(rewards(d), 6);
    EXPECT_EQ(countPlays(run, "Thank_You.mp3"), 4) << "three band-aids off and both hairs out";
    EXPECT_EQ(countPlays(run, "Its Cool.m4a"), 1);
    for (const char* gone : {"red_injury_1.png", "red_injury_2.png", "red_injury_3.png", "green_dust_1.png",
                             "green_dust_2.png", "nose_hair_1.png", "nose_hair_2.png", "swelling.png"})
        EXPECT_TRUE(offScreen(d.findImage(gone))) << gone;
}

}  // namespace
