// Scenes and layers. Both have the window's size, anchor (0.5, 0.5), and ignore the anchor for
// position, so one at (0, 0) covers the window.
#pragma once
#include "sprig/Node.h"
#include "sprig/Touch.h"

namespace sprig {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }
    virtual bool isTransition() const { return false; }

    // Transitions override these. The director hands a transition the scene it replaces right
    // before the transition enters.
    virtual const char* transitionKind() const { return nullptr; }
    virtual float transitionDuration() const { return 0; }
    virtual Scene* transitionIncoming() const { return nullptr; }
    virtual Scene* transitionOutgoing() const { return nullptr; }
    virtual void setTransitionOutgoing(Scene* out) { (void)out; }
};

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate {
public:
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }

    // Registers the touch handler while running and enabled; disabling removes it at once.
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchMode(TouchMode m);
    TouchMode touchMode() const { return m_touchMode; }
    void setTouchPriority(int p);
    int touchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool s);
    bool swallowsTouches() const { return m_swallows; }
    virtual void registerWithTouchDispatcher();

    // The hardware back key reaches every running layer whose keypad is enabled.
    void setKeypadEnabled(bool on) { m_keypadEnabled = on; }
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

    bool touchBegan(Touch* t, TouchEvent* e) override {
        (void)t;
        (void)e;
        return false;
    }

    void onEnter() override;
    void onExit() override;

    Layer();
    ~Layer() override;

protected:
    void unregisterTouch();

    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    bool m_touchRegistered = false;
    bool m_swallows = false;
    TouchMode m_touchMode = TouchMode::AllAtOnce;
    int m_touchPriority = 0;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B c);
    static LayerColor* create(Color4B c, float w, float h);
    bool initWithColor(Color4B c, float w, float h);
    const char* typeName() const override { return "LayerColor"; }
    void draw(Renderer& r, const Affine& toWorld) override;
    BlendFunc blendFunc() const { return m_blend; }
    void setBlendFunc(BlendFunc b) { m_blend = b; }

protected:
    BlendFunc m_blend = BlendFunc::straight();
};

}  // namespace sprig
