// A window with a GLES 2 context (the desktop's SDL window, the browser's canvas), whose input
// arrives in the vocabulary of a phone: touches with finger ids, the hardware back key, going to
// the background and coming back. The window knows nothing of what runs in it; a runner polls its
// events and hands them on. The backends make them (desktop/SdlWindow.h, web/WebPlatform.h).
//
// How desktop input maps:
// - the left mouse button is a finger (normally 0); moves are sent only while it is held;
// - holding Ctrl while the button is down adds a second finger mirrored about the window's
//   centre, so pinches and two-finger gestures can be made with a mouse;
// - touchscreen fingers are fingers too, each with the lowest id that is free;
// - Escape and Backspace are the back key; F11 toggles fullscreen (handled by the window);
// - losing the focus or being minimised sends the held fingers' cancels, then Background;
//   regaining both sends Foreground.
#pragma once
#include "sprig/GraphicsContext.h"
#include "sprig/Touch.h"
#include "sprig/Types.h"

namespace sprig {

struct WindowEvent {
    enum class Kind {
        Quit,        // the window was closed
        Touch,       // phase, finger, point
        Back,        // the hardware back key
        Background,  // the window lost the focus or was minimised
        Foreground,  // it is active again
        Resized,     // the drawable has a new pixel size (pixelWidth, pixelHeight)
        Exposed,     // what is shown was damaged: draw it again
    };
    Kind kind = Kind::Quit;
    TouchPhase phase = TouchPhase::Began;
    int finger = 0;  // 0 .. Window::kMaxFingers - 1
    Vec2 point;      // drawable pixels, origin top-left (view space); unused for a cancel
};

class Window : public GraphicsContext {
public:
    static constexpr int kMaxFingers = 10;

    // The next event; false when none is waiting. Main thread.
    virtual bool pollEvent(WindowEvent& e) = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual bool isFullscreen() const = 0;
    // Focused and not minimised (as of the events polled so far).
    virtual bool isActive() const = 0;
    // Nothing of the window can be seen (minimised or hidden): drawing is wasted.
    virtual bool isHidden() const = 0;
};

}  // namespace sprig
