/*
 * Routes the host's step-back message to the current scene, hands the back key to the host and
 * opens character selection.
 */
#include "SceneShell.h"

#include "HostCalls.h"
#include "Lvel_screen.h"
#include "TovNavigation.h"

using namespace sprig;

namespace SceneWays {

void registerStepBack(Node* target, SelCallFuncND onStepBack) {
    MessageBridge& bridge = MessageBridge::instance();
    // Clearing the group first keeps an earlier scene's handler from staying registered beside the
    // new one.
    bridge.removeGroup("HelloWorldSelectors");
    bridge.add("HelloWorldSelectors", "ChangeLabelSelector", onStepBack, target);
}

void backKeyToHost(BackKeySounds sounds) {
    if (sounds == BackKeySounds::Stop) SoundEngine::instance().stopAllEffects();
    callHost("getInstance");
}

void stepBackToSelection() {
    TovNavigation::presentView(Lvel_screen::scene());
    logLine("Tested OK");
}

}  // namespace SceneWays
