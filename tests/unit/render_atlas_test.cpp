// The runtime atlas: small pictures packed into shared pages with a gutter of their edge texels,
// quads of different pictures drawn in one batch, and a quad drawn from the atlas the same as the
// quad drawn from the picture's own texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "render_fake_device.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Renderer.h"
#include "sprig/TextureAtlas.h"

namespace sprig {
namespace {

// A w x h premultiplied picture whose every texel differs from its neighbours (seed varies it).
Image picture(int w, int h, int seed) {
    Image img;
    img.width = w;
    img.height = h;
    img.premultiplied = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto a = uint8_t(120 + (x * 7 + y * 13 + seed * 29) % 136);
            img.rgba.insert(img.rgba.end(), {uint8_t((x * 37 + seed * 50) % 256 * a / 255),
                                             uint8_t((y * 53 + seed * 90) % 256 * a / 255),
                                             uint8_t((seed * 70 + x * y) % 256 * a / 255), a});
        }
    return img;
}

const uint8_t* texel(const Image& img, int x, int y) {
    return img.rgba.data() + (size_t(y) * size_t(img.width) + size_t(x)) * 4;
}

TEST(TextureAtlas, PacksPicturesApartWithTheirEdgesCopiedIntoTheGutter) {
    TextureAtlas::Options o;
    o.pageSide = 64;
    o.maxSide = 32;
    o.gutter = 2;
    TextureAtlas atlas(o);
    // Sizes that fill shelves, start new ones and spill onto a second page.
    const int sizes[][2] = {{32, 32}, {10, 4},  {4, 10}, {1, 1},   {16, 20}, {32, 8},
                            {20, 20}, {30, 30}, {7, 3},  {32, 32}, {2, 32},  {5, 5}};
    std::vector<Image> pics;
    std::vector<AtlasEntry> entries;
    int seed = 0;
    for (auto& s : sizes) {
        pics.push_back(picture(s[0], s[1], ++seed));
        entries.push_back(atlas.add(pics.back()));
        ASSERT_TRUE(entries.back().valid()) << s[0] << "x" << s[1];
    }
    EXPECT_GE(atlas.pageCount(), 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        const AtlasEntry& e = entries[i];
        const Image& pic = pics[i];
        EXPECT_EQ(e.page.get(), atlas.page(e.pageIndex));
        EXPECT_EQ(e.rect.x1 - e.rect.x0, pic.width);
        EXPECT_EQ(e.rect.y1 - e.rect.y0, pic.height);
        // The cell (picture and gutter) lies inside the page and meets no other cell.
        const TexelBox cell{e.rect.x0 - 2, e.rect.y0 - 2, e.rect.x1 + 2, e.rect.y1 + 2};
        EXPECT_TRUE(cell.x0 >= 0 && cell.y0 >= 0 && cell.x1 <= 64 && cell.y1 <= 64) << i;
        for (size_t j = 0; j < i; ++j) {
            const AtlasEntry& f = entries[j];
            if (f.pageIndex != e.pageIndex) continue;
            const TexelBox other{f.rect.x0 - 2, f.rect.y0 - 2, f.rect.x1 + 2, f.rect.y1 + 2};
            const bool apart =
                cell.x1 <= other.x0 || other.x1 <= cell.x0 || cell.y1 <= other.y0 || other.y1 <= cell.y0;
            EXPECT_TRUE(apart) << "pictures " << j << " and " << i << " overlap";
        }
        // Every texel of the cell is the picture's nearest texel: the picture itself inside, its
        // edges copied outwards.
        const Image& page = e.page->image();
        for (int y = cell.y0; y < cell.y1; ++y)
            for (int x = cell.x0; x < cell.x1; ++x) {
                const int sx = std::clamp(x - e.rect.x0, 0, pic.width - 1);
                const int sy = std::clamp(y - e.rect.y0, 0, pic.height - 1);
                ASSERT_TRUE(std::equal(texel(page, x, y), texel(page, x, y) + 4, texel(pic, sx, sy)))
                    << "picture " << i << " at page texel " << x << "," << y;
            }
    }
}

TEST(TextureAtlas, RefusesWhatItCannotHoldAndChangesNothing) {
    TextureAtlas::Options o;
    o.pageSide = 64;
    o.maxSide = 16;
    TextureAtlas atlas(o);
    Image straight = picture(4, 4, 1);
    straight.premultiplied = false;
    Image torn = picture(4, 4, 1);
    torn.rgba.resize(10);
    struct Case {
        const char* what;
        Image image;
    };
    const Case cases[] = {
        {"empty", Image{}},
        {"wider than the largest picture taken", picture(17, 4, 1)},
        {"taller than the largest picture taken", picture(4, 17, 1)},
        {"not premultiplied", straight},
        {"pixels shorter than its size", torn},
    };
    for (const Case& c : cases) EXPECT_FALSE(atlas.add(c.image).valid()) << c.what;
    EXPECT_EQ(atlas.pageCount(), 0);
    // Texture coordinates past the picture's edge need its own texture's clamping.
    AtlasEntry e = atlas.add(picture(8, 8, 2));
    ASSERT_TRUE(e.valid());
    Vertex q[4] = {{0, 0, 0, 1, 0, 0, 0, 0},
                   {0, 0, 2, 1, 0, 0, 0, 0},
                   {0, 0, 0, 0, 0, 0, 0, 0},
                   {0, 0, 2, 0, 0, 0, 0, 0}};
    EXPECT_FALSE(e.remap(q));
    EXPECT_EQ(q[1].u, 2.0f);
}

void quadAt(Vertex q[4], float x, float y, float w, float h, float turn, uint8_t grey) {
    const float c = std::cos(turn), s = std::sin(turn);
    const float corners[4][4] = {{0, 0, 0, 1}, {w, 0, 1, 1}, {0, h, 0, 0}, {w, h, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        const float px = corners[i][0] - w / 2, py = corners[i][1] - h / 2;
        q[i] = {
            x + px * c - py * s, y + px * s + py * c, corners[i][2], corners[i][3], grey, grey, grey, 255};
    }
}

// Batching: quads alternating between small pictures are one draw from the atlas, one a quad from
// their own textures.
TEST(TextureAtlas, QuadsOfAlternatingPicturesShareOneBatch) {
    auto device = std::make_unique<test::FakeDevice>();
    Renderer renderer(std::move(device));
    Renderer::setCurrent(&renderer);
    {
        TextureAtlas atlas;
        std::vector<RefPtr<Texture>> own;
        std::vector<AtlasEntry> packed;
        for (int k = 0; k < 4; ++k) {
            own.emplace_back(Texture::create(picture(8 + k, 8, k)));
            packed.push_back(atlas.add(picture(8 + k, 8, k)));
        }
        ASSERT_EQ(atlas.pageCount(), 1);
        for (bool fromAtlas : {false, true}) {
            renderer.resetStats();
            renderer.beginTarget(0, 0, 0, 64, 64, 64, 64);
            for (int i = 0; i < 40; ++i) {
                Vertex q[4];
                quadAt(q, float(8 + i), 20, 8, 8, 0, 255);
                const int k = i % 4;
                if (fromAtlas) {
                    ASSERT_TRUE(packed[size_t(k)].remap(q));
                    renderer.drawQuad(packed[size_t(k)].page.get(), BlendFunc::premultiplied(), q);
                } else {
                    renderer.drawQuad(own[size_t(k)].get(), BlendFunc::premultiplied(), q);
                }
            }
            renderer.endTarget();
            EXPECT_EQ(renderer.stats().drawCalls, fromAtlas ? 1 : 40)
                << (fromAtlas ? "atlas" : "own textures");
        }
        // A page keeps its pixels: a new GL context (a new renderer) gets them uploaded again, and a
        // picture added later reaches the GPU copy.
        auto* again = new test::FakeDevice();
        Renderer next{std::unique_ptr<GpuDevice>(again)};
        Renderer::setCurrent(&next);
        EXPECT_TRUE(atlas.page(0)->holdsPixels());
        EXPECT_NE(atlas.page(0)->gpuHandle(), 0u);
        EXPECT_EQ(again->calls, std::vector<std::string>{"create 1"});
        ASSERT_TRUE(atlas.add(picture(5, 5, 9)).valid());
        EXPECT_EQ(atlas.page(0)->gpuHandle(), 1u);
        EXPECT_EQ(again->calls, (std::vector<std::string>{"create 1", "update 1"}));
        Renderer::setCurrent(&renderer);
    }
    AutoreleasePool::instance().drain();
    Renderer::setCurrent(nullptr);
}

// On the GL: a picture drawn from its page, among neighbours of other colours, gives the pixels the
// same quad gives from the picture's own texture: one to one, scaled up, shrunk and turned off the
// pixel grid, where linear filtering reads the picture's edges.
TEST(TextureAtlas, QuadFromTheAtlasDrawsThePictureItsOwnTextureDraws) {
    auto context = createHeadlessContext(64, 64);
    if (!context) GTEST_SKIP() << "no headless GL context here";
    auto renderer = std::make_unique<Renderer>(createGlesDevice(context->screenTarget()));
    Renderer::setCurrent(renderer.get());
    {
        TextureAtlas atlas;
        // Neighbours around the picture in the page, so any bleeding would show.
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(atlas.add(picture(12, 12, 10 + k)).valid());
        const Image pic = picture(12, 9, 3);
        AtlasEntry e = atlas.add(pic);
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(atlas.add(picture(9, 12, 20 + k)).valid());
        ASSERT_TRUE(e.valid());
        RefPtr<Texture> own = Texture::create(pic);
        struct Case {
            const char* what;
            float x, y, w, h, turn;
        };
        const Case cases[] = {
            {"one to one on the grid", 32, 32.5f, 12, 9, 0},
            {"scaled up off the grid", 31.3f, 30.7f, 50.2f, 37.9f, 0},
            {"shrunk", 20.4f, 20.2f, 7.3f, 5.1f, 0},
            {"turned and scaled", 32.2f, 31.6f, 40, 30, 0.6f},
        };
        auto draw = [&](const Case& c, bool fromAtlas) {
            renderer->beginTarget(0, 0, 0, 64, 64, 64, 64);
            renderer->clear({0.2f, 0.3f, 0.4f, 1});
            Vertex q[4];
            quadAt(q, c.x, c.y, c.w, c.h, c.turn, 230);
            if (fromAtlas) {
                EXPECT_TRUE(e.remap(q));
                renderer->drawQuad(e.page.get(), BlendFunc::premultiplied(), q);
            } else {
                renderer->drawQuad(own.get(), BlendFunc::premultiplied(), q);
            }
            renderer->endTarget();
            Image out;
            EXPECT_TRUE(captureScreen(*renderer, *context, out));
            return out.rgba;
        };
        for (const Case& c : cases) {
            const std::vector<uint8_t> a = draw(c, true), b = draw(c, false);
            ASSERT_EQ(a.size(), b.size());
            int worst = 0;
            for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
            // Texture coordinates over the page round differently from those over the picture:
            // a filter weight may land one step away, 1/255 at most.
            EXPECT_LE(worst, 1) << c.what;
            EXPECT_NE(a, draw({"nothing", 0, 0, 0, 0, 0}, true)) << c.what << ": the picture shows";
        }
    }
    AutoreleasePool::instance().drain();
    Renderer::setCurrent(nullptr);
}

}  // namespace
}  // namespace sprig
