#include "Playarea2.h"

#include "HostCalls.h"
#include "Layout.h"
#include "Lvel_screen.h"
#include "TovImage.h"
#include "TovNavigation.h"

using namespace sprig;

Scene* Playarea2::scene() {
    Scene* s = Scene::create();
    if (Playarea2* layer = create()) s->addChild(layer);
    return s;
}

Playarea2* Playarea2::create() { return createAutoreleased<Playarea2>(); }

bool Playarea2::init() {
    if (!Layer::init()) return false;
    MessageBridge& bridge = MessageBridge::instance();
    bridge.removeGroup("HelloWorldSelectors");
    bridge.add("HelloWorldSelectors", "ChangeLabelSelector", callSelND(&Playarea2::ChangeLabelSelector), this);
    Vec2 centre = Layout::point(384, 512);
    TovImage* background = TovImage::imageAdd(this, "background.png", centre.x, centre.y);
    background->applyScaleX(Layout::widthScale());
    background->applyScaleY(Layout::heightScale());
    setKeypadEnabled(true);
    return true;
}

void Playarea2::keyBackClicked() {
    SoundEngine::instance().stopAllEffects();
    callHost("getInstance");
}

void Playarea2::ChangeLabelSelector(Node*, void*) {
    TovNavigation::presentView(Lvel_screen::scene());
    logLine("Tested OK");
}
