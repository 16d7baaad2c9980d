// The host's messages, through the native entry point exactly as a host sends them: any text,
// with or without a terminating NUL, must be delivered to its handler or ignored with a log
// line. Handlers replace the scene and re-register, as the game's scenes do, so deliveries that
// land in the frame of a scene change are exercised too; a layer that dies leaves the bridge by
// itself (the engine drops a node's registrations with it), so no message reaches a dead target.
#include <string>

#include "FuzzSupport.h"
#include "sprig/MessageBridge.h"
#include "sprig/Scene.h"

namespace {

int g_deliveries = 0;

class Receiver : public sprig::Layer {
public:
    static Receiver* create() { return sprig::createAutoreleased<Receiver>(); }
    bool init() override {
        if (!Layer::init()) return false;
        sprig::MessageBridge& bridge = sprig::MessageBridge::instance();
        bridge.removeGroup("Fuzz");
        bridge.add("Fuzz", "ChangeLabelSelector", sprig::callSelND(&Receiver::changeScene), this);
        bridge.add("Fuzz", "count", sprig::callSelND(&Receiver::count), this);
        bridge.add("Fuzz", "", sprig::callSelND(&Receiver::count), this);
        return true;
    }
    void count(sprig::Node*, void*) { ++g_deliveries; }
    void changeScene(sprig::Node*, void*) {
        ++g_deliveries;
        sprig::Scene* s = sprig::Scene::create();
        s->addChild(Receiver::create());
        sprig::Director::instance().replaceScene(s);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::runningScene()->addChild(Receiver::create());
    fuzz::frame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    // What a C host can send: the text up to its first NUL.
    sprig_bridge_receive(raw.c_str());
    // What a host holding a length can hand over: every byte, NULs included.
    sprig::MessageBridge::instance().post(raw);
    sprig_bridge_receive(nullptr);
    sprig::MessageBridge::instance().deliverQueued();
    // The handlers run as actions in the next frames; a replace lands in the one after.
    fuzz::frame();
    fuzz::frame();
    FUZZ_CHECK(sprig::MessageBridge::instance().registrationCount() == 3);
    FUZZ_CHECK(sprig::Director::instance().runningScene() != nullptr);
    return 0;
}
