// The paint scene's drawing costs.
//
// BM_StrokeEngineCpu: one move event 480 points long (481 stamps, one canvas pass) with a device
// that discards the batches: the engine's own cost of a stroke.
// BM_StrokeGl: the same stroke on the machine's GL (llvmpipe here) in a 640 x 960 context, waited
// for by reading back a pixel of the canvas.
// BM_StrokeCairo/0 and /1: Cairo compositing the same 481 tinted stamps into a canvas of the same
// size in the same run, the brush scaled once into an A8 mask, at subpixel (0) and whole-pixel (1)
// positions: the peers of the two above.
// BM_FrameWith50Stickers: the scene's frame at 640 x 960 with 50 stickers on the picture
// (counters median_ms and worst_ms over 120 frames; engine_cpu_ms is the same with the discarding
// device).
// BM_StickerCycles: 1,000 / 4,000 / 8,000 cycles of dropping a sticker and dragging over the
// dropped ones (touches handed to the scene directly, no frames drawn), without and with the clear
// tab every 500 cycles.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AppDelegate.h"
#include "BenchSupport.h"
#include "Design.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Sprig.h"

namespace {

using bench::Clock;
using bench::DiscardDevice;
constexpr float kStroke = 480;
const sprig::Vec2 kFrom{20, 20}, kTo{20 + kStroke * 0.6f, 20 + kStroke * 0.8f};  // 480 points apart

void setUp() {
    bench::setUp();
    sprig::FileUtils::instance().setWritablePath("/nonexistent-paint-bench/");
}

// The paint scene running on renderer, settled.
Design* openScene(sprig::Renderer& renderer) {
    sprig::Director& d = sprig::Director::instance();
    bench::useRenderer(renderer);
    sprig::Scene* s = Design::scene();
    d.runWithScene(s);
    for (int i = 0; i < 5; ++i) d.mainLoop(false);
    return dynamic_cast<Design*>(s->children().front());
}

using bench::closeScene;
using bench::glContextOrSkip;
using bench::timedFrame;

void BM_StrokeEngineCpu(benchmark::State& state) {
    setUp();
    sprig::Renderer cpuOnly(std::make_unique<DiscardDevice>());
    Design* design = openScene(cpuOnly);
    for (auto _ : state) design->strokeSegment(kTo, kFrom);
    state.counters["stamps"] = kStroke + 1;
    closeScene();
}
BENCHMARK(BM_StrokeEngineCpu)->Unit(benchmark::kMillisecond);

void BM_StrokeGl(benchmark::State& state) {
    setUp();
    auto ctx = glContextOrSkip(state);
    if (!ctx) return;
    {
        sprig::Renderer gl(sprig::createGlesDevice(ctx->screenTarget()));
        Design* design = openScene(gl);
        for (auto _ : state) {
            design->strokeSegment(kTo, kFrom);
            uint8_t px[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);  // waits for the pass
        }
        state.counters["stamps"] = kStroke + 1;
        closeScene();
    }
}
BENCHMARK(BM_StrokeGl)->Unit(benchmark::kMillisecond);

// The same stamps done the way a careful Cairo program would: the brush scaled once, as the scene
// scales it, into an A8 mask, then each stamp one cairo_mask_surface of that mask in its colour
// over the canvas. Argument 0 stamps at the stroke's own (subpixel) positions, so every stamp is
// resampled; argument 1 rounds them to whole pixels, Cairo's fastest path (a plain mask blit).
void BM_StrokeCairo(benchmark::State& state) {
    const bool wholePixels = state.range(0) == 1;
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 480);
    cairo_surface_t* brush = cairo_image_surface_create_from_png(MT_ASSET_DIR "/Main_Brush_1.png");
    if (cairo_surface_status(brush) != CAIRO_STATUS_SUCCESS) {
        state.SkipWithError("no brush picture");
        cairo_surface_destroy(canvas);
        cairo_surface_destroy(brush);
        return;
    }
    const double sx = 320.0 / 768, sy = 480.0 / 1024;
    const double bw = cairo_image_surface_get_width(brush), bh = cairo_image_surface_get_height(brush);
    const int mw = int(std::ceil(bw * sx)), mh = int(std::ceil(bh * sy));
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
    {
        cairo_t* m = cairo_create(mask);
        cairo_scale(m, sx, sy);
        cairo_set_source_surface(m, brush, 0, 0);
        cairo_paint(m);
        cairo_destroy(m);
    }
    cairo_t* cr = cairo_create(canvas);
    for (auto _ : state) {
        const double d = kStroke;
        int colour = 0;
        for (int k = int(d); k >= 0; --k) {
            const double t = k / d;
            double x = kTo.x + (kFrom.x - kTo.x) * t - mw / 2.0;
            double y = 480 - (kTo.y + (kFrom.y - kTo.y) * t) - mh / 2.0;
            if (wholePixels) x = std::round(x), y = std::round(y);
            cairo_set_source_rgb(cr, 1, 0, (colour++ % 256) / 255.0);
            cairo_mask_surface(cr, mask, x, y);
        }
        cairo_surface_flush(canvas);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(canvas));
    }
    state.counters["stamps"] = kStroke + 1;
    state.SetLabel(wholePixels ? "A8 mask, whole pixels" : "A8 mask, subpixel");
    cairo_destroy(cr);
    cairo_surface_destroy(mask);
    cairo_surface_destroy(brush);
    cairo_surface_destroy(canvas);
}
BENCHMARK(BM_StrokeCairo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct Figures {
    double median, worst;
};

Figures stickerFrames(sprig::Renderer& renderer, bool waitForGl) {
    Design* design = openScene(renderer);
    for (int i = 0; i < 50; ++i) {
        sprig::RefPtr<sprig::MenuItem> item = sprig::MenuItem::create(nullptr, nullptr);
        item->setTag(3001 + i % 10);
        getposX = float(20 + (i * 37) % 280);
        getposY = float(160 + (i * 53) % 300);
        design->Buttons_Menu_Touch(item.get());
    }
    std::vector<double> ms;
    for (int i = 0; i < 120; ++i) {
        ms.push_back(timedFrame(waitForGl));
    }
    closeScene();
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void BM_FrameWith50Stickers(benchmark::State& state) {
    setUp();
    auto ctx = glContextOrSkip(state);
    if (!ctx) return;
    for (auto _ : state) {
        Figures cpu;
        {
            sprig::Renderer cpuOnly(std::make_unique<DiscardDevice>());
            cpu = stickerFrames(cpuOnly, false);
        }
        sprig::Renderer gl(sprig::createGlesDevice(ctx->screenTarget()));
        Figures frame = stickerFrames(gl, true);
        state.counters["median_ms"] = frame.median;
        state.counters["worst_ms"] = frame.worst;
        state.counters["engine_cpu_ms"] = cpu.median;
    }
}
BENCHMARK(BM_FrameWith50Stickers)->Iterations(1)->Unit(benchmark::kMillisecond);

// N cycles of dropping a sticker and dragging on the picture (a touch began, three moves and an
// end, all where the dropped stickers lie), with every 500th cycle tapping the clear tab when the
// second argument is 1: the touches' cost against the stickers a session has dropped.
void BM_StickerCycles(benchmark::State& state) {
    setUp();
    const int cycles = int(state.range(0));
    const bool clears = state.range(1) != 0;
    sprig::Renderer cpuOnly(std::make_unique<DiscardDevice>());
    for (auto _ : state) {
        state.PauseTiming();
        Design* design = openScene(cpuOnly);
        sprig::RefPtr<sprig::MenuItem> item = sprig::MenuItem::create(nullptr, nullptr);
        sprig::RefPtr<sprig::MenuItem> clear = sprig::MenuItem::create(nullptr, nullptr);
        clear->setTag(105);
        const sprig::Vec2 rest{154, 211};
        state.ResumeTiming();
        for (int i = 0; i < cycles; ++i) {
            item->setTag(3001 + i % 10);
            getposX = 48;
            getposY = 89;
            design->Buttons_Menu_Touch(item.get());
            sprig::RefPtr<sprig::Touch> t = sprig::Touch::create(0, rest);
            const sprig::TouchSet set{t.get()};
            design->touchesBegan(set, nullptr);
            for (int m = 1; m <= 3; ++m) {
                t->moveTo(rest + sprig::Vec2{15.0f * float(m), 30.0f * float(m)});
                design->touchesMoved(set, nullptr);
            }
            design->touchesEnded(set, nullptr);
            if (clears && i % 500 == 499) design->Scrolling_Menu_Touch(clear.get());
        }
        state.PauseTiming();
        closeScene();
        state.ResumeTiming();
    }
    state.counters["cycles"] = cycles;
}
BENCHMARK(BM_StickerCycles)
    ->ArgsProduct({{1000, 4000, 8000}, {0, 1}})
    ->ArgNames({"cycles", "clears"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
