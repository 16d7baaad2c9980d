// Real drawing through the GLES 2 device in a headless context, read back and checked by pixel.
// Skipped where no headless GL can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "sprig/GraphicsContext.h"
#include "sprig/Renderer.h"
#include "sprig/Texture.h"

namespace sprig {
namespace {

struct Px {
    int r, g, b, a;
};

Px at(const Image& img, int x, int yFromTop) {
    const uint8_t* p = &img.rgba[(size_t(yFromTop) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void expectNear(Px got, Px want, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(got.r, want.r, 1);
    EXPECT_NEAR(got.g, want.g, 1);
    EXPECT_NEAR(got.b, want.b, 1);
    EXPECT_NEAR(got.a, want.a, 1);
}

// A quad over (x0, y0)-(x1, y1) in points; v0 is the v of the bottom edge.
void rectQuad(Vertex q[4], float x0, float y0, float x1, float y1, Color4B c, float vBottom = 1,
              float vTop = 0) {
    q[0] = {x0, y0, 0, vBottom, c.r, c.g, c.b, c.a};
    q[1] = {x1, y0, 1, vBottom, c.r, c.g, c.b, c.a};
    q[2] = {x0, y1, 0, vTop, c.r, c.g, c.b, c.a};
    q[3] = {x1, y1, 1, vTop, c.r, c.g, c.b, c.a};
}

class RenderGles : public ::testing::Test {
protected:
    void start(std::unique_ptr<GraphicsContext> c) {
        context = std::move(c);
        if (!context) GTEST_SKIP() << "no headless GL context here";
        renderer = std::make_unique<Renderer>(createGlesDevice(context->screenTarget()));
        Renderer::setCurrent(renderer.get());
    }
    void TearDown() override {
        AutoreleasePool::instance().drain();
        renderer.reset();
        context.reset();
    }

    // The centre pixel of an 8 x 8 offscreen target cleared to `under`, after one full quad of
    // colour c drawn over it with blend.
    Px drawnOver(uint32_t target, Color4F under, BlendFunc blend, Color4B c) {
        renderer->beginTarget(target, 0, 0, 8, 8, 8, 8);
        renderer->clear(under);
        Vertex q[4];
        rectQuad(q, 0, 0, 8, 8, c);
        renderer->drawQuad(nullptr, blend, q);
        renderer->endTarget();
        Image picture;
        if (!renderer->readTarget(target, 8, 8, picture)) {
            ADD_FAILURE() << "the target could not be read back";
            return {};
        }
        return at(picture, 4, 4);
    }

    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RenderGles, DrawsTexturedTintedAndSolidQuadsUpright) {
    start(createHeadlessContext(64, 32));
    if (!context) return;
    ASSERT_NE(context->screenTarget(), 0u) << "headless screens are framebuffers of their own";

    // 2x2 image, top row red | green, bottom row blue | white; the top-left texel half transparent.
    Image img;
    img.width = img.height = 2;
    img.premultiplied = true;
    img.rgba = {128, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    RefPtr<Texture> tex = Texture::create(img);

    renderer->beginTarget(0, 0, 0, 64, 32, 64, 32);
    renderer->clear({0, 0, 1, 1});
    Vertex q[4];
    rectQuad(q, 0, 0, 32, 32, {255, 255, 255, 255});
    renderer->drawQuad(tex, BlendFunc::premultiplied(), q);
    rectQuad(q, 32, 16, 64, 32, {255, 128, 255, 255});  // tinted: green halves
    renderer->drawQuad(tex, BlendFunc::premultiplied(), q);
    rectQuad(q, 32, 0, 64, 16, {128, 0, 0, 128});  // solid half-transparent red
    renderer->drawQuad(nullptr, BlendFunc::premultiplied(), q);
    renderer->endTarget();
    EXPECT_EQ(renderer->stats().drawCalls, 2);

    Image shot;
    ASSERT_TRUE(captureScreen(*renderer, *context, shot));
    ASSERT_EQ(shot.width, 64);
    ASSERT_EQ(shot.height, 32);
    // Corner pixels sample one texel exactly (edges clamp), so no filtering blur reaches them.
    expectNear(at(shot, 1, 1), {128, 0, 127, 255}, "top-left: half-transparent red over blue");
    expectNear(at(shot, 30, 1), {0, 255, 0, 255}, "top-right texel");
    expectNear(at(shot, 1, 30), {0, 0, 255, 255}, "bottom-left texel");
    expectNear(at(shot, 30, 30), {255, 255, 255, 255}, "bottom-right texel");
    expectNear(at(shot, 62, 1), {0, 128, 0, 255}, "tint multiplies the texel");
    expectNear(at(shot, 48, 24), {128, 0, 127, 255}, "solid colour blends over the clear colour");
}

TEST_F(RenderGles, OffscreenTargetsReadBackUprightAndDrawBottomUp) {
    start(createHeadlessContext(16, 16));
    if (!context) return;
    uint32_t colour = 0;
    uint32_t target = renderer->device().createTarget(16, 16, &colour);
    ASSERT_NE(target, 0u);
    ASSERT_NE(colour, 0u);
    RefPtr<Texture> tex = Texture::createForGpu(colour, 16, 16);

    renderer->beginTarget(0, 0, 0, 16, 16, 16, 16);
    renderer->clear({0, 0, 0, 1});
    // Nested: draw green into the lower half of the offscreen picture.
    renderer->beginTarget(target, 0, 0, 16, 16, 16, 16);
    renderer->clear({0, 0, 0, 0});
    Vertex q[4];
    rectQuad(q, 0, 0, 16, 8, {0, 255, 0, 255});
    renderer->drawQuad(nullptr, BlendFunc::premultiplied(), q);
    renderer->endTarget();

    Image picture;
    ASSERT_TRUE(renderer->readTarget(target, 16, 16, picture));
    expectNear(at(picture, 4, 2), {0, 0, 0, 0}, "upper half of the target is clear");
    expectNear(at(picture, 4, 13), {0, 255, 0, 255}, "lower half is green");

    // The target's texture is stored bottom-up, so v = 0 belongs at the bottom edge; the screen,
    // still bound after the read, gets the picture right way up.
    ASSERT_TRUE(renderer->device().targetTexturesAreBottomUp());
    rectQuad(q, 0, 0, 16, 16, {255, 255, 255, 255}, 0, 1);
    renderer->drawQuad(tex, BlendFunc::premultiplied(), q);
    renderer->endTarget();
    Image shot;
    ASSERT_TRUE(captureScreen(*renderer, *context, shot));
    expectNear(at(shot, 4, 2), {0, 0, 0, 255}, "screen top stays black");
    expectNear(at(shot, 4, 13), {0, 255, 0, 255}, "screen bottom shows the green");
    renderer->device().destroyTarget(target);
}

// Drawing into a transparent offscreen target: the picture's alpha is "over" for both blends,
// not the source alpha squared (which straight-alpha factors on the alpha channel would give).
TEST_F(RenderGles, AlphaInATransparentTargetIsOverForEveryBlend) {
    start(createHeadlessContext(8, 8));
    if (!context) return;
    uint32_t colour = 0;
    uint32_t target = renderer->device().createTarget(8, 8, &colour);
    ASSERT_NE(target, 0u);
    RefPtr<Texture> keep = Texture::createForGpu(colour, 8, 8);
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B c;
    };
    for (const Case& c : {Case{"straight", BlendFunc::straight(), {255, 0, 0, 128}},
                          Case{"premultiplied", BlendFunc::premultiplied(), {128, 0, 0, 128}}}) {
        expectNear(drawnOver(target, {0, 0, 0, 0}, c.blend, c.c), {128, 0, 0, 128}, c.name);
    }
    renderer->device().destroyTarget(target);
}

// Factors the caller chose apply to alpha as well: an eraser's (zero, one minus source alpha)
// takes paint away, alpha included, so what lies under the picture shows through.
TEST_F(RenderGles, ChosenBlendFactorsApplyToAlphaToo) {
    start(createHeadlessContext(8, 8));
    if (!context) return;
    uint32_t colour = 0;
    uint32_t target = renderer->device().createTarget(8, 8, &colour);
    ASSERT_NE(target, 0u);
    RefPtr<Texture> keep = Texture::createForGpu(colour, 8, 8);
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B c;
        Px want;
    };
    const BlendFunc eraser{BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA};
    for (const Case& c :
         {Case{"opaque eraser", eraser, {0, 0, 255, 255}, {0, 0, 0, 0}},
          Case{"half eraser", eraser, {0, 0, 128, 128}, {0, 127, 0, 127}},
          Case{"paint over paint", BlendFunc::premultiplied(), {128, 0, 0, 128}, {128, 127, 0, 255}}}) {
        expectNear(drawnOver(target, {0, 1, 0, 1}, c.blend, c.c), c.want, c.name);
    }
    renderer->device().destroyTarget(target);
}

TEST_F(RenderGles, QuadsPastOneIndexSegmentLandWhereTheyBelong) {
    start(createHeadlessContext(16, 16));
    if (!context) return;
    renderer->beginTarget(0, 0, 0, 16, 16, 16, 16);
    renderer->clear({0, 0, 0, 1});
    Vertex q[4];
    // A full segment of 16-bit indices in red over the left column, then quads that need the
    // next segment: blue on the right half, and red again on the top-left corner.
    rectQuad(q, 0, 0, 1, 16, {255, 0, 0, 255});
    for (int i = 0; i < 16383; ++i) renderer->drawQuad(nullptr, BlendFunc::premultiplied(), q);
    rectQuad(q, 8, 0, 16, 16, {0, 0, 255, 255});
    renderer->drawQuad(nullptr, BlendFunc::premultiplied(), q);
    rectQuad(q, 4, 12, 8, 16, {255, 0, 0, 255});
    renderer->drawQuad(nullptr, BlendFunc::premultiplied(), q);
    renderer->endTarget();
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    Image shot;
    ASSERT_TRUE(captureScreen(*renderer, *context, shot));
    expectNear(at(shot, 0, 8), {255, 0, 0, 255}, "first segment");
    expectNear(at(shot, 12, 8), {0, 0, 255, 255}, "second segment");
    expectNear(at(shot, 5, 1), {255, 0, 0, 255}, "second segment, later quad");
    expectNear(at(shot, 5, 8), {0, 0, 0, 255}, "nothing drawn here");
}

TEST_F(RenderGles, SdlOffscreenFallbackDrawsToo) {
    start(createSdlOffscreenContext(8, 8));
    if (!context) return;
    renderer->beginTarget(0, 0, 0, 8, 8, 8, 8);
    renderer->clear({1, 0, 0, 1});
    Vertex q[4];
    rectQuad(q, 0, 0, 8, 4, {0, 0, 255, 255});
    renderer->drawQuad(nullptr, BlendFunc::premultiplied(), q);
    renderer->endTarget();
    Image shot;
    ASSERT_TRUE(captureScreen(*renderer, *context, shot));
    expectNear(at(shot, 2, 1), {255, 0, 0, 255}, "top");
    expectNear(at(shot, 2, 6), {0, 0, 255, 255}, "bottom");
}

}  // namespace
}  // namespace sprig
