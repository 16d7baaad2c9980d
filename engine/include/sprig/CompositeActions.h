// Actions made of actions: sequence, spawn, repeat, repeat-forever and speed. They retain their
// inner actions.
//
// Creators return autoreleased actions, or null (with a log line) when a required inner action is
// missing. Main thread only.
#pragma once
#include <cstdarg>
#include <initializer_list>
#include <vector>

#include "sprig/Action.h"
#include "sprig/Ref.h"

namespace sprig {

class Node;

// ============================================================================================
// Composition
// ============================================================================================

// Two actions one after the other; the time splits by their durations. Longer lists nest
// pairwise from the left. A zero-length first part runs on the first update.
class Sequence : public ActionInterval {
public:
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    // The actions up to the first null; null when there is none.
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // create(a, b, c, nullptr): the arguments up to the first null.
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return createWithArray({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    // Every argument after first must be a FiniteTimeAction* (cast derived pointers when
    // passing them through "..."); the list ends at the first null.
    static Sequence* createWithVariableList(FiniteTimeAction* first, va_list args);

    bool init(FiniteTimeAction* one, FiniteTimeAction* two);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    RefPtr<FiniteTimeAction> m_parts[2];
    float m_firstDuration = 0;
    int m_current = -1;         // part being run, -1 before the first update
    unsigned m_generation = 0;  // changes on start and stop, so a callback that stops us is seen
};

// Actions side by side; the shorter is padded with a delay to the length of the longer.
class Spawn : public ActionInterval {
public:
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return createWithArray({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Spawn* createWithVariableList(FiniteTimeAction* first, va_list args);

    bool init(FiniteTimeAction* one, FiniteTimeAction* two);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    RefPtr<FiniteTimeAction> m_one, m_two;
    bool m_running = false;
    unsigned m_generation = 0;
};

// Runs the inner action times times, restarting it (startWithTarget) for each run. Zero-length
// inner actions run all their times at once.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, int times);
    bool init(FiniteTimeAction* action, int times);
    void startWithTarget(Node* target) override;
    // Stepped on its own, each run keeps a clock of its own, like a repeat-forever's runs: a
    // duration such as 0.1 s has no exact binary value, and over thousands of runs the product
    // of that rounding error and the run count would move a run's end off its frame.
    void step(double dt) override;
    bool isDone() const override;
    void update(float t) override;
    void stop() override;
    int times() const { return m_times; }

protected:
    // u counts runs: 2.5 is halfway through the third.
    void advance(double u);
    double m_runElapsed = 0;  // seconds into the current run, when stepped
    bool m_stepped = false, m_done = false;

    RefPtr<FiniteTimeAction> m_inner;
    int m_times = 0;
    int m_completed = 0;  // runs finished and restarted since the start
    bool m_innerRunning = false;
    unsigned m_generation = 0;
};

// Never ends. Time left over when a run ends carries into the next one. A zero-length inner
// action runs once a frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    ActionInterval* innerAction() const { return m_inner.get(); }

protected:
    RefPtr<ActionInterval> m_inner;
    bool m_running = false;
    unsigned m_generation = 0;
};

// Steps the inner action at speed times the frame time.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void stop() override;
    bool isDone() const override;
    float speed() const { return m_speed; }
    void setSpeed(float s) { m_speed = s; }

protected:
    RefPtr<ActionInterval> m_inner;
    float m_speed = 1;
    bool m_running = false;
};

}  // namespace sprig
