#include "sprig/MessageBridge.h"

#include <jansson.h>

#include <algorithm>

#include "sprig/Actions.h"
#include "sprig/Log.h"
#include "sprig/Node.h"

namespace sprig {

MessageBridge& MessageBridge::instance() {
    static MessageBridge b;
    return b;
}

void MessageBridge::add(const std::string& group, const std::string& name, SelCallFuncND handler,
                        Node* target) {
    // Delivering to a registration without a target would call through a null node.
    if (!target || !handler) {
        logLine("BRIDGE: \"%s\" registered without a %s; ignored", name.c_str(),
                target ? "handler" : "target");
        return;
    }
    m_regs.push_back({group, name, handler, target});
}

void MessageBridge::removeGroup(const std::string& group) {
    std::erase_if(m_regs, [&](const Registration& r) { return r.group == group; });
}

void MessageBridge::removeTarget(Node* target) {
    std::erase_if(m_regs, [&](const Registration& r) { return r.target == target; });
}

// The lock covers the queue, the set of queued texts and the drop count. A text identical to one
// still waiting is counted and dropped, and so is anything beyond kMaxQueued.
void MessageBridge::post(std::string json) {
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (m_queue.size() >= kMaxQueued || m_queued.count(json)) {
        ++m_dropped;
        return;
    }
    // The set takes its copy before the string is moved into the queue; after the move there would
    // be no text left to record.
    m_queued.insert(json);
    m_queue.push_back(std::move(json));
}

void MessageBridge::deliverQueued() {
    std::vector<std::string> queue;
    size_t dropped;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        // Only the swap happens under the lock, so a thread in post never waits for parsing.
        // Clearing m_queued lets the same text be posted again for the next frame.
        queue.swap(m_queue);
        m_queued.clear();
        dropped = m_dropped;
        m_dropped = 0;
    }
    std::vector<const Registration*> called;
    size_t repeats = 0;
    for (auto& text : queue) repeats += deliver(text, called) ? 0 : 1;
    if (dropped + repeats > 0)
        logLine("BRIDGE: %zu repeated messages in one frame ignored; each handler runs once a frame",
                dropped + repeats);
}

bool MessageBridge::deliver(const std::string& text, std::vector<const Registration*>& called) {
    json_error_t err;
    json_t* root = json_loadb(text.data(), text.size(), 0, &err);
    if (!root) {
        logLine("BRIDGE: ignored a message that is not JSON (%s)", err.text);
        return true;
    }
    std::string name;
    bool ok = false;
    if (!json_is_object(root)) {
        logLine("BRIDGE: ignored a message that is not an object");
    } else {
        json_t* n = json_object_get(root, "calling_method_name");
        if (!json_is_string(n)) {
            logLine("BRIDGE: ignored a message without a string \"calling_method_name\"");
        } else {
            name = json_string_value(n);
            ok = true;
        }
    }
    json_decref(root);
    if (!ok) return true;
    auto it =
        std::find_if(m_regs.begin(), m_regs.end(), [&](const Registration& r) { return r.name == name; });
    if (it == m_regs.end()) {
        logLine("BRIDGE: ignored the unregistered message \"%s\"", name.c_str());
        return true;
    }
    // Registrations do not change while the queue is delivered (handlers run later, as actions).
    const Registration* reg = &*it;
    if (std::find(called.begin(), called.end(), reg) != called.end()) return false;
    called.push_back(reg);
    // The handler runs during the target's next action update, on the main thread.
    it->target->runAction(CallFuncND::create(it->target, it->handler, nullptr));
    return true;
}

}  // namespace sprig

extern "C" void sprig_bridge_receive(const char* json) {
    // post takes a std::string by value, so the text is copied and the caller keeps its buffer.
    if (json) sprig::MessageBridge::instance().post(json);
}
