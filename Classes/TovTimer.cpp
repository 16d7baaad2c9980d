/*
 * Passes each call straight on to the node it concerns and keeps no state of its own. A null node
 * turns the call into a no-op, so callers need not check first. The per-frame form is the interval
 * form with an interval of 0, repeating without end.
 */
#include "TovTimer.h"

#include <algorithm>

using namespace sprig;

void TovTimer::TovSchedule(Node* node, SelSchedule selector) { TovSchedule(node, selector, 0.0f); }

void TovTimer::TovSchedule(Node* node, SelSchedule selector, float interval) {
    if (node) node->schedule(selector, interval, Node::kRepeatForever, 0.0f);
}

// The cap is applied while the count is still unsigned, so a repeat of unsigned(-1) reaches the
// node as exactly kRepeatForever.
void TovTimer::TovSchedule(Node* node, SelSchedule selector, float interval, unsigned repeat, float delay) {
    // Counts at or beyond the engine's "forever" marker mean forever.
    int times = int(std::min<unsigned>(repeat, unsigned(Node::kRepeatForever)));
    if (node) node->schedule(selector, interval, times, delay);
}

void TovTimer::TovScheduleOnce(Node* node, SelSchedule selector, float delay) {
    if (node) node->scheduleOnce(selector, delay);
}

void TovTimer::TovUnschedule(Node* node, SelSchedule selector) {
    if (node) node->unschedule(selector);
}

void TovTimer::TovUnscheduleAllSelectors(Node* node) {
    if (node) node->unscheduleAllSelectors();
}

void TovTimer::TovPauseSchedulerAndActions(Node* node) {
    if (node) node->pauseSchedulerAndActions();
}

void TovTimer::TovResumeSchedulerAndActions(Node* node) {
    if (node) node->resumeSchedulerAndActions();
}

void TovTimer::TovUpdate(Node* node, float dt) {
    if (node) node->update(dt);
}

void TovTimer::TovScheduleUpdate(Node* node) {
    if (node) node->scheduleUpdate();
}

void TovTimer::TovUnscheduleUpdate(Node* node) {
    if (node) node->unscheduleUpdate();
}
