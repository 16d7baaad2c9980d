/*
 * Stores user defaults in one JSON file and provides a clock driven by the Director's time and
 * calls to the host. UserDefault::setFile loads the file, the setters change memory only, and
 * flush writes everything back atomically. A key sits in one of three maps, for integers, strings
 * or raw JSON text, so values that fit neither type survive a load and a flush. An unusable file
 * is moved aside or, failing that, left in place with m_mayWrite false, which stops flush from
 * replacing it.
 */
#include "sprig/Platform.h"

#include <jansson.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "sprig/Director.h"
#include "sprig/FileUtils.h"
#include "sprig/Log.h"

namespace sprig {

// --- user defaults ----------------------------------------------------------------------------

namespace {

// A JSON syntax walker with no range limits: numbers are checked for their shape only, so that a
// value no parser can hold (1e400, a 30-digit integer) is still kept as the text it is.
class JsonScanner {
public:
    // Bounds the recursion in value(), so deeply nested input is refused before it can exhaust the
    // stack. The values of the top-level object count as depth 1.
    static constexpr int kMaxDepth = 64;
    explicit JsonScanner(const std::string& s) : m_s(s) {}

    // The top-level object's pairs as (key text, value text); false when the text is not exactly
    // one JSON object.
    bool object(std::vector<std::pair<std::string, std::string>>& pairs) {
        ws();
        if (!eat('{')) return false;
        ws();
        if (!eat('}')) {
            for (;;) {
                // Keys and values are cut out as raw text, quotes and escapes included: {"a":
                // 1e400} gives the key text "a" with its quotes and the value text 1e400.
                size_t k = m_i;
                if (!string()) return false;
                std::string key = m_s.substr(k, m_i - k);
                ws();
                if (!eat(':')) return false;
                ws();
                size_t v = m_i;
                if (!value(1)) return false;
                pairs.emplace_back(std::move(key), m_s.substr(v, m_i - v));
                ws();
                if (eat(',')) {
                    ws();
                    // The next round demands a string, so a trailing comma as in {"a":1,} is
                    // refused.
                    continue;
                }
                if (eat('}')) break;
                return false;
            }
        }
        ws();
        // Only white space may follow the closing brace. On a false result pairs may already hold
        // some entries, so the caller must not use them.
        return m_i == m_s.size();
    }

private:
    bool more() const { return m_i < m_s.size(); }
    // The zero returned at the end of the text starts no JSON token, so callers need no separate
    // end check.
    char peek() const { return more() ? m_s[m_i] : '\0'; }
    bool eat(char c) {
        if (!more() || m_s[m_i] != c) return false;
        ++m_i;
        return true;
    }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    void ws() {
        while (more() && (m_s[m_i] == ' ' || m_s[m_i] == '\t' || m_s[m_i] == '\n' || m_s[m_i] == '\r')) ++m_i;
    }
    bool word(const char* w) {
        size_t n = std::strlen(w);
        // compare shortens the count at the end of the text, so a cut-off "tru" is a plain
        // mismatch.
        if (m_s.compare(m_i, n, w) != 0) return false;
        m_i += n;
        return true;
    }
    void digits() {
        while (digit(peek())) ++m_i;
    }
    // Checks the form only: quotes, no raw control characters, known escapes. Bad UTF-8 or a lone
    // surrogate passes here and is found later by decodeJsonString.
    bool string() {
        if (!eat('"')) return false;
        while (more()) {
            const unsigned char c = static_cast<unsigned char>(m_s[m_i++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') continue;
            if (!more()) return false;
            const char e = m_s[m_i++];
            if (e == 'u') {
                for (int k = 0; k < 4; ++k)
                    if (!std::isxdigit(static_cast<unsigned char>(peek())) || !eat(peek())) return false;
            } else if (!e || !std::strchr("\"\\/bfnrt", e)) {
                return false;
            }
        }
        return false;
    }
    bool number() {
        eat('-');
        // A leading zero ends the integer part. "01" therefore stops after the 0, and the caller
        // refuses the 1 where it expects a comma or a closing bracket.
        if (eat('0')) {
        } else if (digit(peek())) {
            digits();
        } else {
            return false;
        }
        if (eat('.')) {
            if (!digit(peek())) return false;
            digits();
        }
        if (eat('e') || eat('E')) {
            if (!eat('+')) eat('-');
            if (!digit(peek())) return false;
            digits();
        }
        return true;
    }
    bool value(int depth) {
        if (depth > kMaxDepth) return false;
        const char c = peek();
        if (c == '"') return string();
        if (c == 't') return word("true");
        if (c == 'f') return word("false");
        if (c == 'n') return word("null");
        // What starts no other kind of value is tried as a number, and number() refuses it if it
        // is not one.
        if (c != '{' && c != '[') return number();
        const char close = c == '{' ? '}' : ']';
        ++m_i;
        ws();
        if (eat(close)) return true;
        for (;;) {
            // Objects and arrays share this loop; only an object has a key and a colon before each
            // value.
            if (c == '{') {
                if (!string()) return false;
                ws();
                if (!eat(':')) return false;
                ws();
            }
            if (!value(depth + 1)) return false;
            ws();
            if (eat(',')) {
                ws();
                continue;
            }
            return eat(close);
        }
    }

    // A reference, not a copy: the text must outlive the scanner.
    const std::string& m_s;
    size_t m_i = 0;
};

// A JSON string's text decoded; false when it is not valid (bad UTF-8 or escapes).
bool decodeJsonString(const std::string& text, std::string& out) {
    json_error_t err;
    json_t* v = json_loadb(text.data(), text.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, &err);
    const bool ok = v && json_is_string(v);
    if (ok) out.assign(json_string_value(v), json_string_length(v));
    if (v) json_decref(v);
    return ok;
}

std::string encodeJsonString(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

// A plain integer's text that fits an int.
bool smallInteger(const std::string& text, int& out) {
    // Eleven characters are the length of -2147483648, the longest int. 2147483648 passes this
    // test but fails the range check below, and 1.0 is refused for its point, so load keeps both
    // as raw text.
    if (text.empty() || text.size() > 11 || text.find_first_of(".eE") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno || *end || v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

UserDefault& UserDefault::instance() {
    static UserDefault u;
    return u;
}

void UserDefault::setFile(std::string path) {
    m_path = std::move(path);
    // The refusal state belongs to the previous path, so it is reset before load, which may set it
    // again.
    m_mayWrite = true;
    m_refusalSaid = false;
    removeStaleTemporaries();
    load();
}

// Temporaries that a kill during a write left beside the file.
void UserDefault::removeStaleTemporaries() const {
    if (m_path.empty()) return;
    const size_t slash = m_path.rfind('/');
    FileUtils::instance().removeStaleTemporaries(
        folderOf(m_path), slash == std::string::npos ? m_path : m_path.substr(slash + 1));
}

// Tries ".damaged", then ".damaged-2" up to ".damaged-9", and takes the first free name, so
// earlier damaged copies are not overwritten. On success m_mayWrite is untouched and the next
// flush can create a new file. When all names are taken or the move fails, the file stays and
// writing is refused.
bool UserDefault::keepAside(const std::string& why) {
    for (int n = 1; n <= 9; ++n) {
        const std::string aside = m_path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        if (FileUtils::instance().pathExists(aside)) continue;
        if (!FileUtils::instance().moveAsideTo(m_path, aside)) break;
        logLine("PLATFORM: the user defaults %s %s; kept as %s, starting empty", m_path.c_str(), why.c_str(),
                aside.c_str());
        return true;
    }
    refuse(why + " and cannot be moved aside");
    return false;
}

void UserDefault::refuse(const std::string& why) {
    m_mayWrite = false;
    // The line logged here already tells of the refusal, so flush need not say it again.
    m_refusalSaid = true;
    logLine("PLATFORM: the user defaults %s %s; starting empty, the file is kept as it is", m_path.c_str(),
            why.c_str());
}

void UserDefault::load() {
    // Comes before the file is read, so the early returns below leave none of the new file's
    // values in the store.
    clear();
    if (m_path.empty()) return;
    std::string text;
    const FileUtils::Read read = FileUtils::instance().readFile(m_path, text, kMaxFileBytes);
    switch (read) {
        case FileUtils::Read::Ok:
            break;
        case FileUtils::Read::Missing:
            return;  // first run: empty
        case FileUtils::Read::TooLarge:
            keepAside("are larger than " + std::to_string(kMaxFileBytes) + " bytes");
            return;
        case FileUtils::Read::NotAFile:
            // A folder is moved aside like a damaged file. A FIFO, a device or a socket is not
            // the store's to move or replace: it was never opened for reading and stays.
            if (!FileUtils::instance().isFolder(m_path)) {
                refuse("are not a regular file");
                return;
            }
            keepAside("cannot be read");
            return;
        case FileUtils::Read::Failed:
            keepAside("cannot be read");
            return;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // One syntax error rejects the whole file; the pairs scanned before it are not used.
    if (!JsonScanner(text).object(pairs)) {
        keepAside("are corrupt");
        return;
    }
    for (auto& [keyText, valueText] : pairs) {
        std::string key, str;
        int n;
        if (!decodeJsonString(keyText, key)) {
            // A key that cannot be decoded is kept under its raw text. That text is already quoted
            // JSON, the form flush expects for the keys of m_kept.
            m_kept[keyText] = valueText;
            continue;
        }
        // A key given twice: the later value wins, as in any JSON reader.
        const std::string canonical = encodeJsonString(key);
        // The earlier value may be of another type, so the key is removed from all three maps:
        // {"a":1,"a":"x"} must end as the string alone.
        m_ints.erase(key);
        m_strings.erase(key);
        m_kept.erase(canonical);
        // Integers that fit and valid strings become usable values; 1.5, true, arrays and the like
        // stay as raw text. valueText is not empty here, because the scanner accepts no empty
        // value.
        if (smallInteger(valueText, n))
            m_ints[key] = n;
        else if (valueText[0] == '"' && decodeJsonString(valueText, str))
            m_strings[key] = std::move(str);
        else
            m_kept[canonical] = valueText;
    }
}

// Looks at integers only: a key that holds the string "7" gives def, not 7.
int UserDefault::integerForKey(const std::string& key, int def) const {
    auto it = m_ints.find(key);
    return it == m_ints.end() ? def : it->second;
}

// A key holds one value: writing an integer drops a string (or a kept value) of the same name,
// and the other way round, or the next flush would write both and the later one would win on
// reading.
void UserDefault::setIntegerForKey(const std::string& key, int v) {
    m_strings.erase(key);
    m_kept.erase(encodeJsonString(key));
    m_ints[key] = v;
}

std::string UserDefault::stringForKey(const std::string& key, const std::string& def) const {
    auto it = m_strings.find(key);
    return it == m_strings.end() ? def : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& v) {
    m_ints.erase(key);
    m_kept.erase(encodeJsonString(key));
    m_strings[key] = v;
}

// True only when the file was written. The values in memory are not changed either way, so a later
// flush can try again.
bool UserDefault::flush() {
    if (m_path.empty()) return false;
    if (!m_mayWrite) {
        // Said once: the game flushes after every change.
        if (!m_refusalSaid)
            logLine(
                "PLATFORM: cannot write the user defaults %s: the file there could not be read and is kept",
                m_path.c_str());
        m_refusalSaid = true;
        return false;
    }
    // All three maps are merged under JSON-encoded keys. std::map sorts them, so the order in the
    // file does not depend on the order of the set calls.
    std::map<std::string, std::string> pairs = m_kept;
    for (auto& [k, v] : m_ints) pairs[encodeJsonString(k)] = std::to_string(v);
    for (auto& [k, v] : m_strings) pairs[encodeJsonString(k)] = encodeJsonString(v);
    auto format = [&](const char* first, const char* between, const char* colon, const char* last) {
        std::string text = "{";
        // A size above 1 means that a pair already follows the brace, so between is used instead
        // of first. The compact form of a=1 and b="x" is {"a":1,"b":"x"}.
        for (auto& [k, v] : pairs) text += (text.size() > 1 ? between : first) + k + colon + v;
        return text + (pairs.empty() ? "}" : last);
    };
    // One pair a line; a file near the size cap (kept values take what room they took) is written
    // without spaces, which is never larger than the file it was read from.
    std::string text = format("\n ", ",\n ", ": ", "\n}");
    if (text.size() > kMaxFileBytes) text = format("", ",", ":", "}");
    if (text.size() > kMaxFileBytes) {
        logLine("PLATFORM: cannot write the user defaults %s: they would be larger than %zu bytes",
                m_path.c_str(), kMaxFileBytes);
        // Nothing has been written at this point, so the previous file stays as it was.
        return false;
    }
    const bool ok = FileUtils::instance().writeFileAtomically(m_path, text);
    if (!ok) logLine("PLATFORM: cannot write the user defaults %s", m_path.c_str());
    return ok;
}

// --- platform ---------------------------------------------------------------------------------

Platform& Platform::instance() {
    static Platform p;
    return p;
}

TimeOfDay Platform::timeOfDay() const {
    // Simulated: whole microseconds since a fixed origin, advanced by the frame loop.
    int64_t us = int64_t(Director::instance().totalTime() * 1e6 + 0.5);
    // At a total time of 12.5 s us is 12500000, which gives the origin plus 12 seconds and 500000
    // microseconds. The 0.5 above rounds to the nearest microsecond instead of cutting off.
    return {m_clockOrigin + us / 1000000, us % 1000000};
}

void Platform::openURL(const std::string& url) {
    // Logged even when no host is set, so the request can be seen in the event log.
    EventLog::instance().event("open-url", url);
    if (m_host) m_host->openURL(url);
}

void Platform::finish() {
    if (m_finished) return;
    // Set before the calls below, so a call to finish made from within them returns at once.
    m_finished = true;
    EventLog::instance().event("host", "finish");
    Director::instance().end();
}

// True means that the method was found and called; it says nothing about how the call went.
// Without a host or the method, the log gets a "missing" event and the result is false.
bool callHostStatic(const std::string& cls, const std::string& method, const std::string& sig) {
    HostBridge* h = Platform::instance().host();
    if (!h || !h->hasStaticMethod(cls, method, sig)) {
        EventLog::instance().event("host", "missing " + method);
        return false;
    }
    // Logged before the call, so it precedes events that the host's method logs itself.
    EventLog::instance().event("host", method);
    h->callStaticMethod(cls, method, sig);
    return true;
}

}  // namespace sprig
