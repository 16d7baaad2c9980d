// Stage 4 washing, frame by frame: the 21 lather bubbles swelling and rocking, the water drops
// running down and the shower rinsing under a finger that goes back and forth across the face.
//
// Counters, in milliseconds (median_ms, worst_ms):
// CPU: the engine's own cost of a frame (actions, schedules, touch handling with the rinse's box
// tests, traversal and batch building) with a device that discards the batches, so the rasteriser
// is excluded. Printed as median and worst over 600 frames.
// GL: the same frames drawn at 640 x 960 on the machine's GL (llvmpipe here), each waited for by
// reading back a pixel. Run with LP_NUM_THREADS=4 for the figure the goal is set for.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AppDelegate.h"
#include "BenchSupport.h"
#include "Playarea4.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Sprig.h"

namespace {

using namespace bench;

// The kit's tool buttons once the kit has opened (world points): soap, shower.
constexpr sprig::Vec2 kSoapButton{160 - 130 * 320.0f / 768, 240 - 430 * 480.0f / 1024};
constexpr sprig::Vec2 kShowerButton{160 - 10 * 320.0f / 768, 240 - 430 * 480.0f / 1024};

void tap(sprig::Director& d, sprig::Vec2 at) {
    d.queueTouch(sprig::TouchPhase::Began, 0, at);
    d.mainLoop(false);
    d.queueTouch(sprig::TouchPhase::Ended, 0, at);
    for (int i = 0; i < 30; ++i) d.mainLoop(false);
}

// A point of a back-and-forth path over the face, frame i of a stroke.
sprig::Vec2 across(int i, float lift) {
    return {40 + 240 * std::fabs(std::sin(i * 0.03f)), lift + 150 + 200 * std::fabs(std::sin(i * 0.0071f))};
}

// Stage 4 with character 1: the soap lathers the face for 900 frames, then 600 frames of the
// shower rinsing are measured.
Figures run(sprig::Renderer& renderer, bool waitForGl) {
    sprig::Director& d = sprig::Director::instance();
    useRenderer(renderer);
    var_select_char = 1;
    d.runWithScene(Playarea4::scene());
    for (int i = 0; i < 120; ++i) d.mainLoop(false);  // the kit opens, the food button arrives

    tap(d, kSoapButton);
    d.queueTouch(sprig::TouchPhase::Began, 0, across(0, 0));
    for (int i = 1; i < 900; ++i) {
        d.queueTouch(sprig::TouchPhase::Moved, 0, across(i, 0));
        d.mainLoop(false);
    }
    d.queueTouch(sprig::TouchPhase::Ended, 0, across(900, 0));
    for (int i = 0; i < 30; ++i) d.mainLoop(false);

    tap(d, kShowerButton);
    // The water falls up and to the right of the finger, so the finger stays lower.
    d.queueTouch(sprig::TouchPhase::Began, 0, across(0, -120));
    std::vector<double> ms;
    for (int i = 1; i <= 600; ++i) {
        d.queueTouch(sprig::TouchPhase::Moved, 0, across(i, -120));
        ms.push_back(timedFrame(waitForGl));
    }
    d.queueTouch(sprig::TouchPhase::Ended, 0, across(600, -120));
    d.mainLoop(false);
    closeScene();
    return figures(ms);
}

// One iteration is the whole run; the figures are counters (milliseconds).
void BM_Stage4RinseEngineCpu(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        sprig::Renderer cpuOnly(std::make_unique<DiscardDevice>());
        Figures cpu = run(cpuOnly, false);
        state.counters["median_ms"] = cpu.median;
        state.counters["worst_ms"] = cpu.worst;
        state.counters["quads"] = cpuOnly.stats().quads / 600.0;
        sprig::TextureCache::instance().removeAllTextures();
    }
}
BENCHMARK(BM_Stage4RinseEngineCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Stage4RinseGlFrame(benchmark::State& state) {
    setUp();
    auto ctx = glContextOrSkip(state);
    if (!ctx) return;
    for (auto _ : state) {
        sprig::Renderer gl(sprig::createGlesDevice(ctx->screenTarget()));
        Figures frame = run(gl, true);
        state.counters["median_ms"] = frame.median;
        state.counters["worst_ms"] = frame.worst;
        sprig::TextureCache::instance().removeAllTextures();  // before the device goes
    }
}
BENCHMARK(BM_Stage4RinseGlFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
