/*
 * Builds one timestamped text line per event and passes it to the sink, or to stderr when none is
 * set. logLine() and assetMissing() both go through event().
 */
#include "sprig/Log.h"

#include <cstdarg>
#include <vector>

namespace sprig {

EventLog& EventLog::instance() {
    static EventLog log;
    return log;
}

void EventLog::event(std::string_view kind, std::string_view detail) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", m_time);
    std::string line = stamp;
    line.append(kind);
    if (!detail.empty()) {
        line.push_back(' ');
        line.append(detail);
    }
    if (m_sink)
        m_sink(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

bool EventLog::assetMissing(const std::string& name) {
    // insert() reports false in second for a name already there, so each name is logged once.
    if (!m_missing.insert(name).second) return false;
    event("asset-missing", name);
    return true;
}

void logLine(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    // The measuring pass uses up ap, so the second pass needs its own copy.
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(size_t(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
        text.assign(buf.data(), size_t(n));
    }
    va_end(ap2);
    EventLog::instance().event("log", text);
}

}  // namespace sprig
