// Layers of the toolkit. One class covers the plain layer and the colour layer: a plain TovLayer
// draws no colour and reports itself as a plain layer, so both kinds look to the engine (and the
// scene dump) like the layer they stand for.
#pragma once
#include "TovNodeOps.h"
#include "sprig/Action.h"
#include "sprig/Scene.h"

class TovLayer : public TovNodeOpsWith<sprig::LayerColor, TovPointFetchOps, TovRotationOps, TovTreeOps> {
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

    bool isColorLayer() const { return m_colored; }
    const char* typeName() const override { return m_colored ? "LayerColor" : "Layer"; }
    void draw(sprig::Renderer& r, const sprig::Affine& toWorld) override;

private:
    bool m_colored = false;
};
