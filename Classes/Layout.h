// Layout units: every scene is laid out on a 768 x 1024 portrait canvas that is stretched to the
// window (the axes scale differently; nothing is letter-boxed). The window size is read from the
// director at every call, so a node is placed for the window of the moment it is placed.
#pragma once
#include "sprig/Director.h"

namespace Layout {

inline sprig::Size windowSize() { return sprig::Director::instance().winSize(); }

// Canvas-to-window factors in single precision (x divided by 768, y times 1/1024); also the
// scales that make a full-canvas picture fill the window.
inline float widthScale() { return windowSize().width / 768.0f; }
inline float heightScale() { return windowSize().height * (1.0f / 1024.0f); }

// A canvas x, y or point in window points.
inline float x(float canvasX) { return canvasX * windowSize().width / 768.0f; }
inline float y(float canvasY) { return canvasY * windowSize().height * (1.0f / 1024.0f); }
inline sprig::Vec2 point(float canvasX, float canvasY) { return {x(canvasX), y(canvasY)}; }

// The uniform sprite scale s; a node given the scale k is drawn at k * s.
inline float uniformScale() { return (widthScale() + heightScale()) * 0.5f; }

}  // namespace Layout
