// Stage 4 through the headless harness: the dirt mask that only rinsing lather clears, the soap's
// lather, the shower's rinse and drops, the towel, the steam and its cheer, the layers that go on
// breathing after a stroke, the way on to the high five and back, and one whole wash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Kit.h"
#include "Screen.h"

using namespace scenario;

namespace {

// Straight into stage 4 with character n, 3 s in (the kit has opened and settled).
std::string toStage4() { return "wait 3\nexpect-scene Playarea4\n"; }
std::vector<std::string> withCharacter(int n) {
    return {"--start-scene", "Playarea4", "--character", std::to_string(n)};
}

// The kit's tool buttons once it has opened: 1 soap, 2 shower, 3 towel, 4 steam.
Point toolButton(int k) { return kitToolButton(4, k); }
std::string take(int k) { return takeKitTool(4, k); }

// A finger down at the first point, moved through the rest one frame a move, lifted at the last;
// then the put-away and the reward's delay go by.
std::string stroke(const std::vector<Point>& path) {
    std::string s = "down 0 " + at(path.front()) + "\nframes 1\n";
    for (size_t i = 1; i < path.size(); ++i) s += "move 0 " + at(path[i]) + "\nframes 1\n";
    return s + "up 0 " + at(path.back()) + "\nframes 1\nwait 0.5\n";
}
std::vector<Point> hold(Point p, int moves) { return std::vector<Point>(size_t(moves) + 1, p); }

// Back and forth over the face, rows 12 points apart, each point `times` moves: every bubble of
// every character is under it for a while.
std::vector<Point> sweep(int times, Point shift = {0, 0}) {
    std::vector<Point> path;
    bool right = true;
    for (double y = 140; y <= 360; y += 12, right = !right)
        for (int i = 0; i <= 20; ++i) {
            const double x = 30 + (right ? i : 20 - i) * 13;
            for (int t = 0; t < times; ++t) path.push_back({x + shift.first, y + shift.second});
        }
    return path;
}

// Far from every character's face and from the buttons.
const Point kOffFace{300, 30};
// The shower's finger for water on the middle of the face (the jet falls up and to the right).
const Point kRinseAt{130, 120};

std::vector<Json> images(const Json& dump, const std::string& image) {
    return dump.findNodes([&](const Json& n) { return n["image"].string() == image; });
}
int opacity(const Json& n) { return int(n["opacity"].integer()); }
int mask(const Json& dump) { return opacity(dump.findImage("dury_mask2.png")); }
int latherSum(const Json& dump) {
    int sum = 0;
    for (const Json& b : images(dump, "soap_bubble.png")) sum += opacity(b);
    return sum;
}
size_t particles(const Json& dump, const std::string& plist) {
    return dump
        .findNodes([&](const Json& n) {
            return n["type"].string() == "ParticleSystem" && n["image"].string() == plist;
        })
        .size();
}
size_t count(const GameRun& run, const std::string& kind, const std::string& detailPrefix) {
    size_t n = 0;
    for (const LogLine& l : run.lines(kind)) n += l.detail.rfind(detailPrefix, 0) == 0;
    return n;
}

// --- the mask clears only by rinsing lather ------------------------------------------------------

struct RinseCase {
    const char* name;
    int soapTimes;  // 0: no lather at all
    int rinseMoves;
};

class Rinse : public ::testing::TestWithParam<RinseCase> {};

TEST_P(Rinse, EachRinseStepOnLatherTakesOneFromTheMask) {
    const RinseCase& c = GetParam();
    std::string script = toStage4();
    if (c.soapTimes > 0) script += take(1) + stroke(sweep(c.soapTimes));
    script += "dump lathered\n" + take(2) + stroke(hold(kRinseAt, c.rinseMoves)) + "dump rinsed\n";
    GameRun run = play(script, withCharacter(2));
    ASSERT_EQ(run.status, 0) << run;
    const Json lathered = run.dump("lathered"), rinsed = run.dump("rinsed");
    ASSERT_EQ(mask(lathered), 255);
    for (const Json& b : images(lathered, "soap_bubble.png")) EXPECT_EQ(opacity(b) % 5, 0) << b;

    // Every rinse step takes 5 from one bubble and 1 from the mask.
    const int rinsedOff = latherSum(lathered) - latherSum(rinsed);
    EXPECT_EQ(rinsedOff % 5, 0);
    if (c.soapTimes == 0) {
        EXPECT_EQ(latherSum(lathered), 0);
        EXPECT_EQ(mask(rinsed), 255) << "showering without lather leaves the mask";
    } else if (rinsedOff / 5 <= 255) {
        EXPECT_GT(rinsedOff, 0) << "the water found lather";
        EXPECT_EQ(mask(rinsed), 255 - rinsedOff / 5);
    } else {
        EXPECT_EQ(mask(rinsed), 0) << "the mask stops at clear";
    }
    EXPECT_EQ(count(run, "sound", "play Water.m4a loop"), 1u) << run;
}

INSTANTIATE_TEST_SUITE_P(Stage4, Rinse,
                         ::testing::Values(RinseCase{"no_lather", 0, 40}, RinseCase{"light_lather", 2, 30},
                                           RinseCase{"full_lather", 60, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Stage4, SoapLathersFiveAMoveUpToFull) {
    const Point at{150, 260};
    GameRun run = play(toStage4() + take(1) + stroke(hold(at, 7)) + "dump seven\n" + take(1) +
                           stroke(hold(at, 60)) + "dump full\n",
                       withCharacter(2));
    ASSERT_EQ(run.status, 0) << run;
    int most = 0;
    for (const Json& b : images(run.dump("seven"), "soap_bubble.png")) {
        EXPECT_TRUE(opacity(b) == 0 || opacity(b) % 5 == 0) << b;
        most = std::max(most, opacity(b));
    }
    EXPECT_EQ(most, 35) << "seven moves over a bubble give it 35";
    most = 0;
    for (const Json& b : images(run.dump("full"), "soap_bubble.png")) most = std::max(most, opacity(b));
    EXPECT_EQ(most, 255);
}

// --- rewards at put-away ---------------------------------------------------------------------------

struct AwayCase {
    int tool;
    const char* loop;  // its loop sound, which must not play off the face
    size_t rewards;    // reward particles its put-away makes
    size_t cheers;     // "I look awesome.m4a"
};

class OffTheFace : public ::testing::TestWithParam<AwayCase> {};

TEST_P(OffTheFace, PutAwayRewards) {
    const AwayCase& c = GetParam();
    GameRun run =
        play(toStage4() + take(c.tool) + stroke({kOffFace, {kOffFace.first, 20}, {290, 25}}) + "dump after\n",
             withCharacter(2));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_FALSE(run.contains("sound", std::string("play ") + c.loop + "*")) << run;
    EXPECT_EQ(particles(run.dump("after"), "smile_particale.plist"), c.rewards);
    EXPECT_EQ(count(run, "sound", "play I look awesome.m4a"), c.cheers);
    EXPECT_EQ(particles(run.dump("after"), "clean.plist"), c.cheers);
}

INSTANTIATE_TEST_SUITE_P(Stage4, OffTheFace,
                         ::testing::Values(AwayCase{1, "Soap.m4a", 1, 0}, AwayCase{2, "Water.m4a", 0, 0},
                                           AwayCase{3, "Cotton.m4a", 1, 0}, AwayCase{4, "Steam.m4a", 0, 1}),
                         [](const auto& info) { return "tool" + std::to_string(info.param.tool); });

// A tool taken while the one before is still flying home puts that one away for good.
TEST(Stage4, ATakenToolPutsAwayTheOneStillFlyingHome) {
    GameRun run =
        play(toStage4() + take(1) + "down 0 150 200\nframes 1\nmove 0 160 210\nframes 1\nup 0 160 210\n" +
                 tapAt(toolButton(3)) + "wait 1\ndump d\n",
             withCharacter(2));
    ASSERT_EQ(run.status, 0) << run;
    const Json soap = run.dump("d").findImage("soap.png");
    EXPECT_GT(soap["world"][0].number(), 1000) << soap;
}

// --- drops ---------------------------------------------------------------------------------------

// Each move over the face adds 3 to the drops one after the other, and stops as soon as drop 1
// has 200 or more: the move that takes drop 1 there adds to no other drop.
TEST(Stage4, ShowerWetsThreeAMoveUntilDropOneReachesTwoHundred) {
    struct Case {
        int moves, first, others;
    };
    const Case cases[] = {{10, 30, 30}, {66, 198, 198}, {67, 201, 198}, {80, 201, 198}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        std::string moves;
        for (int i = 0; i < c.moves; ++i) moves += "move 0 " + at(kRinseAt) + "\nframes 1\n";
        GameRun run =
            play(toStage4() + take(2) + "down 0 " + at(kRinseAt) + "\nframes 1\n" + moves + "dump wet\n",
                 withCharacter(2));
        ASSERT_EQ(run.status, 0) << run;
        const std::vector<Json> drops = images(run.dump("wet"), "water_drop.png");
        ASSERT_EQ(drops.size(), 10u);
        for (size_t k = 0; k < drops.size(); ++k) {
            EXPECT_TRUE(drops[k]["visible"].boolean());
            EXPECT_EQ(opacity(drops[k]), k == 0 ? c.first : c.others) << k;
        }
    }
}

TEST(Stage4, TowelTakesDropsAwayUntilTheShowerIsTakenAgain) {
    const std::string wet = toStage4() + take(2) + stroke(hold(kRinseAt, 10)) + take(3);
    // Where the drops are when the towel's stroke begins.
    GameRun first = play(wet + "dump d\n", withCharacter(2));
    ASSERT_EQ(first.status, 0) << first;
    std::vector<Point> path{kOffFace};
    std::vector<Point> starts;
    for (const Json& d : images(first.dump("d"), "water_drop.png")) {
        const Json w = d["world"];
        if (w[0].number() > 1000) continue;  // drops 9 and 10 wait far away
        path.push_back({w[0].number() + w[2].number() / 2, w[1].number() + w[3].number() / 2});
        starts.push_back({d["position"][0].number(), d["position"][1].number()});
    }
    ASSERT_EQ(path.size(), 9u);

    GameRun run =
        play(wet + stroke(path) + "dump wiped\n" + take(1) + "dump soaped\n" + take(2) + "dump showered\n",
             withCharacter(2));
    ASSERT_EQ(run.status, 0) << run;
    auto onFace = [](const Json& d) { return d["world"][0].number() < 1000; };
    for (const Json& d : images(run.dump("wiped"), "water_drop.png")) EXPECT_FALSE(onFace(d)) << d;
    for (const Json& d : images(run.dump("soaped"), "water_drop.png")) {
        EXPECT_FALSE(onFace(d)) << "taking the soap does not bring them back";
        EXPECT_EQ(opacity(d), 0);
    }
    const std::vector<Json> back = images(run.dump("showered"), "water_drop.png");
    ASSERT_EQ(back.size(), 10u);
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_TRUE(onFace(back[k])) << k;
        EXPECT_EQ(opacity(back[k]), 0);
    }
    // ... and on their start points, give or take the half second since the shower came out.
    for (size_t k = 0; k < 8; ++k) EXPECT_NEAR(back[k]["position"][0].number(), starts[k].first, 1e-3) << k;
}

// --- steam -----------------------------------------------------------------------------------------

TEST(Stage4, SteamWipesAllLatherWhenTakenAndCheersEveryStroke) {
    GameRun run = play(toStage4() + take(1) + stroke(sweep(1)) + "dump lathered\n" + take(4) +
                           "dump steam\n" + stroke(hold({150, 200}, 10)) + "dump one\n" + take(4) +
                           stroke({kOffFace, {290, 25}}) + "dump two\n",
                       withCharacter(2));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_GT(latherSum(run.dump("lathered")), 0);
    EXPECT_EQ(latherSum(run.dump("steam")), 0) << "taking the steam wipes every bubble";
    EXPECT_EQ(count(run, "sound", "play I look awesome.m4a"), 2u) << run;
    EXPECT_EQ(count(run, "sound", "play Steam.m4a loop"), 1u) << "the loop plays over the face only";
    EXPECT_EQ(particles(run.dump("one"), "clean.plist"), 1u);
    EXPECT_GE(particles(run.dump("two"), "clean.plist"), 1u);
    EXPECT_EQ(particles(run.dump("two"), "smile_particale.plist"), 1u) << "the soap's; none for the steam";
}

// --- breathing ---------------------------------------------------------------------------------------

TEST(Stage4, LayersGoOnBreathingAfterAStroke) {
    // At 2 s the face is still the normal one of the build, so the touch's end brings the parts
    // back and gives the layers their new breath: 1 s to 1.0, then 1 s to 1.01.
    GameRun run = play(
        "wait 2\ndown 0 150 200\nframes 1\nmove 0 160 210\nframes 1\nup 0 160 210\nframes 1\n"
        "wait 1.5\ndump a\nwait 0.5\ndump b\n",
        withCharacter(1));
    ASSERT_EQ(run.status, 0) << run;
    // The body, face, hair and front layers' scales, in that order.
    auto layers = [](const Json& dump) {
        std::vector<double> s;
        const Json children = dump.findClass("Playarea4")["children"];
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i]["type"].string() == "Layer") s.push_back(children[i]["scale"][0].number());
        return s;
    };
    const std::vector<double> a = layers(run.dump("a")), b = layers(run.dump("b"));
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    for (size_t i = 1; i < 4; ++i) {  // face, hair and front
        EXPECT_NEAR(a[i], 1.005, 1e-3) << i << ": half way to 1.01";
        EXPECT_NEAR(b[i], 1.01, 1e-3) << i;
    }
}

// --- the way on and back ---------------------------------------------------------------------------

TEST(Stage4, NextOpensTheHighFiveAndPreviousStageThree) {
    struct Case {
        Point button;
        const char* transition;
        const char* scene;
    };
    const Case cases[] = {
        {offset(250, 345), "ProgressRadialClockwise 0.5 give_me_high_five", "give_me_high_five"},
        {offset(250, 230), "SlideInLeft 0.8 Playarea3", "Playarea3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        GameRun run = play(toStage4() + tapAt(c.button) + "wait 1.5\n", withCharacter(3));
        ASSERT_EQ(run.status, 0) << run;
        EXPECT_TRUE(run.contains("transition", c.transition)) << run;
        EXPECT_TRUE(run.contains("scene", c.scene)) << run;
    }
}

TEST(Stage4, ComingBackFromTheHighFiveStartsWithTheFullMask) {
    // Rinse part of the mask off, go on to the high five, and come back by its previous button
    // (which stands where next stands here).
    GameRun run =
        play(toStage4() + take(1) + stroke(sweep(2)) + take(2) + stroke(hold(kRinseAt, 60)) +
                 "dump washed\n" + tapAt(offset(250, 345)) + "wait 1.5\nexpect-scene give_me_high_five\n" +
                 tapAt(offset(250, 345)) + "wait 2\nexpect-scene Playarea4\ndump back\n",
             withCharacter(2));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_LT(mask(run.dump("washed")), 255);
    EXPECT_EQ(mask(run.dump("back")), 255);
    EXPECT_EQ(latherSum(run.dump("back")), 0);
}

// --- one whole wash --------------------------------------------------------------------------------

TEST(Stage4, AFullWashForCharacterTwoEarnsEveryReward) {
    std::string script = toStage4() + take(1) + stroke(sweep(12)) + take(2);
    // Rinse over the whole face, the finger low enough that the water reaches every bubble.
    script += stroke(sweep(3, {-40, -130})) + "dump rinsed\n" + take(3) + stroke(sweep(1)) + take(4) +
              stroke(hold({150, 200}, 5)) + "wait 1\ndump end\n";
    GameRun run = play(script, withCharacter(2));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(mask(run.dump("rinsed")), 0) << "washed clean";
    EXPECT_TRUE(run.inOrder({{"sound", "play Soap.m4a loop*"},
                             {"sound", "play Water.m4a loop*"},
                             {"sound", "play I look awesome.m4a*"},
                             {"sound", "play Cotton.m4a loop*"},
                             {"sound", "play Steam.m4a loop*"},
                             {"sound", "play I look awesome.m4a*"}}))
        << run;
    // Soap, shower (the mask is clear) and towel each leave a reward particle.
    EXPECT_EQ(particles(run.dump("end"), "smile_particale.plist"), 3u);
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
}

}  // namespace
