#include "Playarea2.h"

using namespace sprig;

Scene* Playarea2::scene() {
    Scene* s = Scene::create();
    if (Playarea2* layer = create()) s->addChild(layer);
    return s;
}

Playarea2* Playarea2::create() { return createAutoreleased<Playarea2>(); }

bool Playarea2::init() { return Layer::init(); }
