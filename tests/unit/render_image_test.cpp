// PNG decoding and encoding: every colour type lands as premultiplied RGBA8, broken files fail
// cleanly, and a failed save never harms the file it would have replaced.
#include <dirent.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sprig/Texture.h"

using sprig::Image;
namespace fs = std::filesystem;

namespace {

// ---- Fixture PNGs, encoded here so every colour type and bit depth can be covered ----

struct PngSpec {
    uint32_t w, h;
    int colorType, depth;
    // Even with this set, rows holds the plain full picture: png_write_image splits it into the
    // Adam7 passes itself.
    bool interlaced;
    std::vector<uint8_t> rows;  // packed rows as PNG stores them, top first
    std::vector<png_color> palette;
    // May be shorter than the palette; colours past its end are opaque. The palette-trns case
    // gives {128} for two colours, so index 1 decodes with alpha 255.
    std::vector<uint8_t> trnsAlpha;  // palette transparency
    // The other form of tRNS, for pictures without a palette: pixels equal to trnsColor become
    // transparent. trnsColor is ignored while this is false.
    bool trnsColorKey = false;
    png_color_16 trnsColor{};
};

// libpng's write callback. The io pointer is the vector that encodeInto hands to png_set_write_fn,
// so the file grows in memory piece by piece.
void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Does nothing, but has to exist: given a null flush callback, libpng falls back to its stdio one,
// which would take the vector for a FILE*.
void noFlush(png_structp) {}

// C-style on purpose: only trivially destructible locals between setjmp and libpng's calls.
bool encodeInto(const PngSpec* s, png_bytepp rows, std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a nonzero value, from whichever call below
    // failed. Both ways out of the function destroy the two structs.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, noFlush);
    png_set_IHDR(png, info, s->w, s->h, s->depth, s->colorType,
                 s->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s->palette.empty()) png_set_PLTE(png, info, s->palette.data(), int(s->palette.size()));
    if (!s->trnsAlpha.empty())
        png_set_tRNS(png, info, s->trnsAlpha.data(), int(s->trnsAlpha.size()), nullptr);
    if (s->trnsColorKey) png_set_tRNS(png, info, nullptr, 0, &s->trnsColor);
    // Writes the header together with the palette and transparency set above, so those calls must
    // come before this one.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<uint8_t> encode(const PngSpec& s) {
    // Rows are whole bytes of equal length, and h must not be zero. For palette4, three 4-bit
    // pixels take 12 bits, padded to 2 bytes, and 2 / 1 row gives 2.
    size_t rowBytes = s.rows.size() / s.h;
    std::vector<png_bytep> rows(s.h);
    // libpng wants non-const row pointers and the spec is const, so they point into this copy,
    // which has to outlive the encodeInto call.
    std::vector<uint8_t> data = s.rows;
    for (uint32_t y = 0; y < s.h; ++y) rows[y] = data.data() + y * rowBytes;
    std::vector<uint8_t> out;
    // Does not stop the caller: after a failure the test is marked failed and goes on with
    // whatever bytes were written so far.
    EXPECT_TRUE(encodeInto(&s, rows.data(), &out));
    return out;
}

// A file that cannot be opened reads as an empty vector, so a target lost by a failed save shows
// up as a difference from its old bytes.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The stream closes on return, so the caller can load the file right
// away.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Premultiplication written independently of the code under test.
uint8_t premul(int c, int a) { return uint8_t(std::lround(c * a / 255.0)); }

class TempDir {
public:
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/render_image_test-XXXXXX";
        m_path = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        // A test may leave the folder read-only, and then its entries could not be deleted. The
        // error_code overloads keep the destructor from throwing on file system errors.
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }
    // Leftover temporaries from a failed save.
    std::vector<std::string> entries() const {
        // Names come in no particular order, and subfolders are listed but not entered. Compare
        // the whole list only where one entry is expected, otherwise its size.
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(m_path)) names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string m_path;
};

// ---- Decoding ----

struct DecodeCase {
    const char* name;
    PngSpec spec;
    std::vector<uint8_t> expected;  // premultiplied RGBA, top row first
};

// The order matters at the front: LoadsFromFileAndFailsOnMissingFile takes element 0 as its sample
// picture.
std::vector<DecodeCase> decodeCases() {
    std::vector<DecodeCase> cases;
    cases.push_back({"rgb8",
                     {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 200, 100, 50}, {}, {}},
                     {10, 20, 30, 255, 200, 100, 50, 255}});
    // At alpha 128 the colour 200, 100, 50 becomes 100, 50, 25. The second pixel is white with
    // alpha 0, and its colour must vanish as well.
    cases.push_back({"rgba8",
                     {2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {200, 100, 50, 128, 255, 255, 255, 0}, {}, {}},
                     {premul(200, 128), premul(100, 128), premul(50, 128), 128, 0, 0, 0, 0}});
    cases.push_back({"gray8",
                     {1, 2, PNG_COLOR_TYPE_GRAY, 8, false, {77, 200}, {}, {}},
                     {77, 77, 77, 255, 200, 200, 200, 255}});
    // 200 * 51 / 255 is exactly 40, so all three colour channels are 40 with alpha 51.
    cases.push_back({"gray-alpha8",
                     {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {200, 51}, {}, {}},
                     {premul(200, 51), premul(200, 51), premul(200, 51), 51}});
    // The first pixel sits in the highest bit: 0x80 is a 1 and then a 0, widened to 255 and 0. The
    // other six bits are padding.
    cases.push_back(
        {"gray1", {2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0x80}, {}, {}}, {255, 255, 255, 255, 0, 0, 0, 255}});
    cases.push_back({"palette-trns",
                     {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1}, {{255, 0, 0}, {0, 0, 255}}, {128}},
                     {128, 0, 0, 128, 0, 0, 255, 255}});
    cases.push_back(
        {"palette4",
         {3, 1, PNG_COLOR_TYPE_PALETTE, 4, false, {0x21, 0x00}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {}},
         {7, 8, 9, 255, 4, 5, 6, 255, 1, 2, 3, 255}});
    // 0x8080 scales to 128 whether 16-bit samples are rounded or truncated.
    cases.push_back(
        {"rgba16",
         {1, 1, PNG_COLOR_TYPE_RGBA, 16, false, {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0xFF, 0xFF}, {}, {}},
         {255, 128, 0, 255}});
    DecodeCase key{"rgb8-colour-key",
                   {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 40, 50, 60}, {}, {}},
                   {0, 0, 0, 0, 40, 50, 60, 255}};
    // Set by hand because the initialiser above stops before the colour key. The first pixel, 10,
    // 20, 30, matches it exactly, so it gets alpha 0 and premultiplies to all zeros.
    key.spec.trnsColorKey = true;
    key.spec.trnsColor.red = 10;
    key.spec.trnsColor.green = 20;
    key.spec.trnsColor.blue = 30;
    cases.push_back(key);
    // Adam7 scatters a 3x3 image over several passes; every pixel must land in its place.
    std::vector<uint8_t> rows, expected;
    for (int i = 0; i < 9; ++i) {
        // With i up to 8 the channels reach 160 and go down to 95, so nothing wraps and all nine
        // pixels differ. A misplaced one cannot go unnoticed.
        uint8_t px[3] = {uint8_t(i * 20), uint8_t(255 - i * 20), uint8_t(i)};
        rows.insert(rows.end(), px, px + 3);
        expected.insert(expected.end(), {px[0], px[1], px[2], 255});
    }
    cases.push_back({"rgb8-interlaced", {3, 3, PNG_COLOR_TYPE_RGB, 8, true, rows, {}, {}}, expected});
    return cases;
}

TEST(RenderImage, DecodesEveryColourTypeToPremultipliedRgba) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> png = encode(c.spec);
        Image img;
        ASSERT_TRUE(img.loadPngFromMemory(png.data(), png.size()));
        EXPECT_EQ(img.width, int(c.spec.w));
        EXPECT_EQ(img.height, int(c.spec.h));
        EXPECT_TRUE(img.premultiplied);
        EXPECT_EQ(img.rgba, c.expected);
    }
}

TEST(RenderImage, LoadsFromFileAndFailsOnMissingFile) {
    TempDir dir;
    DecodeCase c = decodeCases()[0];
    writeFile(dir.file("a.png"), encode(c.spec));
    Image img;
    ASSERT_TRUE(img.loadPng(dir.file("a.png")));
    EXPECT_EQ(img.rgba, c.expected);
    // Reuses the image that was just loaded, so the two checks below show that a failed load drops
    // the old picture.
    EXPECT_FALSE(img.loadPng(dir.file("missing.png")));
    EXPECT_EQ(img.width, 0);
    EXPECT_TRUE(img.rgba.empty());
    EXPECT_FALSE(img.loadPng(dir.path()));  // a folder is not a picture
}

TEST(RenderImage, BrokenDataFailsCleanlyAndClearsTheImage) {
    // A noisy picture so the pixel data spans several reads.
    PngSpec spec{16, 16, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}};
    for (int i = 0; i < 16 * 16 * 4; ++i) spec.rows.push_back(uint8_t(i * 37 + (i >> 3)));
    const std::vector<uint8_t> good = encode(spec);
    // Ensures that the middle of the file lies past the 33 bytes of signature and header and
    // inside the pixel data, which the half cut and the flipped byte rely on.
    ASSERT_GT(good.size(), 100u);

    struct Broken {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Broken> cases;
    // The cuts follow the PNG layout: nothing, inside the 8-byte signature, just after it, inside
    // the header chunk, just after that chunk (8 + 25 = 33), amid the pixel data, and one byte
    // short of the end. The last one requires the loader to read through the closing chunk.
    for (size_t cut :
         {size_t(0), size_t(7), size_t(8), size_t(20), size_t(33), good.size() / 2, good.size() - 1})
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(cut))});
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x5A;  // inside the pixel data: its checksum no longer matches
    cases.push_back({"corrupt-data", flipped});
    std::vector<uint8_t> badHeader = good;
    // Offset 16 is the top byte of the big-endian width, after the 8-byte signature, 4-byte length
    // and 4-byte chunk type. Width 16 turns into 0xFF000010.
    badHeader[16] = 0xFF;  // width far beyond any limit
    cases.push_back({"absurd-size", badHeader});
    cases.push_back({"not-a-png", std::vector<uint8_t>(200, 'x')});

    for (const Broken& b : cases) {
        SCOPED_TRACE(std::string(b.name) + " size " + std::to_string(b.bytes.size()));
        Image img;
        // Fills the image first, since an empty one would pass the checks below even if a failed
        // load cleared nothing.
        ASSERT_TRUE(img.loadPngFromMemory(good.data(), good.size()));
        EXPECT_FALSE(img.loadPngFromMemory(b.bytes.data(), b.bytes.size()));
        EXPECT_EQ(img.width, 0);
        EXPECT_EQ(img.height, 0);
        EXPECT_TRUE(img.rgba.empty());
    }
}

// ---- Encoding ----

TEST(RenderImage, RgbaRoundTripIsStableForEveryColourAndAlpha) {
    // One pixel per (colour, alpha) pair: premultiplying, un-premultiplying on save and
    // premultiplying again on load must give back exactly the premultiplied values.
    PngSpec spec{256, 256, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}};
    // Alpha picks the row and colour the column, which is why the pixel for a pair is found at (a
    // * 256 + c) * 4 below.
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            spec.rows.insert(spec.rows.end(), {uint8_t(c), uint8_t(255 - c), 7, uint8_t(a)});
    std::vector<uint8_t> png = encode(spec);
    Image first;
    ASSERT_TRUE(first.loadPngFromMemory(png.data(), png.size()));
    // Both steps hit 0 and 255 exactly (15 * 17 and 51 * 5), so the extremes are among the
    // samples. The comparison after reloading covers all pixels.
    for (int a = 0; a < 256; a += 17)
        for (int c = 0; c < 256; c += 5) {
            const uint8_t* p = &first.rgba[(size_t(a) * 256 + c) * 4];
            ASSERT_EQ(p[0], premul(c, a)) << "c=" << c << " a=" << a;
            ASSERT_EQ(p[1], premul(255 - c, a)) << "c=" << c << " a=" << a;
        }

    TempDir dir;
    // Only premultiplied values can survive the trip. Colour 200 at alpha 1 premultiplies to 1,
    // whose straight value is 255 and not 200, yet 255 premultiplies to 1 again.
    ASSERT_TRUE(first.savePng(dir.file("rt.png"), true));
    Image second;
    ASSERT_TRUE(second.loadPng(dir.file("rt.png")));
    EXPECT_EQ(second.width, 256);
    EXPECT_EQ(second.height, 256);
    EXPECT_EQ(second.rgba, first.rgba);

    // The file holds straight alpha: opaque pixels come back exactly as they were drawn.
    Image straight;
    straight.width = 2;
    straight.height = 1;
    straight.premultiplied = true;
    straight.rgba = {100, 50, 25, 128, 9, 8, 7, 255};
    ASSERT_TRUE(straight.savePng(dir.file("st.png"), true));
    std::vector<uint8_t> bytes = readFile(dir.file("st.png"));
    // Reads the file through libpng's simplified API, because Image would premultiply on load and
    // hide what is really stored.
    png_image raw{};
    raw.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&raw, bytes.data(), bytes.size()));
    // At this point format still describes the file itself. The assignment below replaces it with
    // the layout wanted for the output, so the check has to come first.
    EXPECT_EQ(raw.format & PNG_FORMAT_FLAG_ALPHA, PNG_FORMAT_FLAG_ALPHA);
    raw.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(raw));
    ASSERT_TRUE(png_image_finish_read(&raw, nullptr, px.data(), 0, nullptr));
    // Straight values are rounded, not cut off: 100 * 255 / 128 is 199.2, 50 gives 99.6 and so
    // 100, and 25 gives 49.8 and so 50.
    EXPECT_EQ(px, (std::vector<uint8_t>{199, 100, 50, 128, 9, 8, 7, 255}));
}

TEST(RenderImage, RgbSaveDropsAlphaAsIfOverBlack) {
    struct Case {
        const char* name;
        bool premultiplied;
        std::vector<uint8_t> rgba;
        std::vector<uint8_t> expected;  // as loaded back: opaque
    };
    // Premultiplied colour already is the result over black and is stored as it stands. Straight
    // colour must be multiplied first: 200 and 100 at alpha 128 become 100 and 50.
    const Case cases[] = {
        {"opaque", true, {10, 20, 30, 255}, {10, 20, 30, 255}},
        {"premultiplied-half", true, {100, 50, 0, 128}, {100, 50, 0, 255}},
        {"straight-half", false, {200, 100, 0, 128}, {premul(200, 128), premul(100, 128), 0, 255}},
        {"transparent", true, {0, 0, 0, 0}, {0, 0, 0, 255}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        img.width = img.height = 1;
        img.premultiplied = c.premultiplied;
        img.rgba = c.rgba;
        ASSERT_TRUE(img.savePng(dir.file("rgb.png"), false));
        std::vector<uint8_t> bytes = readFile(dir.file("rgb.png"));
        ASSERT_GT(bytes.size(), 26u);
        // Offset 25 is the 8-byte signature, 8 bytes of chunk length and type, 4 each of width and
        // height, and 1 of bit depth.
        EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_RGB);  // IHDR colour type byte
        Image back;
        ASSERT_TRUE(back.loadPng(dir.file("rgb.png")));
        EXPECT_EQ(back.rgba, c.expected);
    }
}

TEST(RenderImage, SaveRejectsImagesWithoutPixels) {
    TempDir dir;
    Image empty;
    EXPECT_FALSE(empty.savePng(dir.file("e.png"), true));
    Image lying;
    lying.width = 4;
    lying.height = 4;
    // A 4 x 4 RGBA picture needs 64 bytes, so trusting width and height would read past the end of
    // the buffer.
    lying.rgba.resize(8);  // fewer bytes than the size claims
    EXPECT_FALSE(lying.savePng(dir.file("e.png"), true));
    // The refusal must leave nothing behind, neither the target nor a temporary.
    EXPECT_TRUE(dir.entries().empty());
}

// Raises the file-size limit back however the test ends; writes past the limit fail with EFBIG
// instead of killing the process, which is how a full disk looks to the writer.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Must happen before the limit drops, since the default action of SIGXFSZ ends the
        // process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = m_old;
        // Lowers only the soft limit. The hard one stays, so the destructor may raise the soft
        // limit again without privileges.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler, so that no write can meet the low limit
        // with the default action in force.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

Image noisyImage(int side) {
    Image img;
    img.width = img.height = side;
    img.premultiplied = true;
    uint32_t x = 12345;
    for (int i = 0; i < side * side; ++i) {
        // The unsigned arithmetic wraps by design, and the fixed start value gives the same
        // picture on every run. The lowest byte is left out because the low bits of such a
        // generator repeat quickly.
        x = x * 1664525u + 1013904223u;  // incompressible, so the file is large
        img.rgba.insert(img.rgba.end(), {uint8_t(x >> 24), uint8_t(x >> 16), uint8_t(x >> 8), 255});
    }
    return img;
}

TEST(RenderImage, FailedSaveLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string target = dir.file("Image_Save.png");
    Image old;
    old.width = old.height = 1;
    old.rgba = {1, 2, 3, 255};
    ASSERT_TRUE(old.savePng(target, false));
    const std::vector<uint8_t> oldBytes = readFile(target);
    const Image big = noisyImage(64);

    {
        SCOPED_TRACE("disk full while writing");
        // The 64 x 64 picture carries 12288 bytes of noisy colour, far more than fits in 2048. The
        // limit lasts until the end of this block, so the checks after it run without it.
        FileSizeLimit limit(2048);
        EXPECT_FALSE(big.savePng(target, true));
    }
    EXPECT_EQ(readFile(target), oldBytes);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"Image_Save.png"});

    {
        SCOPED_TRACE("target is a folder, so the rename fails");
        fs::create_directory(dir.file("taken.png"));
        fs::path inside = fs::path(dir.file("taken.png")) / "keep";
        // A file inside keeps the folder from being empty, and finding it afterwards shows that
        // the failed save did not clear the folder away.
        std::ofstream(inside.string()) << "x";
        EXPECT_FALSE(big.savePng(dir.file("taken.png"), true));
        EXPECT_TRUE(fs::is_regular_file(inside));
        // Image_Save.png and taken.png; a third entry would be a leftover temporary.
        EXPECT_EQ(dir.entries().size(), 2u);
    }

    const std::string missingFolder = dir.file("no/such/folder/x.png");
    EXPECT_FALSE(big.savePng(missingFolder, true));
    // Here a regular file stands where a folder is needed, unlike the case above, where the folder
    // is simply absent.
    const std::string underAFile = target + "/x.png";
    EXPECT_FALSE(big.savePng(underAFile, true));
    EXPECT_EQ(readFile(target), oldBytes);

    if (geteuid() != 0) {  // root writes into read-only folders anyway
        SCOPED_TRACE("read-only folder");
        // Only the folder loses its write permission, not the picture in it. A save that overwrote
        // the file in place would still succeed, so the expected failure depends on saving by way
        // of a new file in the folder.
        chmod(dir.path().c_str(), 0555);
        EXPECT_FALSE(big.savePng(target, true));
        // Needed for the successful save at the end, which has to create and rename files here
        // again.
        chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(readFile(target), oldBytes);
    }

    // And a save that can succeed replaces the file whole.
    ASSERT_TRUE(big.savePng(target, true));
    Image back;
    ASSERT_TRUE(back.loadPng(target));
    // Exact equality holds because each noisy pixel is opaque, so premultiplying changes nothing.
    EXPECT_EQ(back.rgba, big.rgba);
    EXPECT_EQ(dir.entries().size(), 2u);
}

}  // namespace
