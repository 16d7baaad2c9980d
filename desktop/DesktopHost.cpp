#include "DesktopHost.h"

#include "sprig/MessageBridge.h"

DesktopHost::DesktopHost(HostBackReaction back, std::set<std::string> missingMethods) : m_back(back) {
    for (const char* m : {"mainScreenTrue", "mainScreenFalse", "showMore", "hideMore", "getInstance"})
        if (!missingMethods.count(m)) m_methods.insert(m);
}

bool DesktopHost::hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) {
    return cls == kClass && sig == kSignature && m_methods.count(method) > 0;
}

bool DesktopHost::callStaticMethod(const std::string& cls, const std::string& method,
                                   const std::string& sig) {
    if (!hasStaticMethod(cls, method, sig)) return false;
    if (method == "mainScreenTrue") m_mainScreen = true;
    if (method == "mainScreenFalse") m_mainScreen = false;
    return true;
}

void DesktopHost::openURL(const std::string& url) {
    // A desktop has no advertising view; the event log has recorded the request.
    (void)url;
}

void DesktopHost::onBackKey() {
    if (m_back == HostBackReaction::Ignore) return;
    if (m_mainScreen) {
        sprig::Platform::instance().finish();
        return;
    }
    // The phone's host sends this from its own thread; the bridge queues it for the main loop.
    sprig_bridge_receive(R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":""})");
}
