// Out-of-line parts of the GraphicsContext interface and the screen read-back built on it.
#include "sprig/GraphicsContext.h"

#include "sprig/Texture.h"

namespace sprig {

GraphicsContext::~GraphicsContext() = default;

bool captureScreen(Renderer& renderer, const GraphicsContext& context, Image& out) {
    // A screenshot is of the last frame drawn in full, not pieced together from redrawn damage.
    renderer.redrawScreenInFull();
    return renderer.readTarget(0, context.pixelWidth(), context.pixelHeight(), out);
}

}  // namespace sprig
