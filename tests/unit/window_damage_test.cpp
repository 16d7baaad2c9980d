// Damage redraw in a real window on a virtual X display (Xvfb): where the window's swap keeps the
// back buffer, frames draw only what changed, and what each frame leaves in the window (read back
// before its swap) is what the same frame drawn in full leaves, through resizes, hiding and
// showing the window, and frames drawn in full between.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../common/VirtualDisplay.h"
#include "damage_test_util.h"
#include "desktop/SdlWindow.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Renderer.h"
#include "sprig/Texture.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's session-bus connection on X11 is never freed, by design (the game's binary says the same).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace sprig {
namespace {

// The part of the window the frames draw: its bottom-left corner, whatever the window's size, so
// that a resize leaves the frame's viewport as it was and only the window can tell of it.
constexpr int kSide = 64;

struct Sprite1 {
    int tex;
    float x, y, w, h;
};

enum class Drawn { Nothing, Part, All };

struct WindowFrame {
    const char* what;
    std::vector<Sprite1> sprites;
    int windowW = 128, windowH = 128;  // the window is made this size before the frame
    enum Event { None, HideShow, ResizeUnread } event = None;
    Drawn drawn = Drawn::Part;  // by damage redraw, where the window keeps its last frame
};

class WindowDamage : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = testwindow::startDisplay(display); !why.empty()) GTEST_SKIP() << why;
        WindowSettings s;
        s.title = "window damage test";
        s.width = s.height = 128;
        s.vsync = false;
        std::string why;
        window = createSdlWindow(s, why);
        ASSERT_TRUE(window) << why;
        readEvents();  // the window's first mapping and exposure
        renderer = std::make_unique<Renderer>(createGlesDevice(*window));
        Renderer::setCurrent(renderer.get());
        textures.push_back(Texture::create(damageGradient(kSide, kSide, 255, 1)));
        textures.push_back(Texture::create(damageGradient(8, 8, 200, 2)));
        textures.push_back(Texture::create(damageGradient(12, 6, 120, 3)));
    }
    void TearDown() override {
        textures.clear();
        AutoreleasePool::instance().drain();
        Renderer::setCurrent(nullptr);
        renderer.reset();
        testwindow::keepLibrariesLoaded();
        window.reset();
        display.reset();
    }

    // Reads the window's events until its drawable is w x h (a resize is answered by the server).
    void resize(int w, int h, bool readEvents) {
        if (window->pixelWidth() == w && window->pixelHeight() == h) return;
        SDL_Window* sdl = SDL_GL_GetCurrentWindow();
        SDL_SetWindowSize(sdl, w, h);
        if (!readEvents) {
            // The server has resized it, but the window's events are left for later.
            SDL_Delay(200);
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        WindowEvent e;
        while ((window->pixelWidth() != w || window->pixelHeight() != h) &&
               std::chrono::steady_clock::now() < until) {
            while (window->pollEvent(e)) {
            }
            SDL_Delay(5);
        }
        ASSERT_EQ(window->pixelWidth(), w);
        ASSERT_EQ(window->pixelHeight(), h);
    }

    // Reads the window's events until the server has sent none for a while (a resize or a map
    // is followed by exposures).
    void readEvents() {
        WindowEvent e;
        for (int quiet = 0, rounds = 0; quiet < 3 && rounds < 100; ++rounds) {
            SDL_Delay(30);
            bool any = false;
            while (window->pollEvent(e)) any = true;
            quiet = any ? 0 : quiet + 1;
        }
    }

    // Draws the frame as the director does and returns the frame's corner of the window as the
    // frame leaves it, read before the swap.
    std::vector<uint8_t> draw(const WindowFrame& f) {
        resize(f.windowW, f.windowH, f.event != WindowFrame::ResizeUnread);
        if (f.event == WindowFrame::HideShow) {
            SDL_Window* sdl = SDL_GL_GetCurrentWindow();
            SDL_HideWindow(sdl);
            readEvents();
            SDL_ShowWindow(sdl);
        }
        if (f.event != WindowFrame::ResizeUnread) readEvents();
        Renderer& r = *renderer;
        r.beginScreenFrame(0, 0, 0, kSide, kSide, kSide, kSide);
        r.clear({0, 0, 0, 1});
        Vertex q[4];
        damageRect(q, 0, 0, kSide, kSide);
        r.drawQuad(textures[0].get(), BlendFunc::premultiplied(), q);
        for (const Sprite1& s : f.sprites) {
            damageRect(q, s.x, s.y, s.w, s.h);
            r.drawQuad(textures[size_t(s.tex)].get(), BlendFunc::premultiplied(), q);
        }
        r.endTarget();
        Image shown;
        EXPECT_TRUE(r.readTarget(0, kSide, kSide, shown));
        window->present();
        return shown.rgba;
    }

    std::optional<testwindow::VirtualDisplay> display;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::vector<RefPtr<Texture>> textures;
};

Drawn drawnBy(const std::vector<PixelRect>& damage) {
    if (damage.empty()) return Drawn::Nothing;
    if (damage.size() == 1 && damage[0] == PixelRect{0, 0, kSide, kSide}) return Drawn::All;
    return Drawn::Part;
}

const char* name(Drawn d) { return d == Drawn::Nothing ? "nothing" : d == Drawn::Part ? "a part" : "all"; }

TEST_F(WindowDamage, EachFrameLeavesTheFullRedrawsPixelsInTheWindow) {
    const Sprite1 a{1, 10, 10, 8, 8}, a2{1, 22.5f, 17.3f, 8, 8}, b{2, 40, 30, 12, 6};
    // A frame the window cannot vouch for is drawn in full and not kept, so the one after it is
    // drawn in full too.
    const WindowFrame frames[] = {
        {"first frame, the window just exposed", {a}, 128, 128, WindowFrame::None, Drawn::All},
        {"nothing changed", {a}, 128, 128, WindowFrame::None, Drawn::All},
        {"nothing changed again", {a}, 128, 128, WindowFrame::None, Drawn::Nothing},
        {"a moves off the pixel grid", {a2}, 128, 128},
        {"b appears", {a2, b}, 128, 128},
        {"the window grows", {a2, b}, 160, 144, WindowFrame::None, Drawn::All},
        {"idle at the new size", {a2, b}, 160, 144, WindowFrame::None, Drawn::All},
        {"a moves back", {a, b}, 160, 144},
        {"hidden and shown again", {a, b}, 160, 144, WindowFrame::HideShow, Drawn::All},
        {"after the exposure, b goes", {a}, 160, 144, WindowFrame::None, Drawn::All},
        {"a moves again", {a2}, 160, 144},
        {"shrunk, its events not read yet", {a2}, 128, 128, WindowFrame::ResizeUnread, Drawn::All},
        {"the resize's events read", {a2}, 128, 128, WindowFrame::None, Drawn::All},
        {"b comes back", {a2, b}, 128, 128, WindowFrame::None, Drawn::All},
        {"b moves", {a2, {2, 30, 40, 12, 6}}, 128, 128},
        {"nothing changed at the end", {a2, {2, 30, 40, 12, 6}}, 128, 128, WindowFrame::None, Drawn::Nothing},
    };
    std::vector<std::vector<uint8_t>> partial;
    bool kept = false;
    for (const WindowFrame& f : frames) {
        SCOPED_TRACE(f.what);
        partial.push_back(draw(f));
        if (partial.size() == 1) kept = window->keepsLastFrame();
        const Drawn expected = kept ? f.drawn : Drawn::All;
        EXPECT_STREQ(name(drawnBy(renderer->lastDamage())), name(expected));
    }
    // The same frames drawn in full each time.
    renderer->setDamageRedraw(false);
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(frames[i].what);
        const std::vector<uint8_t> full = draw(frames[i]);
        ASSERT_EQ(full.size(), partial[i].size());
        EXPECT_LE(largestDifference(full, partial[i]), 1) << "within 1/255 of the full redraw";
    }
    if (!kept)
        GTEST_SKIP() << "this display's swap does not keep the back buffer: every frame was drawn in full";
}

}  // namespace
}  // namespace sprig
