// Host messages: registrations that cannot be delivered to are refused, not crashed on later.
#include <gtest/gtest.h>

#include "sprig/Director.h"
#include "sprig/MessageBridge.h"
#include "sprig/Node.h"
#include "sprig/Scene.h"

using namespace sprig;

namespace {

class Receiver : public Node {
public:
    int calls = 0, pongs = 0;
    void onPing(Node*, void*) { ++calls; }
    void onPong(Node*, void*) { ++pongs; }
};

TEST(MessageBridgeTest, RegistrationsWithoutTargetOrHandlerAreRefused) {
    Director::reset();
    MessageBridge& b = MessageBridge::instance();
    RefPtr<Receiver> r = new Receiver();
    r->release();
    const size_t before = b.registrationCount();
    struct Case {
        const char* what;
        SelCallFuncND handler;
        Node* target;
    };
    const Case cases[] = {
        {"no target", callSelND(&Receiver::onPing), nullptr},
        {"no handler", nullptr, r.get()},
    };
    for (const Case& c : cases) {
        b.add("bridge-test", "Ping", c.handler, c.target);
        EXPECT_EQ(b.registrationCount(), before) << c.what;
    }
    // The message finds nobody: logged, and the frame goes on.
    b.post("{\"calling_method_name\": \"Ping\"}");
    b.deliverQueued();
    EXPECT_EQ(r->calls, 0);
    b.removeGroup("bridge-test");
    Director::reset();
}

// A flood of one message in a frame runs its handler once, not once per copy (each call of the
// game's handlers builds a scene); other messages of the same frame still run, and the next
// frame's copy runs again.
TEST(MessageBridgeTest, AFloodRunsEachHandlerOnceAFrame) {
    Director::reset();
    MessageBridge& b = MessageBridge::instance();
    Scene* scene = Scene::create();
    Receiver* r = new Receiver();
    r->autorelease();
    scene->addChild(r);
    Director& d = Director::instance();
    d.runWithScene(scene);
    b.add("bridge-test", "Ping", callSelND(&Receiver::onPing), r);
    b.add("bridge-test", "Pong", callSelND(&Receiver::onPong), r);

    struct Flood {
        const char* what;
        int copies;
        std::string (*text)(int i);
    };
    const Flood floods[] = {
        {"the same text", 100000, [](int) { return std::string("{\"calling_method_name\": \"Ping\"}"); }},
        {"texts that differ", int(MessageBridge::kMaxQueued) - 1,
         [](int i) {
             return "{\"calling_method_name\": \"Ping\", \"calling_method_params\": " + std::to_string(i) +
                    "}";
         }},
    };
    for (const Flood& f : floods) {
        r->calls = r->pongs = 0;
        for (int i = 0; i < f.copies; ++i) sprig_bridge_receive(f.text(i).c_str());
        sprig_bridge_receive("{\"calling_method_name\": \"Pong\"}");
        d.mainLoop(false);  // delivered: the calls wait for the next action step
        d.mainLoop(false);
        EXPECT_EQ(r->calls, 1) << f.what;
        EXPECT_EQ(r->pongs, 1) << f.what << ": a message posted after the flood is lost";
        sprig_bridge_receive(f.text(0).c_str());
        d.mainLoop(false);
        d.mainLoop(false);
        EXPECT_EQ(r->calls, 2) << f.what << ": the next frame's message did not run";
    }
    b.removeGroup("bridge-test");
    Director::reset();
}

}  // namespace
