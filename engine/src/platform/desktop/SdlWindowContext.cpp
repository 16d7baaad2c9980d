// The desktop window: SDL2 video with a GLES 2.0 context, and the translation of mouse, touch,
// keyboard and window events into the phone-like events of Window.h.
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "desktop/SdlWindow.h"
#include "system/SystemServices.h"

namespace sprig {

namespace {

// A variable set to an empty string counts as unset, so DISPLAY="" reads as no X display.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

class SdlWindowContext final : public Window {
public:
    static std::unique_ptr<Window> create(const WindowSettings& s, std::string& error);
    ~SdlWindowContext() override;

    bool makeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_context) == 0; }
    void present() override;
    int pixelWidth() const override { return m_drawW; }
    int pixelHeight() const override { return m_drawH; }
    uint32_t screenTarget() const override { return 0; }
    bool keepsLastFrame() const override;

    bool pollEvent(WindowEvent& e) override;
    void setFullscreen(bool on) override;
    bool isFullscreen() const override;
    bool isActive() const override { return m_active; }
    bool isHidden() const override { return m_hidden; }

private:
    SdlWindowContext() = default;

    // The window and its context, through EGL or SDL's own choice (GLX on X11).
    bool open(const char* title, int width, int height, Uint32 flags, bool egl, std::string& error);
    // Asks for a swap that keeps the back buffer; true when the surface now has one.
    bool keepBackBuffer();
    // The EGL surface's pixel size now (0 x 0 without EGL).
    void surfaceSize(int& w, int& h) const;

    void translate(const SDL_Event& ev);
    void updateDrawableSize();
    void updateActive();
    // Window coordinates (mouse) to drawable pixels.
    Vec2 fromWindow(float x, float y) const;
    // Reflects a point through the centre of the drawable, so one mouse can drive a two-finger
    // gesture. With an 800x600 drawable, (100, 50) becomes (700, 550).
    Vec2 mirrored(Vec2 p) const { return {float(m_drawW) - p.x, float(m_drawH) - p.y}; }

    int takeFinger();
    void touch(TouchPhase phase, int finger, Vec2 p);
    void mouseDown(Vec2 p);
    void mouseMove(Vec2 p);
    void mouseUp(Vec2 p);
    void mirrorDown();
    void mirrorUp();
    void cancelAll();

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_videoStarted = false;
    int m_drawW = 0, m_drawH = 0;

    // Where the swap keeps the back buffer, the screen still holds the last frame presented
    // unless something since may have spoiled it, or the surface's size is not what was drawn.
    EGLDisplay m_eglDisplay = EGL_NO_DISPLAY;
    EGLSurface m_eglSurface = EGL_NO_SURFACE;
    bool m_keepsBackBuffer = false;
    bool m_spoiled = true;
    int m_presentedW = 0, m_presentedH = 0;

    // m_active caches "focused and not minimized" and changes only in updateActive, which compares
    // against the old value to notice a transition.
    bool m_focused = true, m_minimized = false, m_hidden = false, m_active = true;

    // Finger ids in use: the mouse, its mirror and touchscreen fingers share the ten.
    struct Finger {
        // The index of the slot is the finger number reported in events. device and id carry
        // meaning only when screen is true.
        bool used = false;
        SDL_TouchID device = 0;
        SDL_FingerID id = 0;
        bool screen = false;  // a touchscreen finger (else the mouse or its mirror)
    };
    Finger m_fingers[kMaxFingers];
    // -1 means not down. The mirror is down only while the mouse finger is, so whatever lifts the
    // mouse finger must lift the mirror too.
    int m_mouseFinger = -1, m_mirrorFinger = -1;
    // Last mouse point in drawable pixels, followed only while the button is held. Key events
    // carry no position, so a mirror started or ended by Ctrl is placed from this.
    Vec2 m_mouse;

    // A queue is needed because one SDL event can yield several: a Ctrl-click gives two Began
    // events, and a lost focus gives a Cancelled for each finger plus a Background.
    std::deque<WindowEvent> m_pending;
};

std::unique_ptr<Window> SdlWindowContext::create(const WindowSettings& s, std::string& error) {
    if (!hasDisplay()) {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        return nullptr;
    }
    keepHeapForGlDriver();
    std::unique_ptr<SdlWindowContext> w(new SdlWindowContext());
    // Touches arrive as touches; SDL must not also turn them into mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Only the window system that is there is tried (SDL_VIDEODRIVER still wins): a failed try of
    // the other prints its own complaints.
    if (envSet("DISPLAY") != envSet("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, envSet("DISPLAY") ? "x11" : "wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    w->m_videoStarted = true;
    // SDL quietly falls back to a driver without a screen when it finds no display server.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
        error = std::string("no display (SDL's video driver is '") + (driver ? driver : "none") + "')";
        return nullptr;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // A phone-shaped window is taller than many laptop screens: shrink it to fit, same shape.
    int width = std::max(1, s.width), height = std::max(1, s.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        double k = std::min(double(usable.w) / width, double(usable.h) / height);
        width = std::max(1, int(width * k));
        height = std::max(1, int(height * k));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // On X11 the context comes through EGL where it can, since only EGL can be asked for a swap
    // that keeps the back buffer (frames then draw only what changed); GLX is the fallback.
    // (Wayland always goes through EGL.)
    const bool x11 = !std::strcmp(driver, "x11");
    if (!w->open(s.title.c_str(), width, height, flags, x11, error) &&
        (!x11 || !w->open(s.title.c_str(), width, height, flags, false, error)))
        return nullptr;
    // Paced by the display where it can be; the runner's fixed steps do not depend on it.
    if (s.vsync) SDL_GL_SetSwapInterval(1);
    w->m_keepsBackBuffer = w->keepBackBuffer();
    w->updateDrawableSize();
    // Black, not whatever the buffer held, until the first frame is drawn.
    glViewport(0, 0, w->m_drawW, w->m_drawH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    w->present();
    return w;
}

bool SdlWindowContext::open(const char* title, int width, int height, Uint32 flags, bool egl,
                            std::string& error) {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);  // the last GL window unloads the GL library
    m_context = nullptr;
    m_window = nullptr;
    // Read when the window loads the GL library.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl ? "1" : "0");
    m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        error = std::string("the window could not be made: ") + SDL_GetError();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context || !makeCurrent()) {
        error = std::string("no GLES 2 context: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool SdlWindowContext::keepBackBuffer() {
    m_eglDisplay = eglGetCurrentDisplay();
    m_eglSurface = eglGetCurrentSurface(EGL_DRAW);
    if (m_eglDisplay == EGL_NO_DISPLAY || m_eglSurface == EGL_NO_SURFACE) return false;  // GLX
    // Refused (EGL_BAD_MATCH) where the surface's config cannot keep it: the query then tells.
    eglSurfaceAttrib(m_eglDisplay, m_eglSurface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    EGLint behaviour = 0;
    return eglQuerySurface(m_eglDisplay, m_eglSurface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE &&
           behaviour == EGL_BUFFER_PRESERVED;
}

void SdlWindowContext::surfaceSize(int& w, int& h) const {
    w = h = 0;
    if (m_eglSurface == EGL_NO_SURFACE) return;
    EGLint ew = 0, eh = 0;
    if (eglQuerySurface(m_eglDisplay, m_eglSurface, EGL_WIDTH, &ew) == EGL_TRUE &&
        eglQuerySurface(m_eglDisplay, m_eglSurface, EGL_HEIGHT, &eh) == EGL_TRUE) {
        w = ew;
        h = eh;
    }
}

void SdlWindowContext::present() {
    // The size the frame was drawn at: a surface that has another by the next frame lost it.
    if (m_keepsBackBuffer) surfaceSize(m_presentedW, m_presentedH);
    SDL_GL_SwapWindow(m_window);
    m_spoiled = false;
}

bool SdlWindowContext::keepsLastFrame() const {
    if (!m_keepsBackBuffer || m_spoiled) return false;
    // A resize the window's events have not told of yet.
    int w = 0, h = 0;
    surfaceSize(w, h);
    return w > 0 && w == m_presentedW && h == m_presentedH;
}

// Tears down in reverse order of creation, since the context depends on the window and the window
// on the video subsystem. SDL counts subsystem users, so quitting video here does not end it for
// another user.
SdlWindowContext::~SdlWindowContext() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user closes SDL itself, which also closes its D-Bus connections.
    if (m_videoStarted && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlWindowContext::setFullscreen(bool on) {
    m_spoiled = true;
    SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindowContext::isFullscreen() const {
    // SDL is asked each time, so there is no flag of our own to keep in step. The desktop
    // fullscreen mask includes the plain fullscreen bit, so either kind gives true.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindowContext::updateDrawableSize() {
    SDL_GL_GetDrawableSize(m_window, &m_drawW, &m_drawH);
    // Kept at 1 or more, so code that divides by the size or makes a viewport from it never meets
    // zero.
    m_drawW = std::max(1, m_drawW);
    m_drawH = std::max(1, m_drawH);
}

// Scales by drawable size over window size. A 640x360 window with a 1280x720 drawable maps (100,
// 50) to (200, 100). The max guards the division against a zero-sized window.
Vec2 SdlWindowContext::fromWindow(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    return {x * float(m_drawW) / float(std::max(1, ww)), y * float(m_drawH) / float(std::max(1, wh))};
}

// SDL is read only when the queue is empty, and reading goes on past events that translate to
// nothing. On false, e is left untouched.
bool SdlWindowContext::pollEvent(WindowEvent& e) {
    SDL_Event ev;
    while (m_pending.empty() && SDL_PollEvent(&ev)) translate(ev);
    if (m_pending.empty()) return false;
    e = m_pending.front();
    m_pending.pop_front();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Fingers

int SdlWindowContext::takeFinger() {
    // The lowest free slot is taken, so numbers are reused: one identifies a finger only from its
    // Began to its Ended or Cancelled.
    for (int i = 0; i < kMaxFingers; ++i)
        if (!m_fingers[i].used) {
            // Clears the screen flag and ids of the previous holder; otherwise a mouse finger
            // could be matched as a touchscreen one.
            m_fingers[i] = Finger{};
            m_fingers[i].used = true;
            return i;
        }
    return -1;  // ten fingers down already: the eleventh is not felt
}

// The finger must be a valid slot index, so callers check for -1 first.
void SdlWindowContext::touch(TouchPhase phase, int finger, Vec2 p) {
    WindowEvent e;
    e.kind = WindowEvent::Kind::Touch;
    e.phase = phase;
    e.finger = finger;
    e.point = p;
    m_pending.push_back(e);
    // The slot is free as soon as the end is queued, before the caller has read it. That works
    // because a later Began with the same number queues behind it.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) m_fingers[finger].used = false;
}

void SdlWindowContext::mouseDown(Vec2 p) {
    // A press while the window is inactive is dropped, and its later moves and release are then
    // ignored because no mouse finger exists.
    if (m_mouseFinger >= 0 || !m_active) return;
    m_mouseFinger = takeFinger();
    if (m_mouseFinger < 0) return;
    // Must come before mirrorDown, which computes the mirrored point from m_mouse.
    m_mouse = p;
    touch(TouchPhase::Began, m_mouseFinger, p);
    // Covers Ctrl held before the click; Ctrl pressed during a drag comes through the key event
    // instead.
    if (SDL_GetModState() & KMOD_CTRL) mirrorDown();
}

void SdlWindowContext::mouseMove(Vec2 p) {
    // Moves without the button held are hovering, which a touch screen has no equivalent for.
    if (m_mouseFinger < 0) return;
    m_mouse = p;
    touch(TouchPhase::Moved, m_mouseFinger, p);
    if (m_mirrorFinger >= 0) touch(TouchPhase::Moved, m_mirrorFinger, mirrored(p));
}

void SdlWindowContext::mouseUp(Vec2 p) {
    if (m_mouseFinger < 0) return;
    m_mouse = p;
    // Lifted after m_mouse is updated, so the mirror ends opposite the release point, and before
    // the mouse finger, so it never outlives it.
    mirrorUp();
    touch(TouchPhase::Ended, m_mouseFinger, p);
    m_mouseFinger = -1;
}

void SdlWindowContext::mirrorDown() {
    // Does nothing without a mouse finger to mirror, or when the second Ctrl goes down while the
    // mirror already exists.
    if (m_mouseFinger < 0 || m_mirrorFinger >= 0) return;
    m_mirrorFinger = takeFinger();
    if (m_mirrorFinger >= 0) touch(TouchPhase::Began, m_mirrorFinger, mirrored(m_mouse));
}

void SdlWindowContext::mirrorUp() {
    if (m_mirrorFinger < 0) return;
    touch(TouchPhase::Ended, m_mirrorFinger, mirrored(m_mouse));
    m_mirrorFinger = -1;
}

// Cancels every used slot, whatever its source, at point (0, 0). Releases that SDL delivers
// afterwards find no finger, so none ends twice.
void SdlWindowContext::cancelAll() {
    for (int i = 0; i < kMaxFingers; ++i)
        if (m_fingers[i].used) touch(TouchPhase::Cancelled, i, {});
    m_mouseFinger = m_mirrorFinger = -1;
}

void SdlWindowContext::updateActive() {
    bool active = m_focused && !m_minimized;
    // Only transitions are reported: focus loss followed by minimizing gives a single Background.
    if (active == m_active) return;
    m_active = active;
    // Runs before the Background event is queued, so the receiver sees its touches cancelled
    // first.
    if (!active) cancelAll();  // a phone cancels the touches of an app it sends away
    WindowEvent e;
    e.kind = active ? WindowEvent::Kind::Foreground : WindowEvent::Kind::Background;
    m_pending.push_back(e);
}

// ---------------------------------------------------------------------------------------------
// SDL events

void SdlWindowContext::translate(const SDL_Event& ev) {
    WindowEvent simple;
    switch (ev.type) {
        case SDL_QUIT:
            simple.kind = WindowEvent::Kind::Quit;
            m_pending.push_back(simple);
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    simple.kind = WindowEvent::Kind::Quit;
                    m_pending.push_back(simple);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    m_spoiled = true;
                    updateDrawableSize();
                    simple.kind = WindowEvent::Kind::Resized;
                    m_pending.push_back(simple);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    m_spoiled = true;
                    simple.kind = WindowEvent::Kind::Exposed;
                    m_pending.push_back(simple);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    m_focused = false;
                    updateActive();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    m_spoiled = true;
                    m_focused = true;
                    updateActive();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    m_minimized = m_hidden = true;
                    updateActive();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    m_spoiled = true;
                    m_minimized = m_hidden = false;
                    updateActive();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (ev.key.repeat) break;
            switch (ev.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_BACKSPACE:
                case SDLK_AC_BACK:
                    simple.kind = WindowEvent::Kind::Back;
                    m_pending.push_back(simple);
                    break;
                case SDLK_F11:
                    setFullscreen(!isFullscreen());
                    break;
                case SDLK_LCTRL:
                case SDLK_RCTRL:
                    mirrorDown();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYUP:
            if (ev.key.keysym.sym == SDLK_LCTRL || ev.key.keysym.sym == SDLK_RCTRL) {
                // The other Ctrl may still be held.
                if (!(SDL_GetModState() & KMOD_CTRL)) mirrorUp();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                mouseDown(fromWindow(float(ev.button.x), float(ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                mouseMove(fromWindow(float(ev.motion.x), float(ev.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                mouseUp(fromWindow(float(ev.button.x), float(ev.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& t = ev.tfinger;
            Vec2 p{t.x * float(m_drawW), t.y * float(m_drawH)};
            int id = -1;
            for (int i = 0; i < kMaxFingers && id < 0; ++i)
                if (m_fingers[i].used && m_fingers[i].screen && m_fingers[i].device == t.touchId &&
                    m_fingers[i].id == t.fingerId)
                    id = i;
            if (ev.type == SDL_FINGERDOWN) {
                if (!m_active || id >= 0 || (id = takeFinger()) < 0) break;
                m_fingers[id].screen = true;
                m_fingers[id].device = t.touchId;
                m_fingers[id].id = t.fingerId;
                touch(TouchPhase::Began, id, p);
            } else if (id >= 0) {
                touch(ev.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, id, p);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

// Looks only at the environment and connects to nothing, so create still checks which driver SDL
// picked.
bool hasDisplay() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"); }

// The caller owns the window. On null, error holds the reason.
std::unique_ptr<Window> createSdlWindow(const WindowSettings& settings, std::string& error) {
    return SdlWindowContext::create(settings, error);
}

}  // namespace sprig
