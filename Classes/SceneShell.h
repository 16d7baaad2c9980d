// The shell every character scene shares: the static scene() and create() of the scene classes,
// and the two ways back that every scene but the title has - the hardware back key, handed to the
// host, and the host's "ChangeLabelSelector" step back, which opens character selection.
//
// How a scene uses it:
//
//   class Playarea2 : public StageFrame, public SceneShell<Playarea2> {
//   public:
//       using SceneShell<Playarea2>::scene;
//       using SceneShell<Playarea2>::create;
//       ...
//   };
//
// StageFrame registers the step back and answers the back key itself; any other scene calls
// registerStepBack() first in its init() (the title instead drops the group: it has no step
// back), and backKeyToHost() from its keyBackClicked().
#pragma once
#include "sprig/Sprig.h"

template <class Layer>
class SceneShell {
public:
    // A new engine scene holding a new layer (an empty scene when the layer fails to build).
    static sprig::Scene* scene() {
        sprig::Scene* s = sprig::Scene::create();
        if (Layer* layer = create()) s->addChild(layer);
        return s;
    }
    // Zero-filled, built by init(), autoreleased; null when init() fails.
    static Layer* create() { return sprig::createAutoreleased<Layer>(); }
};

namespace SceneWays {

// Drops every handler of the host's message group and registers target->*onStepBack as the
// handler of "ChangeLabelSelector" (which should call stepBackToSelection()).
void registerStepBack(sprig::Node* target, sprig::SelCallFuncND onStepBack);
// What the back key does to the sound effects playing.
enum class BackKeySounds { Stop, PlayOn };
// The back key: the host gets the key, after every sound effect has stopped unless told.
void backKeyToHost(BackKeySounds sounds = BackKeySounds::Stop);
// The host's step back: character selection, no transition.
void stepBackToSelection();

}  // namespace SceneWays
