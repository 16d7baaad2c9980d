// The page's canvas as a window: a WebGL 1 context (the GLES 2 renderer draws into it
// unchanged), the page's mouse, touch and key input in a phone's vocabulary, and the canvas
// fitted to the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "web/WebPlatform.h"

namespace sprig {

namespace {

// The room for the canvas in CSS pixels (its parent's box, which the page keeps inside the
// screen's safe area; the whole page when the canvas has no parent element) and the pixel density.
// The JavaScript below keeps its own layout (the C++ formatter would break it).
// clang-format off
EM_JS(void, sprig_web_page_size, (const char* selector, double* w, double* h, double* ratio), {
    var c = document.querySelector(UTF8ToString(selector));
    var box = c && c.parentElement && c.parentElement !== document.body ? c.parentElement : null;
    setValue(w, box ? box.clientWidth : window.innerWidth, 'double');
    setValue(h, box ? box.clientHeight : window.innerHeight, 'double');
    setValue(ratio, window.devicePixelRatio || 1, 'double');
});
// clang-format on

// The canvas's drawing-buffer pixels per CSS pixel of its box (for input coordinates).
// The JavaScript below keeps its own layout (the C++ formatter would break it).
// clang-format off
EM_JS(double, sprig_web_canvas_scale, (const char* selector), {
    var c = document.querySelector(UTF8ToString(selector));
    if (!c || !c.clientWidth) return 1;
    return c.width / c.clientWidth;
});
// clang-format on

class WebCanvas;
WebCanvas* g_canvas = nullptr;  // the page's one canvas, for the history's back step

class WebCanvas final : public Window {
public:
    ~WebCanvas() override {
        const char* s = m_settings.selector.c_str();
        emscripten_set_mousedown_callback(s, nullptr, true, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_touchstart_callback(s, nullptr, true, nullptr);
        emscripten_set_touchmove_callback(s, nullptr, true, nullptr);
        emscripten_set_touchend_callback(s, nullptr, true, nullptr);
        emscripten_set_touchcancel_callback(s, nullptr, true, nullptr);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        if (m_context > 0) emscripten_webgl_destroy_context(m_context);
        if (g_canvas == this) g_canvas = nullptr;
    }

    // The browser's history went back (the phone's back gesture): the back key.
    void historyBack() { push(WindowEvent::Kind::Back); }

    bool init(const WebCanvasSettings& settings, std::string& error) {
        m_settings = settings;
        const char* s = m_settings.selector.c_str();
        EmscriptenWebGLContextAttributes a;
        emscripten_webgl_init_context_attributes(&a);
        // Like the headless screen: an RGBA colour buffer and nothing else; what is drawn is
        // premultiplied, and the page behind the canvas is black.
        a.alpha = true;
        a.premultipliedAlpha = true;
        a.depth = false;
        a.stencil = false;
        a.antialias = false;
        // The canvas keeps its last frame, so a frame draws only what changed (the browser then
        // copies the canvas where it would swap it: cheaper than drawing it all again).
        a.preserveDrawingBuffer = true;
        a.majorVersion = 1;
        a.minorVersion = 0;
        a.enableExtensionsByDefault = true;
        m_context = emscripten_webgl_create_context(s, &a);
        if (m_context <= 0) {
            error = "the browser gives no WebGL context for " + m_settings.selector;
            return false;
        }
        emscripten_webgl_make_context_current(m_context);
        EmscriptenWebGLContextAttributes got;
        m_keepsDrawingBuffer =
            emscripten_webgl_get_context_attributes(m_context, &got) == EMSCRIPTEN_RESULT_SUCCESS &&
            got.preserveDrawingBuffer;
        fit();

        emscripten_set_mousedown_callback(s, this, true, &WebCanvas::onMouse);
        // Ups and moves are followed outside the canvas too, so a drag that leaves it still ends.
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebCanvas::onMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebCanvas::onMouse);
        emscripten_set_touchstart_callback(s, this, true, &WebCanvas::onTouch);
        emscripten_set_touchmove_callback(s, this, true, &WebCanvas::onTouch);
        emscripten_set_touchend_callback(s, this, true, &WebCanvas::onTouch);
        emscripten_set_touchcancel_callback(s, this, true, &WebCanvas::onTouch);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebCanvas::onKey);
        emscripten_set_visibilitychange_callback(this, true, &WebCanvas::onVisibility);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebCanvas::onResize);
        EmscriptenVisibilityChangeEvent v;
        if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) m_hidden = v.hidden;
        g_canvas = this;
        return true;
    }

    bool makeCurrent() override {
        return emscripten_webgl_make_context_current(m_context) == EMSCRIPTEN_RESULT_SUCCESS;
    }
    // The browser shows the drawing buffer when the animation frame returns.
    void present() override { m_spoiled = false; }
    int pixelWidth() const override { return m_width; }
    int pixelHeight() const override { return m_height; }
    uint32_t screenTarget() const override { return 0; }
    // A canvas sized again is cleared; a lost context has no drawing buffer; one shown again
    // is drawn in full all the same.
    bool keepsLastFrame() const override {
        return m_keepsDrawingBuffer && !m_spoiled && !emscripten_is_webgl_context_lost(m_context);
    }

    // Hands out events oldest first, one a call; on false, e is left as it was.
    bool pollEvent(WindowEvent& e) override {
        if (m_events.empty()) return false;
        e = m_events.front();
        m_events.pop_front();
        return true;
    }
    void setFullscreen(bool on) override {
        if (on) {
            EmscriptenFullscreenStrategy f{};
            f.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_ASPECT;
            f.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_HIDEF;
            f.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
            // Browsers grant fullscreen only inside a user gesture. The true lets the request wait
            // for the next input handler when it is made outside one.
            emscripten_request_fullscreen_strategy(m_settings.selector.c_str(), true, &f);
        } else {
            emscripten_exit_fullscreen();
        }
        m_fullscreen = on;
    }
    bool isFullscreen() const override { return m_fullscreen; }
    // Only page visibility counts: a visible page without keyboard focus is still active.
    bool isActive() const override { return !m_hidden; }
    bool isHidden() const override { return m_hidden; }

private:
    // One slot of the finger table; its index is the finger number that events carry. touchId
    // means something only while used is set and mouse is not.
    struct Finger {
        bool used = false;
        bool mouse = false;
        long touchId = 0;
    };

    // Sizes the canvas: exactly as asked, or the largest box of the game's shape the page holds.
    void fit() {
        double pageW = 0, pageH = 0, ratio = 1;
        sprig_web_page_size(m_settings.selector.c_str(), &pageW, &pageH, &ratio);
        int w = m_settings.width, h = m_settings.height;
        double cssW, cssH;
        if (w > 0 && h > 0) {
            cssW = w / ratio;
            cssH = h / ratio;
        } else {
            const double shape = double(m_settings.shapeWidth) / m_settings.shapeHeight;
            cssH = std::max(1.0, pageH);
            cssW = cssH * shape;
            if (cssW > pageW && pageW > 0) {
                cssW = pageW;
                cssH = cssW / shape;
            }
            w = std::max(1, int(std::lround(cssW * ratio)));
            h = std::max(1, int(std::lround(cssH * ratio)));
        }
        const char* s = m_settings.selector.c_str();
        emscripten_set_canvas_element_size(s, w, h);
        emscripten_set_element_css_size(s, cssW, cssH);
        if (w != m_width || h != m_height) {
            m_spoiled = true;
            bool first = m_width == 0;
            m_width = w;
            m_height = h;
            if (!first) push(WindowEvent::Kind::Resized);
        }
    }

    void push(WindowEvent::Kind kind) {
        WindowEvent e;
        e.kind = kind;
        m_events.push_back(e);
    }

    // Queues one touch event for a slot the caller has already claimed. The scale is measured anew
    // each time, since the box may have changed: a 1600 pixel buffer in an 800 pixel box gives 2,
    // so x 100 becomes 200.
    void touch(TouchPhase phase, int finger, double cssX, double cssY) {
        const double scale = sprig_web_canvas_scale(m_settings.selector.c_str());
        WindowEvent e;
        e.kind = WindowEvent::Kind::Touch;
        e.phase = phase;
        e.finger = finger;
        e.point = {float(cssX * scale), float(cssY * scale)};
        m_events.push_back(e);
        // Kept for cancelAll, which has no browser event to take a position from.
        m_last[finger] = e.point;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) m_fingers[finger] = Finger{};
    }

    // Takes the lowest free slot, so finger numbers are reused as soon as a touch ends.
    int freeFinger() const {
        for (int i = 0; i < kMaxFingers; ++i)
            if (!m_fingers[i].used) return i;
        return -1;  // ten fingers down already: the eleventh is not felt
    }

    int mouseFinger() const {
        for (int i = 0; i < kMaxFingers; ++i)
            if (m_fingers[i].used && m_fingers[i].mouse) return i;
        return -1;
    }

    // Maps the browser's touch identifier to a slot. Mouse slots are skipped because their touchId
    // of 0 could equal a real touch's identifier.
    int touchFinger(long id) const {
        for (int i = 0; i < kMaxFingers; ++i)
            if (m_fingers[i].used && !m_fingers[i].mouse && m_fingers[i].touchId == id) return i;
        return -1;
    }

    // Ends every finger still down at its last known point, already in buffer pixels. The slots
    // are freed, so a late move or release for one of them finds no slot and is dropped.
    void cancelAll() {
        for (int i = 0; i < kMaxFingers; ++i) {
            if (!m_fingers[i].used) continue;
            WindowEvent e;
            e.kind = WindowEvent::Kind::Touch;
            e.phase = TouchPhase::Cancelled;
            e.finger = i;
            e.point = m_last[i];
            m_events.push_back(e);
            m_fingers[i] = Finger{};
        }
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* m, void* self) {
        auto* c = static_cast<WebCanvas*>(self);
        if (m->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        int f = c->mouseFinger();
        // (A touch makes no mouse events: the touch handlers take them, so the browser does not
        // make its compatibility mouse events, and a mouse beside a touchscreen is one more finger.)
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            if (f >= 0) return EM_FALSE;
            f = c->freeFinger();
            if (f < 0) return EM_FALSE;
            c->m_fingers[f] = Finger{true, true, 0};
            c->touch(TouchPhase::Began, f, m->targetX, m->targetY);
            return EM_TRUE;
        }
        if (f < 0) return EM_FALSE;
        c->touch(type == EMSCRIPTEN_EVENT_MOUSEUP ? TouchPhase::Ended : TouchPhase::Moved, f, m->targetX,
                 m->targetY);
        return EM_TRUE;
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* t, void* self) {
        auto* c = static_cast<WebCanvas*>(self);
        for (int i = 0; i < t->numTouches; ++i) {
            const EmscriptenTouchPoint& p = t->touches[i];
            // The list also holds fingers that are merely still down; without this check, one
            // lifted finger would end them all.
            if (!p.isChanged) continue;
            int f = c->touchFinger(p.identifier);
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART:
                    if (f >= 0) break;
                    f = c->freeFinger();
                    if (f < 0) break;
                    c->m_fingers[f] = Finger{true, false, p.identifier};
                    c->touch(TouchPhase::Began, f, p.targetX, p.targetY);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE:
                    if (f >= 0) c->touch(TouchPhase::Moved, f, p.targetX, p.targetY);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHEND:
                    if (f >= 0) c->touch(TouchPhase::Ended, f, p.targetX, p.targetY);
                    break;
                // Touch cancel is the one remaining type registered for this handler.
                default:
                    if (f >= 0) c->touch(TouchPhase::Cancelled, f, p.targetX, p.targetY);
                    break;
            }
        }
        // Handled here: no scrolling, zooming or synthesised mouse events.
        return EM_TRUE;
    }

    static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* k, void* self) {
        auto* c = static_cast<WebCanvas*>(self);
        std::string key = k->key;
        if (key == "Escape" || key == "Backspace") {
            // A held key sends repeats. They queue nothing, yet are still claimed so the browser's
            // own action for the key doesn't run.
            if (!k->repeat) c->push(WindowEvent::Kind::Back);
            return EM_TRUE;
        }
        return EM_FALSE;
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* v, void* self) {
        auto* c = static_cast<WebCanvas*>(self);
        if (bool(v->hidden) == c->m_hidden) return EM_FALSE;
        c->m_hidden = v->hidden;
        if (c->m_hidden) {
            c->cancelAll();
            c->push(WindowEvent::Kind::Background);
        } else {
            c->m_spoiled = true;
            c->push(WindowEvent::Kind::Foreground);
            c->push(WindowEvent::Kind::Exposed);
        }
        return EM_FALSE;
    }

    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
        auto* c = static_cast<WebCanvas*>(self);
        // Only a canvas fitted to the page follows it; one of exact size keeps its size.
        if (c->m_settings.width <= 0 || c->m_settings.height <= 0) c->fit();
        return EM_FALSE;
    }

    WebCanvasSettings m_settings;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_context = 0;
    int m_width = 0, m_height = 0;
    bool m_keepsDrawingBuffer = false;  // the browser agreed to keep it
    bool m_spoiled = true;              // since the last present: draw in full
    bool m_hidden = false;
    bool m_fullscreen = false;
    Finger m_fingers[kMaxFingers];
    Vec2 m_last[kMaxFingers];
    std::deque<WindowEvent> m_events;
};

}  // namespace

// On failure the half-made canvas is destroyed on return, and error holds the reason. The object
// lives on the heap and must stay at its address, since the browser's callbacks hold it.
std::unique_ptr<Window> createWebCanvas(const WebCanvasSettings& settings, std::string& error) {
    auto c = std::make_unique<WebCanvas>();
    if (!c->init(settings, error)) return nullptr;
    return c;
}

}  // namespace sprig

// Called by the page (web/pre.js) when the browser's history steps back.
extern "C" EMSCRIPTEN_KEEPALIVE void sprig_web_back() {
    if (sprig::g_canvas) sprig::g_canvas->historyBack();
}
