// The food popup on every stage: one feeding's timeline and closing while the thumbnails grow
// (the rows of kStages in StageFrameCases.h).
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

#include "StageFrameCases.h"

using namespace stageframe;

namespace {

// ================================================================================================
// Feeding
// ================================================================================================

struct FeedCase {
    const char* name;
    int character;
    int food;  // 1..9
    // Seconds after the food's clip starts at which the swallow and the belch are heard. In each
    // row below they lie 1.3 s apart, as in 1.5 and 2.8.
    double atMouth, belch;
    // The start of this sound is time 0 for atMouth and belch.
    const char* clip;
    // The one of the two puffs that this food shows; the other has to stay hidden.
    const char* puff;
};

class StageFeeding : public ::testing::TestWithParam<OnStage<FeedCase>> {};

// Opens the popup, picks one food and dumps at moments set around the changes. The dumps count
// from the tap on the thumbnail, the sounds from the start of the food's clip.
TEST_P(StageFeeding, FollowsItsTimeline) {
    const StageCase& st = std::get<0>(GetParam());
    const FeedCase& c = std::get<1>(GetParam());
    // Keeps the pictures of the stages apart; a stage with an empty before writes its file without
    // a prefix.
    const std::string prefix = std::string(st.before).empty() ? "" : std::string(st.shots) + "_";
    const std::string shot = outputFile(prefix + "food_popup_" + c.name + ".png");
    // Stage age 3.5 s is past the 2.1 s for which the food button waits outside. The waits after
    // the thumbnail add up to the dump names: 0.6 + 2.3 = 2.9, then 3.1, 4.9 and 5.1.
    GameRun run =
        play(toStage(st, c.character) + waitUntil(st, 3.5) + tapAt(foodButton(st)) +
             "wait 1.6\ndump open\nscreenshot " + shot + "\n" + tapAt(kThumb[c.food - 1]) +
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
    Json settings = open.findNode(
        [](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 100; });
    // Settings and food button must be hidden while the popup is open; the dump still lists hidden
    // nodes, so both can be looked up.
    EXPECT_FALSE(settings["visible"].boolean());
    EXPECT_FALSE(open.findClass("TovButton")["visible"].boolean());
    EXPECT_TRUE(std::filesystem::exists(shot));

    std::vector<double> clip = stagePlays(run, c.clip, st);
    ASSERT_EQ(clip.size(), 1u) << run;
    const double t0 = clip[0];
    std::vector<double> swallow = stagePlays(run, "Swallow.m4a", st),
                        belch = stagePlays(run, "Belch.m4a", st);
    ASSERT_EQ(swallow.size(), 1u);
    ASSERT_EQ(belch.size(), 1u);
    EXPECT_NEAR(swallow[0] - t0, c.atMouth, 0.05);
    EXPECT_NEAR(belch[0] - t0, c.belch, 0.05);
    EXPECT_TRUE(
        run.inOrder({{"sound", "play button_pressed.m4a*"}, {"sound", std::string("play ") + c.clip + "*"}}));

    const std::string eatenImage = "Food" + std::to_string(c.food) + "_Eating.png";
    Json early = run.dump("t0.6");
    Json eaten = early.findImage(eatenImage);
    EXPECT_TRUE(eaten["visible"].boolean());
    EXPECT_GT(eaten["scale"][0].number(), 0.0);
    // Food1's thumbnail stands for all nine: choosing a food closes the popup at once, before the
    // eating is over.
    EXPECT_FALSE(early.findImage("Food1_Thumb.png")["enabled"].boolean()) << "the popup closed at 0 s";
    EXPECT_TRUE(early
                    .findNode([](const Json& n) {
                        return n["class"].string() == "MenuPanel" && n["z"].integer() == 100;
                    })["visible"]
                    .boolean());

    EXPECT_EQ(run.dump("t2.9").findImage(eatenImage)["scale"][0].number(), 0) << "shrunk to nothing by 2.8 s";
    // Each pair of dumps 0.2 s apart brackets a change: the puff comes on between 2.9 and 3.1 s
    // and goes between 4.9 and 5.1 s.
    const bool shown[4] = {false, true, true, false};
    const char* names[4] = {"t2.9", "t3.1", "t4.9", "t5.1"};
    // Compared as a std::string, since == on two char pointers would compare addresses.
    const char* other = std::string(c.puff) == "Fire_Particals.plist" ? "After_normal_eating_particale.plist"
                                                                      : "Fire_Particals.plist";
    for (int i = 0; i < 4; ++i) {
        Json d = run.dump(names[i]);
        EXPECT_EQ(d.findImage(c.puff)["visible"].boolean(), shown[i]) << names[i];
        EXPECT_FALSE(d.findImage(other)["visible"].boolean()) << names[i];
    }
}

// The rows cover the first, the fifth and the last food; of the three, chilli alone has the later
// times and the fire puff.
INSTANTIATE_TEST_SUITE_P(
    Stage, StageFeeding,
    ::testing::Combine(::testing::ValuesIn(kStages),
                       ::testing::Values(FeedCase{"chilli_character1", 1, 1, 1.5, 2.8, "Chilli.m4a",
                                                  "Fire_Particals.plist"},
                                         FeedCase{"donut_character2", 2, 5, 1.0, 2.3, "choclatey donuts.m4a",
                                                  "After_normal_eating_particale.plist"},
                                         FeedCase{"cake_character4", 4, 9, 1.0, 2.3, "wow sweet cake.m4a",
                                                  "After_normal_eating_particale.plist"})),
    [](const auto& info) { return onStageName(info, std::get<1>(info.param).name); });

struct CloseCase {
    const char* name;
    double after;        // seconds after the popup opened
    bool thumbsGrowing;  // the thumbnails had started to grow
};

class StagePopupClose : public ::testing::TestWithParam<OnStage<CloseCase>> {};

// Closes the popup at two moments: before the thumbnails start and while they grow. A growth still
// to come or under way must not bring them back after closing.
TEST_P(StagePopupClose, ClosesWhileTheThumbnailsGrow) {
    const StageCase& st = std::get<0>(GetParam());
    const CloseCase& c = std::get<1>(GetParam());
    // 1.8 s and 1.5 s make 3.3 s after the tap on the close mark, just long enough for the idle
    // face due at 3 s.
    GameRun run =
        play(toStage(st, 3) + waitUntil(st, 3.5) + tapAt(foodButton(st)) + "wait " + std::to_string(c.after) +
             "\ndump before\n" + tapAt(kCloseMark) + "wait 1.8\ndump closed\nwait 1.5\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(stagePlays(run, "button_pressed.m4a", st).size(), 2u) << "open and close\n" << run;

    Json before = run.dump("before");
    double grown = before.findImage("Food5_Thumb.png")["scale"][0].number();
    // Shows that the tap really fell in the intended phase: a wait of 0.6 s must find scale 0, and
    // one of 1.1 s a partly grown thumbnail.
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
        // Scale and enabled are separate states, so both have to be back as they were before
        // opening.
        EXPECT_FALSE(thumb["enabled"].boolean()) << i;
    }
    for (const char* image : {"playarea_injury_complete_bg.png", "PopUp.png", "PopUpClose.png"})
        EXPECT_EQ(closed.findImage(image)["scale"][0].number(), 0) << image;
    Json settings = closed.findNode(
        [](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 100; });
    EXPECT_TRUE(settings["visible"].boolean() && settings["enabled"].boolean());
    Json kit = closed.findNode(
        [](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 50; });
    EXPECT_TRUE(kit["visible"].boolean() && kit["enabled"].boolean());
    Json menu = closed.findClass("TovButton");
    EXPECT_TRUE(menu["visible"].boolean() && menu["enabled"].boolean());
    EXPECT_TRUE(near(position(menu), kFoodButtonBack, 0.05));
    EXPECT_TRUE(closed.findImage("Food_Btn.png")["enabled"].boolean());

    // The happy face holds while the popup is open; the idle faces come back 3 s after closing.
    std::vector<double> presses = stagePlays(run, "button_pressed.m4a", st);
    // The first press opened the popup and the second closed it; the two times bound the counts
    // below.
    ASSERT_EQ(presses.size(), 2u);
    int whileOpen = 0, after = 0;
    for (auto& l : run.lines("sound")) {
        // The button's own sound is no face, so it is left out of both counts.
        if (l.detail.rfind("play ", 0) != 0 || l.detail.rfind("play button_pressed", 0) == 0) continue;
        if (l.t > presses[0] && l.t < presses[1] && l.detail.rfind("play Happy.m4a", 0) != 0) ++whileOpen;
        if (l.t > presses[1]) ++after;
    }
    EXPECT_EQ(whileOpen, 0) << run;
    // One sound is enough, as the faces are drawn at random and any of them will do.
    EXPECT_GE(after, 1) << run;
}

INSTANTIATE_TEST_SUITE_P(Stage, StagePopupClose,
                         ::testing::Combine(::testing::ValuesIn(kStages),
                                            ::testing::Values(CloseCase{"before_they_start", 0.6, false},
                                                              CloseCase{"half_grown", 1.1, true})),
                         [](const auto& info) { return onStageName(info, std::get<1>(info.param).name); });

}  // namespace
