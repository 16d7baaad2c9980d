// Stage 1's problems, kit tools, pull-outs and insects, played through the headless harness: where
// each character's problems sit, the germ spray, the shower, the hair dryer, the tooth brush with
// the glass and the gargle, the ear dropper, the forks, twigs and blue germs pulled off by hand,
// the fly and the bee, and one run that treats everything on the face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "GameRun.h"
#include "Kit.h"
#include "Screen.h"

using namespace scenario;

namespace {

// Adds coordinate by coordinate. The two coordinates may carry different scales, as in the dryer
// test, where x is scaled by kW / 768 and y by kH / 1024.
Point plus(Point a, Point b) { return {a.first + b.first, a.second + b.second}; }

// A pointer to the function rather than a wrapper: it carries over no default arguments, so each
// call spells out both the start point and the path, and it stops compiling if pressAlong gains an
// overload.
constexpr auto press = pressAlong;
constexpr auto repeated = repeatedPoint;

// From launch to stage 1 with character n, 3 s into the stage (the kit has opened and settled),
// or, without settling, in the stage's first frame.
std::string toStage(int n, bool settle = true) {
    // Indexed directly by character number, so slot 0 is only filler and slot 1 is empty because
    // character 1 is in front at the start. Character 3 takes two leftward swipes, while character
    // 4 is reached by a single swipe the other way. n must be 1..4; nothing checks it.
    static const char* const kTurn[5] = {
        "", "", "drag 448 550 288 550 0.2 6\nwait 0.7\n",
        "drag 448 550 288 550 0.2 6\nwait 0.7\ndrag 448 550 288 550 0.2 6\nwait 0.7\n",
        "drag 288 550 448 550 0.2 6\nwait 0.7\n"};
    // The swipes and the tap on the character are in canvas units, and the switch back to points
    // must come before the tap at 20 460 and before whatever a test appends. Without settling, the
    // script ends right on the scene check, early enough to catch the insects at their starting
    // corner.
    return "wait 2\n" + tapAt(playButtonCentre()) + "wait 2.5\nexpect-scene Lvel_screen\nunits canvas\n" +
           kTurn[n] +
           "tap 368 550\nunits points\nwait 1\nexpect-scene story_view\ntap 20 460\nexpect-scene "
           "Playarea1\n" +
           (settle ? "wait 3\n" : "");
}

// The kit's tool buttons, 1..5, in world points.
Point toolButton(int k) { return kitToolButton(1, k); }
std::string takeTool(int k) { return takeKitTool(1, k); }

// Where a finger can go down on the stage without starting a grab or pressing a button.
const Point kFree{160, 90};

// The spray's aim mark sits this far from the finger.
const Point kAimOffset{-15 * kW / 768, 100 * kW / 768};

// Small germs 1..3 per character (layout units) and where the can jumps to for each.
const Point kGerm[4][3] = {{{191, 590}, {360, 613}, {320, 512}},
                           {{200, 508}, {487, 504}, {365, 668}},
                           {{229, 658}, {379, 473}, {213, 385}},
                           {{350, 519}, {240, 618}, {246, 370}}};
// Indexed like kGerm, by character - 1 and germ - 1, so the two tables must keep the same order.
// For germ 1 of character 1, at (191, 590), the can waits at (205, 489), about 100 units lower.
const Point kSprayAt[4][3] = {{{205, 489}, {370, 523}, {339, 407}},
                              {{216, 404}, {510, 405}, {383, 568}},
                              {{243, 547}, {396, 366}, {227, 274}},
                              {{371, 414}, {259, 518}, {258, 291}}};

// Aims the taken spray at germ k (1..3) of character n with one move.
std::string aimSpray(int n, int k) {
    // The mark is the finger plus kAimOffset, so the finger goes to the germ minus that offset.
    // Germ 1 of character 1 is at (79.6, 276.6) points and the offset is (-6.3, 41.7), which puts
    // the finger at (85.8, 234.9).
    Point germ = canvas(kGerm[n - 1][k - 1]);
    return press(kFree, {{germ.first - kAimOffset.first, germ.second - kAimOffset.second}});
}
// Killing a germ takes two touches. The first aims, and on its release the can stays at its spray
// point; the second taps the can there, which is why the tap goes to kSprayAt and not to the germ.
std::string sprayGerm(int n, int k) {
    return takeTool(1) + aimSpray(n, k) + "wait 0.2\n" + tapAt(canvas(kSprayAt[n - 1][k - 1])) + "wait 0.5\n";
}

// Fingers at which the shower's water jet covers one black dust and no other, by character (2 has
// two dusts). A dust takes 51 moves to wash off.
const std::vector<Point> kWashAt[2] = {{{52, 235}, {117, 40}, {167, 185}}, {{67, 183}, {228, 100}}};
// Repeating one point works because the wash advances with each move event, not with the distance
// travelled. At 51 moves for a dust, 60 leaves nine to spare. kWashAt has rows for characters 1
// and 2 only, and k must not exceed the length of that character's row.
std::string washDust(int n, int k) {
    return takeTool(2) + press(kFree, repeated(kWashAt[n - 1][size_t(k - 1)], 60)) + "wait 0.3\n";
}

// Teeth bubbles 1..10 per character (layout units); bubble 1 is the mouth.
// clang-format off
const Point kBubble[4][10] = {
    {{203, 357}, {218, 344}, {234, 356}, {357, 380}, {266, 360},
     {279, 344}, {288, 361}, {248, 346}, {311, 366}, {319, 350}},
    {{203, 457}, {218, 444}, {234, 456}, {325, 427}, {266, 460},
     {279, 444}, {353, 465}, {248, 446}, {311, 466}, {389, 473}},
    {{215, 309}, {238, 307}, {272, 308}, {301, 305}, {320, 326},
     {341, 318}, {360, 340}, {380, 352}, {393, 359}, {409, 374}},
    {{409, 481}, {172, 451}, {189, 438}, {204, 431}, {227, 423},
     {268, 422}, {304, 426}, {327, 431}, {345, 442}, {376, 452}},
};
// clang-format on
// The brush's head (its aim mark) sits this far from the finger.
const Point kBrushHead{-200 * kW / 768, -30 * kH / 1024};
// The inverse of head = finger + kBrushHead. The offset is (-83.3, -14.1) points, so to put the
// head at (100, 200) the finger goes to (183.3, 214.1).
Point fingerForBrushHead(Point head) {
    return {head.first - kBrushHead.first, head.second - kBrushHead.second};
}

// Brushes every bubble of character n until it is fully shown (51 strokes of 5 each).
std::string brushAll(int n) {
    // One path for all ten bubbles, so the finger stays down from the first to the last and the
    // brushing sound starts just once.
    std::vector<Point> path;
    // A bubble gains 5 opacity per move and needs 51 * 5 = 255 to be full; the 52nd move is a
    // spare. The whole path is 10 * 52 = 520 moves.
    for (int b = 0; b < 10; ++b)
        for (int i = 0; i < 52; ++i) path.push_back(fingerForBrushHead(canvas(kBubble[n - 1][b])));
    // The release at the end of the path is what puts the brush away and brings the glass out, so
    // sip() can follow directly.
    return takeTool(4) + press(kFree, path) + "wait 0.5\n";
}
// Where the glass waits after brushing, and where it returns when a drag misses the mouth. A
// stroke must start here to pick it up.
const Point kGlassOffered = canvas(650, 230);
// Picks up the offered glass and carries it to the mouth, then lifts it there.
std::string sip(int n) { return press(kGlassOffered, {canvas(kBubble[n - 1][0])}) + "wait 0.5\n"; }

// The ear dropper: its target, and three squeezes once it has snapped to the ear.
const Point kDropperTarget = canvas(579, 714);
// The dropper does not stay where the finger left it: it comes to rest 40 layout units above the
// target. Squeezes are therefore aimed from this point and not from kDropperTarget.
const Point kDropperSnap = canvas(579, 754);
// One move onto the target is enough. The release there leaves the dropper fixed at the ear
// instead of sending it back to the kit, so the taps of squeezeThrice() find it.
std::string snapDropper() { return takeTool(5) + press(kFree, {kDropperTarget}) + "wait 0.3\n"; }
// Only works after snapDropper(). Each tap is one drop, and the third finishes the ear.
std::string squeezeThrice() {
    std::string s;
    // Taps 20 points below the dropper's position. The drops are spaced 0.7 s apart, and with the
    // last 0.5 s the script lets 2.6 s go by in waits alone before a caller takes its dump.
    for (int i = 0; i < 3; ++i) s += tapAt(plus(kDropperSnap, {0, -20})) + "wait 0.7\n";
    return s + "wait 0.5\n";
}

// Character 1's pull-outs: grab points and pulls that take each off.
const Point kFork1Grab{55, 340}, kFork2Grab{230, 200};
// Character 2 has a single fork pair in place, so one pull from here both removes it and earns the
// fork reward.
const Point kCharacter2ForkGrab{80, 290};
// Y grows upward, so adding to it pulls the fork out of the skin. From kFork1Grab at (55, 340) the
// finger goes to (55, 390) and then (55, 400). The 1.2 s wait covers the fork's fall out of the
// window, which the fork test checks.
std::string pullFork(Point grab) {
    return press(grab, {{grab.first, grab.second + 50}, {grab.first, grab.second + 60}}) + "wait 1.2\n";
}
// The two twigs need different pulls in these tests: the first comes out in one 15-point move,
// while the second stays in unless the same distance is split into many moves.
const Point kTwig1Grab{40, 270}, kTwig2Grab{170, 320};
// A 15-point pull upward in this many moves.
std::string pullTwig(Point grab, int moves) {
    // The total pull is 15 points whatever the number of moves, so two calls that differ only in
    // moves compare the effect of the move count alone.
    std::vector<Point> path;
    // 15.0 keeps the division in floating point. From y = 320, fifteen moves give 321, 322 and so
    // on to 335, and one move jumps straight to 335. moves must be at least 1, or the path is
    // empty.
    for (int i = 1; i <= moves; ++i) path.push_back({grab.first, grab.second + 15.0 * i / moves});
    return press(grab, path) + "wait 1\n";
}
// Both blue germs are taken from this one spot: once the first is off, the next touch here gets
// the second.
const Point kBlueGermGrab{245, 265};
// Call it once per germ; the second call only reaches the second germ after the first has gone.
std::string pullBlueGerm() {
    // The first move goes 130 points left, inside the narrow band (285u to 300u) where the germ
    // comes off; 140 points in one move would be too far and leave it on the face. The second move
    // then carries the loose germ away before the finger lifts.
    return press(kBlueGermGrab, {{kBlueGermGrab.first - 130, kBlueGermGrab.second}, {60, 200}}) + "wait 2\n";
}

// The root for checks that depend on which parent a sprite hangs from; searches of the whole dump
// cannot tell the layers apart.
Json stageLayer(const Json& dump) { return dump.findClass("Playarea1"); }

// Only the image name is compared, so parked and invisible nodes are returned too, and callers
// filter with parked() or "visible" where that matters. The order counts as well: the brush test
// takes entry b as bubble b + 1.
std::vector<Json> images(const Json& dump, const std::string& image) {
    return dump.findNodes([&](const Json& n) { return n["image"].string() == image; });
}
// The position relative to the node's parent, unlike "world", which holds a rectangle as x, y,
// width and height on the screen.
Point position(const Json& node) { return {node["position"][0].number(), node["position"][1].number()}; }
// The game puts things away by moving them thousands of points off instead of removing them, so a
// node that exists may still be out of play. Being far off on either axis is enough.
bool parked(const Json& node) {
    return std::fabs(position(node).first) > 5000 || std::fabs(position(node).second) > 5000;
}

::testing::AssertionResult near(Point got, Point want, double tolerance = 0.01) {
    // Each axis is checked by itself, so the tolerance is a box and not a radius: with 0.5, a
    // point off by 0.4 on both axes still passes. A coordinate that is not a number fails both
    // comparisons and so counts as not near.
    if (std::fabs(got.first - want.first) <= tolerance && std::fabs(got.second - want.second) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.first << ", " << got.second << ") is not ("
                                         << want.first << ", " << want.second << ")";
}

// Counts the starts of a clip over the whole run, so a script that does something twice sees both.
int countPlays(const GameRun& run, const std::string& clip) {
    int n = 0;
    // Matches from the start of the entry, with a space after the name. That accepts "play X id="
    // as well as "play X loop id=", and it keeps a count of "germ.m4a" from picking up "Small
    // germ.m4a".
    for (auto& l : run.lines("sound"))
        if (l.detail.rfind("play " + clip + " ", 0) == 0) ++n;
    return n;
}
// Here the whole line must match, so looking for "----------->1" would not count a line that
// merely begins that way.
int countLogs(const GameRun& run, const std::string& line) {
    int n = 0;
    for (auto& l : run.lines("log"))
        if (l.detail == line) ++n;
    return n;
}
// Every reward leaves its particle system in the scene.
int rewards(const Json& dump) { return int(images(dump, "smile_particale.plist").size()); }

// The normal image of tool button k (1..5): a menu item's "image".
std::string toolButtonImage(const Json& dump, int k) {
    // The button is found by where it sits, because its image is the very thing that changes:
    // "iteam_btn_N.png" while the tool is in the kit, "blankbtn.png" while it is out. Item
    // positions count from the middle of the screen, hence the subtraction of half the width and
    // height.
    Json item = dump.findNode([&](const Json& n) {
        return n["type"].string() == "MenuItemImage" &&
               near(position(n), {toolButton(k).first - kW / 2, toolButton(k).second - kH / 2}, 0.5);
    });
    return item["image"].string();
}

// The fly ("fly1.png".."fly3.png") or the bee ("bee1.png", "bee2.png"), whichever frame shows.
Json insect(const Json& dump, const std::string& kind) {
    // Returns the insect whether or not it is visible, so a test can ask for its state after the
    // swat.
    return dump.findNode([&](const Json& n) {
        const std::string image = n["image"].string();
        // The 5 is one character for the frame number plus the four of ".png": "fly2.png" is 3 + 5
        // = 8 long. The exact length shuts out longer names that start with the same word.
        return image.size() == kind.size() + 5 && image.rfind(kind, 0) == 0 &&
               image.substr(image.size() - 4) == ".png";
    });
}

// Gives a path at which no file exists yet, in a directory that does.
std::string outputFile(const std::string& name) {
    std::filesystem::create_directories(MT_TEST_OUTPUT_DIR);
    std::string path = std::string(MT_TEST_OUTPUT_DIR) + "/" + name;
    // Deleting a picture left by an earlier run is what gives the later exists() checks their
    // meaning: a file found there was written by this run. Removing a file that is not there is
    // not an error.
    std::filesystem::remove(path);
    return path;
}

// ---------------------------------------------------------------------------------------------
// Where the problems sit
// ---------------------------------------------------------------------------------------------

struct PlacementCase {
    // The number passed to toStage(), 1..4, also used for the test's name.
    int character;
    // Layout units. These repeat the rows of kGerm, which the spray tests aim with, so a germ that
    // moves has to be changed in both places.
    Point germ[3];
    // How many dusts are within reach; one that a character does not have is parked far off.
    int blackDustsPlaced;
    // When false, the second fork and its skin are still in the scene, but parked.
    bool secondForkPair;
    // The fork's lower end in layout units, since its anchor is the middle of its bottom edge.
    Point forkPair1;
    double forkPair1Rotation;
    // The first blue germ only; the position of the second is not checked.
    Point blueGerm0;
    const char* swellingImage;
    double swellingRotation;
    const char* twig1Parent;  // "Playarea1" (the stage layer itself) or "Layer"
    int dustAndUlcerLayer;    // 0 body, 3 front
    int injury1Layer;         // 1 face, 3 front
};

// Which of the four stage layers (0 body, 1 face, 2 hair, 3 front) holds a child showing image;
// -1 when none does.
int layerOf(const Json& dump, const std::string& image) {
    // Relies on the dump listing the stage's layers in the order body, face, hair, front, because
    // the result is simply a running count.
    Json stage = stageLayer(dump);
    int layer = -1;
    for (size_t i = 0; i < stage["children"].size(); ++i) {
        Json child = stage["children"][i];
        // The stage also has children that are not plain layers, such as character 1's first twig.
        // Skipping them before the count goes up keeps the layer numbers right.
        if (child["type"].string() != "Layer") continue;
        ++layer;
        // Looks at direct children only, so an image nested deeper inside a layer is not found.
        for (size_t j = 0; j < child["children"].size(); ++j)
            if (child["children"][j]["image"].string() == image) return layer;
    }
    return -1;
}

// GoogleTest uses this to name the case in failure messages; without it a struct is printed as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const PlacementCase& c) {
    return os << "character " << c.character;
}

// Holds no state of its own; each case plays its own run from launch.
class Stage1Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Stage1Placement, EachCharacterGetsItsOwnProblems) {
    const PlacementCase& c = GetParam();
    GameRun run = play(toStage(c.character) + "dump d\n");
    ASSERT_EQ(run.status, 0) << run;
    // Catches a picture or sound that one character alone asks for and that does not load.
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
    Json d = run.dump("d");

    for (int k = 0; k < 3; ++k) {
        char image[32];
        // A name without its ending, matched as a prefix below, so the germ is found whichever of
        // its pictures it shows at the moment of the dump.
        std::snprintf(image, sizeof image, "small_germs_%d", k + 1);
        Json germ = d.findNode([&](const Json& n) { return n["image"].string().rfind(image, 0) == 0; });
        EXPECT_TRUE(near(position(germ), canvas(c.germ[k]))) << "germ " << k + 1;
    }
    // Counts dusts that are within reach, not dusts that exist, since those a character lacks are
    // parked under the same image names.
    int placed = 0;
    for (int k = 1; k <= 3; ++k)
        for (const Json& dust : images(d, "black_dust_" + std::to_string(k) + ".png"))
            placed += parked(dust) ? 0 : 1;
    EXPECT_EQ(placed, c.blackDustsPlaced);

    // Two forks and two skins are expected for each character; what differs is how many are
    // parked.
    std::vector<Json> forks = images(d, "playarea_fork.png"), skins = images(d, "playarea_fork_skin.png");
    ASSERT_EQ(forks.size(), 2u);
    ASSERT_EQ(skins.size(), 2u);
    int pairsPlaced = 0;
    for (const Json& f : forks) pairsPlaced += parked(f) ? 0 : 1;
    EXPECT_EQ(pairsPlaced, c.secondForkPair ? 2 : 1);
    // Both forks share one image, so the z order of 3 is what tells the first pair's fork from the
    // other.
    Json firstFork = d.findNode(
        [&](const Json& n) { return n["image"].string() == "playarea_fork.png" && n["z"].integer() == 3; });
    EXPECT_TRUE(near(position(firstFork), canvas(c.forkPair1)));
    EXPECT_DOUBLE_EQ(firstFork["rotation"].number(), c.forkPair1Rotation);
    // With the anchor at the bottom middle, the fork turns and stretches about the end stuck in
    // the skin, and its position is that end.
    EXPECT_EQ(firstFork["anchor"].numbers(), (std::vector<double>{0.5, 0}));

    Json germ0 =
        d.findNode([](const Json& n) { return n["image"].string().rfind("new_blue_germ_0", 0) == 0; });
    EXPECT_TRUE(near(position(germ0), canvas(c.blueGerm0)));
    EXPECT_EQ(germ0["z"].integer(), 4);

    Json swelling = d.findImage(c.swellingImage);
    ASSERT_TRUE(swelling.exists()) << c.swellingImage;
    EXPECT_DOUBLE_EQ(swelling["rotation"].number(), c.swellingRotation);

    // The green dust and the ulcer share one expected layer per character: the body for 1 and 3,
    // the front for 2 and 4.
    EXPECT_EQ(layerOf(d, "green_dust_1.png"), c.dustAndUlcerLayer);
    EXPECT_EQ(layerOf(d, "alser.png"), c.dustAndUlcerLayer);
    EXPECT_EQ(layerOf(d, "red_injury_1.png"), c.injury1Layer);
    // From here to the nose hair, the expected values are the same for each character, so they are
    // written out instead of being fields of the case.
    EXPECT_EQ(layerOf(d, "black_dust_1.png"), 3);
    EXPECT_EQ(layerOf(d, "teeth_bbl.png"), 1);
    EXPECT_EQ(d.findImage("nose_hair_1.png")["z"].integer(), 11);
    EXPECT_EQ(images(d, "red_injury_3.png").size(), c.character == 1 ? 0u : 1u);

    // Twig 1 of character 1 lives on the stage layer itself; everyone else's on the front layer.
    Json stage = stageLayer(d);
    // Looks only at the stage's own children. Character 1 has a twig directly there; for the
    // others the twigs are one level down, inside a layer, and the loop does not see them.
    bool onStage = false;
    for (size_t i = 0; i < stage["children"].size(); ++i)
        if (stage["children"][i]["image"].string() == "tree_dust.png") onStage = true;
    EXPECT_EQ(onStage, std::string(c.twig1Parent) == "Playarea1");
}

// Each row follows the order of PlacementCase's fields. The lambda's names may hold only letters,
// digits and underscores and must differ from each other, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, Stage1Placement,
                         ::testing::Values(PlacementCase{1,
                                                         {{191, 590}, {360, 613}, {320, 512}},
                                                         3,
                                                         true,
                                                         {152, 641},
                                                         -20,
                                                         {582, 510},
                                                         "swelling.png",
                                                         90,
                                                         "Playarea1",
                                                         0,
                                                         1},
                                           PlacementCase{2,
                                                         {{200, 508}, {487, 504}, {365, 668}},
                                                         2,
                                                         false,
                                                         {194, 591},
                                                         -20,
                                                         {562, 560},
                                                         "greenswelling.png",
                                                         230,
                                                         "Layer",
                                                         3,
                                                         3},
                                           PlacementCase{3,
                                                         {{229, 658}, {379, 473}, {213, 385}},
                                                         3,
                                                         true,
                                                         {301, 486},
                                                         30,
                                                         {598, 432},
                                                         "swelling.png",
                                                         -30,
                                                         "Layer",
                                                         0,
                                                         3},
                                           PlacementCase{4,
                                                         {{350, 519}, {240, 618}, {246, 370}},
                                                         3,
                                                         false,
                                                         {385, 392},
                                                         30,
                                                         {588, 542},
                                                         "greenswelling.png",
                                                         -10,
                                                         "Layer",
                                                         3,
                                                         3}),
                         [](const auto& info) { return "character" + std::to_string(info.param.character); });

// ---------------------------------------------------------------------------------------------
// Tool 1: germ spray
// ---------------------------------------------------------------------------------------------

class Stage1Spray : public ::testing::TestWithParam<int> {};

// Covers the whole path of the tool: take, aim, spray, and the can's own return to the kit after
// each germ, which is what lets the loop take it again.
TEST_P(Stage1Spray, ThreeGermsSprayedEarnTheReward) {
    const int n = GetParam();
    std::string script = toStage(n);
    // The extra dump after germ 2 pins the reward to the third germ; the final dump alone could
    // not show when it came.
    for (int k = 1; k <= 3; ++k) script += sprayGerm(n, k) + (k == 2 ? "dump two\n" : "");
    GameRun run = play(script + "wait 1\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(countPlays(run, "Small germ.m4a"), 3) << run;
    EXPECT_EQ(countPlays(run, "Thank_You.mp3"), 1);
    EXPECT_EQ(rewards(run.dump("two")), 0) << "no reward before the third germ";
    Json d = run.dump("d");
    EXPECT_EQ(rewards(d), 1);
    for (int k = 1; k <= 3; ++k) {
        Json germ = d.findNode([&](const Json& g) {
            return g["image"].string().rfind("small_germs_" + std::to_string(k), 0) == 0;
        });
        EXPECT_TRUE(parked(germ)) << "germ " << k;
    }
    // Only character 1 reports which germ the spray snapped to.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(countLogs(run, "----------->" + std::to_string(k)), n == 1 ? 1 : 0);
    // Nothing in the script puts the can away after the last germ, so finding it parked and its
    // slot filled shows that spraying itself returns it.
    EXPECT_TRUE(parked(d.findImage("germs_pest.png"))) << "the can is back in the kit";
    EXPECT_EQ(toolButtonImage(d, 1), "iteam_btn_1.png");
}

// Every character: the aim mark can land on each of its germs.
INSTANTIATE_TEST_SUITE_P(Characters, Stage1Spray, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "character" + std::to_string(info.param); });

// Two releases in one run: the first at (150, 120), where the mark meets no germ, the second with
// the mark on germ 1. Only the second leaves the can out and the slot blank.
TEST(Stage1Spray, ReleasedBeforeTheSnapItGoesBackAfterItWaits) {
    // No germ under the mark: the can goes back. On a germ it jumps to its spray point and stays.
    GameRun run = play(toStage(1) + takeTool(1) + press(kFree, {{150, 120}}) + "wait 0.5\ndump back\n" +
                       takeTool(1) + aimSpray(1, 1) + "wait 1\ndump waiting\n");
    ASSERT_EQ(run.status, 0) << run;
    Json back = run.dump("back");
    EXPECT_TRUE(parked(back.findImage("germs_pest.png")));
    EXPECT_EQ(toolButtonImage(back, 1), "iteam_btn_1.png");
    Json waiting = run.dump("waiting");
    EXPECT_TRUE(near(position(waiting.findImage("germs_pest.png")), canvas(kSprayAt[0][0])));
    EXPECT_EQ(toolButtonImage(waiting, 1), "blankbtn.png");
    // The can jumped to the germ but was never tapped, and aiming alone does not kill.
    EXPECT_EQ(countPlays(run, "Small germ.m4a"), 0);
}

// After the first spray the germ is parked, so the same aim meets nothing. The snap is logged once
// and the second release counts as a miss.
TEST(Stage1Spray, TheSameSpotTwiceFindsNoGerm) {
    GameRun run = play(toStage(1) + sprayGerm(1, 1) + takeTool(1) + aimSpray(1, 1) + "wait 0.5\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(countLogs(run, "----------->1"), 1);
    EXPECT_EQ(countPlays(run, "Small germ.m4a"), 1);
    Json d = run.dump("d");
    EXPECT_TRUE(parked(d.findImage("germs_pest.png"))) << "no snap, so the release put the can back";
    EXPECT_EQ(toolButtonImage(d, 1), "iteam_btn_1.png");
}

TEST(Stage1Spray, ASprayedGermsBlastDoesNotCountAgain) {
    // Germ 2 is gone, but its (hidden) blast still covers the top of germ 3. Aimed there, the spray
    // snaps to germ 3 and must kill germ 3, not count germ 2 a second time.
    const Point aim{133.3, 255};
    // Germ 3 is centred at (133.3, 240), so the aim lies 15 points above its middle. The finger
    // itself goes to about (139.6, 213.3), the aim minus kAimOffset.
    GameRun run = play(toStage(1) + sprayGerm(1, 2) + takeTool(1) +
                       press(kFree, {{aim.first - kAimOffset.first, aim.second - kAimOffset.second}}) +
                       "wait 0.2\n" + tapAt(canvas(kSprayAt[0][2])) + "wait 0.5\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(countLogs(run, "----------->3"), 1);
    // One sound for germ 2 and one for germ 3. The count alone would also fit germ 2 dying twice,
    // so the parked check on germ 3 below is needed as well.
    EXPECT_EQ(countPlays(run, "Small germ.m4a"), 2);
    Json germ3 = run.dump("d").findNode(
        [](const Json& g) { return g["image"].string().rfind("small_germs_3", 0) == 0; });
    EXPECT_TRUE(parked(germ3));
}

// Waits a full second with no further touch, so a late return would show up in the dump too.
TEST(Stage1Spray, TakingTheToolDoesNotPutItStraightBack) {
    // The tap on the tool button also reaches the stage as a touch end.
    GameRun run = play(toStage(1) + takeTool(1) + "wait 1\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    EXPECT_TRUE(near(position(d.findImage("germs_pest.png")), canvas(196, 135)));
    EXPECT_EQ(toolButtonImage(d, 1), "blankbtn.png");
}

// Every tool: the end of the tap that takes it is heard by the stage too, and must leave the tool
// out at its rest point with its kit slot empty (a release there would restore the slot).
struct TakenTool {
    // The kit button, 1..5, as takeTool() and toolButtonImage() count them.
    int tool;
    const char* image;
    Point home;
};
// GoogleTest looks for a PrintTo in the type's own namespace, which makes a failure read "tool 3"
// instead of a dump of bytes.
void PrintTo(const TakenTool& c, std::ostream* os) { *os << "tool " << c.tool; }

class Stage1TakingTap : public ::testing::TestWithParam<TakenTool> {};

TEST_P(Stage1TakingTap, LeavesTheToolOutOfTheKit) {
    const TakenTool& c = GetParam();
    GameRun run = play(toStage(1) + takeTool(c.tool) + "wait 1\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    // Being at the rest point is one half of being out; the blank slot below is the other. A
    // return would change both, so each is checked.
    EXPECT_TRUE(near(position(d.findImage(c.image)), canvas(c.home)));
    EXPECT_EQ(toolButtonImage(d, c.tool), "blankbtn.png");
}

// Each row gives the picture to look for and the rest point in layout units, which canvas() turns
// into points for the comparison.
INSTANTIATE_TEST_SUITE_P(Tools, Stage1TakingTap,
                         ::testing::Values(TakenTool{1, "germs_pest.png", {196, 135}},
                                           TakenTool{2, "shower_obj.png", {332, 131}},
                                           TakenTool{3, "waterdryer.png", {454, 131}},
                                           TakenTool{4, "tooth_brush.png", {728, 149}},
                                           TakenTool{5, "droper_1.png", {677, 227}}),
                         [](const auto& info) { return "tool" + std::to_string(info.param.tool); });

// ---------------------------------------------------------------------------------------------
// Tool 2: shower
// ---------------------------------------------------------------------------------------------

class Stage1ShowerWash : public ::testing::TestWithParam<int> {};

TEST_P(Stage1ShowerWash, WashingEveryBlackDustEarnsOneReward) {
    const int n = GetParam();
    // Three for character 1 and two for character 2, so the script and the sound count follow from
    // the table.
    const int dusts = int(kWashAt[n - 1].size());
    std::string script = toStage(n);
    // The dump after the first dust shows two things: the jet left the second dust untouched, and
    // no reward came early.
    for (int k = 1; k <= dusts; ++k) script += washDust(n, k) + (k == 1 ? "dump first\n" : "");
    // Washing the first dust's last trace off again makes every dust clean once more.
    script += "wait 0.5\ndump washed\n" + washDust(n, 1) + "wait 0.5\ndump again\n";
    GameRun run = play(script);
    ASSERT_EQ(run.status, 0) << run;
    Json first = run.dump("first");
    EXPECT_EQ(first.findImage("black_dust_1.png")["opacity"].integer(), 0);
    EXPECT_EQ(first.findImage("black_dust_2.png")["opacity"].integer(), 255)
        << "the jet covered one dust only";
    EXPECT_EQ(rewards(first), 0);
    Json d = run.dump("washed");
    // The first dust is left at opacity 1 once all are gone, so the next release does not count.
    EXPECT_EQ(d.findImage("black_dust_1.png")["opacity"].integer(), 1);
    // Starts at 2 because the first dust is the one left with a trace of opacity, checked just
    // above.
    for (int k = 2; k <= dusts; ++k)
        EXPECT_EQ(d.findImage("black_dust_" + std::to_string(k) + ".png")["opacity"].integer(), 0) << k;
    EXPECT_EQ(rewards(d), 1);
    EXPECT_EQ(rewards(run.dump("again")), 1) << "the shower rewards once per stage";
    // Each wash starts the water loop once the jet is on the face, and the release stops it.
    EXPECT_EQ(countPlays(run, "Water.m4a"), dusts + 1);
    // The star stands for whatever sound id the run hands out; what matters is that a stop follows
    // the start of the loop.
    EXPECT_TRUE(run.inOrder({{"sound", "play Water.m4a loop id=*"}, {"sound", "stop id=*"}}));
}

// Characters 1 and 2 are the ones kWashAt has finger positions for.
INSTANTIATE_TEST_SUITE_P(Characters, Stage1ShowerWash, ::testing::Values(1, 2),
                         [](const auto& info) { return "character" + std::to_string(info.param); });

TEST(Stage1Shower, StaysPutAboveTheLimitAndIsParkedOncePutAway) {
    const Point low{200, 200}, high{200, 360};  // 360 points is above 750 layout units
    GameRun run = play(toStage(1) + takeTool(2) + "down 0 " + at(kFree) + "\nframes 1\nmove 0 " + at(low) +
                       "\nframes 1\nmove 0 " + at(high) + "\nframes 1\ndump held\nup 0 " + at(high) +
                       "\nwait 0.03\ndump during\nwait 0.5\ndump after\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(near(position(run.dump("held").findImage("shower_obj.png")), low));
    // Put away 0.015 s after the lift, while its 0.05 s flight home still runs: the flight stops
    // with the parking, so the shower neither hangs over the face nor comes back next to the kit.
    EXPECT_TRUE(parked(run.dump("during").findImage("shower_obj.png"))) << "not half way home";
    Json after = run.dump("after");
    EXPECT_TRUE(parked(after.findImage("shower_obj.png"))) << "put away, not resting at home";
    EXPECT_EQ(toolButtonImage(after, 2), "iteam_btn_2.png");
}

// ---------------------------------------------------------------------------------------------
// Tool 3: hair dryer
// ---------------------------------------------------------------------------------------------

class Stage1Dryer : public ::testing::TestWithParam<int> {};

TEST_P(Stage1Dryer, NeverRisesAboveTheCeilingAndEveryReturnRewards) {
    const int n = GetParam();
    // The ceiling is 650 layout units, or 304.7 points; a finger at 400 is well above it.
    const Point face{150, 200}, high{150, 400};
    // The move to the face is sent twice because the first brings the dryer there and the loop
    // only starts on a move made with the mark already on the face. The second trip has a single
    // move, so it adds no sound, and the count of one covers both trips.
    GameRun run = play(toStage(n) + takeTool(3) + "down 0 " + at(kFree) + "\nframes 1\nmove 0 " + at(face) +
                       "\nframes 1\nmove 0 " + at(face) + "\nframes 1\nmove 0 " + at(high) +
                       "\nframes 1\ndump high\nup 0 " + at(high) + "\nwait 0.5\n" + takeTool(3) +
                       press(kFree, {{140, 150}}) + "wait 0.5\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    // Only the height is held back: x follows the finger to 150 while y stops at 304.7.
    EXPECT_TRUE(near(position(run.dump("high").findImage("waterdryer.png")), {150, 650 * kH / 1024}));
    EXPECT_EQ(countPlays(run, "dryer_sound.m4a"), 1) << "the loop starts once the mark is on the face";
    // One reward for each of the two returns, unlike the shower, which rewards once per stage.
    EXPECT_EQ(rewards(run.dump("d")), 2);
}

INSTANTIATE_TEST_SUITE_P(Characters, Stage1Dryer, ::testing::Values(1, 2),
                         [](const auto& info) { return "character" + std::to_string(info.param); });

TEST(Stage1Dryer, DriesTheShowersDrops) {
    // Every drop under the dryer's mark disappears.
    GameRun run =
        play(toStage(1) + washDust(1, 2) + "dump wet\n" + takeTool(3) +
             press(kFree, {plus(canvas(244, 437), {-75 * kW / 768, -150 * kH / 1024}), {150, 120}}) +
             "dump dry\n");
    ASSERT_EQ(run.status, 0) << run;
    // Counts visible drops, because a dried drop is hidden and its node may still be listed.
    auto shown = [](const Json& d) {
        int n = 0;
        for (const Json& drop : images(d, "water_drop.png")) n += drop["visible"].boolean() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(run.dump("wet")), 10);
    // Asks only that some drops went, since how many lie under the mark depends on where they
    // fell.
    EXPECT_LT(shown(run.dump("dry")), 10);
}

// ---------------------------------------------------------------------------------------------
// Tool 4: tooth brush, glass and gargle
// ---------------------------------------------------------------------------------------------

class Stage1Brush : public ::testing::TestWithParam<int> {};

// The three steps depend on each other: the release after brushing offers the glass, and the glass
// at the mouth starts the gargle, so each dump checks the state the next step starts from.
TEST_P(Stage1Brush, BrushSipAndGargle) {
    const int n = GetParam();
    GameRun run =
        play(toStage(n) + brushAll(n) + "dump brushed\n" + sip(n) + "dump gargled\nwait 5\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    Json brushed = run.dump("brushed");
    // Exactly 255, although each bubble got more moves than it needs: the opacity stops at full.
    for (const Json& b : images(brushed, "teeth_bbl.png")) EXPECT_EQ(b["opacity"].integer(), 255);
    EXPECT_TRUE(near(position(brushed.findImage("water_glass1.png")), kGlassOffered));
    EXPECT_TRUE(parked(brushed.findImage("tooth_brush.png")));
    EXPECT_EQ(countPlays(run, "Brush.m4a"), 1);
    EXPECT_EQ(countPlays(run, "SIP.m4a"), 1);

    Json gargled = run.dump("gargled");
    // The gargle clears the foam, so bubbles at 255 before the sip are back to 0 here.
    for (const Json& b : images(gargled, "teeth_bbl.png")) EXPECT_EQ(b["opacity"].integer(), 0);
    // X = 950 is past the 768 units of the layout's width, so the glass is off to the right and
    // out of view.
    EXPECT_TRUE(near(position(gargled.findImage("water_glass1.png")), canvas(950, 230)));
    EXPECT_EQ(rewards(gargled), 0) << "the gargle's reward waits for the spit";
    EXPECT_TRUE(run.inOrder({{"sound", "play SIP.m4a loop id=*"},
                             {"sound", "play Gurgelling.m4a id=*"},
                             {"sound", "play Spitting.m4a id=*"}}))
        << run;
    // Taken 5 s after the previous dump, which is time for the gargle to end, the spit to fly and
    // the reward to come.
    Json d = run.dump("d");
    EXPECT_EQ(rewards(d), 1);
    // The second entry of "world" is the lower edge; below zero means it has gone under the bottom
    // of the screen.
    EXPECT_LT(d.findImage("split.png")["world"][1].number(), 0) << "the spit has flown off";
}

// Every character: the brush reaches every bubble and the glass reaches the mouth.
INSTANTIATE_TEST_SUITE_P(Characters, Stage1Brush, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "character" + std::to_string(info.param); });

TEST(Stage1Brush, OnlyTheTenthBubbleStillOffersTheGlass) {
    // Character 2's tenth bubble stands apart; the head touches its right edge only.
    Point tenth = canvas(kBubble[1][9]);
    // The head goes 12 points to the right of the bubble's centre. The nearest other bubble lies
    // 15 points to the left of it, so a single move touches the tenth and nothing else.
    GameRun run =
        play(toStage(2) + takeTool(4) + press(kFree, {fingerForBrushHead({tenth.first + 12, tenth.second})}) +
             "wait 0.5\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    std::vector<Json> bubbles = images(d, "teeth_bbl.png");
    // Stops here if the number is wrong, since the loop below indexes all ten.
    ASSERT_EQ(bubbles.size(), 10u);
    // One move adds 5 opacity, so the tenth bubble shows 5 of 255. That little is already enough
    // for the release to bring the glass.
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(bubbles[size_t(b)]["opacity"].integer(), b == 9 ? 5 : 0) << "bubble " << b + 1;
    EXPECT_TRUE(near(position(d.findImage("water_glass1.png")), kGlassOffered));
}

TEST(Stage1Brush, TheGlassOffTheMouthStopsTheSip) {
    const Point away{200, 300};
    // Two drags from the same spot: the first never touches the mouth, the second touches it, then
    // leaves before the finger lifts. The dumps in the second are taken with the finger down,
    // since the glass changes its picture during the drag.
    GameRun run = play(toStage(1) + brushAll(1) + press(kGlassOffered, {away}) + "wait 0.5\ndump missed\n" +
                       "down 0 " + at(kGlassOffered) + "\nframes 1\nmove 0 " + at(canvas(kBubble[0][0])) +
                       "\nframes 1\ndump sipping\nmove 0 " + at(away) + "\nframes 1\ndump away\nup 0 " +
                       at(away) + "\nwait 0.5\n");
    ASSERT_EQ(run.status, 0) << run;
    // A drag that never reached the mouth: no gargle, the glass is offered again.
    Json missed = run.dump("missed");
    EXPECT_TRUE(near(position(missed.findImage("water_glass1.png")), kGlassOffered));
    EXPECT_EQ(countPlays(run, "Gurgelling.m4a"), 1) << "only the drag that reached the mouth gargles";
    // The glass changes to its second picture while at the mouth and back to the first once it
    // leaves, which is how the dumps tell sipping from carrying.
    EXPECT_TRUE(run.dump("sipping").findImage("water_glass2.png").exists());
    // Off the mouth: the sip stops and the glass is full again, but the sip has been had.
    Json awayDump = run.dump("away");
    EXPECT_TRUE(awayDump.findImage("water_glass1.png").exists());
    // The gargle comes after the stop, so having reached the mouth once is remembered until the
    // finger lifts.
    EXPECT_TRUE(run.inOrder({{"sound", "play SIP.m4a loop id=*"},
                             {"sound", "stop id=*"},
                             {"sound", "play Gurgelling.m4a id=*"}}));
}

// ---------------------------------------------------------------------------------------------
// Tool 5: ear dropper
// ---------------------------------------------------------------------------------------------

struct EarCase {
    int character;
    // Points, not layout units: two of the four rows cannot be written with canvas().
    Point doneAt;  // world points
};
std::ostream& operator<<(std::ostream& os, const EarCase& c) { return os << "character " << c.character; }
class Stage1Ear : public ::testing::TestWithParam<EarCase> {};

// After the three drops, the dropper is taken out and brought to the ear once more, to show that a
// finished ear does not start over.
TEST_P(Stage1Ear, ThreeDropsFinishTheTreatment) {
    const EarCase& c = GetParam();
    GameRun run = play(toStage(c.character) + snapDropper() + "dump snapped\n" + squeezeThrice() +
                       "dump d\n" + takeTool(5) + press(kFree, {kDropperTarget}) + "wait 0.5\ndump later\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(near(position(run.dump("snapped").findImage("droper_1.png")), kDropperSnap));
    EXPECT_EQ(countPlays(run, "Drops.m4a"), 3);
    // The drops come first, then the thanks and the particle sound, so the reward waits for the
    // third drop.
    EXPECT_TRUE(run.inOrder({{"sound", "play Drops.m4a id=*"},
                             {"sound", "play Drops.m4a id=*"},
                             {"sound", "play Drops.m4a id=*"},
                             {"sound", "play Thank_You.mp3 id=*"},
                             {"sound", "play Particle.m4a id=*"}}))
        << run;
    Json d = run.dump("d");
    EXPECT_EQ(rewards(d), 1);
    Json done = d.findImage("effect_done.plist");
    ASSERT_TRUE(done.exists());
    EXPECT_TRUE(near(position(done), c.doneAt, 0.05));
    EXPECT_EQ(done["z"].integer(), 50);
    // The ear has shrunk three times by 0.9.
    Json ear = d.findNode([&](const Json& n) {
        return n["image"].string() == "character" + std::to_string(c.character) + "_right_ear1.png";
    });
    // 0.9 * 0.9 * 0.9 = 0.729 of the normal scale kW / 768, or about 0.304. A lost or an extra
    // squeeze would give 0.81 or 0.656 of it and fail.
    EXPECT_NEAR(ear["scale"][0].number(), kW / 768 * 0.729, 1e-3);
    // Treated: the dropper can be taken again but finds no target.
    Json later = run.dump("later");
    // The gray dropper marks the target; parked, it offers the tool nothing to snap to.
    EXPECT_TRUE(parked(later.findImage("droper_gray.png")));
    EXPECT_EQ(countPlays(run, "Drops.m4a"), 3);
    EXPECT_EQ(rewards(later), 1);
}

// For characters 3 and 4 the x coordinate scales by 610 and not 768, so canvas() would give the
// wrong place: 320 * 510 / 610 is 267.5 points.
INSTANTIATE_TEST_SUITE_P(Characters, Stage1Ear,
                         ::testing::Values(EarCase{1, canvas(595, 523)}, EarCase{2, canvas(582, 573)},
                                           EarCase{3, {kW * 510 / 610, 452 * kH / 1024}},
                                           EarCase{4, {kW * 480 / 610, 572 * kH / 1024}}),
                         [](const auto& info) { return "character" + std::to_string(info.param.character); });

// ---------------------------------------------------------------------------------------------
// Pull-outs
// ---------------------------------------------------------------------------------------------

struct ForkCase {
    int character;
    std::vector<Point> grabs;  // one per fork pair
};
std::ostream& operator<<(std::ostream& os, const ForkCase& c) { return os << "character " << c.character; }
class Stage1ForkPull : public ::testing::TestWithParam<ForkCase> {};

TEST_P(Stage1ForkPull, PulledUpwardTheyComeOutAndTheLastEarnsTheReward) {
    const ForkCase& c = GetParam();
    std::string script = toStage(c.character);
    // Takes a dump after each pull, named fork1, fork2 and so on, so the test can see after which
    // fork the reward arrives.
    for (size_t i = 0; i < c.grabs.size(); ++i)
        script += pullFork(c.grabs[i]) + "dump fork" + std::to_string(i + 1) + "\n";
    GameRun run = play(script);
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(countPlays(run, "fork_remove.m4a"), int(c.grabs.size()));
    // Written as i + 1 < size, so for character 2, with one pair, the loop does not run at all and
    // only the last dump counts.
    for (size_t i = 0; i + 1 < c.grabs.size(); ++i)
        EXPECT_EQ(rewards(run.dump("fork" + std::to_string(i + 1))), 0);
    Json last = run.dump("fork" + std::to_string(c.grabs.size()));
    EXPECT_EQ(rewards(last), 1);
    int gone = 0;
    // Lower edge plus height is the top edge; when that is below zero the whole fork has left the
    // window.
    for (const Json& f : images(last, "playarea_fork.png"))
        gone += f["world"][1].number() + f["world"][3].number() < 0 ? 1 : 0;
    EXPECT_EQ(gone, int(c.grabs.size())) << "thrown out of the window";
}

INSTANTIATE_TEST_SUITE_P(Characters, Stage1ForkPull,
                         ::testing::Values(ForkCase{1, {kFork1Grab, kFork2Grab}},
                                           ForkCase{2, {kCharacter2ForkGrab}}),
                         [](const auto& info) { return "character" + std::to_string(info.param.character); });

TEST(Stage1Forks, ADownwardDragChangesNothing) {
    // The finger goes 40 points down, then sideways to a point still 5 below the start, so at no
    // time is it above the grab point.
    const Point grab = kFork1Grab;
    GameRun run = play(toStage(1) + "dump before\ndown 0 " + at(grab) + "\nframes 1\nmove 0 " +
                       at({grab.first, grab.second - 40}) + "\nframes 1\nmove 0 " +
                       at({grab.first + 30, grab.second - 5}) + "\nframes 1\ndump pulled\nup 0 " +
                       at({grab.first + 30, grab.second - 5}) + "\nwait 1\ndump after\n");
    ASSERT_EQ(run.status, 0) << run;
    Json before = run.dump("before").findNode(
        [](const Json& n) { return n["image"].string() == "playarea_fork.png" && n["z"].integer() == 3; });
    Json pulled = run.dump("pulled").findNode(
        [](const Json& n) { return n["image"].string() == "playarea_fork.png" && n["z"].integer() == 3; });
    // Compares with the same fork before the touch, so neither the grab nor the moves may have
    // stretched or shifted it.
    EXPECT_EQ(pulled["scale"].numbers(), before["scale"].numbers());
    EXPECT_TRUE(near(position(pulled), position(before)));
    // It was held all the same: letting go settles it at u.
    Json after = run.dump("after").findNode(
        [](const Json& n) { return n["image"].string() == "playarea_fork.png" && n["z"].integer() == 3; });
    EXPECT_NEAR(after["scale"][1].number(), kU, 1e-3);
    EXPECT_EQ(countPlays(run, "fork_remove.m4a"), 0);
    // A measured pull leaves a log line that starts with "d-->", so none may appear in the whole
    // run.
    for (auto& l : run.lines("log")) EXPECT_NE(l.detail.rfind("d-->", 0), 0u) << "no pull was measured";
}

TEST(Stage1Twigs, ManySmallMovesPullSooner) {
    // The same 15-point pull: in one move it stays in, in fifteen it comes out.
    GameRun few = play(toStage(1) + pullTwig(kTwig2Grab, 1) + "dump d\n");
    // A second run from launch instead of a second pull in the first, so both twigs start from the
    // same untouched state.
    GameRun many = play(toStage(1) + pullTwig(kTwig2Grab, 15) + "dump d\n");
    ASSERT_EQ(few.status, 0) << few;
    ASSERT_EQ(many.status, 0) << many;
    EXPECT_EQ(countPlays(few, "fork_remove.m4a"), 0);
    EXPECT_EQ(countPlays(many, "fork_remove.m4a"), 1);
}

TEST(Stage1Twigs, BothOutEarnTheReward) {
    // Uses for each twig the number of moves that is known to free it; with a single move the
    // second one would stay in and the reward would not come.
    GameRun run = play(toStage(1) + pullTwig(kTwig1Grab, 1) + "dump one\n" + pullTwig(kTwig2Grab, 15) +
                       "wait 1\ndump two\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(countPlays(run, "fork_remove.m4a"), 2);
    EXPECT_EQ(rewards(run.dump("one")), 0);
    Json two = run.dump("two");
    EXPECT_EQ(rewards(two), 1);
    for (const Json& t : images(two, "tree_dust.png"))
        EXPECT_LT(t["world"][1].number() + t["world"][3].number(), 0);
}

TEST(Stage1BlueGerms, TooFarInOneMoveKeepsItsScale) {
    const Point grab = kBlueGermGrab;
    const Point tooFar{grab.first - 140, grab.second};  // beyond 300u
    const Point inside{grab.first - 130, grab.second};  // 285u..300u: off
    // The finger never lifts between the two moves, so the germ refused at 140 points is still
    // held when the finger comes back to 130, and it comes off there.
    GameRun run = play(toStage(1) + "down 0 " + at(grab) + "\nframes 1\nmove 0 " + at(tooFar) +
                       "\nwait 0.5\ndump far\nmove 0 " + at(inside) + "\nframes 1\ndump off\nup 0 " +
                       at(inside) + "\nwait 2\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    // Matches by prefix because the germ's picture changes, so one lookup serves all three dumps.
    auto germ0 = [](const Json& d) {
        return d.findNode([](const Json& n) { return n["image"].string().rfind("new_blue_germ_0", 0) == 0; });
    };
    Json far = germ0(run.dump("far"));
    EXPECT_NEAR(far["scale"][0].number(), kW / 768 + 0.1 * kU, 1e-3) << "only the grab's growth";
    // The anchor tells the germ's state: a bottom corner while it sits on the face, the top middle
    // once it hangs from the finger.
    EXPECT_EQ(far["anchor"].numbers(), (std::vector<double>{1, 0})) << "still on the face";
    EXPECT_TRUE(near(position(far), canvas(582, 510)));
    Json off = germ0(run.dump("off"));
    EXPECT_EQ(off["anchor"].numbers(), (std::vector<double>{0.5, 1})) << "off and hanging from the finger";
    EXPECT_EQ(countPlays(run, "germ.m4a"), 1);
    EXPECT_LT(germ0(run.dump("d"))["world"][1].number(), -1000) << "thrown away";
}

TEST(Stage1BlueGerms, BothOffEarnTheReward) {
    GameRun run = play(toStage(1) + pullBlueGerm() + "dump one\n" + pullBlueGerm() + "dump two\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(countPlays(run, "germ.m4a"), 2);
    EXPECT_EQ(rewards(run.dump("one")), 0);
    EXPECT_EQ(rewards(run.dump("two")), 1);
}

// ---------------------------------------------------------------------------------------------
// Fly and bee
// ---------------------------------------------------------------------------------------------

TEST(Stage1Insects, SwattedTheyNeverComeBack) {
    // Both set off from the top-right corner; the first tap finds the fly, the second the bee.
    GameRun run = play(toStage(1, false) +
                       "tap 312 472\ndump fly\ntap 312 472\ndump bee\nwait 8\ndump d1\nwait 5\ndump d2\n");
    // Starts without settling, because the taps must land while the insects are still at their
    // corner.
    ASSERT_EQ(run.status, 0) << run;
    Json fly = run.dump("fly");
    EXPECT_FALSE(insect(fly, "fly")["visible"].boolean());
    EXPECT_TRUE(insect(fly, "bee")["visible"].boolean());
    // Other blasts share this image prefix, so the z of 1000 picks out the one used for the
    // insects.
    Json blast = fly.findNode([](const Json& n) {
        return n["image"].string().rfind("germs_blast", 0) == 0 && n["z"].integer() == 1000;
    });
    EXPECT_TRUE(near(position(blast), {312, 472}));
    // The colour tells which insect was hit: this one is the fly's, and the bee's below is
    // slightly different.
    EXPECT_EQ(blast["color"].numbers(), (std::vector<double>{241, 191, 0}));
    Json beeBlast = run.dump("bee").findNode([](const Json& n) {
        return n["image"].string().rfind("germs_blast", 0) == 0 && n["z"].integer() == 1000;
    });
    EXPECT_EQ(beeBlast["color"].numbers(), (std::vector<double>{242, 229, 20}));
    // Dead insects stay hidden and no longer wander.
    Json d1 = run.dump("d1"), d2 = run.dump("d2");
    // Visibility and opacity are read from the later dump, 13 s after the swats, and the positions
    // are compared across the last 5 s; an insect that still moved while hidden would differ.
    for (const char* prefix : {"fly", "bee"}) {
        EXPECT_FALSE(insect(d2, prefix)["visible"].boolean()) << prefix;
        EXPECT_EQ(insect(d2, prefix)["opacity"].integer(), 0) << prefix;
        EXPECT_TRUE(near(position(insect(d1, prefix)), position(insect(d2, prefix)))) << prefix;
    }
}

// ---------------------------------------------------------------------------------------------
// Everything on character 1
// ---------------------------------------------------------------------------------------------

TEST(Stage1Treatment, TreatingEverythingOnCharacterOneEarnsEveryReward) {
    const std::string before = outputFile("stage1_character1_before.png");
    const std::string after = outputFile("stage1_character1_after.png");
    // The insects go first, for the same reason as in the test above. The 3 s wait afterwards does
    // the settling that toStage() was told to skip, so the kit is ready before the first tool is
    // taken.
    std::string script = toStage(1, false) + "tap 312 472\ntap 312 472\nwait 3\nscreenshot " + before + "\n";
    for (int k = 1; k <= 3; ++k) script += sprayGerm(1, k);
    script += "dump sprayed\n";
    for (int k = 1; k <= 3; ++k) script += washDust(1, k);
    // Two moves on the face and a release; the return alone earns the dryer's reward.
    script += takeTool(3) + press(kFree, {{150, 200}, {150, 220}}) + "wait 0.5\n";
    // The 3.5 s wait lets the gargle and the spit play out before the dropper is taken.
    script += brushAll(1) + sip(1) + "wait 3.5\n";
    script += snapDropper() + squeezeThrice();
    script += pullFork(kFork1Grab) + pullFork(kFork2Grab);
    // Different move counts on purpose: the second twig needs its pull in many small moves.
    script += pullTwig(kTwig1Grab, 1) + pullTwig(kTwig2Grab, 15);
    script += pullBlueGerm() + pullBlueGerm();
    script += "wait 2\nscreenshot " + after + "\ndump d\n";
    GameRun run = play(script);
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
    Json d = run.dump("d");
    // Spray, shower, dryer, gargle, ear drops, forks, twigs, blue germs.
    EXPECT_EQ(rewards(d), 8) << run;
    EXPECT_TRUE(d.findImage("effect_done.plist").exists());
    EXPECT_EQ(countPlays(run, "Spitting.m4a"), 1);
    // Forks and twigs share this sound, so two of each make four.
    EXPECT_EQ(countPlays(run, "fork_remove.m4a"), 4);
    EXPECT_FALSE(insect(d, "fly")["visible"].boolean());
    EXPECT_FALSE(insect(d, "bee")["visible"].boolean());
    // outputFile() deleted older pictures, so both files must come from this run.
    EXPECT_TRUE(std::filesystem::exists(before));
    EXPECT_TRUE(std::filesystem::exists(after));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// One touch holds one thing
// ---------------------------------------------------------------------------------------------

namespace {

// Character 2's fork (front layer, z 3) lies over the first twig (front layer, z 0) here.
const Point kForkOverTwig{70, 325};

// Takes the first match as the first twig, so it depends on the order of the dump. at() throws
// when there is none, where plain indexing would be undefined.
Json twig1(const Json& dump) { return images(dump, "tree_dust.png").at(0); }

}  // namespace

TEST(Stage1OneHold, ATouchOnOverlappingProblemsGrabsOnlyTheTopmost) {
    GameRun run = play(route("Playarea1", 2) + "wait 3\ndump before\n" + pullFork(kForkOverTwig) +
                       "dump forkOut\n" + pullFork(kCharacter2ForkGrab) + "dump again\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(countPlays(run, "fork_remove.m4a"), 1) << "the fork came out, and only the fork";
    Json before = twig1(run.dump("before")), after = twig1(run.dump("forkOut"));
    EXPECT_TRUE(near(position(after), position(before))) << "the twig under it was not taken";
    EXPECT_NEAR(after["scale"][1].number(), before["scale"][1].number(), 1e-6);
    EXPECT_EQ(rewards(run.dump("forkOut")), 1) << "character 2's only fork earns the reward";
}

// Whatever kit tool is out, a touch on a fork moves the tool; nothing is grabbed, the tool goes
// back when the finger lifts, and the fork can be pulled afterwards.
class Stage1HeldTool : public ::testing::TestWithParam<int> {};

TEST_P(Stage1HeldTool, WinsOverAGrabAndLeavesAWayOn) {
    const int tool = GetParam();
    const Point grab = kCharacter2ForkGrab;
    GameRun run = play(route("Playarea1", 2) + "wait 3\n" + takeTool(tool) + pullFork(grab) +
                       "wait 1\ndump back\n" + pullFork(grab) + "dump pulled\n");
    ASSERT_EQ(run.status, 0) << run;
    Json back = run.dump("back");
    EXPECT_EQ(toolButtonImage(back, tool), "iteam_btn_" + std::to_string(tool) + ".png")
        << "the tool is back in the kit";
    Json settings = back.findNode(
        [](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 100; });
    EXPECT_TRUE(settings["visible"].boolean()) << "settings and next are shown again";
    EXPECT_TRUE(settings["enabled"].boolean());
    EXPECT_EQ(countPlays(run, "fork_remove.m4a"), 1)
        << "only the second stroke, with no tool out, pulled the fork";
    EXPECT_EQ(rewards(run.dump("pulled")), tool == 3 ? 2 : 1) << "the dryer's return also rewards";
}

// All five tools, since each has its own answer to a release and any of them could get in the way
// of the pull-outs.
INSTANTIATE_TEST_SUITE_P(Tools, Stage1HeldTool, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "tool" + std::to_string(info.param); });
