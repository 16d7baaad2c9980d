// Plays the game in a desktop window: polls the window's input, steps the director at a fixed
// 1/60 s with an accumulator, draws and shows one picture per displayed frame, and optionally
// records every input as a script that replays the session headless.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Window.h"
#include "sprig/Harness.h"

namespace sprig {
class Application;
}

class WindowRunner {
public:
    // script: played first, in real time, like a headless run (the window stays open after it).
    WindowRunner(const sprig::Options& options, sprig::Window& window, sprig::Application& app,
                 std::vector<sprig::Command> script);

    // Starts writing the session to path; header is the comment that tells how to replay it.
    bool record(const std::string& path, const std::string& header, std::string& error);

    // Runs until the window is closed, the director ends or the host finishes the app. Returns
    // the exit status: 0, or 1 when the script's expect-scene failed.
    int run();

private:
    void handle(const sprig::WindowEvent& e);
    void goBackground();
    void goForeground();
    // One fixed step; draw: this is the last step before the picture is shown.
    void step(bool draw);

    sprig::Window& m_window;
    sprig::Application& m_app;
    bool m_scriptPlaying;  // (declared before m_script, which takes the script away)
    sprig::ScriptRunner m_script;
    sprig::ScriptRecorder m_recorder;
    bool m_quit = false;
    bool m_appActive = true;  // what the app was last told (it starts in the foreground)
    bool m_needsDraw = true;  // the window's picture is stale even without a step
};

// The comment a recording starts with: the command line that replays it headless.
std::string replayCommandLine(const sprig::Options& options, uint32_t seed, const std::string& recordingPath);
