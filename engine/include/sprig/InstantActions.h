// Instant actions: show, hide, toggle, place, flips and the callbacks (selectors and function
// objects).
//
// Creators return autoreleased actions, or null (with a log line) when a required inner action is
// missing. Main thread only.
#pragma once
#include <functional>

#include "sprig/Action.h"
#include "sprig/Ref.h"
#include "sprig/Selectors.h"
#include "sprig/Types.h"

namespace sprig {

class Node;

// ============================================================================================
// Instant actions
// ============================================================================================

// An instant action whose effect runs once per start, however often a wrapper updates it (an
// eased sequence may reach its end more than once).
class InstantEffect : public ActionInstant {
public:
    void startWithTarget(Node* target) override;
    void update(float t) final;

protected:
    virtual void apply() = 0;

private:
    bool m_applied = false;
};

class Show : public InstantEffect {
public:
    static Show* create();
    bool init() { return true; }

protected:
    void apply() override;
};

class Hide : public InstantEffect {
public:
    static Hide* create();
    bool init() { return true; }

protected:
    void apply() override;
};

class ToggleVisibility : public InstantEffect {
public:
    static ToggleVisibility* create();
    bool init() { return true; }

protected:
    void apply() override;
};

class Place : public InstantEffect {
public:
    static Place* create(Vec2 position);
    bool init(Vec2 position);

protected:
    void apply() override;
    Vec2 m_position;
};

// Sprites only; on another node it logs and does nothing.
class FlipX : public InstantEffect {
public:
    static FlipX* create(bool flip);
    bool init(bool flip);

protected:
    void apply() override;
    bool m_flip = false;
};

class FlipY : public InstantEffect {
public:
    static FlipY* create(bool flip);
    bool init(bool flip);

protected:
    void apply() override;
    bool m_flip = false;
};

// Calls selector on target (retained by the action until it dies; may be null: calls nothing).
class CallFunc : public InstantEffect {
public:
    static CallFunc* create(Ref* target, SelCallFunc selector);
    template <class T>
    static CallFunc* create(T* target, void (T::*f)()) {
        return create(target, callSel(f));
    }
    bool init(Ref* target, SelCallFunc selector);

protected:
    void apply() override;
    RefPtr<Ref> m_selectorTarget;
    SelCallFunc m_selector = nullptr;
};

// Calls selector(node) with the node that runs the action.
class CallFuncN : public InstantEffect {
public:
    static CallFuncN* create(Ref* target, SelCallFuncN selector);
    template <class T>
    static CallFuncN* create(T* target, void (T::*f)(Node*)) {
        return create(target, callSelN(f));
    }
    bool init(Ref* target, SelCallFuncN selector);

protected:
    void apply() override;
    RefPtr<Ref> m_selectorTarget;
    SelCallFuncN m_selector = nullptr;
};

// Calls selector(node, data). data is passed through untouched and not owned.
class CallFuncND : public InstantEffect {
public:
    static CallFuncND* create(Ref* target, SelCallFuncND selector, void* data);
    template <class T>
    static CallFuncND* create(T* target, void (T::*f)(Node*, void*), void* data) {
        return create(target, callSelND(f), data);
    }
    bool init(Ref* target, SelCallFuncND selector, void* data);

protected:
    void apply() override;
    RefPtr<Ref> m_selectorTarget;
    SelCallFuncND m_selector = nullptr;
    void* m_data = nullptr;
};

// Calls selector(object); object is retained by the action.
class CallFuncO : public InstantEffect {
public:
    static CallFuncO* create(Ref* target, SelCallFuncO selector, Ref* object);
    template <class T>
    static CallFuncO* create(T* target, void (T::*f)(Ref*), Ref* object) {
        return create(target, callSelO(f), object);
    }
    bool init(Ref* target, SelCallFuncO selector, Ref* object);

protected:
    void apply() override;
    RefPtr<Ref> m_selectorTarget;
    SelCallFuncO m_selector = nullptr;
    RefPtr<Ref> m_object;
};

// Engine convenience: calls a function object.
class CallLambda : public InstantEffect {
public:
    static CallLambda* create(std::function<void()> f);
    bool init(std::function<void()> f);

protected:
    void apply() override;
    std::function<void()> m_function;
};

}  // namespace sprig
