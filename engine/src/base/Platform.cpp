#include "sprig/Platform.h"

#include <jansson.h>

#include "sprig/Director.h"
#include "sprig/FileUtils.h"
#include "sprig/Log.h"

namespace sprig {

// --- user defaults ----------------------------------------------------------------------------

UserDefault& UserDefault::instance() {
    static UserDefault u;
    return u;
}

void UserDefault::setFile(std::string path) {
    m_path = std::move(path);
    load();
}

void UserDefault::load() {
    clear();
    std::string text;
    if (m_path.empty() || !FileUtils::instance().isFileExist(m_path)) return;  // first run: empty
    if (!FileUtils::instance().readFile(m_path, text)) {
        logLine("PLATFORM: cannot read the user defaults %s; starting empty", m_path.c_str());
        return;
    }
    json_error_t err;
    json_t* root = json_loadb(text.data(), text.size(), 0, &err);
    if (!root || !json_is_object(root)) {
        logLine("PLATFORM: the user defaults %s are corrupt; starting empty", m_path.c_str());
        if (root) json_decref(root);
        return;
    }
    const char* key;
    json_t* v;
    json_object_foreach(root, key, v) {
        if (json_is_integer(v)) {
            json_int_t n = json_integer_value(v);
            if (n >= INT32_MIN && n <= INT32_MAX) m_ints[key] = int(n);
        } else if (json_is_string(v)) {
            m_strings[key] = json_string_value(v);
        }
    }
    json_decref(root);
}

int UserDefault::integerForKey(const std::string& key, int def) const {
    auto it = m_ints.find(key);
    return it == m_ints.end() ? def : it->second;
}

// A key holds one value: writing an integer drops a string of the same name, and the other way
// round, or the next flush would write both and the later one would win on reading.
void UserDefault::setIntegerForKey(const std::string& key, int v) {
    m_strings.erase(key);
    m_ints[key] = v;
}

std::string UserDefault::stringForKey(const std::string& key, const std::string& def) const {
    auto it = m_strings.find(key);
    return it == m_strings.end() ? def : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& v) {
    m_ints.erase(key);
    m_strings[key] = v;
}

bool UserDefault::flush() {
    if (m_path.empty()) return false;
    json_t* root = json_object();
    for (auto& [k, v] : m_ints) json_object_set_new(root, k.c_str(), json_integer(v));
    for (auto& [k, v] : m_strings) json_object_set_new(root, k.c_str(), json_string(v.c_str()));
    char* text = json_dumps(root, JSON_SORT_KEYS | JSON_INDENT(1));
    json_decref(root);
    bool ok = text && FileUtils::instance().writeFileAtomically(m_path, text);
    std::free(text);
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
    return {m_clockOrigin + us / 1000000, us % 1000000};
}

void Platform::openURL(const std::string& url) {
    EventLog::instance().event("open-url", url);
    if (m_host) m_host->openURL(url);
}

void Platform::finish() {
    if (m_finished) return;
    m_finished = true;
    EventLog::instance().event("host", "finish");
    Director::instance().end();
}

bool callHostStatic(const std::string& cls, const std::string& method, const std::string& sig) {
    HostBridge* h = Platform::instance().host();
    if (!h || !h->hasStaticMethod(cls, method, sig)) {
        EventLog::instance().event("host", "missing " + method);
        return false;
    }
    EventLog::instance().event("host", method);
    h->callStaticMethod(cls, method, sig);
    return true;
}

}  // namespace sprig
