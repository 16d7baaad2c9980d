// Grid actions as actions: their duration, the node's grid slot while they run and after, how
// they combine with other actions, and what they hand the renderer (a recording device, no GL).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions_test_util.h"
#include "render_fake_device.h"
#include "sprig/Actions.h"
#include "sprig/Director.h"
#include "sprig/GridActions.h"
#include "sprig/Log.h"
#include "sprig/Renderer.h"
#include "sprig/Scene.h"

using namespace sprig;
using sprig::test::ActionFixture;
using sprig::test::FakeDevice;
using sprig::test::kFrame;

namespace {

// Checks which effect holds a node's grid slot over time, and what reaches the renderer while it
// does. The slot tests put an action on the node, mostly step the director's action manager a
// frame at a time, and compare gridEffect() with the action they started. The drawing tests add a
// colour layer and a renderer over a recording device, visit the node between beginTarget and
// endTarget, and read back the calls and draws the device kept. The current renderer, the director
// and the autorelease pool are global, so the order in which the fixtures take things down
// matters.
struct KindCase {
    const char* name;
    std::function<GridAction*(float d)> make;
};

// The lambdas capture the grid and the centre by value, because both locals are gone by the time a
// test calls make. A kind is covered by the duration test only if it has an entry here.
std::vector<KindCase> allKinds() {
    const Size g{6, 9};
    const Vec2 c{160, 240};
    return {
        {"Shaky3D", [=](float d) { return Shaky3D::create(d, g, 4, true); }},
        {"Waves3D", [=](float d) { return Waves3D::create(d, g, 3, 20); }},
        {"FlipX3D", [=](float d) { return FlipX3D::create(d); }},
        {"FlipY3D", [=](float d) { return FlipY3D::create(d); }},
        {"Ripple3D", [=](float d) { return Ripple3D::create(d, g, c, 200, 4, 40); }},
        {"Liquid", [=](float d) { return Liquid::create(d, g, 4, 20); }},
        {"Waves", [=](float d) { return Waves::create(d, g, 4, 20, true, true); }},
        {"Twirl", [=](float d) { return Twirl::create(d, g, c, 1, 2.5f); }},
        {"ShakyTiles3D", [=](float d) { return ShakyTiles3D::create(d, g, 5, false); }},
        {"ShatteredTiles3D", [=](float d) { return ShatteredTiles3D::create(d, g, 5, true); }},
        {"ShuffleTiles", [=](float d) { return ShuffleTiles::create(d, g, 25u); }},
        {"FadeOutTRTiles", [=](float d) { return FadeOutTRTiles::create(d, g); }},
        {"FadeOutBLTiles", [=](float d) { return FadeOutBLTiles::create(d, g); }},
        {"FadeOutUpTiles", [=](float d) { return FadeOutUpTiles::create(d, g); }},
        {"FadeOutDownTiles", [=](float d) { return FadeOutDownTiles::create(d, g); }},
        {"TurnOffTiles", [=](float d) { return TurnOffTiles::create(d, g); }},
        {"WavesTiles3D", [=](float d) { return WavesTiles3D::create(d, g, 4, 30); }},
        {"JumpTiles3D", [=](float d) { return JumpTiles3D::create(d, g, 2, 30); }},
        {"SplitRows", [=](float d) { return SplitRows::create(d, 5); }},
        {"SplitCols", [=](float d) { return SplitCols::create(d, 5); }},
        {"Lens3D", [=](float d) { return Lens3D::create(d, g, c, 120); }},
    };
}

class GridActions : public ActionFixture {
protected:
    // The node belongs to the base fixture, so the base sets up first here and goes last in
    // TearDown.
    void SetUp() override {
        ActionFixture::SetUp();
        node->onEnter();
    }
    void TearDown() override {
        node->onExit();
        node->cleanup();
        ActionFixture::TearDown();
    }
    // One frame of the director's action step. Frame numbers run on across tests: an action
    // started in the manager's current frame waits for the next, as in the frame loop.
    static void frame() { Director::instance().actionManager().update(kFrame, ++s_frame); }

    // Shared by the tests of this fixture and of the one derived from it. It is incremented before
    // use, so the first step is frame 1001 and no number is handed out twice.
    static inline uint64_t s_frame = 1000;
};

// Run through the action manager, every kind holds the node's slot for exactly its duration and
// leaves the node as it found it.
TEST_F(GridActions, EachKindHoldsTheSlotForItsDurationThenLetsGo) {
    for (const KindCase& k : allKinds()) {
        SCOPED_TRACE(k.name);
        node->setPosition(12, 34);
        node->setOpacity(200);
        // The reference keeps the action alive after the manager has finished with it;
        // installedOn() is still asked of it below.
        RefPtr<GridAction> a = k.make(0.5f);
        ASSERT_NE(a.get(), nullptr);
        EXPECT_FLOAT_EQ(a->duration(), 0.5f);
        node->runAction(a.get());
        EXPECT_EQ(node->gridEffect(), a.get());
        EXPECT_EQ(a->installedOn(), node.get());
        // 0.5 s is 30 frames. The slot must be held after each of the first 29, and the frame
        // after this loop is the one that ends the action.
        for (int f = 1; f < 30; ++f) {
            frame();
            ASSERT_EQ(node->gridEffect(), a.get()) << "frame " << f;
        }
        EXPECT_LT(a->lastProgress(), 1.0f);
        frame();
        EXPECT_EQ(node->gridEffect(), nullptr);
        EXPECT_EQ(a->installedOn(), nullptr);
        EXPECT_EQ(node->numberOfRunningActions(), 0);
        EXPECT_EQ(node->position(), Vec2(12, 34));
        EXPECT_EQ(node->opacity(), 200);
        EXPECT_TRUE(node->isVisible());
    }
}

// Each way of stopping has to empty the slot by itself, so the check comes straight after the
// call, before another frame could do the clearing.
TEST_F(GridActions, StoppingMidwayLetsGoAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Node&, Action*)> stop;
    };
    const Case cases[] = {
        {"stopAction", [](Node& n, Action* a) { n.stopAction(a); }},
        {"stopAllActions", [](Node& n, Action*) { n.stopAllActions(); }},
        {"cleanup", [](Node& n, Action*) { n.cleanup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridAction* a = Waves3D::create(1, {4, 4}, 2, 10);
        node->runAction(a);
        frame();
        ASSERT_EQ(node->gridEffect(), a);
        c.stop(*node, a);
        EXPECT_EQ(node->gridEffect(), nullptr);
        frame();
    }
}

TEST_F(GridActions, SequenceHandsTheSlotFromOneEffectToTheNext) {
    RefPtr<GridAction> first = Waves3D::create(0.5f, {4, 4}, 2, 10);
    RefPtr<GridAction> second = SplitRows::create(0.5f, 3);
    node->runAction(Sequence::create(first.get(), DelayTime::create(0.25f), second.get(), nullptr));
    std::vector<std::string> seen;
    // 0.5 + 0.25 + 0.5 s is 75 frames, so 80 leave a few spare in which the slot must stay empty.
    for (int f = 0; f < 80; ++f) {
        frame();
        const GridEffect* g = node->gridEffect();
        std::string now = g == first.get() ? "first" : g == second.get() ? "second" : g ? "other" : "none";
        // Only changes are recorded, which turns 80 samples into four entries. The "none" in the
        // middle is the delay, when neither effect may hold the slot.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "none", "second", "none"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(GridActions, LaterEffectTakesTheSlotAndKeepsItWhenTheEarlierEnds) {
    GridAction* longer = Twirl::create(1, {4, 4}, {160, 240}, 1, 2);
    node->runAction(longer);
    frame();
    GridAction* shorter = Liquid::create(0.2f, {4, 4}, 2, 10);
    node->runAction(shorter);
    EXPECT_EQ(node->gridEffect(), shorter);
    node->stopAction(longer);
    EXPECT_EQ(node->gridEffect(), shorter) << "the earlier effect leaves the later one's slot alone";
    // 0.2 s is 12 frames; the thirteenth is a spare against rounding in the summed frame times.
    for (int f = 0; f < 13; ++f) frame();
    EXPECT_EQ(node->gridEffect(), nullptr);
}

TEST_F(GridActions, RepeatKeepsTheSlotAcrossRunsAndRewarpsFromFlat) {
    RefPtr<GridAction> inner = SplitCols::create(0.25f, 4);
    node->runAction(Repeat::create(inner.get(), 2));
    float before = 0;
    bool restarted = false;
    // Two runs of 0.25 s make 30 frames. The slot is checked after 29 of them, which includes the
    // change from the first run to the second, where progress drops and sets the flag.
    for (int f = 0; f < 29; ++f) {
        frame();
        ASSERT_EQ(node->gridEffect(), inner.get()) << f;
        // The second run starts over from the flat picture.
        if (inner->lastProgress() < before) restarted = true;
        before = inner->lastProgress();
    }
    EXPECT_TRUE(restarted);
    frame();
    EXPECT_EQ(node->gridEffect(), nullptr);
}

TEST_F(GridActions, SlotNeverOutlivesTheEffect) {
    // An action dropped without being stopped (started by hand, never run by the manager) still
    // clears the slot when it dies, so the node never calls a dead effect.
    {
        RefPtr<GridAction> a = Waves3D::create(1, {3, 3}, 1, 5);
        a->startWithTarget(node.get());
        ASSERT_EQ(node->gridEffect(), a.get());
    }
    // Leaving the block gives up the test's own reference. The pool may still hold one, so the
    // slot is only looked at after the drain.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(node->gridEffect(), nullptr);
}

// --- what the renderer is handed -------------------------------------------------------------

// The draw of solid colour layer quads and of the grid's textured mesh, as the device sees them.
class GridDrawing : public GridActions {
protected:
    void SetUp() override {
        GridActions::SetUp();
        auto d = std::make_unique<FakeDevice>();
        // The raw pointer has to be taken before the move. From then on the renderer owns the
        // device, and dev is valid only as long as the renderer lives.
        dev = d.get();
        renderer = std::make_unique<Renderer>(std::move(d));
        Renderer::setCurrent(renderer.get());
        layer = LayerColor::create({10, 200, 30, 255});
        node->addChild(layer.get());
    }
    // Pictures are freed while the renderer is still current, and the pool is drained before the
    // renderer goes, so nothing released late finds its device gone.
    void TearDown() override {
        layer.reset();
        GridActions::TearDown();  // stops the actions, which frees their pictures
        AutoreleasePool::instance().drain();
        Renderer::setCurrent(nullptr);
        renderer.reset();
    }
    // The records are cleared first, so the indexes into calls and draws in the tests count from
    // the start of this one frame.
    void draw() {
        dev->calls.clear();
        dev->draws.clear();
        renderer->beginTarget(0, 0, 0, 640, 960, 320, 480);
        node->visit(*renderer, Affine{});
        renderer->endTarget();
    }
    // Looks the vertices up through the indices, so a corner shared by several triangles comes
    // back several times and a vertex that no triangle uses is left out.
    static std::vector<Vertex> used(const FakeDevice::Draw& d) {
        std::vector<Vertex> out;
        for (uint16_t i : d.indices) out.push_back(d.vertices[i]);
        return out;
    }

    FakeDevice* dev = nullptr;
    std::unique_ptr<Renderer> renderer;
    RefPtr<LayerColor> layer;
};

TEST_F(GridDrawing, NodeGoesIntoAPictureThatIsDrawnThroughTheMesh) {
    draw();
    ASSERT_EQ(dev->draws.size(), 1u);
    EXPECT_EQ(dev->draws[0].tex, 0u) << "plain: the layer's own quad on the screen";

    auto* w = static_cast<Waves3D*>(node->runAction(Waves3D::create(1, {2, 2}, 1, 40)));
    frame();
    frame();
    draw();
    // Into the picture (cleared first), then back on the screen with the picture's texture.
    ASSERT_GE(dev->calls.size(), 5u);
    EXPECT_EQ(dev->calls[0], "bind 0");
    // rfind with position 0 matches only at the start of the string, so this tests a prefix and
    // leaves the rest of the entry open.
    EXPECT_EQ(dev->calls[1].rfind("bind 1", 0), 0u) << dev->calls[1];
    EXPECT_EQ(dev->calls[2], "clear");
    EXPECT_EQ(dev->calls[3], "draw 0") << "the layer, into the picture";
    EXPECT_EQ(dev->calls[4], "bind 0");
    ASSERT_EQ(dev->draws.size(), 2u);
    const FakeDevice::Draw& mesh = dev->draws[1];
    EXPECT_NE(mesh.tex, 0u);
    EXPECT_EQ(mesh.blend, BlendFunc::premultiplied());
    // Four cells of two triangles, three indices each: 24.
    EXPECT_EQ(mesh.indices.size(), 2u * 2u * 6u);
    // Each corner at its projected bent place, sampling the picture at its flat place.
    const Size a = Director::instance().winSize();
    std::vector<Vertex> v = used(mesh);
    const Vec2 want = GridMesh::project(w->mesh().vertex(1, 1), a);
    bool found = false;
    for (const Vertex& x : v) {
        // Corner (1, 1) of a 2 by 2 grid lies at half the width and height. One half is exact in
        // floating point, so comparing with == finds it.
        if (x.u == 0.5f && x.v == 0.5f) {
            found = true;
            EXPECT_NEAR(x.x, want.x, 1e-3f);
            EXPECT_NEAR(x.y, want.y, 1e-3f);
        }
    }
    EXPECT_TRUE(found) << "the middle corner samples the middle of the picture";
    for (const Vertex& x : v) {
        EXPECT_GE(x.u, 0.0f);
        EXPECT_LE(x.u, 1.0f);
    }

    // With the two frames already run this makes 62, past the 60 that a 1 s action needs.
    for (int f = 0; f < 60; ++f) frame();
    ASSERT_EQ(node->gridEffect(), nullptr);
    draw();
    ASSERT_EQ(dev->draws.size(), 1u);
    EXPECT_EQ(dev->draws[0].tex, 0u) << "after the end the layer draws plain again";
}

TEST_F(GridDrawing, EveryTileGoneDrawsNothingAndChildrenGoIntoThePicture) {
    layer->addChild(LayerColor::create({200, 0, 0, 255}, 50, 50));
    GridAction* off = TurnOffTiles::create(1, {3, 3}, 5u);
    node->runAction(off);
    frame();
    // Set by hand rather than reached through frames: the manager would end the action at full
    // progress and free the slot, and the node would then draw plain.
    off->update(1);  // all tiles out
    draw();
    ASSERT_EQ(dev->draws.size(), 1u) << "only the two layers, into the picture";
    EXPECT_EQ(dev->draws[0].tex, 0u);
    // Two quads of six indices in one draw. A mesh with no tiles left must not add a second, empty
    // draw.
    EXPECT_EQ(dev->draws[0].indices.size(), 12u);
}

// A device whose offscreen targets cannot be made: the effect steps aside and the node draws plain.
class NoTargetDevice : public FakeDevice {
public:
    // Both the target and its texture come back as 0, which stands for failure here.
    uint32_t createTarget(int, int, uint32_t* tex) override {
        *tex = 0;
        return 0;
    }
};

TEST(GridWithoutTargets, NodeDrawsPlainAndTheLogSaysSoOnce) {
    std::vector<std::string> lines;
    // The sink writes to a local vector by reference, so it must be taken off again before the
    // test returns.
    EventLog::instance().setSink([&](const std::string& l) { lines.push_back(l); });
    auto d = std::make_unique<NoTargetDevice>();
    NoTargetDevice* dev = d.get();
    {
        // The renderer is declared first in the block and so destroyed last, after the action and
        // the layer. The device dies with it, which is why its draws are read inside the block.
        Renderer r(std::move(d));
        Renderer::setCurrent(&r);
        RefPtr<LayerColor> layer = LayerColor::create({1, 2, 3, 255});
        RefPtr<GridAction> a = Waves3D::create(1, {4, 4}, 2, 30);
        a->startWithTarget(layer.get());
        a->update(0.3f);
        // Three frames, so that a message logged on every draw would be counted three times at the
        // end.
        for (int i = 0; i < 3; ++i) {
            r.beginTarget(0, 0, 0, 640, 960, 320, 480);
            layer->visit(r, Affine{});
            r.endTarget();
        }
        ASSERT_EQ(dev->draws.size(), 3u);
        for (auto& dr : dev->draws) EXPECT_EQ(dr.tex, 0u);
        a->stop();
        Renderer::setCurrent(nullptr);
    }
    EventLog::instance().setSink(nullptr);
    int said = 0;
    for (auto& l : lines) said += l.find("no offscreen target for grid effects") != std::string::npos;
    EXPECT_EQ(said, 1);
}

}  // namespace
