// Fault injection: the game played through every scene of tests/soak/scenes.txt with one thing
// broken at a time: an asset of each kind missing, truncated or corrupt; the writable folder
// read-only or full; a host that lacks one of its static methods; no network at all. Whatever
// breaks, the run ends normally, reports a broken asset once by name, and plays on as far as the
// broken piece allows.
#include <fcntl.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../common/HostilePlists.h"
#include "GameRun.h"

using scenario::GameRun;
using scenario::RunOptions;
using scenario::TempDir;

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// The scenes and their routes, as every reliability gate reads them
// ---------------------------------------------------------------------------------------------

struct SceneRoute {
    std::string name;
    std::vector<std::string> commands;
};

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

const std::vector<SceneRoute>& scenes() {
    static const std::vector<SceneRoute> table = [] {
        std::vector<SceneRoute> out;
        std::ifstream in(std::string(MT_SOURCE_DIR) + "/tests/soak/scenes.txt");
        std::string line;
        while (std::getline(in, line)) {
            line = trimmed(line);
            if (line.empty() || line[0] == '#') continue;
            size_t sp = line.find_first_of(" \t");
            SceneRoute r{line.substr(0, sp), {}};
            std::stringstream rest(sp == std::string::npos ? "" : line.substr(sp));
            std::string part;
            while (std::getline(rest, part, ';')) {
                part = trimmed(part);
                if (part.empty()) continue;
                if (part[0] == '@') {
                    for (const SceneRoute& earlier : out)
                        if (earlier.name == part.substr(1))
                            r.commands.insert(r.commands.end(), earlier.commands.begin(),
                                              earlier.commands.end());
                } else {
                    r.commands.push_back(part);
                }
            }
            out.push_back(std::move(r));
        }
        return out;
    }();
    return table;
}

// The scenes on the road: those whose route reaches them without a harness jump (start-scene).
// The tour below passes through all of them; a scene only a jump reaches (the band-aid picker on
// its own) is walked by its own route in the soak.
std::vector<SceneRoute> roadScenes() {
    std::vector<SceneRoute> out;
    for (const SceneRoute& r : scenes()) {
        bool jumps = false;
        for (const std::string& c : r.commands) jumps = jumps || c.rfind("start-scene", 0) == 0;
        if (!jumps) out.push_back(r);
    }
    return out;
}

// The route of the last scene, which passes through the ones above it, then time to settle.
// roadOnly stops at the first harness jump (start-scene), which reaches its scene whatever is
// broken on the road before it.
std::string tourScript(const std::string& before = "", bool roadOnly = false) {
    std::string s = before;
    for (const std::string& c : scenes().back().commands) {
        if (roadOnly && c.rfind("start-scene", 0) == 0) break;
        s += c + "\n";
    }
    return s + "wait 1\n";
}

std::vector<std::string> scenesEntered(const GameRun& run) {
    std::vector<std::string> r;
    for (const auto& l : run.lines("scene")) r.push_back(l.detail);
    return r;
}

bool entered(const GameRun& run, const std::string& scene) {
    for (const std::string& s : scenesEntered(run))
        if (s == scene) return true;
    return false;
}

// The run ended by itself, with no sanitizer report.
::testing::AssertionResult endedCleanly(const GameRun& run) {
    if (run.status != 0) return ::testing::AssertionFailure() << "exit status " << run.status;
    for (const char* bad : {"runtime error:", "AddressSanitizer", "LeakSanitizer"})
        if (run.err.find(bad) != std::string::npos)
            return ::testing::AssertionFailure() << "sanitizer: " << bad;
    if (!run.problems.empty()) return ::testing::AssertionFailure() << run.problems.front();
    return ::testing::AssertionSuccess();
}

int countLines(const GameRun& run, const std::string& kind, const std::string& detail) {
    int n = 0;
    for (const auto& l : run.lines(kind)) n += l.detail == detail;
    return n;
}

// A stand-in for the game binary that sets the stage, then runs the game with the same arguments.
class Wrapper {
public:
    explicit Wrapper(const std::string& body) : m_path(m_dir.path() + "/game") {
        std::ofstream(m_path) << "#!/bin/sh\n"
                              << "GAME='" << MT_GAME_BINARY << "'\n"
                              << body;
        ::chmod(m_path.c_str(), 0755);
        const char* old = std::getenv("MT_GAME_BINARY");
        if (old) m_old = old;
        ::setenv("MT_GAME_BINARY", m_path.c_str(), 1);
    }
    ~Wrapper() {
        if (m_old)
            ::setenv("MT_GAME_BINARY", m_old->c_str(), 1);
        else
            ::unsetenv("MT_GAME_BINARY");
    }

private:
    TempDir m_dir;
    std::string m_path;
    std::optional<std::string> m_old;
};

bool haveTool(const char* probe) {
    return std::system((std::string(probe) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A run held to a memory ceiling: hostile input must fail in bounded memory, not merely fail in
// the end. Release builds run the game under a limit on its address space; a sanitizer build
// reserves its shadow memory up front, so there its allocator's own limits stand in (a resident
// size past the ceiling, or any one allocation over half of it, ends the run with a report).
class MemoryCeiling {
public:
    static constexpr long kMegabytes = 2048;
    MemoryCeiling()
        : m_wrap(
#if defined(__SANITIZE_ADDRESS__)
              "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=" +
              std::to_string(kMegabytes) + ":max_allocation_size_mb=" + std::to_string(kMegabytes / 2) +
              ":allocator_may_return_null=0\"\n"
#else
              "ulimit -v " + std::to_string(kMegabytes * 1024) +
              " || exit 96\n"
#endif
              "exec \"$GAME\" \"$@\"\n") {
    }

private:
    Wrapper m_wrap;
};

// ---------------------------------------------------------------------------------------------
// A copy of the asset pack with one file broken
// ---------------------------------------------------------------------------------------------

enum class Fault { Missing, Truncated, Corrupt };

const char* faultName(Fault f) {
    switch (f) {
        case Fault::Missing:
            return "missing";
        case Fault::Truncated:
            return "truncated";
        case Fault::Corrupt:
            return "corrupt";
    }
    return "?";
}

// Links to every file of the build's pack (cheap), with the broken file a real file of its own.
class BrokenPack {
public:
    BrokenPack(const std::string& asset, Fault fault) {
        for (const auto& e : fs::directory_iterator(MT_ASSET_DIR)) {
            const std::string name = e.path().filename().string();
            if (name == asset) continue;
            fs::create_symlink(e.path(), fs::path(m_dir.path()) / name);
        }
        if (fault == Fault::Missing) return;
        std::ifstream in(std::string(MT_ASSET_DIR) + "/" + asset, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GT(bytes.size(), 64u) << asset << " is not in the pack";
        if (fault == Fault::Truncated) {
            bytes.resize(bytes.size() / 3);  // a download or copy cut short
        } else {
            // The format's header stays, so the decoder gets past its first check; the rest is noise.
            uint32_t x = 2463534242u;
            for (size_t i = 16; i < bytes.size(); ++i) {
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                bytes[i] = char(x);
            }
        }
        std::ofstream(fs::path(m_dir.path()) / asset, std::ios::binary) << bytes;
    }
    const std::string& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
};

struct AssetCase {
    const char* asset;
    // The scene the game can still reach with the asset broken; empty: every scene.
    const char* reaches;
    // Whether a broken (present but unreadable) file is noticed: headless runs have no audio
    // device, so clips are only looked up, never decoded.
    bool brokenIsNoticed;
    // A font file the system has under the same name stands in for a missing asset unreported.
    bool systemMayStandIn = false;
    // Played before the tour: for an asset the road itself never asks for.
    const char* before = "";
};

// The tour's high five saves a picture, so the paint scene it reaches never needs its fallback:
// the fallback's row paints first in a paint scene jumped to before any picture was saved.
constexpr const char* kPaintWithNoSavedPicture =
    "start-scene Design\nframes 2\ndrag 20 440 300 300 0.1 1\nstart-scene HelloWorld\n";

const AssetCase kAssets[] = {
    {"main_bg.png", "", true},                       // title and selection background
    {"MELLOWTUSK.png", "HelloWorld", true},          // the title image; the play button hangs from it
    {"Male-1.png", "", true},                        // the story card's picture
    {"Char1_Face.png", "", true},                    // stage 1
    {"main_screen_particale.plist", "", true},       // title and selection sparkles
    {"Fire_Particals.plist", "", true},              // stage 1's food menu
    {"BG.m4a", "", false},                           // the music, from launch
    {"whale.m4a", "", false},                        // the voice of the pick
    {"RobotoCondensed-Italic.ttf", "", true, true},  // the story card's text
    // the paint scene's picture when none was saved
    {"Background_Drawing.png", "", true, false, kPaintWithNoSavedPicture},
    {"Main_Brush_1.png", "", true},          // the paint scene's first brush
    {"playarea_giveme_hand.png", "", true},  // the high five's hand
};

struct AssetFault {
    AssetCase asset;
    Fault fault;
};

void PrintTo(const AssetFault& c, std::ostream* os) { *os << c.asset.asset << " " << faultName(c.fault); }

bool systemHasFontFile(const std::string& name) {
    std::error_code ec;
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"})
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename() == name) return true;
    return false;
}

std::string caseName(const ::testing::TestParamInfo<AssetFault>& info) {
    std::string n = std::string(info.param.asset.asset) + "_" + faultName(info.param.fault);
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

std::vector<AssetFault> allAssetFaults() {
    std::vector<AssetFault> v;
    for (const AssetCase& a : kAssets)
        for (Fault f : {Fault::Missing, Fault::Truncated, Fault::Corrupt}) v.push_back({a, f});
    return v;
}

class BrokenAsset : public ::testing::TestWithParam<AssetFault> {};

TEST_P(BrokenAsset, IsReportedOnceAndTheGamePlaysOn) {
    const AssetFault& c = GetParam();
    BrokenPack pack(c.asset.asset, c.fault);
    GameRun run = scenario::play(tourScript(c.asset.before, *c.asset.reaches), {"--assets", pack.path()});
    ASSERT_TRUE(endedCleanly(run)) << run;

    const std::string name = c.asset.asset;
    const int reports = countLines(run, "asset-missing", name);
    const bool mustReport = c.fault == Fault::Missing ? !(c.asset.systemMayStandIn && systemHasFontFile(name))
                                                      : c.asset.brokenIsNoticed;
    if (mustReport)
        EXPECT_EQ(reports, 1) << run;
    else
        EXPECT_LE(reports, 1) << run;
    for (const auto& l : run.lines("asset-missing"))
        EXPECT_EQ(l.detail.rfind(name, 0), 0u) << "only the broken asset is reported: " << l.detail;
    if (c.fault != Fault::Missing && c.asset.brokenIsNoticed) {
        bool named = false;
        for (const auto& l : run.lines("log")) named = named || l.detail.find(name) != std::string::npos;
        EXPECT_TRUE(named) << "a log line should say what is wrong with " << name << "\n" << run;
    }

    if (*c.asset.reaches) {
        ASSERT_FALSE(scenesEntered(run).empty()) << run;
        EXPECT_EQ(scenesEntered(run).back(), c.asset.reaches) << run;
    } else {
        for (const SceneRoute& s : roadScenes())
            EXPECT_TRUE(entered(run, s.name)) << s.name << " not reached\n" << run;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenAsset, ::testing::ValuesIn(allAssetFaults()), caseName);

TEST(Faults, TheWholePackTourReachesEverySceneAndReportsNothing) {
    // The baseline the cases above are measured against.
    GameRun run = scenario::play(tourScript());
    ASSERT_TRUE(endedCleanly(run)) << run;
    for (const SceneRoute& s : roadScenes())
        EXPECT_TRUE(entered(run, s.name)) << s.name << " not reached\n" << run;
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
}

// ---------------------------------------------------------------------------------------------
// Hostile files in the pack: built to exhaust the stack or the memory of whatever reads them
// ---------------------------------------------------------------------------------------------

std::string packFile(const std::string& name) {
    std::ifstream in(std::string(MT_ASSET_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using hostile::deepBinaryPlist;
using hostile::deepXmlPlist;

// One short clip of the pack over and over: a few megabytes that decode to many minutes.
std::string endlessClip() {
    const std::string one = packFile("Thank_You.mp3");
    std::string s;
    while (s.size() < (6u << 20)) s += one;
    return s;
}

uint32_t crc32Of(const char* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= static_cast<unsigned char>(p[i]);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// 57 bytes: a PNG's signature and header, then a chunk of the given type that claims 2 GB.
std::string pngClaimingTwoGigabytes(const char* type) {
    std::string s("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00\x00",
                  29);
    const uint32_t crc = crc32Of(s.data() + 12, 17);
    for (int i = 3; i >= 0; --i) s += char((crc >> (8 * i)) & 0xff);
    return s + std::string("\x7f\xff\xff\xff", 4) + type + std::string("k\0xxxxxxxxxxxxxx", 16);
}

struct HostileCase {
    const char* name;
    const char* asset;
    std::string (*bytes)();
    const char* reason;       // in the log line that names the asset
    bool decodesSound;        // played through the real sound device (it plays to nowhere)
    uint64_t sparseSize = 0;  // the file is then grown to this size, with nothing stored
};

const HostileCase kHostile[] = {
    {"deep_xml_particles", "main_screen_particale.plist", [] { return deepXmlPlist(100000); }, "larger than",
     false},
    {"deep_binary_particles", "Fire_Particals.plist", [] { return deepBinaryPlist(100000); }, "objects",
     false},
    // 239 bytes that a node per reference expands to 2^29 nodes.
    {"shared_binary_particles", "Fire_Particals.plist", [] { return hostile::sharedBinaryPlist(29); },
     "nodes", false},
    {"endless_music", "BG.m4a", endlessClip, "more than", true},
    // Chunks whose declared length libpng would allocate before reading.
    {"png_text_claims_2gb", "main_bg.png", [] { return pngClaimingTwoGigabytes("tEXt"); }, "decoder", false},
    {"png_ztxt_claims_2gb", "Male-1.png", [] { return pngClaimingTwoGigabytes("zTXt"); }, "decoder", false},
    {"png_splt_claims_2gb", "Char1_Face.png", [] { return pngClaimingTwoGigabytes("sPLT"); }, "decoder",
     false},
    // A whole picture at the head of 3 GB: far beyond any picture, so not read at all.
    {"png_in_3gb_file", "main_bg.png", [] { return packFile("main_bg.png"); }, "larger than", false,
     uint64_t(3) << 30},
};

class HostileAsset : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileAsset, IsRefusedWithOneLineAndTheGamePlaysOn) {
    const HostileCase& c = GetParam();
    BrokenPack pack(c.asset, Fault::Missing);
    const fs::path file = fs::path(pack.path()) / c.asset;
    std::ofstream(file, std::ios::binary) << c.bytes();
    if (c.sparseSize) fs::resize_file(file, c.sparseSize);
    MemoryCeiling ceiling;
    RunOptions o;
    o.args = {"--assets", pack.path()};
    if (c.decodesSound) o.env = {{"MT_HEADLESS_SOUND", "sdl"}, {"SDL_AUDIODRIVER", "dummy"}};
    GameRun run = scenario::play(tourScript(), o);
    ASSERT_TRUE(endedCleanly(run)) << run;
    int named = 0;
    for (const auto& l : run.lines("log"))
        named += l.detail.find(c.asset) != std::string::npos && l.detail.find(c.reason) != std::string::npos;
    EXPECT_EQ(named, 1) << "one log line should name " << c.asset << " and say \"" << c.reason << "\"\n"
                        << run;
    for (const SceneRoute& s : roadScenes())
        EXPECT_TRUE(entered(run, s.name)) << s.name << " not reached\n" << run;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileAsset, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// An opaque RGB PNG of w x h, written row by row (the file stays small: one colour compresses).
bool writeFlatPng(const std::string& path, uint32_t w, uint32_t h) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, f);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(size_t(w) * 3, 0x80);
        for (uint32_t y = 0; y < h; ++y) png_write_row(png, row.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 && ok;
}

// Peak resident memory of the children waited for so far: the game run of this test.
long childPeakMegabytes() {
    struct rusage u {};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_maxrss / 1024;
}

TEST(Faults, PicturesAtTheSizeCapStayWithinTheTextureBudget) {
    // Every picture of the pack at the largest size a picture may have (64 MB decoded each): a
    // few fit the texture cache's budget, the rest are refused before they are decoded.
    TempDir dir;
    const std::string huge = dir.path() + "/huge.png";
    ASSERT_TRUE(writeFlatPng(huge, 4096, 4096));
    TempDir pack;
    for (const auto& e : fs::directory_iterator(MT_ASSET_DIR)) {
        const fs::path name = e.path().filename();
        fs::create_symlink(name.extension() == ".png" ? fs::path(huge) : e.path(),
                           fs::path(pack.path()) / name);
    }
    GameRun run = scenario::play(tourScript(), {"--assets", pack.path()});
    ASSERT_TRUE(endedCleanly(run)) << run;
    ASSERT_FALSE(scenesEntered(run).empty()) << run;

    std::map<std::string, int> refused;
    for (const auto& l : run.lines("log"))
        if (l.detail.find("does not fit the texture budget") != std::string::npos) ++refused[l.detail];
    EXPECT_FALSE(refused.empty()) << run;
    for (const auto& [line, n] : refused) EXPECT_EQ(n, 1) << line;
        // Unbounded, the title and the selection alone would hold over 800 MB of pictures.
#if defined(__SANITIZE_ADDRESS__)
    const long limit = 1536;  // the sanitizer's shadow and quarantine on top
#else
    const long limit = 640;
#endif
    EXPECT_LT(childPeakMegabytes(), limit) << run;
}

// A host that floods the game with one message in one frame: the game changes scene once, as for
// one message, instead of building a scene per copy.
TEST(Faults, AFloodOfHostMessagesInOneFrameChangesTheSceneOnce) {
    std::string script;
    for (const SceneRoute& r : scenes())
        if (r.name == "Playarea1")
            for (const std::string& c : r.commands) script += c + "\n";
    ASSERT_FALSE(script.empty()) << "no route to Playarea1 in scenes.txt";
    script += "expect-scene Playarea1\n";
    for (int i = 0; i < 100000; ++i) script += "host {\"calling_method_name\":\"ChangeLabelSelector\"}\n";
    script += "wait 2\nexpect-scene Lvel_screen\n";
    GameRun run = scenario::play(script, {"--host-back", "ignore"});
    ASSERT_TRUE(endedCleanly(run)) << run;
    int handled = 0, changes = 0, floodLines = 0;
    bool flooded = false;
    for (const auto& l : run.log) {
        if (l.kind == "log" && l.detail == "Tested OK") ++handled, flooded = true;
        if (flooded && l.kind == "transition") ++changes;
        if (l.kind == "log" && l.detail.find("repeated messages in one frame") != std::string::npos)
            ++floodLines;
    }
    EXPECT_EQ(handled, 1) << "the handler ran once per copy";
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(floodLines, 1) << "what the flood lost is said once";
}

// ---------------------------------------------------------------------------------------------
// A host without one of its static methods
// ---------------------------------------------------------------------------------------------

class HostWithout : public ::testing::TestWithParam<const char*> {};

TEST_P(HostWithout, EveryCallIsReportedMissingAndTheGamePlaysOn) {
    const std::string method = GetParam();
    // A back key on the title first: the title asks the host for its activity then.
    GameRun run = scenario::play(tourScript("wait 1\nback\nframes 2\n"),
                                 {"--host-without", method, "--host-back", "ignore"});
    ASSERT_TRUE(endedCleanly(run)) << run;
    EXPECT_GE(countLines(run, "host", "missing " + method), 1) << run;
    EXPECT_EQ(countLines(run, "host", method), 0) << run;
    for (const SceneRoute& s : roadScenes())
        EXPECT_TRUE(entered(run, s.name)) << s.name << " not reached\n" << run;
}

INSTANTIATE_TEST_SUITE_P(Table, HostWithout,
                         ::testing::Values("mainScreenTrue", "mainScreenFalse", "showMore", "hideMore",
                                           "getInstance"));

// ---------------------------------------------------------------------------------------------
// Runs inside a namespace of their own: a read-only or full writable folder, no network
// ---------------------------------------------------------------------------------------------

// The writable folder becomes a small file system of its own holding the store from before; the
// wrapper makes it read-only or fills it, plays, and copies out what the folder then holds.
const char* const kDataFolderWrapper = R"(
data=""; prev=""
for a in "$@"; do [ "$prev" = "--data" ] && data=$a; prev=$a; done
exec unshare -m sh -c '
  data=$1; shift
  mount -t tmpfs -o size=64k tmpfs "$data" || exit 97
  cp "$MT_BEFORE"/* "$data"/
  case "$MT_MODE" in
    read-only) mount -o remount,ro "$data" || exit 98 ;;
    full) dd if=/dev/zero of="$data/.fill" bs=1k 2>/dev/null; true ;;
  esac
  "$@"; status=$?
  rm -f "$data/.fill" 2>/dev/null
  cp -a "$data"/. "$MT_AFTER"/
  exit $status' sh "$data" "$GAME" "$@"
)";

class WritableFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(WritableFolder, WritesFailWithOneLogLineAndTheOldStoreSurvives) {
    if (::geteuid() != 0 || !haveTool("unshare -m true"))
        GTEST_SKIP() << "needs root and mount namespaces (unshare -m)";
    TempDir before, after;
    const std::string old = "{\"IsSeTLanguageManually\": 1, \"LanguageTag\": 4}";
    std::ofstream(before.path() + "/UserDefault.json") << old;
    Wrapper wrap(kDataFolderWrapper);
    RunOptions o;
    // The host writes the language into the store at launch; the write cannot land.
    o.args = {"--set", "LanguageTag=8"};
    o.env = {{"MT_MODE", GetParam()}, {"MT_BEFORE", before.path()}, {"MT_AFTER", after.path()}};
    GameRun run = scenario::play(tourScript("wait 2\ndump title\n"), o);
    ASSERT_TRUE(endedCleanly(run)) << run;

    int complaints = 0;
    for (const auto& l : run.lines("log"))
        complaints += l.detail.rfind("PLATFORM: cannot write the user defaults", 0) == 0;
    EXPECT_EQ(complaints, 1) << run;
    // What was set still holds for this session: language 8 shows the Arabic title.
    EXPECT_TRUE(run.dump("title").findImage("arabik.png")) << run.dump("title");
    for (const SceneRoute& s : roadScenes())
        EXPECT_TRUE(entered(run, s.name)) << s.name << " not reached\n" << run;
    // The store from before is whole, and no temporary file was left beside it.
    EXPECT_EQ(readAll(after.path() + "/UserDefault.json"), old);
    for (const auto& e : fs::directory_iterator(after.path()))
        EXPECT_EQ(e.path().filename(), "UserDefault.json") << "left behind: " << e.path();
}

INSTANTIATE_TEST_SUITE_P(Table, WritableFolder, ::testing::Values("read-only", "full"), [](const auto& info) {
    return std::string(info.param == std::string("full") ? "full" : "read_only");
});

// The high five's capture into a folder that cannot take it: the save is reported failed once,
// the picture from before stays whole beside no temporary file, and the paint scene still opens.
class CaptureIntoFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(CaptureIntoFolder, FailsWithOneLineAndKeepsTheOldPicture) {
    if (::geteuid() != 0 || !haveTool("unshare -m true"))
        GTEST_SKIP() << "needs root and mount namespaces (unshare -m)";
    TempDir before, after;
    const std::string old = "the picture of an earlier high five";
    std::ofstream(before.path() + "/Image_Save.png") << old;
    Wrapper wrap(kDataFolderWrapper);
    RunOptions o;
    o.env = {{"MT_MODE", GetParam()}, {"MT_BEFORE", before.path()}, {"MT_AFTER", after.path()}};
    // Straight into the scene, then a touch on the hand.
    const std::string script =
        "start-scene give_me_high_five\nframes 3\nwait 1\nunits canvas\ntap 387 180\nunits points\nwait 3\n";
    GameRun run = scenario::play(script, o);
    ASSERT_TRUE(endedCleanly(run)) << run;

    const std::string saved = run.dataDir + "/Image_Save.png";
    EXPECT_EQ(countLines(run, "save", saved + " failed"), 1) << run;
    EXPECT_EQ(countLines(run, "save", saved + " ok"), 0) << run;
    EXPECT_TRUE(entered(run, "Design")) << run;
    EXPECT_EQ(readAll(after.path() + "/Image_Save.png"), old);
    for (const auto& e : fs::directory_iterator(after.path()))
        EXPECT_TRUE(e.path().filename() == "Image_Save.png" || e.path().filename() == "UserDefault.json")
            << "left behind: " << e.path();
}

INSTANTIATE_TEST_SUITE_P(Table, CaptureIntoFolder, ::testing::Values("read-only", "full"),
                         [](const auto& info) {
                             return std::string(info.param == std::string("full") ? "full" : "read_only");
                         });

// The paint scene's reading of the saved picture: only a file that decodes is shown; anything
// else gives the drawing background, with one line for a file that is there but broken.
struct SavedPictureCase {
    const char* name;
    std::optional<Fault> fault;  // none: a whole picture
    const char* shown;
    uint64_t sparseSize = 0;  // the whole picture, then nothing stored up to this size
};

class SavedPicture : public ::testing::TestWithParam<SavedPictureCase> {};

TEST_P(SavedPicture, OnlyAPictureThatDecodesIsShown) {
    const SavedPictureCase& c = GetParam();
    TempDir data;
    const std::string file = data.path() + "/Image_Save.png";
    std::string bytes = readAll(std::string(MT_ASSET_DIR) + "/main_bg.png");
    if (c.fault == Fault::Truncated) {
        bytes.resize(bytes.size() / 3);
    } else if (c.fault == Fault::Corrupt) {
        bytes = "not a picture at all";
    }
    if (c.fault != Fault::Missing) std::ofstream(file, std::ios::binary) << bytes;
    if (c.sparseSize) fs::resize_file(file, c.sparseSize);
    MemoryCeiling ceiling;
    RunOptions o;
    o.dataDir = data.path();
    o.args = {"--start-scene", "Design"};
    GameRun run = scenario::play("frames 2\nexpect-scene Design\ndump d\n", o);
    ASSERT_TRUE(endedCleanly(run)) << run;
    EXPECT_TRUE(run.dump("d").findImage(c.shown)) << run.dump("d");
    int complaints = 0;
    for (const auto& l : run.lines("log")) complaints += l.detail.rfind("PAINT: the saved picture", 0) == 0;
    EXPECT_EQ(complaints, (c.fault && c.fault != Fault::Missing) || c.sparseSize ? 1 : 0) << run;
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
    if (c.sparseSize) {
        EXPECT_EQ(fs::file_size(file), c.sparseSize) << "the reader never changes the file";
    } else if (c.fault != Fault::Missing) {
        EXPECT_EQ(readAll(file), bytes) << "the reader never changes the file";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SavedPicture,
    ::testing::Values(SavedPictureCase{"whole", std::nullopt, "Image_Save.png"},
                      SavedPictureCase{"missing", Fault::Missing, "Background_Drawing.png"},
                      SavedPictureCase{"cut_short", Fault::Truncated, "Background_Drawing.png"},
                      SavedPictureCase{"not_a_png", Fault::Corrupt, "Background_Drawing.png"},
                      // A whole picture at the head of 3 GB: a whole read took 4.2 GB
                      SavedPictureCase{"picture_in_3gb_file", std::nullopt, "Background_Drawing.png",
                                       uint64_t(3) << 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Faults, NoNetworkIsTouchedAndTheGamePlaysWithoutOne) {
    if (::geteuid() != 0 || !haveTool("unshare -n true") || !haveTool("strace -V"))
        GTEST_SKIP() << "needs root, network namespaces (unshare -n) and strace";
    TempDir trace;
    // No interface but a downed loopback, and every network call written down. The leak checker
    // cannot work under a tracer; every other run checks for leaks.
    Wrapper wrap(
        "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n"
        "exec unshare -n strace -f -qq -e trace=%network -o \"$MT_TRACE\" \"$GAME\" \"$@\"\n");
    RunOptions o;
    o.env = {{"MT_TRACE", trace.path() + "/calls"}};
    // A screenshot too, so the GL stack is up while the calls are watched.
    GameRun run = scenario::play(tourScript("wait 1\nscreenshot title.png\n"), o);
    ASSERT_TRUE(endedCleanly(run)) << run;
    for (const SceneRoute& s : roadScenes())
        EXPECT_TRUE(entered(run, s.name)) << s.name << " not reached\n" << run;
    // The only socket calls allowed are the C library's user-database lookups (the GL driver
    // asks for the home folder), which try the local name-service cache: no network, no bus,
    // no sound or display server.
    std::istringstream calls(readAll(trace.path() + "/calls"));
    std::string call;
    int lines = 0;
    while (std::getline(calls, call)) {
        ++lines;
        const bool nameService =
            call.find("socket(AF_UNIX,") != std::string::npos ||
            (call.find("connect(") != std::string::npos && call.find("/nscd/socket\"") != std::string::npos);
        EXPECT_TRUE(nameService) << "a network call: " << call;
    }
    EXPECT_LE(lines, 16) << "far more socket calls than a few user lookups";
}

// The window path under a virtual display (tools/demo/window-check.sh): traced, it must run no
// program and open no internet socket, whatever bus address it inherits; untraced, a sanitizer
// build's leak check must pass. Each run also checks that a script's quit ends a window run.
struct WindowCase {
    const char* name;
    bool traced;
    const char* environment;  // prefixed to the check's command line
};

class WindowSession : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowSession, RunsNoProgramTouchesNoNetworkAndEndsClean) {
    const WindowCase& c = GetParam();
    for (const char* tool : {"Xvfb -help", "xdotool --version", "import -version"})
        if (!haveTool(tool)) GTEST_SKIP() << "needs Xvfb, xdotool and imagemagick";
    if (c.traced && !haveTool("strace -V")) GTEST_SKIP() << "needs strace";
    TempDir out;
    const std::string game = MT_GAME_BINARY;
    const std::string cmd = std::string(c.environment) + (c.traced ? " MT_TRACE_CALLS=1 " : " ") + "bash '" +
                            MT_SOURCE_DIR + "/tools/demo/window-check.sh' '" +
                            game.substr(0, game.rfind('/')) + "' '" + out.path() + "' > '" + out.path() +
                            "/check.txt' 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string report = readAll(out.path() + "/check.txt");
    EXPECT_EQ(status, 0) << report << readAll(out.path() + "/game.out");
    EXPECT_NE(report.find("window-check: ok"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowSession,
    ::testing::Values(
        WindowCase{"traced", true, ""}, WindowCase{"leak_checked", false, ""},
        // The bus library would start dbus-launch for this address.
        WindowCase{"traced_autolaunch_bus", true, "DBUS_SESSION_BUS_ADDRESS=autolaunch:"},
        // And connect to this one over the network.
        WindowCase{"traced_tcp_bus", true, "DBUS_SESSION_BUS_ADDRESS='tcp:host=127.0.0.1,port=9'"},
        // The sound library's client would connect to this server over the network.
        WindowCase{"traced_tcp_sound_server", true, "env -u SDL_AUDIODRIVER PULSE_SERVER='tcp:127.0.0.1:9'"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Hostile files and folders around the game: a picture that fails at every use, something that
// is not a file where the store is, temporaries of a capture that was killed
// ---------------------------------------------------------------------------------------------

// The title's sparkle picture is asked for at every spawn; swapped for a file that fails, it is
// read once, not again at each spawn (two seconds of title took 21 s that way).
TEST(Faults, APictureThatFailsIsReadOnceHoweverOftenItIsAskedFor) {
    if (!haveTool("strace -V")) GTEST_SKIP() << "needs strace";
    BrokenPack pack("sparkle_star.png", Fault::Missing);
    std::ofstream(fs::path(pack.path()) / "sparkle_star.png", std::ios::binary)
        << pngClaimingTwoGigabytes("tEXt");
    TempDir trace;
    Wrapper wrap(
        "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n"
        "exec strace -f -qq -e trace=open,openat -o \"$MT_TRACE\" \"$GAME\" \"$@\"\n");
    RunOptions o;
    o.args = {"--assets", pack.path()};
    o.env = {{"MT_TRACE", trace.path() + "/calls"}};
    GameRun run = scenario::play(tourScript(), o);  // the title, the selection and the high five spawn it
    ASSERT_TRUE(endedCleanly(run)) << run;
    EXPECT_EQ(countLines(run, "asset-missing", "sparkle_star.png"), 1) << run;
    std::istringstream calls(readAll(trace.path() + "/calls"));
    std::string call;
    int opens = 0;
    while (std::getline(calls, call)) opens += call.find("/sparkle_star.png\"") != std::string::npos;
    // Its header looked at for decoding ahead, and the decode (ahead or on the spot).
    EXPECT_LE(opens, 2) << "the failed picture was read again";
}

// Something that is not a file in place of the store: never waited on, refused with one line,
// the defaults used, and never written over (nor moved).
enum class NotAFile { Fifo, Device, Socket };

class StoreInPlaceOf : public ::testing::TestWithParam<NotAFile> {};

TEST_P(StoreInPlaceOf, IsRefusedWithOneLineAndNeverWrittenOver) {
    TempDir data;
    const std::string store = data.path() + "/UserDefault.json";
    int sock = -1;
    switch (GetParam()) {
        case NotAFile::Fifo:
            ASSERT_EQ(::mkfifo(store.c_str(), 0644), 0);
            break;
        case NotAFile::Device:
            fs::create_symlink("/dev/zero", store);
            break;
        case NotAFile::Socket: {
            sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", store.c_str());
            ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            break;
        }
    }
    const auto kind = fs::symlink_status(store).type();
    RunOptions o;
    o.dataDir = data.path();
    o.args = {"--set", "IsSeTLanguageManually=1", "--set", "LanguageTag=8"};  // the launch writes the store
    GameRun run = scenario::play("wait 2\ndump title\n", o);
    if (sock >= 0) ::close(sock);
    ASSERT_TRUE(endedCleanly(run)) << run;
    int refusals = 0;
    for (const auto& l : run.lines("log"))
        refusals += l.detail.rfind("PLATFORM: the user defaults", 0) == 0 ||
                    l.detail.rfind("PLATFORM: cannot write the user defaults", 0) == 0;
    EXPECT_EQ(refusals, 1) << run;
    EXPECT_TRUE(run.dump("title").findImage("arabik.png")) << "what was set still holds for the session";
    EXPECT_EQ(fs::symlink_status(store).type(), kind) << "the store's place was written over";
    for (const auto& e : fs::directory_iterator(data.path()))
        EXPECT_EQ(e.path().filename(), "UserDefault.json") << "left behind: " << e.path();
}

INSTANTIATE_TEST_SUITE_P(Table, StoreInPlaceOf,
                         ::testing::Values(NotAFile::Fifo, NotAFile::Device, NotAFile::Socket),
                         [](const auto& info) {
                             return std::string(info.param == NotAFile::Fifo     ? "fifo"
                                                : info.param == NotAFile::Device ? "device"
                                                                                 : "socket");
                         });

// A capture killed half way leaves its temporary beside the picture; the next launch removes
// every such temporary and nothing else.
TEST(Faults, TemporariesOfAKilledCaptureGoAtTheNextLaunch) {
    TempDir data;
    const char* stale[] = {"Image_Save.png.tmp-a1B2c3", "Image_Save.png.tmp-ZZZZZZ",
                           "UserDefault.json.tmp-000aaa"};
    const char* kept[] = {"Image_Save.png",
                          "Image_Save.png.tmp-a1B2c",
                          "Image_Save.png.tmp-a1B2c3d",
                          "Image_Save.png.tmp-a1-2c3",
                          "notes.txt",
                          "Image_Save.png.tmpa1B2c3"};
    for (const char* n : stale) std::ofstream(data.path() + "/" + n) << "half a picture";
    for (const char* n : kept) std::ofstream(data.path() + "/" + n) << "the player's";
    fs::create_directory(data.path() + "/folder.tmp-abcdef");
    RunOptions o;
    o.dataDir = data.path();
    GameRun run = scenario::play("frames 2\n", o);
    ASSERT_TRUE(endedCleanly(run)) << run;
    for (const char* n : stale) EXPECT_FALSE(fs::exists(data.path() + "/" + n)) << n;
    for (const char* n : kept) EXPECT_EQ(readAll(data.path() + "/" + n), "the player's") << n;
    EXPECT_TRUE(fs::is_directory(data.path() + "/folder.tmp-abcdef"));
}

// ---------------------------------------------------------------------------------------------
// The harness's own output: a log that cannot be written, values of any length
// ---------------------------------------------------------------------------------------------

struct OutputCase {
    const char* name;
    std::string (*script)();
    std::vector<std::string> args;
    int status;
    const char* said;  // on standard error, or in the log's longest line when status is 0
};

const OutputCase kOutput[] = {
    // A failure reported as success: the run must not exit 0 with its log lost.
    {"log_on_a_full_disk",
     [] { return std::string("frames 2\n"); },
     {"--log", "/dev/full"},
     1,
     "/dev/full: cannot write the event log"},
    // A 10 MB host method name: the line naming it is cut.
    {"ten_megabyte_method_name",
     [] { return "host {\"calling_method_name\":\"" + std::string(10u << 20, 'm') + "\"}\nframes 2\n"; },
     {},
     0,
     "bytes in all]"},
    // A 50 MB script token: the error echoes it cut.
    {"fifty_megabyte_token",
     [] { return "frames " + std::string(50u << 20, '9') + "\n"; },
     {},
     2,
     "bytes in all]"},
};

class HarnessOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(HarnessOutput, FailsLoudlyAndCutsWhatIsLong) {
    const OutputCase& c = GetParam();
    RunOptions o;
    o.args = c.args;
    GameRun run = scenario::play(c.script(), o);
    EXPECT_EQ(run.status, c.status) << run.err.substr(0, 2000);
    size_t longest = 0;
    std::string longestLine;
    std::istringstream log(run.logText());
    for (std::string l; std::getline(log, l);)
        if (l.size() > longest) longest = l.size(), longestLine = l;
    EXPECT_LT(run.err.size(), 4096u) << "standard error echoes the value whole";
    EXPECT_LT(longest, 8192u) << "a log line holds the value whole";
    const std::string& where = c.status ? run.err : longestLine;
    EXPECT_NE(where.find(c.said), std::string::npos) << where.substr(0, 2000);
    if (c.status) {
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
            << "one line: " << run.err.substr(0, 2000);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HarnessOutput, ::testing::ValuesIn(kOutput),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
