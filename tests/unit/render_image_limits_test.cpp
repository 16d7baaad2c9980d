// Hostile pictures: a chunk that declares gigabytes, a file far larger than any picture, a FIFO
// where a picture should be. Each fails at once, in little memory, and legitimate files with
// the same features (metadata chunks, one large data chunk) still decode.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sprig/FileUtils.h"
#include "sprig/Log.h"
#include "sprig/Ref.h"
#include "sprig/Texture.h"
#include "sprig/TextureCache.h"

using sprig::EventLog;
using sprig::FileUtils;
using sprig::Image;
using sprig::TextureCache;
namespace fs = std::filesystem;

namespace {

void put32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xff);
}

// A chunk with a correct checksum; declared, when given, replaces the length field only.
std::string chunk(const char* type, const std::string& data, int64_t declared = -1) {
    std::string s;
    put32(s, declared < 0 ? uint32_t(data.size()) : uint32_t(declared));
    const std::string body = std::string(type, 4) + data;
    s += body;
    put32(s, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return s;
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

std::string header(uint32_t w, uint32_t h) {
    std::string ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    return chunk("IHDR", ihdr);
}

// A w x h RGBA picture of one colour; extra chunks go between the header and the data, and the
// data goes in pieces of at most dataChunk bytes.
std::string picture(uint32_t w, uint32_t h, const std::string& extra = {}, size_t dataChunk = 8192,
                    bool noise = false) {
    std::string raw;
    uint32_t x = 2463534242u;
    for (uint32_t y = 0; y < h; ++y) {
        raw += '\0';
        for (uint32_t i = 0; i < w * 4; ++i) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            raw += noise ? char(x) : char(i % 4 == 3 ? 255 : 90);
        }
    }
    uLongf n = compressBound(uLong(raw.size()));
    std::string packed(n, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 6);
    packed.resize(n);
    std::string s = kSignature + header(w, h) + extra;
    for (size_t at = 0; at < packed.size(); at += dataChunk) s += chunk("IDAT", packed.substr(at, dataChunk));
    return s + chunk("IEND", "");
}

// Peak virtual memory of this process so far, in MB.
long peakVirtualMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmPeak:", 0) == 0) return std::atol(line.c_str() + 7) / 1024;
    return -1;
}

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/render_image_limits-XXXXXX";
        m_path = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// 57 bytes: the header, then a chunk that claims 2 GB and holds 16 bytes.
std::string claimsTwoGigabytes(const char* type) {
    std::string s = kSignature + header(1, 1);
    put32(s, 0x7fffffffu);
    return s + type + std::string("k\0xxxxxxxxxxxxxx", 16);
}

const char* const kHostileChunks[] = {"tEXt", "zTXt", "iTXt", "sPLT", "eXIf", "pCAL", "sCAL", "iCCP", "prVt"};

TEST(RenderImageLimits, AChunkClaimingGigabytesFailsInLittleMemory) {
    // In a fresh process, so its peak virtual size starts where its use is: libpng used to
    // allocate the declared length of these chunks before finding the bytes absent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* type : kHostileChunks) {
        const std::string png = claimsTwoGigabytes(type);
        ASSERT_EQ(png.size(), 57u);
        EXPECT_EXIT(
            {
                const long before = peakVirtualMegabytes();
                Image img;
                const bool decoded =
                    img.loadPngFromMemory(reinterpret_cast<const uint8_t*>(png.data()), png.size());
                const long grew = peakVirtualMegabytes() - before;
                std::fprintf(stderr, "decoded=%d grew=%ld MB\n", decoded, grew);
                std::_Exit(!decoded && grew < 256 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << type;
    }
}

TEST(RenderImageLimits, PicturesWithMetadataAndLargeDataChunksStillDecode) {
    struct Case {
        const char* name;
        std::string png;
    };
    const std::string text = chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(3u << 20, 'x'));
    const std::string splt = chunk("sPLT", std::string("p\0\x08", 3) + std::string(600, '\x10'));
    const Case cases[] = {
        {"3 MB of text before the data", picture(8, 8, text)},
        {"a suggested palette", picture(8, 8, splt)},
        {"an unknown private chunk", picture(8, 8, chunk("prVt", "anything"))},
        {"one 4 MB data chunk", picture(1024, 1024, "", size_t(64) << 20, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        ASSERT_TRUE(img.loadPngFromMemory(reinterpret_cast<const uint8_t*>(c.png.data()), c.png.size()));
        EXPECT_GT(img.width, 0);
        EXPECT_EQ(img.rgba.size(), size_t(img.width) * img.height * 4);
    }
}

TEST(RenderImageLimits, AFileLargerThanAnyPictureIsNotReadAtAll) {
    // A valid picture at its head, then a sparse tail: a whole read took 3 GB and seconds.
    TempDir dir;
    const std::string path = dir.file("Image_Save.png");
    const std::string png = picture(4, 4);
    writeFile(path, png);
    Image img;
    ASSERT_TRUE(img.loadPng(path));
    for (uint64_t size : {uint64_t(FileUtils::kMaxReadBytes) + 1, uint64_t(3) << 30}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(::truncate(path.c_str(), off_t(size)), 0);
        std::string why;
        EXPECT_FALSE(img.loadPng(path, &why));
        EXPECT_NE(why.find("larger than"), std::string::npos) << why;
        EXPECT_TRUE(img.rgba.empty());
        int w = 0, h = 0;
        EXPECT_TRUE(Image::pngSize(path, w, h)) << "the header alone is still read";
    }
}

TEST(RenderImageLimits, AFifoInPlaceOfAPictureIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string path = dir.file("sparkle.png");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    alarm(20);  // a read that waits for a writer would hang here: end the test instead
    Image img;
    std::string why;
    EXPECT_FALSE(img.loadPng(path, &why));
    EXPECT_EQ(why, "not a regular file");
    int w = 0, h = 0;
    EXPECT_FALSE(Image::pngSize(path, w, h));
    alarm(0);
}

// A particle system asks the cache for its texture at every spawn: a picture that failed is
// remembered, not read and decoded again each time (with a slow file that took seconds a spawn).
TEST(RenderImageLimits, APictureThatFailedIsRememberedUntilTheCacheIsEmptied) {
    TempDir dir;
    const std::string oldRoot = FileUtils::instance().assetRoot();
    FileUtils::instance().setAssetRoot(dir.file(""));
    std::vector<std::string> log;
    EventLog::instance().resetAssetReports();
    EventLog::instance().setSink([&](const std::string& l) { log.push_back(l); });
    TextureCache& cache = TextureCache::instance();
    cache.removeAllTextures();

    writeFile(dir.file("sparkle.png"), claimsTwoGigabytes("tEXt"));
    for (int spawn = 0; spawn < 3; ++spawn) EXPECT_EQ(cache.addImage("sparkle.png"), nullptr);
    // Were it decoded again, the good picture now in its place would load.
    writeFile(dir.file("sparkle.png"), picture(4, 4));
    EXPECT_EQ(cache.addImage("sparkle.png"), nullptr);
    cache.prefetch({"sparkle.png"});
    EXPECT_EQ(cache.prefetchedCount(), 0u) << "a failed picture is not decoded ahead either";
    EXPECT_EQ(cache.addImage("sparkle.png"), nullptr);
    ASSERT_EQ(log.size(), 2u) << "one report and one line";
    EXPECT_NE(log[1].find("ASSET: cannot read image sparkle.png"), std::string::npos) << log[1];

    cache.removeAllTextures();  // a purge starts afresh
    EXPECT_NE(cache.addImage("sparkle.png"), nullptr);

    cache.removeAllTextures();
    sprig::AutoreleasePool::instance().drain();
    EventLog::instance().setSink(nullptr);
    EventLog::instance().resetAssetReports();
    FileUtils::instance().setAssetRoot(oldRoot);
}

}  // namespace
