/*
 * Keeps one entry per target node, holding that node's actions, and steps them once per update. A
 * pointer index beside the entry list finds a target's entry quickly, and the two must change
 * together. Removal only marks an action's record; the sweep at the end of update() erases marked
 * records and then empty entries. This lets action callbacks add, remove or pause actions while
 * update() is walking the lists by index.
 */
#include <algorithm>

#include "sprig/Action.h"
#include "sprig/Assert.h"
#include "sprig/Node.h"

namespace sprig {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

// The returned pointer survives growth of m_entries, because the vector holds the entries through
// unique_ptr and moves only those.
ActionManager::Entry* ActionManager::find(Node* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

// The paused argument counts only when this call creates the entry; a target that already has one
// keeps its current state.
void ActionManager::addAction(Action* a, Node* target, bool paused) {
    SPRIG_ASSERT(a && target, "addAction: action and target are required");
    Entry* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Entry>();
        owned->target = target;
        owned->paused = paused;
        e = owned.get();
        m_entries.push_back(std::move(owned));
        m_index[target] = e;
    }
    // Records marked as removed are passed over, so an action can be added again before the sweep
    // has erased its old record.
    for (auto& r : e->actions)
        if (r.action.get() == a && !r.removed) {
            SPRIG_ASSERT(false, "addAction: the action is already running");
            return;
        }
    // The stamp is the frame of the latest update(). An action added during or after the update of
    // frame 7 carries 7 and takes its first step in frame 8.
    e->actions.push_back({a, m_frame});
    a->startWithTarget(target);
}

void ActionManager::removeAction(Action* a) {
    if (!a) return;
    Node* target = a->target();
    Entry* e = target ? find(target) : nullptr;
    if (!e) {
        // The target may have been cleared by stop(); search every entry.
        for (auto& en : m_entries)
            for (auto& r : en->actions)
                if (r.action.get() == a) r.removed = true;
        return;
    }
    for (auto& r : e->actions)
        if (r.action.get() == a && !r.removed) {
            // Marked before stop() runs, so code called from stop() already sees the action as
            // gone.
            r.removed = true;
            a->stop();
            break;
        }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& r : e->actions)
        if (!r.removed) {
            r.removed = true;
            r.action->stop();
        }
}

// Removes only the first live action with the tag; others with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& r : e->actions)
        if (!r.removed && r.action->tag() == tag) {
            r.removed = true;
            r.action->stop();
            return;
        }
}

int ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return int(
        std::count_if(e->actions.begin(), e->actions.end(), [](const Running& r) { return !r.removed; }));
}

// Pausing a target that has no entry is not remembered: a later addAction() goes by its own paused
// argument.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

size_t ActionManager::actionCount() const {
    size_t n = 0;
    for (auto& e : m_entries)
        for (auto& r : e->actions) n += r.removed ? 0 : 1;
    return n;
}

void ActionManager::update(double dt, uint64_t frame) {
    m_frame = frame;
    // Entries appended during the loop lie beyond count and wait for the next update. Nothing is
    // erased before the sweep, so the indices stay valid.
    size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = m_entries[i].get();
        if (e->paused) continue;
        // Actions started during this frame wait for the next; the list may grow while we step.
        size_t n = e->actions.size();
        for (size_t k = 0; k < n; ++k) {
            // A step may pause its own target; the remaining actions then stay unstepped this
            // frame.
            if (e->paused) break;
            if (e->actions[k].removed || e->actions[k].startFrame == frame) continue;
            RefPtr<Action> a = e->actions[k].action;  // keep it alive through its own step
            a->step(dt);
            // Re-read by index: stepping may have appended actions.
            Running& r = e->actions[k];
            // An action removed during its own step has already been stopped by the remove call,
            // so it is not stopped again.
            if (!r.removed && a->isDone()) {
                r.removed = true;
                a->stop();
            }
        }
    }
    // Drop finished actions; releasing the last action of a target releases the target, which may
    // destroy it and, through its destructor, call back into us: collect first, release after.
    std::vector<std::unique_ptr<Entry>> dead;
    for (auto& e : m_entries) std::erase_if(e->actions, [](const Running& r) { return r.removed; });
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if ((*it)->actions.empty()) {
            // The index entry goes while the target pointer is still held, so a callback during
            // the release below finds no entry for it.
            m_index.erase((*it)->target.get());
            dead.push_back(std::move(*it));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    dead.clear();
}

}  // namespace sprig
