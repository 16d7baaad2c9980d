/*
 * Implements the scene tree's base node: a list of retained children, a cached local transform,
 * and forwarding of actions and schedules to the director's managers. The child list stays sorted
 * by z-order and then arrival, and both insertion and drawing depend on that. Entering a running
 * tree resumes a node before its children, exiting pauses it, and cleanup drops its actions and
 * schedules for good. Hooks may change the tree while it is being walked, so most walks go over a
 * copy that holds references.
 */
#include "sprig/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <typeinfo>

#include "sprig/Action.h"
#include "sprig/Assert.h"
#include "sprig/Director.h"
#include "sprig/GridActions.h"
#include "sprig/MessageBridge.h"

namespace sprig {

namespace {
std::atomic<int64_t> g_liveNodes{0};
unsigned g_arrival = 0;  // global order of arrival, so equal z-orders keep it
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() { ++g_liveNodes; }

Node::~Node() {
    // A node normally dies after cleanup; these make a forgotten schedule or registration harmless
    // instead of a call on a dead object.
    Director::instance().scheduler().unscheduleAll(this);
    Director::instance().scheduler().unscheduleUpdate(this);
    MessageBridge::instance().removeTarget(this);
    // Every child is let go of before any is released: a child's destructor may reach back for a
    // sibling (remove it from its parent), which must then find it already gone.
    std::vector<Node*> kids;
    kids.swap(m_children);
    for (Node* c : kids) c->m_parent = nullptr;
    for (Node* c : kids) c->release();
    --g_liveNodes;
}

int64_t Node::liveNodes() { return g_liveNodes.load(); }

// Products apply right to left: the anchor moves to the origin, then scale, rotation and
// translation follow. With position (100, 50), anchor (10, 10) in points and scale 2, the anchor
// lands on (100, 50) and corner (0, 0) on (80, 30). Whatever changes one of these inputs must set
// m_transformDirty, or the old matrix is returned.
Affine Node::nodeToParentTransform() const {
    if (m_transformDirty) {
        Vec2 ap = anchorPointInPoints();
        // When the anchor is ignored, the position places the unscaled, unrotated corner (0, 0);
        // adding ap cancels the last translation, yet scale and rotation still pivot on the
        // anchor.
        Vec2 origin = m_ignoreAnchor ? m_position + ap : m_position;
        Affine t = Affine::translate(origin.x, origin.y);
        if (m_rotation != 0) t = t * Affine::rotate(m_rotation);
        if (m_scaleX != 1 || m_scaleY != 1) t = t * Affine::scale(m_scaleX, m_scaleY);
        if (ap.x != 0 || ap.y != 0) t = t * Affine::translate(-ap.x, -ap.y);
        m_transform = t;
        m_transformDirty = false;
    }
    return m_transform;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so its transform applies after those of the nodes
    // below it.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    // Only the node's own content size counts; children reaching outside it do not widen the box.
    return nodeToParentTransform().applyRect({0, 0, m_contentSize.width, m_contentSize.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyRect({0, 0, m_contentSize.width, m_contentSize.height});
}

void Node::addChild(Node* child) {
    // The child is read here before the full overload can check it, hence the null tests.
    addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kInvalidTag);
}
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int z, int tag) {
    SPRIG_ASSERT(child, "addChild: child is null");
    SPRIG_ASSERT(!child->m_parent, "addChild: child already has a parent");
    if (!child || child->m_parent) return;
    // This reference is given back by removeChild, removeAllChildren or the destructor.
    child->retain();
    child->m_parent = this;
    child->m_zOrder = z;
    child->m_tag = tag;
    child->m_arrival = ++g_arrival;
    // The binary search needs the list already sorted. A newcomer has the latest arrival number,
    // so it goes behind its equals: adding z 0 to children with z 0, 0, 2 inserts at index 2.
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), child, [](Node* a, Node* b) {
        return a->m_zOrder < b->m_zOrder || (a->m_zOrder == b->m_zOrder && a->m_arrival < b->m_arrival);
    });
    m_children.insert(pos, child);
    // Under a parent that is not running, the child waits for the parent's own onEnter.
    if (m_running) child->onEnter();
}

void Node::sortChildren() {
    std::stable_sort(m_children.begin(), m_children.end(), [](Node* a, Node* b) {
        return a->m_zOrder < b->m_zOrder || (a->m_zOrder == b->m_zOrder && a->m_arrival < b->m_arrival);
    });
}

void Node::reorderChild(Node* child, int z) {
    SPRIG_ASSERT(child && child->m_parent == this, "reorderChild: not a child of this node");
    if (!child || child->m_parent != this) return;
    child->m_zOrder = z;
    // A fresh arrival number puts the child behind siblings of equal z-order, even when z has not
    // changed.
    child->m_arrival = ++g_arrival;
    sortChildren();
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->m_parent != this) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    if (m_running) child->onExit();
    // Without cleanup, the child's actions and schedules stay paused from onExit and resume if it
    // is added to a running parent again.
    if (cleanupChild) child->cleanup();
    m_children.erase(it);
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* c = childByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeFromParent(bool cleanupChild) {
    if (m_parent) m_parent->removeChild(this, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChild) {
    std::vector<Node*> kids;
    // The hooks below run against an already empty list, so children they add are kept and do not
    // disturb the loop. A child that calls removeFromParent from its hook is no longer found by
    // removeChild, which returns without a second release.
    kids.swap(m_children);
    for (Node* c : kids) {
        if (m_running) c->onExit();
        if (cleanupChild) c->cleanup();
        c->m_parent = nullptr;
        c->release();
    }
}

// Looks at direct children only; with duplicate tags, the first in draw order wins.
Node* Node::childByTag(int tag) const {
    for (Node* c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

void Node::onEnter() {
    // Set before the children are visited, so a child added by a hook enters at once through
    // addChild.
    m_running = true;
    resumeSchedulerAndActions();
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> kids(m_children.begin(), m_children.end());
    // Skips children that a sibling's hook has removed, and those that addChild has already
    // entered.
    for (auto& c : kids)
        if (c->m_parent == this && !c->m_running) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids(m_children.begin(), m_children.end());
    for (auto& c : kids) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a node added from their hooks is not entered.
    m_running = false;
    std::vector<RefPtr<Node>> kids(m_children.begin(), m_children.end());
    // A child removed by a sibling's hook during this loop gets no onExit from removeChild, as
    // m_running is already false; the copy still reaches it here.
    for (auto& c : kids)
        if (c->m_running) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    unscheduleUpdate();
    std::vector<RefPtr<Node>> kids(m_children.begin(), m_children.end());
    for (auto& c : kids) c->cleanup();
}

Action* Node::runAction(Action* a) {
    SPRIG_ASSERT(a, "runAction: action is null");
    if (!a) return nullptr;
    // Started paused while the node is not running; onEnter resumes it.
    Director::instance().actionManager().addAction(a, this, !m_running);
    return a;
}

void Node::stopAllActions() { Director::instance().actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { Director::instance().actionManager().removeAction(a); }
void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeActionByTag(tag, this); }
int Node::numberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

void Node::schedule(SelSchedule sel, float interval, int repeat, float delay) {
    Director::instance().scheduler().schedule(this, sel, interval, repeat, delay, !m_running);
}
void Node::scheduleOnce(SelSchedule sel, float delay) { schedule(sel, 0, 0, delay); }
void Node::unschedule(SelSchedule sel) { Director::instance().scheduler().unschedule(this, sel); }
void Node::unscheduleAllSelectors() { Director::instance().scheduler().unscheduleAll(this); }
void Node::scheduleUpdate() { Director::instance().scheduler().scheduleUpdate(this, !m_running); }
void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }

void Node::pauseSchedulerAndActions() {
    Director::instance().scheduler().pauseTarget(this);
    Director::instance().actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director::instance().scheduler().resumeTarget(this);
    Director::instance().actionManager().resumeTarget(this);
}

void Node::visit(Renderer& r, const Affine& parentToWorld) {
    if (!m_visible) return;
    // A grid that returns true has taken over drawing this node and its subtree; on false, normal
    // drawing follows.
    if (m_grid && m_grid->drawNode(*this, r, parentToWorld)) return;
    Affine toWorld = parentToWorld * nodeToParentTransform();
    size_t i = 0;
    // Sorting puts negative z-orders first, so one index serves both loops: with z -1, 0, 3 the
    // order is -1, the node itself, 0, 3.
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) m_children[i]->visit(r, toWorld);
    draw(r, toWorld);
    for (; i < m_children.size(); ++i) m_children[i]->visit(r, toWorld);
}

// Gives the dynamic type's readable name, falling back to the mangled one, and an empty string for
// types in the engine's own namespace.
std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : mangled;
    // The demangler allocates its result with malloc; freeing null after a failure does nothing.
    std::free(name);
    if (out.rfind("sprig::", 0) == 0) return {};
    return out;
}

}  // namespace sprig
