// The offscreen framebuffer that headless contexts present as "the screen": an RGBA8 colour
// texture, so the picture has the same format whatever surface the context came with.
#pragma once
#include <GLES2/gl2.h>

namespace sprig {

class ScreenFramebuffer {
public:
    ScreenFramebuffer() = default;
    ScreenFramebuffer(const ScreenFramebuffer&) = delete;
    ScreenFramebuffer& operator=(const ScreenFramebuffer&) = delete;
    ~ScreenFramebuffer() { destroy(); }

    // With the context current. False (and a "RENDER:" line) when the framebuffer is incomplete.
    bool create(int w, int h);
    // With the same context current.
    void destroy();
    GLuint framebuffer() const { return m_fbo; }

private:
    GLuint m_fbo = 0;
    GLuint m_colour = 0;
};

}  // namespace sprig
