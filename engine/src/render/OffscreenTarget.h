// An offscreen colour target with as many pixels as the design area has on the screen, kept
// between frames and made again for a new renderer or a new viewport size. Grid effects draw
// their node into one, transitions their scenes.
#pragma once
#include <cstdint>

#include "sprig/Ref.h"
#include "sprig/Renderer.h"
#include "sprig/Texture.h"
#include "sprig/Types.h"

namespace sprig {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget() { release(); }

    // Binds the target with (0, 0)-(points) over its pixels and clears it to clear; the caller
    // draws, then calls r.endTarget(). False when r can make no target (then nothing is bound,
    // and r is not asked again).
    bool begin(Renderer& r, Size points, Color4F clear);
    void release();

    Texture* texture() const { return m_texture.get(); }
    // GL keeps target textures bottom row first.
    bool bottomUp() const { return m_bottomUp; }

private:
    RefPtr<Texture> m_texture;
    uint32_t m_target = 0;
    uint64_t m_serial = 0;  // renderer that made the target
    bool m_failed = false;  // no target on that renderer: do not ask again every frame
    int m_pixelsW = 0, m_pixelsH = 0;
    bool m_bottomUp = true;
};

}  // namespace sprig
