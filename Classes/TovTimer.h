// Schedules on a node's behalf. A selector is a member function of the node's class taking the
// elapsed seconds (sprig::schedSel(&Class::method)). At most one schedule per (node, selector):
// scheduling it again only changes its interval.
#pragma once
#include "sprig/Node.h"

class TovTimer {
public:
    // Every frame.
    static void TovSchedule(sprig::Node* node, sprig::SelSchedule selector);
    // Every interval seconds, without end.
    static void TovSchedule(sprig::Node* node, sprig::SelSchedule selector, float interval);
    // First after delay seconds, then repeat more times, interval seconds apart.
    static void TovSchedule(sprig::Node* node, sprig::SelSchedule selector, float interval, unsigned repeat,
                            float delay);
    static void TovScheduleOnce(sprig::Node* node, sprig::SelSchedule selector, float delay);
    static void TovUnschedule(sprig::Node* node, sprig::SelSchedule selector);
    static void TovUnscheduleAllSelectors(sprig::Node* node);
    static void TovPauseSchedulerAndActions(sprig::Node* node);
    static void TovResumeSchedulerAndActions(sprig::Node* node);
    // Calls the node's per-frame update once, now.
    static void TovUpdate(sprig::Node* node, float dt);
    static void TovScheduleUpdate(sprig::Node* node);
    static void TovUnscheduleUpdate(sprig::Node* node);
};
