// The stage frame of every stage, built in order, and its schedules (breathing, hunger sounds,
// the timers), played through the headless harness over every row of kStages (StageFrameCases.h).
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
// Build
// ================================================================================================

class StageFrame : public ::testing::TestWithParam<StageCase> {};

// Two dumps of one run carry the whole check: dump a, at a stage age of about 1.5 s, serves for
// everything that stands still, and dump b, 1.25 s later, gives a second point on the breathing
// curve. The log must also show the entries below in the given order.
TEST_P(StageFrame, BuildsTheFrameInOrder) {
    const StageCase& st = GetParam();
    GameRun run = play(toStage(st, 1, Road::StoryTimer) + waitUntil(st, 1.5, Road::StoryTimer) +
                       "dump a\nwait 1.25\ndump b\n");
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
        // The children are read by index below, so a missing layer has to end the test here.
        ASSERT_TRUE(stage) << d;
        const double age = d["t"].number() - start;
        SCOPED_TRACE(std::string("dump ") + name + ", stage age " + std::to_string(age));

        // Child 0 is the background and children 1 to 4 are the layers; the checks depend on that
        // order.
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
            // The front layer peaks at 1.01 and the others at 1.005. The tolerance of 3e-4 is 6 %
            // of the smaller swing of 0.005, so a layer that stood still at 1.0 would fail except
            // close to the bottom of the curve.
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
    // Tags run on from the kit's 5000, so tool 3 carries 5003. Tools are compared by world centre
    // because they sit inside the panel.
    for (int k = 1; k <= st.toolCount; ++k) {
        Json tool = d.findImage(toolImage(st, k));
        EXPECT_EQ(tool["tag"].integer(), 5000 + k);
        EXPECT_TRUE(tool["visible"].boolean()) << k;
        EXPECT_TRUE(tool["enabled"].boolean()) << k;
        EXPECT_TRUE(near(worldCentre(tool), toolButton(st, k), 0.05)) << k;
        EXPECT_NEAR(tool["scale"][0].number(), st.toolScale * kU, 1e-4);
    }
    // Kit and settings share the class MenuPanel; the z order, 50 or 100, tells them apart.
    Json kitPanel = d.findNode(
        [](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 50; });
    // The extra child is the kit button: three tools make four children.
    EXPECT_EQ(kitPanel["children"].size(), size_t(st.toolCount + 1));

    // The food button waits off the right edge for 2.1 s.
    Json foodMenu = d.findClass("TovButton");
    EXPECT_EQ(foodMenu["z"].integer(), 20);
    EXPECT_TRUE(near(position(foodMenu), canvas(1000, st.foodY)));
    EXPECT_NEAR(d.findImage("Food_Btn.png")["scale"][0].number(), 0.5 * kU, 1e-4);

    // Settings: home, menu, sound hidden and disabled; next (and previous) and settings usable.
    Json settings = d.findNode(
        [](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 100; });
    // Listed in child order, not tag order: the settings button has the lowest tag but comes last.
    // Adding it after the optional previous button keeps it reachable as size - 1.
    std::vector<std::pair<const char*, int>> order = {{"setting_home.png", 1001},
                                                      {"setting_menu.png", 1002},
                                                      {"setting_soundon.png", 1003},
                                                      {"share_next_btn.png", 1005}};
    if (st.hasPrevious) order.push_back({"share_prev_btn.png", 1006});
    order.push_back({"setting_setting.png", 1000});
    ASSERT_EQ(settings["children"].size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        Json item = settings["children"][i];
        EXPECT_EQ(item["image"].string(), order[i].first);
        EXPECT_EQ(item["tag"].integer(), order[i].second);
        // The boundary 3 holds with or without a previous button, as that one goes in at index 4.
        EXPECT_EQ(item["visible"].boolean(), i >= 3) << order[i].first;
        EXPECT_EQ(item["enabled"].boolean(), i >= 3) << order[i].first;
        EXPECT_NEAR(item["scale"][0].number(), kU, 1e-4);
    }
    EXPECT_TRUE(near(worldCentre(settings["children"][3]), nextButton(st), 0.05));
    // Index 4 is the previous button only on such a stage; elsewhere it is already the settings
    // button.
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
    // Both puffs wait hidden at the same point; a feeding shows one of them.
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
    // The division is cut to a whole number: a period of 10 s gives 4.52, so 4 sounds. The extra
    // 0.2 s keeps a sound due right at the end of the wait, as 45.2 / 15 still gives 3.
    ASSERT_EQ(hungry.size(), size_t(45.2 / st.hunger)) << run;
    // Each sound is measured from the stage's start and not from the one before, so small delays
    // may not add up.
    for (size_t i = 0; i < hungry.size(); ++i)
        EXPECT_NEAR(hungry[i] - start, st.hunger * double(i + 1), 0.05);

    // With nobody touching, one face every 3 s; each but the normal one has the normal face after.
    static const std::set<std::string> kFaces = {
        "Happy.m4a", "SAD.m4a",       "tired.m4a",    "hit.m4a",
        "oi.m4a",    "Eye Blink.m4a", "Confused.m4a", "double eye blink.m4a"};
    int faces = 0;
    for (auto& l : run.lines("sound")) {
        if (l.detail.rfind("play ", 0) != 0 || l.t <= start) continue;
        // The clip is what stands between the 5 characters of "play " and " id=": in "play
        // Happy.m4a id=7" the mark is at 14, so 9 characters are taken.
        std::string clip = l.detail.substr(5, l.detail.find(" id=") - 5);
        if (!kFaces.count(clip)) continue;
        ++faces;
        const double age = l.t - start;
        // Any multiple of 3 s will do: an age of 6.02 rounds to 2 periods and is 0.02 off, while 7
        // is 1 s off and fails.
        EXPECT_NEAR(age, 3 * std::round(age / 3), 0.05) << clip << " at " << age;
    }
    // 45 s hold 15 draws; the normal face is drawn too but is not in kFaces, so fewer than 15 are
    // asked for.
    EXPECT_GE(faces, 10) << run;
    EXPECT_GE(countPlays(run, "Normal.m4a"), faces);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageFrame, ::testing::ValuesIn(kStages), stageName);

}  // namespace
