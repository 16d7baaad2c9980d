/*
 * Keeps a sorted list of touch handlers and hands each batch of touches first to targeted
 * delegates, one touch at a time, then to standard delegates as a set. A targeted delegate claims
 * a touch when it begins and hears of its later phases only if it did; a swallowing one also takes
 * the touch away from the handlers after it. During a dispatch, additions wait in a pending list
 * and removals only mark, so the loops can use indices; both are settled when it ends.
 */
#include "sprig/Touch.h"

#include <algorithm>

namespace sprig {

Touch* Touch::create(int id, Vec2 world) {
    auto* t = new Touch();
    t->m_id = id;
    // All three positions start equal, so a touch that has not moved yet shows no displacement.
    t->m_location = t->m_previous = t->m_start = world;
    // The autorelease pool holds the creating reference, so a caller that keeps the touch past the
    // next drain must retain it.
    t->autorelease();
    return t;
}

void TouchDispatcher::sortHandlers() {
    // Targeted first, then all-at-once; ascending priority; later registration first among
    // equal targeted priorities. All-at-once handlers of equal priority keep registration order.
    std::stable_sort(m_handlers.begin(), m_handlers.end(), [](const Handler& a, const Handler& b) {
        bool at = a.targeted != nullptr, bt = b.targeted != nullptr;
        // Kind outranks priority: a targeted handler at priority 5 still goes before a standard
        // one at -1.
        if (at != bt) return at;
        if (a.priority != b.priority) return a.priority < b.priority;
        return at ? a.order > b.order : a.order < b.order;
    });
}

void TouchDispatcher::add(Handler h) {
    h.order = m_nextOrder++;
    if (m_dispatching) {
        m_pending.push_back(h);
        return;
    }
    // Adding a delegate again replaces its old registration, along with its priority and claimed
    // touches.
    removeKey(h.key());
    m_handlers.push_back(h);
    sortHandlers();
}

void TouchDispatcher::addTargeted(TargetedTouchDelegate* d, int priority, bool swallows) {
    Handler h;
    h.targeted = d;
    h.priority = priority;
    h.swallows = swallows;
    add(h);
}

void TouchDispatcher::addStandard(StandardTouchDelegate* d, int priority) {
    Handler h;
    h.standard = d;
    h.priority = priority;
    add(h);
}

void TouchDispatcher::remove(TargetedTouchDelegate* d) { removeKey(d); }
void TouchDispatcher::remove(StandardTouchDelegate* d) { removeKey(d); }

void TouchDispatcher::removeKey(const void* delegate) {
    // Queued additions go too, so a delegate added and then removed within one dispatch never gets
    // in.
    std::erase_if(m_pending, [&](const Handler& h) { return h.key() == delegate; });
    if (m_dispatching) {
        for (auto& h : m_handlers)
            if (h.key() == delegate) h.removed = true;
        return;
    }
    std::erase_if(m_handlers, [&](const Handler& h) { return h.key() == delegate; });
}

void TouchDispatcher::removeAll() {
    if (m_dispatching) {
        for (auto& h : m_handlers) h.removed = true;
        m_pending.clear();
        return;
    }
    m_handlers.clear();
    m_pending.clear();
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) {
    if (touches.empty()) return;
    m_dispatching = true;
    // Swallowed touches leave this copy, while the loop below keeps walking the untouched
    // original.
    TouchSet rest = touches;
    TouchEvent ev;
    // Indices stay valid: additions are deferred and removals only mark.
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        if (!m_handlers[i].targeted) continue;
        for (Touch* t : touches) {
            Handler& h = m_handlers[i];
            // Tested for each touch, since the delegate may have been removed while handling the
            // previous one.
            if (h.removed) break;
            if (std::find(rest.begin(), rest.end(), t) == rest.end()) continue;
            bool claimed = false;
            if (phase == TouchPhase::Began) {
                claimed = h.targeted->touchBegan(t, &ev);
                // A delegate removed inside its own touchBegan gets no claim recorded, though a
                // swallowed touch stays swallowed.
                if (claimed && !m_handlers[i].removed) m_handlers[i].claimed.push_back(t->id());
            } else {
                auto& c = h.claimed;
                auto it = std::find(c.begin(), c.end(), t->id());
                if (it != c.end()) {
                    claimed = true;
                    // Ended and cancelled touches give up the claim before the callback runs, so a
                    // later touch reusing the id must be claimed anew.
                    if (phase != TouchPhase::Moved) c.erase(it);
                    if (phase == TouchPhase::Moved)
                        h.targeted->touchMoved(t, &ev);
                    else if (phase == TouchPhase::Ended)
                        h.targeted->touchEnded(t, &ev);
                    else
                        h.targeted->touchCancelled(t, &ev);
                }
            }
            // Without swallowing, a claimed touch stays in the set, and several targeted delegates
            // and the standard ones can all follow it.
            if (claimed && m_handlers[i].swallows) std::erase(rest, t);
        }
    }
    if (!rest.empty()) {
        for (size_t i = 0; i < m_handlers.size(); ++i) {
            Handler& h = m_handlers[i];
            if (!h.standard || h.removed) continue;
            switch (phase) {
                case TouchPhase::Began:
                    h.standard->touchesBegan(rest, &ev);
                    break;
                case TouchPhase::Moved:
                    h.standard->touchesMoved(rest, &ev);
                    break;
                case TouchPhase::Ended:
                    h.standard->touchesEnded(rest, &ev);
                    break;
                case TouchPhase::Cancelled:
                    h.standard->touchesCancelled(rest, &ev);
                    break;
            }
        }
    }
    m_dispatching = false;
    // Marked handlers go before the queue is merged, so a delegate removed and then added again in
    // one dispatch ends up with just its new registration.
    std::erase_if(m_handlers, [](const Handler& h) { return h.removed; });
    if (!m_pending.empty()) {
        std::vector<Handler> pending;
        pending.swap(m_pending);
        for (auto& h : pending) {
            // The same delegate may be registered already or queued twice; the latest addition
            // wins.
            std::erase_if(m_handlers, [&](const Handler& x) { return x.key() == h.key(); });
            m_handlers.push_back(h);
        }
        sortHandlers();
    }
}

}  // namespace sprig
