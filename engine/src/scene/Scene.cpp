/*
 * Provides window-sized scenes and layers, touch registration for layers, and a layer that fills
 * itself with one colour. A layer is registered with the touch dispatcher only between onEnter and
 * onExit; settings changed outside that span are just stored and take effect at the next entry.
 * m_touchRegistered records the actual registration, separately from the wish in m_touchEnabled.
 */
#include "sprig/Scene.h"

#include "sprig/Director.h"
#include "sprig/Renderer.h"

namespace sprig {

namespace {
// Scenes and layers cover the window and scale about its centre.
void coverWindow(Node& n) {
    n.setContentSize(Director::instance().winSize());
    n.setAnchorPoint({0.5f, 0.5f});
    // Position (0, 0) then puts the corner at the parent's origin while scaling pivots on the
    // centre: an 800 x 600 layer at scale 2 has its corner at (-400, -300).
    n.setIgnoreAnchorPointForPosition(true);
}
}  // namespace

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    coverWindow(*this);
    return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

Layer::Layer() = default;

Layer::~Layer() { unregisterTouch(); }

bool Layer::init() {
    coverWindow(*this);
    return true;
}

// Leaves m_touchRegistered alone; each caller sets it afterwards, and without it unregisterTouch
// would do nothing.
void Layer::registerWithTouchDispatcher() {
    auto& d = Director::instance().touchDispatcher();
    if (m_touchMode == TouchMode::AllAtOnce)
        d.addStandard(this, m_touchPriority);
    else
        d.addTargeted(this, m_touchPriority, m_swallows);
}

void Layer::unregisterTouch() {
    if (!m_touchRegistered) return;
    // Removes both roles, because setTouchMode has already stored the new mode and m_touchMode no
    // longer tells which one was registered.
    Director::instance().touchDispatcher().remove(static_cast<TargetedTouchDelegate*>(this));
    Director::instance().touchDispatcher().remove(static_cast<StandardTouchDelegate*>(this));
    m_touchRegistered = false;
}

void Layer::setTouchEnabled(bool on) {
    if (m_touchEnabled == on) return;
    m_touchEnabled = on;
    if (!m_running) return;
    if (on) {
        registerWithTouchDispatcher();
        m_touchRegistered = true;
    } else {
        unregisterTouch();
    }
}

void Layer::setTouchMode(TouchMode m) {
    if (m_touchMode == m) return;
    m_touchMode = m;
    // The dispatcher is given the mode only at registration, so a live layer must register again;
    // priority and swallowing work the same way.
    if (m_touchRegistered) {
        unregisterTouch();
        registerWithTouchDispatcher();
        m_touchRegistered = true;
    }
}

void Layer::setTouchPriority(int p) {
    if (m_touchPriority == p) return;
    m_touchPriority = p;
    if (m_touchRegistered) {
        unregisterTouch();
        registerWithTouchDispatcher();
        m_touchRegistered = true;
    }
}

void Layer::setSwallowsTouches(bool s) {
    if (m_swallows == s) return;
    m_swallows = s;
    if (m_touchRegistered) {
        unregisterTouch();
        registerWithTouchDispatcher();
        m_touchRegistered = true;
    }
}

void Layer::onEnter() {
    if (m_touchEnabled && !m_touchRegistered) {
        registerWithTouchDispatcher();
        m_touchRegistered = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    unregisterTouch();
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B c) {
    Size w = Director::instance().winSize();
    return create(c, w.width, w.height);
}

LayerColor* LayerColor::create(Color4B c, float w, float h) {
    auto* l = new LayerColor();
    if (!l->initWithColor(c, w, h)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LayerColor::initWithColor(Color4B c, float w, float h) {
    Layer::init();
    // Replaces the window size set by Layer::init; the centred anchor and the ignored-anchor
    // setting remain.
    setContentSize({w, h});
    m_color = {c.r, c.g, c.b};
    m_opacity = c.a;
    return true;
}

void LayerColor::draw(Renderer& r, const Affine& toWorld) {
    if (m_opacity == 0) return;
    float a = m_opacity / 255.0f;
    // Adding 0.5 rounds, since the cast truncates: at opacity 128, a channel of 255 becomes 128
    // and one of 200 becomes 100.
    auto ch = [a](uint8_t v) { return uint8_t(v * a + 0.5f); };
    Vertex q[4];
    Vec2 corners[4] = {{0, 0},
                       {m_contentSize.width, 0},
                       {0, m_contentSize.height},
                       {m_contentSize.width, m_contentSize.height}};
    for (int i = 0; i < 4; ++i) {
        // Corners are transformed here, as drawQuad receives no matrix.
        Vec2 p = toWorld.apply(corners[i]);
        q[i] = {p.x, p.y, 0, 0, ch(m_color.r), ch(m_color.g), ch(m_color.b), m_opacity};
    }
    // Colour is premultiplied here, so blend as premultiplied.
    r.drawQuad(nullptr, BlendFunc::premultiplied(), q);
}

}  // namespace sprig
