// Fallback headless context: SDL's offscreen video driver (EGL pbuffers, no display server).
// The screen is still our own framebuffer, so pictures match the surfaceless path.
#include <SDL.h>

#include "platform/headless/ScreenFramebuffer.h"
#include "render/RenderLog.h"
#include "sprig/GraphicsContext.h"

namespace sprig {

namespace {

// Started once and left running, with the GL library loaded once more than SDL counts: quitting
// the video, or destroying the last GL window, unloads the EGL driver, which ends other contexts
// and leaks inside Mesa; a later headless context would only load it again.
bool s_videoStarted = false;

// Only takes effect once SDL's video has started.
void askForGles2() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

class SdlOffscreenContext final : public GraphicsContext {
public:
    ~SdlOffscreenContext() override {
        if (m_context) {
            SDL_GL_MakeCurrent(m_window, m_context);
            m_screen.destroy();
            SDL_GL_DeleteContext(m_context);
        }
        if (m_window) SDL_DestroyWindow(m_window);
    }

    static std::unique_ptr<GraphicsContext> create(int w, int h) {
        std::unique_ptr<SdlOffscreenContext> c(new SdlOffscreenContext(w, h));
        if (!s_videoStarted) {
            // Overrides SDL_VIDEODRIVER too: a headless run must never open a window on a display.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                renderLog("SDL offscreen video did not start: %s", SDL_GetError());
                return nullptr;
            }
            // The profile picks which GL library SDL loads, so it is set first.
            askForGles2();
            if (SDL_GL_LoadLibrary(nullptr) != 0) {
                renderLog("SDL offscreen video has no GL: %s", SDL_GetError());
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                return nullptr;
            }
            s_videoStarted = true;
        }
        askForGles2();  // attributes may have been changed by others since
        c->m_window = SDL_CreateWindow("sprig", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!c->m_window) {
            renderLog("SDL offscreen window not created: %s", SDL_GetError());
            return nullptr;
        }
        c->m_context = SDL_GL_CreateContext(c->m_window);
        if (!c->m_context || !c->makeCurrent()) {
            renderLog("SDL GLES 2 context not created: %s", SDL_GetError());
            return nullptr;
        }
        if (!c->m_screen.create(w, h)) return nullptr;
        return c;
    }

    bool makeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_context) == 0; }
    void present() override { glFlush(); }
    int pixelWidth() const override { return m_width; }
    int pixelHeight() const override { return m_height; }
    uint32_t screenTarget() const override { return m_screen.framebuffer(); }

private:
    SdlOffscreenContext(int w, int h) : m_width(w), m_height(h) {}

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    ScreenFramebuffer m_screen;
    int m_width, m_height;
};

}  // namespace

std::unique_ptr<GraphicsContext> createSdlOffscreenContext(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    return SdlOffscreenContext::create(w, h);
}

}  // namespace sprig
