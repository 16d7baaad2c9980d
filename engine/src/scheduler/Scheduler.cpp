/*
 * Runs timed callbacks and per-frame updates for targets, holding one entry per target that
 * carries its timers, its update flag and a shared pause state. Each frame runs the action manager
 * first, then the node updates, then the timers that have come due. While the update and timer
 * loops run, removals just mark things dead, and compaction at the end of the frame erases them;
 * outside those loops the unschedule calls compact at once. Timers and updates are stamped with
 * the current frame number and skipped while that frame runs, so work added by a callback starts
 * on a later frame.
 */
#include "sprig/Scheduler.h"

#include <algorithm>

#include "sprig/Action.h"
#include "sprig/Assert.h"
#include "sprig/Node.h"

namespace sprig {

Scheduler::Scheduler() : m_actions(std::make_unique<ActionManager>()) {}
Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::find(Ref* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

bool Scheduler::holdsAnything(const Entry& e) {
    if (e.hasUpdate && !e.updateDead) return true;
    return std::any_of(e.timers.begin(), e.timers.end(), [](const Timer& t) { return !t.dead; });
}

// For an entry that still holds live work the paused argument is ignored, so a second schedule
// call can't pause or resume the target.
Scheduler::Entry& Scheduler::obtain(Ref* target, bool paused) {
    if (Entry* e = find(target)) {
        // An entry emptied during this frame waits for compaction, and a new object may have
        // taken the dead one's address meanwhile: its pause state is its own, not the old one's.
        if (!holdsAnything(*e)) e->paused = paused;
        return *e;
    }
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->paused = paused;
    Entry* raw = e.get();
    m_entries.push_back(std::move(e));
    m_index[target] = raw;
    return *raw;
}

void Scheduler::schedule(Ref* target, SelSchedule sel, float interval, int repeat, float delay, bool paused) {
    SPRIG_ASSERT(target && sel, "schedule: target and selector are required");
    if (!target || !sel) return;
    Entry& e = obtain(target, paused);
    for (Timer& t : e.timers) {
        // A dead match is passed over, so a callback that reschedules itself on its last firing
        // gets a fresh timer.
        if (t.sel == sel && !t.dead) {
            // Elapsed time, repeat count and delay carry on: with 0.4 s already elapsed, a change
            // from 1 s to 0.5 s fires about 0.1 s later.
            t.interval = interval;  // at most one timer per (target, selector)
            return;
        }
    }
    // A delay of zero or less leaves useDelay false, so the first firing waits one interval.
    Timer t{sel, interval, delay, 0, repeat, 0, delay > 0, false, m_frame};
    e.timers.push_back(t);
}

void Scheduler::unschedule(Ref* target, SelSchedule sel) {
    Entry* e = find(target);
    if (!e) return;
    for (Timer& t : e->timers)
        if (t.sel == sel) t.dead = true;
    if (!m_updating) compact();
}

// The per-frame update survives this; unscheduleUpdate ends that one.
void Scheduler::unscheduleAll(Ref* target) {
    Entry* e = find(target);
    if (!e) return;
    for (Timer& t : e->timers) t.dead = true;
    if (!m_updating) compact();
}

bool Scheduler::isScheduled(Ref* target, SelSchedule sel) const {
    Entry* e = find(target);
    if (!e) return false;
    return std::any_of(e->timers.begin(), e->timers.end(),
                       [&](const Timer& t) { return t.sel == sel && !t.dead; });
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    Entry& e = obtain(target, paused);
    if (e.hasUpdate && !e.updateDead) return;
    e.hasUpdate = true;
    // Rescheduling after an unschedule in the same frame revives the flag before compaction can
    // clear it.
    e.updateDead = false;
    e.updateAddedFrame = m_frame;
}

void Scheduler::unscheduleUpdate(Node* target) {
    Entry* e = find(target);
    if (!e || !e->hasUpdate) return;
    e->updateDead = true;
    if (!m_updating) compact();
}

void Scheduler::pauseTarget(Ref* target) {
    // A target without an entry has nowhere to keep the state, so the call does nothing.
    if (Entry* e = find(target)) e->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto& e : m_entries)
        for (auto& t : e->timers) n += t.dead ? 0 : 1;
    return n;
}

void Scheduler::compact() {
    for (auto& e : m_entries) {
        std::erase_if(e->timers, [](const Timer& t) { return t.dead; });
        if (e->updateDead) {
            e->hasUpdate = false;
            e->updateDead = false;
        }
        e->dead = e->timers.empty() && !e->hasUpdate;
    }
    std::erase_if(m_entries, [this](const std::unique_ptr<Entry>& e) {
        if (!e->dead) return false;
        // The index holds raw pointers into m_entries, so its record must go along with the entry.
        m_index.erase(e->target);
        return true;
    });
}

void Scheduler::beginFrame(uint64_t frame) {
    m_frame = frame;
    m_actions->beginFrame(frame);
}

void Scheduler::update(double dt, uint64_t frame) {
    m_frame = frame;
    m_actions->update(dt, frame);

    m_updating = true;
    // Entries may be appended while we run callbacks; index-based loops see a stable prefix.
    size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = m_entries[i].get();
        if (e->paused || !e->hasUpdate || e->updateDead || e->updateAddedFrame == frame) continue;
        static_cast<Node*>(e->target)->update(float(dt));
    }
    // Counted again to take in entries the updates appended.
    count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = m_entries[i].get();
        size_t timers = e->timers.size();
        for (size_t k = 0; k < timers; ++k) {
            // Tested before each timer because the previous callback may have paused this target.
            if (e->paused) break;
            Timer& t = e->timers[k];
            if (t.dead || t.addedFrame == frame) continue;
            t.elapsed += dt;
            const double due = t.useDelay ? t.delay : t.interval;
            if (t.elapsed + kEpsilon < due) continue;
            const float elapsed = float(t.elapsed);
            // The overshoot is dropped, not carried over: with interval 0.1 and steps of 0.04 the
            // timer fires at 0.12 and starts again from zero.
            t.elapsed = 0;
            t.useDelay = false;
            ++t.fired;
            // Repeat counts the firings after the first: repeat 2 fires three times, as 3 > 2 ends
            // it.
            bool last = t.repeat != kRepeatForever && t.fired > t.repeat;
            if (last) t.dead = true;
            SelSchedule sel = t.sel;
            Ref* target = e->target;
            // The callback may schedule more timers on this target (reallocating the vector) or
            // unschedule this one; do not touch t after it.
            (target->*sel)(elapsed);
        }
    }
    m_updating = false;
    compact();
}

}  // namespace sprig
