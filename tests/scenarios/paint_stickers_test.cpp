// The paint scene's cleared stickers are let go: after the clear tab the scene holds no more nodes
// than one that never dropped them, so a long session's touches do not keep testing stickers
// nobody can see.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameRun.h"
#include "Screen.h"

using namespace scenario;

namespace {

GameRun paint(const std::string& script) {
    RunOptions o;
    o.args = {"--start-scene", "Design"};
    return play("frames 2\nexpect-scene Design\n" + script, o);
}

// Taps on the scene's menu items by tag, found once in the opening scene.
std::string tapItem(long long tag) {
    static const std::map<long long, Point> centres = [] {
        std::map<long long, Point> t;
        GameRun r = paint("dump d\n");
        for (const Json& n :
             r.dump("d").findNodes([](const Json& j) { return j["type"].string() == "MenuItemImage"; })) {
            Json w = n["world"];
            t[n["tag"].integer()] = {w[0].number() + w[2].number() / 2, w[1].number() + w[3].number() / 2};
        }
        return t;
    }();
    auto it = centres.find(tag);
    EXPECT_NE(it, centres.end()) << "no item " << tag;
    return it == centres.end() ? "" : tapAt(it->second);
}

// The stats line's count of live nodes.
long long liveNodes(const GameRun& run) {
    const std::vector<LogLine> stats = run.lines("stats");
    if (stats.empty()) return -1;
    const std::string& s = stats.back().detail;
    const size_t at = s.find("nodes=");
    return at == std::string::npos ? -1 : std::stoll(s.substr(at + 6));
}

int stickers(const Json& dump) {
    return int(dump.findNodes([](const Json& n) { return n["tag"].integer() >= 999999; }).size());
}

struct ClearCase {
    const char* name;
    int rounds;  // drop-and-drag rounds, each ending with the clear tab
    int perRound;
};

class ClearedStickers : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearedStickers, LeaveTheScene) {
    const ClearCase& c = GetParam();
    std::string rounds;
    for (int r = 0; r < c.rounds; ++r) {
        for (int k = 0; k < c.perRound; ++k)
            rounds += tapItem(3001 + k % 10) + "drag 154 211 200 300 0.05 3\n";
        rounds += tapItem(105) + "frames 2\n";
    }
    const std::string last = tapItem(3002) + "wait 0.6\nstats\ndump d\n";
    GameRun none = paint(tapItem(103) + "wait 0.6\n" + last);
    GameRun many = paint(tapItem(103) + "wait 0.6\n" + rounds + last);
    ASSERT_EQ(none.status, 0) << none;
    ASSERT_EQ(many.status, 0) << many;
    EXPECT_EQ(stickers(many.dump("d")), 1) << "only the sticker dropped after the last clear";
    EXPECT_EQ(liveNodes(many), liveNodes(none)) << "the cleared stickers are still alive";
    // The one left still takes a drag.
    GameRun dragged = paint(tapItem(103) + "wait 0.6\n" + rounds + tapItem(3002) +
                            "wait 0.6\ndrag 154 211 250 300 0.2\ndump d\n");
    ASSERT_EQ(dragged.status, 0) << dragged;
    const Json s = dragged.dump("d").findNode([](const Json& n) { return n["tag"].integer() >= 999999; });
    EXPECT_NEAR(s["position"][0].number(), 250, 0.01) << s;
    EXPECT_EQ(s["tag"].integer(), 999999 + c.rounds * c.perRound) << "the tags go on";
}

INSTANTIATE_TEST_SUITE_P(Table, ClearedStickers,
                         ::testing::Values(ClearCase{"one_round", 1, 40}, ClearCase{"three_rounds", 3, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
