// The play harness seen from outside: the game binary's exit statuses, its messages for bad
// input, the event log's format, dumps, screenshots and determinism. These use nothing of the
// game but that it shows some scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using scenario::GameRun;
using scenario::play;

// Each bad option runs as its own launch. The error text is compared whole, so an extra line or a
// changed word fails the case just as a wrong status does.
TEST(HarnessRuns, BadCommandLineStopsWithStatus2AndOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"--seed", "abc"}, "mellowtusk: --seed: 'abc' is not a whole number from 0 to 4294967295\n"},
        {{"--frobnicate"}, "mellowtusk: unknown option '--frobnicate' (see --help)\n"},
        {{"--window", "640by960"},
         "mellowtusk: --window: '640by960' is not WIDTHxHEIGHT in pixels, e.g. 640x960\n"},
        {{"--set", "LanguageTag"}, "mellowtusk: --set: 'LanguageTag' is not KEY=INT\n"},
    };
    for (const Case& c : cases) {
        GameRun run = play("frames 1\n", c.args);
        EXPECT_EQ(run.status, 2) << run;
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(run.log.empty()) << run;  // the game never started
    }
}

TEST(HarnessRuns, BadScriptStopsWithStatus2BeforeTheGameStarts) {
    GameRun run = play("frames 1\n# fine so far\njump 3\nframes 1\n");
    EXPECT_EQ(run.status, 2) << run;
    EXPECT_EQ(run.err, run.path("script.txt") + ":3: unknown command 'jump'\n");
    EXPECT_TRUE(run.lines("scene").empty()) << run;

    GameRun missing = play("", {"--script", "/nonexistent/script.txt"});
    EXPECT_EQ(missing.status, 2) << missing;
    EXPECT_EQ(missing.err, "/nonexistent/script.txt: cannot read the script: No such file or directory\n");
}

// A start scene by name: the command line launches into it with the character given; the script
// command replaces the running scene, and a name the game does not know stops the script at its
// line with status 2.
TEST(HarnessRuns, StartSceneLaunchesOrReplacesByName) {
    // A direct launch must not pass through the title scene first, so HelloWorld may not appear in
    // the log at all. The face image carries the character's number, which shows that the option
    // reached the scene.
    GameRun launched = play("frames 2\nexpect-scene Playarea1\ndump d\n",
                            {"--start-scene", "Playarea1", "--character", "3"});
    ASSERT_EQ(launched.status, 0) << launched;
    EXPECT_FALSE(launched.contains("scene", "HelloWorld")) << launched;
    EXPECT_TRUE(launched.dump("d").findImage("Char3_Face.png")) << "character 3 is the one selected";

    GameRun replaced = play("wait 1\nstart-scene Design\nframes 2\nexpect-scene Design\n");
    ASSERT_EQ(replaced.status, 0) << replaced;
    // The order matters here: the first scene is up, then the replacement is logged as a
    // transition of kind none and length 0, and only then does the new scene appear.
    EXPECT_TRUE(
        replaced.inOrder({{"scene", "HelloWorld"}, {"transition", "none 0 Design"}, {"scene", "Design"}}));

    GameRun badOption = play("frames 1\n", {"--start-scene", "Nowhere"});
    EXPECT_EQ(badOption.status, 2) << badOption;
    // Only the start of the message is compared, because the list of scene names follows it. The
    // count of newlines below still holds the message to one line.
    EXPECT_EQ(
        badOption.err.rfind("mellowtusk: --start-scene: 'Nowhere' is not a scene (one of: HelloWorld, ", 0),
        0u)
        << badOption.err;
    EXPECT_EQ(std::count(badOption.err.begin(), badOption.err.end(), '\n'), 1) << badOption.err;
    EXPECT_TRUE(badOption.log.empty()) << badOption;

    GameRun unknown = play("frames 1\nstart-scene Nowhere\nframes 1\n");
    EXPECT_EQ(unknown.status, 2) << unknown;
    EXPECT_EQ(unknown.err, unknown.path("script.txt") + ":2: start-scene: the game has no scene 'Nowhere'\n");
}

TEST(HarnessRuns, HelpPrintsUsageAndSucceeds) {
    GameRun run = play("", {"--help"});
    EXPECT_EQ(run.status, 0) << run;
    // rfind with position 0 can match only at the very start, so this tests a prefix without
    // searching the rest of the text.
    EXPECT_EQ(run.out.rfind("mellowtusk [options]\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--host-back MODE"), std::string::npos);
}

TEST(HarnessRuns, ExpectSceneFailsWithStatus1AndPassesOnTheRunningScene) {
    // The first run only learns which scene is up after 5 frames. The later runs wait the same 5
    // frames, so the test holds whichever scene the game opens with.
    GameRun first = play("frames 5\ndump a\n");
    ASSERT_EQ(first.status, 0) << first;
    const std::string scene = first.dump("a")["scene"].string();
    ASSERT_FALSE(scene.empty()) << first.dump("a");

    GameRun pass = play("frames 5\nexpect-scene " + scene + "\n");
    EXPECT_EQ(pass.status, 0) << pass;
    EXPECT_EQ(pass.err, "");

    GameRun fail = play("frames 5\nexpect-scene NoSuchScene\nframes 100\ndump never\n");
    EXPECT_EQ(fail.status, 1) << fail;
    EXPECT_EQ(fail.err, fail.path("script.txt") +
                            ":2: expect-scene: expected 'NoSuchScene', the running scene is '" + scene +
                            "'\n");
    EXPECT_FALSE(fail.dump("never").exists());  // the run stopped there
}

TEST(HarnessRuns, LogLinesHaveTimeKindDetailInTimeOrder) {
    GameRun run = play("frames 2\ntap 160 240\nwait 1\nback\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run;
    ASSERT_FALSE(run.lines("scene").empty()) << run;
    // The raw file is read here instead of the parsed log, so the format itself is tested.
    std::ifstream f(run.path("events.log"));
    // The time has exactly three decimals, the kind is lower case with hyphens allowed, and the
    // detail may be absent: "0.000 scene HelloWorld" matches.
    const std::regex shape(R"(\d+\.\d{3} [a-z][a-z-]*( .*)?)");
    std::string line;
    double last = 0;
    int n = 0;
    while (std::getline(f, line)) {
        ++n;
        EXPECT_TRUE(std::regex_match(line, shape)) << "line " << n << ": " << line;
        double t = std::strtod(line.c_str(), nullptr);
        // Equal times are allowed, since several events can fall in one frame.
        EXPECT_GE(t, last) << "line " << n << ": " << line;
        last = t;
    }
    // A file that could not be opened would skip the loop and its checks, so at least one line is
    // required.
    EXPECT_GT(n, 0);
    EXPECT_LE(last, 124.0 / 60 + 1e-9);  // 2 + 2 + 60 + 60 frames, and nothing after the script
}

TEST(HarnessRuns, DumpTimeFollowsWholeFrames) {
    GameRun run = play("frames 30\ndump a\nwait 1\ndump b\nwait 0.001\ndump c\ntap 1 1\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    // At 60 frames a second, 30 frames make 0.5 s and 90 make 1.5 s. The 0.001 s wait costs a full
    // frame, 91 / 60, given as 1.517, and the tap brings the count to 93, or 1.55 s.
    EXPECT_EQ(run.dump("a")["t"].number(), 0.5);
    EXPECT_EQ(run.dump("b")["t"].number(), 1.5);
    EXPECT_EQ(run.dump("c")["t"].number(), 1.517);  // rounded up to a whole frame
    EXPECT_EQ(run.dump("d")["t"].number(), 1.55);   // a tap takes two frames
    EXPECT_EQ(run.dump("a")["root"]["type"].string().empty(), false) << run.dump("a");
}

TEST(HarnessRuns, SameScriptSameSeedSameLogAndDumps) {
    const std::string script =
        "frames 10\ndump a\ntap 160 240\nwait 2\ndrag 40 100 280 100 0.5\nwait 1\ndump b\n";
    GameRun one = play(script, {"--seed", "7"});
    GameRun two = play(script, {"--seed", "7"});
    ASSERT_EQ(one.status, 0) << one;
    ASSERT_EQ(two.status, 0) << two;
    EXPECT_EQ(one.logText(), two.logText());
    EXPECT_EQ(one.dump("a").text(), two.dump("a").text());
    // Without this check, two missing dumps could pass for two equal ones.
    ASSERT_TRUE(one.dump("b").exists()) << one;
    EXPECT_EQ(one.dump("b").text(), two.dump("b").text());
}

TEST(HarnessRuns, DumpToStandardOutputSharesItWithTheLog) {
    GameRun run = play("frames 3\ndump -\n", {"--log", "-"});
    ASSERT_EQ(run.status, 0) << run;
    std::vector<scenario::Json> dumps = run.stdoutDumps();
    ASSERT_EQ(dumps.size(), 1u) << run.out;
    // Three frames at 60 a second.
    EXPECT_EQ(dumps[0]["t"].number(), 0.05);
    // The log went to standard output too, before the dump that came after it.
    size_t scene = run.out.find(" scene ");
    EXPECT_NE(scene, std::string::npos) << run.out;
    EXPECT_LT(scene, run.out.find("{\"t\": "));
}

// Reads width and height from a PNG's header.
bool pngSize(const std::string& path, uint32_t& w, uint32_t& h) {
    std::ifstream f(path, std::ios::binary);
    // The 24 bytes are the 8-byte signature, the first chunk's 4-byte length, its name IHDR, then
    // width and height of 4 bytes each. A shorter file fails the read, and on failure w and h stay
    // as they were.
    unsigned char b[24] = {};
    if (!f.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(b, sig, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    // PNG stores numbers with the high byte first: 0, 0, 1, 64 gives 256 + 64 = 320. Each shifted
    // byte is widened to unsigned first, so a high top byte cannot run into an int's sign bit.
    w = uint32_t(b[16]) << 24 | uint32_t(b[17]) << 16 | uint32_t(b[18]) << 8 | b[19];
    h = uint32_t(b[20]) << 24 | uint32_t(b[21]) << 16 | uint32_t(b[22]) << 8 | b[23];
    return true;
}

TEST(HarnessRuns, ScreenshotIsAPngOfTheWindowSize) {
    GameRun run = play("frames 5\nscreenshot shot.png\n", {"--window", "320x480"});
    ASSERT_EQ(run.status, 0) << run;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(pngSize(run.path("shot.png"), w, h)) << run;
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 480u);
    // A correct size is not enough: a log line marked HARNESS: also fails the test.
    for (const auto& l : run.lines("log"))
        EXPECT_EQ(l.detail.find("HARNESS:"), std::string::npos) << l.detail;
}

}  // namespace
