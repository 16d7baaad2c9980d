// Pictures of every transition kind on real GL: two plain scenes (a colour layer and a sprite
// each), each kind drawn at a quarter, half and three quarters of its way, written as PNG files
// for people to look at, and checked: mid-way pictures are neither scene, and show what the kind
// shows at that point. Skipped where no headless GL context can be had.
//
// The pictures go to <output>/transitions/KIND_50.png (and _25, _75), <output> being the
// MT_TEST_OUTPUT_DIR compile definition when the build sets one, else the MT_TEST_OUTPUT_DIR
// environment variable, else test-output in the working directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sprig/Director.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Renderer.h"
#include "sprig/Scene.h"
#include "sprig/Sprite.h"
#include "sprig/Texture.h"
#include "sprig/Transitions.h"

using namespace sprig;
namespace fs = std::filesystem;

namespace {

constexpr int kPxW = 320, kPxH = 480;

fs::path outputDir() {
#ifdef MT_TEST_OUTPUT_DIR
    fs::path base = MT_TEST_OUTPUT_DIR;
#else
    const char* env = std::getenv("MT_TEST_OUTPUT_DIR");
    fs::path base = env && *env ? fs::path(env) : fs::current_path() / "test-output";
#endif
    return base / "transitions";
}

// The scenes' colours, opaque: outgoing red with a yellow square top-left, incoming blue with a
// green bar bottom-right.
const Color4B kOutBg{200, 40, 40, 255}, kOutSprite{240, 220, 40, 255};
const Color4B kInBg{40, 60, 200, 255}, kInSprite{40, 200, 80, 255};

Sprite* solid(int w, int h, Color4B c) {
    Image img;
    img.width = w;
    img.height = h;
    img.premultiplied = true;
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
    return Sprite::createWithTexture(Texture::create(std::move(img)));
}

Scene* makeScene(Color4B bg, Color4B fg, Size fgSize, Vec2 at) {
    Scene* s = Scene::create();
    s->addChild(LayerColor::create(bg));
    Sprite* sp = solid(int(fgSize.width), int(fgSize.height), fg);
    sp->setPosition(at);
    s->addChild(sp);
    return s;
}

enum class Look {
    Both,        // parts of both scenes show as they are
    InOverRest,  // the incoming scene in part, the outgoing nowhere as it is (covered, or its
                 // page turned over and shaded)
    Blend,       // the two mixed: mostly neither scene's colours
    Dark,        // mostly black: the kind is between its two halves (edge-on, tiny, faded or split away)
};

enum class Seen { Out, In, Black, Other };

bool close(const uint8_t* p, Color4B c) {
    return std::abs(p[0] - c.r) <= 12 && std::abs(p[1] - c.g) <= 12 && std::abs(p[2] - c.b) <= 12;
}

Seen seenAt(const uint8_t* p) {
    if (close(p, kOutBg) || close(p, kOutSprite)) return Seen::Out;
    if (close(p, kInBg) || close(p, kInSprite)) return Seen::In;
    if (p[0] <= 12 && p[1] <= 12 && p[2] <= 12) return Seen::Black;
    return Seen::Other;
}

// A point of the window (world points, y up) and which scene must show there at halfway.
struct Probe {
    Vec2 at;
    Seen seen;
};

struct ShotCase {
    TransitionKind kind;
    Look look;
    std::vector<Probe> probes;  // at halfway, points clear of both sprites
};

std::ostream& operator<<(std::ostream& os, const ShotCase& c) { return os << transitionKindName(c.kind); }

using K = TransitionKind;
const Seen O = Seen::Out, I = Seen::In;

// At exactly halfway no kind looks like either scene: the dark kinds are between their halves.
const std::vector<ShotCase> kCases = {
    {K::CrossFade, Look::Blend, {}},
    {K::Fade, Look::Dark, {}},
    {K::FadeBottomLeft, Look::Both, {}},
    {K::FadeDown, Look::Both, {}},
    {K::FadeTopRight, Look::Both, {}},
    {K::FadeUp, Look::Both, {}},
    {K::FlipAngular, Look::Dark, {}},
    {K::FlipX, Look::Dark, {}},
    {K::FlipY, Look::Dark, {}},
    {K::JumpZoom, Look::Dark, {}},
    {K::MoveInBottom, Look::Both, {{{100, 60}, I}, {{250, 400}, O}}},
    {K::MoveInLeft, Look::Both, {{{40, 240}, I}, {{280, 240}, O}}},
    {K::MoveInRight, Look::Both, {{{280, 240}, I}, {{40, 240}, O}}},
    {K::MoveInTop, Look::Both, {{{100, 400}, I}, {{160, 100}, O}}},
    {K::PageTurn, Look::InOverRest, {{{250, 240}, I}}},
    {K::Progress, Look::Blend, {}},
    {K::ProgressHorizontal, Look::Both, {{{60, 240}, I}, {{260, 240}, O}}},
    {K::ProgressInOut, Look::Both, {{{160, 240}, I}, {{10, 10}, O}}},
    {K::ProgressOutIn, Look::Both, {{{160, 240}, O}, {{20, 20}, I}}},
    {K::ProgressRadialCounterClockwise, Look::Both, {{{60, 200}, I}, {{250, 300}, O}}},
    {K::ProgressRadialClockwise, Look::Both, {{{250, 300}, I}, {{60, 200}, O}}},
    {K::ProgressVertical, Look::Both, {{{160, 400}, I}, {{160, 60}, O}}},
    {K::RotoZoom, Look::Dark, {}},
    {K::ShrinkGrow, Look::InOverRest, {{{160, 240}, I}, {{5, 5}, Seen::Black}}},
    {K::SlideInBottom, Look::Both, {{{100, 60}, I}, {{250, 400}, O}}},
    {K::SlideInLeft, Look::Both, {{{40, 240}, I}, {{280, 240}, O}}},
    {K::SlideInRight, Look::Both, {{{280, 240}, I}, {{40, 240}, O}}},
    {K::SlideInTop, Look::Both, {{{100, 400}, I}, {{250, 100}, O}}},
    {K::SplitColumns, Look::Dark, {}},
    {K::SplitRows, Look::Dark, {}},
    {K::TurnOffTiles, Look::Both, {}},
    {K::ZoomFlipAngular, Look::Dark, {}},
    {K::ZoomFlipX, Look::Dark, {}},
    {K::ZoomFlipY, Look::Dark, {}},
};

class TransitionShots : public ::testing::TestWithParam<ShotCase> {
protected:
    void SetUp() override {
        context = createHeadlessContext(kPxW, kPxH);
        if (!context) GTEST_SKIP() << "no headless GL context here";
        renderer = std::make_unique<Renderer>(createGlesDevice(context->screenTarget()));
        Renderer::setCurrent(renderer.get());
        Director::reset();
        Director::instance().setFrameSize(kPxW, kPxH);
        out = makeScene(kOutBg, kOutSprite, {100, 100}, {90, 360});
        in = makeScene(kInBg, kInSprite, {120, 80}, {230, 120});
        fs::create_directories(outputDir());
    }
    void TearDown() override {
        out.reset();
        in.reset();
        Director::reset();
        AutoreleasePool::instance().drain();
        Renderer::setCurrent(nullptr);
        renderer.reset();
        context.reset();
        Director::instance().setFrameSize(640, 960);
    }

    Image draw(Node* n) {
        renderer->beginTarget(0, 0, 0, kPxW, kPxH, float(kPxW), float(kPxH));
        renderer->clear({0, 0, 0, 1});
        n->visit(*renderer, Affine{});
        renderer->endTarget();
        Image img;
        EXPECT_TRUE(captureScreen(*renderer, *context, img));
        return img;
    }

    // The kind at progress p of a 1 s transition from out to in, started as the director starts
    // one; the scenes leave again afterwards, with their poses undone.
    Image shot(TransitionKind kind, float p) {
        out->onEnter();
        RefPtr<TransitionScene> t = createTransition(kind, 1, in.get());
        EXPECT_NE(t.get(), nullptr);
        if (!t) return {};
        t->setTransitionOutgoing(out.get());
        t->onEnter();
        t->update(p);
        EXPECT_FLOAT_EQ(t->progress(), p);
        Image img = draw(t.get());
        t->onExit();
        t->cleanup();
        if (out->isRunning()) out->onExit();
        if (in->isRunning()) in->onExit();
        return img;
    }

    static int differing(const Image& a, const Image& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
            n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                     std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
                 24;
        return n;
    }

    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
    RefPtr<Scene> out, in;
};

TEST_P(TransitionShots, MidwayIsNeitherSceneAndShowsWhatTheKindShows) {
    const ShotCase& c = GetParam();
    const std::string name = transitionKindName(c.kind);
    const Image pureOut = draw(out.get()), pureIn = draw(in.get());
    const int total = kPxW * kPxH;

    for (int percent : {25, 50, 75}) {
        SCOPED_TRACE(percent);
        const Image img = shot(c.kind, float(percent) / 100);
        ASSERT_EQ(img.width, kPxW);
        const fs::path file = outputDir() / (name + "_" + std::to_string(percent) + ".png");
        EXPECT_TRUE(img.savePng(file.string(), false)) << file;
        EXPECT_GT(differing(img, pureOut), total / 50) << "looks like the outgoing scene";
        EXPECT_GT(differing(img, pureIn), total / 50) << "looks like the incoming scene";
        if (percent != 50) continue;

        int count[4] = {0, 0, 0, 0};
        for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) ++count[int(seenAt(&img.rgba[i]))];
        const int outs = count[int(Seen::Out)], ins = count[int(Seen::In)], black = count[int(Seen::Black)];
        switch (c.look) {
            case Look::Both:
                EXPECT_GT(outs, total / 20) << "the outgoing scene shows in part";
                EXPECT_GT(ins, total / 20) << "the incoming scene shows in part";
                break;
            case Look::InOverRest:
                EXPECT_GT(ins, total / 20) << "the incoming scene shows in part";
                EXPECT_LT(outs, total / 100) << "the outgoing scene is covered or turned over";
                break;
            case Look::Blend:
                EXPECT_LT(outs + ins, total / 20) << "the scenes are mixed everywhere";
                EXPECT_LT(black, total / 20);
                break;
            case Look::Dark:
                EXPECT_GT(black, total * 8 / 10) << "between its halves the kind shows (nearly) nothing";
                break;
        }
        for (const Probe& p : c.probes) {
            // World points, y up; the picture's rows run from the top.
            const int x = int(p.at.x), y = kPxH - 1 - int(p.at.y);
            EXPECT_EQ(int(seenAt(&img.rgba[(size_t(y) * kPxW + size_t(x)) * 4])), int(p.seen))
                << "at (" << p.at.x << ", " << p.at.y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, TransitionShots, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(transitionKindName(info.param.kind)); });

TEST(TransitionShotTable, CoversEveryKindOnceInOrder) {
    ASSERT_EQ(kCases.size(), size_t(kTransitionKindCount));
    for (int i = 0; i < kTransitionKindCount; ++i) EXPECT_EQ(int(kCases[size_t(i)].kind), i);
}

}  // namespace
