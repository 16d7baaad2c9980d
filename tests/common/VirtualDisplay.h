// A virtual X display (Xvfb) of a test's own, for tests of the real desktop window, and what a
// sanitizer build's leak check needs of a test that opens one.
#pragma once
#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../desktop/LeakCheck.h"

namespace testwindow {

// An Xvfb server of this process's own, the display of the process while it lives (SDL on X11).
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (m_pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) return;
        for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"})
            if (const char* v = std::getenv(name)) m_saved.emplace_back(name, v);
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        m_ready = true;
    }
    ~VirtualDisplay() {
        if (m_ready) {
            ::unsetenv("DISPLAY");
            ::unsetenv("SDL_VIDEODRIVER");
            for (auto& [name, value] : m_saved) ::setenv(name.c_str(), value.c_str(), 1);
        }
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

// The GL driver's libraries, loaded with the window, stay loaded when it closes: their one-time
// allocations would otherwise have no module to be named by at the leak check (the game's runner
// does the same).
inline void keepLibrariesLoaded() { ::keepLibrariesLoaded(); }

// True when Xvfb can be run here.
inline bool haveXvfb() { return std::system("Xvfb -help >/dev/null 2>&1") == 0; }

// SDL's video runs already with another driver: a headless context made earlier in the process
// keeps the offscreen one to the end (a window test then needs a process of its own, as under
// CTest).
inline bool sdlVideoTaken() {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver && std::string(driver) != "x11";
}

// Starts a display of the test's own into d, after the checks a window test needs: empty when it
// runs, otherwise why the test is skipped.
inline std::string startDisplay(std::optional<VirtualDisplay>& d) {
    if (!haveXvfb()) return "needs Xvfb";
    if (sdlVideoTaken()) return "SDL's video runs with another driver in this process";
    d.emplace();
    return d->ready() ? "" : "Xvfb did not start";
}

}  // namespace testwindow
