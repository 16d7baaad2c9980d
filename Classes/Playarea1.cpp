#include "Playarea1.h"

using namespace sprig;

Scene* Playarea1::scene() {
    Scene* s = Scene::create();
    if (auto* l = create()) s->addChild(l);
    return s;
}

Playarea1* Playarea1::create() { return createAutoreleased<Playarea1>(); }

bool Playarea1::init() { return Layer::init(); }
