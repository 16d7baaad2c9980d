// The guide's rules for the stages (Guide::stageTarget) over a table of stage states: what is left
// on the face, which tool treats what, the tool out, the kit open or closed, a stage's own first
// step. The scenes' own targets are checked through the harness (tests/scenarios/guide_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaceProblems.h"
#include "Guide.h"
#include "sprig/Sprig.h"

using namespace sprig;

namespace {

// Stand-ins for the stage's nodes; the rules only choose among them.
struct Nodes {
    RefPtr<Node> kit = Node::create(), next = Node::create(), glass = Node::create();
    RefPtr<Node> tool[4] = {Node::create(), Node::create(), Node::create(), Node::create()};
    RefPtr<Node> dust = Node::create(), hair = Node::create(), injury = Node::create(), ear = Node::create();
};

enum class Want { Kit, Next, Glass, Tool1, Tool2, Tool3, Tool4, Dust, Hair, Injury, Ear };

struct Case {
    const char* name;
    std::vector<Want> left;  // problems on the face, in the stage's order (Dust, Hair, Injury, Ear)
    int held = 0;
    bool kitOpen = true;
    bool firstStep = false;  // the stage's own step (stage 1's glass) is waiting
    Want want;
};

// Stage 3's kit order with stage 2's ear added as a fourth kind: band-aid (injuries), vacuum
// (dust), plucker (hairs), cotton (ear).
const unsigned kTreats[4] = {FaceProblems::Injuries, FaceProblems::GreenDust, FaceProblems::NoseHairs,
                             Guide::DirtyEar};

const Case kCases[] = {
    {"FirstToolInKitOrder", {Want::Dust, Want::Hair, Want::Injury}, 0, true, false, Want::Tool1},
    {"KitOrderNotFaceOrder", {Want::Hair, Want::Dust}, 0, true, false, Want::Tool2},
    {"OnlyWhatIsLeft", {Want::Hair}, 0, true, false, Want::Tool3},
    {"StageKindsToo", {Want::Ear}, 0, true, false, Want::Tool4},
    {"KitClosedPointsAtTheKitButton", {Want::Hair}, 0, false, false, Want::Kit},
    {"NothingLeftPointsAtNext", {}, 0, true, false, Want::Next},
    {"NothingLeftWithTheKitClosed", {}, 0, false, false, Want::Next},
    {"ToolOutPointsAtItsProblem", {Want::Dust, Want::Hair}, 3, true, false, Want::Hair},
    {"ToolOutWithNothingOfItsOwnLeft", {Want::Hair}, 1, true, false, Want::Tool3},
    {"FirstStepBeforeAnyTool", {Want::Dust}, 0, false, true, Want::Glass},
    {"FirstStepBeforeNext", {}, 2, true, true, Want::Glass},
};

Node* node(const Nodes& n, Want w) {
    switch (w) {
        case Want::Kit:
            return n.kit.get();
        case Want::Next:
            return n.next.get();
        case Want::Glass:
            return n.glass.get();
        case Want::Tool1:
            return n.tool[0].get();
        case Want::Tool2:
            return n.tool[1].get();
        case Want::Tool3:
            return n.tool[2].get();
        case Want::Tool4:
            return n.tool[3].get();
        case Want::Dust:
            return n.dust.get();
        case Want::Hair:
            return n.hair.get();
        case Want::Injury:
            return n.injury.get();
        case Want::Ear:
            return n.ear.get();
    }
    return nullptr;
}

unsigned kindOf(Want w) {
    switch (w) {
        case Want::Dust:
            return FaceProblems::GreenDust;
        case Want::Hair:
            return FaceProblems::NoseHairs;
        case Want::Injury:
            return FaceProblems::Injuries;
        case Want::Ear:
            return Guide::DirtyEar;
        default:
            return 0;
    }
}

class GuideRules : public ::testing::TestWithParam<Case> {};

TEST_P(GuideRules, PointsAtTheNextUsefulStep) {
    const Case& c = GetParam();
    Nodes n;
    Guide::StageView v;
    for (Want w : c.left) v.left.push_back({kindOf(w), node(n, w)});
    v.toolTreats = kTreats;
    v.toolCount = 4;
    for (int k = 0; k < 4; ++k) v.toolButtons[k] = n.tool[k].get();
    v.heldTool = c.held;
    v.kitOpen = c.kitOpen;
    v.kitButton = n.kit.get();
    v.nextButton = n.next.get();
    v.firstStep = c.firstStep ? n.glass.get() : nullptr;
    EXPECT_EQ(Guide::stageTarget(v), node(n, c.want));
}

INSTANTIATE_TEST_SUITE_P(Stages, GuideRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
