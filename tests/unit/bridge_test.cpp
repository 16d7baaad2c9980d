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
    int calls = 0;
    void onPing(Node*, void*) { ++calls; }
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

}  // namespace
