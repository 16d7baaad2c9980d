#include "actions/grid/GridPicture.h"

#include <algorithm>

#include "sprig/Director.h"
#include "sprig/GridActions.h"
#include "sprig/Log.h"
#include "sprig/Renderer.h"

namespace sprig::grid {

bool GridPicture::capture(Renderer& r, Size area, const std::function<void()>& draw) {
    if (area.width <= 0 || area.height <= 0) return false;
    // As many pixels as the design area has on the screen, so the warped picture is as sharp
    // as the node drawn plain.
    int vx = 0, vy = 0, vw = 0, vh = 0;
    Director::instance().designViewport(vx, vy, vw, vh);
    if (vw <= 0 || vh <= 0) {
        vw = int(area.width);
        vh = int(area.height);
    }
    vw = std::clamp(vw, 1, 4096);
    vh = std::clamp(vh, 1, 4096);
    if (m_serial != r.serial() || vw != m_pixelsW || vh != m_pixelsH) {
        release();
        m_serial = r.serial();
        m_pixelsW = vw;
        m_pixelsH = vh;
        m_bottomUp = r.device().targetTexturesAreBottomUp();
        uint32_t tex = 0;
        m_target = r.device().createTarget(vw, vh, &tex);
        if (m_target == 0) {
            m_failed = true;
            static bool reported = false;
            if (!reported) logLine("RENDER: no offscreen target for grid effects; their nodes draw unwarped");
            reported = true;
        } else {
            m_texture = Texture::createForGpu(tex, vw, vh);
        }
    }
    if (m_failed) return false;
    r.beginTarget(m_target, 0, 0, vw, vh, area.width, area.height);
    r.clear({0, 0, 0, 0});
    draw();
    r.endTarget();
    return true;
}

void GridPicture::drawMesh(Renderer& r, const GridMesh& mesh) {
    if (!m_texture) return;
    mesh.triangles(m_at, m_from, m_indices);
    if (m_indices.empty()) return;
    const Size area = mesh.area();
    m_vertices.resize(m_at.size());
    for (size_t k = 0; k < m_at.size(); ++k) {
        const float u = m_from[k].x / area.width;
        float v = m_from[k].y / area.height;
        if (!m_bottomUp) v = 1 - v;  // v = 0 is the picture's top row then
        m_vertices[k] = {m_at[k].x, m_at[k].y, u, v, 255, 255, 255, 255};
    }
    r.drawTriangles(m_texture.get(), BlendFunc::premultiplied(), m_vertices.data(), int(m_vertices.size()),
                    m_indices.data(), int(m_indices.size()));
}

void GridPicture::release() {
    if (m_target) {
        // A target of an earlier renderer died with its context.
        Renderer* cur = Renderer::current();
        if (cur && cur->serial() == m_serial) cur->device().destroyTarget(m_target);
    }
    m_target = 0;
    m_texture.reset();
    m_serial = 0;
    m_failed = false;
    m_pixelsW = m_pixelsH = 0;
}

}  // namespace sprig::grid
