// Damage redraw: a screen frame draws again only where its draws differ from the last frame's,
// and the screen then holds what a full redraw gives, frame after frame, whatever changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "damage_test_util.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Renderer.h"
#include "sprig/Texture.h"

namespace sprig {
namespace {

constexpr int kSide = 64;

struct Sprite1 {
    int tex;  // index into the textures
    float x, y, w, h;
    Color4B colour{255, 255, 255, 255};
};

struct Frame {
    const char* what;
    std::vector<Sprite1> sprites;
    // ScreenLost: the screen says it did not keep the last frame (a window after a resize).
    enum Extra { None, UpdateTexture, NestedTarget, SecondClear, ScreenLost } extra = None;
    bool expectNothingDrawn = false;  // the damage is empty
    bool expectFull = false;          // the damage is the whole screen
};

// The headless screen, saying frame by frame whether it kept the last frame as it is told to.
class ToldScreen final : public GraphicsContext {
public:
    explicit ToldScreen(GraphicsContext& inner) : m_inner(inner) {}
    bool makeCurrent() override { return m_inner.makeCurrent(); }
    void present() override { m_inner.present(); }
    int pixelWidth() const override { return m_inner.pixelWidth(); }
    int pixelHeight() const override { return m_inner.pixelHeight(); }
    uint32_t screenTarget() const override { return m_inner.screenTarget(); }
    bool keepsLastFrame() const override { return keeps; }
    bool keeps = true;

private:
    GraphicsContext& m_inner;
};

class DamageRedraw : public ::testing::Test {
protected:
    void SetUp() override {
        context = createHeadlessContext(kSide, kSide);
        if (!context) GTEST_SKIP() << "no headless GL context here";
        screen = std::make_unique<ToldScreen>(*context);
        renderer = std::make_unique<Renderer>(createGlesDevice(*screen));
        Renderer::setCurrent(renderer.get());
        textures.push_back(Texture::create(damageGradient(kSide, kSide, 255, 1)));  // opaque background
        textures.push_back(Texture::create(damageGradient(8, 8, 200, 2)));
        textures.push_back(Texture::create(damageGradient(12, 6, 120, 3)));
        target = renderer->device().createTarget(8, 8, &targetTexture);
    }
    void TearDown() override {
        if (!renderer) return;
        if (target) renderer->device().destroyTarget(target);
        if (targetTexture) renderer->releaseTexture(targetTexture);
        textures.clear();
        AutoreleasePool::instance().drain();
        Renderer::setCurrent(nullptr);
        renderer.reset();
        context.reset();
    }

    // Draws the frame as the director does and returns the screen as it then is.
    std::vector<uint8_t> draw(const Frame& f) {
        Renderer& r = *renderer;
        if (f.extra == Frame::UpdateTexture) {
            Image again = damageGradient(8, 8, 255, 7);
            r.updateTexture(textures[1]->gpuHandle(), 8, 8, again.rgba.data());
        }
        screen->keeps = f.extra != Frame::ScreenLost;
        r.beginScreenFrame(0, 0, 0, kSide, kSide, kSide, kSide);
        r.clear({0, 0, 0, 1});
        Vertex q[4];
        damageRect(q, 0, 0, kSide, kSide);
        r.drawQuad(textures[0].get(), BlendFunc::premultiplied(), q);
        for (size_t i = 0; i < f.sprites.size(); ++i) {
            const Sprite1& s = f.sprites[i];
            damageRect(q, s.x, s.y, s.w, s.h, s.colour);
            r.drawQuad(textures[size_t(s.tex)].get(), BlendFunc::premultiplied(), q);
            if (i == 0 && f.extra == Frame::NestedTarget) {
                r.beginTarget(target, 0, 0, 8, 8, 8, 8);
                r.clear({1, 0, 0, 1});
                r.endTarget();
            }
            if (i == 0 && f.extra == Frame::SecondClear) r.clear({0, 0, 0, 1});
        }
        r.endTarget();
        Image shown;
        EXPECT_TRUE(r.readTarget(0, kSide, kSide, shown));
        return shown.rgba;
    }

    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<ToldScreen> screen;
    std::unique_ptr<Renderer> renderer;
    std::vector<RefPtr<Texture>> textures;
    uint32_t target = 0, targetTexture = 0;
};

long long areaOf(const std::vector<PixelRect>& rects) {
    long long a = 0;
    for (const PixelRect& r : rects) a += (long long)r.w * r.h;
    return a;
}

TEST_F(DamageRedraw, EachFrameEqualsTheFullRedrawAndRedrawsOnlyWhatChanged) {
    const Sprite1 a{1, 10, 10, 8, 8}, b{2, 40, 30, 12, 6};
    const Frame frames[] = {
        {"first frame", {a}, Frame::None, false, true},
        {"nothing changed", {a}, Frame::None, true, false},
        {"a moves off the pixel grid", {{1, 12.5f, 11.3f, 8, 8}}, Frame::None, false, false},
        {"b appears", {{1, 12.5f, 11.3f, 8, 8}, b}, Frame::None, false, false},
        {"a fades", {{1, 12.5f, 11.3f, 8, 8, {128, 128, 128, 128}}, b}, Frame::None, false, false},
        {"a's picture changes",
         {{1, 12.5f, 11.3f, 8, 8, {128, 128, 128, 128}}, b},
         Frame::UpdateTexture,
         false,
         false},
        {"a goes", {b}, Frame::None, false, false},
        {"a drawn offscreen mid-frame", {a, b}, Frame::NestedTarget, false, true},
        {"the frame after it", {a, b}, Frame::None, false, true},
        {"a cleared over mid-frame", {a, b}, Frame::SecondClear, false, true},
        {"back to a and b", {a, b}, Frame::None, false, true},
        {"idle again", {a, b}, Frame::None, true, false},
        {"a and b swap places", {{1, 40, 30, 8, 8}, {2, 10, 10, 12, 6}}, Frame::None, false, false},
        // A frame drawn in full where the screen kept nothing is not kept either: the next one
        // must not take the screen for the frame before it (here the same as the next).
        {"the screen lost its pixels", {a, b}, Frame::ScreenLost, false, true},
        {"back to the frame before the loss",
         {{1, 40, 30, 8, 8}, {2, 10, 10, 12, 6}},
         Frame::None,
         false,
         true},
        {"idle after the loss", {{1, 40, 30, 8, 8}, {2, 10, 10, 12, 6}}, Frame::None, true, false},
    };
    std::vector<std::vector<uint8_t>> partial;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        partial.push_back(draw(f));
        const std::vector<PixelRect>& damage = renderer->lastDamage();
        if (f.expectNothingDrawn) {
            EXPECT_TRUE(damage.empty());
        }
        if (f.expectFull) {
            ASSERT_EQ(damage.size(), 1u);
            EXPECT_EQ(damage[0], (PixelRect{0, 0, kSide, kSide}));
        }
        if (!f.expectNothingDrawn && !f.expectFull) {
            EXPECT_FALSE(damage.empty());
            EXPECT_LT(areaOf(damage), kSide * kSide / 2) << "only around what changed";
        }
    }
    // The same frames drawn in full each time.
    renderer->setDamageRedraw(false);
    // The picture changed once during the run; start the full run with it as it began.
    Image first = damageGradient(8, 8, 200, 2);
    renderer->updateTexture(textures[1]->gpuHandle(), 8, 8, first.rgba.data());
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(frames[i].what);
        const std::vector<uint8_t> full = draw(frames[i]);
        ASSERT_EQ(full.size(), partial[i].size());
        EXPECT_LE(largestDifference(full, partial[i]), 1) << "within 1/255 of the full redraw";
    }
}

// A screenshot after a partly redrawn frame is of the frame drawn in full, and the same pixels.
TEST_F(DamageRedraw, ScreenshotsAreOfTheFrameDrawnInFull) {
    draw({"first", {{1, 10, 10, 8, 8}}});
    const std::vector<uint8_t> moved = draw({"moved", {{1, 20, 14, 8, 8}}});
    ASSERT_FALSE(renderer->lastDamage().empty());
    EXPECT_LT(areaOf(renderer->lastDamage()), kSide * kSide / 2);
    Image shot;
    ASSERT_TRUE(captureScreen(*renderer, *context, shot));
    // captureScreen's image is upright; the read-back above is too.
    EXPECT_EQ(shot.rgba, moved);
}

}  // namespace
}  // namespace sprig
