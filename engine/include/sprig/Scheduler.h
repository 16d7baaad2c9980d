// Timers and per-frame updates, keyed by target. At most one timer per (target, selector):
// scheduling it again only updates its interval. A frame runs actions first, then per-frame
// updates, then timers; anything scheduled during a frame starts counting in the next one, so a
// timer with delay d scheduled at simulated time T fires at the first frame at or after T + d.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "sprig/Selectors.h"

namespace sprig {

class Ref;
class Node;
class ActionManager;

class Scheduler {
public:
    static constexpr int kRepeatForever = 0x7ffffffe;
    // Times within this margin of a deadline count as reached, so sums of 1/60 s frames land on
    // the frame a caller expects. Elapsed times are kept in double precision: in single precision
    // 1,200 frames of 1/60 s already fall short of 20 s by more than this margin.
    static constexpr float kEpsilon = 1e-4f;

    Scheduler();
    ~Scheduler();

    // Main thread only, like every call here. Seconds; repeat = firings after the first; paused:
    // the target is not running yet (a paused target's timers do not count). Target not retained:
    // a dying node unschedules itself.
    void schedule(Ref* target, SelSchedule sel, float interval, int repeat, float delay, bool paused);
    void unschedule(Ref* target, SelSchedule sel);
    void unscheduleAll(Ref* target);
    bool isScheduled(Ref* target, SelSchedule sel) const;
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    ActionManager& actionManager() { return *m_actions; }

    // Marks the start of frame: anything scheduled or started from now on waits for the next one.
    void beginFrame(uint64_t frame);
    // One frame of dt seconds; frame is the director's frame counter.
    void update(double dt, uint64_t frame);
    uint64_t frame() const { return m_frame; }

    size_t timerCount() const;

private:
    struct Timer {
        SelSchedule sel;
        float interval, delay;
        double elapsed = 0;
        int repeat, fired = 0;
        bool useDelay;
        bool dead = false;
        uint64_t addedFrame;
    };
    struct Entry {
        Ref* target;
        std::vector<Timer> timers;
        bool paused = false;
        bool hasUpdate = false;
        bool updateDead = false;
        uint64_t updateAddedFrame = 0;
        bool dead = false;
    };
    Entry* find(Ref* target) const;
    // The target's entry; paused applies to a new entry and to one with nothing live in it.
    Entry& obtain(Ref* target, bool paused);
    static bool holdsAnything(const Entry& e);
    void compact();

    std::vector<std::unique_ptr<Entry>> m_entries;  // in order of first use, for determinism
    std::unordered_map<Ref*, Entry*> m_index;
    std::unique_ptr<ActionManager> m_actions;
    uint64_t m_frame = 0;
    bool m_updating = false;
};

}  // namespace sprig
