/*
 * Passes scene changes and run control on to the director, and drops null scenes before they reach
 * it.
 */
#include "TovNavigation.h"

#include "sprig/Director.h"
#include "sprig/Transitions.h"

using namespace sprig;

void TovNavigation::presentView(Scene* scene, TovTransition transition, float duration) {
    TransitionKind kind;
    // kind is uninitialised until the lookup succeeds, so a failed lookup has to leave before it
    // is used.
    if (!scene || !transitionKindFromIndex(int(transition), kind)) return;
    // When no transition object comes back, the running scene stays.
    if (TransitionScene* t = createTransition(kind, duration, scene)) Director::instance().replaceScene(t);
}

void TovNavigation::presentView(Scene* scene) {
    if (scene) Director::instance().replaceScene(scene);
}

void TovNavigation::pushView(Scene* scene) {
    if (scene) Director::instance().pushScene(scene);
}

void TovNavigation::popView() { Director::instance().popScene(); }

void TovNavigation::popToRootView() { Director::instance().popToRootScene(); }

void TovNavigation::end() { Director::instance().end(); }

void TovNavigation::pause() { Director::instance().pause(); }

void TovNavigation::resume() { Director::instance().resume(); }
