// A GLES 2 context on Mesa's EGL surfaceless platform: no display server, no window, no pbuffer.
// The screen is an offscreen framebuffer of the requested size.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "platform/headless/ScreenFramebuffer.h"
#include "render/RenderLog.h"
#include "sprig/GraphicsContext.h"

namespace sprig {

namespace {

// The surfaceless display is one per process. It is initialised once and never terminated:
// eglTerminate would end every other context on it, and Mesa leaks when it unloads its driver.
EGLDisplay s_display = EGL_NO_DISPLAY;

bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

class EglSurfacelessContext final : public GraphicsContext {
public:
    ~EglSurfacelessContext() override {
        if (m_context != EGL_NO_CONTEXT) {
            // The framebuffer must go with its own context current; whatever context the caller
            // had current comes back afterwards.
            EGLDisplay prevDisplay = eglGetCurrentDisplay();
            EGLContext prevContext = eglGetCurrentContext();
            EGLSurface prevDraw = eglGetCurrentSurface(EGL_DRAW), prevRead = eglGetCurrentSurface(EGL_READ);
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
            m_screen.destroy();
            if (prevContext != EGL_NO_CONTEXT && prevContext != m_context)
                eglMakeCurrent(prevDisplay, prevDraw, prevRead, prevContext);
            else
                eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_display, m_context);
        }
    }

    // Null when any step fails; the first failing step is named in the log.
    static std::unique_ptr<GraphicsContext> create(int w, int h) {
        const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!hasExtension(clientExts, "EGL_MESA_platform_surfaceless") ||
            !hasExtension(clientExts, "EGL_EXT_platform_base")) {
            renderLog("EGL surfaceless platform not offered");
            return nullptr;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            renderLog("eglGetPlatformDisplayEXT missing");
            return nullptr;
        }
        std::unique_ptr<EglSurfacelessContext> c(new EglSurfacelessContext(w, h));
        if (s_display == EGL_NO_DISPLAY) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            EGLint major = 0, minor = 0;
            if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
                renderLog("EGL surfaceless display did not initialise (0x%04x)", eglGetError());
                return nullptr;
            }
            s_display = d;
        }
        c->m_display = s_display;
        if (!hasExtension(eglQueryString(c->m_display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
            renderLog("EGL display cannot make a context current without a surface");
            return nullptr;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            renderLog("EGL has no OpenGL ES");
            return nullptr;
        }
        // No surface will be made, so any surface type will do; the colour format is our FBO's.
        const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                        EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(c->m_display, configAttribs, &config, 1, &count) || count < 1) {
            renderLog("no EGL config for GLES 2");
            return nullptr;
        }
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        c->m_context = eglCreateContext(c->m_display, config, EGL_NO_CONTEXT, contextAttribs);
        if (c->m_context == EGL_NO_CONTEXT) {
            renderLog("GLES 2 context not created (0x%04x)", eglGetError());
            return nullptr;
        }
        if (!c->makeCurrent()) {
            renderLog("GLES 2 context not made current (0x%04x)", eglGetError());
            return nullptr;
        }
        if (!c->m_screen.create(w, h)) return nullptr;
        return c;
    }

    bool makeCurrent() override {
        return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
    }
    // Nothing is shown; flushing keeps the cost of a frame inside the frame, as a swap would.
    void present() override { glFlush(); }
    int pixelWidth() const override { return m_width; }
    int pixelHeight() const override { return m_height; }
    uint32_t screenTarget() const override { return m_screen.framebuffer(); }

private:
    EglSurfacelessContext(int w, int h) : m_width(w), m_height(h) {}

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    ScreenFramebuffer m_screen;
    int m_width, m_height;
};

}  // namespace

std::unique_ptr<GraphicsContext> createEglSurfacelessContext(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    return EglSurfacelessContext::create(w, h);
}

}  // namespace sprig
