// The demo road's pictures against the ones stored in tests/reference/: every screenshot that
// tools/demo/road.script takes (one or more of every scene on the road), played headless at the
// game's own size of 320 x 480, must match its stored picture within a small tolerance: on average
// at most 1/255 off, and at most 0.1 % of the pixels off by more than 32/255 in any channel (the
// browser test's measure; enough for GL drivers that round a little differently, far too little
// for a moved, missing or recoloured part). A failing picture is written beside its difference
// into MT_TEST_OUTPUT_DIR/reference/.
//
// When the art or the road changes on purpose, refresh the stored pictures with one command:
//   scripts/refresh-reference.sh     (or: MT_REFRESH_REFERENCE=1 ctest -R ReferencePictures)
// and commit tests/reference/ with a line saying why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Picture.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMeanTolerance = 1.0;        // of 255, over every channel of every pixel
constexpr double kFarShareTolerance = 0.001;  // of the pixels
constexpr int kFar = 32;                      // of 255, in the pixel's largest channel difference

const fs::path kReferenceDir = fs::path(MT_SOURCE_DIR) / "tests" / "reference";

bool refreshing() {
    const char* v = std::getenv("MT_REFRESH_REFERENCE");
    return v && std::string(v) == "1";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The road's script with a dump after every screenshot, so that each picture is known by the
// scene it shows; and the screenshots' names in order.
struct Road {
    std::string script;
    std::vector<std::string> shots;
};
Road readRoad() {
    Road road;
    std::istringstream in(readFile(fs::path(MT_SOURCE_DIR) / "tools" / "demo" / "road.script"));
    for (std::string line; std::getline(in, line);) {
        road.script += line + "\n";
        std::istringstream words(line);
        std::string command, name;
        if (words >> command >> name && command == "screenshot") {
            road.shots.push_back(name);
            road.script += "dump " + name + ".json\n";
        }
    }
    return road;
}

// The stored picture of a screenshot: its name without the road's "demo-" prefix.
fs::path referenceOf(const std::string& shot) {
    return kReferenceDir / (shot.rfind("demo-", 0) == 0 ? shot.substr(5) : shot);
}

class ReferencePictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        road = new Road(readRoad());
        run = new scenario::GameRun(scenario::play(road->script, {"--window", "320x480"}));
    }
    static void TearDownTestSuite() {
        delete run;
        delete road;
        run = nullptr;
        road = nullptr;
    }
    static Road* road;
    static scenario::GameRun* run;
};
Road* ReferencePictures::road = nullptr;
scenario::GameRun* ReferencePictures::run = nullptr;

TEST_F(ReferencePictures, EveryShotOfTheDemoRoadMatchesItsStoredPicture) {
    ASSERT_FALSE(road->shots.empty()) << "tools/demo/road.script takes no screenshot";
    ASSERT_EQ(run->status, 0) << *run;
    if (refreshing()) {
        // The stored set becomes the road's: new pictures written, the ones it no longer takes removed.
        fs::create_directories(kReferenceDir);
        std::set<fs::path> keep;
        int written = 0;
        for (const std::string& shot : road->shots) {
            const scenario::Picture p = scenario::readPng(run->path(shot));
            ASSERT_FALSE(p.empty()) << shot;
            keep.insert(referenceOf(shot));
            // A picture whose pixels are the same stays as it is, so a refresh changes only what changed.
            const scenario::PictureDifference d =
                scenario::compare(p, scenario::readPng(referenceOf(shot).string()));
            if (d.sameSize && d.mean == 0) continue;
            ASSERT_TRUE(scenario::writePng(referenceOf(shot).string(), p)) << referenceOf(shot);
            ++written;
        }
        for (const auto& entry : fs::directory_iterator(kReferenceDir))
            if (entry.path().extension() == ".png" && !keep.count(entry.path())) fs::remove(entry.path());
        std::printf("reference: %d of %zu pictures written to %s\n", written, keep.size(),
                    kReferenceDir.c_str());
        return;
    }
    const fs::path out = fs::path(MT_TEST_OUTPUT_DIR) / "reference";
    fs::create_directories(out);
    for (const std::string& shot : road->shots) {
        const scenario::Picture want = scenario::readPng(referenceOf(shot).string());
        const scenario::Picture got = scenario::readPng(run->path(shot));
        ASSERT_FALSE(got.empty()) << "the road did not write " << shot;
        if (want.empty()) {
            ADD_FAILURE() << "no stored picture " << referenceOf(shot)
                          << ": run scripts/refresh-reference.sh and commit tests/reference/";
            continue;
        }
        const scenario::PictureDifference d = scenario::compare(got, want, kFar);
        const bool ok = d.sameSize && d.mean <= kMeanTolerance && d.farShare <= kFarShareTolerance;
        if (!ok) {
            const std::string stem = fs::path(shot).stem().string();
            scenario::writePng((out / (stem + ".png")).string(), got);
            scenario::writePng((out / (stem + ".diff.png")).string(), scenario::differencePicture(got, want));
        }
        EXPECT_TRUE(ok)
            << shot << " differs from " << referenceOf(shot) << ": " << (d.sameSize ? "" : "another size; ")
            << "mean " << d.mean << "/255, " << 100 * d.farShare << " % of pixels off by more than " << kFar
            << "/255 (it and its difference are in " << out
            << "). If the change is meant, run scripts/refresh-reference.sh and commit tests/reference/.";
    }
}

// Every scene the road passes through has at least one stored picture, so a scene added to the
// road cannot go unpictured.
TEST_F(ReferencePictures, EverySceneOnTheRoadIsPictured) {
    ASSERT_EQ(run->status, 0) << *run;
    std::set<std::string> scenes, pictured;
    for (const auto& line : run->lines("scene")) scenes.insert(line.detail);
    for (const std::string& shot : road->shots) pictured.insert(run->dump(shot + ".json")["scene"].string());
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes)
        EXPECT_TRUE(pictured.count(scene)) << scene << " has no screenshot on the road";
}

// The comparison itself: a picture matches itself, a moved part is caught, a change of one step in
// every channel passes.
TEST(PictureCompare, CatchesAMovedPartAndToleratesRounding) {
    scenario::Picture base;
    base.width = 64;
    base.height = 64;
    base.rgb.assign(64 * 64 * 3, 200);
    auto square = [](scenario::Picture p, int x0) {
        for (int y = 10; y < 20; ++y)
            for (int x = x0; x < x0 + 10; ++x)
                for (int c = 0; c < 3; ++c) p.rgb[(size_t(y) * 64 + size_t(x)) * 3 + size_t(c)] = 20;
        return p;
    };
    const scenario::Picture here = square(base, 10), moved = square(base, 12);
    scenario::Picture rounded = here;
    for (auto& v : rounded.rgb) v = static_cast<unsigned char>(v + 1);
    EXPECT_EQ(scenario::compare(here, here).mean, 0);
    const scenario::PictureDifference m = scenario::compare(here, moved),
                                      r = scenario::compare(here, rounded);
    EXPECT_GT(m.farShare, kFarShareTolerance) << "a part moved by two pixels";
    EXPECT_LE(r.mean, kMeanTolerance);
    EXPECT_EQ(r.farShare, 0);
    scenario::Picture smaller = here;
    smaller.height = 32;
    smaller.rgb.resize(64 * 32 * 3);
    EXPECT_FALSE(scenario::compare(here, smaller).sameSize);
}

}  // namespace
