// Instant actions: visibility, placement, flips and callbacks.
#include "sprig/InstantActions.h"

#include "sprig/Log.h"
#include "sprig/Node.h"
#include "sprig/Sprite.h"

namespace sprig {

// Re-arms the action: clearing m_applied lets an action that is started again, for example inside
// a repeat, apply its effect once more.
void InstantEffect::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    m_applied = false;
}

// Progress does not matter here: the first update after a start applies the effect and later ones
// return early. Without the flag a ToggleVisibility updated twice would flip the node back.
void InstantEffect::update(float t) {
    (void)t;
    if (m_applied) return;
    // Set before apply(), because a callback may come back into this action. Set afterwards, it
    // would let a nested update apply twice and would wipe out the reset made by a restart from
    // inside the callback.
    m_applied = true;
    apply();
}

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::apply() {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::apply() {
    if (m_target) m_target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }
// Works from the visibility at the moment it runs, so two runs cancel out, unlike Show and Hide.
void ToggleVisibility::apply() {
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

Place* Place::create(Vec2 p) { return createAutoreleased<Place>(p); }
bool Place::init(Vec2 p) {
    m_position = p;
    return true;
}
void Place::apply() {
    if (m_target) m_target->setPosition(m_position);
}

namespace {
// Gives the node as a Sprite, or null when there is no node or it is of another type, so callers
// need just one test. FlipX and FlipY share the static flag: after a report for one of them, the
// other stays quiet too.
Sprite* spriteTarget(Node* n, const char* who) {
    auto* s = dynamic_cast<Sprite*>(n);
    if (!s && n) {
        static bool reported = false;
        if (!reported) logLine("ACTION: %s runs on sprites only; ignored on a %s", who, n->typeName());
        reported = true;
    }
    return s;
}
}  // namespace

FlipX* FlipX::create(bool flip) { return createAutoreleased<FlipX>(flip); }
bool FlipX::init(bool flip) {
    m_flip = flip;
    return true;
}
// Sets the flip state rather than reversing it, so running the action twice leaves the same
// picture.
void FlipX::apply() {
    if (Sprite* s = spriteTarget(m_target, "FlipX")) s->setFlipX(m_flip);
}

FlipY* FlipY::create(bool flip) { return createAutoreleased<FlipY>(flip); }
bool FlipY::init(bool flip) {
    m_flip = flip;
    return true;
}
void FlipY::apply() {
    if (Sprite* s = spriteTarget(m_target, "FlipY")) s->setFlipY(m_flip);
}

// The callbacks keep the selector's object alive through the call: it may stop this action or
// remove its own node, and must not be destroyed while its member function runs.

CallFunc* CallFunc::create(Ref* target, SelCallFunc sel) { return createAutoreleased<CallFunc>(target, sel); }
bool CallFunc::init(Ref* target, SelCallFunc sel) {
    m_selectorTarget = target;
    m_selector = sel;
    return true;
}
// A null object or null selector makes this a no-op. No member is read once the selector has been
// entered, so a callback that stops this action does not pull state from under it.
void CallFunc::apply() {
    RefPtr<Ref> keep = m_selectorTarget;
    if (keep && m_selector) (keep.get()->*m_selector)();
}

CallFuncN* CallFuncN::create(Ref* target, SelCallFuncN sel) {
    return createAutoreleased<CallFuncN>(target, sel);
}
bool CallFuncN::init(Ref* target, SelCallFuncN sel) {
    m_selectorTarget = target;
    m_selector = sel;
    return true;
}
void CallFuncN::apply() {
    RefPtr<Ref> keep = m_selectorTarget;
    // m_target is passed on without a test, so the selector must cope with null if the action can
    // run without a node.
    if (keep && m_selector) (keep.get()->*m_selector)(m_target);
}

CallFuncND* CallFuncND::create(Ref* target, SelCallFuncND sel, void* data) {
    return createAutoreleased<CallFuncND>(target, sel, data);
}
bool CallFuncND::init(Ref* target, SelCallFuncND sel, void* data) {
    m_selectorTarget = target;
    m_selector = sel;
    // Kept as a bare pointer and not freed here: the caller must keep the data valid until the
    // action has run for the last time.
    m_data = data;
    return true;
}
void CallFuncND::apply() {
    RefPtr<Ref> keep = m_selectorTarget;
    if (keep && m_selector) (keep.get()->*m_selector)(m_target, m_data);
}

CallFuncO* CallFuncO::create(Ref* target, SelCallFuncO sel, Ref* object) {
    return createAutoreleased<CallFuncO>(target, sel, object);
}
bool CallFuncO::init(Ref* target, SelCallFuncO sel, Ref* object) {
    m_selectorTarget = target;
    m_selector = sel;
    m_object = object;
    return true;
}
void CallFuncO::apply() {
    RefPtr<Ref> keep = m_selectorTarget;
    // The argument gets its own reference as well, since the callback may drop the action that
    // holds it. A null object is passed on as null.
    RefPtr<Ref> object = m_object;
    if (keep && m_selector) (keep.get()->*m_selector)(object.get());
}

CallLambda* CallLambda::create(std::function<void()> f) {
    return createAutoreleased<CallLambda>(std::move(f));
}
bool CallLambda::init(std::function<void()> f) {
    m_function = std::move(f);
    return true;
}
void CallLambda::apply() {
    // The test matters because calling an empty std::function throws std::bad_function_call.
    if (m_function) m_function();
}

}  // namespace sprig
