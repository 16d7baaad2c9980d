// The user-default store: round trip, first run, a corrupt or unreadable file, a failed write,
// values the game does not read, temporaries of a killed write, the size cap.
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

// The store is a single shared instance, so each test points it at a file in a fresh folder of its
// own. Calling setFile again on the same path makes the store load from disk, which is how the
// tests stand in for a later launch.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array,
        // not a pointer to a literal.
        char tmpl[] = "/tmp/mt-ud-XXXXXX";
        dir = mkdtemp(tmpl);
        file = dir + "/UserDefault.json";
        EventLog::instance().setSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        EventLog::instance().setSink(nullptr);
        UserDefault::instance().setFile("");
        // A test may have taken write permission from the folder; without it the entries inside
        // could not be deleted by an ordinary user.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    void write(const std::string& text) { write(file, text); }
    static void write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test lets the store load it.
        std::ofstream(path, std::ios::binary) << text;
    }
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
    // Loading again makes the checks below read what flush wrote, not what was still in memory.
    u.setFile(file);
    EXPECT_EQ(u.integerForKey("LanguageTag"), 8);
    EXPECT_EQ(u.integerForKey("IsSeTLanguageManually"), 1);
    EXPECT_EQ(u.stringForKey("name"), "Ada \"quoted\"");
}

TEST_F(UserDefaultTest, CorruptFilesReadAsEmptyWithOneLogLine) {
    // Among these are an object cut off before its brace, valid JSON whose top level is a list,
    // and bytes that are not JSON at all.
    const char* cases[] = {"{\"LanguageTag\": 8", "[1, 2, 3]", "\x89PNG garbage", ""};
    for (const char* text : cases) {
        lines.clear();
        write(text);
        UserDefault::instance().setFile(file);
        // The fallback -1 occurs in none of the files, so getting it back proves that no value was
        // taken from them.
        EXPECT_EQ(UserDefault::instance().integerForKey("LanguageTag", -1), -1) << text;
        EXPECT_EQ(lines.size(), 1u) << text;
    }
}

TEST_F(UserDefaultTest, OutOfRangeAndWrongTypesAreSkipped) {
    // b is above 2147483647, the largest 32-bit integer, and c has a fraction, so both give the
    // fallback, while a and d in the same file stay readable.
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
    // Read and search permission stay, so the old file can still be opened, but no new name can be
    // created in the folder.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Root ignores folder permissions: write as nobody for this one call.
    int was = geteuid() == 0 ? setfsuid(65534) : -1;
    bool ok = u.flush();
    // The old identity must be back before read(), since the folder is open to its owner alone.
    // The value -1 means that it was never switched.
    if (was >= 0) setfsuid(uid_t(was));
    EXPECT_FALSE(ok);
    EXPECT_EQ(read(), R"({"LanguageTag": 3})");
}

TEST_F(UserDefaultTest, AWriteIntoAMissingFolderFailsCleanly) {
    UserDefault& u = UserDefault::instance();
    u.setFile(dir + "/missing/UserDefault.json");
    u.setIntegerForKey("k", 1);
    // Clears whatever setFile may have logged, so the single line counted below belongs to flush.
    lines.clear();
    EXPECT_FALSE(u.flush());
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace

namespace {

TEST_F(UserDefaultTest, AKeyKeepsOneValueAcrossTypes) {
    // The key starts out as a string. The integer has to replace it, because a leftover string
    // under the same key could win at the next load.
    write(R"({"LanguageTag": "eight"})");
    UserDefault& u = UserDefault::instance();
    u.setFile(file);
    u.setIntegerForKey("LanguageTag", 8);
    ASSERT_TRUE(u.flush());
    u.setFile(file);
    EXPECT_EQ(u.integerForKey("LanguageTag"), 8) << "the integer written last is what a later run reads";
}

}  // namespace

namespace {

// Values the game never reads, and values no parser can hold, are written back as they were.
TEST_F(UserDefaultTest, ValuesTheGameDoesNotReadSurviveEveryWrite) {
    struct Kept {
        const char* key;  // as the file writes it
        const char* value;
    };
    // 1e400 overflows a double and the 30-digit number exceeds 64 bits, so neither would survive a
    // conversion to a number and back. The others are ordinary JSON that the integer and string
    // getters do not return.
    const Kept kept[] = {
        {"\"huge\"", "1e400"},
        {"\"wide\"", "123456789012345678901234567890"},
        {"\"beyond32\"", "99999999999"},
        {"\"flag\"", "true"},
        {"\"half\"", "-0.5"},
        {"\"list\"", "[1, {\"x\": null}, \"y\"]"},
        {"\"none\"", "null"},
        {"\"odd\\u0000key\"", "{}"},
    };
    // The doubled backslash puts the six-character JSON escape into the file, not a raw zero byte.
    std::string text = "{\"LanguageTag\": 3, \"name\": \"a\\u0000b\"";
    for (const Kept& k : kept) text += std::string(", ") + k.key + ": " + k.value;
    write(text + "}");
    UserDefault& u = UserDefault::instance();
    u.setFile(file);
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(u.integerForKey("LanguageTag"), 3);
    // The length 3 is given because a plain literal would end at the zero byte and compare as "a".
    EXPECT_EQ(u.stringForKey("name"), std::string("a\0b", 3));
    // The second round loads what the first one wrote, so a value that the store's own output
    // altered would show up there. LanguageTag becomes 4, then 5.
    for (int round = 0; round < 2; ++round) {
        u.setIntegerForKey("LanguageTag", 4 + round);
        ASSERT_TRUE(u.flush());
        u.setFile(file);
        const std::string now = read();
        for (const Kept& k : kept)
            EXPECT_NE(now.find(std::string(k.key) + ": " + k.value), std::string::npos)
                << k.key << " lost in write " << round + 1 << ":\n"
                << now;
        EXPECT_EQ(u.integerForKey("LanguageTag"), 4 + round);
        EXPECT_EQ(u.stringForKey("name"), std::string("a\0b", 3));
    }
    // A kept key the game then sets holds the game's value alone.
    u.setIntegerForKey("flag", 1);
    ASSERT_TRUE(u.flush());
    // The word true appears in the file only as the old value of flag, so finding none shows that
    // the old value was replaced, not kept beside the new one.
    EXPECT_EQ(read().find("true"), std::string::npos) << read();
}

// A file the store cannot use is moved aside whole before it starts empty.
TEST_F(UserDefaultTest, ADamagedFileIsKeptAsideBeforeTheStoreStartsEmpty) {
    // Well-formed JSON, but the padding alone fills the cap and the text around it goes beyond.
    const std::string tooLarge = "{\"LanguageTag\": 3" + std::string(UserDefault::kMaxFileBytes, ' ') + "}";
    const std::string cases[] = {"{\"LanguageTag\": 8", "[1, 2]", "", tooLarge,
                                 std::string(100, '[') + std::string(100, ']')};
    for (const std::string& text : cases) {
        // Frees the plain name used by the previous case, so that this case's copy is looked for
        // in the right place.
        fs::remove(file + ".damaged");
        lines.clear();
        write(text);
        UserDefault& u = UserDefault::instance();
        u.setFile(file);
        EXPECT_EQ(u.integerForKey("LanguageTag", -1), -1);
        EXPECT_EQ(lines.size(), 1u);
        std::ifstream aside(file + ".damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text) << "not kept aside whole";
        // Once the damaged file is out of the way, the store must be writable again at the
        // original path.
        u.setIntegerForKey("LanguageTag", 2);
        EXPECT_TRUE(u.flush());
        u.setFile(file);
        EXPECT_EQ(u.integerForKey("LanguageTag"), 2);
    }
}

// A file that can be neither read nor moved aside is never written over.
TEST_F(UserDefaultTest, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    // Takes .damaged and then .damaged-2 to .damaged-9, so that no name is left to move the file
    // to.
    for (int n = 1; n <= 9; ++n) write(file + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n)), "taken");
    write(file, "{\"LanguageTag\": 1e");
    UserDefault& u = UserDefault::instance();
    u.setFile(file);
    // Setting a value changes only memory; it is flush that has to refuse, leaving the damaged
    // text as the only copy.
    u.setIntegerForKey("LanguageTag", 2);
    EXPECT_FALSE(u.flush());
    EXPECT_EQ(read(), "{\"LanguageTag\": 1e");
    // Unreadable is the same: a folder where the file should be is moved aside like a damaged file.
    fs::remove(file);
    // Frees one of the nine names, so this time the move can succeed and the flush after it is
    // allowed.
    fs::remove(file + ".damaged");
    fs::create_directory(file);
    u.setFile(file);
    EXPECT_TRUE(fs::is_directory(file + ".damaged"));
    EXPECT_TRUE(u.flush());
}

TEST_F(UserDefaultTest, TemporariesOfAKilledWriteAreRemovedAtLaunch) {
    // The names removed have exactly six characters after .tmp-, and XXXXXX is such a name taken
    // literally. A longer ending, another file's temporary and the store's own file must stay.
    const char* left[] = {"UserDefault.json.tmp-a1B2c3", "UserDefault.json.tmp-XXXXXX"};
    const char* others[] = {"UserDefault.json.tmp-long-name", "picture.png.tmp-a1B2c3", "UserDefault.json"};
    for (const char* n : left) write(dir + "/" + n, "{");
    for (const char* n : others) write(dir + "/" + n, "{}");
    UserDefault::instance().setFile(file);
    for (const char* n : left) EXPECT_FALSE(fs::exists(dir + "/" + n)) << n;
    for (const char* n : others) EXPECT_TRUE(fs::exists(dir + "/" + n)) << n;
}

TEST_F(UserDefaultTest, AWriteBeyondTheSizeCapIsRefused) {
    write(R"({"LanguageTag": 3})");
    UserDefault& u = UserDefault::instance();
    u.setFile(file);
    // The value alone is as long as the cap, so with its key and quotes the file cannot fit, and
    // the old file must remain.
    u.setStringForKey("huge", std::string(UserDefault::kMaxFileBytes, 'x'));
    EXPECT_FALSE(u.flush());
    EXPECT_EQ(read(), R"({"LanguageTag": 3})");
}

// A file just under the cap, written compactly by someone else, still takes the game's next write:
// the store then writes it without spaces, and every pair is kept.
TEST_F(UserDefaultTest, AFileNearTheCapStaysWritableAndWhole) {
    std::string text = "{";
    // Stops once no more than 64 bytes are left. The new pair needs 16 of them with its comma, but
    // a space after every colon would cost one byte more for each existing pair.
    for (int i = 0; text.size() + 64 < UserDefault::kMaxFileBytes; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":true";
    write(text + "}");
    UserDefault& u = UserDefault::instance();
    u.setFile(file);
    u.setIntegerForKey("LanguageTag", 4);
    ASSERT_TRUE(u.flush());
    EXPECT_LE(read().size(), UserDefault::kMaxFileBytes);
    // Neighbouring pairs without spaces show that the compact form was written.
    EXPECT_NE(read().find("\"k0\":true,\"k1\":true"), std::string::npos);
    u.setFile(file);
    EXPECT_EQ(u.integerForKey("LanguageTag"), 4);
    // Neither the load of the nearly full file, nor the compact write, nor the second load may log
    // anything.
    EXPECT_TRUE(lines.empty());
}

}  // namespace
