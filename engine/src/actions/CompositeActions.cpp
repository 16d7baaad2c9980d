// Actions made of actions: sequence, spawn, repeat, repeat-forever, speed.
//
// Composites drive their parts through update(t), never through step(), so the parts' own clocks
// mean nothing here: each composite keeps its own record of which part runs. A part's callback
// may stop the composite (stopAllActions on the node); every composite bumps a generation number
// on start and stop and returns as soon as it sees it change after calling into a part.
#include "sprig/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "sprig/IntervalActions.h"
#include "sprig/Log.h"
#include "sprig/Node.h"
#include "sprig/Scheduler.h"

namespace sprig {

namespace {

std::vector<FiniteTimeAction*> untilNull(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : in) {
        if (!a) break;
        out.push_back(a);
    }
    return out;
}

std::vector<FiniteTimeAction*> fromVaList(FiniteTimeAction* first, va_list args) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) out.push_back(a);
    return out;
}

// Folds the list pairwise from the left: ((a, b), c) ...
template <class T>
T* nest(const std::vector<FiniteTimeAction*>& list, const char* who) {
    std::vector<FiniteTimeAction*> parts = untilNull(list);
    if (parts.empty()) {
        logLine("ACTION: %s of no actions; none made", who);
        return nullptr;
    }
    // A single action still makes a T, padded with an empty delay.
    if (parts.size() == 1) return T::createWithTwoActions(parts[0], DelayTime::create(0));
    T* acc = T::createWithTwoActions(parts[0], parts[1]);
    for (size_t i = 2; i < parts.size() && acc; ++i) acc = T::createWithTwoActions(acc, parts[i]);
    return acc;
}

}  // namespace

// --- sequence --------------------------------------------------------------------------------

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return createAutoreleased<Sequence>(one, two);
}
Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    return nest<Sequence>(actions, "Sequence");
}
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::createWithVariableList(FiniteTimeAction* first, va_list args) {
    return createWithArray(fromVaList(first, args));
}

bool Sequence::init(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) {
        logLine("ACTION: Sequence needs two actions; none made");
        return false;
    }
    m_parts[0] = one;
    m_parts[1] = two;
    m_firstDuration = one->duration();
    return initWithDuration(one->duration() + two->duration());
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_generation;
    m_current = -1;
}

void Sequence::update(float t) {
    if (!m_target) return;
    const float d = m_duration;
    const float time = t * d;  // seconds into the sequence
    // The second part begins once the first part's end is reached, within the scheduler's margin.
    int found = (m_firstDuration <= 0 || d <= 0 || time + Scheduler::kEpsilon >= m_firstDuration) ? 1 : 0;
    // Parts are entered in order only: an eased t that swings back does not rerun the first part.
    found = std::max(found, m_current);

    const unsigned gen = m_generation;
    if (m_current < 0) {
        m_current = 0;
        m_parts[0]->startWithTarget(m_target);
    }
    if (found == 1 && m_current == 0) {
        // Finish the first part, even when one large step or a zero length skipped over it.
        m_parts[0]->update(1);
        if (gen != m_generation) return;
        m_parts[0]->stop();
        m_current = 1;
        m_parts[1]->startWithTarget(m_target);
    }

    float local;
    if (found == 0) {
        local = time / m_firstDuration;
    } else {
        const float second = d - m_firstDuration;
        if (second <= 0 || t == 1) {
            local = 1;  // exactly, whatever the rounding of the split
        } else {
            local = (time - m_firstDuration) / second;
            if (local < 0 && time - m_firstDuration > -Scheduler::kEpsilon) local = 0;
        }
    }
    m_parts[found]->update(local);
}

void Sequence::stop() {
    if (m_current >= 0) {
        int part = m_current;
        m_current = -1;
        m_parts[part]->stop();
    }
    ++m_generation;
    ActionInterval::stop();
}

// --- spawn -----------------------------------------------------------------------------------

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return createAutoreleased<Spawn>(one, two);
}
Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    return nest<Spawn>(actions, "Spawn");
}
Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}
Spawn* Spawn::createWithVariableList(FiniteTimeAction* first, va_list args) {
    return createWithArray(fromVaList(first, args));
}

bool Spawn::init(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) {
        logLine("ACTION: Spawn needs two actions; none made");
        return false;
    }
    float d1 = one->duration(), d2 = two->duration();
    m_one = one;
    m_two = two;
    if (d1 > d2) m_two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
    if (d2 > d1) m_one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
    return initWithDuration(std::max(d1, d2));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_generation;
    m_one->startWithTarget(target);
    m_two->startWithTarget(target);
    m_running = true;
}

void Spawn::update(float t) {
    if (!m_running) return;
    const unsigned gen = m_generation;
    m_one->update(t);
    if (gen != m_generation) return;
    m_two->update(t);
}

void Spawn::stop() {
    if (m_running) {
        m_running = false;
        m_one->stop();
        m_two->stop();
    }
    ++m_generation;
    ActionInterval::stop();
}

// --- repeat ----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, int times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, int times) {
    if (!action) {
        logLine("ACTION: Repeat needs an action; none made");
        return false;
    }
    m_inner = action;
    m_times = std::max(0, times);
    return initWithDuration(action->duration() * float(m_times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_generation;
    m_completed = 0;
    m_runElapsed = 0;
    m_stepped = m_done = false;
    m_innerRunning = false;
    if (m_times > 0) {
        m_inner->startWithTarget(target);
        m_innerRunning = true;
    }
}

void Repeat::step(double dt) {
    m_elapsed += dt;
    m_stepped = true;
    if (m_done) return;
    const double inner = m_inner->duration();
    if (inner <= 0 || m_duration <= 0) {
        m_done = true;
        update(1.0f);
        return;
    }
    m_runElapsed += dt;
    const unsigned gen = m_generation;
    while (m_innerRunning && m_completed < m_times - 1 && m_runElapsed + Scheduler::kEpsilon >= inner) {
        m_inner->update(1);
        if (gen != m_generation) return;
        m_inner->stop();
        ++m_completed;
        m_inner->startWithTarget(m_target);
        // The next run begins where this one ended, within the margin of its frame.
        m_runElapsed = std::max(0.0, m_runElapsed - inner);
    }
    if (m_runElapsed + Scheduler::kEpsilon >= inner) {
        m_done = true;
        advance(m_times);
        return;
    }
    advance(m_completed + m_runElapsed / inner);
}

bool Repeat::isDone() const { return m_stepped ? m_done : ActionInterval::isDone(); }

void Repeat::update(float t) {
    const float inner = m_inner->duration();
    if (inner <= 0 || m_duration <= 0)
        advance(m_times);
    else
        advance(double(t) * m_times);
}

void Repeat::advance(double u) {
    if (!m_innerRunning) return;
    const double inner = m_inner->duration();
    int due;
    if (inner <= 0 || m_duration <= 0) {
        u = m_times;
        due = m_times;
    } else {
        // The margin, in runs; capped so that runs shorter than it are not counted early.
        double slack = std::min(0.5, double(Scheduler::kEpsilon) / inner);
        double f = std::floor(u + slack);
        due = f <= 0 ? 0 : f >= m_times ? m_times : int(f);
    }
    const unsigned gen = m_generation;
    // Finish every run that is over and start the next; the last run is never restarted, it
    // takes whatever lies beyond its end (an eased overshoot) and is stopped with the repeat.
    while (m_completed < due && m_completed < m_times - 1) {
        m_inner->update(1);
        if (gen != m_generation) return;
        m_inner->stop();
        ++m_completed;
        m_inner->startWithTarget(m_target);
    }
    double local = 1;
    if (inner > 0 && m_duration > 0) {
        local = u - m_completed;
        if (local < 0 && local * inner > -Scheduler::kEpsilon) local = 0;
    }
    m_inner->update(float(local));
}

void Repeat::stop() {
    if (m_innerRunning) {
        m_innerRunning = false;
        m_inner->stop();
    }
    ++m_generation;
    ActionInterval::stop();
}

// --- repeat forever --------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        logLine("ACTION: RepeatForever needs an action; none made");
        return false;
    }
    m_inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++m_generation;
    m_inner->startWithTarget(target);
    m_running = true;
}

void RepeatForever::step(double dt) {
    if (!m_running) return;
    const unsigned gen = m_generation;
    m_inner->step(dt);
    if (gen != m_generation) return;
    const float inner = m_inner->duration();
    while (m_inner->isDone()) {
        const double carry = m_inner->elapsed() - double(inner);
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A run shorter than the margin would be done again at once: one run a frame.
        if (inner <= Scheduler::kEpsilon) break;
        // The next run begins where the last one ended, within this frame.
        m_inner->step(std::max(0.0, carry));
        if (gen != m_generation) return;
    }
}

void RepeatForever::stop() {
    if (m_running) {
        m_running = false;
        m_inner->stop();
    }
    ++m_generation;
    Action::stop();
}

// --- speed -----------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) { return createAutoreleased<Speed>(action, speed); }

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) {
        logLine("ACTION: Speed needs an action; none made");
        return false;
    }
    m_inner = action;
    m_speed = speed;
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
    m_running = true;
}

void Speed::step(double dt) {
    if (m_running) m_inner->step(dt * double(m_speed));
}

bool Speed::isDone() const { return m_inner->isDone(); }

void Speed::stop() {
    if (m_running) {
        m_running = false;
        m_inner->stop();
    }
    Action::stop();
}

}  // namespace sprig
