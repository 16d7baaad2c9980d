// Spawns the game without a shell (no quoting surprises in paths or scripts), with standard
// output and error going to files so that a chatty run cannot fill a pipe and stall.
#include "GameRun.h"

#include <fcntl.h>
#include <jansson.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// Turns a script into a child process and what the child leaves behind into values a test can
// query. play() makes the folder, writes the script, spawns and waits, then reads the output files
// and hands the event log to parseLog(); dump files are parsed later, when dump() is asked for
// one. Json handles share jansson's reference counts, so a node stays valid after the dump it came
// from is let go. A GameRun owns its folder, and a move hands that ownership on. route() builds
// script text from the route table for play() to run.
extern char** environ;

namespace scenario {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Json
// ---------------------------------------------------------------------------------------------

Json::Json(json_t* borrowed) : m_j(borrowed) { json_incref(m_j); }
// Copies share one value and only its count changes. jansson's incref and decref both accept null,
// so empty handles need no check.
Json::Json(const Json& o) : m_j(o.m_j) { json_incref(m_j); }
Json& Json::operator=(const Json& o) {
    json_t* old = m_j;
    m_j = o.m_j;
    // Taken before the old reference is dropped: on self-assignment, dropping first could free the
    // very value being kept.
    json_incref(m_j);
    json_decref(old);
    return *this;
}
Json::~Json() { json_decref(m_j); }

// A missing key gives an empty handle, while a key holding JSON null gives one that exists;
// isNull() tells them apart.
Json Json::operator[](const char* key) const {
    return json_is_object(m_j) ? Json(json_object_get(m_j, key)) : Json();
}
// Past the end json_array_get gives null, which is how the header's int overload makes a negative
// index miss: it passes the largest size_t.
Json Json::operator[](size_t index) const {
    return json_is_array(m_j) ? Json(json_array_get(m_j, index)) : Json();
}

size_t Json::size() const {
    if (json_is_array(m_j)) return json_array_size(m_j);
    if (json_is_object(m_j)) return json_object_size(m_j);
    return 0;
}

std::vector<std::string> Json::keys() const {
    std::vector<std::string> k;
    if (!json_is_object(m_j)) return k;
    const char* key;
    json_t* v;
    json_object_foreach(m_j, key, v) k.emplace_back(key);
    return k;
}

// Integers count too, so 160 and 160.0 read alike. NaN equals nothing, so a missing field cannot
// pass an equality check.
double Json::number() const { return json_is_number(m_j) ? json_number_value(m_j) : std::nan(""); }
// A real is not converted: 5.0 gives 0, just as a missing field does.
long long Json::integer() const { return json_is_integer(m_j) ? json_integer_value(m_j) : 0; }
std::string Json::string() const {
    return json_is_string(m_j) ? std::string(json_string_value(m_j), json_string_length(m_j)) : std::string();
}
bool Json::boolean() const { return json_is_true(m_j); }
bool Json::isNull() const { return json_is_null(m_j); }

// An element that is not a number stays in place as NaN, so indices match the array's. An object
// gives one NaN per key, since size() counts keys but a numeric index misses.
std::vector<double> Json::numbers() const {
    std::vector<double> r;
    for (size_t i = 0; i < size(); ++i) r.push_back((*this)[i].number());
    return r;
}

std::string Json::text() const {
    if (!m_j) return "(missing)";
    // JSON_ENCODE_ANY admits bare numbers and strings, which json_dumps otherwise refuses. Ten
    // digits print 0.1 as 0.1 rather than 0.10000000000000001.
    char* s = json_dumps(m_j, JSON_ENCODE_ANY | JSON_REAL_PRECISION(10));
    std::string r = s ? s : "";
    std::free(s);
    return r;
}

std::ostream& operator<<(std::ostream& os, const Json& j) { return os << j.text(); }

std::vector<Json> Json::findNodes(const std::function<bool(const Json&)>& match) const {
    std::vector<Json> found;
    // A std::function because the lambda calls itself. A match does not stop the descent, so nodes
    // nested inside a match are found as well.
    std::function<void(const Json&)> walk = [&](const Json& n) {
        if (!json_is_object(n.m_j)) return;
        if (match(n)) found.push_back(n);
        // A node without children gives an empty handle of size 0, which ends the recursion.
        Json kids = n["children"];
        for (size_t i = 0; i < kids.size(); ++i) walk(kids[i]);
    };
    walk(has("root") ? (*this)["root"] : *this);
    return found;
}

Json Json::findNode(const std::function<bool(const Json&)>& match) const {
    std::vector<Json> all = findNodes(match);
    return all.empty() ? Json() : all.front();
}

// A node with no image field reads as "", so searching for "" would match such a node.
Json Json::findImage(const std::string& image) const {
    return findNode([&](const Json& n) { return n["image"].string() == image; });
}
Json Json::findClass(const std::string& cls) const {
    return findNode([&](const Json& n) { return n["class"].string() == cls; });
}
Json Json::findType(const std::string& type) const {
    return findNode([&](const Json& n) { return n["type"].string() == type; });
}
Json Json::findText(const std::string& text) const {
    // The has() test keeps nodes without a text field from matching a search for "".
    return findNode([&](const Json& n) { return n.has("text") && n["text"].string() == text; });
}

// ---------------------------------------------------------------------------------------------
// Log
// ---------------------------------------------------------------------------------------------

std::vector<LogLine> parseLog(const std::string& text) {
    std::vector<LogLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        LogLine l;
        size_t s1 = line.find(' ');
        char* end = nullptr;
        double t = s1 == std::string::npos ? 0 : std::strtod(line.c_str(), &end);
        // The number must end exactly at the first space. "0.500 sound play a.mp3" has s1 = 5 and
        // strtod stops there; in "12x sound" it stops at 2 while s1 is 3, so the line is kept
        // whole as "?".
        if (s1 == std::string::npos || end != line.c_str() + s1) {
            l.kind = "?";
            l.detail = line;
        } else {
            l.t = t;
            size_t s2 = line.find(' ', s1 + 1);
            // With no second space the rest of the line is the kind and detail stays empty: "5.0
            // quit" gives kind "quit".
            l.kind = line.substr(s1 + 1, s2 == std::string::npos ? std::string::npos : s2 - s1 - 1);
            if (s2 != std::string::npos) l.detail = line.substr(s2 + 1);
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------
// GameRun
// ---------------------------------------------------------------------------------------------

namespace {

// When the file cannot be opened, out keeps its old value. An empty file succeeds and gives "".
bool readFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

std::string makeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/mt-run-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return {};
    return buf.data();
}

std::string gameBinary() {
    if (const char* env = std::getenv("MT_GAME_BINARY"); env && *env) return env;
#ifdef MT_GAME_BINARY
    return MT_GAME_BINARY;
#else
    return {};
#endif
}

// Unset, empty and exactly "0" mean remove; another value, even "no", keeps the folders.
bool keepRuns() {
    const char* k = std::getenv("MT_KEEP_RUNS");
    return k && *k && std::string(k) != "0";
}

void removeOrKeep(const std::string& dir) {
    // An empty dir marks a run that owns no folder: default-built, moved from, or one whose folder
    // could not be made.
    if (dir.empty()) return;
    // Asked at the moment the run dies, so a failure recorded after that comes too late to keep
    // its folder.
    if (keepRuns() || ::testing::Test::HasFailure()) {
        std::fprintf(stderr, "[ game run kept in %s ]\n", dir.c_str());
        return;
    }
    // The error_code form reports filesystem errors instead of throwing, which matters in a
    // destructor and a noexcept move.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// "play click.mp3*" compares the first 14 characters, so "play click.mp3 0.5" matches. A lone "*"
// accepts any detail of the kind; an empty detail accepts only an empty one.
bool matches(const LogLine& l, const std::string& kind, const std::string& detail) {
    if (l.kind != kind) return false;
    if (!detail.empty() && detail.back() == '*')
        return l.detail.compare(0, detail.size() - 1, detail, 0, detail.size() - 1) == 0;
    return l.detail == detail;
}

}  // namespace

// The members already hold their defaults here, so the assignment finds an empty dir and removes
// nothing.
GameRun::GameRun(GameRun&& o) noexcept { *this = std::move(o); }

GameRun& GameRun::operator=(GameRun&& o) noexcept {
    if (this != &o) {
        // The folder held so far is settled now, before its name is overwritten.
        removeOrKeep(dir);
        status = o.status;
        err = std::move(o.err);
        out = std::move(o.out);
        log = std::move(o.log);
        dir = std::move(o.dir);
        dataDir = std::move(o.dataDir);
        problems = std::move(o.problems);
        m_dumps = std::move(o.m_dumps);
        // A moved-from string may keep its text; without the clear, o's destructor could remove
        // the folder this run now owns.
        o.dir.clear();
    }
    return *this;
}

GameRun::~GameRun() { removeOrKeep(dir); }

std::string GameRun::path(const std::string& name) const {
    return !name.empty() && name[0] == '/' ? name : dir + "/" + name;
}

Json GameRun::dump(const std::string& name) const {
    auto it = m_dumps.find(name);
    if (it != m_dumps.end()) return it->second;
    json_error_t e;
    json_t* j = json_load_file(path(name).c_str(), JSON_DECODE_ANY, &e);
    Json result(j);
    // Json took its own reference, so the one json_load_file returned is dropped here.
    json_decref(j);
    // A failed load is cached too: asking for a dump before its file exists leaves that name empty
    // for this run.
    m_dumps[name] = result;
    return result;
}

std::vector<Json> GameRun::stdoutDumps() const {
    std::vector<Json> r;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // Other output may be mixed in; a dump is expected whole on one line starting with '{',
        // and a line that fails to parse is skipped.
        if (line.empty() || line[0] != '{') continue;
        json_error_t e;
        json_t* j = json_loads(line.c_str(), 0, &e);
        if (j) r.emplace_back(j);
        json_decref(j);
    }
    return r;
}

std::vector<LogLine> GameRun::lines(const std::string& kind) const {
    std::vector<LogLine> r;
    for (const LogLine& l : log)
        if (l.kind == kind) r.push_back(l);
    return r;
}

// The optional keeps an event at time 0 distinct from no event.
std::optional<double> GameRun::firstTime(const std::string& kind, const std::string& detailPrefix) const {
    for (const LogLine& l : log)
        if (l.kind == kind && l.detail.compare(0, detailPrefix.size(), detailPrefix) == 0) return l.t;
    return std::nullopt;
}

// Exact comparison: unlike in inOrder(), a trailing '*' is an ordinary character here.
bool GameRun::contains(const std::string& kind, const std::string& detail) const {
    for (const LogLine& l : log)
        if (l.kind == kind && l.detail == detail) return true;
    return false;
}

::testing::AssertionResult GameRun::inOrder(
    const std::vector<std::pair<std::string, std::string>>& events) const {
    // The cursor only moves forward. Taking the earliest match leaves the most log for later
    // events, so no backtracking is needed.
    size_t at = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& [kind, detail] = events[i];
        while (at < log.size() && !matches(log[at], kind, detail)) ++at;
        if (at == log.size()) {
            auto r = ::testing::AssertionFailure();
            r << "event " << i << " \"" << kind << " " << detail << "\" not found";
            if (i > 0) r << " after \"" << events[i - 1].first << " " << events[i - 1].second << "\"";
            r << "\nlog:\n" << logText();
            return r;
        }
        // Steps past the matched line so that one line cannot serve two events; listing an event
        // twice needs two lines.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

std::string GameRun::logText() const {
    std::string s;
    char t[32];
    for (const LogLine& l : log) {
        std::snprintf(t, sizeof t, "%.3f ", l.t);
        // A "?" line has no parsed time and its detail is already the whole line, so it is printed
        // as it came.
        s += l.kind == "?" ? "" : t;
        s += l.kind == "?" ? l.detail : l.kind + (l.detail.empty() ? "" : " " + l.detail);
        s += '\n';
    }
    return s;
}

std::ostream& operator<<(std::ostream& os, const GameRun& run) {
    os << "game run in " << run.dir << ": status " << run.status << "\n";
    for (const std::string& p : run.problems) os << "problem: " << p << "\n";
    if (!run.err.empty()) os << "stderr:\n" << run.err << (run.err.back() == '\n' ? "" : "\n");
    const size_t tail = 40;
    size_t from = run.log.size() > tail ? run.log.size() - tail : 0;
    os << "log (" << (from ? "last " + std::to_string(tail) + " of " : "") << run.log.size() << " lines):\n";
    char t[32];
    for (size_t i = from; i < run.log.size(); ++i) {
        const LogLine& l = run.log[i];
        std::snprintf(t, sizeof t, "%.3f ", l.t);
        os << t << l.kind << (l.detail.empty() ? "" : " ") << l.detail << "\n";
    }
    return os;
}

// When the child cannot be started, status stays -1 and problems says why, so a test's check for
// status 0 fails and prints the reason.
GameRun play(const std::string& script, const RunOptions& options) {
    GameRun run;
    run.dir = makeTempDir();
    if (run.dir.empty()) {
        run.problems.push_back(std::string("cannot make a temporary folder: ") + std::strerror(errno));
        return run;
    }
    const std::string bin = gameBinary();
    if (bin.empty()) {
        run.problems.push_back("no game binary: build with MT_GAME_BINARY or set it in the environment");
        return run;
    }
    const std::string scriptPath = run.dir + "/script.txt";
    const std::string logPath = run.dir + "/events.log";
    const std::string outPath = run.dir + "/stdout.txt";
    const std::string errPath = run.dir + "/stderr.txt";
    {
        // The block closes the stream, which flushes the script to disk before the child reads it.
        std::ofstream s(scriptPath, std::ios::binary);
        s << script;
    }
    run.dataDir = options.dataDir.empty() ? run.dir + "/data" : options.dataDir;
    // A folder the caller names is not created here.
    if (options.dataDir.empty() && options.passData) fs::create_directories(run.dataDir);

    std::vector<std::string> args = {bin, "--headless", "--script", scriptPath, "--log", logPath};
    if (options.passData) {
        args.push_back("--data");
        args.push_back(run.dataDir);
    }
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string_view v = *e;
        // Each prefix includes its '=', so LANG= does not cover LANGUAGE=. Other variables,
        // LC_NUMERIC among them, pass through.
        if (v.starts_with("LC_ALL=") || v.starts_with("LC_MESSAGES=") || v.starts_with("LANG=") ||
            v.starts_with("LANGUAGE="))
            continue;
        envStrings.emplace_back(v);
    }
    // Added after the filter, so a test can still set a locale variable itself.
    for (const auto& [k, v] : options.env) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added: the redirections are opened first, then the child
    // changes folder, before the exec.
    posix_spawn_file_actions_addchdir_np(&fa, run.dir.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        // posix_spawn returns the error number instead of setting errno, hence strerror(rc).
        run.problems.push_back("cannot start " + bin + ": " + std::strerror(rc));
        return run;
    }
    int ws = 0;
    // A signal can interrupt the wait; without the retry ws would still be 0, which reads as a
    // normal exit with status 0.
    while (::waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(ws)) {
        run.status = WEXITSTATUS(ws);
    } else if (WIFSIGNALED(ws)) {
        // The shell's convention: signal 11 gives 139.
        run.status = 128 + WTERMSIG(ws);
        run.problems.push_back("the game was killed by signal " + std::to_string(WTERMSIG(ws)) + " (" +
                               strsignal(WTERMSIG(ws)) + ")");
    }
    readFile(outPath, run.out);
    readFile(errPath, run.err);
    std::string logText;
    if (readFile(logPath, logText)) run.log = parseLog(logText);
    return run;
}

TempDir::TempDir() : m_path(makeTempDir()) {}
// Removed even when the test has failed or MT_KEEP_RUNS is set, unlike a GameRun's folder.
TempDir::~TempDir() {
    if (m_path.empty()) return;
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

// --- the route table ------------------------------------------------------------------------

namespace {

// "  tap 1 2 \r" has a = 2 and b = 8, giving the seven characters "tap 1 2". Stripping '\r' lets a
// table with CRLF line ends work.
std::string trimmedPart(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// "wait 1; ;tap 5 5;" gives two commands. Blank parts are dropped, so route() can look at the
// first character of each.
std::vector<std::string> splitCommands(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ';'))
        if (std::string p = trimmedPart(part); !p.empty()) out.push_back(p);
    return out;
}

std::string routeFile() {
#ifdef MT_SOURCE_DIR
    return std::string(MT_SOURCE_DIR) + "/tests/soak/scenes.txt";
#else
    return "tests/soak/scenes.txt";
#endif
}

// The table's lines, trimmed; a table that cannot be read fails the calling test.
std::vector<std::string> routeLines() {
    std::ifstream in(routeFile());
    if (!in) ADD_FAILURE() << "cannot read the route table " << routeFile();
    std::vector<std::string> lines;
    // Comment lines are kept, because route() reads the "#@character" ones.
    for (std::string line; std::getline(in, line);) lines.push_back(trimmedPart(line));
    return lines;
}

}  // namespace

// '#' skips the "#@character" lines along with the comments. For a name with nothing after it the
// search gives npos and substr takes the whole line.
std::vector<std::string> routeScenes() {
    std::vector<std::string> scenes;
    for (const std::string& line : routeLines())
        if (!line.empty() && line[0] != '#') scenes.push_back(line.substr(0, line.find_first_of(" \t")));
    return scenes;
}

// As tests/soak/monkey.py reads the table: "@NAME" plays an earlier line's route, and the
// "#@character N" turns join the end of the turntable's (Lvel_screen's) route.
std::string route(const std::string& scene, int character) {
    const std::string file = routeFile();
    const std::vector<std::string> lines = routeLines();
    // An unreadable table has already failed the test in routeLines().
    if (lines.empty()) return "";

    const std::string mark = "#@character";
    // Character 1 is present from the start, so the table need not list turns for it.
    std::map<int, std::vector<std::string>> turns{{1, {}}};
    for (const std::string& line : lines) {
        if (line.rfind(mark, 0) != 0) continue;
        std::istringstream rest(line.substr(mark.size()));
        int n = 0;
        rest >> n;
        std::string commands;
        std::getline(rest, commands);
        // "#@character 3 tap 10 20; wait 1" gives turns[3] two commands. This pass finishes before
        // any route is built, so these lines may stand anywhere in the table.
        turns[n] = splitCommands(commands);
    }
    if (!turns.count(character)) {
        ADD_FAILURE() << "the route table has no turns for character " << character;
        return "";
    }

    std::map<std::string, std::vector<std::string>> routes;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '#') continue;
        const size_t sp = line.find_first_of(" \t");
        const std::string name = line.substr(0, sp);
        std::vector<std::string> commands;
        for (const std::string& part : splitCommands(sp == std::string::npos ? "" : line.substr(sp))) {
            if (part[0] != '@') {
                commands.push_back(part);
                continue;
            }
            // Only scenes on earlier lines are in routes, which rules out cycles. They are stored
            // expanded: after "A x; y", the line "B @A; z" becomes x, y, z.
            auto earlier = routes.find(part.substr(1));
            if (earlier == routes.end()) {
                ADD_FAILURE() << file << ": '" << part << "' names no scene above it";
                return "";
            }
            commands.insert(commands.end(), earlier->second.begin(), earlier->second.end());
        }
        if (name == "Lvel_screen")
            commands.insert(commands.end(), turns[character].begin(), turns[character].end());
        // Stored with the turns already joined, so a later "@Lvel_screen" carries them too.
        routes[name] = commands;
        // Lines above the wanted scene are expanded and checked even if it does not use them;
        // lines below are not reached.
        if (name != scene) continue;
        std::string script;
        for (const std::string& c : commands) script += c + "\n";
        return script + "expect-scene " + scene + "\n";
    }
    ADD_FAILURE() << "no scene '" << scene << "' in " << file;
    return "";
}

}  // namespace scenario
