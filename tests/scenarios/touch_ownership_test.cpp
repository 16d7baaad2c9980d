// Several fingers at once: a stroke that holds a kit tool, a grab or the high five's face belongs
// to the finger that began it. A second finger going down, moving and lifting (or being
// cancelled) elsewhere neither carries the held tool nor ends its stroke; the first finger's own
// lift or cancel does. Played on every stage and on the high-five scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Screen.h"

using namespace scenario;

namespace {

RunOptions onScene(const std::string& scene) {
    RunOptions o;
    o.args = {"--start-scene", scene, "--character", "1"};
    return o;
}

Point position(const Json& node) { return {node["position"][0].number(), node["position"][1].number()}; }

// The kit's tool button of slot k, in world points: stage 1 has five, the others four.
Point toolButton(bool stageOne, int k) {
    static const double kOne[5] = {-170, -70, 30, 150, 265}, kLater[4] = {-130, -10, 110, 230};
    return offset(stageOne ? kOne[k - 1] : kLater[k - 1], -430);
}
std::string buttonImage(const Json& dump, int slot) {
    return dump
        .findNode([&](const Json& n) {
            return n["type"].string() == "MenuItemImage" && n["tag"].integer() == 5000 + slot;
        })["image"]
        .string();
}

// The stage's end-of-touch lines ("x--->X,y--->Y"), one per touch end the stage handled.
std::vector<std::string> touchEnds(const GameRun& run) {
    std::vector<std::string> ends;
    for (const LogLine& l : run.lines("log"))
        if (l.detail.rfind("x--->", 0) == 0) ends.push_back(l.detail);
    return ends;
}

// Where the held tool's finger goes, and where the other finger touches.
const Point kHold{70, 150}, kHoldMoved{80, 160}, kHoldAgain{100, 170};
const Point kOther{220, 110}, kOtherMoved{300, 110};

std::string fingerOneStroke(bool cancelled) {
    return "down 1 " + at(kOther) + "\nframes 1\nmove 1 " + at(kOtherMoved) + "\nframes 1\n" +
           (cancelled ? std::string("cancel 1\n") : "up 1 " + at(kOtherMoved) + "\n") +
           "frames 1\nwait 0.3\n";
}

struct KitCase {
    const char* name;
    const char* scene;
    int slot;
    const char* sprite;   // the tool's sprite on the stage
    bool otherCancelled;  // the second finger is cancelled instead of lifted
    bool ownCancelled;    // the holding finger is cancelled instead of lifted
};

class HeldKitTool : public ::testing::TestWithParam<KitCase> {};

TEST_P(HeldKitTool, AnotherFingerNeitherCarriesNorEndsIt) {
    const KitCase& c = GetParam();
    const bool stageOne = std::string(c.scene) == "Playarea1";
    const std::string script =
        "wait 3\ndump before\n" + tapAt(toolButton(stageOne, c.slot)) + "wait 0.5\ndown 0 " + at(kHold) +
        "\nframes 1\nmove 0 " + at(kHoldMoved) + "\nframes 1\ndump held\n" +
        fingerOneStroke(c.otherCancelled) + "dump after\nmove 0 " + at(kHoldAgain) +
        "\nframes 1\ndump moved\n" +
        (c.ownCancelled ? std::string("cancel 0\n") : "up 0 " + at(kHoldAgain) + "\n") +
        "frames 1\nwait 0.5\ndump done\n";
    GameRun run = play(script, onScene(c.scene));
    ASSERT_EQ(run.status, 0) << run;
    const Json held = run.dump("held"), after = run.dump("after"), moved = run.dump("moved"),
               done = run.dump("done");
    const Point p0 = position(held.findImage(c.sprite)), p1 = position(after.findImage(c.sprite));
    ASSERT_FALSE(std::isnan(p0.first)) << c.sprite << " is not on the stage";
    EXPECT_NEAR(p1.first, p0.first, 0.01) << "the other finger carried the tool";
    EXPECT_NEAR(p1.second, p0.second, 0.01) << "the other finger carried the tool";
    EXPECT_EQ(buttonImage(after, c.slot), "blankbtn.png") << "the other finger's end put the tool away";
    const Point p2 = position(moved.findImage(c.sprite));
    EXPECT_NEAR(p2.first - p1.first, kHoldAgain.first - kHoldMoved.first, 0.01)
        << "its own finger still carries it";
    EXPECT_NEAR(p2.second - p1.second, kHoldAgain.second - kHoldMoved.second, 0.01);
    EXPECT_EQ(buttonImage(done, c.slot), buttonImage(run.dump("before"), c.slot))
        << "its own finger's end put it away";
    for (const std::string& end : touchEnds(run))
        EXPECT_NE(end.rfind("x--->300.", 0), 0u) << "the other finger's end reached the stage: " << end;
}

INSTANTIATE_TEST_SUITE_P(
    Stages, HeldKitTool,
    ::testing::Values(KitCase{"stage1_shower", "Playarea1", 2, "shower_obj.png", false, false},
                      KitCase{"stage1_shower_other_cancelled", "Playarea1", 2, "shower_obj.png", true, false},
                      KitCase{"stage1_shower_own_cancelled", "Playarea1", 2, "shower_obj.png", false, true},
                      KitCase{"stage2_pimple_remover", "Playarea2", 2, "pimple_remover.png", false, false},
                      KitCase{"stage3_ice", "Playarea3", 4, "ice.png", false, false},
                      KitCase{"stage3_ice_own_cancelled", "Playarea3", 4, "ice.png", false, true},
                      KitCase{"stage4_towel", "Playarea4", 3, "towel.png", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Stage 1's fork, grabbed by one finger: another finger's tap does not let it go, so the first
// finger's pull goes on and takes it out.
TEST(HeldGrab, AnotherFingersTapDoesNotLetGoOfAFork) {
    const Point grab{55, 340};
    const std::string script = "wait 3\ndown 0 " + at(grab) + "\nframes 1\nmove 0 " +
                               at({grab.first, grab.second + 5}) + "\nframes 1\n" + fingerOneStroke(false) +
                               "move 0 " + at({grab.first, grab.second + 50}) + "\nframes 1\nmove 0 " +
                               at({grab.first, grab.second + 60}) + "\nframes 1\nup 0 " +
                               at({grab.first, grab.second + 60}) + "\nframes 1\nwait 1.2\n";
    GameRun run = play(script, onScene("Playarea1"));
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.firstTime("sound", "play fork_remove.m4a ")) << "the fork was let go: " << run;
    EXPECT_EQ(touchEnds(run).size(), 1u) << "only the grabbing finger's end reaches the stage";
}

// Another finger takes a second tool while the first holds one: the first is put away, and the
// rest of the first finger's stroke leaves the new tool where it waits.
TEST(HeldKitTool, AToolTakenByAnotherFingerWaitsForAStrokeOfItsOwn) {
    const std::string script = "wait 3\n" + tapAt(toolButton(false, 4)) + "wait 0.5\ndown 0 " + at(kHold) +
                               "\nframes 1\nmove 0 " + at(kHoldMoved) + "\nframes 1\n" + "down 1 " +
                               at(toolButton(false, 2)) + "\nframes 1\nup 1 " + at(toolButton(false, 2)) +
                               "\nframes 1\nwait 0.5\ndump taken\nmove 0 " + at(kHoldAgain) +
                               "\nframes 1\nup 0 " + at(kHoldAgain) + "\nframes 1\nwait 0.5\ndump after\n";
    GameRun run = play(script, onScene("Playarea3"));
    ASSERT_EQ(run.status, 0) << run;
    const Json taken = run.dump("taken"), after = run.dump("after");
    EXPECT_EQ(buttonImage(taken, 4), "iteam_btn_13.png") << "the ice went back";
    EXPECT_EQ(buttonImage(taken, 2), "blankbtn.png") << "the vacuum is out";
    const Point p0 = position(taken.findImage("waccume_obj.png")),
                p1 = position(after.findImage("waccume_obj.png"));
    EXPECT_NEAR(p1.first, p0.first, 0.01) << "the first finger carried the new tool";
    EXPECT_NEAR(p1.second, p0.second, 0.01);
    EXPECT_EQ(buttonImage(after, 2), "blankbtn.png") << "the first finger's lift put the new tool away";
}

// The high five: the face follows the finger that began the stroke; another finger's touch does
// not end it (only the first finger's end is handled), and a second finger can still high-five.
TEST(HighFiveStroke, AnotherFingerDoesNotEndTheFacesStroke) {
    const std::string script = "wait 2\ndown 0 " + at({160, 300}) + "\nframes 1\nmove 0 " + at({170, 310}) +
                               "\nframes 1\n" + fingerOneStroke(false) + "up 0 " + at({170, 310}) +
                               "\nframes 1\n";
    GameRun run = play(script, onScene("give_me_high_five"));
    ASSERT_EQ(run.status, 0) << run;
    const std::vector<std::string> ends = touchEnds(run);
    ASSERT_EQ(ends.size(), 1u) << run;
    EXPECT_EQ(ends[0].rfind("x--->170.", 0), 0u) << ends[0];
}

}  // namespace
