// Out-of-line parts of the GraphicsContext interface and the screen read-back built on it.
#include "sprig/GraphicsContext.h"

#include "sprig/Texture.h"

namespace sprig {

GraphicsContext::~GraphicsContext() = default;

bool captureScreen(Renderer& renderer, const GraphicsContext& context, Image& out) {
    return renderer.readTarget(0, context.pixelWidth(), context.pixelHeight(), out);
}

}  // namespace sprig
