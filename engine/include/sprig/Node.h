// Scene-graph node: transform, visibility, colour, children sorted by z-order, actions and schedules.
// Positions are points in the parent's space; rotation is degrees clockwise.
#pragma once
#include <climits>
#include <string>
#include <vector>

#include "sprig/Ref.h"
#include "sprig/Selectors.h"
#include "sprig/Types.h"

namespace sprig {

class Action;
class GridEffect;
class Renderer;

// What the scene-graph dump shows of a node beyond its transform.
struct NodeDescription {
    std::string image;  // image or property-list name as the game asked for it
    std::string text;   // labels only
    bool hasText = false;
    int enabled = -1;  // -1 not applicable, else 0/1 (menus and menu items)
    bool flipX = false, flipY = false;
};

class Node : public Ref {
public:
    static constexpr int kRepeatForever = INT_MAX - 1;
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    // --- transform -------------------------------------------------------------------------
    virtual void setPosition(Vec2 p) {
        m_position = p;
        m_transformDirty = true;
    }
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 position() const { return m_position; }
    void setPositionX(float x) { setPosition({x, m_position.y}); }
    void setPositionY(float y) { setPosition({m_position.x, y}); }
    void setScale(float s) {
        m_scaleX = m_scaleY = s;
        m_transformDirty = true;
    }
    void setScaleX(float s) {
        m_scaleX = s;
        m_transformDirty = true;
    }
    void setScaleY(float s) {
        m_scaleY = s;
        m_transformDirty = true;
    }
    // Uniform scale; meaningful only when both axes agree (returns x).
    float scale() const { return m_scaleX; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    void setRotation(float deg) {
        m_rotation = deg;
        m_transformDirty = true;
    }
    float rotation() const { return m_rotation; }
    virtual void setAnchorPoint(Vec2 a) {
        m_anchor = a;
        m_transformDirty = true;
    }
    Vec2 anchorPoint() const { return m_anchor; }
    Vec2 anchorPointInPoints() const {
        return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
    }
    void setIgnoreAnchorPointForPosition(bool b) {
        m_ignoreAnchor = b;
        m_transformDirty = true;
    }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(Size s) {
        m_contentSize = s;
        m_transformDirty = true;
    }
    Size contentSize() const { return m_contentSize; }

    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // Axis-aligned box of the content rectangle in the parent's space.
    Rect boundingBox() const;
    Rect worldBoundingBox() const;

    // --- appearance -----------------------------------------------------------------------
    virtual void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(uint8_t o) { m_opacity = o; }
    uint8_t opacity() const { return m_opacity; }
    virtual void setColor(Color3B c) { m_color = c; }
    Color3B color() const { return m_color; }
    void setTag(int t) { m_tag = t; }
    int tag() const { return m_tag; }
    int zOrder() const { return m_zOrder; }

    // --- hierarchy ------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    // cleanup stops the child's actions and schedules for good.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int z);
    Node* childByTag(int tag) const;
    const std::vector<Node*>& children() const { return m_children; }
    Node* parent() const { return m_parent; }
    bool isRunning() const { return m_running; }
    // Children of a running node become running as they are added.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops every action and schedule of this node and its subtree.
    virtual void cleanup();

    // --- actions --------------------------------------------------------------------------
    Action* runAction(Action* a);
    void stopAllActions();
    void stopAction(Action* a);
    void stopActionByTag(int tag);
    int numberOfRunningActions() const;

    // --- schedules ------------------------------------------------------------------------
    // interval 0 = every frame; repeat = extra firings after the first (kRepeatForever: no end).
    void schedule(SelSchedule sel, float interval = 0, int repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(SelSchedule sel, float delay);
    void unschedule(SelSchedule sel);
    void unscheduleAllSelectors();
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing --------------------------------------------------------------------------
    // Draws children with negative z, this node, then the rest. parent = parent's world transform.
    virtual void visit(Renderer& r, const Affine& parentToWorld);
    virtual void draw(Renderer& r, const Affine& toWorld) {
        (void)r;
        (void)toWorld;
    }
    // While set, visit lets the effect draw the node's subtree, warped (GridActions.h). Not
    // owned: the grid action that sets it clears it when it ends.
    void setGridEffect(GridEffect* g) { m_grid = g; }
    GridEffect* gridEffect() const { return m_grid; }

    // --- introspection for the dump --------------------------------------------------------
    virtual const char* typeName() const { return "Node"; }
    // The game-side class name when this is a game class, else empty.
    std::string className() const;
    virtual void describe(NodeDescription& d) const { (void)d; }

    // Live nodes in the process (soak checks sample it).
    static int64_t liveNodes();

    Node();

protected:
    void sortChildren();

    Vec2 m_position;
    float m_scaleX = 1, m_scaleY = 1, m_rotation = 0;
    Vec2 m_anchor;
    Size m_contentSize;
    bool m_ignoreAnchor = false;
    bool m_visible = true;
    bool m_running = false;
    mutable bool m_transformDirty = true;
    mutable Affine m_transform;
    uint8_t m_opacity = 255;
    Color3B m_color;
    int m_tag = kInvalidTag;
    int m_zOrder = 0;
    unsigned m_arrival = 0;
    Node* m_parent = nullptr;
    std::vector<Node*> m_children;  // retained; kept sorted by (z, arrival)
    GridEffect* m_grid = nullptr;
};

}  // namespace sprig
