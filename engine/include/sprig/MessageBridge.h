// Messages from the host: JSON texts {"calling_method_name": NAME, "calling_method_params": ...}.
// The entry point may be called from any thread; it only queues the text. The main loop parses it
// and runs the registered handler as a call-function action on its target.
//
// Floods: a handler runs at most once a frame. Its call waits for the target's next action step,
// so every later copy in the same frame would see the same game state and do the same work again
// (a scene change per copy: a whole scene built and thrown away each time). A text already waiting
// is not queued twice, and the queue holds at most kMaxQueued texts; what a flood loses is logged
// in one line per frame.
#pragma once
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "sprig/Selectors.h"

namespace sprig {

class Node;

class MessageBridge {
public:
    static MessageBridge& instance();
    // Main thread, like everything here but post(). The target is not retained (a dying node
    // removes its registrations); a scene clears its group when it is built. A registration
    // without a target or handler is logged and dropped.
    void add(const std::string& group, const std::string& name, SelCallFuncND handler, Node* target);
    void removeGroup(const std::string& group);
    void removeTarget(Node* target);
    static constexpr size_t kMaxQueued = 1024;
    // Any thread: queues the text, nothing else.
    void post(std::string json);
    // Main thread: parses and delivers what is queued.
    void deliverQueued();
    size_t registrationCount() const { return m_regs.size(); }

private:
    struct Registration {
        std::string group, name;
        SelCallFuncND handler;
        Node* target;
    };
    // False when the registration's handler has already been called this frame.
    bool deliver(const std::string& json, std::vector<const Registration*>& called);
    std::vector<Registration> m_regs;
    std::mutex m_queueLock;
    std::vector<std::string> m_queue;
    std::unordered_set<std::string> m_queued;  // the texts in m_queue
    size_t m_dropped = 0;                      // posts not queued since the last delivery
};

}  // namespace sprig

// The native entry point the host calls with a JSON text, from any thread.
extern "C" void sprig_bridge_receive(const char* json);
