// Touches and their dispatch. Locations are world points (origin bottom-left, y up).
#pragma once
#include <vector>

#include "sprig/Ref.h"
#include "sprig/Types.h"

namespace sprig {

class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 world);
    int id() const { return m_id; }
    Vec2 location() const { return m_location; }
    Vec2 previousLocation() const { return m_previous; }
    Vec2 startLocation() const { return m_start; }
    void moveTo(Vec2 world) {
        m_previous = m_location;
        m_location = world;
    }

private:
    Touch() = default;
    int m_id = 0;
    Vec2 m_location, m_previous, m_start;
};

using TouchSet = std::vector<Touch*>;

// Dispatch context; carries nothing the game reads.
struct TouchEvent {};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One touch at a time: claim on began, then get the rest of that touch.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch* t, TouchEvent* e) = 0;
    virtual void touchMoved(Touch* t, TouchEvent* e) {
        (void)t;
        (void)e;
    }
    virtual void touchEnded(Touch* t, TouchEvent* e) {
        (void)t;
        (void)e;
    }
    virtual void touchCancelled(Touch* t, TouchEvent* e) {
        (void)t;
        (void)e;
    }
};

// All touches of an event at once.
class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const TouchSet& s, TouchEvent* e) {
        (void)s;
        (void)e;
    }
    virtual void touchesMoved(const TouchSet& s, TouchEvent* e) {
        (void)s;
        (void)e;
    }
    virtual void touchesEnded(const TouchSet& s, TouchEvent* e) {
        (void)s;
        (void)e;
    }
    virtual void touchesCancelled(const TouchSet& s, TouchEvent* e) {
        (void)s;
        (void)e;
    }
};

// Targeted handlers first, in ascending priority (later registration first among equals); a
// swallowing handler that claims a touch takes it out of the set. All-at-once handlers get what is
// left, in ascending priority. Registrations made during a dispatch apply after it; removals stop
// delivery at once.
class TouchDispatcher {
public:
    // Main thread only. Delegates are not owned: remove one before it dies. Adding a registered
    // delegate again replaces its registration.
    void addTargeted(TargetedTouchDelegate* d, int priority, bool swallows);
    void addStandard(StandardTouchDelegate* d, int priority);
    // Typed, because a class with both bases has two delegate addresses: pass the base that was
    // registered (a call with such a class itself does not compile, rather than removing nothing).
    void remove(TargetedTouchDelegate* d);
    void remove(StandardTouchDelegate* d);
    void removeAll();
    void dispatch(TouchPhase phase, const TouchSet& touches);
    size_t handlerCount() const { return m_handlers.size(); }

private:
    struct Handler {
        TargetedTouchDelegate* targeted = nullptr;
        StandardTouchDelegate* standard = nullptr;
        int priority = 0;
        bool swallows = false;
        unsigned order = 0;
        std::vector<int> claimed;  // touch ids
        bool removed = false;
        const void* key() const { return targeted ? static_cast<const void*>(targeted) : standard; }
    };
    void add(Handler h);
    void removeKey(const void* delegate);
    void sortHandlers();
    std::vector<Handler> m_handlers;
    std::vector<Handler> m_pending;  // added during a dispatch
    unsigned m_nextOrder = 0;
    bool m_dispatching = false;
};

}  // namespace sprig
