#include "render/gles2/GlesDevice.h"

#include <cstddef>
#include <string>

#include "render/RenderLog.h"
#include "sprig/GraphicsContext.h"

namespace sprig {

namespace {

// Attribute slots fixed before linking, so no lookup is needed per draw.
enum : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Texels and vertex colours are both premultiplied, so a plain product tints and fades.
const char* kFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The info log as one line, so a failure stays one line of the event log.
std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.size() > 300) s.resize(300);
    return s;
}

GLuint compile(GLenum type, const char* src) {
    GLuint sh = glCreateShader(type);
    if (!sh) return 0;
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    GLint ok = GL_FALSE;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(sh, sizeof log - 1, nullptr, log);
        renderLog("%s shader did not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                  oneLine(log).c_str());
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

}  // namespace

std::unique_ptr<GpuDevice> createGlesDevice(uint32_t screenFramebuffer) {
    return std::make_unique<GlesDevice>(screenFramebuffer);
}

std::unique_ptr<GpuDevice> createGlesDevice(const GraphicsContext& context) {
    return std::make_unique<GlesDevice>(context.screenTarget(), &context);
}

GlesDevice::GlesDevice(uint32_t screenFramebuffer, const GraphicsContext* screen)
    : m_screenFbo(screenFramebuffer), m_screen(screen) {
    if (!glGetString(GL_VERSION)) {
        renderLog("no current GL context; drawing is off");
        return;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    const uint8_t white[4] = {255, 255, 255, 255};
    m_white = createTexture(1, 1, white);
    if (!buildProgram()) return;
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // flipped sprites arrive with reversed winding
}

GlesDevice::~GlesDevice() {
    if (m_program) glDeleteProgram(m_program);
    if (m_white) glDeleteTextures(1, &m_white);
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_ibo) glDeleteBuffers(1, &m_ibo);
}

bool GlesDevice::buildProgram() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glBindAttribLocation(prog, kPosition, "a_position");
    glBindAttribLocation(prog, kTexCoord, "a_texCoord");
    glBindAttribLocation(prog, kColor, "a_color");
    glLinkProgram(prog);
    glDeleteShader(vs);  // the program keeps them alive as long as it needs them
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetProgramInfoLog(prog, sizeof log - 1, nullptr, log);
        renderLog("shader program did not link: %s", oneLine(log).c_str());
        glDeleteProgram(prog);
        return false;
    }
    m_program = prog;
    glUseProgram(m_program);
    m_uProjection = glGetUniformLocation(m_program, "u_projection");
    glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(m_uProjection, 1, GL_FALSE, identity);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    return true;
}

bool GlesDevice::sizeFits(int w, int h) const {
    return w > 0 && h > 0 && w <= m_maxTextureSize && h <= m_maxTextureSize;
}

void GlesDevice::bindTexture(GLuint tex) {
    if (m_texKnown && m_boundTex == tex) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    m_boundTex = tex;
    m_texKnown = true;
}

uint32_t GlesDevice::createTexture(int w, int h, const uint8_t* rgbaTopRowFirst) {
    if (!sizeFits(w, h)) {
        if (!m_reportedSize)
            renderLog("texture %dx%d exceeds the GL limit of %d; not drawn", w, h, m_maxTextureSize);
        m_reportedSize = true;
        return 0;
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    bindTexture(tex);
    // Rows go up in memory order, so the first row is t = 0: v = 0 names the image's top row.
    // Non-power-of-two sizes in GLES 2 need clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaTopRowFirst);
    return tex;
}

void GlesDevice::updateTexture(uint32_t tex, int w, int h, const uint8_t* rgbaTopRowFirst) {
    if (!tex || !sizeFits(w, h)) return;
    bindTexture(tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaTopRowFirst);
}

void GlesDevice::updateTextureRect(uint32_t tex, int x, int y, int w, int h, const uint8_t* rgbaTopRowFirst) {
    if (!tex || !rgbaTopRowFirst || w <= 0 || h <= 0 || x < 0 || y < 0) return;
    bindTexture(tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgbaTopRowFirst);
}

void GlesDevice::destroyTexture(uint32_t tex) {
    if (!tex) return;
    GLuint name = tex;
    glDeleteTextures(1, &name);
    if (m_boundTex == name) m_texKnown = false;  // GL rebinds 0; our record is stale
}

uint32_t GlesDevice::createTarget(int w, int h, uint32_t* tex) {
    if (tex) *tex = 0;
    GLuint colour = createTexture(w, h, nullptr);
    if (!colour) return 0;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        renderLog("offscreen target %dx%d incomplete (0x%04x)", w, h, status);
        glDeleteFramebuffers(1, &fbo);
        destroyTexture(colour);
        return 0;
    }
    if (tex) *tex = colour;
    return fbo;
}

void GlesDevice::destroyTarget(uint32_t target) {
    if (!target) return;
    GLuint name = target;
    glDeleteFramebuffers(1, &name);
}

void GlesDevice::bindTarget(uint32_t target, int vx, int vy, int vw, int vh) {
    glBindFramebuffer(GL_FRAMEBUFFER, target ? GLuint(target) : m_screenFbo);
    glViewport(vx, vy, vw, vh);
}

void GlesDevice::setProjection(const float m[16]) {
    if (!m_program) return;
    glUniformMatrix4fv(m_uProjection, 1, GL_FALSE, m);
}

void GlesDevice::clear(Color4F c) {
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesDevice::setBlend(BlendFunc blend) {
    if (m_blendKnown && blend == m_blend) return;
    // Source over nothing: the same pixels without reading the target.
    const bool off = blend == Renderer::kBlendOff;
    if (!m_blendKnown || off != (m_blend == Renderer::kBlendOff)) {
        if (off)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
    }
    m_blend = blend;
    m_blendKnown = true;
    if (off) return;
    // Over an offscreen target that starts transparent, the picture's alpha must come out as
    // "over" (As + Ad(1 - As)); blending alpha with straight-alpha factors would square it. Any
    // other pair is what the game asked for, alpha included: an eraser's (zero, one minus source
    // alpha) must really take the target's alpha away.
    if (blend == BlendFunc::straight())
        glBlendFuncSeparate(blend.src, blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(blend.src, blend.dst);
    m_blend = blend;
    m_blendKnown = true;
}

void GlesDevice::upload(const Vertex* v, int nv, const uint16_t* idx, int ni) {
    // Re-specifying the whole store lets the driver hand out fresh memory instead of waiting for
    // earlier draws to finish reading the old contents.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(nv) * GLsizeiptr(sizeof(Vertex)), v, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ni) * GLsizeiptr(sizeof(uint16_t)), idx, GL_STREAM_DRAW);
}

void GlesDevice::pointAttributes(int firstVertex) {
    const auto stride = GLsizei(sizeof(Vertex));
    const uintptr_t base = uintptr_t(firstVertex) * sizeof(Vertex);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, r)));
}

void GlesDevice::draw(uint32_t tex, BlendFunc blend, const Vertex* v, int nv, const uint16_t* idx, int ni) {
    const DrawRange one{tex, blend, 0, nv, 0, ni};
    drawList(v, nv, idx, ni, &one, 1);
}

void GlesDevice::drawList(const Vertex* v, int nv, const uint16_t* idx, int ni, const DrawRange* ranges,
                          int nr) {
    if (!m_program || nv <= 0 || ni <= 0 || nr <= 0) return;
    glUseProgram(m_program);
    upload(v, nv, idx, ni);
    // Without a base-vertex draw in GLES 2, a new segment of 16-bit indices moves the pointers.
    int pointedAt = -1;
    for (int i = 0; i < nr; ++i) {
        const DrawRange& r = ranges[i];
        if (r.indexCount <= 0) continue;
        if (r.firstVertex != pointedAt) {
            pointAttributes(r.firstVertex);
            pointedAt = r.firstVertex;
        }
        bindTexture(r.tex ? GLuint(r.tex) : m_white);
        setBlend(r.blend);
        glDrawElements(GL_TRIANGLES, r.indexCount, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(uintptr_t(r.firstIndex) * sizeof(uint16_t)));
    }
}

void GlesDevice::endFrame() {
    // A window's swap submits the frame. An offscreen screen is never swapped: without a flush the
    // driver keeps queueing frames (and the memory they hold) until something reads pixels, and
    // frames still queued at exit are never drawn at all.
    if (m_screenFbo != 0) glFlush();
}

void GlesDevice::setScissor(bool on, int x, int y, int w, int h) {
    if (on) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlesDevice::readPixels(int x, int y, int w, int h, uint8_t* out) {
    if (w <= 0 || h <= 0 || !out) return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

}  // namespace sprig
