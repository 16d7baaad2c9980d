// Character selection and the story card, played through the headless harness from the title on.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GameRun.h"

using scenario::GameRun;
using scenario::Json;
using scenario::play;

namespace {

// The window's size in points. Positions in the tests are written in a 768 by 1024 canvas, so x
// shrinks by 320/768, about 0.417, and y by 480/1024, about 0.469.
constexpr double kW = 320, kH = 480;
// The mean of the two axis factors, about 0.443. Sprites checked against it keep their shape,
// while the background and most story pictures are stretched per axis instead.
const double kS = (kW / 768 + kH / 1024) / 2;  // the uniform sprite scale

// A script line that hands the game the host's message directly, without a back key press. The
// trailing newline lets it be joined to other script lines.
const char* const kChangeLabel =
    "host {\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"\"}\n";

// Canvas units to window points, each axis by its own factor: the front slot (368, 550) becomes
// about (153.3, 257.8).
std::pair<double, double> canvas(double x, double y) { return {x * kW / 768, y * kH / 1024}; }

// Where the settled title's play button is, found by a first run.
std::pair<double, double> playButtonCentre() {
    // A function static, so the extra run of the game happens at the first call and later calls in
    // the same process reuse its result.
    static std::pair<double, double> c = [] {
        GameRun r = play("wait 2\ndump d\n");
        Json w = r.dump("d").findImage("PLAY.png")["world"];
        // "world" holds x, y, width and height, so the centre is the corner plus half the size on
        // each axis.
        return std::pair<double, double>{w[0].number() + w[2].number() / 2,
                                         w[1].number() + w[3].number() / 2};
    }();
    return c;
}

// From launch to a settled character selection; onTitle runs on the settled title first. Without
// it the selection's transition starts at about 3.0 s.
std::string toSelection(const std::string& onTitle = "") {
    // The tap is sent in points, the unit the dump's "world" box is in, so no switch to canvas
    // units is needed here.
    auto p = playButtonCentre();
    // The 2.5 s wait outlasts the 0.5 s transition. A script ends up about 4.5 s into the run when
    // onTitle is empty, and the idle wobble test counts on that.
    return "wait 2\n" + onTitle + "tap " + std::to_string(p.first) + " " + std::to_string(p.second) +
           "\nwait 2.5\nexpect-scene Lvel_screen\n";
}

// One turn of the turntable: a finger across the front character, then time for the turn.
const char* const kSwipeLeft = "units canvas\ndrag 448 550 288 550 0.2 6\nunits points\nwait 0.7\n";
// The mirror of kSwipeLeft. Both cover 160 canvas units, well past the fifty below which a slide
// counts as a tap, and both go back to points so that the script lines after them keep their unit.
const char* const kSwipeRight = "units canvas\ndrag 288 550 448 550 0.2 6\nunits points\nwait 0.7\n";
// Unlike the swipes this has no wait of its own, so each test that uses it chooses how long to let
// the story card run.
const char* const kTapFront = "units canvas\ntap 368 550\nunits points\n";

// One swipe per letter, in order: 'L' swipes left and any other letter swipes right. An empty
// string adds nothing, which leaves character 1 in front.
std::string turns(const std::string& moves) {
    std::string s;
    for (char m : moves) s += m == 'L' ? kSwipeLeft : kSwipeRight;
    return s;
}

std::string characterImage(int n) { return "char" + std::to_string(n) + "_1.png"; }

// The character standing in each slot (front, left, back, right), read from a dump by position
// and scale; 0 where no character or more than one stands.
struct Slots {
    // Before any turn the slots read {1, 4, 3, 2}. A left swipe brings the right one to the front,
    // the front one to the left, the left one to the back and the back one to the right, giving
    // {2, 1, 4, 3}.
    int front = 0, left = 0, back = 0, right = 0;
    bool operator==(const Slots& o) const {
        return front == o.front && left == o.left && back == o.back && right == o.right;
    }
};

// Lets a failed EXPECT_EQ print the slots by name.
std::ostream& operator<<(std::ostream& os, const Slots& s) {
    return os << "front " << s.front << ", left " << s.left << ", back " << s.back << ", right " << s.right;
}

// Tries each character against each slot. One that is still moving between slots matches none and
// leaves a 0, so comparing with a full arrangement also checks that the turn has finished.
Slots slotsOf(const Json& dump) {
    Slots s;
    // Position and scale must both match. The front and back slots share the point (368, 550) and
    // differ in scale alone, 1.0 against 0.5 of kS, so position by itself could not tell them
    // apart.
    auto near = [](const Json& node, double cx, double cy, double scale) {
        auto at = canvas(cx, cy);
        return std::fabs(node["position"][0].number() - at.first) < 0.01 &&
               std::fabs(node["position"][1].number() - at.second) < 0.01 &&
               std::fabs(node["scale"][0].number() - scale * kS) < 1e-4 &&
               std::fabs(node["scale"][1].number() - scale * kS) < 1e-4;
    };
    // The first character found takes the slot. A second one turns it into -1, which no expected
    // arrangement contains, so two characters on one spot fail the comparison.
    auto put = [](int& slot, int n) { slot = slot == 0 ? n : -1; };
    for (int n = 1; n <= 4; ++n) {
        Json c = dump.findImage(characterImage(n));
        if (near(c, 368, 550, 1.0)) put(s.front, n);
        if (near(c, 110, 512, 0.5)) put(s.left, n);
        if (near(c, 368, 550, 0.5)) put(s.back, n);
        if (near(c, 670, 512, 0.5)) put(s.right, n);
    }
    return s;
}

// The number of the one character with z order 10, 0 if there is none, -1 if several share it.
// Tests compare it with the front slot, so the character that stands in front must also be drawn
// in front.
int characterAtZ10(const Json& dump) {
    int found = 0;
    for (int n = 1; n <= 4; ++n)
        if (dump.findImage(characterImage(n))["z"].integer() == 10) found = found == 0 ? n : -1;
    return found;
}

// The dump is taken before the first idle wobble, so it shows the selection as it was built.
TEST(Selection, BuildsTheTurntableAndCallsTheHost) {
    GameRun run = play(toSelection() + "dump d\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.inOrder({{"host", "mainScreenFalse"},
                             {"host", "showMore"},
                             {"open-url", "ca-app-pub-*"},
                             {"sound", "play Choose Your character.m4a id=*"},
                             {"transition", "ProgressOutIn 0.5 Lvel_screen"},
                             {"scene", "Lvel_screen"}}))
        << run;
    Json d = run.dump("d");
    EXPECT_EQ(slotsOf(d), (Slots{1, 4, 3, 2}));
    EXPECT_EQ(characterAtZ10(d), 1);
    // Before the first turn the other three share z order 0; the distinct values 7 to 9 appear
    // once a swipe has been made.
    for (int n : {2, 3, 4}) EXPECT_EQ(d.findImage(characterImage(n))["z"].integer(), 0) << n;

    // The background fills the window, so it takes the x and y factors separately and not kS.
    Json bg = d.findImage("main_bg.png");
    EXPECT_NEAR(bg["scale"][0].number(), kW / 768, 1e-4);
    EXPECT_NEAR(bg["scale"][1].number(), kH / 1024, 1e-4);
    Json back = d.findImage("level_back.png");
    EXPECT_NEAR(back["position"][0].number(), canvas(640, 850).first, 1e-3);
    EXPECT_NEAR(back["position"][1].number(), canvas(640, 850).second, 1e-3);
    // The back button starts at scale 1 and changes to kS after its first idle wobble, so this
    // holds only for an early dump.
    EXPECT_EQ(back["scale"].numbers(), (std::vector<double>{1, 1}));
    Json title = d.findImage("choose-character.png");
    // The left edge of the image lies beyond x = 320, so none of it can be seen.
    EXPECT_GT(title["world"][0].number(), kW) << "the title image lies outside the window";
    EXPECT_EQ(d.findImage("main_screen_particale.plist")["z"].integer(), 100);
}

// With the title's sound switch left alone both volumes are set to 1.00; after one tap on it both
// are set to 0.00. The levels must be logged after the title has told the host it is leaving and
// before the selection is on screen.
TEST(Selection, VolumesFollowTheSoundSwitch) {
    struct Case {
        std::string onTitle;
        const char* level;
    };
    // The title's sound button has slid up by 3.5 s.
    for (const Case& c : {Case{"", "1.00"}, Case{"wait 1.5\ntap 158 23\nwait 0.5\n", "0.00"}}) {
        // The second case waits 1.5 s on top of the 2 s in toSelection, which gives the 3.5 s the
        // button needs before it can be tapped at (158, 23).
        GameRun run = play(toSelection(c.onTitle));
        ASSERT_EQ(run.status, 0) << run;
        EXPECT_TRUE(run.inOrder({{"host", "mainScreenFalse"},
                                 {"volume", std::string("music ") + c.level},
                                 {"volume", std::string("effects ") + c.level},
                                 {"scene", "Lvel_screen"}}))
            << run;
    }
}

// The host is started without its showMore method. The call is logged as missing, and the steps
// after it, the URL and the turntable, must still happen.
TEST(Selection, HostWithoutShowMoreStillBuilds) {
    GameRun run = play(toSelection() + "dump d\n", {"--host-without", "showMore"});
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.inOrder({{"host", "mainScreenFalse"}, {"host", "missing showMore"}, {"open-url", "*"}}));
    EXPECT_EQ(slotsOf(run.dump("d")), (Slots{1, 4, 3, 2}));
}

struct TurnCase {
    const char* name;
    const char* moves;
    Slots after;
};

// gtest prints the parameter of a failed case; with this it prints the name and not the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& os, const TurnCase& c) { return os << c.name; }

class Turntable : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turntable, SwipesMoveEveryCharacterOneSlot) {
    const TurnCase& c = GetParam();
    GameRun run = play(toSelection() + turns(c.moves) + "dump d\n");
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    EXPECT_EQ(slotsOf(d), c.after) << d;
    // z order and position are changed separately by a turn, so both must name the same character.
    EXPECT_EQ(characterAtZ10(d), c.after.front);
    // Each turn ends with touches on again, so the next swipe turned too; nothing left moving.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(d.findImage(characterImage(n))["actions"].integer(), 0) << n;
    // The one transition is the title's own change to the selection.
    EXPECT_TRUE(run.lines("transition").size() == 1) << "no pick, no scene change";
}

// Each expectation follows from moving {1, 4, 3, 2} one slot per letter. Four turns in one
// direction come back to the start, and three right end where one left does.
INSTANTIATE_TEST_SUITE_P(Table, Turntable,
                         ::testing::Values(TurnCase{"left_once", "L", {2, 1, 4, 3}},
                                           TurnCase{"right_once", "R", {4, 3, 2, 1}},
                                           TurnCase{"left_twice", "LL", {3, 2, 1, 4}},
                                           TurnCase{"four_left_come_round", "LLLL", {1, 4, 3, 2}},
                                           TurnCase{"four_right_come_round", "RRRR", {1, 4, 3, 2}},
                                           TurnCase{"left_then_right_undo", "LR", {1, 4, 3, 2}},
                                           TurnCase{"three_right_are_one_left", "RRR", {2, 1, 4, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Turntable, ZOrdersFollowTheTurn) {
    GameRun run = play(toSelection() + kSwipeLeft + "dump d\n");
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    // 2 came to the front, 1 left it, 4 went to the back, 3 went from the back to the far side.
    const int want[5] = {0, 9, 10, 7, 8};
    // want is indexed by character number, so its entry 0 is a filler. For example want[2] is 10
    // because character 2 now stands in front.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(d.findImage(characterImage(n))["z"].integer(), want[n]) << n;
}

// The swipe is written out here because kSwipeLeft ends with a 0.7 s wait, by which time the turn
// would be over.
TEST(Turntable, TurnTakesHalfASecondAndScalesAtOnce) {
    GameRun run =
        play(toSelection() + "units canvas\ndrag 448 550 288 550 0.2 6\nunits points\nframes 3\ndump mid\n");
    ASSERT_EQ(run.status, 0) << run;
    Json two = run.dump("mid").findImage(characterImage(2));
    EXPECT_NEAR(two["scale"][0].number(), kS, 1e-4) << "the one coming to the front is full size at once";
    // Character 2 comes from the right slot at x of about 279 and moves to about 153, so it must
    // still be more than a point to the right of its goal.
    EXPECT_GT(two["position"][0].number(), canvas(368, 550).first + 1) << "still on its way";
    // The move is still running; the settled characters in the swipe tests have 0 actions.
    EXPECT_EQ(two["actions"].integer(), 1);
}

TEST(Turntable, SwipeOffTheCharactersDoesNothing) {
    // Low across the floor, well below every character's box.
    GameRun run = play(toSelection() +
                       "dump before\nunits canvas\ndrag 700 40 60 40 0.3 10\nunits points\nwait 1\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    for (int n = 1; n <= 4; ++n) {
        Json w = run.dump("before").findImage(characterImage(n))["world"];
        // The path runs at canvas y 40, which is 18.75 points. The box's lower edge must be above
        // it, or a turn that failed to happen would prove nothing.
        ASSERT_GT(w[1].number(), canvas(0, 40).second) << "the path must stay off character " << n;
    }
    EXPECT_EQ(slotsOf(run.dump("d")), (Slots{1, 4, 3, 2}));
    // The drag must not count as a pick either, so no second transition is logged.
    EXPECT_EQ(run.lines("transition").size(), 1u);
}

TEST(Turntable, SwipeCountsWhereTheFingerIsOnEachMove) {
    // Starts off every character and slides up onto the front one: the turn happens there.
    GameRun run =
        play(toSelection() + "units canvas\ndrag 700 40 368 550 0.3 10\nunits points\nwait 1\ndump d\n");
    // The finger goes from x 700 to 368, which is a swipe to the left, so the result is that of a
    // single left turn.
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(slotsOf(run.dump("d")), (Slots{2, 1, 4, 3}));
}

TEST(Turntable, SlideUnderFiftyUnitsIsATapNotATurn) {
    // Over the left character (not in front) it does nothing at all...
    GameRun side =
        play(toSelection() + "units canvas\ndrag 130 512 85 512 0.2 6\nunits points\nwait 1\ndump d\n");
    // The finger moves 45 canvas units here, from 130 to 85, and again 45 in the second run, from
    // 390 to 345.
    ASSERT_EQ(side.status, 0) << side;
    EXPECT_EQ(slotsOf(side.dump("d")), (Slots{1, 4, 3, 2}));
    EXPECT_EQ(side.lines("transition").size(), 1u) << side;
    // ...over the front one it ends as a tap and picks it.
    GameRun front =
        play(toSelection() + "units canvas\ndrag 390 550 345 550 0.2 6\nunits points\nwait 0.5\n");
    ASSERT_EQ(front.status, 0) << front;
    EXPECT_TRUE(front.inOrder(
        {{"sound", "play whale.m4a id=*"}, {"transition", "ProgressRadialClockwise 0.1 story_view"}}))
        << front;
}

TEST(Turntable, SecondSwipeDuringATurnIsNotTaken) {
    GameRun run = play(toSelection() +
                       "units canvas\ndrag 448 550 288 550 0.2 6\nwait 0.05\ndrag 448 550 288 550 0.1 4\n"
                       "units points\nwait 1\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    // The second drag starts 0.05 s after the first ends, inside the half second a turn takes. Had
    // it been taken too, the slots would read {3, 2, 1, 4}.
    EXPECT_EQ(slotsOf(run.dump("d")), (Slots{2, 1, 4, 3}));
}

struct PickCase {
    const char* name;
    const char* moves;
    int character;
    const char* clip;
    const char* picture;
};

std::ostream& operator<<(std::ostream& os, const PickCase& c) { return os << c.name; }

class Picking : public ::testing::TestWithParam<PickCase> {};

// The moves bring the wanted character to the front, and the tap then always lands on the same
// spot. The order checked is clip, host call, transition, scene.
TEST_P(Picking, FrontCharacterPlaysItsClipAndOpensItsStory) {
    const PickCase& c = GetParam();
    GameRun run = play(toSelection() + turns(c.moves) + kTapFront + "wait 0.5\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.inOrder({{"sound", std::string("play ") + c.clip + " id=*"},
                             {"host", "hideMore"},
                             {"transition", "ProgressRadialClockwise 0.1 story_view"},
                             {"scene", "story_view"}}))
        << run;
    Json d = run.dump("d");
    EXPECT_EQ(d["scene"].string(), "story_view");
    EXPECT_TRUE(d.findImage(c.picture)) << "var_select_char " << c.character << " shows " << c.picture << "\n"
                                        << d;
}

// Characters 1 and 3 share one clip and 2 and 4 share the other, so the clip does not tell who was
// picked. The story picture does, as each character has its own.
INSTANTIATE_TEST_SUITE_P(Table, Picking,
                         ::testing::Values(PickCase{"first", "", 1, "whale.m4a", "Male-1.png"},
                                           PickCase{"second", "L", 2, "Frog.m4a", "Female-2.png"},
                                           PickCase{"third", "LL", 3, "whale.m4a", "female-1.png"},
                                           PickCase{"fourth", "R", 4, "Frog.m4a", "Male-2.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Picking, SideCharactersCannotBePicked) {
    GameRun run = play(toSelection() +
                       "units canvas\ntap 110 512\nwait 0.5\ntap 670 512\nwait 0.5\nunits points\n"
                       "expect-scene Lvel_screen\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(run.lines("transition").size(), 1u) << run;
    // A pick would also have played a clip, so the absence of both clips shows that the taps were
    // ignored and not just slow to change the scene.
    for (const char* clip : {"play whale.m4a", "play Frog.m4a"})
        EXPECT_FALSE(run.firstTime("sound", clip)) << clip;
    EXPECT_EQ(slotsOf(run.dump("d")), (Slots{1, 4, 3, 2})) << "a tap does not turn";
}

TEST(Selection, BackButtonWobblesThenMovesTheTitleInFromTheLeft) {
    GameRun run = play(toSelection() +
                       "units canvas\ntap 640 850\nunits points\nframes 2\ndump pressed\nwait 1.5\n"
                       "expect-scene HelloWorld\n");
    ASSERT_EQ(run.status, 0) << run;
    // The last press and the last arrival on the title: the title's own play button came first.
    auto last = [&](const std::string& kind, const std::string& prefix) {
        // Overwritten at each match, so the latest time wins; -1 stays when no line starts with
        // the prefix, and the ASSERT_GT on trans catches that.
        double t = -1;
        for (auto& l : run.lines(kind))
            if (l.detail.rfind(prefix, 0) == 0) t = l.t;
        return t;
    };
    double press = last("sound", "play button_pressed.m4a"),
           trans = last("transition", "MoveInLeft 0.5 HelloWorld");
    ASSERT_GT(trans, 0) << run;
    EXPECT_NEAR(trans - press, 0.5, 0.05) << "five steps of 0.1 s";
    EXPECT_NEAR(last("scene", "HelloWorld") - trans, 0.5, 0.05);
    // Two frames after the tap the wobble is still running as a single action.
    EXPECT_EQ(run.dump("pressed").findImage("level_back.png")["actions"].integer(), 1);
}

// The second tap comes 0.2 s after the first, during the 0.5 s wobble that precedes the scene
// change.
TEST(Selection, BackButtonReactsOnce) {
    GameRun run =
        play(toSelection() + "units canvas\ntap 640 850\nwait 0.2\ntap 640 850\nunits points\nwait 2\n");
    ASSERT_EQ(run.status, 0) << run;
    int presses = 0;
    // rfind with position 0 matches only at the start of the line, so this adds 1 for each line
    // that begins with the clip's name, whatever id follows.
    for (auto& l : run.lines("sound")) presses += l.detail.rfind("play button_pressed.m4a", 0) == 0;
    EXPECT_EQ(presses, 2) << "the title's play button, then the back button once";
    int toTitle = 0;
    for (auto& l : run.lines("transition")) toTitle += l.detail == "MoveInLeft 0.5 HelloWorld";
    EXPECT_EQ(toTitle, 1);
}

// The dumps fall at about 7.5 s and 10.5 s, each about 1.5 s after a firing of the timer, at 6 s
// and 9 s, so the wobble has settled in both.
TEST(Selection, IdleWobbleAlternatesBackButtonAndTitleImage) {
    // Selection runs from about 3.0 s; its idle timer fires every 3 s from there.
    GameRun run = play(toSelection() + "wait 3\ndump first\nwait 3\ndump second\n");
    ASSERT_EQ(run.status, 0) << run;
    Json first = run.dump("first"), second = run.dump("second");
    auto scale = [](const Json& d, const char* image) { return d.findImage(image)["scale"].numbers(); };
    // The first firing belongs to the back button, so the title image still has its starting scale
    // of 1.
    EXPECT_EQ(scale(first, "choose-character.png"), (std::vector<double>{1, 1}));
    for (double v : scale(first, "level_back.png")) EXPECT_NEAR(v, kS, 1e-4) << "the wobble settles on s";
    for (double v : scale(second, "choose-character.png")) EXPECT_NEAR(v, kS, 1e-4);
}

// A fontSize of 0 skips the line height check, and closesAfter is in seconds from the transition
// that opens the card to the one that enters the stage.
struct StoryCase {
    const char* name;
    const char* moves;  // turns before the pick
    std::vector<std::string> args;
    const char* picture;
    const char* text;
    int fontSize;
    double closesAfter;
};

std::ostream& operator<<(std::ostream& os, const StoryCase& c) { return os << c.name; }

// Compared exactly with the label's text, so the spaces around the line break are part of the
// expectation.
const char* const kEnglishBadDay = "what a bad day today this insect \n bites and germs spoiled my day.";
const char* const kEnglishWhere =
    "Oo oo Where should I go I need a help \n I think I need to go to a Doctor \n Oo oo They are irri!!!";

class Story : public ::testing::TestWithParam<StoryCase> {};

// The dump is taken 0.5 s after the tap, while the card is up; the 10 s that follow outlast the
// longest card, which closes after 9 s.
TEST_P(Story, ShowsPictureAndTextThenEntersTheFirstStage) {
    const StoryCase& c = GetParam();
    GameRun run = play(toSelection() + turns(c.moves) + kTapFront + "wait 0.5\ndump d\nwait 10\n", c.args);
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    ASSERT_EQ(d["scene"].string(), "story_view") << run;

    Json picture = d.findImage(c.picture);
    ASSERT_TRUE(picture) << d;
    EXPECT_NEAR(picture["position"][0].number(), kW / 2, 1e-3);
    EXPECT_NEAR(picture["position"][1].number(), kH / 2, 1e-3);
    // Male-1.png alone is scaled by kS across and by kH / 1024 upwards; the other pictures take
    // the plain axis factors.
    EXPECT_NEAR(picture["scale"][0].number(), std::string(c.picture) == "Male-1.png" ? kS : kW / 768, 1e-4);
    EXPECT_NEAR(picture["scale"][1].number(), kH / 1024, 1e-4);

    Json label = d.findType("Label");
    ASSERT_TRUE(label) << d;
    EXPECT_EQ(label["text"].string(), c.text);
    EXPECT_NEAR(label["position"][0].number(), canvas(371, 161).first, 1e-3);
    EXPECT_NEAR(label["position"][1].number(), canvas(371, 161).second, 1e-3);
    EXPECT_NEAR(label["scale"][0].number(), kW / 768, 1e-4);
    EXPECT_NEAR(label["scale"][1].number(), kH / 1024, 1e-4);
    EXPECT_EQ(label["color"].numbers(), (std::vector<double>{76, 32, 125}));
    // Drawn above the picture: later among the layer's children.
    Json layer = d.findClass("story_view");
    // An ASSERT because the next two lines index both children.
    ASSERT_EQ(layer["children"].size(), 2u);
    EXPECT_EQ(layer["children"][0]["image"].string(), c.picture);
    EXPECT_EQ(layer["children"][1]["type"].string(), "Label");
    if (c.fontSize) {
        // Latin and Cyrillic texts come from the one font: a laid-out line is a little taller
        // than the font size, which tells 30 from 25.
        int lines = 1;
        // One line more than there are line breaks: kEnglishBadDay counts 2 and kEnglishWhere 3.
        for (char ch : std::string(c.text)) lines += ch == '\n';
        double lineHeight = label["size"][1].number() / lines;
        // At size 30 the line height must lie between 31.5 and 39, at size 25 between 26.25 and
        // 32.5.
        EXPECT_GT(lineHeight, 1.05 * c.fontSize) << "font size " << c.fontSize;
        EXPECT_LT(lineHeight, 1.3 * c.fontSize) << "font size " << c.fontSize;
    }

    auto opened = run.firstTime("transition", "ProgressRadialClockwise 0.1 story_view");
    auto closed = run.firstTime("transition", "none 0 Playarea1");
    // firstTime may find nothing, so both results are checked before they are dereferenced below.
    ASSERT_TRUE(opened && closed) << run;
    EXPECT_NEAR(*closed - *opened, c.closesAfter, 0.05);
    EXPECT_TRUE(run.inOrder({{"scene", "story_view"},
                             {"sound", "stop-all"},
                             {"transition", "none 0 Playarea1"},
                             {"scene", "Playarea1"}}));
}

// Characters 1 and 4 share one text, shown for 6 s, and 2 and 3 share a longer one, shown for 9 s.
// French, Italian and the hand-set tag 8 read English. The by-hand cases give --lang another
// language than the one shown, so they prove that LanguageTag wins once IsSeTLanguageManually is
// 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Story,
    ::testing::Values(
        StoryCase{"first_english", "", {"--lang", "en"}, "Male-1.png", kEnglishBadDay, 30, 6.0},
        StoryCase{
            "second_french_reads_english", "L", {"--lang", "fr"}, "Female-2.png", kEnglishWhere, 25, 9.0},
        StoryCase{"first_chinese",
                  "",
                  {"--lang", "zh"},
                  "Male-1.png",
                  "今天是什么糟糕的一天这种昆虫\n叮咬和细菌破坏我的一天",
                  0,
                  6.0},
        StoryCase{"third_spanish",
                  "LL",
                  {"--lang", "es"},
                  "female-1.png",
                  "Oo oo ¿Dónde debo ir yo necesito \n una ayuda Creo que necesito ir a un doctor \n oo Oo "
                  "Son riego!",
                  25,
                  9.0},
        StoryCase{"fourth_russian",
                  "R",
                  {"--lang", "ru"},
                  "Male-2.png",
                  "что плохой день сегодня это укусы \n насекомых и микробов испортил мой день",
                  30,
                  6.0},
        StoryCase{"second_japanese",
                  "L",
                  {"--lang", "ja"},
                  "Female-2.png",
                  "OO OOはどこで私が私は彼らがIRRIア\nール博士のOO OOに行く必要があ\n "
                  "ると思うの助けを必要と行くべき！",
                  0,
                  9.0},
        StoryCase{"fourth_chinese_by_hand",
                  "R",
                  {"--lang", "en", "--set", "IsSeTLanguageManually=1", "--set", "LanguageTag=0"},
                  "Male-2.png",
                  "今天是什么糟糕的一天这种昆虫\n叮咬和细菌破坏我的一天",
                  0,
                  6.0},
        StoryCase{"third_arabic_by_hand_reads_english",
                  "LL",
                  {"--lang", "es", "--set", "IsSeTLanguageManually=1", "--set", "LanguageTag=8"},
                  "female-1.png",
                  kEnglishWhere,
                  25,
                  9.0},
        StoryCase{
            "first_italian_reads_english", "", {"--lang", "it"}, "Male-1.png", kEnglishBadDay, 30, 6.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The 8 s after the touch run past the moment the 6 s timer would have fired, so a timer that
// outlived the card would show up as a second entry to Playarea1.
TEST(Story, FirstTouchStopsEffectsAndEntersTheStageAtOnce) {
    GameRun run =
        play(toSelection() + kTapFront + "wait 1\ntap 20 460\nframes 3\nexpect-scene Playarea1\nwait 8\n");
    ASSERT_EQ(run.status, 0) << run;
    auto story = run.firstTime("scene", "story_view");
    auto stage = run.firstTime("transition", "none 0 Playarea1");
    ASSERT_TRUE(story && stage) << run;
    // The tap is sent 1 s after the pick, so the stage must follow the story scene within 1.2 s.
    EXPECT_LT(*stage - *story, 1.2) << "long before the 6 s timer";
    EXPECT_TRUE(
        run.inOrder({{"scene", "story_view"}, {"sound", "stop-all"}, {"transition", "none 0 Playarea1"}}));
    int entries = 0;
    for (auto& l : run.lines("scene")) entries += l.detail == "Playarea1";
    EXPECT_EQ(entries, 1) << "the timer died with the card";
}

TEST(Story, VoiceClipOfThePickPlaysOnUntilTheCardCloses) {
    GameRun run = play(toSelection() + kTapFront + "wait 3\n");
    ASSERT_EQ(run.status, 0) << run;
    auto pick = run.firstTime("sound", "play whale.m4a");
    ASSERT_TRUE(pick) << run;
    // The run ends 3 s after the tap, before the card closes by itself. A stop-all logged before
    // the pick is allowed; one after it would cut the clip short.
    for (auto& l : run.lines("sound")) EXPECT_FALSE(l.t > *pick && l.detail == "stop-all") << run;
}

struct BackCase {
    const char* name;
    std::string script;  // after reaching the screen
    std::vector<std::string> args;
    const char* from;
    const char* lands;
};

std::ostream& operator<<(std::ostream& os, const BackCase& c) { return os << c.name; }

class StepBack : public ::testing::TestWithParam<BackCase> {};

// The same step back is reached in two ways: the back key, which the host answers, and the host's
// message sent straight from the script, with the host set to ignore the key.
TEST_P(StepBack, HostStepsBackOneScreenWithNoTransition) {
    const BackCase& c = GetParam();
    std::string reach = toSelection();
    // Cases that start on the story card need the front character picked first; the others begin
    // on the selection.
    if (std::string(c.from) == "story_view")
        reach += std::string(kTapFront) + "wait 0.5\nexpect-scene story_view\n";
    // The last 10 s are longer than the 6 s of character 1's card, so a story timer left running
    // would have entered the stage by then.
    GameRun run = play(reach + c.script + "wait 0.5\nexpect-scene " + c.lands + "\nwait 10\n", c.args);
    ASSERT_EQ(run.status, 0) << run;
    // The handler asks for the scene change, which happens at the next frame, and logs at once.
    EXPECT_TRUE(run.inOrder({{"scene", c.from},
                             {"log", "Tested OK"},
                             {"transition", std::string("none 0 ") + c.lands},
                             {"scene", c.lands}}))
        << run;
    EXPECT_FALSE(run.contains("scene", "Playarea1")) << "the story's timer died with it";
}

INSTANTIATE_TEST_SUITE_P(
    Table, StepBack,
    ::testing::Values(
        BackCase{"selection_back_key", "back\n", {}, "Lvel_screen", "HelloWorld"},
        BackCase{"selection_message", kChangeLabel, {"--host-back", "ignore"}, "Lvel_screen", "HelloWorld"},
        BackCase{"story_back_key", "back\n", {}, "story_view", "Lvel_screen"},
        BackCase{"story_message", kChangeLabel, {"--host-back", "ignore"}, "story_view", "Lvel_screen"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the host told to ignore the key, only the game's own share is left: effects stop and the
// host is called, but no message comes back, so the scene stays and "Tested OK" is not logged.
TEST(StepBack, BackKeyStopsEffectsAndReachesTheHost) {
    GameRun run = play(toSelection() + "back\nwait 1\nexpect-scene Lvel_screen\n", {"--host-back", "ignore"});
    ASSERT_EQ(run.status, 0) << run;
    auto entered = run.firstTime("scene", "Lvel_screen");
    ASSERT_TRUE(entered);
    EXPECT_TRUE(run.inOrder({{"scene", "Lvel_screen"}, {"sound", "stop-all"}, {"host", "getInstance"}}));
    EXPECT_FALSE(run.contains("log", "Tested OK"));
}

TEST(StepBack, TitleReachedBySteppingBackIgnoresTheMessage) {
    GameRun run = play(toSelection() + "back\nwait 1\nexpect-scene HelloWorld\n" + kChangeLabel + "wait 1\n" +
                       "expect-scene HelloWorld\n");
    ASSERT_EQ(run.status, 0) << run;
    int ok = 0;
    for (auto& l : run.lines("log")) ok += l.detail == "Tested OK";
    // The single line comes from the step back out of the selection; the message sent on the title
    // must add none.
    EXPECT_EQ(ok, 1) << run;
}

// The 7 s wait lets character 1's card close on its own timer after 6 s, so no touch is needed to
// enter the stage.
TEST(Road, TitleToSelectionToStoryToTheFirstStage) {
    GameRun run = play(toSelection() + kTapFront + "wait 7\nexpect-scene Playarea1\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.inOrder({{"scene", "HelloWorld"},
                             {"transition", "ProgressOutIn 0.5 Lvel_screen"},
                             {"scene", "Lvel_screen"},
                             {"sound", "play whale.m4a id=*"},
                             {"host", "hideMore"},
                             {"transition", "ProgressRadialClockwise 0.1 story_view"},
                             {"scene", "story_view"},
                             {"sound", "stop-all"},
                             {"transition", "none 0 Playarea1"},
                             {"scene", "Playarea1"}}))
        << run;
    // Covers the whole way from the title to the first stage: no file asked for along it may be
    // missing.
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
}

}  // namespace
