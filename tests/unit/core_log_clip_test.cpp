// Long values in log lines and messages: cut to a readable length, never inside a character, with
// a marker that says how long the value was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprig/Log.h"

using sprig::clipped;
using sprig::EventLog;

namespace {

TEST(LogClip, LongValuesAreCutAtACharacterWithAMarker) {
    struct Case {
        const char* name;
        std::string text;
        size_t max;
        std::string expected;
    };
    const std::string marker = "... [cut: 100 bytes in all]";  // 27 bytes
    const Case cases[] = {
        {"short stays", "abc", 10, "abc"},
        {"exactly the cap stays", std::string(10, 'x'), 10, std::string(10, 'x')},
        {"ascii", std::string(100, 'x'), 40, std::string(13, 'x') + marker},
        // "\xC3\xA9" is one character: a cut after its first byte would leave half of it.
        {"inside a two-byte character", std::string(12, 'a') + "\xC3\xA9" + std::string(86, 'y'), 40,
         std::string(12, 'a') + marker},
        {"a cap smaller than the marker", std::string(100, 'x'), 5, marker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clipped(c.text, c.max), c.expected);
    }
}

TEST(LogClip, AnEventDetailIsCutToItsLimit) {
    std::vector<std::string> lines;
    EventLog::instance().setSink([&](const std::string& l) { lines.push_back(l); });
    EventLog::instance().event("host", "missing " + std::string(10u << 20, 'm'));
    EventLog::instance().event("host", "missing short");
    EventLog::instance().setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LE(lines[0].size(), EventLog::kMaxDetailBytes + 32);
    EXPECT_NE(lines[0].find("[cut: 10485768 bytes in all]"), std::string::npos) << lines[0].substr(0, 80);
    EXPECT_EQ(lines[1].substr(lines[1].find(' ') + 1), "host missing short");
}

}  // namespace
