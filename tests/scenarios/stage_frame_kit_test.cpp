// The kit, the settings panel, the sound switch, the back key and the host's message, stepping back,
// and taking a tool, on every stage (the rows of kStages in StageFrameCases.h).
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
// Kit and settings
// ================================================================================================

class StageKit : public ::testing::TestWithParam<StageCase> {};

// Drives one kit button through four presses: one while the kit still opens by itself, then a
// close and a reopening. It checks the sounds against the log first, and then the kit's state in
// four dumps.
TEST_P(StageKit, OpensByItselfAndIgnoresPressesWhileOpening) {
    const StageCase& st = GetParam();
    const KitCase& k = st.kit;
    const Point kit = kitButton(st);
    // A press half-way through the opening, then a close and a reopening once it has settled.
    const double ignored = 0.6 + k.opening / 2;
    // The first two waits bring the stage to about 1.4 s wherever the ignored press falls, which
    // is past the slowest settling at 0.6 + 0.7 = 1.3 s. The "closing" dump, 0.2 s after the
    // close, lies inside the shortest closing time of 0.7 s. The later waits outlast the longest
    // closing and opening.
    GameRun run =
        play(toStage(st, 1) + waitUntil(st, ignored) + tapAt(kit) + "wait " + std::to_string(1.4 - ignored) +
             "\ndump open\n" + tapAt(kit) + "wait 0.2\ndump closing\nwait 1.5\ndump closed\n" + tapAt(kit) +
             "wait 1\ndump reopened\n");
    ASSERT_EQ(run.status, 0) << run;
    const double start = stageStart(run, st);

    std::vector<double> presses = stagePlays(run, "button_pressed.m4a", st);
    // One press may click more than once: with pressSounds 2 the two accepted presses log four
    // plays, otherwise two. A click from the early press would raise the count.
    ASSERT_EQ(presses.size(), size_t(2 * k.pressSounds))
        << "the press during the opening finds the kit button disabled\n"
        << run;
    // Folds the clicks of one press into one time. This needs them logged at exactly the same
    // time, as std::unique drops only equal neighbours: {a, a, b, b} becomes {a, b}. With one
    // click per press nothing changes.
    presses.erase(std::unique(presses.begin(), presses.end()), presses.end());
    ASSERT_EQ(presses.size(), 2u) << run;
    // The early press came at 0.6 + opening / 2, so a first click later than 0.6 + opening belongs
    // to the close press.
    EXPECT_GT(presses[0] - start, 0.6 + k.opening);

    // "Medical Box.m4a" by the stage's kit: the opening by itself at 0.6 s, the close press, the
    // reopening press (which always sounds, and opens the kit as well), and each kit_close.
    const double close = presses[0] - start, reopen = presses[1] - start;
    // Collected by cause, so one moment can appear twice. The default kit expects four plays: 0.6,
    // close, and reopen twice. Stage 3 expects five: 0.8, close, close + 0.9, reopen and reopen +
    // 0.2.
    std::vector<double> want;
    if (k.openSound) want.insert(want.end(), {0.6, reopen});
    if (k.settleSound) want.insert(want.end(), {0.6 + k.opening, close + k.closing, reopen + k.opening});
    if (k.buttonCloseSound) want.push_back(close);
    want.push_back(reopen);
    // The log runs in time order while the list above runs by cause. The pairwise comparison below
    // works only once both have the same order.
    std::sort(want.begin(), want.end());
    std::vector<double> box;
    for (double t : playTimes(run, "Medical Box.m4a"))
        if (t > start) box.push_back(t - start);
    // Stops here on a different count, because the loop below indexes box by the size of want.
    ASSERT_EQ(box.size(), want.size()) << run;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(box[i], want[i], 0.05) << i;

    Json open = run.dump("open");
    // In this loop and the ones below, k is the 1-based tool number and hides the kit case of the
    // same name.
    for (int k = 1; k <= st.toolCount; ++k) {
        Json tool = open.findImage(toolImage(st, k));
        EXPECT_TRUE(tool["enabled"].boolean()) << k;
        EXPECT_NEAR(worldCentre(tool).first, toolButton(st, k).first, 0.05) << k;
    }
    EXPECT_TRUE(open.findImage("setting_close.png")["enabled"].boolean());

    Json closing = run.dump("closing");
    // The button carries setting_open.png while the kit closes and setting_close.png in the dumps
    // before and after. Looking it up by image therefore checks the picture too, and tag 5000
    // shows that it is still the kit button.
    Json closingKit = closing.findImage("setting_open.png");
    EXPECT_EQ(closingKit["tag"].integer(), 5000);
    EXPECT_FALSE(closingKit["enabled"].boolean());
    for (int k = 1; k <= st.toolCount; ++k)
        EXPECT_FALSE(closing.findImage(toolImage(st, k))["enabled"].boolean()) << k;

    Json closed = run.dump("closed");
    Json kitItem = closed.findImage("setting_close.png");
    EXPECT_TRUE(kitItem["enabled"].boolean());
    EXPECT_TRUE(near(worldCentre(kitItem), kit, 0.05)) << "back from its dip";
    // Closed tools share a single parking place at the stage's toolsClosedX, so the expected point
    // doesn't depend on k.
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

// The third press comes about 1.3 s after the first but only 0.8 s after the second. It must work,
// so an ignored press must not start the second's wait again.
TEST_P(StageSettings, SecondPressWithinASecondIsIgnored) {
    const StageCase& st = GetParam();
    GameRun run = play(toStage(st, 2) + waitUntil(st, 2) + tapAt(kSettingsButton) + "wait 0.5\n" +
                       tapAt(kSettingsButton) + "wait 0.8\ndump open\n" + tapAt(kSettingsButton) +
                       "wait 1.3\ndump closed\n");
    ASSERT_EQ(run.status, 0) << run;
    // Three taps but two clicks: the ignored press is silent as well as without effect.
    EXPECT_EQ(stagePlays(run, "button_pressed.m4a", st).size(), 2u) << run;

    Json open = run.dump("open");
    // The order must match dropped(i), which gives the opened places of home, menu and sound for
    // 0, 1 and 2.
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
std::string nextScene(const StageCase& st) {
    // Takes the last word of the transition: "ProgressRadialClockwise 0.5 Playarea2" gives
    // "Playarea2". Without a space, rfind returns npos, npos + 1 wraps to 0, and the whole string
    // comes back.
    return std::string(st.next).substr(std::string(st.next).rfind(' ') + 1);
}

// Taps next straight after toStage, with no waitUntil between, so the button has to work before
// the kit has opened by itself at 0.6 s.
TEST_P(StageSettings, NextWorksFromTheFirstFrame) {
    const StageCase& st = GetParam();
    GameRun run =
        play(toStage(st, 3) + tapAt(nextButton(st)) + "wait 1\nexpect-scene " + nextScene(st) + "\n");
    ASSERT_EQ(run.status, 0) << run;
    auto entered = run.firstTime("scene", st.scene);
    auto next = run.firstTime("transition", st.next);
    // Both times are optional, so they must be present before the next line dereferences them.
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
    // True while next leads to another row of kStages. It is false for the last stage, whose
    // give_me_high_five has no row, and adding that scene as a stage would change the expected
    // order by itself.
    const bool nextIsStage = std::any_of(std::begin(kStages), std::end(kStages),
                                         [&](const StageCase& c) { return nextScene(st) == c.scene; });
    std::vector<std::pair<std::string, std::string>> back = {{"scene", nextScene(st)},
                                                             {"host", "getInstance"},
                                                             {"log", "Tested OK"},
                                                             {"transition", "none 0 Lvel_screen"}};
    // Position 1 puts stop-all after the scene's entry and before the call to the host, which is
    // where a stage's back key has to stop the effects.
    if (nextIsStage) back.insert(back.begin() + 1, {"sound", "stop-all"});
    EXPECT_TRUE(run.inOrder(back));
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
}

TEST_P(StageSettings, SoundButtonSwitchesBothWays) {
    const StageCase& st = GetParam();
    GameRun run = play(toStage(st, 4) + waitUntil(st, 1.5) + tapAt(kSettingsButton) + "wait 1.2\n" +
                       tapAt(dropped(2)) + "wait 0.5\n" + tapAt(dropped(2)) + "wait 0.5\ndump on\n");
    ASSERT_EQ(run.status, 0) << run;
    // The build sets volumes of its own. The 0.1 s margin leaves them out, so that the list
    // compared below holds only what the two presses changed.
    const double start = stageStart(run, st) + 0.1;  // after its build
    std::vector<std::string> volumes;
    for (auto& l : run.lines("volume"))
        if (l.t > start) volumes.push_back(l.detail);
    // Written with two decimals because the volumes are compared as log text: 0.5 becomes "music
    // 0.50", and stage 3's 1.0 becomes "music 1.00".
    char musicOn[32];
    std::snprintf(musicOn, sizeof musicOn, "music %.2f", st.musicOn);
    // Compares the whole list, so one extra or repeated volume change fails as surely as a missing
    // one.
    EXPECT_EQ(volumes, (std::vector<std::string>{"music 0.00", "effects 0.00", musicOn, "effects 1.00"}));
    EXPECT_EQ(run.dump("on").findImage("setting_soundon.png")["tag"].integer(), 1003);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSettings, ::testing::ValuesIn(kStages), stageName);

struct SoundCase {
    const char* name;
    const char* leave;  // which settings item leaves the stage after the switch
    const char* scene;  // where it leads
    // Used only when leave is "home". The menu's transition differs between stages and comes from
    // menuTransition, so that row holds just a filler text here.
    const char* transition;
};

class StageSound : public ::testing::TestWithParam<OnStage<SoundCase>> {};

// Switches the sound off, leaves by home or menu and checks that no later scene turns it up again.
// The menu case goes on into a second stage, to see that its build respects the switch too.
TEST_P(StageSound, OffStaysOffInTheNextScenes) {
    const StageCase& st = std::get<0>(GetParam());
    const SoundCase& c = std::get<1>(GetParam());
    const bool home = std::string(c.leave) == "home";
    // Any value of leave other than "home" is taken as the menu item.
    const Point leave = home ? dropped(0) : dropped(1);
    const std::string transition = home ? c.transition : st.menuTransition;
    std::string script = toStage(st, 1) + waitUntil(st, 1.5) + tapAt(kSettingsButton) + "wait 1.2\n" +
                         tapAt(dropped(2)) + "wait 0.3\ndump off\n" + tapAt(leave) +
                         "wait 1.5\nexpect-scene " + c.scene + "\n";
    // The way back in goes through character selection and the story card, so the second stage is
    // Playarea1 whichever stage was left. The unit changes matter: the first tap is in canvas
    // units and the second in points.
    if (std::string(c.scene) == "Lvel_screen")
        script +=
            "units canvas\ntap 368 550\nunits points\nwait 1\ntap 20 460\nexpect-scene Playarea1\nwait "
            "0.5\ndump again\n";
    GameRun run = play(script);
    ASSERT_EQ(run.status, 0) << run;

    Json sound = run.dump("off").findImage("setting_soundof.png");
    EXPECT_EQ(sound["tag"].integer(), 1003);
    // Wants the zero volumes twice before the transition. One press of the sound button logs a
    // single pair, as SoundButtonSwitchesBothWays checks, so the second pair has to come with
    // leaving the stage.
    EXPECT_TRUE(run.inOrder({{"sound", "play button_pressed.m4a*"},
                             {"volume", "music 0.00"},
                             {"volume", "effects 0.00"},
                             {"volume", "music 0.00"},
                             {"volume", "effects 0.00"},
                             {"transition", transition},
                             {"scene", c.scene}}))
        << run;
    // The first zero effects volume in the run is taken as the moment of the switch.
    const double switched = *run.firstTime("volume", "effects 0.00");
    std::vector<double> stories;
    for (auto& l : run.lines("scene"))
        if (l.detail == "story_view") stories.push_back(l.t);
    // The first story card belongs to the way in, the second to the way back. Without a second
    // one, as after home, 1e9 stretches the checked span to the end of the log.
    const double second = stories.size() > 1 ? stories[1] : 1e9;
    for (auto& l : run.lines("volume"))
        if (l.t > switched && l.t < second) {
            EXPECT_TRUE(l.detail == "music 0.00" || l.detail == "effects 0.00") << l.t << " " << l.detail;
        }
    if (std::string(c.scene) == "Lvel_screen") {
        ASSERT_EQ(stories.size(), 2u) << run;
        // The second stage sets its volumes from the switch last in its build.
        std::string music, effects;
        // Each line overwrites the one before, so only the last music and last effects volume
        // remain. Other values may pass during the build: "music 0.50" followed by "music 0.00"
        // still ends at zero.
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
                                            ::testing::Values(SoundCase{"menu_then_stage_again", "menu",
                                                                        "Lvel_screen", "(by stage)"},
                                                              SoundCase{"home", "home", "HelloWorld",
                                                                        "SlideInLeft 0.5 HelloWorld"})),
                         [](const auto& info) { return onStageName(info, std::get<1>(info.param).name); });

struct BackCase {
    const char* name;
    // Counted from the stage's build. It can't be less than lead(st), the age at which toStage
    // hands over, and backCases drops the pairs that break this.
    double after;  // seconds into the stage
    // Extra arguments for the game's launch. With "--host-back ignore" the host gets the key but
    // doesn't step back, which lets handled and leaves be tested apart.
    std::vector<std::string> args;
    const char* input;
    bool handled;  // the stage's back-key handler ran
    bool leaves;   // character selection follows
};

class StageBack : public ::testing::TestWithParam<OnStage<BackCase>> {};

// The handler shows itself by two traces, the call to the host and the stopped effects. The return
// to character selection is judged separately, since the host's message leaves the stage without
// the handler.
TEST_P(StageBack, ReachesTheHostOnceEnabled) {
    const StageCase& st = std::get<0>(GetParam());
    const BackCase& c = std::get<1>(GetParam());
    GameRun run = play(toStage(st, 1) + waitUntil(st, c.after) + c.input + "wait 0.5\n", c.args);
    ASSERT_EQ(run.status, 0) << run;
    // The margin keeps a stop-all logged while the stage is being built from counting as the back
    // key's.
    const double start = stageStart(run, st) + 0.1;
    bool stopped = false;
    for (auto& l : run.lines("sound")) stopped = stopped || (l.detail == "stop-all" && l.t > start);
    EXPECT_EQ(run.contains("host", "getInstance"), c.handled) << run;
    EXPECT_EQ(stopped, c.handled);
    // The way into stage 1 passes through Lvel_screen as well, so "Tested OK" is what tells the
    // return apart. The order check below ties it to the transition.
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
    // Stage 1 has a lead of 0 and keeps all four cases. The later stages start at about 0.517 s
    // and lose the 0.2 s case, which makes 4 + 3 x 3 = 13 tests.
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
    bool popup;         // the food popup opens and closes first
    // A negative value means that the popup is never closed before the press. It isn't read when
    // popup is false.
    double afterClose;  // seconds between the close and the press
    bool opens;
};

class StagePrevious : public ::testing::TestWithParam<OnStage<PreviousCase>> {};

TEST_P(StagePrevious, WaitsForTheFoodPopup) {
    const StageCase& st = std::get<0>(GetParam());
    const PreviousCase& c = std::get<1>(GetParam());
    const Point previous = offset(250, 230);
    // The food button first waits off the right edge for 2.1 s, so 3.5 s gives it time to arrive
    // before it is tapped.
    std::string script = toStage(st, 1) + waitUntil(st, 3.5);
    if (c.popup) {
        script += tapAt(foodButton(st)) + "wait 1.5\n";
        if (c.afterClose >= 0) script += tapAt(kCloseMark) + "wait " + std::to_string(c.afterClose) + "\n";
    }
    GameRun run = play(script + tapAt(previous) + "wait 1.5\n");
    ASSERT_EQ(run.status, 0) << run;
    // The way in opens the stage before with another transition, so this text can only come from
    // the previous button.
    const std::string transition = std::string("SlideInLeft 0.8 ") + st.before;
    EXPECT_EQ(run.contains("transition", transition), c.opens) << run;
    if (c.opens) {
        EXPECT_TRUE(run.inOrder({{"transition", transition}, {"scene", st.before}}));
    }
}

std::vector<OnStage<PreviousCase>> previousCases() {
    // The delays of 0.3 s and 0.6 s lie on either side of the 0.5 s during which the button stays
    // blocked after a close.
    const PreviousCase cases[] = {{"at_once", false, 0, true},
                                  {"popup_open", true, -1, false},
                                  {"just_closed", true, 0.3, false},
                                  {"closed_a_while", true, 0.6, true}};
    std::vector<OnStage<PreviousCase>> out;
    // Stage 1 has no previous button and is left out, which leaves 3 x 4 = 12 tests.
    for (const StageCase& st : kStages)
        for (const PreviousCase& c : cases)
            if (st.hasPrevious) out.push_back({st, c});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Stage, StagePrevious, ::testing::ValuesIn(previousCases()),
                         [](const auto& info) { return onStageName(info, std::get<1>(info.param).name); });

class StageTool : public ::testing::TestWithParam<OnStage<int>> {};

// Starts at 1.5 s, when even the slowest kit has settled (1.3 s) and its tools take presses.
TEST_P(StageTool, TakingAToolBlanksItsButtonAndSlidesInItsHint) {
    const StageCase& st = std::get<0>(GetParam());
    const int k = std::get<1>(GetParam());
    GameRun run = play(toStage(st, 1) + waitUntil(st, 1.5) + tapAt(toolButton(st, k)) +
                       "wait 1.2\ndump taken\n" + tapAt(kitButton(st)) + "wait 0.6\ndump back\n");
    ASSERT_EQ(run.status, 0) << run;
    Json taken = run.dump("taken");
    Json blank = taken.findImage("blankbtn.png");
    // The taken tool's item keeps its tag and changes only its picture, so the tag still tells
    // which button went blank.
    EXPECT_EQ(blank["tag"].integer(), 5000 + k);
    // Found by prefix because the file name changes with the tool. In stage 3, tool 2 gives 10 + 2
    // - 1 = 11, so hint11.png.
    Json hint = imagePrefix(taken, "hint");
    EXPECT_EQ(hint["image"].string(), "hint" + std::to_string(st.firstToolImage + k - 1) + ".png");
    EXPECT_NEAR(position(hint).first, canvas(145, 0).first, 0.05);
    EXPECT_NEAR(position(hint).second, canvas(0, 251).second, 0.05);
    EXPECT_EQ(hint["actions"].integer(), 1) << "the pulse goes on for ever";
    // The kit is a MenuPanel too, at z 50, so the class alone wouldn't pick out the settings panel
    // at z 100.
    Json settings = taken.findNode(
        [](const Json& n) { return n["class"].string() == "MenuPanel" && n["z"].integer() == 100; });
    EXPECT_FALSE(settings["visible"].boolean());
    EXPECT_FALSE(settings["enabled"].boolean());
    Json food = taken.findImage("Food_Btn.png");
    EXPECT_FALSE(food["visible"].boolean());
    EXPECT_FALSE(food["enabled"].boolean());

    // A kit press puts the tool back: its button shows again and the hint slides out.
    Json back = run.dump("back");
    EXPECT_EQ(back.findImage(toolImage(st, k))["tag"].integer(), 5000 + k);
    // A node that isn't found converts to false, so this checks that no blank button is left.
    EXPECT_FALSE(back.findImage("blankbtn.png"));
    EXPECT_NEAR(position(imagePrefix(back, "hint")).first, canvas(-200, 0).first, 0.05);
}

// Built by hand instead of with Combine, as the range of tools depends on the stage: 5 + 4 + 4 + 4
// = 17 pairs.
std::vector<OnStage<int>> toolCases() {
    std::vector<OnStage<int>> out;
    for (const StageCase& st : kStages)
        for (int k = 1; k <= st.toolCount; ++k) out.push_back({st, k});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Stage, StageTool, ::testing::ValuesIn(toolCases()), [](const auto& info) {
    return onStageName(info, "tool" + std::to_string(std::get<1>(info.param)));
});

}  // namespace
