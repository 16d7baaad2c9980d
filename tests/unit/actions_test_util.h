// Drives actions by hand at the director's fixed frame time, without a director or scene.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprig/Action.h"
#include "sprig/Director.h"
#include "sprig/Node.h"
#include "sprig/Ref.h"

namespace sprig::test {

constexpr double kFrame = Director::kFrameSeconds;

// A node to run actions on, plus a record of callbacks. The pool is drained after each test so
// that leaks and use-after-free show under the sanitizers.
class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override { node = Node::create(); }
    void TearDown() override {
        held.clear();
        node.reset();
        AutoreleasePool::instance().drain();
    }

    // Starts the action on node and keeps it alive for the test.
    template <class A>
    A* start(A* a, Node* target = nullptr) {
        EXPECT_NE(a, nullptr);
        held.emplace_back(a);
        a->startWithTarget(target ? target : node.get());
        return a;
    }
    // Steps up to n frames, stopping once the action is done; returns the frames stepped. Like the
    // action manager it steps before asking: a zero-length action is "done" before its only step.
    static int stepFrames(Action* a, int n) {
        int i = 0;
        while (i < n) {
            a->step(kFrame);
            ++i;
            if (a->isDone()) break;
        }
        return i;
    }
    // Steps until done (at most limit frames); returns the frame count that finished it.
    static int framesUntilDone(Action* a, int limit = 100000) { return stepFrames(a, limit); }

    RefPtr<Node> node;
    std::vector<RefPtr<Action>> held;
};

// A Ref whose member functions record how they were called, as callback selector targets.
class Recorder : public Ref {
public:
    static Recorder* create() {
        auto* r = new Recorder();
        r->autorelease();
        return r;
    }
    void plain() { calls.push_back("plain"); }
    void withNode(Node* n) {
        calls.push_back("node");
        nodes.push_back(n);
    }
    void withData(Node* n, void* d) {
        calls.push_back("data");
        nodes.push_back(n);
        data.push_back(d);
    }
    void withObject(Ref* o) {
        calls.push_back("object");
        objects.push_back(o);
    }

    std::vector<std::string> calls;
    std::vector<Node*> nodes;
    std::vector<void*> data;
    std::vector<Ref*> objects;
};

}  // namespace sprig::test
