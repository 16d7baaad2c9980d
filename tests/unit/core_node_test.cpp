// Transforms, bounding boxes and child order of scene-graph nodes.
#include <gtest/gtest.h>

#include "sprig/Director.h"
#include "sprig/Node.h"
#include "sprig/Scene.h"

using namespace sprig;

namespace {

// Returns a bare pointer: callers hold the node in a RefPtr or hand it to a parent with addChild.
Node* sizedNode(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

// Each component is compared within 0.001, which absorbs the float rounding of sine, cosine and
// scale.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

// The expected rectangle is in the parent's space: its bottom-left corner, then its extents after
// scale and rotation.
struct BoxCase {
    const char* name;
    Vec2 anchor;
    bool ignoreAnchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBox, MatchesTransform) {
    const BoxCase& c = GetParam();
    RefPtr<Node> n = sizedNode(100, 50);
    // The anchor is the point of the node that lands on this position. In centre_scaled the 100 x
    // 50 node becomes 200 x 25 around (200, 100), so its corner is at 200 - 100 = 100 and 100 -
    // 12.5 = 87.5.
    n->setPosition(200, 100);
    n->setAnchorPoint(c.anchor);
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    expectRect(n->boundingBox(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
               c.expected.size.height);
}

// In ignore_anchor_scaled the unscaled box starts at (200, 100), so its centre is (250, 125);
// doubling about that centre gives a corner at (150, 75). In rotated_180_bl_anchor the corner
// stays at (200, 100) and the box swings to its left and below.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBox,
    ::testing::Values(
        BoxCase{"origin_anchor", {0, 0}, false, 1, 1, 0, {200, 100, 100, 50}},
        BoxCase{"centre_anchor", {0.5f, 0.5f}, false, 1, 1, 0, {150, 75, 100, 50}},
        BoxCase{"centre_scaled", {0.5f, 0.5f}, false, 2, 0.5f, 0, {100, 87.5f, 200, 25}},
        // Ignoring the anchor: the position names the bottom-left corner; scale stays about the anchor.
        BoxCase{"ignore_anchor", {0.5f, 0.5f}, true, 1, 1, 0, {200, 100, 100, 50}},
        BoxCase{"ignore_anchor_scaled", {0.5f, 0.5f}, true, 2, 2, 0, {150, 75, 200, 100}},
        // Clockwise 90 degrees about the centre swaps the extents.
        BoxCase{"rotated_90", {0.5f, 0.5f}, false, 1, 1, 90, {175, 50, 50, 100}},
        BoxCase{"rotated_180_bl_anchor", {0, 0}, false, 1, 1, 180, {100, 50, 100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NodeTransform, RotationIsClockwise) {
    RefPtr<Node> n = sizedNode(10, 10);
    n->setRotation(90);
    // A point to the right of the origin turns to below it.
    Vec2 p = n->nodeToParentTransform().apply({1, 0});
    // The y axis points up, so below means negative y. Position and anchor are left at their
    // defaults, which makes the node's own origin the pivot.
    EXPECT_NEAR(p.x, 0, 1e-5f);
    EXPECT_NEAR(p.y, -1, 1e-5f);
}

TEST(NodeTransform, WorldAndNodeSpaceRoundTrip) {
    RefPtr<Node> parent = sizedNode(100, 100);
    parent->setPosition(50, 60);
    parent->setScale(2);
    parent->setRotation(30);
    Node* child = sizedNode(10, 10);
    child->setPosition(5, 7);
    child->setAnchorPoint({0.5f, 0.5f});
    parent->addChild(child);
    Vec2 w = child->convertToWorldSpace({3, 4});
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 3, 1e-3f);
    EXPECT_NEAR(back.y, 4, 1e-3f);
    Rect wb = child->worldBoundingBox();
    // A square turned by any angle has a square bounding box, and the parent's scale is uniform.
    // Here both sides are 20 * (cos 30 + sin 30), about 27.3.
    EXPECT_NEAR(wb.size.width, wb.size.height, 1e-3f);
}

TEST(NodeChildren, EqualZKeepsArrivalAndReorderIsANewArrival) {
    RefPtr<Node> p = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    p->addChild(a, 1);
    p->addChild(b, 0);
    p->addChild(c, 1);
    p->addChild(d, -1);
    // Lower z comes first; a stands before c because it was added earlier at the same z.
    std::vector<Node*> want{d, b, a, c};
    EXPECT_EQ(p->children(), want);
    p->reorderChild(a, 1);  // same z, but it now arrives last among z 1
    want = {d, b, c, a};
    EXPECT_EQ(p->children(), want);
    p->reorderChild(d, 5);
    want = {b, c, a, d};
    EXPECT_EQ(p->children(), want);
}

// A child whose destructor takes a sibling out of their parent, as a helper that owns a
// picture it placed in the scene does when the scene goes.
struct TakesSiblingAlong : Node {
    RefPtr<Node> sibling;
    ~TakesSiblingAlong() override {
        if (sibling) sibling->removeFromParent();
    }
};

TEST(NodeChildren, AChildGoingWithItsParentMayRemoveASibling) {
    const int64_t before = Node::liveNodes();
    {
        RefPtr<Node> p = Node::create();
        auto* owner = createAutoreleased<TakesSiblingAlong>();
        Node* sibling = Node::create();
        p->addChild(owner);
        p->addChild(sibling);
        owner->sibling = sibling;
        AutoreleasePool::instance().drain();
    }
    // Each node released exactly once: none left over, none freed twice (the sanitizer build).
    EXPECT_EQ(Node::liveNodes(), before);
}

TEST(NodeChildren, LayersCoverTheWindowAndScaleAboutTheCentre) {
    RefPtr<Layer> l = Layer::create();
    Size w = Director::instance().winSize();
    expectRect(l->boundingBox(), 0, 0, w.width, w.height);
    // The layer sits with its corner at the origin but scales about its middle, so it grows by
    // half a window on each side.
    l->setScale(2);
    expectRect(l->boundingBox(), -w.width / 2, -w.height / 2, w.width * 2, w.height * 2);
}

}  // namespace
