// The picture cache: its memory budget, the size cap of one picture, decoding ahead, which must
// return and report exactly what a decode on the spot does, and what a scene change lets go.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "asset_folder_test_util.h"
#include "sprig/Director.h"
#include "sprig/FileUtils.h"
#include "sprig/Log.h"
#include "sprig/Scene.h"
#include "sprig/Sprite.h"
#include "sprig/TextureCache.h"
#include "sprig/Transitions.h"

namespace sprig {
namespace {

namespace fs = std::filesystem;

class PictureCache : public AssetFolderTest {
protected:
    void SetUp() override {
        openFolder("sprig-texcache-");
        cache().removeAllTextures();
    }
    void TearDown() override {
        cache().removeAllTextures();
        cache().setBudget(TextureCache::kDefaultBudgetBytes);
        AutoreleasePool::instance().drain();
        closeFolder();
    }
    static TextureCache& cache() { return TextureCache::instance(); }

    // A w x h picture, its colour from seed, a transparent margin on the left.
    void picture(const std::string& name, int w, int h, int seed = 1) {
        Image img;
        img.width = w;
        img.height = h;
        img.premultiplied = true;
        img.rgba.resize(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
                const bool shows = x >= w / 3;
                p[0] = shows ? uint8_t(seed * 40 + x) : 0;
                p[1] = shows ? uint8_t(y * 3) : 0;
                p[2] = shows ? uint8_t(seed) : 0;
                p[3] = shows ? 255 : 0;
            }
        ASSERT_TRUE(img.savePng((dir / name).string(), true));
    }
};

constexpr size_t kPicture = 64 * 64 * 4;  // bytes of one 64 x 64 picture

TEST_F(PictureCache, TheBudgetEvictsUnusedPicturesOldestFirstAndRefusesWhatCannotFit) {
    for (const char* n : {"a.png", "b.png", "c.png", "d.png", "e.png"}) picture(n, 64, 64);
    cache().setBudget(3 * kPicture);

    // New pictures are autoreleased: until the frame's pool drains they count as in use.
    auto drain = [] { AutoreleasePool::instance().drain(); };
    RefPtr<Texture> a = cache().addImage("a.png");  // held, like a sprite showing it
    ASSERT_TRUE(a);
    ASSERT_TRUE(cache().addImage("b.png"));
    ASSERT_TRUE(cache().addImage("c.png"));
    drain();
    ASSERT_TRUE(cache().addImage("b.png"));  // b is now more recent than c
    EXPECT_EQ(cache().bytes(), 3 * kPicture);

    // d pushes out the oldest unused picture (c), never the held one.
    RefPtr<Texture> d = cache().addImage("d.png");
    ASSERT_TRUE(d);
    drain();
    EXPECT_EQ(cache().size(), 3u);
    EXPECT_LE(cache().bytes(), cache().budget());
    Texture* b = cache().addImage("b.png");
    ASSERT_TRUE(b);
    EXPECT_EQ(cache().size(), 3u) << "b stayed cached";

    // With every cached picture held, a new one does not fit: refused and reported once.
    RefPtr<Texture> keepB = b;
    EXPECT_EQ(cache().addImage("e.png"), nullptr);
    EXPECT_EQ(cache().addImage("e.png"), nullptr);
    EXPECT_EQ(count("asset-missing e.png"), 1);
    EXPECT_EQ(count("does not fit the texture budget"), 1);
    EXPECT_LE(cache().bytes(), cache().budget());

    // Shrinking the budget evicts what it can.
    keepB = nullptr;
    cache().setBudget(2 * kPicture);
    EXPECT_EQ(cache().size(), 2u);
    EXPECT_EQ(cache().bytes(), 2 * kPicture);
}

TEST_F(PictureCache, PicturesLargerThanAPhoneHoldsAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        int w, h;
        bool loads;
    };
    const Case cases[] = {
        {"widest.png", Image::kMaxSide, 1, true},
        {"too-wide.png", Image::kMaxSide + 1, 1, false},
        {"too-tall.png", 1, Image::kMaxSide + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picture(c.name, c.w, c.h);
        int w = 0, h = 0;
        ASSERT_TRUE(Image::pngSize((dir / c.name).string(), w, h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(cache().addImage(c.name) != nullptr, c.loads);
        EXPECT_EQ(count(std::string("asset-missing ") + c.name), c.loads ? 0 : 1);
    }
}

// What one pass of loads gives: each picture's size, pixels and visible box, and the event log.
struct Loaded {
    std::vector<std::string> what;
    std::vector<std::string> log;
};

TEST_F(PictureCache, DecodingAheadReturnsAndReportsWhatADecodeOnTheSpotDoes) {
    for (int i = 0; i < 6; ++i) picture("p" + std::to_string(i) + ".png", 40 + i * 7, 30 + i, i);
    std::ofstream(dir / "broken.png") << "\x89PNG\r\n\x1a\n but nothing after";
    const std::vector<std::string> names = {"p0.png", "p1.png", "broken.png", "absent.png",
                                            "p2.png", "p3.png", "p4.png",     "p5.png"};

    auto pass = [&](bool ahead, bool lateHalf) {
        cache().removeAllTextures();
        EventLog::instance().resetAssetReports();
        log.clear();
        if (ahead) cache().prefetch(names);
        // Half the names asked for at once (likely still decoding or queued), the rest later.
        Loaded out;
        for (size_t i = 0; i < names.size(); ++i) {
            if (lateHalf && i == names.size() / 2) cache().finishPrefetch();
            Texture* t = cache().addImage(names[i]);
            std::string line = names[i] + ": ";
            if (t) {
                const TexelBox& b = t->visibleBox();
                line += std::to_string(t->pixelsWide()) + "x" + std::to_string(t->pixelsHigh()) + " box " +
                        std::to_string(b.x0) + "," + std::to_string(b.y0) + "," + std::to_string(b.x1) + "," +
                        std::to_string(b.y1) + " sum " +
                        std::to_string(std::accumulate(t->image().rgba.begin(), t->image().rgba.end(), 0ull));
            } else {
                line += "none";
            }
            out.what.push_back(line);
        }
        out.log = log;
        EXPECT_EQ(cache().prefetchedCount(), 0u) << "every prefetched picture was taken";
        return out;
    };
    const Loaded onTheSpot = pass(false, false);
    EXPECT_EQ(onTheSpot.log.size(), 3u) << "broken.png: a line and a report; absent.png: a report";
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "asked for after the worker ran" : "asked for at once");
        const Loaded ahead = pass(true, late);
        EXPECT_EQ(ahead.what, onTheSpot.what);
        EXPECT_EQ(ahead.log, onTheSpot.log);
    }
}

TEST_F(PictureCache, PicturesDecodedAheadAndNeverAskedForAreDroppedWithTheCache) {
    for (int i = 0; i < 4; ++i) picture("q" + std::to_string(i) + ".png", 32, 32, i);
    cache().prefetch({"q0.png", "q1.png", "q2.png", "q3.png"});
    cache().removeAllTextures();
    EXPECT_EQ(cache().prefetchedCount(), 0u);
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_TRUE(log.empty());
}

// A scene asks ahead for the next one; pictures a scene asked for and never opened (a story card
// not picked) must not hold the prefetch memory so that the next scene's request is turned away.
TEST_F(PictureCache, ANewPrefetchMakesRoomByDroppingWhatEarlierOnesLeftUntaken) {
    for (int i = 0; i < 4; ++i) picture("r" + std::to_string(i) + ".png", 64, 64, i);
    cache().prefetch({"r0.png"});  // makes the worker
    cache().finishPrefetch();
    cache().setBudget(4 * kPicture);  // room for two pictures decoded ahead
    cache().removeAllTextures();
    cache().prefetch({"r0.png", "r1.png"});
    cache().finishPrefetch();
    cache().prefetch({"r2.png", "r3.png"});
    cache().finishPrefetch();
    EXPECT_EQ(cache().prefetchedCount(), 2u);
    // r2 and r3 are the ones waiting: taking them empties the prefetcher.
    ASSERT_NE(cache().addImage("r2.png"), nullptr);
    ASSERT_NE(cache().addImage("r3.png"), nullptr);
    EXPECT_EQ(cache().prefetchedCount(), 0u);
    // A picture asked for again in the newer round is kept when room is made.
    cache().removeAllTextures();
    cache().prefetch({"r0.png", "r1.png"});
    cache().finishPrefetch();
    cache().prefetch({"r1.png", "r2.png"});
    cache().finishPrefetch();
    ASSERT_NE(cache().addImage("r1.png"), nullptr);
    ASSERT_NE(cache().addImage("r2.png"), nullptr);
    EXPECT_EQ(cache().prefetchedCount(), 0u);
    EXPECT_TRUE(log.empty());
}

// Pictures decoded ahead that the game knows will not be shown (the story cards not picked) go at
// once, whether decoded or still queued, and take no room from the next request; the rest stay,
// a cached picture is not touched, and one forgotten and asked for after all is decoded the same.
TEST_F(PictureCache, ForgottenPicturesLeaveWhatIsDecodedAhead) {
    for (int i = 0; i < 4; ++i) picture("f" + std::to_string(i) + ".png", 64, 64, i);
    ASSERT_NE(cache().addImage("f3.png"), nullptr);
    cache().prefetch({"f0.png"});  // makes the worker
    cache().finishPrefetch();
    cache().removeAllTextures();
    cache().setBudget(6 * kPicture);  // room for three pictures decoded ahead
    ASSERT_NE(cache().addImage("f3.png"), nullptr);
    cache().prefetch({"f0.png", "f1.png", "f2.png"});
    cache().finishPrefetch();
    EXPECT_EQ(cache().prefetchedCount(), 3u);
    cache().forgetPrefetched({"f0.png", "f2.png", "f3.png", "missing.png"});
    EXPECT_EQ(cache().prefetchedCount(), 1u) << "f1.png stays";
    EXPECT_EQ(cache().size(), 1u) << "f3.png stays cached";
    // The room they held is free again: a new request of the same round is not turned away.
    cache().prefetch({"f1.png", "f0.png", "f2.png"});
    cache().finishPrefetch();
    EXPECT_EQ(cache().prefetchedCount(), 3u);
    Texture* again = cache().addImage("f2.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pixelsWide(), 64);
    EXPECT_EQ(cache().prefetchedCount(), 2u);
    EXPECT_TRUE(log.empty());
}

// A scene change lets go of the pictures only the scene left showed (and of what was cached and
// shown by nothing), but keeps the running scene's, the ones the coming scene asked for ahead, and
// what is still decoded ahead for it; a picture let go is decoded again, the same, when asked for.
// What was decoded ahead and never asked for goes two scene changes later.
TEST_F(PictureCache, ASceneChangeLetsGoOfWhatOnlyTheSceneLeftShowed) {
    auto sceneShowing = [](const char* file) {
        Scene* s = Scene::create();
        s->addChild(Sprite::create(file));
        return s;
    };
    auto sum = [](Texture* t) {
        return std::accumulate(t->image().rgba.begin(), t->image().rgba.end(), 0ull);
    };
    for (const char* name : {"left.png", "coming.png", "ahead.png", "idle.png", "next.png", "later.png"})
        picture(name, 24, 16, int(name[0]));
    for (bool transition : {false, true}) {
        SCOPED_TRACE(transition ? "through a transition" : "replaced at once");
        Director::reset();
        Director& dir = Director::instance();
        const uint64_t leftSum = sum(cache().addImage("left.png"));
        dir.runWithScene(sceneShowing("left.png"));
        dir.mainLoop(false);
        ASSERT_NE(cache().addImage("idle.png"), nullptr);   // cached, shown by nothing
        ASSERT_NE(cache().addImage("ahead.png"), nullptr);  // cached, shown by nothing, asked ahead
        Scene* coming = sceneShowing("coming.png");
        cache().prefetch({"ahead.png", "next.png"});
        cache().finishPrefetch();
        dir.replaceScene(transition ? createTransition(TransitionKind::CrossFade, 0.1f, coming) : coming);
        for (int i = 0; i < 30 && dir.runningScene() != coming; ++i) dir.mainLoop(false);
        ASSERT_EQ(dir.runningScene(), coming);
        dir.mainLoop(false);  // the transition's last frame is over
        EXPECT_EQ(cache().size(), 2u) << "coming.png and ahead.png";
        EXPECT_EQ(cache().prefetchedCount(), 1u) << "next.png is still decoded ahead";
        Texture* again = cache().addImage("left.png");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(sum(again), leftSum);
        EXPECT_EQ(cache().size(), 3u);

        // next.png was asked for before the last scene change: it outlives one more, not two.
        cache().prefetch({"later.png"});
        cache().finishPrefetch();
        EXPECT_EQ(cache().prefetchedCount(), 2u);
        dir.replaceScene(sceneShowing("coming.png"));
        dir.mainLoop(false);
        EXPECT_EQ(cache().prefetchedCount(), 2u);
        dir.replaceScene(sceneShowing("coming.png"));
        dir.mainLoop(false);
        EXPECT_EQ(cache().prefetchedCount(), 1u) << "later.png, asked for after it, stays one more change";
        EXPECT_NE(cache().addImage("later.png"), nullptr);
        EXPECT_EQ(cache().prefetchedCount(), 0u);
        EXPECT_EQ(cache().size(), 2u) << "coming.png and later.png";
    }
    Director::reset();
    for (const std::string& line : log) EXPECT_EQ(line.find("asset"), std::string::npos) << line;
}

}  // namespace
}  // namespace sprig
