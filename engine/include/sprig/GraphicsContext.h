// A GL context to draw with, and the factories that make one for a window-less run.
#pragma once
#include <cstdint>
#include <memory>

#include "sprig/Renderer.h"

namespace sprig {

struct Image;

class GraphicsContext {
public:
    virtual ~GraphicsContext();
    // Makes the context current on the calling thread (the main thread).
    virtual bool makeCurrent() = 0;
    // Shows the finished frame (swaps a window; flushes a headless context).
    virtual void present() = 0;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // The framebuffer that stands for the screen: 0 for a real window, an offscreen FBO headless.
    // Hand it to createGlesDevice so that target 0 draws there.
    virtual uint32_t screenTarget() const = 0;
    // The screen still holds the last frame drawn, pixel for pixel, when the next one starts, so
    // a frame may draw only what changed. An offscreen screen (headless) always does; a window
    // only where its swap keeps the back buffer, and not after anything that may have spoiled it
    // (a resize, an exposure, coming back from the background) until the next present.
    virtual bool keepsLastFrame() const { return screenTarget() != 0; }
};

// A headless GLES 2 context with a w x h RGBA screen framebuffer, current on return. Tries Mesa's
// EGL surfaceless platform, then SDL's offscreen video driver. Null (after a "RENDER:" line) when
// neither works. Mesa's llvmpipe reads LP_NUM_THREADS itself.
std::unique_ptr<GraphicsContext> createHeadlessContext(int w, int h);
// The two ways createHeadlessContext tries, for tests that need a particular one.
std::unique_ptr<GraphicsContext> createEglSurfacelessContext(int w, int h);
std::unique_ptr<GraphicsContext> createSdlOffscreenContext(int w, int h);

// The GLES 2 device; the context must be current and outlive the device. Target 0 binds
// screenFramebuffer. A shader that does not build is logged once and the device draws nothing.
std::unique_ptr<GpuDevice> createGlesDevice(uint32_t screenFramebuffer = 0);
// The same for the screen of context (its screenTarget), asking it frame by frame whether the
// screen kept its last frame (keepsLastFrame): where it did, frames redraw only what changed.
std::unique_ptr<GpuDevice> createGlesDevice(const GraphicsContext& context);

// The screen as shown, upright (top row first), premultiplied: a picture for the screenshot
// command. Pending drawing is flushed first.
bool captureScreen(Renderer& renderer, const GraphicsContext& context, Image& out);

}  // namespace sprig
