// The offscreen picture a grid effect draws its node into, kept between frames and remade for a
// new renderer or a new design viewport.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "render/OffscreenTarget.h"
#include "sprig/Ref.h"
#include "sprig/Renderer.h"
#include "sprig/Texture.h"
#include "sprig/Types.h"

namespace sprig {

class GridMesh;

namespace grid {

class GridPicture {
public:
    GridPicture() = default;
    GridPicture(const GridPicture&) = delete;
    GridPicture& operator=(const GridPicture&) = delete;
    ~GridPicture() { release(); }

    // Binds the picture as the target, with (0, 0)-(area) in points over its pixels, clears it to
    // transparent, runs draw and hands the earlier target back. false when no target can be had
    // on r (reported once per process); draw is not run then.
    bool capture(Renderer& r, Size area, const std::function<void()>& draw);
    void release();

    // Draws the last picture through mesh, in the points of the current target. Nothing when
    // there is no picture or every tile is gone.
    void drawMesh(Renderer& r, const GridMesh& mesh);

    Texture* texture() const { return m_target.texture(); }
    bool bottomUp() const { return m_target.bottomUp(); }

private:
    OffscreenTarget m_target;
    // Reused every frame, so a running effect does not allocate per frame.
    std::vector<Vec2> m_at, m_from;
    std::vector<uint16_t> m_indices;
    std::vector<Vertex> m_vertices;
};

}  // namespace grid
}  // namespace sprig
