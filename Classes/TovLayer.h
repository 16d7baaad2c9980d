// Layers of the toolkit. One class covers the plain layer and the colour layer: a plain TovLayer
// draws no colour and reports itself as a plain layer, so both kinds look to the engine (and the
// scene dump) like the layer they stand for.
#pragma once
#include "sprig/Action.h"
#include "sprig/Scene.h"

class TovLayer : public sprig::LayerColor {
public:
    // A plain layer the size of the window, added to parent.
    static TovLayer* layerAdd(sprig::Node* parent);
    // A colour layer the size of the window; each channel is taken modulo 256.
    static TovLayer* layerAdd(sprig::Node* parent, int r, int g, int b, int a);
    // The same, then resized to width x height.
    static TovLayer* layerAdd(sprig::Node* parent, int r, int g, int b, int a, float width, float height);

    void applyContentSize(float w, float h) { setContentSize({w, h}); }
    // The visibility flag itself: true while the layer is shown.
    bool checkHidden() const { return isVisible(); }
    bool checkTouchEnabled() const { return isTouchEnabled(); }
    sprig::Vec2 TovconvertToNodeSpace(sprig::Vec2 world) const { return convertToNodeSpace(world); }

    void applyPosition(float x, float y) { setPosition(x, y); }
    void applyPositionX(float x) { setPositionX(x); }
    void applyPositionY(float y) { setPositionY(y); }
    void applyRotation(float degrees) { setRotation(degrees); }
    void applyScale(float s) { setScale(s); }
    void applyScaleX(float s) { setScaleX(s); }
    void applyScaleY(float s) { setScaleY(s); }
    void applyHidden(bool b) { setVisible(!b); }
    void applyTag(int n) { setTag(n); }
    void applyAnchorPoint(float x, float y) { setAnchorPoint({x, y}); }
    void applyReorder(sprig::Node* child, int z) { reorderChild(child, z); }
    void applyAction(sprig::Action* action) { runAction(action); }

    sprig::Vec2 fetchPosition() const { return position(); }
    float fetchPositionX() const { return position().x; }
    float fetchPositionY() const { return position().y; }
    float fetchScale() const { return scale(); }
    float fetchScaleX() const { return scaleX(); }
    float fetchScaleY() const { return scaleY(); }
    float fetchRotation() const { return rotation(); }
    int fetchTag() const { return tag(); }
    int fetchRunAction() const { return numberOfRunningActions(); }

    bool isColorLayer() const { return m_colored; }
    const char* typeName() const override { return m_colored ? "LayerColor" : "Layer"; }
    void draw(sprig::Renderer& r, const sprig::Affine& toWorld) override;

private:
    bool m_colored = false;
};
