// The route table's promise: every scene's route lands in that scene with every character. The
// soak, the fault gates and the stage tests start from these routes, and a route that wanders on
// (a tap meant for an overlay pressing the stage's next button when the overlay never came) would
// quietly move all of them to the wrong scene.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "GameRun.h"

using namespace scenario;

namespace {

using RouteCase = std::tuple<std::string, int>;  // scene, character

class RouteTable : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTable, LandsInItsSceneWithEveryCharacter) {
    const auto& [scene, n] = GetParam();
    // route() ends in "expect-scene SCENE", which fails the run with status 2 anywhere else; the
    // frames after it show the scene stays put rather than passing through.
    GameRun run = play(route(scene, n) + "frames 30\nexpect-scene " + scene + "\ndump d\n");
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(run.dump("d")["scene"].string(), scene);
    EXPECT_TRUE(run.lines("asset-missing").empty()) << run;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RouteTable, ::testing::Combine(::testing::ValuesIn(routeScenes()), ::testing::Values(1, 2, 3, 4)),
    [](const auto& info) {
        return std::get<0>(info.param) + "_character" + std::to_string(std::get<1>(info.param));
    });

}  // namespace
