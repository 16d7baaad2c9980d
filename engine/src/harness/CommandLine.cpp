// The game binary's command line. Every error is one line that names the option and what was
// wrong with it, so a typo in a test script's invocation is found without reading code.
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>

#include "sprig/Harness.h"
#include "sprig/Log.h"

namespace sprig {

namespace {

// A value as an error message quotes it: an argument can be any length.
std::string shown(const std::string& value) { return clipped(value, 200); }

// Turns the program's arguments into Options and supplies the help text. parseCommandLine goes
// through the arguments once, left to right, and stops at the first bad one with a message in
// error; options already stored stay in opt, so a caller should not use it after false. A repeated
// option replaces the earlier value, except --set and --host-without, which collect. The language
// from the environment and the headless seed are filled in after the loop, so the order of the
// arguments does not affect them.
constexpr int kMaxWindowSide = 16384;

// A null or empty argv[0] gets a fixed name, so messages still have a prefix; "bin/game" becomes
// "game".
std::string baseName(const char* argv0) {
    std::string s = argv0 && *argv0 ? argv0 : "mellowtusk";
    size_t slash = s.find_last_of('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

// Decimal digits only (with an optional sign when allowed); the whole text must be the number.
template <class T>
bool parseInteger(std::string_view s, T& out, bool allowSign) {
    // The digits are checked here and from_chars is left to judge the range. Only one sign is
    // removed, so "+-5" fails on the minus.
    std::string_view digits = s;
    if (allowSign && !s.empty() && (s.front() == '+' || s.front() == '-')) digits.remove_prefix(1);
    // Refuses an empty text and a lone sign, and so also makes the s.front() below valid.
    if (digits.empty()) return false;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    if (s.front() == '+') s.remove_prefix(1);  // from_chars takes '-' but not '+'
    // A number too large for T makes from_chars report an error and leave out unchanged:
    // 4294967296 fails for a 32-bit seed.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool isTwoLetters(std::string_view s) {
    // The casts matter: passing a negative char to isalpha is undefined.
    return s.size() == 2 && std::isalpha(static_cast<unsigned char>(s[0])) &&
           std::isalpha(static_cast<unsigned char>(s[1]));
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

}  // namespace

// The text is a literal, not built from the parser: a new option, default or limit has to be
// entered here by hand as well.
std::string usageText(std::string_view programName) {
    std::string name(programName.empty() ? "mellowtusk" : programName);
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    return name +
           " [options]\n"
           "  --headless            no window and no audio device; simulated clock\n"
           "  --render-every-frame  (headless) draw every frame, not only for screenshots\n"
           "  --script FILE|-       commands to run; with --headless the run ends when the script ends\n"
           "  --log FILE|-          event log ('-' is standard output)\n"
           "  --seed N              random seed (default: from the clock in the window, 1 when headless)\n"
           "  --lang CODE           system language, two letters (default: from LC_ALL / LC_MESSAGES / "
           "LANG)\n"
           "  --set KEY=INT         write an integer into the user-default store before launch (repeatable)\n"
           "  --data DIR            writable folder (default: the per-user data folder)\n"
           "  --assets DIR          asset root (default: the build's placeholder pack)\n"
           "  --window WxH          window size in pixels (default 640x960); headless renders at this size\n"
           "  --record FILE         (window) write every input of the session as a script that replays it\n"
           "  --host-back MODE      after a back press the built-in host does 'step' (default) or 'ignore'\n"
           "  --host-without NAME   the built-in host lacks the static method NAME (repeatable)\n"
           "  --start-scene NAME    launch straight into the scene whose layer class is NAME (a test aid)\n"
           "  --character N         the selected character (1..4) a start scene gets (default 1)\n"
           "  --help                this text\n"
           "\n"
           "Script: one command a line, '#' starts a comment. Points are world points (320 x 480,\n"
           "origin bottom-left) until 'units canvas' (768 x 1024) and again after 'units points'.\n"
           "  wait S | frames N | down ID X Y | move ID X Y | up ID X Y | cancel ID | tap X Y\n"
           "  drag X1 Y1 X2 Y2 S [N] | back | host JSON | background | foreground\n"
           "  screenshot FILE | dump FILE|- | expect-scene NAME | quit | units canvas|points\n"
           "  start-scene NAME (replaces the running scene with a new NAME, no transition)\n"
           "Exit status: 0 done, 1 a failed expect-scene, 2 a bad command line or script.\n";
}

std::string languageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* chosen = nullptr;
    // The first variable that is set and not empty decides, even if it only leads to "en":
    // LC_ALL=C wins over LANG=de_DE.
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (v && *v) {
            chosen = v;
            break;
        }
    }
    if (!chosen) return "en";
    std::string_view s = chosen;
    if (s == "C" || s == "POSIX" || s.starts_with("C.") || s.starts_with("C@")) return "en";
    // The two letters must end the text or be followed by a non-letter: "de_DE.UTF-8" gives "de"
    // and "PT" gives "pt", but "deu" falls through to "en".
    if (s.size() >= 2 && isTwoLetters(s.substr(0, 2)) &&
        (s.size() == 2 || !std::isalpha(static_cast<unsigned char>(s[2]))))
        return lower(s.substr(0, 2));
    return "en";
}

bool parseCommandLine(int argc, char** argv, Options& opt, std::string& error) {
    const std::string prog = baseName(argc > 0 ? argv[0] : nullptr);
    auto fail = [&](const std::string& msg) {
        error = prog + ": " + msg;
        return false;
    };
    bool languageGiven = false;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Options that take a value; a following option is taken as a forgotten value, not as
        // a file name, so "--log --headless" does not create a file called "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) return false;
            out = argv[++i];
            return true;
        };
        std::string v;

        if (arg == "--headless") {
            opt.headless = true;
        } else if (arg == "--render-every-frame") {
            opt.renderEveryFrame = true;
        } else if (arg == "--help" || arg == "-h") {
            opt.help = true;
        } else if (arg == "--script" || arg == "--log" || arg == "--data" || arg == "--assets" ||
                   arg == "--record") {
            if (!value(v) || v.empty()) return fail(shown(arg) + ": missing value");
            if (arg == "--script")
                opt.script = v;
            else if (arg == "--log")
                opt.log = v;
            else if (arg == "--data")
                opt.dataDir = v;
            else if (arg == "--assets")
                opt.assetsDir = v;
            else
                opt.record = v;
        } else if (arg == "--seed") {
            if (!value(v)) return fail("--seed: missing value");
            uint32_t seed = 0;
            if (!parseInteger(v, seed, false))
                return fail("--seed: '" + shown(v) + "' is not a whole number from 0 to 4294967295");
            opt.seed = seed;
        } else if (arg == "--lang") {
            if (!value(v)) return fail("--lang: missing value");
            if (!isTwoLetters(v)) return fail("--lang: '" + shown(v) + "' is not a two-letter language code");
            opt.language = lower(v);
            languageGiven = true;
        } else if (arg == "--set") {
            if (!value(v)) return fail("--set: missing value");
            size_t eq = v.find('=');
            int n = 0;
            if (eq == std::string::npos || eq == 0) return fail("--set: '" + shown(v) + "' is not KEY=INT");
            if (!parseInteger(std::string_view(v).substr(eq + 1), n, true))
                return fail("--set: '" + shown(v.substr(eq + 1)) + "' is not a whole number from " +
                            std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
            opt.defaults.emplace_back(v.substr(0, eq), n);
        } else if (arg == "--window") {
            if (!value(v)) return fail("--window: missing value");
            size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseInteger(std::string_view(v).substr(0, x), w, false) ||
                !parseInteger(std::string_view(v).substr(x + 1), h, false))
                return fail("--window: '" + shown(v) + "' is not WIDTHxHEIGHT in pixels, e.g. 640x960");
            if (w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide)
                return fail("--window: '" + shown(v) + "': each side must be 1.." +
                            std::to_string(kMaxWindowSide));
            opt.windowWidth = w;
            opt.windowHeight = h;
        } else if (arg == "--host-back") {
            if (!value(v)) return fail("--host-back: missing value");
            if (v == "step")
                opt.hostBack = HostBackMode::Step;
            else if (v == "ignore")
                opt.hostBack = HostBackMode::Ignore;
            else
                return fail("--host-back: '" + shown(v) + "' is not 'step' or 'ignore'");
        } else if (arg == "--host-without") {
            if (!value(v) || v.empty()) return fail("--host-without: missing value");
            opt.hostWithout.push_back(v);
        } else if (arg == "--start-scene") {
            if (!value(v) || v.empty()) return fail("--start-scene: missing value");
            opt.startScene = v;
        } else if (arg == "--character") {
            if (!value(v)) return fail("--character: missing value");
            if (!parseInteger(v, opt.character, false) || opt.character < 1 || opt.character > 4)
                return fail("--character: '" + shown(v) + "' is not a character number from 1 to 4");
        } else if (arg.starts_with("-") && arg != "-") {
            return fail("unknown option '" + shown(arg) + "' (see --help)");
        } else {
            return fail("unexpected argument '" + shown(arg) + "' (see --help)");
        }
    }

    if (!languageGiven)
        opt.language =
            languageFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    if (opt.headless && !opt.seed) opt.seed = 1;
    return true;
}

}  // namespace sprig
