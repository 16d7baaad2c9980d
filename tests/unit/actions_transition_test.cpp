// Scene transitions: the kind table, timing and hand-over, scene poses, and what the picture
// kinds draw (against a device that records calls, no GL).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "render_fake_device.h"
#include "sprig/Director.h"
#include "sprig/Renderer.h"
#include "sprig/Scene.h"
#include "sprig/Transitions.h"

using namespace sprig;
using sprig::test::FakeDevice;

namespace {

constexpr double kFrame = Director::kFrameSeconds;
constexpr float W = 320, H = 480;

// A scene that records its lifecycle and shows one full-window colour.
class ProbeScene : public Scene {
public:
    static ProbeScene* create(const char* name, Color4B colour) {
        auto* s = createAutoreleased<ProbeScene>();
        s->m_name = name;
        s->addChild(LayerColor::create(colour));
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log.push_back(m_name + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log.push_back(m_name + " finish");
    }
    void onExit() override {
        Scene::onExit();
        log.push_back(m_name + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log.push_back(m_name + " cleanup");
    }
    static std::vector<std::string> log;

private:
    std::string m_name;
};
std::vector<std::string> ProbeScene::log;

const Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// A draw hands the device a whole segment of the batch's vertices; its indices pick its own.
struct Quad {
    Vertex v[4];  // bl, br, tl, tr
};
std::vector<Quad> quadsOf(const FakeDevice::Draw& d) {
    std::vector<Quad> out;
    for (size_t i = 0; i + 5 < d.indices.size(); i += 6) {
        const auto& x = d.indices;
        out.push_back({{d.vertices[x[i]], d.vertices[x[i + 1]], d.vertices[x[i + 2]], d.vertices[x[i + 5]]}});
    }
    return out;
}
std::vector<Vertex> usedVertices(const FakeDevice::Draw& d) {
    std::vector<Vertex> out;
    for (uint16_t i : d.indices) out.push_back(d.vertices[i]);
    return out;
}

class Transitions : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        ProbeScene::log.clear();
        a = ProbeScene::create("A", kRed);
        b = ProbeScene::create("B", kBlue);
    }
    void TearDown() override {
        if (t) {
            if (t->isRunning()) t->onExit();
            t->cleanup();
        }
        if (a->isRunning()) a->onExit();
        if (b->isRunning()) b->onExit();
        t.reset();
        a.reset();
        b.reset();
        Director::reset();
        AutoreleasePool::instance().drain();
    }
    // Starts a transition from a (running) to b by hand, as the director does, without a
    // director frame loop.
    TransitionScene* begin(TransitionKind k, float d) {
        a->onEnter();
        t = createTransition(k, d, b);
        EXPECT_NE(t.get(), nullptr);
        t->setTransitionOutgoing(a);
        t->onEnter();
        return t.get();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) t->update(kFrame);
    }

    RefPtr<ProbeScene> a, b;
    RefPtr<TransitionScene> t;
};

// --- the kind table --------------------------------------------------------------------------

TEST_F(Transitions, KindTableNamesAndValues) {
    const char* names[kTransitionKindCount] = {"CrossFade",
                                               "Fade",
                                               "FadeBottomLeft",
                                               "FadeDown",
                                               "FadeTopRight",
                                               "FadeUp",
                                               "FlipAngular",
                                               "FlipX",
                                               "FlipY",
                                               "JumpZoom",
                                               "MoveInBottom",
                                               "MoveInLeft",
                                               "MoveInRight",
                                               "MoveInTop",
                                               "PageTurn",
                                               "Progress",
                                               "ProgressHorizontal",
                                               "ProgressInOut",
                                               "ProgressOutIn",
                                               "ProgressRadialCounterClockwise",
                                               "ProgressRadialClockwise",
                                               "ProgressVertical",
                                               "RotoZoom",
                                               "ShrinkGrow",
                                               "SlideInBottom",
                                               "SlideInLeft",
                                               "SlideInRight",
                                               "SlideInTop",
                                               "SplitColumns",
                                               "SplitRows",
                                               "TurnOffTiles",
                                               "ZoomFlipAngular",
                                               "ZoomFlipX",
                                               "ZoomFlipY"};
    for (int v = 0; v < kTransitionKindCount; ++v) {
        TransitionKind k{};
        ASSERT_TRUE(transitionKindFromIndex(v, k)) << v;
        EXPECT_STREQ(transitionKindName(k), names[v]) << v;
        RefPtr<TransitionScene> s = createTransition(k, 0.5f, b);
        ASSERT_NE(s.get(), nullptr) << names[v];
        EXPECT_TRUE(s->isTransition());
        EXPECT_STREQ(s->transitionKind(), names[v]);
        EXPECT_FLOAT_EQ(s->transitionDuration(), 0.5f);
        EXPECT_EQ(s->transitionIncoming(), b.get());
        EXPECT_EQ(s->contentSize(), Size(W, H));
    }
    TransitionKind k = TransitionKind::Fade;
    EXPECT_FALSE(transitionKindFromIndex(34, k));
    EXPECT_FALSE(transitionKindFromIndex(-1, k));
    EXPECT_EQ(k, TransitionKind::Fade);
    EXPECT_EQ(createTransition(TransitionKind::CrossFade, 1, nullptr), nullptr);
    EXPECT_EQ(createTransition(TransitionKind(40), 1, b), nullptr);
}

// --- timing and poses, every kind -------------------------------------------------------------

class TransitionEveryKind : public Transitions, public ::testing::WithParamInterface<int> {};

// The incoming scene enters at once; the change takes exactly its duration in updates; the
// scenes are back at rest when it ends, drawn or not.
TEST_P(TransitionEveryKind, EndsOnTimeAndRestoresPoses) {
    auto k = TransitionKind(GetParam());
    begin(k, 0.5f);
    EXPECT_TRUE(b->isRunning());
    EXPECT_TRUE(a->isRunning());
    frames(29);
    EXPECT_FALSE(t->isFinished());
    EXPECT_NEAR(t->progress(), 29 / 30.0f, 1e-4);
    frames(1);
    EXPECT_TRUE(t->isFinished());
    EXPECT_EQ(t->progress(), 1.0f);
    for (Scene* s : {static_cast<Scene*>(a.get()), static_cast<Scene*>(b.get())}) {
        EXPECT_EQ(s->position(), Vec2(0, 0));
        EXPECT_EQ(s->scaleX(), 1.0f);
        EXPECT_EQ(s->scaleY(), 1.0f);
        EXPECT_EQ(s->rotation(), 0.0f);
    }
}

// Cut short (the director exits it when a replace arrives mid-way): poses are restored too.
TEST_P(TransitionEveryKind, ExitMidwayRestoresPoses) {
    begin(TransitionKind(GetParam()), 1.0f);
    frames(20);
    t->onExit();
    EXPECT_EQ(a->position(), Vec2(0, 0));
    EXPECT_EQ(b->position(), Vec2(0, 0));
    EXPECT_EQ(a->scaleX(), 1.0f);
    EXPECT_EQ(b->scaleY(), 1.0f);
}

// Every kind draws at every stage without touching freed memory (the sanitizers watch) and
// leaves the render target stack as it found it.
TEST_P(TransitionEveryKind, DrawsAtEveryStage) {
    auto dev = std::make_unique<FakeDevice>();
    FakeDevice* d = dev.get();
    Renderer r(std::move(dev));
    Renderer::setCurrent(&r);
    begin(TransitionKind(GetParam()), 0.5f);
    for (int i = 0; i <= 30; i += 5) {
        r.beginTarget(0, 0, 0, 640, 960, W, H);
        t->visit(r, Affine{});
        r.endTarget();
        frames(5);
    }
    EXPECT_FALSE(d->draws.empty());
    t->onExit();  // frees the pictures while the renderer lives
    Renderer::setCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransitionEveryKind, ::testing::Range(0, kTransitionKindCount),
                         [](const auto& info) {
                             return std::string(transitionKindName(TransitionKind(info.param)));
                         });

struct PoseCase {
    TransitionKind kind;
    Vec2 in, out;  // positions at a quarter of a 1 s transition
    float inScale, outScale;
};

class TransitionPoses : public Transitions, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(TransitionPoses, AtAQuarter) {
    const PoseCase& c = GetParam();
    begin(c.kind, 1.0f);
    frames(15);
    EXPECT_NEAR(b->position().x, c.in.x, 1e-2);
    EXPECT_NEAR(b->position().y, c.in.y, 1e-2);
    EXPECT_NEAR(a->position().x, c.out.x, 1e-2);
    EXPECT_NEAR(a->position().y, c.out.y, 1e-2);
    EXPECT_NEAR(b->scaleX(), c.inScale, 1e-3);
    EXPECT_NEAR(a->scaleX(), c.outScale, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionPoses,
    ::testing::Values(
        // Slide-in-left: the new scene starts one width to the left and both move right by W.
        PoseCase{TransitionKind::SlideInLeft, {-240, 0}, {80, 0}, 1, 1},
        PoseCase{TransitionKind::SlideInRight, {240, 0}, {-80, 0}, 1, 1},
        PoseCase{TransitionKind::SlideInTop, {0, 360}, {0, -120}, 1, 1},
        PoseCase{TransitionKind::SlideInBottom, {0, -360}, {0, 120}, 1, 1},
        // Move-in-left: the new scene moves in over the old one, which stays.
        PoseCase{TransitionKind::MoveInLeft, {-240, 0}, {0, 0}, 1, 1},
        PoseCase{TransitionKind::MoveInRight, {240, 0}, {0, 0}, 1, 1},
        PoseCase{TransitionKind::MoveInTop, {0, 360}, {0, 0}, 1, 1},
        PoseCase{TransitionKind::MoveInBottom, {0, -360}, {0, 0}, 1, 1},
        PoseCase{TransitionKind::RotoZoom, {0, 0}, {0, 0}, 0.001f, 0.5f},
        // Half size each, pivoting about a third and two thirds of the width.
        PoseCase{TransitionKind::ShrinkGrow, {-26.667f, 0}, {26.667f, 0}, 0.5f, 0.5f},
        PoseCase{TransitionKind::JumpZoom, {320, 0}, {0, 0}, 0.5f, 0.5f}),
    [](const auto& info) { return std::string(transitionKindName(info.param.kind)); });

// --- through the director --------------------------------------------------------------------

TEST_F(Transitions, DirectorHandsOverAfterDuration) {
    Director& dir = Director::instance();
    dir.runWithScene(a);
    dir.mainLoop(false);
    ProbeScene::log.clear();
    dir.replaceScene(createTransition(TransitionKind::SlideInLeft, 0.5f, b));
    dir.mainLoop(false);
    ASSERT_TRUE(dir.isTransitionRunning());
    EXPECT_EQ(ProbeScene::log, (std::vector<std::string>{"B enter"}));
    int after = 0;
    while (dir.isTransitionRunning() && after < 100) {
        dir.mainLoop(false);
        ++after;
    }
    // Entered at time T, handed over at T + 0.5 s: its updates start in the next frame.
    EXPECT_EQ(after, 30);
    EXPECT_EQ(dir.runningScene(), b.get());
    EXPECT_EQ(ProbeScene::log, (std::vector<std::string>{"B enter", "A exit", "A cleanup", "B finish"}));
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(a->position(), Vec2(0, 0));
    EXPECT_EQ(b->position(), Vec2(0, 0));
}

// Replacing a scene by itself through a transition keeps it running instead of cleaning it up.
TEST_F(Transitions, ReplacingWithSameSceneKeepsIt) {
    Director& dir = Director::instance();
    dir.runWithScene(b);
    dir.mainLoop(false);
    ProbeScene::log.clear();
    dir.replaceScene(createTransition(TransitionKind::CrossFade, 0.1f, b));
    for (int i = 0; i < 10; ++i) dir.mainLoop(false);
    EXPECT_EQ(dir.runningScene(), b.get());
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(ProbeScene::log, (std::vector<std::string>{"B finish"}));
}

// --- what the picture kinds draw -----------------------------------------------------------

class TransitionDrawing : public Transitions {
protected:
    void SetUp() override {
        Transitions::SetUp();
        auto d = std::make_unique<FakeDevice>();
        dev = d.get();
        renderer = std::make_unique<Renderer>(std::move(d));
        Renderer::setCurrent(renderer.get());
    }
    void TearDown() override {
        if (t && t->isRunning()) t->onExit();
        Transitions::TearDown();
        renderer.reset();
    }
    void draw() {
        dev->draws.clear();
        renderer->beginTarget(0, 0, 0, 640, 960, W, H);
        t->visit(*renderer, Affine{});
        renderer->endTarget();
    }
    // Draws of the picture (a textured draw) and of solid quads of one colour.
    std::vector<FakeDevice::Draw> textured() const {
        std::vector<FakeDevice::Draw> out;
        for (auto& d : dev->draws)
            if (d.tex != 0) out.push_back(d);
        return out;
    }
    // Solid quads, split out of the batches they were merged into (the pictures drawn into
    // offscreen targets included).
    std::vector<Quad> solidQuads() const {
        std::vector<Quad> out;
        for (auto& d : dev->draws) {
            if (d.tex != 0) continue;
            for (const Quad& q : quadsOf(d)) out.push_back(q);
        }
        return out;
    }
    static bool isColour(const Quad& q, Color4B c) {
        return q.v[0].r == c.r && q.v[0].g == c.g && q.v[0].b == c.b && q.v[0].a == c.a;
    }
    int countColour(Color4B c) const {
        auto qs = solidQuads();
        return int(std::count_if(qs.begin(), qs.end(), [&](const Quad& q) { return isColour(q, c); }));
    }

    FakeDevice* dev = nullptr;
    std::unique_ptr<Renderer> renderer;
};

// The screen-space positions of a draw's vertices, sorted, for comparison with a shape.
std::vector<std::pair<float, float>> points(const FakeDevice::Draw& d) {
    std::vector<std::pair<float, float>> p;
    for (auto& v : usedVertices(d)) p.emplace_back(std::round(v.x * 100) / 100, std::round(v.y * 100) / 100);
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    return p;
}

// A clockwise sweep from 12 o'clock: at a quarter it covers the top-right quarter of the window.
TEST_F(TransitionDrawing, RadialClockwiseSweepsFromTwelve) {
    begin(TransitionKind::ProgressRadialClockwise, 1.0f);
    frames(15);
    draw();
    auto tex = textured();
    ASSERT_EQ(tex.size(), 1u);
    using P = std::pair<float, float>;
    EXPECT_EQ(points(tex[0]), (std::vector<P>{{160, 240}, {160, 480}, {320, 240}, {320, 480}}));
    // Texture coordinates follow the position: the picture is not moved, only revealed.
    for (auto& v : usedVertices(tex[0])) {
        EXPECT_NEAR(v.u, v.x / W, 1e-5);
        EXPECT_NEAR(v.v, v.y / H, 1e-5);  // the fake device's targets are stored bottom-up
    }
    EXPECT_EQ(countColour(kRed), 1);  // the outgoing scene stays under it
}

TEST_F(TransitionDrawing, RadialCounterClockwiseSweepsLeft) {
    begin(TransitionKind::ProgressRadialCounterClockwise, 1.0f);
    frames(15);
    draw();
    auto tex = textured();
    ASSERT_EQ(tex.size(), 1u);
    using P = std::pair<float, float>;
    EXPECT_EQ(points(tex[0]), (std::vector<P>{{0, 240}, {0, 480}, {160, 240}, {160, 480}}));
}

float quadArea(const FakeDevice::Draw& d) {
    float area = 0;
    for (const Quad& q : quadsOf(d)) area += (q.v[1].x - q.v[0].x) * (q.v[2].y - q.v[0].y);
    return area;
}

// Out-in at halfway: the new scene shows everywhere except a centred rectangle of half the size.
TEST_F(TransitionDrawing, ProgressOutInWipesFromTheEdges) {
    begin(TransitionKind::ProgressOutIn, 0.5f);
    frames(15);
    draw();
    auto tex = textured();
    ASSERT_EQ(tex.size(), 1u);
    EXPECT_NEAR(quadArea(tex[0]), W * H * 0.75f, 1);
    for (const Quad& q : quadsOf(tex[0])) {
        const Vertex* v = q.v;
        bool coversCentre = v[0].x < W / 2 && v[1].x > W / 2 && v[0].y < H / 2 && v[2].y > H / 2;
        EXPECT_FALSE(coversCentre);
    }
}

TEST_F(TransitionDrawing, ProgressInOutGrowsFromTheCentre) {
    begin(TransitionKind::ProgressInOut, 0.5f);
    frames(15);
    draw();
    auto tex = textured();
    ASSERT_EQ(tex.size(), 1u);
    using P = std::pair<float, float>;
    EXPECT_EQ(points(tex[0]), (std::vector<P>{{80, 120}, {80, 360}, {240, 120}, {240, 360}}));
}

TEST_F(TransitionDrawing, CrossFadeBlendsByProgress) {
    begin(TransitionKind::CrossFade, 1.0f);
    frames(24);
    draw();
    auto tex = textured();
    ASSERT_EQ(tex.size(), 1u);
    std::vector<Quad> quads = quadsOf(tex[0]);
    ASSERT_EQ(quads.size(), 1u);
    const Vertex& v = quads[0].v[0];
    EXPECT_EQ(v.a, 102);  // 0.4 of 255, premultiplied
    EXPECT_EQ(v.r, 102);
    EXPECT_EQ(tex[0].blend, BlendFunc::premultiplied());
    EXPECT_EQ(countColour(kRed), 1);
}

TEST_F(TransitionDrawing, FadeGoesThroughBlack) {
    begin(TransitionKind::Fade, 1.0f);
    frames(12);
    draw();
    EXPECT_EQ(countColour(kRed), 1);
    EXPECT_EQ(countColour(kBlue), 0);
    EXPECT_EQ(countColour({0, 0, 0, 102}), 1);  // 0.2 of the way: 0.4 of the way to black
    frames(36);
    draw();
    EXPECT_EQ(countColour(kRed), 0);
    EXPECT_EQ(countColour(kBlue), 1);
    EXPECT_EQ(countColour({0, 0, 0, 102}), 1);
}

TEST_F(TransitionDrawing, SlideDrawsBothScenesWhereTheyAre) {
    begin(TransitionKind::SlideInLeft, 1.0f);
    frames(30);
    draw();
    ASSERT_EQ(countColour(kRed), 1);
    ASSERT_EQ(countColour(kBlue), 1);
    for (const Quad& q : solidQuads()) {
        float minX = std::min({q.v[0].x, q.v[1].x, q.v[2].x, q.v[3].x});
        EXPECT_NEAR(minX, isColour(q, kRed) ? 160 : -160, 1e-2);
    }
}

// A device without offscreen targets: the picture kinds cut over at halfway.
class NoTargetDevice : public FakeDevice {
public:
    uint32_t createTarget(int, int, uint32_t*) override { return 0; }
};

TEST_F(Transitions, WithoutRenderTargetsCutsOverAtHalfway) {
    auto dev = std::make_unique<NoTargetDevice>();
    FakeDevice* d = dev.get();
    Renderer r(std::move(dev));
    Renderer::setCurrent(&r);
    begin(TransitionKind::ProgressRadialClockwise, 1.0f);
    auto colours = [&] {
        std::string s;
        for (auto& dr : d->draws)
            for (const Quad& q : quadsOf(dr)) s += q.v[0].r == 255 ? "R" : q.v[0].b == 255 ? "B" : "?";
        return s;
    };
    frames(20);
    d->draws.clear();
    r.beginTarget(0, 0, 0, 640, 960, W, H);
    t->visit(r, Affine{});
    r.endTarget();
    EXPECT_EQ(colours(), "R");
    frames(20);
    d->draws.clear();
    r.beginTarget(0, 0, 0, 640, 960, W, H);
    t->visit(r, Affine{});
    r.endTarget();
    EXPECT_EQ(colours(), "B");
    t->onExit();
    Renderer::setCurrent(nullptr);
}

}  // namespace
