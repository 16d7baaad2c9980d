// Scene changes through the director.
#pragma once
#include "TovTransition.h"

namespace sprig {
class Scene;
}

class TovNavigation {
public:
    // Replaces the running scene through the transition, over duration seconds. A transition
    // outside the table changes nothing.
    static void presentView(sprig::Scene* scene, TovTransition transition, float duration);
    // Replaces the running scene at the next frame, with no transition.
    static void presentView(sprig::Scene* scene);
    static void pushView(sprig::Scene* scene);
    static void popView();
    static void popToRootView();
    static void end();
    static void pause();
    static void resume();
};
