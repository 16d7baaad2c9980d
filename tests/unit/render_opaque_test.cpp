// Opaque pictures are drawn with blending off: found once when the texture is made (on the spot or
// by the decoding thread), used only where "over" would give the same pixels, and the picture on
// the GL is the blended one exactly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sprig/FileUtils.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Log.h"
#include "sprig/Renderer.h"
#include "sprig/TextureCache.h"

namespace sprig {
namespace {

namespace fs = std::filesystem;

// A w x h picture of a colour gradient; alpha 255 everywhere but at (hole, hole) when hole >= 0.
Image picture(int w, int h, int hole = -1, uint8_t holeAlpha = 0) {
    Image img;
    img.width = w;
    img.height = h;
    img.premultiplied = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inHole = x == hole && y == hole;
            const uint8_t a = inHole ? holeAlpha : 255;
            img.rgba.insert(img.rgba.end(), {uint8_t((x * 31) * a / 255), uint8_t((y * 17) * a / 255),
                                             uint8_t(200 * a / 255), a});
        }
    return img;
}

void quadOf(Vertex q[4], float w, float h, uint8_t alpha, uint8_t grey = 255) {
    q[0] = {0, 0, 0, 1, grey, grey, grey, alpha};
    q[1] = {w, 0, 1, 1, grey, grey, grey, alpha};
    q[2] = {0, h, 0, 0, grey, grey, grey, alpha};
    q[3] = {w, h, 1, 0, grey, grey, grey, alpha};
}

TEST(OpaquePictures, BlendingGoesOffOnlyWhereOverGivesTheSamePixels) {
    struct Case {
        const char* what;
        int hole;           // a texel below full alpha, -1 for none
        uint8_t holeAlpha;  // its alpha
        BlendFunc blend;
        uint8_t alpha;  // of the quad's colour
        uint8_t grey;   // a tint
        bool off;
    };
    const Case cases[] = {
        {"opaque picture, premultiplied", -1, 0, BlendFunc::premultiplied(), 255, 255, true},
        {"opaque picture, straight", -1, 0, BlendFunc::straight(), 255, 255, true},
        {"opaque picture tinted darker", -1, 0, BlendFunc::premultiplied(), 255, 100, true},
        {"opaque picture fading", -1, 0, BlendFunc::premultiplied(), 254, 254, false},
        {"opaque picture, additive", -1, 0, BlendFunc::additive(), 255, 255, false},
        {"opaque picture, multiply", -1, 0, BlendFunc{BlendFunc::DST_COLOR, BlendFunc::ONE_MINUS_SRC_ALPHA},
         255, 255, false},
        {"one transparent texel", 3, 0, BlendFunc::premultiplied(), 255, 255, false},
        {"one texel at alpha 254", 0, 254, BlendFunc::premultiplied(), 255, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Texture> t = Texture::create(picture(8, 8, c.hole, c.holeAlpha));
        EXPECT_EQ(t->opaque(), c.hole < 0);
        Vertex q[4];
        quadOf(q, 8, 8, c.alpha, c.grey);
        const BlendFunc got = Renderer::opaqueBlend(*t, c.blend, q);
        EXPECT_EQ(got == Renderer::kBlendOff, c.off);
        if (!c.off) {
            EXPECT_TRUE(got == c.blend);
        }
    }
    AutoreleasePool::instance().drain();
}

// Pictures decoded ahead on the worker know their opacity as well as those decoded on the spot.
TEST(OpaquePictures, PicturesDecodedAheadKnowTheyAreOpaque) {
    const fs::path dir = fs::temp_directory_path() / ("sprig-opaque-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string oldRoot = FileUtils::instance().assetRoot();
    FileUtils::instance().setAssetRoot(dir.string());
    TextureCache& cache = TextureCache::instance();
    cache.removeAllTextures();
    ASSERT_TRUE(picture(16, 16).savePng((dir / "solid.png").string(), true));
    ASSERT_TRUE(picture(16, 16, 5).savePng((dir / "holed.png").string(), true));
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded on the spot");
        cache.removeAllTextures();
        if (ahead) {
            cache.prefetch({"solid.png", "holed.png"});
            cache.finishPrefetch();
        }
        Texture* solid = cache.addImage("solid.png");
        Texture* holed = cache.addImage("holed.png");
        ASSERT_TRUE(solid && holed);
        EXPECT_TRUE(solid->opaque());
        EXPECT_FALSE(holed->opaque());
    }
    cache.removeAllTextures();
    AutoreleasePool::instance().drain();
    FileUtils::instance().setAssetRoot(oldRoot);
    fs::remove_all(dir);
}

// On the GL: an opaque picture drawn (blending off) over a busy target gives exactly what the
// device gives for the same quad blended.
TEST(OpaquePictures, BlendingOffDrawsExactlyTheBlendedPicture) {
    auto context = createHeadlessContext(16, 16);
    if (!context) GTEST_SKIP() << "no headless GL context here";
    auto renderer = std::make_unique<Renderer>(createGlesDevice(context->screenTarget()));
    Renderer::setCurrent(renderer.get());
    RefPtr<Texture> under = Texture::create(picture(16, 16, 4, 90));
    RefPtr<Texture> top = Texture::create(picture(16, 16));
    ASSERT_TRUE(top->opaque());
    auto draw = [&](bool viaBatcher, BlendFunc blend, uint8_t grey) {
        renderer->beginTarget(0, 0, 0, 16, 16, 16, 16);
        renderer->clear({0.2f, 0.3f, 0.4f, 0.5f});
        Vertex q[4];
        quadOf(q, 16, 16, 255);
        renderer->drawQuad(under.get(), BlendFunc::premultiplied(), q);
        // A quad a little off the pixel grid, so filtering mixes texels at its edges.
        quadOf(q, 13.4f, 11.6f, 255, grey);
        for (Vertex& v : q) v.x += 1.3f, v.y += 2.7f;
        if (viaBatcher) {
            renderer->drawQuad(top.get(), blend, q);
        } else {
            renderer->flush();
            const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
            renderer->device().draw(top->gpuHandle(), blend, q, 4, idx, 6);
        }
        renderer->endTarget();
        Image out;
        EXPECT_TRUE(captureScreen(*renderer, *context, out));
        return out.rgba;
    };
    for (BlendFunc blend : {BlendFunc::premultiplied(), BlendFunc::straight()})
        for (uint8_t grey : {uint8_t(255), uint8_t(120)})
            EXPECT_EQ(draw(true, blend, grey), draw(false, blend, grey)) << "grey " << int(grey);
    under = top = nullptr;
    AutoreleasePool::instance().drain();
    Renderer::setCurrent(nullptr);
}

}  // namespace
}  // namespace sprig
