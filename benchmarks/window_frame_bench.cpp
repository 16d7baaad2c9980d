// Frames of a scene in a real window (an SDL window, 640 x 960, no vsync): character 1 idling with
// no finger down, then a finger dragging back and forth across the face, each frame timed from
// the start of its step to the end of its buffer swap, as a player sees it. The arguments: the
// scene (0: the title, 1 to 4: the stages, 5: the paint scene) and damage redraw (1: on, where
// the window keeps its last frame; 0: every frame drawn in full). scripts/bench.sh runs it on a virtual X
// display (Xvfb); without a display it is skipped.
//
// Counters: idle_ms and drag_ms, the median frame of each part (idle_worst_ms, drag_worst_ms the
// worst); idle_screens and drag_screens, the share of the screen a frame drew on average (its
// damage); keeps, 1 where the window said it keeps its last frame. SDL_VIDEO_X11_FORCE_EGL=0 in
// the environment keeps an X11 window on GLX, whose swap keeps nothing: every frame in full.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BenchSupport.h"
#include "desktop/SdlWindow.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Sprig.h"

namespace {

using namespace bench;

constexpr int kFrames = 300;

double damagedScreens(const sprig::Renderer& r, const sprig::Window& w) {
    double a = 0;
    for (const sprig::PixelRect& d : r.lastDamage()) a += double(d.w) * d.h;
    return a / (double(w.pixelWidth()) * w.pixelHeight());
}

void BM_WindowFrames(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (scripts/bench.sh starts Xvfb)");
        return;
    }
    setUp();
    for (auto _ : state) {
        sprig::WindowSettings settings;
        settings.title = "Mellowtusk benchmark";
        settings.vsync = false;  // the frame's own cost, not the display's pace
        std::string why;
        std::unique_ptr<sprig::Window> window = sprig::createSdlWindow(settings, why);
        if (!window) {
            state.SkipWithError(("no window: " + why).c_str());
            return;
        }
        sprig::Director& d = sprig::Director::instance();
        d.setFrameSize(window->pixelWidth(), window->pixelHeight());
        sprig::Renderer gl(sprig::createGlesDevice(*window));
        gl.setDamageRedraw(state.range(1) != 0);
        useRenderer(gl);
        var_select_char = 1;
        d.runWithScene(sceneOf(int(state.range(0))));
        sprig::WindowEvent e;
        auto frame = [&] {
            auto t0 = Clock::now();
            while (window->pollEvent(e)) {
            }
            d.mainLoop(true);
            window->present();
            return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        };
        for (int i = 0; i < 120; ++i) frame();  // the kit opens, the food button arrives
        state.counters["keeps"] = window->keepsLastFrame() ? 1 : 0;
        std::vector<double> idle, drag;
        double idleScreens = 0, dragScreens = 0;
        for (int i = 0; i < kFrames; ++i) {
            idle.push_back(frame());
            idleScreens += damagedScreens(gl, *window);
        }
        d.queueTouch(sprig::TouchPhase::Began, 0, {100, 260});
        for (int i = 0; i < kFrames; ++i) {
            float x = 100 + 120 * std::fabs(std::sin(i * 0.05f));
            d.queueTouch(sprig::TouchPhase::Moved, 0, {x, 260 + 20 * std::sin(i * 0.11f)});
            drag.push_back(frame());
            dragScreens += damagedScreens(gl, *window);
        }
        d.queueTouch(sprig::TouchPhase::Ended, 0, {100, 260});
        frame();
        const Figures i = figures(idle), g = figures(drag);
        state.counters["idle_ms"] = i.median;
        state.counters["idle_worst_ms"] = i.worst;
        state.counters["drag_ms"] = g.median;
        state.counters["drag_worst_ms"] = g.worst;
        state.counters["idle_screens"] = idleScreens / kFrames;
        state.counters["drag_screens"] = dragScreens / kFrames;
        closeScene();
        sprig::TextureCache::instance().removeAllTextures();  // before the device goes
    }
}
BENCHMARK(BM_WindowFrames)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
