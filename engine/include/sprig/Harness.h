// The play harness: the command line, the script language, the event-log file, the scene-graph
// dump and the runner that plays a script through the director frame by frame. It is the
// interface scenario tests, demos and bug reports drive the game with, so what it accepts and
// writes stays stable: extend it, do not change it.
//
// Typical use in a desktop main():
//
//     sprig::Options opt;
//     std::string err;
//     if (!sprig::parseCommandLine(argc, argv, opt, err)) { fprintf(stderr, "%s\n", err.c_str()); return 2; }
//     if (opt.help) { fputs(sprig::usageText(argv[0]).c_str(), stdout); return 0; }
//     std::vector<sprig::Command> script;
//     if (!sprig::loadScript(opt.script, script, err)) { ...same, return 2; }
//     sprig::EventLogFile log;
//     if (!opt.log.empty() && !log.open(opt.log, err)) { ...same, return 2; }
//     ...platform setup, app.applicationDidFinishLaunching()...
//     return sprig::ScriptRunner(opt, app, std::move(script)).run();
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sprig/Touch.h"
#include "sprig/Types.h"

namespace sprig {

class Application;
class Node;
struct Image;

// ============================================================================================
// Command line
// ============================================================================================

enum class HostBackMode { Step, Ignore };

struct Options {
    bool headless = false;
    bool renderEveryFrame = false;
    bool help = false;
    std::string script;            // path, "-" for standard input, empty for none
    std::string log;               // path, "-" for standard output, empty: events go to stderr
    std::optional<uint32_t> seed;  // 1 when headless and not given; unset in a window (seed from the clock)
    std::string language;          // two lowercase letters, never empty after parsing
    std::vector<std::pair<std::string, int>> defaults;  // --set KEY=INT, in command-line order
    std::string dataDir;                                // empty: the per-user data folder
    std::string assetsDir;                              // empty: the build's placeholder pack
    int windowWidth = 640, windowHeight = 960;          // pixels
    std::string record;                                 // empty: no recording
    HostBackMode hostBack = HostBackMode::Step;
    std::vector<std::string> hostWithout;  // --host-without METHOD: static methods the built-in host lacks
    std::string startScene;                // --start-scene NAME: launch into this scene, not the title
    int character = 1;                     // --character N: the selected character (1..4) it starts with
};

// Fills opt from argv. False with one printable line in error (prefixed with the program's name)
// on any bad input; the caller then exits with status 2. --help only sets opt.help.
bool parseCommandLine(int argc, char** argv, Options& opt, std::string& error);
// The --help text, ending with a newline.
std::string usageText(std::string_view programName);
// The two-letter language the environment asks for: the first set of LC_ALL, LC_MESSAGES and
// LANG, "en" when none is set or it names the C/POSIX locale. Arguments may be null.
std::string languageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);

// ============================================================================================
// Script
// ============================================================================================

enum class CommandKind {
    Wait,    // frames = whole frames of 1/60 s, rounded up
    Frames,  // frames
    Down,    // finger, point
    Move,    // finger, point
    Up,      // finger, point
    Cancel,  // finger
    Tap,     // point (finger 0)
    Drag,    // point -> to, over frames, with moves (0: one a frame)
    Back,
    Host,  // text = the JSON as written
    Background,
    Foreground,
    Screenshot,   // text = file
    Dump,         // text = file or "-"
    ExpectScene,  // text = scene name
    Stats,        // logs what is alive (nodes, actions, timers, textures, ...) as one "stats" event
    StartScene,   // text = the scene's layer class name; replaces the running scene, no transition
    Quit,
};

struct Command {
    CommandKind kind = CommandKind::Quit;
    int line = 0;  // 1-based line in the script, for messages
    int64_t frames = 0;
    int finger = 0;
    Vec2 point;
    Vec2 to;
    int moves = 0;
    bool canvasUnits = false;  // point/to are canvas units (768 x 1024), converted when run
    std::string text;
};

// Limits that keep every count inside its type; far beyond any useful script.
inline constexpr double kMaxScriptSeconds = 1e6;
inline constexpr int64_t kMaxScriptFrames = 100'000'000;
inline constexpr int kMaxDragMoves = 1'000'000;
inline constexpr int kMaxFinger = 9;

// Whole frames for S seconds at 60 a second, rounded up (a hair of slack so that 0.05 is 3).
int64_t framesForSeconds(double seconds);

// Parses a whole script. On the first bad line: empty result and "FILE:LINE: message" in error.
// The "units" lines are folded into the commands after them (Command::canvasUnits).
std::vector<Command> parseScript(std::string_view text, std::string_view fileName, std::string& error);
// Reads the script at path ("-": standard input; empty: no script, an empty list) and parses it.
bool loadScript(const std::string& path, std::vector<Command>& out, std::string& error);
// How a script path is named in messages ("-" reads as "stdin").
std::string scriptDisplayName(const std::string& path);

// ============================================================================================
// Event log file
// ============================================================================================

// Sends the event log to a file or standard output ("-"), one line an event. Lines are written
// through at once, so a crash keeps everything logged before it. Installs itself as the
// EventLog sink; closing (or destroying) it hands the log back to standard error.
class EventLogFile {
public:
    EventLogFile() = default;
    ~EventLogFile() { close(); }
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    // False with a printable line in error when the file cannot be created.
    bool open(const std::string& path, std::string& error);
    void close();
    bool isOpen() const { return m_file != nullptr; }
    // A line could not be written (a full disk, /dev/full, a closed pipe): the log is incomplete
    // and the run must not report success. Nothing more is written after the first failure; what
    // went wrong is in failure(), one printable line.
    bool failed() const { return !m_failure.empty(); }
    const std::string& failure() const { return m_failure; }

private:
    void write(const std::string& line);
    void fail();
    std::FILE* m_file = nullptr;
    bool m_ownsFile = false;
    std::string m_path;
    std::string m_failure;
};

// ============================================================================================
// Scene-graph dump
// ============================================================================================

// {"t": T, "scene": NAME, "root": NODE} for the running scene (the transition scene while a
// transition runs); root is null before the first scene. Points and scales are rounded to
// 1/10000, T to the millisecond, so that equal states print equally. One line, no newline.
std::string dumpSceneGraph();
// NODE for one subtree (see harness docs for the fields). One line, no newline.
std::string dumpNode(const Node* node);

// ============================================================================================
// Runner
// ============================================================================================

// Plays a script through the director. Each frame is one Director::mainLoop step. Input lines
// (touches, back, background, foreground) are queued and delivered, in order, in the next frame
// that runs; so do host messages, which go in through the native entry point like the host's
// and reach their handler in that frame's action step. Only wait, frames, tap and drag run
// frames: "tap" runs two (down, then up); "drag" runs 1 + F for F = the frames of S seconds (at
// least 1): down in the first, move k of N in frame 1 + ceil(k*F/N), the up with the last move.
// Input still queued when the script ends (or at quit) gets one more frame. The run also ends
// when the director ends or the host finishes the app. dump, screenshot, stats and expect-scene
// look at the state as it is, between frames.
class ScriptRunner {
public:
    ScriptRunner(const Options& options, Application& app, std::vector<Command> script);

    // Headless: plays the whole script; returns the process exit status (0, or 1 after a failed
    // expect-scene).
    int run();

    // For a windowed loop: plays the script up to the next frame and queues that frame's input.
    // True when the caller should now run a frame; false when the script is over.
    bool beforeFrame();
    bool done() const { return m_done; }
    int status() const { return m_status; }
    // The script ended the run itself: it reached "quit" or failed. A window run then ends as a
    // headless one does; a script that merely runs out leaves the window to the player.
    bool endsRun() const { return m_done && (m_quitAsked || m_status != 0); }

    // How screenshots read the screen. The default reads target 0 of the director's renderer at
    // the frame size; a window or headless context with its own screen can supply its own.
    using ScreenCapture = std::function<bool(Image& upright)>;
    void setScreenCapture(ScreenCapture capture) { m_capture = std::move(capture); }

private:
    enum class Active { None, Idle, Tap, Drag };
    Vec2 toWorld(const Command& c, Vec2 p) const;
    void queueTouch(TouchPhase phase, int finger, Vec2 world);
    void startCommand(const Command& c);
    bool stepActive();
    void finish(int status);
    void screenshot(const Command& c);
    void dump(const Command& c);
    bool expectScene(const Command& c);
    void stats();

    bool m_draw;
    Application& m_app;
    std::vector<Command> m_script;
    std::string m_scriptName;
    size_t m_next = 0;
    bool m_done = false;
    bool m_quitAsked = false;
    int m_status = 0;
    bool m_inputQueued = false;
    Vec2 m_fingers[kMaxFinger + 1];  // last point of each finger, where a cancel happens

    // The multi-frame command in progress.
    Active m_active = Active::None;
    int64_t m_idleLeft = 0;
    int64_t m_frameInCommand = 0;  // frames of the active command already prepared
    int64_t m_dragFrames = 0;      // F (>= 1)
    int m_dragMoves = 0;           // N
    int m_dragMovesSent = 0;
    Vec2 m_dragFrom, m_dragTo;
    ScreenCapture m_capture;
};

// Writes a windowed session's input as a script that replays it: each frame's input lines, then
// "frames N" for the frames that ran, so events of one frame stay in one frame on replay.
// Points are written exactly (world points).
class ScriptRecorder {
public:
    ScriptRecorder() = default;
    ~ScriptRecorder() { close(); }
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // header: comment text for the first line (e.g. the options to replay with); may be empty.
    bool open(const std::string& path, const std::string& header, std::string& error);
    void close();
    bool isOpen() const { return m_file != nullptr; }
    // A line could not be written: the recording is incomplete, and nothing more is written.
    // failure() says what went wrong, one printable line.
    bool failed() const { return !m_failure.empty(); }
    const std::string& failure() const { return m_failure; }

    // Input queued for the coming frame. Finger ids must be 0..9 to replay.
    void touch(TouchPhase phase, int finger, Vec2 world);
    void backKey();
    void background();
    void foreground();
    // Once after every Director::mainLoop.
    void frameDone() { ++m_pendingFrames; }

private:
    void input(const std::string& text);
    void line(const std::string& text);
    void fail();
    std::FILE* m_file = nullptr;
    int64_t m_pendingFrames = 0;
    std::string m_path;
    std::string m_failure;
};

}  // namespace sprig
