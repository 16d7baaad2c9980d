// The built-in host for desktop and headless runs: it stands in for the phone's host activity.
// It has the activity class with its five static methods (any of which can be left out, to play
// a host that lacks it), follows which screen is up, and answers the back key like the phone's
// host does: on the title it ends the app, elsewhere it sends the game "ChangeLabelSelector".
#pragma once
#include <set>
#include <string>

#include "sprig/Platform.h"

enum class HostBackReaction { Step, Ignore };

class DesktopHost : public sprig::HostBridge {
public:
    static constexpr const char* kClass = "com/vendrik/mellowtusk/Mellowtusk";
    static constexpr const char* kSignature = "()Lcom/vendrik/mellowtusk/Mellowtusk;";

    DesktopHost(HostBackReaction back, std::set<std::string> missingMethods);

    bool hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) override;
    bool callStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) override;
    void openURL(const std::string& url) override;

    // The hardware back key was pressed (after the game has seen it).
    void onBackKey();

private:
    HostBackReaction m_back;
    std::set<std::string> m_methods;
    bool m_mainScreen = false;
};
