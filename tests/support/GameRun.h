// Scenario-test support: runs the game binary headless with a script and collects what the run
// left behind: exit status, standard error, the event log and the scene-graph dumps.
//
//   auto run = scenario::play(
//       "frames 2\n"
//       "expect-scene HelloWorld\n"
//       "tap 160 240\n"
//       "wait 1\n"
//       "dump after\n",
//       {"--lang", "de"});
//   ASSERT_EQ(run.status, 0) << run;                  // << run prints stderr and the log's tail
//   EXPECT_TRUE(run.contains("scene", "HelloWorld"));
//   EXPECT_TRUE(run.inOrder({{"scene", "HelloWorld"}, {"sound", "play click.mp3*"}}));
//   scenario::Json bg = run.dump("after").findImage("main_bg.png");
//   EXPECT_FLOAT_EQ(bg["position"][0].number(), 160);
//
// Each run gets a fresh temporary folder, which is the game's working directory and (unless
// RunOptions::dataDir says otherwise) holds its --data folder. So "dump after" and
// "screenshot shot.png" write there; run.dump("after") parses the file, run.path("shot.png")
// names it. The folder is removed when the GameRun dies, except when the test has failed (or
// MT_KEEP_RUNS is set), when its path is printed instead.
//
// The game is the binary named by the MT_GAME_BINARY compile definition (a string literal, set
// on this library); an MT_GAME_BINARY environment variable overrides it. The child gets the
// test's environment without the locale variables (so the language is "en" unless a test
// asks), plus RunOptions::env.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct json_t;

namespace scenario {

// A read-only handle on a JSON value; missing fields and indices give an empty handle, so
// chains like node["position"][0].number() never crash (they give NaN / 0 / "" / false).
class Json {
public:
    Json() = default;
    explicit Json(json_t* borrowed);  // takes its own reference
    Json(const Json& o);
    Json& operator=(const Json& o);
    ~Json();

    bool exists() const { return m_j != nullptr; }
    explicit operator bool() const { return exists(); }
    Json operator[](const char* key) const;
    Json operator[](size_t index) const;
    Json operator[](int index) const { return (*this)[size_t(index < 0 ? ~size_t(0) : size_t(index))]; }
    size_t size() const;  // array length or object size
    bool has(const char* key) const { return (*this)[key].exists(); }
    std::vector<std::string> keys() const;  // object keys in document order

    double number() const;       // NaN unless a number
    long long integer() const;   // 0 unless an integer
    std::string string() const;  // "" unless a string
    bool boolean() const;        // false unless true
    bool isNull() const;
    std::vector<double> numbers() const;  // an array of numbers
    std::string text() const;             // the value as JSON, for messages

    // Node queries over a dump (the whole document or any node in it): depth first, in
    // drawing order, the node itself first. A document is searched from its "root".
    std::vector<Json> findNodes(const std::function<bool(const Json&)>& match) const;
    Json findNode(const std::function<bool(const Json&)>& match) const;
    Json findImage(const std::string& image) const;
    Json findClass(const std::string& cls) const;
    Json findType(const std::string& type) const;
    Json findText(const std::string& text) const;

private:
    json_t* m_j = nullptr;
};

std::ostream& operator<<(std::ostream& os, const Json& j);

struct LogLine {
    double t = 0;
    std::string kind;
    std::string detail;
};

struct RunOptions {
    std::vector<std::string> args;  // after --headless --script --log --data
    std::string dataDir;            // empty: a fresh folder inside the run's folder
    std::vector<std::pair<std::string, std::string>> env;
    bool passData = true;  // false: no --data at all (tests of the default)
};

class GameRun {
public:
    GameRun() = default;
    GameRun(GameRun&& o) noexcept;
    GameRun& operator=(GameRun&& o) noexcept;
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    ~GameRun();

    int status = -1;  // exit status; 128 + N when killed by signal N
    std::string err;  // standard error
    std::string out;  // standard output
    std::vector<LogLine> log;
    std::string dir;                    // the run's folder (working directory)
    std::string dataDir;                // the --data folder
    std::vector<std::string> problems;  // what went wrong in the helper itself (spawn, parse)

    std::string path(const std::string& name) const;  // a file in the run's folder
    // The dump the script wrote as "dump NAME" (parsed once); empty when there is none.
    Json dump(const std::string& name) const;
    // Dumps written to standard output ("dump -"), in order.
    std::vector<Json> stdoutDumps() const;

    std::vector<LogLine> lines(const std::string& kind) const;
    // Time of the first line of kind whose detail starts with detailPrefix.
    std::optional<double> firstTime(const std::string& kind, const std::string& detailPrefix = "") const;
    bool contains(const std::string& kind, const std::string& detail) const;
    // The events appear in this order (others may come between). A detail ending in '*'
    // matches as a prefix.
    ::testing::AssertionResult inOrder(const std::vector<std::pair<std::string, std::string>>& events) const;
    std::string logText() const;

private:
    friend GameRun play(const std::string& script, const RunOptions& options);
    mutable std::map<std::string, Json> m_dumps;
};

std::ostream& operator<<(std::ostream& os, const GameRun& run);

GameRun play(const std::string& script, const RunOptions& options);
inline GameRun play(const std::string& script, std::vector<std::string> args = {}) {
    RunOptions o;
    o.args = std::move(args);
    return play(script, o);
}

// A folder that outlives single runs (a --data folder shared by two runs); removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The script that reaches scene from launch with character 1..4 in play, as the route table
// tests/soak/scenes.txt (which the soak and the fault gates read) gives it, ending in
// "expect-scene SCENE". A scene or character the table lacks fails the calling test and gives "".
//   GameRun run = play(route("Playarea2", 3) + "wait 2\ndump d\n");
std::string route(const std::string& scene, int character = 1);
// Every scene the route table has a line for, in its order.
std::vector<std::string> routeScenes();

// Parses "T KIND DETAIL" lines; lines that do not fit are kept with kind "?" and the whole line.
std::vector<LogLine> parseLog(const std::string& text);

}  // namespace scenario
