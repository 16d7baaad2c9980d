// Scene changes that wait for asset files still on their way (a web page fetching its pack in
// parts): with no check installed every change runs at once, as native programs need; with one,
// a change waits until its scene is ready, and only the latest request waits.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sprig/AssetArrival.h"

using sprig::AssetArrival;

namespace {

class AssetArrivalTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Nothing may wait past a test: the check goes, and what waited runs now.
        AssetArrival::setCheck(nullptr);
        AssetArrival::poll();
    }
};

TEST_F(AssetArrivalTest, WithoutACheckEveryChangeRunsAtOnce) {
    std::vector<std::string> ran;
    AssetArrival::whenReady("Playarea1", [&] { ran.push_back("Playarea1"); });
    EXPECT_EQ(ran, std::vector<std::string>{"Playarea1"});
    EXPECT_TRUE(AssetArrival::waitingFor().empty());
    EXPECT_TRUE(AssetArrival::ready("anything"));
}

TEST_F(AssetArrivalTest, AChangeWaitsUntilItsSceneIsReady) {
    std::set<std::string> present{"HelloWorld"};
    AssetArrival::setCheck([&](const std::string& scene) { return present.count(scene) > 0; });
    std::vector<std::string> ran;
    AssetArrival::whenReady("HelloWorld", [&] { ran.push_back("HelloWorld"); });
    AssetArrival::whenReady("Lvel_screen", [&] { ran.push_back("Lvel_screen"); });
    EXPECT_EQ(ran, std::vector<std::string>{"HelloWorld"});
    EXPECT_EQ(AssetArrival::waitingFor(), "Lvel_screen");

    AssetArrival::poll();  // still coming
    EXPECT_EQ(ran.size(), 1u);
    present.insert("Lvel_screen");
    AssetArrival::poll();
    AssetArrival::poll();  // once only
    EXPECT_EQ(ran, (std::vector<std::string>{"HelloWorld", "Lvel_screen"}));
    EXPECT_TRUE(AssetArrival::waitingFor().empty());
}

TEST_F(AssetArrivalTest, OnlyTheLatestRequestWaits) {
    bool ready = false;
    AssetArrival::setCheck([&](const std::string&) { return ready; });
    std::vector<std::string> ran;
    // Two taps while the files are coming: one scene change, the second one asked for.
    AssetArrival::whenReady("Lvel_screen", [&] { ran.push_back("first"); });
    AssetArrival::whenReady("Lvel_screen", [&] { ran.push_back("second"); });
    ready = true;
    AssetArrival::poll();
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(AssetArrivalTest, AChangeMayAskForAnotherFromItsCallback) {
    std::set<std::string> present{"story_view"};
    AssetArrival::setCheck([&](const std::string& scene) { return present.count(scene) > 0; });
    std::vector<std::string> ran;
    AssetArrival::whenReady("Playarea1", [&] {
        ran.push_back("Playarea1");
        AssetArrival::whenReady("Playarea2", [&] { ran.push_back("Playarea2"); });
    });
    present.insert("Playarea1");
    AssetArrival::poll();
    EXPECT_EQ(ran, std::vector<std::string>{"Playarea1"});
    EXPECT_EQ(AssetArrival::waitingFor(), "Playarea2");
    present.insert("Playarea2");
    AssetArrival::poll();
    EXPECT_EQ(ran, (std::vector<std::string>{"Playarea1", "Playarea2"}));
}

}  // namespace
