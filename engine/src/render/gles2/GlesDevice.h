// GpuDevice on OpenGL ES 2.0: one shader (texture x vertex colour), streamed vertex and index
// buffers, framebuffer objects with RGBA colour textures for offscreen targets.
#pragma once
#include <GLES2/gl2.h>

#include "sprig/GraphicsContext.h"
#include "sprig/Renderer.h"

namespace sprig {

class GlesDevice final : public GpuDevice {
public:
    // The GL context must be current, and stay current until the device is destroyed.
    // screenFramebuffer is the framebuffer that target 0 binds (0 for a window's own).
    // screen, when given, answers whether the screen kept its last frame; it must outlive the
    // device.
    explicit GlesDevice(uint32_t screenFramebuffer, const GraphicsContext* screen = nullptr);
    ~GlesDevice() override;
    GlesDevice(const GlesDevice&) = delete;
    GlesDevice& operator=(const GlesDevice&) = delete;

    // False when the shader did not build; the device then draws nothing (reads and clears work).
    bool canDraw() const { return m_program != 0; }
    void setScreenFramebuffer(uint32_t fbo) { m_screenFbo = fbo; }

    uint32_t createTexture(int w, int h, const uint8_t* rgbaTopRowFirst) override;
    void updateTexture(uint32_t tex, int w, int h, const uint8_t* rgbaTopRowFirst) override;
    void updateTextureRect(uint32_t tex, int x, int y, int w, int h, const uint8_t* rgbaTopRowFirst) override;
    void destroyTexture(uint32_t tex) override;
    uint32_t createTarget(int w, int h, uint32_t* tex) override;
    void destroyTarget(uint32_t target) override;
    void bindTarget(uint32_t target, int vx, int vy, int vw, int vh) override;
    void setProjection(const float m[16]) override;
    void clear(Color4F c) override;
    void draw(uint32_t tex, BlendFunc blend, const Vertex* v, int nv, const uint16_t* idx, int ni) override;
    void drawList(const Vertex* v, int nv, const uint16_t* idx, int ni, const DrawRange* ranges,
                  int nr) override;
    void readPixels(int x, int y, int w, int h, uint8_t* out) override;
    void endFrame() override;
    // An offscreen screen (headless) keeps its pixels; a window's back buffer where its context
    // says so, frame by frame.
    bool screenKeepsPixels() const override {
        return m_screen ? m_screen->keepsLastFrame() : m_screenFbo != 0;
    }
    void setScissor(bool on, int x, int y, int w, int h) override;

private:
    bool buildProgram();
    bool sizeFits(int w, int h) const;
    void bindTexture(GLuint tex);
    void setBlend(BlendFunc blend);
    // Uploads the arrays into the stream buffers (fresh storage each time).
    void upload(const Vertex* v, int nv, const uint16_t* idx, int ni);
    // Points the attributes at the uploaded vertices, from vertex firstVertex on.
    void pointAttributes(int firstVertex);

    GLuint m_program = 0;
    GLint m_uProjection = -1;
    GLuint m_vbo = 0, m_ibo = 0;
    GLuint m_white = 0;  // 1x1 white texture: solid colour shares the textured shader
    GLuint m_screenFbo = 0;
    const GraphicsContext* m_screen = nullptr;
    GLuint m_boundTex = 0;
    bool m_texKnown = false;  // m_boundTex is trustworthy
    BlendFunc m_blend;
    bool m_blendKnown = false;
    GLint m_maxTextureSize = 0;
    bool m_reportedSize = false;
};

}  // namespace sprig
