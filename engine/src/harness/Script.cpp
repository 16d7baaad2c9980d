// The script language. The whole script is checked before the game starts, so a typo on line 90
// fails in a millisecond with its place named instead of after a minute of play.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sprig/Harness.h"
#include "sprig/Log.h"

namespace sprig {

namespace {

// A token as an error message quotes it: a line of a script can be any length.
std::string shown(std::string_view token) { return clipped(token, 200); }

// std::from_chars for a double in general format. The WebAssembly build's standard library reads
// only integers that way: there strtod reads the number, after the checks from_chars makes
// itself (no leading space, no '+', no hexadecimal form).
std::from_chars_result readDouble(const char* first, const char* last, double& out) {
#if defined(__cpp_lib_to_chars)
    // Reads the longest prefix that forms a number and returns where it stopped. The caller
    // compares that place with the token's end, so "1.5s" stops at 's' and "0x10" at 'x', and both
    // are refused there.
    return std::from_chars(first, last, out, std::chars_format::general);
#else
    // strtod needs a terminating zero, which a slice of the script text does not have, hence the
    // copy.
    const std::string text(first, last);
    const char* p = text.c_str();
    const char* digits = p + (*p == '-' ? 1 : 0);
    if (text.empty() || std::isspace(static_cast<unsigned char>(*digits)) || *digits == '+' ||
        *digits == '-' || std::isspace(static_cast<unsigned char>(*p)) ||
        text.find_first_of("xX") != std::string::npos)
        return {first, std::errc::invalid_argument};
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // look like this call's failure.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) return {first, std::errc::invalid_argument};
    // `end` points into the local copy; the same offset from `first` gives the place in the
    // caller's buffer, which is what the caller compares with.
    const char* stop = first + (end - p);
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    out = v;
    return {stop, std::errc()};
#endif
}

}  // namespace

namespace {

// from_chars takes a leading '-' but not '+'; people write both.
std::string_view withoutPlus(std::string_view s) {
    // "+5" becomes "5". "+-5", "++5" and a lone "+" keep their sign, so the number readers refuse
    // them.
    if (s.size() > 1 && s[0] == '+' && s[1] != '+' && s[1] != '-') s.remove_prefix(1);
    return s;
}

// '\n' is absent because parseScript splits lines on it; '\r' is present so that a script with
// CRLF line ends reads the same as one without.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// One row of the command table. The argument bounds are inclusive, and parseScript's switch
// indexes `args` relying on them, so a row and its case must change together.
struct Usage {
    const char* name;
    CommandKind kind;
    const char* usage;  // for arity messages
    int minArgs, maxArgs;
};

// Only drag has an optional argument. "units" has no row because it changes how later lines are
// read and yields no command; parseScript handles it before the lookup.
const Usage kCommands[] = {
    {"wait", CommandKind::Wait, "wait S", 1, 1},
    {"frames", CommandKind::Frames, "frames N", 1, 1},
    {"down", CommandKind::Down, "down ID X Y", 3, 3},
    {"move", CommandKind::Move, "move ID X Y", 3, 3},
    {"up", CommandKind::Up, "up ID X Y", 3, 3},
    {"cancel", CommandKind::Cancel, "cancel ID", 1, 1},
    {"tap", CommandKind::Tap, "tap X Y", 2, 2},
    {"drag", CommandKind::Drag, "drag X1 Y1 X2 Y2 S [N]", 5, 6},
    {"back", CommandKind::Back, "back", 0, 0},
    {"host", CommandKind::Host, "host JSON", 1, 1},
    {"background", CommandKind::Background, "background", 0, 0},
    {"foreground", CommandKind::Foreground, "foreground", 0, 0},
    {"screenshot", CommandKind::Screenshot, "screenshot FILE", 1, 1},
    {"dump", CommandKind::Dump, "dump FILE|-", 1, 1},
    {"expect-scene", CommandKind::ExpectScene, "expect-scene NAME", 1, 1},
    {"stats", CommandKind::Stats, "stats", 0, 0},
    {"start-scene", CommandKind::StartScene, "start-scene NAME", 1, 1},
    {"quit", CommandKind::Quit, "quit", 0, 0},
};

// Turns the tokens of one line into values. Each conversion returns false once it has written the
// error, so a chain joined with && stops at the first bad token and keeps its message. The file
// name and the error string must outlive the parser.
class LineParser {
public:
    LineParser(std::string_view file, int line, std::string& error)
        : m_file(file), m_line(line), m_error(error) {}

    bool fail(const std::string& message) {
        m_error = std::string(m_file) + ":" + std::to_string(m_line) + ": " + message;
        return false;
    }

    // A finite decimal number; "+" allowed, hex, inf and nan not.
    bool number(std::string_view cmd, std::string_view s, float& out) {
        double d = 0;
        if (!real(cmd, s, d)) return false;
        // Finite doubles beyond float's range would become infinities.
        if (std::fabs(d) > 1e30) return fail(std::string(cmd) + ": '" + shown(s) + "' is too large");
        // The 1e30 limit lies well below float's maximum of about 3.4e38, so this narrowing stays
        // finite.
        out = float(d);
        return true;
    }

    bool real(std::string_view cmd, std::string_view s, double& out) {
        std::string_view body = withoutPlus(s);
        auto [end, ec] = readDouble(body.data(), body.data() + body.size(), out);
        // Syntax is judged before range: "1e999" is consumed whole and goes on to the range
        // message, while "1e999x" leaves a character over and is not a number.
        if (body.empty() || end != body.data() + body.size() ||
            (ec != std::errc() && ec != std::errc::result_out_of_range))
            return fail(std::string(cmd) + ": '" + shown(s) + "' is not a number");
        if (ec == std::errc::result_out_of_range)
            return fail(std::string(cmd) + ": '" + shown(s) + "' is out of range");
        // The readers accept the words "inf" and "nan" as numbers, so they get this far and are
        // refused here.
        if (!std::isfinite(out))
            return fail(std::string(cmd) + ": '" + shown(s) + "' is not a finite number");
        return true;
    }

    // The whole token must be consumed, so "3.0" stops at the point and is refused. A value that
    // does not fit int64_t is refused by the same test.
    bool whole(std::string_view cmd, std::string_view s, int64_t& out, const char* what) {
        std::string_view body = withoutPlus(s);
        auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), out);
        if (body.empty() || end != body.data() + body.size() || ec != std::errc())
            return fail(std::string(cmd) + ": '" + shown(s) + "' is not a whole number (" + what + ")");
        return true;
    }

    bool finger(std::string_view cmd, std::string_view s, int& out) {
        int64_t id = 0;
        if (!whole(cmd, s, id, "a finger ID")) return false;
        // Checked while still 64 bits wide, so a huge ID cannot wrap into the range when narrowed.
        // ScriptRunner indexes m_fingers with the ID without checking it again.
        if (id < 0 || id > kMaxFinger)
            return fail(std::string(cmd) + ": finger ID must be 0.." + std::to_string(kMaxFinger) +
                        ", got '" + shown(s) + "'");
        out = int(id);
        return true;
    }

    // Seconds for wait and drag: finite, not negative, within the script limit.
    bool seconds(std::string_view cmd, std::string_view s, int64_t& frames) {
        // The time becomes a frame count here, so the runner only counts frames. The sign has to
        // be tested first, because framesForSeconds turns a negative time into 0 without
        // complaint.
        double d = 0;
        if (!real(cmd, s, d)) return false;
        if (d < 0) return fail(std::string(cmd) + ": seconds must not be negative, got '" + shown(s) + "'");
        if (d > kMaxScriptSeconds)
            return fail(std::string(cmd) + ": at most " + std::to_string(int64_t(kMaxScriptSeconds)) +
                        " seconds, got '" + shown(s) + "'");
        frames = framesForSeconds(d);
        return true;
    }

private:
    std::string_view m_file;
    int m_line;
    std::string& m_error;
};

}  // namespace

// Rounds up to whole frames at 60 a second: 0.5 gives 30, and 0.51 (30.6 frames) gives 31. The
// 1e-6 taken off keeps a product that lands a hair above a whole number from costing an extra
// frame. The negated comparison sends NaN to 0 as well.
int64_t framesForSeconds(double seconds) {
    if (!(seconds > 0)) return 0;
    double f = std::ceil(seconds * 60.0 - 1e-6);
    return f < 0 ? 0 : int64_t(f);
}

std::string scriptDisplayName(const std::string& path) { return path == "-" ? "stdin" : path; }

// Failure shows only in `error`: a script of nothing but comments also returns an empty list, so a
// caller must test the string and not the list. The first bad line discards all commands read
// before it.
std::vector<Command> parseScript(std::string_view text, std::string_view fileName, std::string& error) {
    std::vector<Command> out;
    // Holds from one "units" line to the next, and each command takes a copy.
    // ScriptRunner::toWorld does the scaling later: canvas x 384 in a window 480 wide becomes 384
    // * 480 / 768 = 240.
    bool canvas = false;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Without a final newline, the position moves past text.size() to end the loop. Text that
        // does end in a newline gives one more, empty line, which is skipped.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        LineParser p(fileName, lineNo, error);

        std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;

        size_t cmdEnd = 0;
        while (cmdEnd < line.size() && !isSpace(line[cmdEnd])) ++cmdEnd;
        std::string_view name = line.substr(0, cmdEnd);
        std::string_view rest = trim(line.substr(cmdEnd));

        std::vector<std::string_view> args;
        if (name == "host") {
            // The message is sent as written: it may hold '#' and spaces.
            if (!rest.empty()) args.push_back(rest);
        } else {
            // A '#' starts a comment only at the start of a token: "tap 10 20 # go" has two
            // arguments, while "dump a#1.json" keeps its file name whole.
            size_t i = 0;
            while (i < rest.size()) {
                while (i < rest.size() && isSpace(rest[i])) ++i;
                if (i >= rest.size() || rest[i] == '#') break;  // a comment runs to the end of the line
                size_t j = i;
                while (j < rest.size() && !isSpace(rest[j])) ++j;
                args.push_back(rest.substr(i, j - i));
                i = j;
            }
        }

        if (name == "units") {
            if (args.size() != 1) {
                p.fail(std::string(args.empty() ? "units: missing argument" : "units: too many arguments") +
                       " (units canvas|points)");
                return {};
            }
            if (args[0] == "canvas")
                canvas = true;
            else if (args[0] == "points")
                canvas = false;
            else {
                p.fail("units: expected 'canvas' or 'points', got '" + shown(args[0]) + "'");
                return {};
            }
            continue;
        }

        const Usage* u = nullptr;
        for (const Usage& c : kCommands)
            if (name == c.name) u = &c;
        if (!u) {
            p.fail("unknown command '" + shown(name) + "'");
            return {};
        }
        // These two checks must come before the switch, which reads args[0] and onwards without
        // looking at the size.
        if (int(args.size()) < u->minArgs) {
            p.fail(std::string(name) + ": missing argument (" + u->usage + ")");
            return {};
        }
        if (int(args.size()) > u->maxArgs) {
            p.fail(std::string(name) + ": too many arguments (" + u->usage + ")");
            return {};
        }

        Command c;
        c.kind = u->kind;
        c.line = lineNo;
        c.canvasUnits = canvas;
        bool ok = true;
        switch (c.kind) {
            case CommandKind::Wait:
                ok = p.seconds(name, args[0], c.frames);
                break;
            case CommandKind::Frames:
                // Zero is accepted: the runner skips a wait of no frames and goes straight to the
                // next command.
                ok = p.whole(name, args[0], c.frames, "a frame count");
                if (ok && c.frames < 0)
                    ok = p.fail("frames: the count must not be negative, got '" + shown(args[0]) + "'");
                if (ok && c.frames > kMaxScriptFrames)
                    ok = p.fail("frames: at most " + std::to_string(kMaxScriptFrames) + " frames, got '" +
                                shown(args[0]) + "'");
                break;
            case CommandKind::Down:
            case CommandKind::Move:
            case CommandKind::Up:
                ok = p.finger(name, args[0], c.finger) && p.number(name, args[1], c.point.x) &&
                     p.number(name, args[2], c.point.y);
                break;
            case CommandKind::Cancel:
                ok = p.finger(name, args[0], c.finger);
                break;
            case CommandKind::Tap:
                ok = p.number(name, args[0], c.point.x) && p.number(name, args[1], c.point.y);
                break;
            case CommandKind::Drag: {
                ok = p.number(name, args[0], c.point.x) && p.number(name, args[1], c.point.y) &&
                     p.number(name, args[2], c.to.x) && p.number(name, args[3], c.to.y) &&
                     p.seconds(name, args[4], c.frames);
                // The runner sends one move a frame when `moves` is not positive, so an explicit 0
                // is refused here instead of quietly taking that meaning.
                if (ok && args.size() == 6) {
                    int64_t n = 0;
                    ok = p.whole(name, args[5], n, "a number of moves");
                    if (ok && (n < 1 || n > kMaxDragMoves))
                        ok = p.fail("drag: the number of moves must be 1.." + std::to_string(kMaxDragMoves) +
                                    ", got '" + shown(args[5]) + "'");
                    c.moves = int(n);
                }
                break;
            }
            case CommandKind::Host:
            case CommandKind::Screenshot:
            case CommandKind::Dump:
            case CommandKind::ExpectScene:
            case CommandKind::StartScene:
                // The tokens are views into the script text, which loadScript frees on return, so
                // a command that keeps text needs its own copy.
                c.text = std::string(args[0]);
                break;
            case CommandKind::Back:
            case CommandKind::Stats:
            case CommandKind::Background:
            case CommandKind::Foreground:
            case CommandKind::Quit:
                break;
        }
        if (!ok) return {};
        out.push_back(std::move(c));
    }
    // The caller's string may hold an older message, and loadScript takes any text left in it for
    // a failure.
    error.clear();
    return out;
}

// An empty path means no script, and succeeds with no commands. On failure `out` is left empty and
// `error` names the script.
bool loadScript(const std::string& path, std::vector<Command>& out, std::string& error) {
    out.clear();
    error.clear();
    if (path.empty()) return true;
    const std::string name = scriptDisplayName(path);
    std::FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) {
        error = name + ": cannot read the script: " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // fread returns 0 both at the end and on an error; only the stream's flag tells them apart.
    // errno is saved at once because fclose may overwrite it.
    bool bad = std::ferror(f);
    int err = errno;
    // Standard input belongs to the process and stays open; only a file opened here is closed.
    if (f != stdin) std::fclose(f);
    if (bad) {
        error = name + ": cannot read the script: " + std::strerror(err);
        return false;
    }
    out = parseScript(text, name, error);
    return error.empty();
}

}  // namespace sprig
