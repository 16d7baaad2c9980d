/*
 * Builds plain and colour layers on one LayerColor-based class, told apart by m_colored, which
 * creation sets and draw reads. Both kinds are autoreleased, so with a null parent the caller must
 * retain the layer to keep it.
 */
#include "TovLayer.h"

#include "TovConvert.h"
#include "sprig/Director.h"

using namespace sprig;

TovLayer* TovLayer::layerAdd(Node* parent) {
    auto* l = new TovLayer();
    // The qualified call runs the plain layer's set-up, with no colour involved.
    l->Layer::init();
    l->autorelease();
    if (parent) parent->addChild(l);
    return l;
}

TovLayer* TovLayer::layerAdd(Node* parent, int r, int g, int b, int a) {
    Size w = Director::instance().winSize();
    return layerAdd(parent, r, g, b, a, w.width, w.height);
}

TovLayer* TovLayer::layerAdd(Node* parent, int r, int g, int b, int a, float width, float height) {
    auto* l = new TovLayer();
    l->m_colored = true;
    l->initWithColor({tovByteFromInt(r), tovByteFromInt(g), tovByteFromInt(b), tovByteFromInt(a)}, width,
                     height);
    l->autorelease();
    if (parent) parent->addChild(l);
    return l;
}

void TovLayer::draw(Renderer& r, const Affine& toWorld) {
    if (m_colored) LayerColor::draw(r, toWorld);
}
