// Progress timers: the part of the sprite shown for a percentage, measured as the area and the
// place of the triangles they submit (recording device, no GL).
#include "sprig/ProgressTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "render_fake_device.h"
#include "sprig/Renderer.h"

namespace sprig {
namespace {

struct Shape {
    double area = 0;  // in points²
    Vec2 centroid;
    int triangles = 0;
};

class ProgressTimers : public ::testing::Test {
protected:
    void SetUp() override {
        auto d = std::make_unique<test::FakeDevice>();
        dev = d.get();
        renderer = std::make_unique<Renderer>(std::move(d));
        Renderer::setCurrent(renderer.get());
        Image img;
        img.width = 100;
        img.height = 50;
        img.premultiplied = true;
        img.rgba.assign(100 * 50 * 4, 255);
        sprite = Sprite::createWithTexture(Texture::create(std::move(img)));
    }
    void TearDown() override {
        sprite.reset();
        AutoreleasePool::instance().drain();
        renderer.reset();
    }
    // Drawn with its bottom-left corner at the origin.
    Shape shapeOf(ProgressTimer* t) {
        dev->draws.clear();
        t->setPosition(50, 25);
        renderer->beginTarget(0, 0, 0, 100, 50, 100, 50);
        t->visit(*renderer, Affine{});
        renderer->endTarget();
        Shape s;
        double cx = 0, cy = 0;
        for (auto& d : dev->draws) {
            for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
                const Vertex &a = d.vertices[d.indices[i]], &b = d.vertices[d.indices[i + 1]],
                             &c = d.vertices[d.indices[i + 2]];
                double area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
                s.area += area;
                cx += area * (a.x + b.x + c.x) / 3;
                cy += area * (a.y + b.y + c.y) / 3;
                ++s.triangles;
            }
        }
        if (s.area > 0) s.centroid = {float(cx / s.area), float(cy / s.area)};
        return s;
    }

    test::FakeDevice* dev = nullptr;
    std::unique_ptr<Renderer> renderer;
    RefPtr<Sprite> sprite;
};

TEST_F(ProgressTimers, RadialSweepsClockwiseFromTwelveOClock) {
    ProgressTimer* t = ProgressTimer::create(sprite.get());
    EXPECT_EQ(t->contentSize(), Size(100, 50));
    // Multiples of 12.5 % end on a corner or an edge middle, where the area share is exact.
    for (float p : {0.0f, 12.5f, 25.0f, 37.5f, 50.0f, 75.0f, 100.0f}) {
        SCOPED_TRACE(p);
        t->setPercentage(p);
        EXPECT_NEAR(shapeOf(t).area, 5000 * p / 100, 0.5);
    }
    t->setPercentage(25);
    Shape cw = shapeOf(t);
    EXPECT_GT(cw.centroid.x, 50) << "the first quarter is the top right";
    EXPECT_GT(cw.centroid.y, 25);
    t->setReverseDirection(true);
    Shape ccw = shapeOf(t);
    EXPECT_LT(ccw.centroid.x, 50) << "reversed, the top left";
    EXPECT_GT(ccw.centroid.y, 25);
    t->setPercentage(250);
    EXPECT_EQ(t->percentage(), 100);
}

TEST_F(ProgressTimers, BarGrowsFromItsMidpointAlongTheChangingAxis) {
    ProgressTimer* t = ProgressTimer::create(sprite.get());
    t->setType(ProgressTimerType::Bar);
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        double area;
        Vec2 centroid;
    };
    const Case cases[] = {
        {{1, 1}, {1, 0}, 25, 1250, {87.5f, 25}},     // from the right edge, full height
        {{0, 0}, {1, 0}, 50, 2500, {25, 25}},        // from the left
        {{0, 0}, {0, 1}, 20, 1000, {50, 5}},         // upward from the bottom
        {{0.5f, 0.5f}, {1, 1}, 50, 1250, {50, 25}},  // both axes, from the centre
        {{1, 1}, {1, 0}, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percent);
        Shape s = shapeOf(t);
        EXPECT_NEAR(s.area, c.area, 0.5);
        if (c.area > 0) {
            EXPECT_NEAR(s.centroid.x, c.centroid.x, 0.01);
            EXPECT_NEAR(s.centroid.y, c.centroid.y, 0.01);
        }
    }
}

TEST_F(ProgressTimers, ShowsTheSpritesTextureColourAndOpacity) {
    sprite->setOpacity(128);
    ProgressTimer* t = ProgressTimer::create(sprite.get());
    t->setPercentage(100);
    shapeOf(t);
    ASSERT_EQ(dev->draws.size(), 1u);
    EXPECT_NE(dev->draws[0].tex, 0u);
    for (auto& v : dev->draws[0].vertices) {
        EXPECT_EQ(v.a, 128);
        // Texture coordinates follow the position: the left edge samples u = 0, the top v = 0.
        EXPECT_NEAR(v.u, v.x / 100, 1e-4);
        EXPECT_NEAR(v.v, 1 - v.y / 50, 1e-4);
    }
    NodeDescription d;
    t->describe(d);
    EXPECT_EQ(d.image, sprite->imageName());
    t->setSprite(nullptr);
    EXPECT_EQ(shapeOf(t).triangles, 0);
}

}  // namespace
}  // namespace sprig
