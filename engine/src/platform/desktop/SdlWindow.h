// The desktop window: SDL with a GLES 2 context (input as described in Window.h).
#pragma once
#include <memory>
#include <string>

#include "Window.h"

namespace sprig {

struct WindowSettings {
    std::string title = "sprig";
    int width = 640, height = 960;  // asked-for size; shrunk (keeping the shape) to fit the screen
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
};

// True when a window system can be reached: DISPLAY or WAYLAND_DISPLAY is set.
bool hasDisplay();

// An SDL window with a GLES 2.0 context, current on return; screenTarget() is 0. Null with a
// one-line reason in error when there is no display or the window or context cannot be made.
std::unique_ptr<Window> createSdlWindow(const WindowSettings& settings, std::string& error);

}  // namespace sprig
