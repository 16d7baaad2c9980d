// The script language: what each line turns into, and the "FILE:LINE: message" for bad lines,
// which the game prints before it starts (exit status 2).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sprig/Harness.h"

namespace {

using sprig::Command;
using sprig::CommandKind;

// One script runs through the commands and the looser spellings that are accepted: indentation,
// trailing spaces, a leading plus, "1e2", ".5", a comment after a command and a CRLF line end.
TEST(HarnessScript, EveryCommandParsesIntoItsFields) {
    const char* text =
        "# a comment line\n"
        "\n"
        "wait 1\n"
        "wait 0.05\n"
        "  frames 7   \n"
        "down 3 10 20.5\n"
        "move 3 +11 -2\n"
        "up 3 1e2 .5\n"
        "cancel 9\n"
        "tap 160 240   # trailing comment\n"
        "drag 10 20 30 40 0.5\n"
        "drag 10 20 30 40 0.5 4\n"
        "back\n"
        "host {\"calling_method_name\": \"Rate\", \"calling_method_params\": \"#1 a  b\"}  \n"
        "background\n"
        "foreground\n"
        "screenshot out/shot.png\n"
        "dump -\n"
        "expect-scene HelloWorld\n"
        "units canvas\n"
        "tap 768 1024\n"
        "units points\n"
        "quit\r\n";
    // Starts out non-empty to show that a successful parse clears the message, since callers tell
    // success from failure by it.
    std::string error = "stale";
    std::vector<Command> cs = sprig::parseScript(text, "t.txt", error);
    ASSERT_EQ(error, "");
    // The text has 23 lines; the comment, the blank line and the two "units" lines produce no
    // command, which leaves 19. This has to be an ASSERT because the checks below index up to
    // cs[18].
    ASSERT_EQ(cs.size(), 19u);

    // The line is the 1-based line in the script, not the command's index. The two differ by 3 up
    // to command 16, by 4 after "units canvas" and by 5 after "units points".
    auto expectKind = [&](size_t i, CommandKind k, int line) {
        EXPECT_EQ(cs[i].kind, k) << "command " << i;
        EXPECT_EQ(cs[i].line, line) << "command " << i;
    };
    expectKind(0, CommandKind::Wait, 3);
    EXPECT_EQ(cs[0].frames, 60);
    expectKind(1, CommandKind::Wait, 4);
    EXPECT_EQ(cs[1].frames, 3);  // 0.05 * 60 is a hair above 3 in doubles
    expectKind(2, CommandKind::Frames, 5);
    EXPECT_EQ(cs[2].frames, 7);
    expectKind(3, CommandKind::Down, 6);
    EXPECT_EQ(cs[3].finger, 3);
    EXPECT_EQ(cs[3].point, sprig::Vec2(10, 20.5f));
    expectKind(4, CommandKind::Move, 7);
    EXPECT_EQ(cs[4].point, sprig::Vec2(11, -2));
    expectKind(5, CommandKind::Up, 8);
    EXPECT_EQ(cs[5].point, sprig::Vec2(100, 0.5f));
    expectKind(6, CommandKind::Cancel, 9);
    EXPECT_EQ(cs[6].finger, 9);
    expectKind(7, CommandKind::Tap, 10);
    EXPECT_EQ(cs[7].point, sprig::Vec2(160, 240));
    EXPECT_FALSE(cs[7].canvasUnits);
    expectKind(8, CommandKind::Drag, 11);
    EXPECT_EQ(cs[8].point, sprig::Vec2(10, 20));
    EXPECT_EQ(cs[8].to, sprig::Vec2(30, 40));
    // A drag's duration becomes frames just as a wait does: 0.5 s * 60 = 30.
    EXPECT_EQ(cs[8].frames, 30);
    // Zero stands for the optional count being left out. It can't clash with a written one,
    // because the parser refuses counts below 1.
    EXPECT_EQ(cs[8].moves, 0);  // one a frame
    expectKind(9, CommandKind::Drag, 12);
    EXPECT_EQ(cs[9].moves, 4);
    expectKind(10, CommandKind::Back, 13);
    expectKind(11, CommandKind::Host, 14);
    // The message goes out as written, '#' and inner spaces included, outer spaces trimmed.
    EXPECT_EQ(cs[11].text, "{\"calling_method_name\": \"Rate\", \"calling_method_params\": \"#1 a  b\"}");
    expectKind(12, CommandKind::Background, 15);
    expectKind(13, CommandKind::Foreground, 16);
    expectKind(14, CommandKind::Screenshot, 17);
    EXPECT_EQ(cs[14].text, "out/shot.png");
    expectKind(15, CommandKind::Dump, 18);
    EXPECT_EQ(cs[15].text, "-");
    expectKind(16, CommandKind::ExpectScene, 19);
    EXPECT_EQ(cs[16].text, "HelloWorld");
    expectKind(17, CommandKind::Tap, 21);
    // "units" is state of the parser: it marks the commands that follow until the next "units"
    // line. The coordinates stay as written, so the flag must travel with the command.
    EXPECT_TRUE(cs[17].canvasUnits);  // converted with the window size when it runs
    EXPECT_EQ(cs[17].point, sprig::Vec2(768, 1024));
    // This line ends in CRLF; if the carriage return were not dropped, the word would be "quit\r"
    // and match no command.
    expectKind(18, CommandKind::Quit, 23);
    EXPECT_FALSE(cs[18].canvasUnits);
}

TEST(HarnessScript, WaitRoundsUpToWholeFrames) {
    // The result is seconds * 60 rounded up, less a small slack that absorbs floating-point error.
    // 0.017 s is 1.02 frames and gives 2; 2.51 s is 150.6 and gives 151. 1e-9 s is 0.00000006 of a
    // frame and falls within the slack, while 1e-4 s is 0.006 and already costs a whole frame. The
    // last row is the longest wait a script may ask for.
    const std::pair<double, int64_t> cases[] = {
        {0, 0},
        {1e-9, 0} /* within the slack */,
        {1e-4, 1},
        {1.0 / 60, 1},
        {0.017, 2},
        {0.05, 3},
        {0.1, 6},
        {0.5, 30},
        {1, 60},
        {1.5, 90},
        {2.51, 151},
        {10, 600},
        {1e6, 60'000'000},
    };
    for (auto [s, f] : cases) EXPECT_EQ(sprig::framesForSeconds(s), f) << s;
}

struct Bad {
    const char* script;
    const char* error;
};

TEST(HarnessScript, BadLinesNameTheirPlace) {
    // A number must use up its whole word, so "1s" and "1,5" fail, and hex such as "0x10" is
    // refused although C's strtod would read it. "1e400" overflows a double and is out of range;
    // "1e39" fits a double but not a float, so as a coordinate it is "too large". Command names
    // are case-sensitive, and wrong argument counts quote the command's syntax. Limits are tried
    // one step past the end, such as finger 10 or 100000001 frames.
    const Bad cases[] = {
        {"jump 1 2", "t.txt:1: unknown command 'jump'"},
        {"Wait 1", "t.txt:1: unknown command 'Wait'"},
        {"wait", "t.txt:1: wait: missing argument (wait S)"},
        {"wait 1 2", "t.txt:1: wait: too many arguments (wait S)"},
        {"wait -1", "t.txt:1: wait: seconds must not be negative, got '-1'"},
        {"wait abc", "t.txt:1: wait: 'abc' is not a number"},
        {"wait 1s", "t.txt:1: wait: '1s' is not a number"},
        {"wait nan", "t.txt:1: wait: 'nan' is not a finite number"},
        {"wait inf", "t.txt:1: wait: 'inf' is not a finite number"},
        {"wait 1e400", "t.txt:1: wait: '1e400' is out of range"},
        {"wait 2000000", "t.txt:1: wait: at most 1000000 seconds, got '2000000'"},
        {"frames 1.5", "t.txt:1: frames: '1.5' is not a whole number (a frame count)"},
        {"frames -2", "t.txt:1: frames: the count must not be negative, got '-2'"},
        {"frames 100000001", "t.txt:1: frames: at most 100000000 frames, got '100000001'"},
        {"down 12 1 1", "t.txt:1: down: finger ID must be 0..9, got '12'"},
        {"move -1 1 1", "t.txt:1: move: finger ID must be 0..9, got '-1'"},
        {"up x 1 1", "t.txt:1: up: 'x' is not a whole number (a finger ID)"},
        {"cancel 10", "t.txt:1: cancel: finger ID must be 0..9, got '10'"},
        {"down 0 1", "t.txt:1: down: missing argument (down ID X Y)"},
        {"down 0 1 2 3", "t.txt:1: down: too many arguments (down ID X Y)"},
        {"tap 1 2 3", "t.txt:1: tap: too many arguments (tap X Y)"},
        {"tap 0x10 5", "t.txt:1: tap: '0x10' is not a number"},
        {"tap 1,5 2", "t.txt:1: tap: '1,5' is not a number"},
        {"tap 1 ++2", "t.txt:1: tap: '++2' is not a number"},
        {"tap 1 1e39", "t.txt:1: tap: '1e39' is too large"},
        {"drag 1 2 3 4", "t.txt:1: drag: missing argument (drag X1 Y1 X2 Y2 S [N])"},
        {"drag 1 2 3 4 1 5 6", "t.txt:1: drag: too many arguments (drag X1 Y1 X2 Y2 S [N])"},
        {"drag 1 2 3 4 -0.5", "t.txt:1: drag: seconds must not be negative, got '-0.5'"},
        {"drag 1 2 3 4 1 0", "t.txt:1: drag: the number of moves must be 1..1000000, got '0'"},
        {"drag 1 2 3 4 1 2.5", "t.txt:1: drag: '2.5' is not a whole number (a number of moves)"},
        {"drag 1 2 3 y 1", "t.txt:1: drag: 'y' is not a number"},
        {"host", "t.txt:1: host: missing argument (host JSON)"},
        {"host    ", "t.txt:1: host: missing argument (host JSON)"},
        {"back now", "t.txt:1: back: too many arguments (back)"},
        {"screenshot", "t.txt:1: screenshot: missing argument (screenshot FILE)"},
        {"dump a b", "t.txt:1: dump: too many arguments (dump FILE|-)"},
        {"expect-scene", "t.txt:1: expect-scene: missing argument (expect-scene NAME)"},
        {"start-scene", "t.txt:1: start-scene: missing argument (start-scene NAME)"},
        {"start-scene Design now", "t.txt:1: start-scene: too many arguments (start-scene NAME)"},
        {"units inches", "t.txt:1: units: expected 'canvas' or 'points', got 'inches'"},
        {"units", "t.txt:1: units: missing argument (units canvas|points)"},
        {"quit now", "t.txt:1: quit: too many arguments (quit)"},
        // Line numbers count blank and comment lines, and CRLF line ends.
        {"wait 1\n\n# note\n  frames x", "t.txt:4: frames: 'x' is not a whole number (a frame count)"},
        {"wait 1\r\njump\r\n", "t.txt:2: unknown command 'jump'"},
        // The first bad line is reported, even when a later one is bad too.
        {"tap 1 2\ntap a b\njump", "t.txt:2: tap: 'a' is not a number"},
    };
    for (const Bad& c : cases) {
        std::string error;
        std::vector<Command> cs = sprig::parseScript(c.script, "t.txt", error);
        EXPECT_EQ(error, c.error) << "script: " << c.script;
        // A script with any bad line yields no commands at all, not the good ones before it: in
        // the last case "tap 1 2" is fine by itself and is still not returned.
        EXPECT_TRUE(cs.empty()) << "script: " << c.script;
    }
}

TEST(HarnessScript, LoadScriptReportsUnreadableFilesAndNamesBadLinesByPath) {
    std::vector<Command> cs;
    std::string error;
    // The empty path is also what the script option holds when none was given, so callers can pass
    // that field on without checking it first.
    EXPECT_TRUE(sprig::loadScript("", cs, error));  // no script: nothing to do
    EXPECT_TRUE(cs.empty());

    EXPECT_FALSE(sprig::loadScript("/nonexistent/dir/s.txt", cs, error));
    EXPECT_EQ(error, "/nonexistent/dir/s.txt: cannot read the script: No such file or directory");

    // On Linux a directory can be opened for reading and only the read itself fails, so this
    // covers a different step from the missing file above.
    EXPECT_FALSE(sprig::loadScript("/", cs, error));
    EXPECT_EQ(error, "/: cannot read the script: Is a directory");

    // mkstemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal. The name it makes is unique, which keeps parallel runs apart.
    char path[] = "/tmp/harness-script-XXXXXX";
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string body = "frames 2\ntap 1 2\nwait soon\n";
    // A short write would cut off the bad third line, so the test stops here unless the whole body
    // was written.
    ASSERT_EQ(::write(fd, body.data(), body.size()), ssize_t(body.size()));
    ::close(fd);
    EXPECT_FALSE(sprig::loadScript(path, cs, error));
    // The path takes the place that "t.txt" has in the tests above, followed by the line number
    // within the file.
    EXPECT_EQ(error, std::string(path) + ":3: wait: 'soon' is not a number");
    EXPECT_TRUE(cs.empty());
    ::unlink(path);
}

}  // namespace
