#include "actions/grid/GridPicture.h"

#include <algorithm>

#include "sprig/Director.h"
#include "sprig/GridActions.h"
#include "sprig/Log.h"
#include "sprig/Renderer.h"

namespace sprig::grid {

bool GridPicture::capture(Renderer& r, Size area, const std::function<void()>& draw) {
    // As many pixels as the design area has on the screen, so the warped picture is as sharp as
    // the node drawn plain.
    if (area.width <= 0 || area.height <= 0) return false;
    if (!m_target.begin(r, area, {0, 0, 0, 0})) {
        static bool reported = false;
        if (!reported) logLine("RENDER: no offscreen target for grid effects; their nodes draw unwarped");
        reported = true;
        return false;
    }
    draw();
    r.endTarget();
    return true;
}

void GridPicture::drawMesh(Renderer& r, const GridMesh& mesh) {
    Texture* texture = m_target.texture();
    if (!texture) return;
    mesh.triangles(m_at, m_from, m_indices);
    if (m_indices.empty()) return;
    const Size area = mesh.area();
    m_vertices.resize(m_at.size());
    for (size_t k = 0; k < m_at.size(); ++k) {
        const float u = m_from[k].x / area.width;
        float v = m_from[k].y / area.height;
        if (!m_target.bottomUp()) v = 1 - v;  // v = 0 is the picture's top row then
        m_vertices[k] = {m_at[k].x, m_at[k].y, u, v, 255, 255, 255, 255};
    }
    r.drawTriangles(texture, BlendFunc::premultiplied(), m_vertices.data(), int(m_vertices.size()),
                    m_indices.data(), int(m_indices.size()));
}

void GridPicture::release() { m_target.release(); }

}  // namespace sprig::grid
