/*
 * Builds sprites, hit boxes and frame animations for a scene, and tells how its nodes lie to each
 * other. Layout positions pass through Layout::point on the way to a node, so callers need not
 * scale them. No state is kept here: parking is nothing but a position, which isParked reads back.
 */
#include "StageParts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Layout.h"
#include "TovActions.h"
#include "TovArray.h"
#include "TovFrameAnimation.h"
#include "TovImage.h"
#include "TovString.h"

using namespace sprig;

namespace StageParts {

SoundEngine& sound() { return SoundEngine::instance(); }

void canvasScale(Node* node) {
    node->setScaleX(Layout::widthScale());
    node->setScaleY(Layout::heightScale());
}

TovImage* parkedSprite(Node* parent, const std::string& image, Vec2 layoutAt, int z) {
    TovImage* s = TovImage::imageAdd(image);
    Vec2 p = Layout::point(layoutAt.x, layoutAt.y);
    s->applyPosition(p.x, p.y);
    canvasScale(s);
    parent->addChild(s, z);
    return s;
}

TovImage* hitBox(Node* parent, int z, float scale) {
    TovImage* box = parkedSprite(parent, "playarea_indicate.png", kFarPoint, z);
    // parkedSprite has already applied the canvas scale, so 1 needs nothing more. Otherwise both
    // factors go in together: scale 2 at a width scale of 1.5 gives 3.
    if (scale != 1) {
        box->applyScaleX(scale * Layout::widthScale());
        box->applyScaleY(scale * Layout::heightScale());
    }
    box->applyHidden(true);
    return box;
}

// Null entries are skipped. Running actions are left alone, so a move still in progress can carry
// a node away again; StageTool::stopAndPark stops them first.
void park(std::initializer_list<Node*> nodes, Vec2 layoutAt) {
    Vec2 p = Layout::point(layoutAt.x, layoutAt.y);
    for (Node* n : nodes)
        if (n) n->setPosition(p);
}

// The exact comparison works because park sends the same point through the same conversion.
bool isParked(const Node* node) {
    return node && node->position() == Layout::point(kFarPoint.x, kFarPoint.y);
}

Animate* frames(float delay, std::initializer_list<std::string> images) {
    TovArray* names = TovArray::create();
    for (const std::string& image : images)
        names->setObject(TovString::stringWithFormat("%s", image.c_str()));
    return TovFrameAnimation::applyFrame(delay, names);
}

Animate* numberedFrames(float delay, const char* pattern, int first, int last) {
    TovArray* names = TovArray::create();
    for (int k = first; k <= last; ++k) names->setObject(TovString::stringWithFormat(pattern, k));
    return TovFrameAnimation::applyFrame(delay, names);
}

std::string named(const char* pattern, int n) {
    char buf[64];
    // Room for 63 characters; a longer name would be cut short.
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

std::string named(const char* pattern, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

void flyTo(Node* node, float seconds, Vec2 layoutPoint) {
    Vec2 p = Layout::point(layoutPoint.x, layoutPoint.y);
    node->runAction(TovMoveTo::applyMove(seconds, p.x, p.y));
}

bool boxesOverlap(const Node* a, const Node* b) {
    return a && b && a->worldBoundingBox().intersectsRect(b->worldBoundingBox());
}

bool boxContains(const Node* node, Vec2 world) {
    return node && node->worldBoundingBox().containsPoint(world);
}

namespace {
// The node's place in drawing order: its index among its siblings at every level from the root.
// Children are kept sorted by z and arrival, and a node's children are drawn after it (those of
// negative z aside, which nothing here uses), so comparing the paths compares drawing order.
std::vector<long> drawPath(const Node* n) {
    std::vector<long> path;
    for (; n && n->parent(); n = n->parent()) {
        const auto& siblings = n->parent()->children();
        path.push_back(long(std::find(siblings.begin(), siblings.end(), n) - siblings.begin()));
    }
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

// The paths compare number by number from the root: {0, 2} is above {0, 1, 5} because 2 beats 1,
// and a child is above its parent because the longer path wins a tie. A node is not above itself.
bool drawnAbove(const Node* a, const Node* b) { return drawPath(b) < drawPath(a); }

}  // namespace StageParts
