// Fill cost of a real title frame (full-window background, sparkles, title, buttons) at
// 640 x 960 on whatever GL the machine has (llvmpipe here). Each iteration steps one frame and
// draws it, then reads back one pixel so the time includes the rasteriser. "CPU" is the main
// thread's share: update, traversal and batch building.
// Run with LP_NUM_THREADS=2 and 4 to see how the software rasteriser scales.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "AppDelegate.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Sprig.h"

namespace {

void BM_TitleFrame(benchmark::State& state) {
    auto ctx = sprig::createHeadlessContext(640, 960);
    if (!ctx) {
        state.SkipWithError("no GL context");
        return;
    }
    sprig::Renderer renderer(sprig::createGlesDevice(ctx->screenTarget()));
    sprig::Renderer::setCurrent(&renderer);
    sprig::FileUtils::instance().setAssetRoot(MT_ASSET_DIR);
    sprig::EventLog::instance().setSink([](const std::string&) {});
    sprig::Director& d = sprig::Director::instance();
    d.setFrameSize(640, 960);
    d.setRendererFactory([&] { return &renderer; });
    AppDelegate app;
    app.applicationDidFinishLaunching();
    for (int i = 0; i < 150; ++i) d.mainLoop(false);  // let the title settle and the sparkles fill
    uint8_t px[4];
    for (auto _ : state) {
        d.mainLoop(true);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        benchmark::DoNotOptimize(px[0]);
    }
    state.counters["draws"] = renderer.stats().drawCalls / double(state.iterations());
    sprig::Director::reset();
    sprig::Renderer::setCurrent(nullptr);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
