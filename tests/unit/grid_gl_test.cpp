// Grid effects on real GL: the flat mesh shows the node exactly as it draws plain (the picture is
// upright and in place), a warped mesh shows something else, and after the end the node draws
// plain again; and a picture of every kind at a third of its way, for people to look at, in
// <output>/grid/KIND.png (<output> as for the transition pictures: the MT_TEST_OUTPUT_DIR
// definition, else that environment variable, else test-output in the working directory).
// Skipped where no headless GL context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "sprig/Director.h"
#include "sprig/GraphicsContext.h"
#include "sprig/GridActions.h"
#include "sprig/Renderer.h"
#include "sprig/Scene.h"
#include "sprig/Sprite.h"
#include "sprig/Texture.h"

using namespace sprig;

namespace {

constexpr int kPxW = 160, kPxH = 240;  // half the design area in each direction

std::filesystem::path outputDir() {
#ifdef MT_TEST_OUTPUT_DIR
    std::filesystem::path base = MT_TEST_OUTPUT_DIR;
#else
    const char* env = std::getenv("MT_TEST_OUTPUT_DIR");
    std::filesystem::path base =
        env && *env ? std::filesystem::path(env) : std::filesystem::current_path() / "test-output";
#endif
    return base / "grid";
}

// A sprite of vertical bars of two colours, so bends and moves show.
Sprite* barSprite(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.premultiplied = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool bar = (x / 8) % 2 == 0;
            const bool top = y < h / 4;  // the top quarter is marked, so a flip shows
            img.rgba.insert(img.rgba.end(),
                            {uint8_t(bar ? 250 : 20), uint8_t(top ? 220 : 40), uint8_t(bar ? 30 : 200), 255});
        }
    return Sprite::createWithTexture(Texture::create(std::move(img)));
}

class GridGl : public ::testing::Test {
protected:
    void SetUp() override {
        context = createHeadlessContext(kPxW, kPxH);
        if (!context) GTEST_SKIP() << "no headless GL context here";
        renderer = std::make_unique<Renderer>(createGlesDevice(context->screenTarget()));
        Renderer::setCurrent(renderer.get());
        Director::instance().setFrameSize(kPxW, kPxH);
        root = Node::create();
        root->addChild(LayerColor::create({30, 60, 90, 255}));
        Sprite* s = barSprite(160, 200);
        s->setPosition(140, 260);  // off centre: a picture taken in the wrong place shows
        s->setRotation(10);
        root->addChild(s);
        root->onEnter();
    }
    void TearDown() override {
        if (root) {
            root->onExit();
            root->cleanup();
            root.reset();
        }
        AutoreleasePool::instance().drain();
        Renderer::setCurrent(nullptr);
        renderer.reset();
        context.reset();
        Director::instance().setFrameSize(640, 960);
    }
    Image draw() {
        const Size win = Director::instance().winSize();
        renderer->beginTarget(0, 0, 0, kPxW, kPxH, win.width, win.height);
        renderer->clear({0, 0, 0, 1});
        root->visit(*renderer, Affine{});
        renderer->endTarget();
        Image img;
        EXPECT_TRUE(captureScreen(*renderer, *context, img));
        return img;
    }
    // Pixels whose largest channel difference is above tolerance.
    static int differing(const Image& a, const Image& b, int tolerance) {
        EXPECT_EQ(a.rgba.size(), b.rgba.size());
        int n = 0;
        for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
            int worst = 0;
            for (size_t c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
            n += worst > tolerance;
        }
        return n;
    }

    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
    RefPtr<Node> root;
};

TEST_F(GridGl, Waves3DWarpsThePictureAndLetsGoAtTheEnd) {
    const Image plain = draw();
    ASSERT_EQ(plain.width, kPxW);

    // A flat mesh (a flip at t = 0) goes through the whole picture path and must change nothing.
    RefPtr<GridAction> flat = FlipX3D::create(1);
    flat->startWithTarget(root.get());
    flat->update(0);
    EXPECT_EQ(differing(draw(), plain, 1), 0) << "the flat mesh shows the node exactly, upright and in place";
    flat->stop();

    RefPtr<GridAction> waves = Waves3D::create(1, {16, 24}, 2, 40);
    waves->startWithTarget(root.get());
    waves->update(0.3f);
    const Image warped = draw();
    EXPECT_GT(differing(warped, plain, 8), kPxW * kPxH / 10) << "a tenth of the pixels or more change";

    waves->step(1.0f);
    ASSERT_TRUE(waves->isDone());
    waves->stop();
    EXPECT_EQ(root->gridEffect(), nullptr);
    EXPECT_EQ(differing(draw(), plain, 0), 0) << "after the end the node draws exactly as before";
}

TEST_F(GridGl, FlipAtTheEndShowsTheNodeMirrored) {
    const Image plain = draw();
    RefPtr<GridAction> flip = FlipY3D::create(1);
    flip->startWithTarget(root.get());
    flip->update(1);
    const Image mirrored = draw();
    // Row y of the flipped picture is row (h - 1 - y) of the plain one.
    Image expected = plain;
    const size_t row = size_t(kPxW) * 4;
    for (int y = 0; y < kPxH; ++y)
        std::copy_n(&plain.rgba[size_t(kPxH - 1 - y) * row], row, &expected.rgba[size_t(y) * row]);
    EXPECT_LT(differing(mirrored, expected, 24), kPxW * kPxH / 100);
    flip->stop();
}

struct KindShot {
    const char* name;
    std::function<GridAction*()> make;  // 1 s long
};

std::ostream& operator<<(std::ostream& os, const KindShot& k) { return os << k.name; }

class GridKindsGl : public GridGl, public ::testing::WithParamInterface<KindShot> {};

TEST_P(GridKindsGl, AThirdOfTheWayDiffersFromThePlainPicture) {
    const KindShot& k = GetParam();
    const Image plain = draw();
    RefPtr<GridAction> a = k.make();
    a->startWithTarget(root.get());
    a->update(0.35f);
    const Image shot = draw();
    std::filesystem::create_directories(outputDir());
    const std::string file = (outputDir() / (std::string(k.name) + ".png")).string();
    EXPECT_TRUE(shot.savePng(file, false)) << file;
    EXPECT_GT(differing(shot, plain, 8), kPxW * kPxH / 50) << "the effect shows";
    a->stop();
    EXPECT_EQ(differing(draw(), plain, 0), 0) << "and is gone once stopped";
}

const Size kGrid{16, 24};
const Vec2 kCentre{160, 240};

INSTANTIATE_TEST_SUITE_P(
    AllKinds, GridKindsGl,
    ::testing::Values(KindShot{"Shaky3D", [] { return Shaky3D::create(1, kGrid, 4, true); }},
                      KindShot{"Waves3D", [] { return Waves3D::create(1, kGrid, 2, 40); }},
                      KindShot{"FlipX3D", [] { return FlipX3D::create(1); }},
                      KindShot{"FlipY3D", [] { return FlipY3D::create(1); }},
                      KindShot{"Ripple3D", [] { return Ripple3D::create(1, kGrid, kCentre, 200, 4, 60); }},
                      KindShot{"Liquid", [] { return Liquid::create(1, kGrid, 2, 20); }},
                      KindShot{"Waves", [] { return Waves::create(1, kGrid, 2, 20, true, true); }},
                      KindShot{"Twirl", [] { return Twirl::create(1, kGrid, kCentre, 1, 2); }},
                      KindShot{"ShakyTiles3D", [] { return ShakyTiles3D::create(1, kGrid, 5, false); }},
                      KindShot{"ShatteredTiles3D",
                               [] { return ShatteredTiles3D::create(1, kGrid, 5, true); }},
                      KindShot{"ShuffleTiles", [] { return ShuffleTiles::create(1, kGrid, 25u); }},
                      KindShot{"FadeOutTRTiles", [] { return FadeOutTRTiles::create(1, kGrid); }},
                      KindShot{"FadeOutBLTiles", [] { return FadeOutBLTiles::create(1, kGrid); }},
                      KindShot{"FadeOutUpTiles", [] { return FadeOutUpTiles::create(1, kGrid); }},
                      KindShot{"FadeOutDownTiles", [] { return FadeOutDownTiles::create(1, kGrid); }},
                      KindShot{"TurnOffTiles", [] { return TurnOffTiles::create(1, kGrid, 8u); }},
                      KindShot{"WavesTiles3D", [] { return WavesTiles3D::create(1, kGrid, 2, 60); }},
                      KindShot{"JumpTiles3D", [] { return JumpTiles3D::create(1, kGrid, 2, 40); }},
                      KindShot{"SplitRows", [] { return SplitRows::create(1, 6); }},
                      KindShot{"SplitCols", [] { return SplitCols::create(1, 6); }},
                      KindShot{"Lens3D", [] { return Lens3D::create(1, kGrid, kCentre, 120); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
