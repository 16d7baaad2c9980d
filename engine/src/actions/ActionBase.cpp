/*
 * Turns the seconds passed to step into a progress value for update that ends at 1; starting binds
 * the target and rewinds, stopping unbinds it, and instant actions go straight to 1.
 */
#include <algorithm>

#include "sprig/Action.h"
#include "sprig/Node.h"
#include "sprig/Scheduler.h"

namespace sprig {

Action::~Action() = default;

void Action::startWithTarget(Node* target) { m_target = target; }

void Action::stop() { m_target = nullptr; }

ActionInterval* ActionInterval::create(float d) {
    auto* a = new ActionInterval();
    a->initWithDuration(d);
    a->autorelease();
    return a;
}

bool ActionInterval::initWithDuration(float d) {
    m_duration = d < 0 ? 0 : d;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::step(double dt) {
    m_elapsed += dt;
    float t = m_duration <= 0 ? 1.0f : float(std::min(1.0, m_elapsed / m_duration));
    // Uses the same margin as isDone, so the step that finishes the action also delivers exactly
    // 1, not a value just short.
    if (m_duration > 0 && m_elapsed + Scheduler::kEpsilon >= m_duration) t = 1.0f;
    update(t);
}

bool ActionInterval::isDone() const { return m_elapsed + Scheduler::kEpsilon >= m_duration; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(double dt) {
    (void)dt;
    update(1.0f);
    m_done = true;
}

}  // namespace sprig
