// The demo road's fingerprint: the event log of tools/demo/road.script, played headless with the
// default seed, hashed and compared with the value committed in tests/scenarios/road.fingerprint.
// Any change in what the game does along the road (a timing, a sound, a scene, a log line) moves
// the hash, so behaviour cannot drift between commits unnoticed. When a change is meant, the
// failure prints the new value: commit it in road.fingerprint with a line saying why.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "GameRun.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// FNV-1a, 64 bits: stable across compilers and builds, unlike std::hash.
uint64_t fnv1a(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// The committed value: the first line of the file that is not a comment, as 16 hex digits.
std::string committedFingerprint(const std::string& path) {
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        return line.substr(0, line.find_first_of(" \t"));
    }
    return "";
}

// The log with the run's data folder written as DATA: each run gets a fresh temporary folder,
// and the lines about the saved picture name it.
std::string normalisedLog(const scenario::GameRun& run) {
    std::string text = run.logText();
    for (size_t at; !run.dataDir.empty() && (at = text.find(run.dataDir)) != std::string::npos;)
        text.replace(at, run.dataDir.size(), "DATA");
    return text;
}

TEST(RoadFingerprint, DemoRoadLogMatchesTheCommittedValue) {
    const std::string source = MT_SOURCE_DIR;
    std::string script = readFile(source + "/tools/demo/road.script");
    ASSERT_FALSE(script.empty()) << "tools/demo/road.script is missing";
    scenario::GameRun run = scenario::play(script);
    ASSERT_EQ(run.status, 0) << run;

    const std::string text = normalisedLog(run);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(text)));
    const std::string want = committedFingerprint(source + "/tests/scenarios/road.fingerprint");
    EXPECT_EQ(hex, want) << "the demo road's event log changed (" << run.log.size() << " events, last at "
                         << (run.log.empty() ? 0.0 : run.log.back().t) << " s). If the change is meant, put "
                         << hex << " in tests/scenarios/road.fingerprint with a line saying why.\n"
                         << run;
}

// The fingerprint is only worth something if the road replays identically.
TEST(RoadFingerprint, TwoRunsOfTheRoadLogTheSame) {
    std::string script = readFile(std::string(MT_SOURCE_DIR) + "/tools/demo/road.script");
    scenario::GameRun a = scenario::play(script);
    scenario::GameRun b = scenario::play(script);
    ASSERT_EQ(a.status, 0) << a;
    ASSERT_EQ(b.status, 0) << b;
    EXPECT_EQ(normalisedLog(a), normalisedLog(b));
}

}  // namespace
