// The user-default store: round trip, first run, a corrupt or unreadable file, a failed write.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "sprig/Log.h"
#include "sprig/Platform.h"

using namespace sprig;
namespace fs = std::filesystem;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mt-ud-XXXXXX";
        dir = mkdtemp(tmpl);
        file = dir + "/UserDefault.json";
        EventLog::instance().setSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        EventLog::instance().setSink(nullptr);
        UserDefault::instance().setFile("");
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string read() {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string dir, file;
    std::vector<std::string> lines;
};

TEST_F(UserDefaultTest, RoundTripsIntegersAndStrings) {
    UserDefault& u = UserDefault::instance();
    u.setFile(file);  // first run: no file, empty store, nothing logged
    EXPECT_EQ(u.integerForKey("LanguageTag", 7), 7);
    EXPECT_TRUE(lines.empty());
    u.setIntegerForKey("LanguageTag", 8);
    u.setIntegerForKey("IsSeTLanguageManually", 1);
    u.setStringForKey("name", "Ada \"quoted\"");
    ASSERT_TRUE(u.flush());
    u.setFile(file);
    EXPECT_EQ(u.integerForKey("LanguageTag"), 8);
    EXPECT_EQ(u.integerForKey("IsSeTLanguageManually"), 1);
    EXPECT_EQ(u.stringForKey("name"), "Ada \"quoted\"");
}

TEST_F(UserDefaultTest, CorruptFilesReadAsEmptyWithOneLogLine) {
    const char* cases[] = {"{\"LanguageTag\": 8", "[1, 2, 3]", "\x89PNG garbage", ""};
    for (const char* text : cases) {
        lines.clear();
        write(text);
        UserDefault::instance().setFile(file);
        EXPECT_EQ(UserDefault::instance().integerForKey("LanguageTag", -1), -1) << text;
        EXPECT_EQ(lines.size(), 1u) << text;
    }
}

TEST_F(UserDefaultTest, OutOfRangeAndWrongTypesAreSkipped) {
    write(R"({"a": 5, "b": 99999999999, "c": 1.5, "d": "x", "e": null})");
    UserDefault& u = UserDefault::instance();
    u.setFile(file);
    EXPECT_EQ(u.integerForKey("a"), 5);
    EXPECT_EQ(u.integerForKey("b", -1), -1);
    EXPECT_EQ(u.integerForKey("c", -1), -1);
    EXPECT_EQ(u.stringForKey("d"), "x");
}

TEST_F(UserDefaultTest, AFailedWriteKeepsThePreviousFile) {
    write(R"({"LanguageTag": 3})");
    UserDefault& u = UserDefault::instance();
    u.setFile(file);
    u.setIntegerForKey("LanguageTag", 4);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Root ignores folder permissions: write as nobody for this one call.
    int was = geteuid() == 0 ? setfsuid(65534) : -1;
    bool ok = u.flush();
    if (was >= 0) setfsuid(uid_t(was));
    EXPECT_FALSE(ok);
    EXPECT_EQ(read(), R"({"LanguageTag": 3})");
}

TEST_F(UserDefaultTest, AWriteIntoAMissingFolderFailsCleanly) {
    UserDefault& u = UserDefault::instance();
    u.setFile(dir + "/missing/UserDefault.json");
    u.setIntegerForKey("k", 1);
    lines.clear();
    EXPECT_FALSE(u.flush());
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace

namespace {

TEST_F(UserDefaultTest, AKeyKeepsOneValueAcrossTypes) {
    write(R"({"LanguageTag": "eight"})");
    UserDefault& u = UserDefault::instance();
    u.setFile(file);
    u.setIntegerForKey("LanguageTag", 8);
    ASSERT_TRUE(u.flush());
    u.setFile(file);
    EXPECT_EQ(u.integerForKey("LanguageTag"), 8) << "the integer written last is what a later run reads";
}

}  // namespace
