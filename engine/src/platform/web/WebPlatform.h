// The browser backend (web builds only): the page's canvas as a window with a WebGL context
// driven by the GLES 2 renderer, the page's mouse and touch input, Web Audio output, the
// animation-frame loop and the writable folder kept in the browser's storage.
//
// Input maps as on a phone: the mouse's main button is finger 0 (moves only while it is held);
// each touchscreen finger gets the lowest free id of the ten; Escape and Backspace are the back
// key, and so is the browser's history stepping back (the phone's back gesture: the page calls
// sprig_web_back); the page being hidden sends the held fingers' cancels, then Background, and
// shown again, Foreground.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Window.h"
#include "sprig/Audio.h"

namespace sprig {

struct WebCanvasSettings {
    std::string selector = "#canvas";
    // 0 x 0: the canvas fills as much of its parent element's box (the page's safe area) as it
    // can with this shape, at the screen's pixel density, and follows the page's size; otherwise
    // exactly this many pixels.
    int width = 0, height = 0;
    int shapeWidth = 640, shapeHeight = 960;
};

// A WebGL 1 (GLES 2.0) context on the canvas, current on return; null with a reason in error.
std::unique_ptr<Window> createWebCanvas(const WebCanvasSettings& settings, std::string& error);

// Web Audio output. Clips are decoded by the browser from the files the engine names. Browsers
// keep audio silent until the page is touched: the first touch, click or key starts it, and
// music asked for before then starts with it.
std::unique_ptr<AudioDevice> createWebAudioDevice();

// Calls frame on every animation frame of the page with the frame's time in seconds, until it
// returns false. Returns at once: the browser drives the loop.
void runOnAnimationFrames(std::function<bool(double seconds)> frame);

// The writable folder kept in the browser's storage (IndexedDB). The page mounts and loads it
// before the program starts; saveWritableFolder writes back what changed, at most one write at a
// time (a request during a write is done after it).
void saveWritableFolder();

}  // namespace sprig
