/*
 * Sizes a GPU colour target from the design viewport and reuses it while the renderer's serial and
 * that size stay the same. The serial also tells release() whether the current device still owns
 * the old target.
 */
#include "render/OffscreenTarget.h"

#include <algorithm>

#include "sprig/Director.h"

namespace sprig {

bool OffscreenTarget::begin(Renderer& r, Size points, Color4F clear) {
    if (points.width <= 0 || points.height <= 0) return false;
    int vx = 0, vy = 0, vw = 0, vh = 0;
    Director::instance().designViewport(vx, vy, vw, vh);
    vw = std::clamp(vw, 1, 4096);
    vh = std::clamp(vh, 1, 4096);
    if (m_serial != r.serial() || vw != m_pixelsW || vh != m_pixelsH) {
        // Must run before the fields below are set, since it zeroes them and needs the old serial
        // to destroy the old target.
        release();
        m_serial = r.serial();
        m_pixelsW = vw;
        m_pixelsH = vh;
        m_bottomUp = r.device().targetTexturesAreBottomUp();
        uint32_t tex = 0;
        m_target = r.device().createTarget(vw, vh, &tex);
        // Serial and size stay recorded, so later calls skip creation.
        if (m_target == 0)
            m_failed = true;
        else
            m_texture = Texture::createForGpu(tex, vw, vh);
    }
    if (m_failed) return false;
    r.beginTarget(m_target, 0, 0, vw, vh, points.width, points.height);
    r.clear(clear);
    return true;
}

void OffscreenTarget::release() {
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

}  // namespace sprig
