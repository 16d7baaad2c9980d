// The runtime atlas: the picture cache's small pictures are drawn from shared pages with a gutter
// of their edge texels, so quads of different pictures batch into one draw, each picture's texels
// are uploaded alone and held nowhere else, pages go when their pictures do and come back from
// the pictures' files on a new GL context, and a sprite drawn from the atlas shows the pixels it
// shows from the picture's own texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "asset_folder_test_util.h"
#include "render_fake_device.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Renderer.h"
#include "sprig/Sprite.h"
#include "sprig/TextureAtlas.h"
#include "sprig/TextureCache.h"

namespace sprig {
namespace {

// A w x h premultiplied, fully opaque picture whose every texel differs from its neighbours
// (seed varies it); margin rows and columns all round are left fully transparent.
Image picture(int w, int h, int seed, int margin = 0) {
    Image img;
    img.width = w;
    img.height = h;
    img.premultiplied = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool clear = x < margin || y < margin || x >= w - margin || y >= h - margin;
            const uint8_t a = clear ? 0 : 255;
            img.rgba.insert(img.rgba.end(),
                            {uint8_t((x * 37 + seed * 50) % 256 & a), uint8_t((y * 53 + seed * 90) % 256 & a),
                             uint8_t((seed * 70 + x * y) % 256 & a), a});
        }
    return img;
}

const uint8_t* texel(const uint8_t* rgba, int width, int x, int y) {
    return rgba + (size_t(y) * size_t(width) + size_t(x)) * 4;
}

// A picture made in memory that counts as one decoded from a file (the atlas takes only those).
RefPtr<Texture> reloadable(Image img, const std::string& name) {
    RefPtr<Texture> t = Texture::create(std::move(img), name);
    t->setReloadable(true);
    return t;
}

// A quad over the whole picture (texture coordinates 0 to 1), w x h points at (x, y).
void quadAt(Vertex q[4], float x, float y, float w, float h) {
    q[0] = {x, y, 0, 1, 255, 255, 255, 255};
    q[1] = {x + w, y, 1, 1, 255, 255, 255, 255};
    q[2] = {x, y + h, 0, 0, 255, 255, 255, 255};
    q[3] = {x + w, y + h, 1, 0, 255, 255, 255, 255};
}

class AtlasTest : public AssetFolderTest {
protected:
    void SetUp() override {
        openFolder("sprig-atlas-");
        TextureCache::instance().removeAllTextures();
        useNewRenderer();
    }
    void TearDown() override {
        sprites.clear();
        TextureCache::instance().removeAllTextures();
        AutoreleasePool::instance().drain();
        Renderer::setCurrent(nullptr);
        renderer.reset();
        closeFolder();
    }
    // A new renderer on a new fake device, as when the GL context is lost and made again.
    void useNewRenderer() {
        Renderer::setCurrent(nullptr);
        device = new test::FakeDevice();
        renderer = std::make_unique<Renderer>(std::unique_ptr<GpuDevice>(device));
        Renderer::setCurrent(renderer.get());
    }
    // The picture written to the asset folder and asked of the picture cache.
    Texture* cached(const std::string& name, const Image& img) {
        EXPECT_TRUE(img.savePng((dir / name).string(), true)) << name;
        return TextureCache::instance().addImage(name);
    }
    // One frame of the sprites, each at its own place; returns the draw calls.
    int frame() {
        renderer->resetStats();
        renderer->beginTarget(0, 0, 0, 256, 256, 256, 256);
        for (size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->setPosition(float(8 + i % 16 * 14), float(8 + i / 16 * 14));
            sprites[i]->visit(*renderer, Affine{});
        }
        renderer->endTarget();
        return renderer->stats().drawCalls;
    }
    const TextureAtlas& atlas() const { return TextureCache::instance().atlas(); }

    test::FakeDevice* device = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::vector<RefPtr<Sprite>> sprites;
};

TEST_F(AtlasTest, TakesSmallPremultipliedPicturesThatCanBeDecodedAgain) {
    TextureAtlas a;
    Image straight = picture(8, 8, 1);
    straight.premultiplied = false;
    RefPtr<Texture> twice = reloadable(picture(8, 8, 2), "twice");
    ASSERT_TRUE(a.add(twice.get()));
    struct Case {
        const char* what;
        RefPtr<Texture> texture;
        bool taken;
    };
    const Case cases[] = {
        {"small, from a file", reloadable(picture(8, 8, 1), "small"), true},
        {"as large as taken", reloadable(picture(256, 256, 1), "largest"), true},
        {"too wide", reloadable(picture(257, 4, 1), "wide"), false},
        {"too tall", reloadable(picture(4, 257, 1), "tall"), false},
        {"empty", reloadable(Image{}, "empty"), false},
        {"not premultiplied", reloadable(straight, "straight"), false},
        {"made in memory (cannot be decoded again)", Texture::create(picture(8, 8, 1)), false},
        {"a render target's", Texture::createForGpu(7, 8, 8), false},
        {"already in an atlas", twice, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.add(c.texture.get()), c.taken) << c.what;
        EXPECT_EQ(c.texture->inAtlas(), c.taken || c.texture.get() == twice.get()) << c.what;
    }
    EXPECT_EQ(a.memberCount(), 3);
    EXPECT_EQ(a.pageCount(), 0) << "nothing placed before a picture is drawn";

    // The cache puts its small pictures in its atlas, larger ones not.
    EXPECT_TRUE(cached("small.png", picture(16, 12, 3))->inAtlas());
    EXPECT_FALSE(cached("large.png", picture(300, 12, 3))->inAtlas());
    EXPECT_EQ(atlas().memberCount(), 1);
    EXPECT_TRUE(device->calls.empty()) << "nothing reaches the GPU before a draw";
}

TEST_F(AtlasTest, PacksPicturesApartEachUploadedAloneWithItsEdgesCopiedIntoTheGutter) {
    TextureAtlas::Options o;
    o.pageSide = 64;
    o.maxSide = 32;
    o.gutter = 2;
    TextureAtlas a(o);
    // Sizes that fill shelves, start new ones and spill onto a second page.
    const int sizes[][2] = {{32, 32}, {10, 4},  {4, 10}, {1, 1},   {16, 20}, {32, 8},
                            {20, 20}, {30, 30}, {7, 3},  {32, 32}, {2, 32},  {5, 5}};
    std::vector<Image> pics;
    std::vector<RefPtr<Texture>> textures;
    renderer->beginTarget(0, 0, 0, 64, 64, 64, 64);
    for (auto& s : sizes) {
        pics.push_back(picture(s[0], s[1], int(pics.size()) + 1));
        textures.push_back(reloadable(pics.back(), "p" + std::to_string(pics.size())));
        ASSERT_TRUE(a.add(textures.back().get()));
        Vertex q[4];
        quadAt(q, 10, 10, 8, 8);
        renderer->drawQuad(textures.back().get(), BlendFunc::premultiplied(), q);
    }
    renderer->endTarget();
    EXPECT_GE(a.pageCount(), 2);
    ASSERT_EQ(device->rectUploads.size(), pics.size()) << "one upload a picture, nothing else";
    for (size_t i = 0; i < pics.size(); ++i) {
        const Image& pic = pics[i];
        const int page = a.pageOf(*textures[i]);
        const TexelBox r = a.rectOf(*textures[i]);
        ASSERT_GE(page, 0) << i;
        EXPECT_FALSE(textures[i]->holdsPixels()) << i << ": the page has them, the file too";
        EXPECT_FALSE(textures[i]->holdsGpuCopy()) << i;
        EXPECT_EQ(r.x1 - r.x0, pic.width);
        EXPECT_EQ(r.y1 - r.y0, pic.height);
        // The upload is the cell (picture and gutter), inside the page, meeting no other cell.
        const test::FakeDevice::RectUpload& up = device->rectUploads[i];
        const TexelBox cell{r.x0 - 2, r.y0 - 2, r.x1 + 2, r.y1 + 2};
        EXPECT_EQ(up.tex, a.pageHandle(page));
        EXPECT_EQ(up.box, cell) << i;
        EXPECT_TRUE(cell.x0 >= 0 && cell.y0 >= 0 && cell.x1 <= 64 && cell.y1 <= 64) << i;
        for (size_t j = 0; j < i; ++j) {
            if (a.pageOf(*textures[j]) != page) continue;
            const TexelBox o2 = device->rectUploads[j].box;
            const bool apart = cell.x1 <= o2.x0 || o2.x1 <= cell.x0 || cell.y1 <= o2.y0 || o2.y1 <= cell.y0;
            EXPECT_TRUE(apart) << "pictures " << j << " and " << i << " overlap";
        }
        // Every texel of the cell is the picture's nearest texel: the picture itself inside, its
        // edges copied outwards.
        const int cw = cell.x1 - cell.x0;
        for (int y = 0; y < cell.y1 - cell.y0; ++y)
            for (int x = 0; x < cw; ++x) {
                const int sx = std::clamp(x - 2, 0, pic.width - 1), sy = std::clamp(y - 2, 0, pic.height - 1);
                const uint8_t* got = texel(up.rgba.data(), cw, x, y);
                ASSERT_TRUE(std::equal(got, got + 4, texel(pic.rgba.data(), pic.width, sx, sy)))
                    << "picture " << i << " at cell texel " << x << "," << y;
            }
    }
}

// Sprites alternating between small pictures of the cache are one draw; from their own textures,
// a draw each.
TEST_F(AtlasTest, SpritesOfDifferentCachedPicturesShareOneDraw) {
    std::vector<Texture*> pics;
    for (int k = 0; k < 4; ++k)
        pics.push_back(cached("p" + std::to_string(k) + ".png", picture(8 + k, 8, k)));
    for (int i = 0; i < 40; ++i) sprites.emplace_back(Sprite::createWithTexture(pics[size_t(i % 4)]));
    frame();  // places the pictures; each upload draws what came before it first
    EXPECT_EQ(atlas().pageCount(), 1);
    // One page made, each picture's texels uploaded into it once, no texture of their own.
    int creates = 0, updates = 0;
    for (const std::string& c : device->calls) {
        creates += c.rfind("create", 0) == 0;
        updates += c.rfind("update", 0) == 0;
    }
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(updates, 4);
    for (Texture* t : pics) EXPECT_FALSE(t->holdsPixels() || t->holdsGpuCopy());
    EXPECT_EQ(frame(), 1) << "the next frame uploads nothing";
    EXPECT_EQ(device->rectUploads.size(), 4u);

    for (int i = 0; i < 40; ++i)
        sprites[size_t(i)]->setTexture(Texture::create(picture(8 + i % 4, 8, i % 4)));
    EXPECT_EQ(frame(), 40) << "pictures made in memory: each its own texture";
}

// What needs the picture's own texture gets it: a quad that samples past its edges, a triangle
// list, and a picture whose pixels change (it leaves the atlas for good).
TEST_F(AtlasTest, DrawsFromThePicturesOwnTextureWhereThePageCannotServe) {
    struct Case {
        const char* what;
        void (*draw)(Renderer&, Texture*);
        bool staysInAtlas;
    };
    const Case cases[] = {
        {"a quad past the picture's edges",
         [](Renderer& r, Texture* t) {
             Vertex q[4];
             quadAt(q, 0, 0, 16, 8);
             q[1].u = q[3].u = 2;  // twice the picture's width
             r.drawQuad(t, BlendFunc::premultiplied(), q);
         },
         true},
        {"a triangle list",
         [](Renderer& r, Texture* t) {
             Vertex q[4];
             quadAt(q, 0, 0, 8, 8);
             static constexpr uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
             r.drawTriangles(t, BlendFunc::premultiplied(), q, 4, idx, 6);
         },
         true},
        {"pixels changed",
         [](Renderer& r, Texture* t) {
             t->setPixelsChanged();
             Vertex q[4];
             quadAt(q, 0, 0, 8, 8);
             r.drawQuad(t, BlendFunc::premultiplied(), q);
         },
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        Texture* t = cached("p" + std::to_string(n) + ".png", picture(8, 8, n));
        Vertex q[4];
        quadAt(q, 0, 0, 8, 8);
        renderer->beginTarget(0, 0, 0, 64, 64, 64, 64);
        renderer->drawQuad(t, BlendFunc::premultiplied(), q);  // placed in the page
        c.draw(*renderer, t);
        renderer->endTarget();
        ASSERT_EQ(device->draws.size(), 2u) << c.what;
        const uint32_t page = atlas().pageHandle(0);
        EXPECT_EQ(device->draws[0].tex, page) << c.what;
        EXPECT_NE(device->draws[1].tex, page) << c.what;
        EXPECT_TRUE(t->holdsGpuCopy()) << c.what << ": decoded again from its file";
        EXPECT_EQ(t->inAtlas(), c.staysInAtlas) << c.what;
        device->draws.clear();
    }
}

// A picture that leaves a page gives its cell to the next picture that fits; a scene change frees
// the pages its pictures left empty or mostly empty, the pictures still in them placed again at
// their next draw.
TEST_F(AtlasTest, PagesGoWhenTheirPicturesDo) {
    {
        TextureAtlas a;
        RefPtr<Texture> stays = reloadable(picture(20, 20, 1), "stays"),
                        goes = reloadable(picture(30, 30, 2), "goes");
        RefPtr<Texture> next = reloadable(picture(24, 30, 3), "next");
        ASSERT_TRUE(a.add(stays.get()) && a.add(goes.get()));
        Vertex q[4];
        quadAt(q, 0, 0, 8, 8);
        renderer->beginTarget(0, 0, 0, 64, 64, 64, 64);
        renderer->drawQuad(stays.get(), BlendFunc::premultiplied(), q);
        renderer->drawQuad(goes.get(), BlendFunc::premultiplied(), q);
        const TexelBox freed = a.rectOf(*goes);
        a.remove(goes.get());
        EXPECT_FALSE(goes->inAtlas());
        ASSERT_TRUE(a.add(next.get()));
        renderer->drawQuad(next.get(), BlendFunc::premultiplied(), q);
        renderer->endTarget();
        EXPECT_EQ(a.pageCount(), 1);
        EXPECT_EQ(a.rectOf(*next).x0, freed.x0);
        EXPECT_EQ(a.rectOf(*next).y0, freed.y0);
    }

    Texture* stays = cached("stays.png", picture(20, 20, 1));
    Texture* goes = cached("goes.png", picture(90, 90, 2));
    sprites = {Sprite::createWithTexture(stays), Sprite::createWithTexture(goes)};
    frame();
    ASSERT_EQ(atlas().pageCount(), 1);
    const std::string destroyed = "destroy " + std::to_string(atlas().pageHandle(0));
    sprites.pop_back();
    AutoreleasePool::instance().drain();
    TextureCache::instance().removeTexturesOfOtherScenes();
    EXPECT_EQ(atlas().memberCount(), 1);
    EXPECT_EQ(atlas().pageCount(), 0) << "the page left mostly empty";
    EXPECT_EQ(device->calls.back(), destroyed);
    const size_t uploads = device->rectUploads.size();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(atlas().pageCount(), 1);
    EXPECT_EQ(device->rectUploads.size(), uploads + 1) << "the picture that stayed, decoded again";

    sprites.clear();
    AutoreleasePool::instance().drain();
    TextureCache::instance().removeTexturesOfOtherScenes();
    EXPECT_EQ(atlas().memberCount(), 0);
    EXPECT_EQ(atlas().pageCount(), 0);
}

// A new GL context: the page is made again, empty, and each picture decoded again from its file
// and uploaded into it at its next draw, the same texels in the same place.
TEST_F(AtlasTest, ANewContextRebuildsThePageFromThePicturesFiles) {
    for (int k = 0; k < 3; ++k)
        sprites.emplace_back(
            Sprite::createWithTexture(cached("p" + std::to_string(k) + ".png", picture(9 + k, 7, k))));
    frame();
    const std::vector<test::FakeDevice::RectUpload> before = device->rectUploads;
    ASSERT_EQ(before.size(), 3u);

    useNewRenderer();
    frame();
    EXPECT_EQ(frame(), 1) << "one page for all three again";
    ASSERT_EQ(device->rectUploads.size(), 3u);
    EXPECT_EQ(std::count(device->calls.begin(), device->calls.end(), "create 1"), 1)
        << "the page, made again";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(device->rectUploads[i].box, before[i].box) << i;
        EXPECT_EQ(device->rectUploads[i].rgba, before[i].rgba) << i;
        EXPECT_FALSE(sprites[i]->texture()->holdsPixels()) << i;
    }
}

// On the GL: a sprite of a picture drawn from its page, among neighbours of other colours, gives
// the pixels the same sprite gives from the picture's own texture, however it is drawn.
TEST_F(AtlasTest, ASpriteDrawsFromThePageThePixelsItsOwnTextureDraws) {
    Renderer::setCurrent(nullptr);
    renderer.reset();
    auto context = createHeadlessContext(64, 64);
    if (!context) GTEST_SKIP() << "no headless GL context here";
    renderer = std::make_unique<Renderer>(createGlesDevice(context->screenTarget()));
    Renderer::setCurrent(renderer.get());
    // Neighbours around the picture in the page, so any bleeding would show; the picture has a
    // transparent margin, so its quads are trimmed.
    std::vector<RefPtr<Sprite>> neighbours;
    for (int k = 0; k < 6; ++k) {
        Texture* t = cached("n" + std::to_string(k) + ".png", picture(12, 12, 10 + k));
        neighbours.emplace_back(Sprite::createWithTexture(t));
        if (k == 2) cached("pic.png", picture(14, 11, 3, 2));
    }
    Texture* pic = TextureCache::instance().addImage("pic.png");
    ASSERT_TRUE(pic && pic->inAtlas());
    ASSERT_NE(pic->visibleBox(), (TexelBox{0, 0, 14, 11})) << "the margin is trimmed";
    Image decoded;
    ASSERT_TRUE(decoded.loadPng((dir / "pic.png").string()));
    RefPtr<Texture> own = Texture::create(decoded);
    struct Case {
        const char* what;
        float x, y, scale, turn;
        bool flipX, flipY;
        uint8_t opacity;
        Color3B colour;
        Rect rect;  // empty: the whole picture
    };
    const Rect whole{};
    const Case cases[] = {
        {"one to one on the grid", 32, 32.5f, 1, 0, false, false, 255, {255, 255, 255}, whole},
        {"scaled up off the grid", 31.3f, 30.7f, 3.7f, 0, false, false, 255, {255, 255, 255}, whole},
        {"shrunk", 20.4f, 20.2f, 0.45f, 0, false, false, 255, {255, 255, 255}, whole},
        {"turned and scaled", 32.2f, 31.6f, 2.9f, 33, false, false, 255, {255, 255, 255}, whole},
        {"flipped both ways", 30.6f, 33.1f, 2.2f, 0, true, true, 255, {255, 255, 255}, whole},
        {"half opacity, tinted", 32.3f, 31.2f, 2.5f, 10, false, true, 128, {250, 120, 40}, whole},
        {"a sub-rectangle", 31.1f, 32.4f, 3.1f, 0, true, false, 255, {255, 255, 255}, Rect(3, 2, 8, 6)},
        {"a sub-rectangle off the margin",
         32,
         32,
         3,
         0,
         false,
         false,
         200,
         {90, 255, 200},
         Rect(0, 0, 5, 11)},
    };
    auto draw = [&](const Case& c, Texture* t) {
        renderer->beginTarget(0, 0, 0, 64, 64, 64, 64);
        renderer->clear({0.2f, 0.3f, 0.4f, 1});
        for (size_t k = 0; k < neighbours.size(); ++k) {
            neighbours[k]->setPosition(float(6 + k * 10), 6);
            neighbours[k]->visit(*renderer, Affine{});
        }
        RefPtr<Sprite> s = Sprite::createWithTexture(t);
        if (c.rect.size.width > 0) s->setTextureRect(c.rect);
        s->setPosition(c.x, c.y);
        s->setScale(c.scale);
        s->setRotation(c.turn);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        s->setOpacity(c.opacity);
        s->setColor(c.colour);
        s->visit(*renderer, Affine{});
        renderer->endTarget();
        Image out;
        EXPECT_TRUE(captureScreen(*renderer, *context, out));
        return out.rgba;
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> a = draw(c, pic), b = draw(c, own.get());
        EXPECT_GE(TextureCache::instance().atlas().pageOf(*pic), 0) << c.what << ": drawn from the page";
        ASSERT_EQ(a.size(), b.size());
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        // Texture coordinates over the page round differently from those over the picture: a
        // filter weight may land one step away, 1/255 at most.
        EXPECT_LE(worst, 1) << c.what;
        Case hidden = c;
        hidden.opacity = 0;
        EXPECT_NE(a, draw(hidden, pic)) << c.what << ": the picture shows";
    }
    neighbours.clear();
    TextureCache::instance().removeAllTextures();
    AutoreleasePool::instance().drain();
    Renderer::setCurrent(nullptr);
    renderer.reset();
}

}  // namespace
}  // namespace sprig
