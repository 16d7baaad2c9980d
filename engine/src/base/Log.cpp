/*
 * Builds text lines stamped with m_time and hands them to m_sink or, when none is set, to stderr.
 * Both logLine and assetMissing go through EventLog::event, which clips long details.
 */
#include "sprig/Log.h"

#include <cstdarg>
#include <vector>

namespace sprig {

EventLog& EventLog::instance() {
    static EventLog log;
    return log;
}

std::string clipped(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    const std::string marker = "... [cut: " + std::to_string(text.size()) + " bytes in all]";
    // The marker counts towards the limit: 5000 bytes cut to 100 leave 72 of text, as the marker
    // takes 28. A limit below the marker's length leaves the marker alone.
    size_t keep = maxBytes > marker.size() ? maxBytes - marker.size() : 0;
    // Not inside a UTF-8 sequence: back up over continuation bytes to the start of a character.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    return std::string(text.substr(0, keep)) + marker;
}

void EventLog::event(std::string_view kind, std::string_view detail) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", m_time);
    std::string line = stamp;
    line.append(kind);
    if (!detail.empty()) {
        line.push_back(' ');
        line.append(detail.size() > kMaxDetailBytes ? clipped(detail, kMaxDetailBytes) : std::string(detail));
    }
    if (m_sink)
        m_sink(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

bool EventLog::assetMissing(const std::string& name) {
    // A name already in m_missing is not logged again.
    if (!m_missing.insert(name).second) return false;
    event("asset-missing", name);
    return true;
}

void logLine(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    // This pass only measures. It uses up ap, so the real formatting needs the copy in ap2.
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
