/*
 * Builds the texture and framebuffer that a headless context draws into; success leaves that
 * framebuffer bound, cleared and covered by the viewport, and failure frees both names again.
 */
#include "platform/headless/ScreenFramebuffer.h"

#include "render/RenderLog.h"

namespace sprig {

bool ScreenFramebuffer::create(int w, int h) {
    destroy();
    glGenTextures(1, &m_colour);
    glBindTexture(GL_TEXTURE_2D, m_colour);
    // GLES 2 can sample a texture whose sides are not powers of two only with clamped wrapping and
    // a filter that uses no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        renderLog("headless screen %dx%d incomplete (0x%04x)", w, h, status);
        destroy();
        return false;
    }
    // A fresh screen starts black and opaque, as a window would show it.
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void ScreenFramebuffer::destroy() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_colour) glDeleteTextures(1, &m_colour);
    // Zeroed names make a repeated call do no GL work, as when the destructor runs after the
    // context is gone.
    m_fbo = m_colour = 0;
}

}  // namespace sprig
