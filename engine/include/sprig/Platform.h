// Platform services behind small interfaces: persistent user defaults, language, time of day,
// random numbers, open-URL, and the host's static-method facility.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace sprig {

// Persistent integers and strings by key, stored as one JSON object in the writable folder and
// written atomically. The file is the player's: the store never loses what it holds.
// - Keys and values the game does not read (booleans, decimals, wide integers, arrays, null,
//   values out of any parser's range) are kept as their text and written back unchanged.
// - A file that is damaged (not a JSON object), too large or unreadable is moved aside as
//   "<file>.damaged" (or "-2" ... "-9") before the store starts empty; if it cannot be moved,
//   the store never writes over it this session. Either is logged once. Something that is not a
//   file at all (a FIFO, a device, a socket) is never read (nor waited on), moved or written over.
// - Temporary files that a kill during a write left beside the file are removed when the file is
//   set. A write that would make the file larger than kMaxFileBytes is refused.
class UserDefault {
public:
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    static UserDefault& instance();
    void setFile(std::string path);  // loads it
    int integerForKey(const std::string& key, int def = 0) const;
    void setIntegerForKey(const std::string& key, int v);
    std::string stringForKey(const std::string& key, const std::string& def = {}) const;
    void setStringForKey(const std::string& key, const std::string& v);
    bool flush();  // writes the file; false (and logged) when it cannot
    void clear() {
        m_ints.clear();
        m_strings.clear();
        m_kept.clear();
    }

private:
    void load();
    void removeStaleTemporaries() const;
    // Moves the file at m_path aside; false when it could not.
    bool keepAside(const std::string& why);
    // Starts empty and never writes over the file this session; one log line.
    void refuse(const std::string& why);
    std::string m_path;
    bool m_mayWrite = true;  // false: a file that could not be read is still in the way
    bool m_refusalSaid = false;
    std::map<std::string, int> m_ints;
    std::map<std::string, std::string> m_strings;
    // Pairs kept as the file had them, by the key's JSON text: "\"key\"" -> value text.
    std::map<std::string, std::string> m_kept;
};

// The host application's static methods, looked up by class path, name and signature.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual bool hasStaticMethod(const std::string& cls, const std::string& method,
                                 const std::string& sig) = 0;
    // Calls it with no arguments and discards the result; false when it does not exist.
    virtual bool callStaticMethod(const std::string& cls, const std::string& method,
                                  const std::string& sig) = 0;
    virtual void openURL(const std::string& url) { (void)url; }
};

struct TimeOfDay {
    int64_t seconds;
    int64_t microseconds;
};

class Platform {
public:
    static Platform& instance();

    void setLanguage(std::string code) { m_language = std::move(code); }
    // Two-letter system language code.
    const std::string& currentLanguage() const { return m_language; }

    // Headless runs follow the simulated clock; the window follows it too (fixed-step loop).
    TimeOfDay timeOfDay() const;
    void setClockOrigin(int64_t unixSeconds) { m_clockOrigin = unixSeconds; }

    void seedRandom(uint32_t seed) { m_rng.seed(seed); }
    uint32_t random32() { return static_cast<uint32_t>(m_rng()); }

    // Names the calling thread for profilers and debuggers through what the program installed
    // (setThreadNamer; the desktop and headless programs install the system's); else nothing.
    // Set it before the first worker thread starts.
    void setThreadNamer(void (*namer)(const char* name)) { m_threadNamer.store(namer); }
    void nameThisThread(const char* name) const {
        if (auto* namer = m_threadNamer.load()) namer(name);
    }

    // Hands the heap memory the process freed back to the system through what the program
    // installed (setHeapReleaser; the desktop and headless programs install the C library's);
    // else nothing. Called between scenes.
    void setHeapReleaser(void (*release)()) { m_heapReleaser.store(release); }
    void releaseFreeHeap() const {
        if (auto* release = m_heapReleaser.load()) release();
    }

    void setHost(std::unique_ptr<HostBridge> h) { m_host = std::move(h); }
    HostBridge* host() { return m_host.get(); }
    // Hands the text to the host unchanged; logged as "open-url".
    void openURL(const std::string& url);
    // Asks the host to end the app (logged as "host finish").
    void finish();
    bool finished() const { return m_finished; }

private:
    std::string m_language = "en";
    int64_t m_clockOrigin = 1'700'000'000;
    std::mt19937 m_rng{1};
    std::unique_ptr<HostBridge> m_host;
    bool m_finished = false;
    std::atomic<void (*)(const char*)> m_threadNamer{nullptr};
    std::atomic<void (*)()> m_heapReleaser{nullptr};
};

// Looks up and calls a host static method, logging "host METHOD" or "host missing METHOD".
// Returns whether the call was made.
bool callHostStatic(const std::string& cls, const std::string& method, const std::string& sig);

}  // namespace sprig
