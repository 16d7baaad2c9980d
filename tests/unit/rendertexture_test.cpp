// Render textures: drawing into them, reading back and saving upright, showing them in a scene,
// and behaving when there is no graphics or the save cannot be written.
#include "sprig/RenderTexture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "render_fake_device.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Log.h"
#include "sprig/Renderer.h"
#include "sprig/Sprite.h"

namespace sprig {
namespace {

namespace fs = std::filesystem;

// Channels are widened from bytes to int. The defaulted comparison needs all four equal, so one
// EXPECT_EQ checks colour and alpha together.
struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};

// Pixels lie row by row, four bytes each, top row first: in a picture 32 wide, (5, 16) starts at
// byte (16 * 32 + 5) * 4 = 2068. Nothing checks the range, so x and yFromTop must lie inside the
// picture.
Px at(const Image& img, int x, int yFromTop) {
    const uint8_t* p = &img.rgba[(size_t(yFromTop) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Reads the raw bytes. A file that cannot be opened gives an empty string, so a missing file shows
// up as a failed comparison with the expected contents.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A w x h sprite of one premultiplied colour.
Sprite* solidSprite(int w, int h, Color4B c) {
    Image img;
    img.width = w;
    img.height = h;
    img.premultiplied = true;
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
    return Sprite::createWithTexture(Texture::create(std::move(img)));
}

// A folder of its own for each object, removed with everything in it at the end of the scope. The
// process id keeps parallel test runs apart, the counter keeps objects within one process apart.
class TempDir {
public:
    TempDir() {
        m_path = fs::temp_directory_path() /
                 ("sprig-rt-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++));
        fs::create_directories(m_path);
    }
    // Write permission comes back first: a test may leave the folder read-only, and its entries
    // could not be deleted then by an ordinary user.
    ~TempDir() {
        ::chmod(m_path.c_str(), 0755);
        fs::remove_all(m_path);
    }
    const fs::path& path() const { return m_path; }

private:
    static inline int s_next = 0;
    fs::path m_path;
};

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so the
// object must stay where it is until its destructor takes the sink out.
class LogCapture {
public:
    LogCapture() {
        EventLog::instance().setSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { EventLog::instance().setSink(nullptr); }
    // Counts lines, not occurrences: a line that holds the needle twice adds one.
    int count(const std::string& needle) const {
        int n = 0;
        for (auto& l : lines) n += l.find(needle) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

class RenderTextureGl : public ::testing::Test {
protected:
    void SetUp() override {
        context = createHeadlessContext(32, 32);
        // The skip leaves SetUp here, so renderer stays null and the test body does not run.
        // TearDown still does, and resetting the empty pointers is harmless.
        if (!context) GTEST_SKIP() << "no headless GL context here";
        renderer = std::make_unique<Renderer>(createGlesDevice(context->screenTarget()));
        Renderer::setCurrent(renderer.get());
    }
    void TearDown() override {
        // The order matters: sprites and textures left in the pool go first, then the renderer,
        // and last the GL context they all drew with.
        AutoreleasePool::instance().drain();
        renderer.reset();
        context.reset();
    }
    // A 32 x 32 texture: red over its top half, blue below.
    RenderTexture* redOverBlue() {
        RenderTexture* rt = RenderTexture::create(32, 32);
        Sprite* top = solidSprite(32, 16, {255, 0, 0, 255});
        // World y runs up and the position is the sprite's centre, so a height of 16 at y = 24
        // covers y 16 to 32, which is rows 0 to 15 of the picture read back. The blue clear stays
        // visible in rows 16 to 31.
        top->setPosition(16, 24);
        rt->beginWithClear(0, 0, 1, 1);
        EXPECT_TRUE(rt->isDrawing());
        rt->visitNode(top);
        rt->end();
        return rt;
    }

    // Declared before the renderer, because members are destroyed in reverse order and the
    // renderer must not outlive its context.
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RenderTextureGl, ReadsBackUprightAndShowsUprightInTheScene) {
    RenderTexture* rt = redOverBlue();
    Image img;
    ASSERT_TRUE(rt->readImage(img));
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 32);
    EXPECT_EQ(at(img, 5, 0), (Px{255, 0, 0, 255})) << "top row first";
    // Rows 15 and 16 are the last red and the first blue one, so a picture shifted by a single row
    // fails as surely as one that is upside down.
    EXPECT_EQ(at(img, 30, 15), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(img, 5, 16), (Px{0, 0, 255, 255}));
    EXPECT_EQ(at(img, 30, 31), (Px{0, 0, 255, 255}));

    // Placed at the centre of a 32 x 32 screen, its sprite child shows the picture the right way up.
    rt->setPosition(16, 16);
    renderer->beginTarget(0, 0, 0, 32, 32, 32, 32);
    renderer->clear({0, 0, 0, 1});
    rt->visit(*renderer, Affine{});
    renderer->endTarget();
    Image screen;
    ASSERT_TRUE(captureScreen(*renderer, *context, screen));
    EXPECT_EQ(at(screen, 5, 2), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(screen, 5, 29), (Px{0, 0, 255, 255}));
    EXPECT_EQ(rt->contentSize(), Size(32, 32));
    // Centred at (16, 16) with sides of 32, the box starts at 16 - 32 / 2 = 0 on both axes.
    EXPECT_EQ(rt->boundingBox(), Rect(0, 0, 32, 32));
}

TEST_F(RenderTextureGl, DrawingAddsToThePictureUntilCleared) {
    RenderTexture* rt = redOverBlue();
    Sprite* dot = solidSprite(4, 4, {0, 255, 0, 255});
    // The dot covers x 0 to 3 and y 0 to 3, which is rows 28 to 31 from the top. So (1, 30) lies
    // inside it and (10, 30) on the untouched blue.
    dot->setPosition(2, 2);  // bottom-left corner
    rt->begin();
    rt->visitNode(dot);
    rt->end();
    Image img;
    ASSERT_TRUE(rt->readImage(img));
    EXPECT_EQ(at(img, 1, 30), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(img, 10, 30), (Px{0, 0, 255, 255})) << "begin without a clear keeps what was drawn";
    // Called outside any begin and end pair, clear has to take effect by itself, replacing both
    // the dot and the first drawing.
    rt->clear(0, 0, 0, 0);
    ASSERT_TRUE(rt->readImage(img));
    EXPECT_EQ(at(img, 1, 30), (Px{0, 0, 0, 0}));
    EXPECT_EQ(at(img, 5, 0), (Px{0, 0, 0, 0}));
}

TEST_F(RenderTextureGl, SavesRgbAndRgbaThatReadBack) {
    TempDir dir;
    LogCapture log;
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->clear(0, 1, 0, 0.5f);  // half-transparent green
    struct Case {
        bool alpha;
        Px expected;  // as loaded back (premultiplied)
    };
    // Green 1 at alpha 0.5 is held premultiplied as about 0.5 * 255 = 128. Without alpha that 128
    // is written as it stands and loads as opaque; with alpha both values come back as 128. The
    // checks allow a difference of 1 for rounding.
    for (Case c : {Case{false, {0, 128, 0, 255}}, Case{true, {0, 128, 0, 128}}}) {
        SCOPED_TRACE(c.alpha ? "RGBA" : "RGB");
        const std::string path = (dir.path() / (c.alpha ? "a.png" : "b.png")).string();
        ASSERT_TRUE(rt->saveToFile(path, c.alpha));
        EXPECT_EQ(log.count("save " + path + " ok"), 1);
        Image back;
        ASSERT_TRUE(back.loadPng(path));
        ASSERT_EQ(back.width, 8);
        ASSERT_EQ(back.height, 8);
        Px p = at(back, 3, 3);
        EXPECT_NEAR(p.r, c.expected.r, 1);
        EXPECT_NEAR(p.g, c.expected.g, 1);
        EXPECT_NEAR(p.b, c.expected.b, 1);
        EXPECT_NEAR(p.a, c.expected.a, 1);
    }
}

// Saving in the background: the picture is handed over from memory exactly as its file decodes
// once complete, the file replaces the earlier one only whole, and each is taken once.
TEST_F(RenderTextureGl, BackgroundSaveHandsOverThePictureItsFileHolds) {
    TempDir dir;
    LogCapture log;
    RenderTexture* rt = redOverBlue();
    Sprite* veil = solidSprite(32, 32, {0, 64, 0, 128});  // leaves alpha below one
    veil->setPosition(16, 16);
    rt->begin();
    rt->visitNode(veil);
    rt->end();
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        const std::string path = (dir.path() / "Image_Save.png").string();
        { std::ofstream(path, std::ios::binary) << "previous picture"; }
        // Both rounds save to the same path, so lines from the first would spoil the count of one
        // in the second.
        log.lines.clear();
        ASSERT_TRUE(rt->saveToFileInBackground(path, alpha));
        EXPECT_EQ(log.count("save " + path + " ok"), 1);
        Image taken, twice;
        // Taken before finishSaves on purpose: the picture in memory must be available without
        // waiting for its file.
        ASSERT_TRUE(RenderTexture::takeSavedPicture(path, taken));
        EXPECT_FALSE(RenderTexture::takeSavedPicture(path, twice)) << "handed over once";
        // The file may be read only after this call, since until then the write can still be under
        // way.
        RenderTexture::finishSaves();
        const std::string onDisk = readFile(path);
        EXPECT_NE(onDisk, "previous picture");
        Image file, again;
        ASSERT_TRUE(file.loadPng(path));
        // The same unchanged texture is saved a second time, so the copy handed over from memory
        // can be compared with the file decoded from the first save.
        ASSERT_TRUE(rt->saveToFileInBackground(path, alpha));
        ASSERT_TRUE(RenderTexture::takeSavedPicture(path, again));
        RenderTexture::finishSaves();
        EXPECT_EQ(again.width, file.width);
        EXPECT_EQ(again.height, file.height);
        EXPECT_EQ(again.rgba, file.rgba) << "memory and file agree pixel for pixel";
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << "no temporary left";
    }
    EXPECT_EQ(log.count("failed"), 0);
}

// A folder that refuses the file is found before the hand-over: "failed", and nothing held.
TEST(RenderTextureSave, BackgroundSaveIntoAMissingFolderFailsAtOnce) {
    TempDir dir;
    LogCapture log;
    // TempDir makes only its own folder, so "gone" does not exist and no file can be created in
    // it.
    const std::string target = (dir.path() / "gone" / "Image_Save.png").string();
    RenderTexture* rt = RenderTexture::create(8, 8);
    EXPECT_FALSE(rt->saveToFileInBackground(target, false));
    EXPECT_EQ(log.count("save " + target + " failed"), 1);
    Image taken;
    EXPECT_FALSE(RenderTexture::takeSavedPicture(target, taken));
    // Counting again after this call shows that no late write adds a second failure line.
    RenderTexture::finishSaves();
    EXPECT_EQ(log.count("failed"), 1) << "reported once";
    AutoreleasePool::instance().drain();
}

// The saved picture as another reader sees it: libpng's simplified reader (a different path from
// the engine's loader) and, where it is installed, ImageMagick's identify.
TEST_F(RenderTextureGl, SavedRgbPictureOpensInAnIndependentDecoder) {
    TempDir dir;
    RenderTexture* rt = redOverBlue();
    const std::string path = (dir.path() / "capture.png").string();
    ASSERT_TRUE(rt->saveToFile(path, false));

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str())) << png.message;
    EXPECT_EQ(png.width, 32u);
    EXPECT_EQ(png.height, 32u);
    EXPECT_EQ(png.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "RGB, no alpha channel";
    EXPECT_NE(png.format & PNG_FORMAT_FLAG_COLOR, 0u);
    // The checks on the file's own format must come before this line, which overwrites it with the
    // layout wanted for the output. PNG_IMAGE_SIZE depends on it too: 32 * 32 * 3 = 3072 bytes
    // here.
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) << png.message;
    EXPECT_EQ(rgb[0], 255) << "top-left is red";
    // Row 31, column 0, third channel: byte 31 * 32 * 3 + 2 = 2978.
    EXPECT_EQ(rgb[(31 * 32) * 3 + 2], 255) << "bottom-left is blue";

    if (std::system("command -v identify >/dev/null 2>&1") == 0) {
        // The output file lies beside the picture, so TempDir removes it as well.
        std::string cmd = "identify -format '%w %h %[channels]' '" + path + "' > '" + path + ".txt'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(path + ".txt");
        std::string w, h, channels;
        in >> w >> h >> channels;
        EXPECT_EQ(w + " " + h, "32 32");
        EXPECT_EQ(channels.rfind("srgb", 0), 0u) << channels;
        EXPECT_EQ(channels.find('a'), std::string::npos) << "no alpha: " << channels;
    }
}

// Runs without GL too: a texture without graphics saves a blank picture, which is enough to hit
// the folder that refuses it.
TEST(RenderTextureSave, FailedSaveReportsAndKeepsThePreviousFile) {
    TempDir dir;
    LogCapture log;
    const fs::path target = dir.path() / "Image_Save.png";
    { std::ofstream(target, std::ios::binary) << "previous picture"; }
    RenderTexture* rt = RenderTexture::create(8, 8);

    ::chmod(dir.path().c_str(), 0555);
    // Root writes into read-only folders anyway; checking as nobody makes the folder count.
    const bool root = ::geteuid() == 0;
    // On Linux setfsuid changes only the identity used for file access, and only for the calling
    // thread. The effective user stays root, which is what allows the switch back.
    if (root) ::setfsuid(65534);
    const bool ok = rt->saveToFile(target.string(), false);
    // Root's identity must return before the folder's mode is restored, because nobody does not
    // own the folder and could not change it.
    if (root) ::setfsuid(0);
    ::chmod(dir.path().c_str(), 0755);

    EXPECT_FALSE(ok);
    EXPECT_EQ(log.count("save " + target.string() + " failed"), 1);
    EXPECT_EQ(readFile(target), "previous picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary left";
    AutoreleasePool::instance().drain();
}

// A picture saved over one the texture cache already holds: the next load reads the new file.
TEST(RenderTextureSave, SavingOverACachedPictureLoadsTheNewOneNext) {
    TempDir dir;
    const std::string target = (dir.path() / "Image_Save.png").string();
    Image old;
    old.width = old.height = 2;
    // The old picture is 2 wide and the new one 8, so the width alone tells which of them a
    // texture was loaded from.
    old.rgba.assign(2 * 2 * 4, 255);
    ASSERT_TRUE(old.savePng(target, false));
    // The RefPtr keeps the old texture alive on its own, whatever the cache does with its entry
    // when the file is replaced.
    RefPtr<Texture> shown = TextureCache::instance().addImage(target);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->pixelsWide(), 2);

    RenderTexture* rt = RenderTexture::create(8, 4);
    ASSERT_TRUE(rt->saveToFile(target, false));
    Texture* next = TextureCache::instance().addImage(target);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->pixelsWide(), 8) << "the new picture, not the cached one";
    EXPECT_EQ(shown->pixelsWide(), 2) << "whoever still shows the old one keeps it";
    // The cache is shared by the whole process, so the entry is removed before its file disappears
    // with the TempDir.
    TextureCache::instance().removeTextureForKey(target);
    AutoreleasePool::instance().drain();
}

TEST(RenderTextureNoGraphics, DrawsNothingAndReadsBlank) {
    Renderer::setCurrent(nullptr);
    RefPtr<RenderTexture> rt = RenderTexture::create(8.9f, 4);
    EXPECT_EQ(rt->pixelsWide(), 8) << "sides are truncated to whole points";
    RefPtr<Sprite> s = solidSprite(2, 2, {255, 255, 255, 255});
    rt->beginWithClear(1, 1, 1, 1);
    EXPECT_FALSE(rt->isDrawing());
    rt->visitNode(s.get());
    rt->end();
    Image img;
    // The call reports failure but still fills in a picture of the right size, 8 * 4 * 4 = 128
    // zero bytes. Callers must go by the result, not by whether there are pixels.
    EXPECT_FALSE(rt->readImage(img));
    ASSERT_EQ(img.width, 8);
    ASSERT_EQ(img.height, 4);
    EXPECT_EQ(img.rgba, std::vector<uint8_t>(8 * 4 * 4, 0));
    AutoreleasePool::instance().drain();
}

TEST(RenderTextureFake, LeavesItselfOutOfItsOwnPicture) {
    auto d = std::make_unique<test::FakeDevice>();
    // The renderer takes ownership of the device, so this plain pointer for looking at the
    // recorded draws is valid only while the renderer lives.
    test::FakeDevice* dev = d.get();
    auto renderer = std::make_unique<Renderer>(std::move(d));
    Renderer::setCurrent(renderer.get());
    {
        RefPtr<Node> layer = Node::create();
        RenderTexture* rt = RenderTexture::create(16, 16);
        layer->addChild(solidSprite(2, 2, {255, 255, 255, 255}));
        layer->addChild(rt);
        rt->begin();  // makes the target and its texture
        rt->end();
        // The handle can be read only after the first begin, which creates the texture.
        const uint32_t own = rt->sprite()->texture()->gpuHandle();
        ASSERT_NE(own, 0u);

        dev->draws.clear();
        rt->begin();
        // The layer holds the render texture itself, so this visit reaches it while it is being
        // drawn into. It must skip itself, or it would sample the texture it is writing. Of the
        // two children only the plain sprite leaves a draw.
        rt->visitNode(layer.get());
        rt->end();
        ASSERT_EQ(dev->draws.size(), 1u) << "the other child is drawn";
        EXPECT_NE(dev->draws[0].tex, own);

        dev->draws.clear();
        renderer->beginTarget(0, 0, 0, 16, 16, 16, 16);
        layer->visit(*renderer, Affine{});
        renderer->endTarget();
        bool shown = false;
        for (auto& dr : dev->draws) shown |= dr.tex == own;
        EXPECT_TRUE(shown) << "outside its own drawing it shows like any sprite";
        AutoreleasePool::instance().drain();
    }
    // Reset only after the block, so that the nodes and their textures are gone before the
    // renderer and its device.
    renderer.reset();
}

}  // namespace
}  // namespace sprig
