// The file utilities: whole-file reads that never block and never exceed their cap, the atomic
// write, and the removal of temporaries a killed write left behind.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "sprig/FileUtils.h"

using sprig::AtomicFile;
using sprig::FileUtils;
namespace fs = std::filesystem;

namespace {

// Gives each test its own new directory, and the helpers take names relative to it. They use the
// standard streams and not FileUtils, so a test's setup and checks do not depend on the code being
// tested.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/mt-files-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        // With an error_code, a failed removal does not throw out of the teardown. remove_all
        // deletes symlinks themselves, so the link to /dev/zero is not followed.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Lists whatever is in the directory, so comparing the whole set also reveals a leftover
    // temporary. The set makes directory order irrelevant.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }
    std::string dir;
};

TEST_F(FileUtilsTest, ReadsOnlyRegularFilesWithinTheCapAndNeverWaits) {
    write("small", "12345");
    write("at-cap", std::string(100, 'x'));
    write("over-cap", std::string(101, 'x'));
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0644), 0);
    fs::create_directory(file("folder"));
    fs::create_symlink(file("small"), file("link"));
    // A link is judged by what it points to: "link" reads as its five-byte file, while this one is
    // refused as a device. /dev/zero has no end, so its size could not bound a read.
    fs::create_symlink("/dev/zero", file("device"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", file("socket").c_str());
    // Binding alone creates the socket's entry in the directory; nothing needs to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        const char* name;
        FileUtils::Read expected;
        // Bytes left in the output after the call: 0 for each refused read, so the old content
        // must be cleared as well.
        size_t size;
    };
    const Case cases[] = {
        {"small", FileUtils::Read::Ok, 5},        {"at-cap", FileUtils::Read::Ok, 100},
        {"link", FileUtils::Read::Ok, 5},         {"over-cap", FileUtils::Read::TooLarge, 0},
        {"fifo", FileUtils::Read::NotAFile, 0},   {"folder", FileUtils::Read::NotAFile, 0},
        {"device", FileUtils::Read::NotAFile, 0}, {"socket", FileUtils::Read::NotAFile, 0},
        {"missing", FileUtils::Read::Missing, 0}, {"small/below", FileUtils::Read::Missing, 0},
    };
    alarm(20);  // a FIFO opened for a blocking read waits for a writer for ever: end the test instead
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "stale";
        const FileUtils::Read r = FileUtils::instance().readFile(file(c.name), out, 100);
        EXPECT_EQ(r, c.expected) << sprig::describe(r);
        EXPECT_EQ(out.size(), c.size);
        // Three bytes is less than the smallest readable file here (5). readHead takes no cap, so
        // "over-cap" succeeds although readFile refuses it.
        char head[3];
        EXPECT_EQ(FileUtils::instance().readHead(file(c.name), head, sizeof head),
                  c.expected == FileUtils::Read::Ok || c.expected == FileUtils::Read::TooLarge);
    }
    // A pending alarm would otherwise kill the process during a later test.
    alarm(0);
    ::close(sock);
}

TEST_F(FileUtilsTest, AnAtomicWriteReplacesTheFileWholeOrNotAtAll) {
    write("target", "old");
    ASSERT_TRUE(FileUtils::instance().writeFileAtomically(file("target"), "new"));
    EXPECT_EQ(read("target"), "new");
    EXPECT_EQ(entries(), std::set<std::string>{"target"});
    // The mode must be exactly 0644, so a temporary readable by its owner alone cannot simply be
    // renamed into place.
    EXPECT_EQ(
        fs::status(file("target")).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    {
        AtomicFile f;
        ASSERT_TRUE(f.open(file("target")));
        ASSERT_TRUE(f.write("half", 4));
        EXPECT_EQ(entries().size(), 2u) << "the temporary sits beside the target";
    }  // dropped before commit: as if the write had failed half way
    EXPECT_EQ(read("target"), "new");
    EXPECT_EQ(entries(), std::set<std::string>{"target"});

    AtomicFile moved;
    {
        AtomicFile f;
        ASSERT_TRUE(f.open(file("target")));
        // The moved-from object is destroyed at the end of this block and must leave the temporary
        // alone, since the write and commit below still need it.
        moved = std::move(f);  // made on one thread, finished on another
    }
    ASSERT_TRUE(moved.write("later", 5));
    ASSERT_TRUE(moved.commit());
    EXPECT_EQ(read("target"), "later");

    fs::create_directory(file("taken"));
    EXPECT_FALSE(FileUtils::instance().writeFileAtomically(file("taken"), "x")) << "a folder is not replaced";
    EXPECT_FALSE(FileUtils::instance().writeFileAtomically(file("no/such/folder"), "x"));
    // Neither refused write left a temporary behind.
    EXPECT_EQ(entries(), (std::set<std::string>{"target", "taken"}));
}

TEST_F(FileUtilsTest, OnlyTemporariesOfKilledWritesAreRemoved) {
    // Each name ends in ".tmp-" and exactly six letters or digits, after a non-empty file name.
    // The kept names each break that pattern: "long-name" has nine characters, "abc" three, and
    // ".tmp-abcdef" has nothing in front.
    const char* stale[] = {"Image_Save.png.tmp-a1B2c3", "UserDefault.json.tmp-XXXXXX",
                           "other.txt.tmp-000000"};
    const char* kept[] = {"Image_Save.png",
                          "Image_Save.png.tmp-long-name",
                          "Image_Save.png.tmp-abc",
                          "Image_Save.png.tmp-ab.de",
                          ".tmp-abcdef",
                          "notes.tmp",
                          "Image_Save.png.tmpabcdef"};
    for (const char* n : stale) write(n, "x");
    for (const char* n : kept) write(n, "x");
    // This folder and the link below have matching names, so only their type can save them.
    fs::create_directory(file("folder.tmp-abcdef"));
    fs::create_symlink(file("Image_Save.png"), file("link.tmp-abcdef"));

    FileUtils::instance().removeStaleTemporaries(dir, "Image_Save.png");
    EXPECT_FALSE(fs::exists(file(stale[0])));
    EXPECT_TRUE(fs::exists(file(stale[1]))) << "only the named file's temporaries";

    FileUtils::instance().setWritablePath(dir);  // a launch: every stale temporary goes
    // The instance is shared between tests, so it should not keep a path that TearDown deletes.
    FileUtils::instance().setWritablePath("");
    for (const char* n : stale) EXPECT_FALSE(fs::exists(file(n))) << n;
    for (const char* n : kept) EXPECT_TRUE(fs::exists(file(n))) << n;
    EXPECT_TRUE(fs::is_directory(file("folder.tmp-abcdef")));
    EXPECT_TRUE(fs::is_symlink(file("link.tmp-abcdef")));
}

}  // namespace
