// Picks the headless GL context: the surfaceless platform first (no window system at all), then
// SDL's offscreen driver for EGL stacks without it.
#include "render/RenderLog.h"
#include "sprig/GraphicsContext.h"
#include "system/SystemServices.h"

namespace sprig {

std::unique_ptr<GraphicsContext> createHeadlessContext(int w, int h) {
    if (w <= 0 || h <= 0) {
        renderLog("headless screen %dx%d has no pixels", w, h);
        return nullptr;
    }
    keepHeapForGlDriver();
    if (auto c = createEglSurfacelessContext(w, h)) return c;
    if (auto c = createSdlOffscreenContext(w, h)) return c;
    renderLog("no headless GL context; nothing will be drawn");
    return nullptr;
}

}  // namespace sprig
