// Pictures of the cache keep no decoded copy once the GPU holds them; when the GL context is lost
// (its renderer and context remade), they are decoded again from their files and draw the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "asset_folder_test_util.h"
#include "sprig/FileUtils.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Log.h"
#include "sprig/Renderer.h"
#include "sprig/Sprite.h"
#include "sprig/TextureCache.h"

namespace sprig {
namespace {

namespace fs = std::filesystem;

constexpr int kSide = 16;

// A kSide x kSide picture with every pixel different and a half-transparent column.
Image pattern() {
    Image img;
    img.width = img.height = kSide;
    img.premultiplied = true;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint8_t a = x == 3 ? 128 : 255;
            img.rgba.insert(img.rgba.end(),
                            {uint8_t(x * 15 * a / 255), uint8_t(y * 15 * a / 255), uint8_t(90 * a / 255), a});
        }
    return img;
}

// The sprite drawn at pixel scale over black on a fresh kSide x kSide screen.
std::vector<uint8_t> drawn(Renderer& r, GraphicsContext& ctx, Sprite* s) {
    r.beginTarget(0, 0, 0, kSide, kSide, kSide, kSide);
    r.clear({0, 0, 0, 1});
    s->visit(r, Affine{});
    r.endTarget();
    Image out;
    EXPECT_TRUE(captureScreen(r, ctx, out));
    return out.rgba;
}

class ContextLoss : public AssetFolderTest {
protected:
    void SetUp() override {
        openFolder("sprig-ctxloss-");
        TextureCache::instance().removeAllTextures();
        ASSERT_TRUE(pattern().savePng((dir / "p.png").string(), true));
        if (!open()) GTEST_SKIP() << "no headless GL context here";
    }
    void TearDown() override {
        sprite.reset();
        TextureCache::instance().removeAllTextures();
        AutoreleasePool::instance().drain();
        close();
        closeFolder();
    }
    bool open() {
        context = createHeadlessContext(kSide, kSide);
        if (!context) return false;
        renderer = std::make_unique<Renderer>(createGlesDevice(context->screenTarget()));
        Renderer::setCurrent(renderer.get());
        return true;
    }
    // The context lost: every GL name it held is gone with it.
    void close() {
        Renderer::setCurrent(nullptr);
        renderer.reset();
        context.reset();
    }
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
    RefPtr<Sprite> sprite;
};

TEST_F(ContextLoss, CachedPicturesDropTheirCopyAndDecodeAgainForANewContext) {
    struct Case {
        const char* what;
        bool fileStays;  // the picture's file is still there when the new context draws
    };
    for (Case c : {Case{"file stays", true}, Case{"file gone", false}}) {
        SCOPED_TRACE(c.what);
        log.clear();
        TextureCache::instance().removeAllTextures();
        ASSERT_TRUE(pattern().savePng((dir / "p.png").string(), true));
        Texture* t = TextureCache::instance().addImage("p.png");
        ASSERT_TRUE(t);
        sprite = Sprite::createWithTexture(t);
        sprite->setPosition(kSide / 2.0f, kSide / 2.0f);
        EXPECT_TRUE(t->holdsPixels()) << "not yet uploaded";
        const std::vector<uint8_t> first = drawn(*renderer, *context, sprite.get());
        EXPECT_FALSE(t->holdsPixels()) << "uploaded: the decoded copy is gone";
        EXPECT_EQ(t->pixelsWide(), kSide);

        close();
        if (!c.fileStays) fs::remove(dir / "p.png");
        ASSERT_TRUE(open());
        const std::vector<uint8_t> second = drawn(*renderer, *context, sprite.get());
        if (c.fileStays) {
            EXPECT_EQ(second, first) << "the same picture after the context came back";
            EXPECT_FALSE(t->holdsPixels());
        } else {
            std::vector<uint8_t> black(first.size());
            for (size_t i = 0; i < black.size(); i += 4) black[i + 3] = 255;
            EXPECT_EQ(second, black) << "nothing drawn, no garbage";
            drawn(*renderer, *context, sprite.get());
            EXPECT_EQ(count("cannot decode"), 1) << "reported once";
        }
        sprite.reset();
    }
}

// A picture made in memory (a label, a captured picture) cannot be decoded again: it keeps its copy.
TEST_F(ContextLoss, PicturesMadeInMemoryKeepTheirCopy) {
    sprite = Sprite::createWithTexture(Texture::create(pattern(), "made in memory"));
    sprite->setPosition(kSide / 2.0f, kSide / 2.0f);
    const std::vector<uint8_t> first = drawn(*renderer, *context, sprite.get());
    EXPECT_TRUE(sprite->texture()->holdsPixels());
    close();
    ASSERT_TRUE(open());
    EXPECT_EQ(drawn(*renderer, *context, sprite.get()), first);
}

}  // namespace
}  // namespace sprig
