// The event log: one line an event, "T KIND DETAIL", T the simulated time in seconds.
// Engine and game log lines are events of kind "log". Without a sink, lines go to stderr.
#pragma once
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace sprig {

// Text of any length cut to at most maxBytes (at a character boundary) for a log line or a
// message, with a marker saying so: "abc... [cut: 10485760 bytes in all]". Shorter text is
// returned as it is.
std::string clipped(std::string_view text, size_t maxBytes);

class EventLog {
public:
    // A detail longer than this is cut (see clipped): a name or message from outside (a host's
    // method name, a script's token) can be any length.
    static constexpr size_t kMaxDetailBytes = 4096;

    static EventLog& instance();

    // The sink receives whole lines without the newline. Main thread only.
    void setSink(std::function<void(const std::string&)> sink) { m_sink = std::move(sink); }
    void setTime(double seconds) { m_time = seconds; }
    double time() const { return m_time; }

    void event(std::string_view kind, std::string_view detail);
    // Logs "asset-missing NAME" the first time NAME fails; true when this was the first time.
    bool assetMissing(const std::string& name);
    // Forgets reported assets (a purge of cached data may retry them).
    void resetAssetReports() { m_missing.clear(); }

private:
    std::function<void(const std::string&)> m_sink;
    double m_time = 0;
    std::set<std::string> m_missing;
};

// printf-style line to the event log as kind "log".
void logLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace sprig
