// Quads cut to the texels of their picture that can show: which texels count, which quads are
// cut, and that a cut quad draws the same picture as the whole one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "sprig/GraphicsContext.h"
#include "sprig/Renderer.h"
#include "sprig/Texture.h"

namespace sprig {
namespace {

Image blank(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.premultiplied = true;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    return img;
}

void set(Image& img, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

TEST(RenderTrim, VisibleTexelsAreEveryNonZeroTexelPlusOne) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<std::array<int, 6>> texels;  // x, y, r, g, b, a
        TexelBox want;
    };
    const Case cases[] = {
        {"nothing shows", 8, 8, {}, {}},
        {"one texel inside", 8, 8, {{3, 2, 9, 9, 9, 9}}, {2, 1, 5, 4}},
        {"corner: the box stays inside", 8, 8, {{0, 0, 1, 0, 0, 1}}, {0, 0, 2, 2}},
        {"far corner", 8, 6, {{7, 5, 0, 0, 0, 1}}, {6, 4, 8, 6}},
        {"colour without alpha (added light) shows", 8, 8, {{4, 4, 5, 0, 0, 0}}, {3, 3, 6, 6}},
        {"spread over rows", 10, 10, {{2, 7, 0, 0, 0, 255}, {6, 3, 0, 0, 0, 255}}, {1, 2, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img = blank(c.w, c.h);
        for (auto& t : c.texels)
            set(img, t[0], t[1], uint8_t(t[2]), uint8_t(t[3]), uint8_t(t[4]), uint8_t(t[5]));
        EXPECT_EQ(visibleTexels(img), c.want);
        RefPtr<Texture> tex = Texture::create(img);
        EXPECT_EQ(tex->visibleBox(), c.want);
    }
    AutoreleasePool::instance().drain();
}

TEST(RenderTrim, PicturesThatChangeAndGpuTexturesAreNotTrimmed) {
    Image img = blank(8, 8);
    set(img, 3, 3, 0, 0, 0, 255);
    RefPtr<Texture> tex = Texture::create(img);
    EXPECT_EQ(tex->visibleBox(), (TexelBox{2, 2, 5, 5}));
    tex->setPixelsChanged();  // whatever is drawn into it later may show anywhere
    EXPECT_EQ(tex->visibleBox(), (TexelBox{0, 0, 8, 8}));
    RefPtr<Texture> gpu = Texture::createForGpu(0, 16, 4);
    EXPECT_EQ(gpu->visibleBox(), (TexelBox{0, 0, 16, 4}));
    AutoreleasePool::instance().drain();
}

// A quad of (x0, y0)-(x1, y1) points showing the whole texture, u and v running as given.
void quad(Vertex q[4], float x0, float y0, float x1, float y1, float uL = 0, float uR = 1, float vB = 1,
          float vT = 0) {
    q[0] = {x0, y0, uL, vB, 255, 255, 255, 255};
    q[1] = {x1, y0, uR, vB, 255, 255, 255, 255};
    q[2] = {x0, y1, uL, vT, 255, 255, 255, 255};
    q[3] = {x1, y1, uR, vT, 255, 255, 255, 255};
}

TEST(RenderTrim, QuadsAreCutWhereNothingShows) {
    // 10 x 10 texels, visible box (2, 4)-(6, 9): columns 2..5, rows 4..8 from the top.
    Image img = blank(10, 10);
    set(img, 3, 5, 0, 0, 0, 255);
    set(img, 4, 7, 0, 0, 0, 255);
    RefPtr<Texture> tex = Texture::create(img);
    ASSERT_EQ(tex->visibleBox(), (TexelBox{2, 4, 6, 9}));
    RefPtr<Texture> empty = Texture::create(blank(4, 4));

    struct Case {
        const char* name;
        Texture* tex;
        BlendFunc blend;
        float uL, uR, vB, vT;
        bool shows;
        float x0, y0, x1, y1;  // the drawn quad's corners (bl, tr), when it shows
    };
    const BlendFunc pm = BlendFunc::premultiplied();
    // The untouched quad spans (0, 0)-(100, 100) points: 10 points a texel, y up, v down.
    const Case cases[] = {
        {"cut on all sides", tex, pm, 0, 1, 1, 0, true, 20, 10, 60, 60},
        {"mirrored in u", tex, pm, 1, 0, 1, 0, true, 40, 10, 80, 60},
        {"mirrored in v", tex, pm, 0, 1, 0, 1, true, 20, 40, 60, 90},
        {"added light is cut too", tex, BlendFunc::additive(), 0, 1, 1, 0, true, 20, 10, 60, 60},
        {"a blend that clears under zero texels is not cut",
         tex,
         {BlendFunc::ONE, BlendFunc::ZERO},
         0,
         1,
         1,
         0,
         true,
         0,
         0,
         100,
         100},
        {"a rectangle inside the box is not cut", tex, pm, 0.3f, 0.5f, 0.8f, 0.5f, true, 0, 0, 100, 100},
        {"a rectangle outside the box draws nothing", tex, pm, 0.7f, 0.9f, 1, 0, false, 0, 0, 0, 0},
        {"a picture with nothing visible draws nothing", empty, pm, 0, 1, 1, 0, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vertex in[4], out[4];
        quad(in, 0, 0, 100, 100, c.uL, c.uR, c.vB, c.vT);
        ASSERT_EQ(Renderer::trimQuad(*c.tex, c.blend, in, out), c.shows);
        if (!c.shows) continue;
        EXPECT_NEAR(out[0].x, c.x0, 1e-3);
        EXPECT_NEAR(out[0].y, c.y0, 1e-3);
        EXPECT_NEAR(out[3].x, c.x1, 1e-3);
        EXPECT_NEAR(out[3].y, c.y1, 1e-3);
        // Each corner keeps the texture coordinate its position had on the whole quad.
        for (const Vertex& v : out) {
            EXPECT_NEAR(v.u, c.uL + (c.uR - c.uL) * v.x / 100, 1e-5);
            EXPECT_NEAR(v.v, c.vB + (c.vT - c.vB) * v.y / 100, 1e-5);
        }
    }

    // Shapes other than parallelograms over a texture rectangle stay as they are.
    Vertex in[4], out[4];
    quad(in, 0, 0, 100, 100);
    in[3].x = 130;  // a trapezoid
    ASSERT_TRUE(Renderer::trimQuad(*tex, pm, in, out));
    EXPECT_EQ(out[0].x, 0);
    EXPECT_EQ(out[3].x, 130);
    AutoreleasePool::instance().drain();
}

// Through real GL: quads turned, scaled, mirrored, tinted and of part of a texture draw the same
// pixels cut (drawQuad) as whole (the same corners as a triangle list, which is never cut).
TEST(RenderTrim, ACutQuadDrawsTheSamePicture) {
    auto context = createHeadlessContext(96, 96);
    if (!context) GTEST_SKIP() << "no headless GL context here";
    auto renderer = std::make_unique<Renderer>(createGlesDevice(context->screenTarget()));
    Renderer::setCurrent(renderer.get());

    // A soft blob with hard spots, off centre in a mostly transparent 40 x 30 picture.
    Image img = blank(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            float d = std::hypot(float(x) - 24.5f, float(y) - 11.0f);
            if (d > 7) continue;
            auto a = uint8_t(255 * (1 - d / 7));
            set(img, x, y, uint8_t(a * (x % 3 == 0)), uint8_t(a / 2), a, a);
        }
    set(img, 12, 20, 255, 255, 255, 255);
    RefPtr<Texture> tex = Texture::create(img);
    ASSERT_LT(tex->visibleBox().x1 - tex->visibleBox().x0, 40);

    struct Case {
        const char* name;
        float cx, cy, sx, sy, degrees;
        float uL, uR, vB, vT;
        Color4B tint;
        BlendFunc blend;
    };
    const Case cases[] = {
        {"upright", 48, 48, 1.6f, 1.6f, 0, 0, 1, 1, 0, {255, 255, 255, 255}, BlendFunc::premultiplied()},
        {"turned and tinted",
         50,
         44,
         2.1f,
         1.3f,
         33,
         0,
         1,
         1,
         0,
         {200, 90, 255, 180},
         BlendFunc::premultiplied()},
        {"mirrored, magnified",
         40,
         50,
         2.7f,
         2.7f,
         -71,
         1,
         0,
         0,
         1,
         {255, 255, 255, 255},
         BlendFunc::premultiplied()},
        {"minified", 30, 60, 0.45f, 0.6f, 12, 0, 1, 1, 0, {255, 255, 255, 255}, BlendFunc::premultiplied()},
        {"part of the texture",
         48,
         48,
         2.0f,
         2.0f,
         5,
         0.25f,
         0.9f,
         0.8f,
         0.1f,
         {255, 255, 255, 255},
         BlendFunc::premultiplied()},
        {"added light", 48, 48, 1.9f, 1.4f, 140, 0, 1, 1, 0, {255, 255, 255, 255}, BlendFunc::additive()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float w = 40 * c.sx * (c.uR - c.uL >= 0 ? c.uR - c.uL : c.uL - c.uR);
        const float h = 30 * c.sy * std::fabs(c.vB - c.vT);
        const float rad = c.degrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
        auto corner = [&](float x, float y, float u, float v) {
            return Vertex{
                c.cx + x * cs - y * sn, c.cy + x * sn + y * cs, u, v, c.tint.r, c.tint.g, c.tint.b, c.tint.a};
        };
        const Vertex q[4] = {corner(-w / 2, -h / 2, c.uL, c.vB), corner(w / 2, -h / 2, c.uR, c.vB),
                             corner(-w / 2, h / 2, c.uL, c.vT), corner(w / 2, h / 2, c.uR, c.vT)};
        const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
        Image pictures[2];
        for (int cut = 0; cut < 2; ++cut) {
            renderer->beginTarget(0, 0, 0, 96, 96, 96, 96);
            renderer->clear({0.2f, 0.5f, 0.3f, 1});
            if (cut)
                renderer->drawQuad(tex, c.blend, q);
            else
                renderer->drawTriangles(tex, c.blend, q, 4, idx, 6);
            renderer->endTarget();
            ASSERT_TRUE(captureScreen(*renderer, *context, pictures[cut]));
        }
        int worst = 0;
        for (size_t i = 0; i < pictures[0].rgba.size(); ++i)
            worst = std::max(worst, std::abs(int(pictures[0].rgba[i]) - int(pictures[1].rgba[i])));
        EXPECT_LE(worst, 1);
    }
    tex = nullptr;
    AutoreleasePool::instance().drain();
    Renderer::setCurrent(nullptr);
}

}  // namespace
}  // namespace sprig
