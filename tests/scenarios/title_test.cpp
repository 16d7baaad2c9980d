// The launch sequence and the title screen, played through the headless harness.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GameRun.h"

using scenario::GameRun;
using scenario::Json;
using scenario::play;

namespace {

// Preload order as well as content is fixed here, because the launch test compares entry by entry.
// The spaces inside names such as "Eating .m4a" count, and the last entry also marks the end of
// preloading in that test's event sequence.
const char* const kEffects[] = {
    "aah its soothing now.m4a",
    "Aauch.m4a",
    "ahnn.m4a",
    "band_aid_placed_on_body.m4a",
    "Belch 2.m4a",
    "Belch.m4a",
    "BG.m4a",
    "Brush.m4a",
    "burger.m4a",
    "button_pressed.m4a",
    "Cheese.m4a",
    "chicken.m4a",
    "Chilli.m4a",
    "choclatey donuts.m4a",
    "Choose out colourful band aid.m4a",
    "Choose Your character.m4a",
    "Confused.m4a",
    "Cookies.m4a",
    "Cotton.m4a",
    "double eye blink.m4a",
    "Drops.m4a",
    "dryer_sound.m4a",
    "Eating .m4a",
    "Eye Blink.m4a",
    "Female.m4a",
    "Flying Be.m4a",
    "Food.m4a",
    "Frog.m4a",
    "Mellowtusk_title.m4a",
    "germ.m4a",
    "Give me high five.m4a",
    "Gurgelling.m4a",
    "Happy.m4a",
    "hit.m4a",
    "hotdog yummy.m4a",
    "Huuu.m4a",
    "I look awesome.m4a",
    "I need a help.m4a",
    "ICE.m4a",
    "Its Cool.m4a",
    "Laser.m4a",
    "Medical Box.m4a",
    "Menu coming from up.m4a",
    "Normal.m4a",
    "Ohh.m4a",
    "ohhh its painful.m4a",
    "Ohhohh.m4a",
    "Ohoo Where should I go.m4a",
    "oi.m4a",
    "Particle.m4a",
    "pimple.m4a",
    "Plucker.m4a",
    "SAD.m4a",
    "Shower.m4a",
    "SIP.m4a",
    "Small germ.m4a",
    "Soap.m4a",
    "Spitting.m4a",
    "Spray.m4a",
    "Steam.m4a",
    "Swallow.m4a",
    "tired.m4a",
    "Towel Rub 2.m4a",
    "Vaccume.m4a",
    "Water.m4a",
    "whale.m4a",
    "What a bad day today .m4a",
    "wow sweet cake.m4a",
    "Yummy Pastery.m4a",
};

// The rfind call with position 0 is a starts-with test. The space added after the clip makes the
// whole file name match, with the play id following it, so "preload" lines and longer names are
// not counted.
int countPlays(const GameRun& run, const std::string& clip) {
    int n = 0;
    for (auto& l : run.lines("sound"))
        if (l.detail.rfind("play " + clip + " ", 0) == 0) ++n;
    return n;
}

// World centre of the node showing image, from a dump.
std::pair<double, double> centreOf(const Json& dump, const std::string& image) {
    // The world box holds x, y, width and height, so each centre coordinate is the origin plus
    // half the extent: x 100 with width 40 gives 120.
    Json w = dump.findImage(image)["world"];
    return {w[0].number() + w[2].number() / 2, w[1].number() + w[3].number() / 2};
}

// Where the settled title's play button is, found by a first run.
std::pair<double, double> playButtonCentre() {
    // The static initialiser makes the extra harness run happen once per process, and later
    // callers reuse the result. Its two-second wait matches the wait the callers put before their
    // tap, so the button is measured where they will find it.
    static std::pair<double, double> c = [] {
        GameRun r = play("wait 2\ndump d\n");
        return centreOf(r.dump("d"), "PLAY.png");
    }();
    return c;
}

// The trailing newline ends the script command, which lets callers join the result directly with
// further commands.
std::string tapAt(std::pair<double, double> p) {
    return "tap " + std::to_string(p.first) + " " + std::to_string(p.second) + "\n";
}

TEST(Launch, PreloadsStartsMusicCallsTheHostAndShowsTheTitle) {
    GameRun run = play("frames 1\n");
    ASSERT_EQ(run.status, 0) << run;
    std::vector<std::string> preloads;
    // Preload lines are kept in log order; 8 is the length of "preload " including its space, so
    // what remains is the bare file name.
    for (auto& l : run.lines("sound"))
        if (l.detail.rfind("preload ", 0) == 0) preloads.push_back(l.detail.substr(8));
    // This must be an ASSERT: the loop below indexes kEffects by the number of preloads logged,
    // and equal sizes keep that index in range.
    ASSERT_EQ(preloads.size(), std::size(kEffects));
    for (size_t i = 0; i < preloads.size(); ++i) EXPECT_EQ(preloads[i], kEffects[i]) << "preload " << i;
    // Starting from the last preload shows that music, host calls and the title's own sounds come
    // after the whole preload list, with the scene event at the end.
    EXPECT_TRUE(run.inOrder({{"sound", "preload Yummy Pastery.m4a"},
                             {"music", "play BG.m4a loop"},
                             {"volume", "music 1.00"},
                             {"host", "mainScreenTrue"},
                             {"host", "showMore"},
                             {"sound", "play Mellowtusk_title.m4a id=*"},
                             {"sound", "play Menu coming from up.m4a id=*"},
                             {"scene", "HelloWorld"}}));
    EXPECT_FALSE(run.contains("transition", "none 0 HelloWorld"));  // the first scene has no transition
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
}

// One row of the language table: name becomes the test's suffix, so it must be unique and made of
// letters, digits and underscores; args go to the harness, and image is the title picture
// expected.
struct LanguageCase {
    const char* name;
    std::vector<std::string> args;
    const char* image;
};

class TitleLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(TitleLanguage, ShowsTheTitleImageOfTheLanguage) {
    const LanguageCase& c = GetParam();
    GameRun run = play("wait 2\ndump d\n", c.args);
    ASSERT_EQ(run.status, 0) << run;
    Json title = run.dump("d").findImage(c.image);
    // Stops here when the picture is absent, since the next check reads the node's children.
    ASSERT_TRUE(title) << run.dump("d");
    // The size test comes first so that child 0 is read only when there is one. The play button
    // has to be the title's first child.
    EXPECT_TRUE(title["children"].size() > 0 && title["children"][0]["image"].string() == "PLAY.png");
}

// The rows cover three sources. The system language picks the picture, with Italian and Arabic
// falling back to MELLOWTUSK.png. A stored tag wins when the manual switch is 1, so tag 8 beats
// Russian. With the switch at 0, or with tag 11, the system language decides again.
INSTANTIATE_TEST_SUITE_P(
    Table, TitleLanguage,
    ::testing::Values(
        LanguageCase{"english", {"--lang", "en"}, "MELLOWTUSK.png"},
        LanguageCase{"french", {"--lang", "fr"}, "French.png"},
        LanguageCase{"spanish", {"--lang", "es"}, "spanish.png"},
        LanguageCase{"russian", {"--lang", "ru"}, "Russian.png"},
        LanguageCase{"japanese", {"--lang", "ja"}, "Japanese.png"},
        LanguageCase{"italian_has_none", {"--lang", "it"}, "MELLOWTUSK.png"},
        LanguageCase{"arabic_only_by_hand", {"--lang", "ar"}, "MELLOWTUSK.png"},
        LanguageCase{"manual_arabic_wins",
                     {"--lang", "ru", "--set", "IsSeTLanguageManually=1", "--set", "LanguageTag=8"},
                     "arabik.png"},
        LanguageCase{"manual_tag_4_is_russian",
                     {"--lang", "en", "--set", "IsSeTLanguageManually=1", "--set", "LanguageTag=4"},
                     "Russian.png"},
        LanguageCase{"manual_off_ignores_tag",
                     {"--lang", "fr", "--set", "IsSeTLanguageManually=0", "--set", "LanguageTag=8"},
                     "French.png"},
        LanguageCase{"large_tag_falls_to_system",
                     {"--lang", "es", "--set", "IsSeTLanguageManually=1", "--set", "LanguageTag=11"},
                     "spanish.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// The manual switch is not set here, so the log line has to show the stored tag even when no
// manual choice is in force.
TEST(Title, LanguageQueryLogsTheStoredTag) {
    GameRun run = play("frames 1\n", {"--set", "LanguageTag=3"});
    EXPECT_TRUE(run.contains("log", "value of var_get_key is=3")) << run;
}

TEST(Title, DropsInAndLeavesTwoButtonsBelowTheEdge) {
    GameRun run = play("frames 1\ndump start\nwait 3.5\ndump settled\n");
    ASSERT_EQ(run.status, 0) << run;
    Json start = run.dump("start"), settled = run.dump("settled");
    // The screen is 480 units high with y growing upwards, so a position above 480 puts the
    // title's anchor beyond the top edge before it drops in.
    EXPECT_GT(start.findImage("MELLOWTUSK.png")["position"][1].number(), 480);
    Json title = settled.findImage("MELLOWTUSK.png");
    EXPECT_NEAR(title["position"][0].number(), 160, 1e-3);
    // Layout heights given on a 1024 scale are converted to 480 units: 680 becomes 318.75.
    EXPECT_NEAR(title["position"][1].number(), 680 * 480 / 1024.0, 1e-3);
    for (const char* below : {"MORE.png", "SHOP.png"}) {
        Json w = settled.findImage(below)["world"];
        // y plus height is the top of the node, so a negative sum means that the whole button is
        // below the screen, not just part of it.
        EXPECT_LT(w[1].number() + w[3].number(), 0) << below << " should lie below the bottom edge";
    }
    Json sound = settled.findImage("SOUND-ON.png");
    // 50 on the 1024 scale becomes 23.4375, which is why other tests tap the sound button at y 23.
    EXPECT_NEAR(sound["position"][1].number(), 50 * 480 / 1024.0, 1e-3);
    EXPECT_TRUE(settled.findImage("main_screen_particale.plist")) << "sparkles";
    EXPECT_EQ(settled.findImage("main_screen_particale.plist")["z"].integer(), 100);
}

TEST(Title, PlayButtonLeadsToCharacterSelectionAfterOneSecond) {
    GameRun run = play("wait 2\n" + tapAt(playButtonCentre()) + "wait 2\n");
    ASSERT_EQ(run.status, 0) << run;
    auto press = run.firstTime("sound", "play button_pressed.m4a");
    auto trans = run.firstTime("transition", "ProgressOutIn 0.5 Lvel_screen");
    // Both times are dereferenced below, so the test must stop if either event is absent.
    ASSERT_TRUE(press && trans) << run;
    // The expected gap is 1.0167 s: the one-second delay plus one frame at 60 frames per second.
    // The 1 ms tolerance is far below a frame, so a slip of one frame fails.
    EXPECT_NEAR(*trans - *press, 1.0 + 1 / 60.0, 1e-3) << "one second after the tap, in the next frame";
    auto scene = run.firstTime("scene", "Lvel_screen");
    ASSERT_TRUE(scene);
    // The new scene is logged when the 0.5 s transition is over; the tolerance of 0.02 s is
    // slightly more than one frame.
    EXPECT_NEAR(*scene - *trans, 0.5, 0.02);
}

TEST(Title, TwoQuickTapsOnPlayMakeOneTransition) {
    std::string tap = tapAt(playButtonCentre());
    // The second tap comes 0.3 s after the first, inside the one-second delay before the scene
    // change. The last wait is long enough for a second transition, due around 1.3 s, to show up
    // in the log if one were started.
    GameRun run = play("wait 2\n" + tap + "wait 0.3\n" + tap + "wait 2\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(run.lines("transition").size(), 1u) << run;
}

TEST(Title, SoundToggleSwitchesImageAndVolumes) {
    GameRun run = play("wait 3.5\ntap 158 23\nwait 0.5\ndump off\ntap 158 23\nwait 0.5\ndump on\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.dump("off").findImage("SOUND-OFF.png")) << run.dump("off");
    // Launch has already logged a music volume of 1.00, so the zero volumes come first in this
    // list; the later 1.00 entries then have to come from the second tap.
    EXPECT_TRUE(run.inOrder({{"volume", "music 0.00"},
                             {"volume", "effects 0.00"},
                             {"volume", "music 1.00"},
                             {"volume", "effects 1.00"}}));
    EXPECT_TRUE(run.dump("on").findImage("SOUND-ON.png"));
}

TEST(Title, TitleTapsWithinTheLockPlayTheClipOnce) {
    // The settled title's middle; the play button hangs lower.
    GameRun run = play("wait 2\ntap 160 330\nwait 1\ntap 160 330\nwait 2\ntap 160 330\nwait 1\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(countPlays(run, "Mellowtusk_title.m4a"), 1 + 2) << run;  // launch, first tap, after the lock
    // The resting scale is the mean of the width and height ratios: (0.4167 + 0.4688) / 2, about
    // 0.4427. Checking it a second after the last tap shows that the tap animation leaves the
    // title at its normal size.
    double s = (320 / 768.0 + 480 / 1024.0) / 2;
    EXPECT_NEAR(run.dump("d").findImage("MELLOWTUSK.png")["scale"][0].number(), s, 1e-4);
}

TEST(Title, IdleCycleWobblesMoreShopThenSound) {
    // The dumps fall at about 4.9, 5.1, 10.1 and 15.1 seconds, just before the first five-second
    // step and just after each of the first three.
    GameRun run = play("wait 4.9\ndump a\nwait 0.2\ndump b\nwait 5\ndump c\nwait 5\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    // Gives the number of actions running on a node at the time of a dump: 0 at rest, 1 while it
    // wobbles.
    auto actions = [&](const char* dump, const char* image) {
        return run.dump(dump).findImage(image)["actions"].integer();
    };
    EXPECT_EQ(actions("a", "MORE.png"), 0);
    EXPECT_EQ(actions("b", "MORE.png"), 1);
    EXPECT_EQ(actions("c", "SHOP.png"), 1);
    EXPECT_EQ(actions("d", "SOUND-ON.png"), 1);
    // By the third step the first button's wobble must have ended, so the cycle moves on without
    // leaving actions behind.
    EXPECT_EQ(actions("d", "MORE.png"), 0);
}

TEST(Title, BackKeyLogsAroundTheHostCall) {
    // The host is told to ignore the back key, so the app is not finished and the log lines around
    // the call can be checked by themselves.
    GameRun with = play("wait 1\nback\nframes 2\n", {"--host-back", "ignore"});
    ASSERT_EQ(with.status, 0) << with;
    EXPECT_TRUE(with.inOrder({{"sound", "stop-all"},
                              {"log", "Open Web View......"},
                              {"host", "getInstance"},
                              {"log", "Back Key Click"}}));
    // The same key press with the host method absent: the harness logs it as missing, and the
    // closing log line must still follow.
    GameRun without =
        play("wait 1\nback\nframes 2\n", {"--host-back", "ignore", "--host-without", "getInstance"});
    ASSERT_EQ(without.status, 0) << without;
    EXPECT_TRUE(without.inOrder(
        {{"log", "Open Web View......"}, {"host", "missing getInstance"}, {"log", "Back Key Click"}}));
}

TEST(Title, BackWithTheSteppingHostFinishesTheApp) {
    GameRun run = play("wait 1\nback\nwait 5\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.inOrder({{"log", "Back Key Click"}, {"host", "finish"}}));
    // The script would go on to about 6 s, so a last log entry before 2 s shows that finishing cut
    // the remaining wait short.
    EXPECT_LT(run.log.back().t, 2.0) << "the run ends when the host finishes the app";
}

// A host message naming this selector must leave no trace: the title stays the current scene, no
// transition starts and the log text is absent.
TEST(Title, ChangeLabelSelectorIsIgnored) {
    GameRun run = play(
        "wait 1\nhost {\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"\"}\nwait "
        "1\n"
        "expect-scene HelloWorld\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_FALSE(run.contains("log", "Tested OK"));
    EXPECT_TRUE(run.lines("transition").empty());
}

// The launch sequence calls showMore before the title scene is reported, so a host lacking that
// method must not stop the screen from being built.
TEST(Title, HostWithoutShowMoreStillBuildsTheTitle) {
    GameRun run = play("wait 2\nexpect-scene HelloWorld\ndump d\n", {"--host-without", "showMore"});
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_TRUE(run.contains("host", "missing showMore"));
    EXPECT_TRUE(run.dump("d").findImage("PLAY.png"));
}

// One row of the lifecycle table. The after list is appended to a common sequence that already
// ends with "resume-all", so it holds what must follow once the app is back in the foreground.
struct LifecycleCase {
    const char* name;
    bool soundOff;
    std::vector<std::pair<std::string, std::string>> after;  // events after "background"
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, BackgroundSilencesForegroundRestoresBySoundSwitch) {
    const LifecycleCase& c = GetParam();
    std::string script = "wait 3.5\n";
    // Muting goes through the real sound button, so the lifecycle code meets the state a player's
    // tap leaves behind.
    if (c.soundOff) script += "tap 158 23\nwait 0.5\n";
    script += "background\nwait 1\nforeground\nwait 1\n";
    GameRun run = play(script);
    ASSERT_EQ(run.status, 0) << run;
    // These events are the same whichever way the sound switch stands: going to the background
    // pauses and mutes, and returning resumes. Only what follows depends on the switch.
    std::vector<std::pair<std::string, std::string>> want{{"music", "pause"},
                                                          {"sound", "pause-all"},
                                                          {"volume", "music 0.00"},
                                                          {"music", "resume"},
                                                          {"sound", "resume-all"}};
    want.insert(want.end(), c.after.begin(), c.after.end());
    EXPECT_TRUE(run.inOrder(want)) << run;
    int bgPlays = 0;
    for (auto& l : run.lines("music")) bgPlays += l.detail == "play BG.m4a loop";
    // Launch starts the music once. With sound on, the return to the foreground starts it again,
    // making 2; with sound off it must stay at 1.
    EXPECT_EQ(bgPlays, c.soundOff ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Table, Lifecycle,
                         ::testing::Values(LifecycleCase{"sound_on",
                                                         false,
                                                         {{"music", "play BG.m4a loop"},
                                                          {"volume", "music 1.00"}}},
                                           LifecycleCase{"sound_off", true, {{"volume", "music 0.00"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Title, BackgroundStopsTheFrameLoop) {
    // The title runs for one second and then six more pass in the background, beyond the
    // five-second mark. The dump is taken before returning to the foreground, so it shows the
    // frozen state.
    GameRun run = play("wait 1\nbackground\nwait 6\ndump d\nforeground\nwait 0.1\n");
    ASSERT_EQ(run.status, 0) << run;
    // The idle cycle's 5 s timer does not run while in the background.
    EXPECT_EQ(run.dump("d").findImage("MORE.png")["actions"].integer(), 0);
}

}  // namespace

namespace {

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<int, int> pngSize(const std::string& path) {
    // The first 24 bytes are enough: the 8-byte signature, the first chunk's length and type, then
    // width at offset 16 and height at offset 20. A missing or shorter file fails the read and
    // gives {0, 0}.
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G')
        return {0, 0};
    // PNG stores numbers with the highest byte first, so the bytes 0, 0, 2, 128 give 2 * 256 + 128
    // = 640.
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    return {be(16), be(20)};
}

TEST(TitleScreenshot, AfterTwoSecondsShowsTheWholeTitle) {
    std::filesystem::create_directories(MT_TEST_OUTPUT_DIR);
    std::string shot = std::string(MT_TEST_OUTPUT_DIR) + "/title.png";
    // A picture left by an earlier run has to go first, or it could satisfy the checks below
    // without a new one being written.
    std::filesystem::remove(shot);
    GameRun run = play("wait 2\nscreenshot " + shot + "\n");
    ASSERT_EQ(run.status, 0) << run;
    // The picture has two pixels per layout unit in each direction: 320 by 480 becomes 640 by 960.
    EXPECT_EQ(pngSize(shot), (std::pair<int, int>{640, 960}));
    // A frame of one flat colour compresses to very little, so the file size serves as a cheap
    // sign that artwork was drawn.
    EXPECT_GT(std::filesystem::file_size(shot), 50'000u) << "a picture, not a blank frame";
}

}  // namespace
