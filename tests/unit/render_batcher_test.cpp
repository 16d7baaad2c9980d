// The batcher and texture lifetime, against a device that records calls (no GL).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render_fake_device.h"
#include "sprig/Renderer.h"
#include "sprig/Texture.h"

namespace sprig {
namespace {

using test::FakeDevice;

// Each byte, alpha included, is 200, so no colour exceeds its alpha and the pixels are valid as
// premultiplied. The default 2 x 2 picture holds 16 bytes.
Image solidImage(int w = 2, int h = 2) {
    Image img;
    img.width = w;
    img.height = h;
    img.premultiplied = true;
    img.rgba.assign(size_t(w) * h * 4, 200);
    return img;
}

// The corners run left to right along the lower y, then along the upper y. Bit 0 of i gives u, and
// the first two corners get v = 1, so the picture's first row lies at the larger y.
void makeQuad(Vertex q[4], float x, float y) {
    const float xs[4] = {x, x + 1, x, x + 1}, ys[4] = {y, y, y + 1, y + 1};
    for (int i = 0; i < 4; ++i) q[i] = {xs[i], ys[i], float(i & 1), float(i < 2), 255, 255, 255, 255};
}

// The renderer owns the fake device and dev only borrows it, so dev must not be used once the
// renderer is reset.
class RenderBatcher : public ::testing::Test {
protected:
    void SetUp() override {
        auto d = std::make_unique<FakeDevice>();
        // The raw pointer has to be taken before the move below empties d.
        dev = d.get();
        renderer = std::make_unique<Renderer>(std::move(d));
        Renderer::setCurrent(renderer.get());
    }
    void TearDown() override {
        // Textures go while the renderer still lives, so any handles they hold can still be freed
        // on it. Clearing the vector is not enough: the autorelease pool may hold the last
        // reference until it is drained.
        textures.clear();
        AutoreleasePool::instance().drain();
        renderer.reset();
        // Destroying the current renderer must also clear the current pointer, otherwise the next
        // test would start with a dangling one.
        EXPECT_EQ(Renderer::current(), nullptr);
    }
    // Textures by index; index "empty" holds no pixels.
    Texture* tex(size_t i) {
        while (textures.size() <= i) textures.emplace_back(Texture::create(solidImage()));
        // Creating a texture uploads nothing, so the device's names follow the order of first use,
        // not the index i.
        return textures[i];
    }
    // A null t stands for a solid colour quad. The quads all lie in the same place because these
    // tests look at batching, not position.
    void quad(Texture* t, BlendFunc b = BlendFunc::premultiplied()) {
        Vertex q[4];
        makeQuad(q, 0, 0);
        renderer->drawQuad(t, b, q);
    }

    FakeDevice* dev = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::vector<RefPtr<Texture>> textures;
};

TEST_F(RenderBatcher, MergesWhileTextureAndBlendStayTheSame) {
    // Negative, so they cannot collide with a real texture index.
    constexpr int kNull = -1, kEmpty = -2;
    constexpr BlendFunc pm = BlendFunc::premultiplied(), add = BlendFunc::additive();
    struct Op {
        int tex;
        BlendFunc blend;
    };
    struct Expect {
        int tex;  // index into the test's textures, or kNull for solid colour
        BlendFunc blend;
        int quads;
    };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        std::vector<Expect> draws;
    };
    // Each row lists the quads submitted and the draws they must become. In the last row the
    // skipped quad must not break the batch either: the quads on both sides of it still merge into
    // one draw of 2.
    const Case cases[] = {
        {"same texture", {{0, pm}, {0, pm}, {0, pm}}, {{0, pm, 3}}},
        {"texture change", {{0, pm}, {1, pm}, {0, pm}}, {{0, pm, 1}, {1, pm, 1}, {0, pm, 1}}},
        {"blend change", {{0, pm}, {0, add}, {0, add}}, {{0, pm, 1}, {0, add, 2}}},
        {"solid colour", {{kNull, pm}, {kNull, pm}}, {{kNull, pm, 2}}},
        {"solid then texture", {{kNull, pm}, {0, pm}}, {{kNull, pm, 1}, {0, pm, 1}}},
        {"empty texture draws nothing", {{0, pm}, {kEmpty, pm}, {0, pm}}, {{0, pm, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dev->draws.clear();
        renderer->resetStats();
        RefPtr<Texture> empty = Texture::create(Image{});
        renderer->beginTarget(0, 0, 0, 320, 480, 320, 480);
        for (const Op& op : c.ops)
            quad(op.tex == kNull ? nullptr : op.tex == kEmpty ? empty.get() : tex(size_t(op.tex)), op.blend);
        renderer->endTarget();
        ASSERT_EQ(dev->draws.size(), c.draws.size());
        for (size_t i = 0; i < c.draws.size(); ++i) {
            const Expect& e = c.draws[i];
            // By now a drawn texture has its handle, so asking for it here uploads nothing new.
            // Solid colour draws with texture 0.
            EXPECT_EQ(dev->draws[i].tex, e.tex == kNull ? 0u : tex(size_t(e.tex))->gpuHandle())
                << "draw " << i;
            EXPECT_EQ(dev->draws[i].blend, e.blend) << "draw " << i;
            // A quad is two triangles, six indices: the three merged quads of the first case give
            // 18.
            EXPECT_EQ(dev->draws[i].indices.size(), size_t(e.quads) * 6) << "draw " << i;
            // Indices count from the segment's first vertex; the batch's own quads are its last.
            const FakeDevice::Draw& d = dev->draws[i];
            // The recorded vertices may include those of earlier batches, hence "at least". If a
            // draw of one quad records 8 vertices, its indices must all be 4 or more.
            ASSERT_GE(d.vertices.size(), size_t(e.quads) * 4) << "draw " << i;
            for (uint16_t k : d.indices)
                EXPECT_GE(k, d.vertices.size() - size_t(e.quads) * 4) << "draw " << i;
        }
        EXPECT_EQ(renderer->stats().drawCalls, int(c.draws.size()));
    }
}

TEST_F(RenderBatcher, SplitsAtTheSixteenBitIndexLimit) {
    renderer->beginTarget(0, 0, 0, 320, 480, 320, 480);
    // 16383 quads use 65532 vertices, so the highest index is 65531; one more quad would reach
    // 65535. The total of 32771 quads therefore fills two batches and leaves 5 quads for a third.
    const int total = 16383 * 2 + 5;
    for (int i = 0; i < total; ++i) quad(tex(0));
    renderer->endTarget();
    ASSERT_EQ(dev->draws.size(), 3u);
    const size_t expected[3] = {16383, 16383, 5};
    for (size_t d = 0; d < 3; ++d) {
        // The exact count shows that each batch after a split starts again at vertex 0 instead of
        // following the earlier vertices.
        EXPECT_EQ(dev->draws[d].vertices.size(), expected[d] * 4);
        uint16_t maxIndex = 0;
        for (uint16_t i : dev->draws[d].indices) maxIndex = std::max(maxIndex, i);
        EXPECT_EQ(maxIndex, expected[d] * 4 - 1);  // below 0xFFFF, the restart marker
    }
    // The split must not disturb the totals: each quad is counted once, whichever batch it landed
    // in.
    EXPECT_EQ(renderer->stats().quads, total);
    EXPECT_EQ(renderer->stats().vertices, total * 4);
    EXPECT_EQ(renderer->stats().drawCalls, 3);
}

TEST_F(RenderBatcher, TrianglesShareTheBatchWithOffsetIndices) {
    Vertex q[4];
    makeQuad(q, 0, 0);
    Vertex tri[3] = {{5, 5, 0, 0, 1, 2, 3, 4}, {6, 5, 1, 0, 1, 2, 3, 4}, {5, 6, 0, 1, 1, 2, 3, 4}};
    const uint16_t triIdx[4] = {2, 1, 0, 0};  // a stray fourth index must not shift what follows
    renderer->beginTarget(0, 0, 0, 320, 480, 320, 480);
    renderer->drawQuad(tex(0), BlendFunc::premultiplied(), q);
    renderer->drawTriangles(tex(0), BlendFunc::premultiplied(), tri, 3, triIdx, 4);
    renderer->drawQuad(tex(0), BlendFunc::premultiplied(), q);
    renderer->endTarget();
    ASSERT_EQ(dev->draws.size(), 1u);
    // The first quad takes vertices 0 to 3, the triangle 4 to 6 and the second quad 7 to 10. The
    // triangle's 2, 1, 0 becomes 6, 5, 4, and the quad pattern 0, 1, 2, 2, 1, 3 moves up by 7.
    EXPECT_EQ(dev->draws[0].indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 6, 5, 4, 7, 8, 9, 9, 8, 10}));
    ASSERT_EQ(dev->draws[0].vertices.size(), 11u);
    // Vertex 5 is the triangle's second corner, copied with its own position and colour.
    EXPECT_EQ(dev->draws[0].vertices[5].x, 6.0f);
    EXPECT_EQ(dev->draws[0].vertices[5].a, 4);
}

TEST_F(RenderBatcher, BadOrHugeMeshes) {
    std::vector<Vertex> v(70000, Vertex{0, 0, 0, 0, 255, 255, 255, 255});
    renderer->beginTarget(0, 0, 0, 320, 480, 320, 480);
    quad(tex(0));
    // With three vertices the valid indices are 0 to 2, so the 3 makes the whole mesh invalid.
    const uint16_t outOfRange[3] = {0, 1, 3};
    renderer->drawTriangles(tex(0), BlendFunc::premultiplied(), v.data(), 3, outOfRange, 3);
    EXPECT_TRUE(dev->draws.empty()) << "an invalid mesh is dropped without touching the batch";
    // Too many vertices for one batch: drawn on its own, after what came before.
    std::vector<uint16_t> idx = {0, 1, 65535};
    renderer->drawTriangles(tex(1), BlendFunc::premultiplied(), v.data(), int(v.size()), idx.data(), 3);
    quad(tex(0));
    renderer->endTarget();
    ASSERT_EQ(dev->draws.size(), 3u);
    EXPECT_EQ(dev->draws[0].indices.size(), 6u);
    EXPECT_EQ(dev->draws[1].tex, tex(1)->gpuHandle());
    // A mesh drawn on its own starts at vertex 0, so its indices arrive without an offset.
    EXPECT_EQ(dev->draws[1].indices, idx);
    // The last quad uses the same texture as the first but must not join it, since the mesh was
    // submitted between them.
    EXPECT_EQ(dev->draws[2].indices.size(), 6u);
}

TEST_F(RenderBatcher, FlushesBeforeClearsAndTargetChanges) {
    renderer->beginTarget(0, 0, 0, 320, 480, 320, 480);
    quad(tex(0));
    renderer->clear({0, 0, 0, 1});
    quad(tex(0));
    renderer->beginTarget(7, 0, 0, 64, 64, 64, 64);
    quad(tex(1));
    renderer->endTarget();  // hands the screen back
    quad(tex(0));
    renderer->endTarget();
    // Each "draw" stands before the clear or bind that would otherwise affect it. Texture 1 is
    // created once and used for three draws, and the outermost endTarget draws what is pending
    // without binding anything.
    const std::vector<std::string> expected = {"bind 0", "create 1", "draw 1", "clear",  "draw 1",
                                               "bind 7", "create 2", "draw 2", "bind 0", "draw 1"};
    EXPECT_EQ(dev->calls, expected);
}

int s_hookFramesEnded = -1;  // what the frame-end hook saw of the device

TEST_F(RenderBatcher, AFrameEndsOnceWhenItsOutermostTargetEnds) {
    // The hook is shared by all renderers, so the old one is kept and put back at the end. The
    // checks in between are EXPECTs, which do not leave the test early, so the restoring line is
    // reached.
    const Renderer::FrameEndHook before = Renderer::frameEndHook();
    Renderer::setFrameEndHook(
        [](Renderer& r) { s_hookFramesEnded = static_cast<FakeDevice&>(r.device()).framesEnded; });
    for (int frame = 1; frame <= 2; ++frame) {
        SCOPED_TRACE(frame);
        renderer->beginTarget(0, 0, 0, 320, 480, 320, 480);
        quad(tex(0));
        renderer->beginTarget(7, 0, 0, 64, 64, 64, 64);  // a render texture drawn in the frame
        quad(tex(1));
        renderer->endTarget();
        EXPECT_EQ(dev->framesEnded, frame - 1) << "a nested target does not end the frame";
        quad(tex(0));
        renderer->endTarget();
        EXPECT_EQ(dev->framesEnded, frame);
        // In frame 1 the hook must have stored 0. The initial -1 would mean it never ran.
        EXPECT_EQ(s_hookFramesEnded, frame - 1) << "the hook runs before the device ends the frame";
        EXPECT_EQ(dev->calls.back(), "draw 1") << "the frame's drawing reached the device first";
    }
    Renderer::setFrameEndHook(before);
}

TEST_F(RenderBatcher, ProjectionCoversTheViewportWithPoints) {
    // The viewport is 660 x 960 pixels starting at x = -10, while the drawing area is 320 x 480
    // points. The projection must depend on the points alone.
    renderer->beginTarget(0, -10, 0, 660, 960, 320, 480);
    ASSERT_EQ(dev->projections.size(), 1u);
    const std::vector<float>& m = dev->projections[0];
    // Applies the matrix as column-major: elements 12 and 13 hold the translation. For x = 160 of
    // 320 points the result is 160 * 2 / 320 - 1 = 0, the centre.
    auto clip = [&](float x, float y) {
        return std::pair{m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13]};
    };
    EXPECT_EQ(clip(0, 0), (std::pair{-1.0f, -1.0f}));
    EXPECT_EQ(clip(320, 480), (std::pair{1.0f, 1.0f}));
    EXPECT_EQ(clip(160, 240), (std::pair{0.0f, 0.0f}));
    renderer->endTarget();
}

TEST_F(RenderBatcher, TextureChangesWaitForQuadsAlreadySubmitted) {
    renderer->beginTarget(0, 0, 0, 320, 480, 320, 480);
    quad(tex(0));
    tex(0)->setPixelsChanged();
    quad(tex(0));  // must show the new pixels, the first quad the old ones
    quad(tex(1));
    // The slot stays in the vector as null, so tex(1) would return null from here on and draw as
    // solid colour.
    textures[1].reset();
    AutoreleasePool::instance().drain();  // texture 1 dies with its quad still pending
    renderer->endTarget();
    // "draw 1" comes before "update 1" so that the first quad keeps the old pixels, and "destroy
    // 2" comes after "draw 2" so that the handle outlives its pending quad.
    const std::vector<std::string> expected = {"bind 0",   "create 1", "draw 1", "update 1",
                                               "create 2", "draw 1",   "draw 2", "destroy 2"};
    EXPECT_EQ(dev->calls, expected);
}

TEST_F(RenderBatcher, ReadTargetIsUprightAndRestoresTheTarget) {
    renderer->beginTarget(3, 0, 0, 8, 8, 8, 8);
    Image img;
    // Reads target 0 while target 3 is being drawn to, so the renderer has to bind 0 for the read
    // and then bind 3 again.
    ASSERT_TRUE(renderer->readTarget(0, 2, 3, img));
    renderer->endTarget();
    EXPECT_EQ((std::vector<std::string>{"bind 3", "bind 0", "read", "bind 3"}), dev->calls);
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.height, 3);
    EXPECT_TRUE(img.premultiplied);
    EXPECT_EQ(img.rgba[0], 2) << "top row first";
    // Two rows of two pixels at 4 bytes each come first, so byte 16 starts the third and bottom
    // row.
    EXPECT_EQ(img.rgba[2 * 2 * 4], 0);
    EXPECT_FALSE(renderer->readTarget(0, 0, 3, img));
}

// ---- Texture lifetime ----

TEST(TextureLifetime, UploadsLazilyAndFreesOnTheDeviceThatHoldsIt) {
    // Counts are compared with this starting value, so textures alive elsewhere do not upset the
    // test.
    const int liveBefore = Texture::liveCount();
    auto d1 = std::make_unique<FakeDevice>();
    FakeDevice* dev1 = d1.get();
    auto r1 = std::make_unique<Renderer>(std::move(d1));
    RefPtr<Texture> t = Texture::create(solidImage(), "a.png");
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Texture::liveCount(), liveBefore + 1);
    EXPECT_EQ(t->gpuHandle(), 0u) << "no renderer, no upload";

    Renderer::setCurrent(r1.get());
    EXPECT_TRUE(dev1->calls.empty()) << "creating a texture touches no GPU";
    // Asked twice on purpose: the first call uploads, the second must return the same handle
    // without a second "create".
    EXPECT_EQ(t->gpuHandle(), 1u);
    EXPECT_EQ(t->gpuHandle(), 1u);
    EXPECT_EQ(dev1->calls, std::vector<std::string>{"create 1"});
    RefPtr<Texture> target = Texture::createForGpu(42, 8, 8);
    EXPECT_TRUE(target->hasPremultipliedAlpha());

    // A second renderer is a new context: the texture uploads again there, and nothing of the old
    // context is freed through the new one.
    auto d2 = std::make_unique<FakeDevice>();
    // A different starting name lets the checks tell which device a handle came from.
    d2->nextName = 9;
    FakeDevice* dev2 = d2.get();
    auto r2 = std::make_unique<Renderer>(std::move(d2));
    Renderer::setCurrent(r2.get());
    EXPECT_EQ(t->gpuHandle(), 9u);
    // A texture made from a bare handle has no pixels to upload again, so it has nothing to offer
    // on another renderer.
    EXPECT_EQ(target->gpuHandle(), 0u);
    target.reset();
    t.reset();
    AutoreleasePool::instance().drain();
    // Neither 42 nor 1 may be destroyed here: on this device those names could belong to other
    // textures.
    EXPECT_EQ(dev2->calls, (std::vector<std::string>{"create 9", "destroy 9"}));
    EXPECT_EQ(dev1->calls, std::vector<std::string>{"create 1"});
    EXPECT_EQ(Texture::liveCount(), liveBefore);

    // A GPU-only texture frees its handle on the renderer that made it.
    Renderer::setCurrent(r1.get());
    // The result is not kept, so the drain below releases the last reference and frees the handle
    // while r1 is current.
    Texture::createForGpu(42, 8, 8);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(dev1->calls.back(), "destroy 42");
    Renderer::setCurrent(nullptr);
}

}  // namespace
}  // namespace sprig
