// Each stage (1 to 4) with the character idling and a finger dragging across its face, frame by
// frame, for each of the four characters (the arguments: stage, character).
//
// Counters, in milliseconds (median_ms, worst_ms):
// CPU: the engine's own cost of a frame (actions, schedules, touch handling, traversal and batch
// building) with a device that discards the batches, so the rasteriser is excluded. Printed as
// median and worst over 600 frames.
// GL: the same frames drawn at 640 x 960 on the machine's GL (llvmpipe here), each waited for by
// reading back a pixel. The goal (60 frames a second) is for LP_NUM_THREADS=2.
// "screens" is the area the frame's triangles cover, in whole screens; rawfill_ms is the median
// time of filling that many screens with one opaque picture in as few draws as possible, the
// rasteriser's floor for that much blending; rawfill_split_ms the same area in as many draws as
// the stage frame makes ("draws"), so the two differ by what merging draws (an atlas) could save.
// The floors (floor_opaque_screen_ms, floor_clear_ms, floor_memcpy_ms) are measured in the same
// run; opaque_screens_x is the median frame in opaque screens. BM_StageGlIdle: the same figures
// with no finger down, and what a redraw of only the changed pixels would have to draw at best:
// changed_pixels is the share of the screen's pixels that differ from the frame before, and
// changed_tiles16 the share of the screen in 16 x 16 tiles holding one of them (both the median
// over 60 frames read back whole after the timed ones).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "AppDelegate.h"
#include "BenchSupport.h"
#include "ScenePictures.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Sprig.h"

namespace {

using namespace bench;

// Adds up the pixels a device is asked to fill (the screen is kPixelsPerPoint^2 pixels a point).
constexpr double kPixelsPerPoint = 2.0;

double triangleArea(const sprig::Vertex* v, const uint16_t* idx, int ni) {
    double a = 0;
    for (int k = 0; k + 2 < ni; k += 3) {
        const sprig::Vertex &p = v[idx[k]], &q = v[idx[k + 1]], &r = v[idx[k + 2]];
        a += std::fabs(double(q.x - p.x) * (r.y - p.y) - double(r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a * kPixelsPerPoint * kPixelsPerPoint;
}

// Forwards to the real device, counting the pixels drawn to the screen.
class CoverageDevice : public sprig::GpuDevice {
public:
    explicit CoverageDevice(std::unique_ptr<sprig::GpuDevice> d) : m_d(std::move(d)) {}
    double pixels = 0;
    uint32_t createTexture(int w, int h, const uint8_t* p) override { return m_d->createTexture(w, h, p); }
    void updateTexture(uint32_t t, int w, int h, const uint8_t* p) override {
        m_d->updateTexture(t, w, h, p);
    }
    void updateTextureRect(uint32_t t, int x, int y, int w, int h, const uint8_t* p) override {
        m_d->updateTextureRect(t, x, y, w, h, p);
    }
    void destroyTexture(uint32_t t) override { m_d->destroyTexture(t); }
    uint32_t createTarget(int w, int h, uint32_t* tex) override { return m_d->createTarget(w, h, tex); }
    void destroyTarget(uint32_t t) override { m_d->destroyTarget(t); }
    void bindTarget(uint32_t t, int vx, int vy, int vw, int vh) override {
        m_d->bindTarget(t, vx, vy, vw, vh);
    }
    void setProjection(const float* m) override { m_d->setProjection(m); }
    void clear(sprig::Color4F c) override { m_d->clear(c); }
    void draw(uint32_t tex, sprig::BlendFunc b, const sprig::Vertex* v, int nv, const uint16_t* idx,
              int ni) override {
        pixels += triangleArea(v, idx, ni);
        m_d->draw(tex, b, v, nv, idx, ni);
    }
    void drawList(const sprig::Vertex* v, int nv, const uint16_t* idx, int ni, const sprig::DrawRange* r,
                  int nr) override {
        for (int i = 0; i < nr; ++i)
            pixels += triangleArea(v + r[i].firstVertex, idx + r[i].firstIndex, r[i].indexCount);
        m_d->drawList(v, nv, idx, ni, r, nr);
    }
    void readPixels(int x, int y, int w, int h, uint8_t* out) override { m_d->readPixels(x, y, w, h, out); }
    void endFrame() override { m_d->endFrame(); }
    bool screenKeepsPixels() const override { return m_d->screenKeepsPixels(); }
    void setScissor(bool on, int x, int y, int w, int h) override { m_d->setScissor(on, x, y, w, h); }

private:
    std::unique_ptr<sprig::GpuDevice> m_d;
};

constexpr int kFrames = 600;

// The share of the screen a frame drew again (its damage), summed over a run's frames.
double damagedScreens(const sprig::Renderer& r) {
    double a = 0;
    for (const sprig::PixelRect& d : r.lastDamage()) a += double(d.w) * d.h;
    return a / (640.0 * 960.0);
}

double s_damaged = 0;  // screens drawn again over the last run

// 600 frames of a stage with a character, a finger going back and forth across the face.
Figures run(sprig::Renderer& renderer, bool waitForGl, int stage, int character) {
    sprig::Director& d = sprig::Director::instance();
    useRenderer(renderer);
    var_select_char = character;
    // The stage's pictures decoded ahead, as the story card has them decoded before stage 1.
    ScenePictures::prefetch("Playarea" + std::to_string(stage), character);
    sprig::TextureCache::instance().finishPrefetch();
    d.runWithScene(sceneOf(stage));
    // The kit opens, the food button arrives; the last of these frames is the scene's first drawn
    // (its pictures placed and uploaded: a scene change's cost, which scene_change_bench measures).
    for (int i = 0; i < 120; ++i) d.mainLoop(i == 119);
    std::vector<double> ms;
    d.queueTouch(sprig::TouchPhase::Began, 0, {100, 260});
    s_damaged = 0;
    for (int i = 0; i < kFrames; ++i) {
        float x = 100 + 120 * std::fabs(std::sin(i * 0.05f));
        d.queueTouch(sprig::TouchPhase::Moved, 0, {x, 260 + 20 * std::sin(i * 0.11f)});
        ms.push_back(timedFrame(waitForGl));
        s_damaged += damagedScreens(renderer);
    }
    d.queueTouch(sprig::TouchPhase::Ended, 0, {100, 260});
    d.mainLoop(false);
    closeScene();
    return figures(ms);
}

// One iteration is the whole 600-frame run; the figures are counters (milliseconds).
void BM_StageEngineCpu(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        sprig::Renderer cpuOnly(std::make_unique<DiscardDevice>());
        Figures cpu = run(cpuOnly, false, int(state.range(0)), int(state.range(1)));
        state.counters["median_ms"] = cpu.median;
        state.counters["worst_ms"] = cpu.worst;
        state.counters["quads"] = cpuOnly.stats().quads / double(kFrames);
        sprig::TextureCache::instance().removeAllTextures();
    }
}
BENCHMARK(BM_StageEngineCpu)
    ->ArgsProduct({{1, 2, 3, 4}, {1, 2, 3, 4}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Median time of filling `screens` screens with an opaque picture, blended: in one draw a screen
// when draws is 0, else in that many strips that alternate between two pictures, one draw each
// (the draw count of a stage frame: what merging its draws could save at most).
double rawFill(sprig::Renderer& renderer, double screens, int draws) {
    sprig::RefPtr<sprig::Texture> tex[2];
    for (int k = 0; k < 2; ++k) {
        sprig::Image img;
        img.width = 768;
        img.height = 1024;
        img.premultiplied = true;
        img.rgba.resize(size_t(img.width) * img.height * 4);
        for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = (i % 4 == 3) ? 255 : uint8_t(i * (7 + k));
        tex[k] = sprig::Texture::create(std::move(img));
    }
    const float w = 320, h = 480;
    // Strips of whole screens' width, stacked screen after screen.
    const int strips = draws > 0 ? draws : int(std::ceil(screens));
    const double stripScreens = screens / strips;
    std::vector<double> ms;
    uint8_t px[4];
    for (int frame = 0; frame < 60; ++frame) {
        auto t0 = Clock::now();
        renderer.beginTarget(0, 0, 0, 640, 960, w, h);
        renderer.clear({0, 0, 0, 1});
        double at = 0;  // in screens
        for (int k = 0; k < strips; ++k) {
            double from = at, to = at + stripScreens;
            at = to;
            while (from < to - 1e-9) {
                const double screen = std::floor(from + 1e-9), end = std::min(to, screen + 1);
                const float y0 = h * float(from - screen), y1 = h * float(end - screen);
                const sprig::Vertex q[4] = {{0, y0, 0, 1 - y0 / h, 255, 255, 255, 255},
                                            {w, y0, 1, 1 - y0 / h, 255, 255, 255, 255},
                                            {0, y1, 0, 1 - y1 / h, 255, 255, 255, 255},
                                            {w, y1, 1, 1 - y1 / h, 255, 255, 255, 255}};
                renderer.drawQuad(tex[draws > 0 ? k % 2 : 0], sprig::BlendFunc::premultiplied(), q);
                from = end;
            }
        }
        renderer.endTarget();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    tex[0] = tex[1] = nullptr;
    sprig::AutoreleasePool::instance().drain();
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The floors of a frame on this GL, each the median of 60 waited-for frames at 640 x 960: one
// opaque screen (the frame's clear and one full-screen textured quad with blending off: the least
// a frame that shows a full-screen picture can cost), a clear alone, and memory bandwidth (one
// screen's bytes copied by the CPU, the least any way of producing a frame can cost).
struct Floors {
    double opaqueScreen, clear, memcpy;
};

Floors floors(sprig::Renderer& renderer) {
    sprig::Image img;
    img.width = 640;
    img.height = 960;
    img.premultiplied = true;
    img.rgba.resize(size_t(img.width) * img.height * 4);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = (i % 4 == 3) ? 255 : uint8_t(i * 7);
    sprig::RefPtr<sprig::Texture> tex = sprig::Texture::create(img);
    const float w = 320, h = 480;
    const sprig::Vertex q[4] = {{0, 0, 0, 1, 255, 255, 255, 255},
                                {w, 0, 1, 1, 255, 255, 255, 255},
                                {0, h, 0, 0, 255, 255, 255, 255},
                                {w, h, 1, 0, 255, 255, 255, 255}};
    auto median = [&](bool quad) {
        std::vector<double> ms;
        uint8_t px[4];
        for (int frame = 0; frame < 60; ++frame) {
            auto t0 = Clock::now();
            renderer.beginTarget(0, 0, 0, 640, 960, w, h);
            renderer.clear({0, 0, 0, 1});
            if (quad) renderer.drawQuad(tex.get(), sprig::Renderer::kBlendOff, q);
            renderer.endTarget();
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        return figures(ms).median;
    };
    Floors f{};
    f.opaqueScreen = median(true);
    f.clear = median(false);
    std::vector<uint8_t> to(img.rgba.size());
    std::vector<double> ms;
    for (int i = 0; i < 60; ++i) {
        auto t0 = Clock::now();
        std::memcpy(to.data(), img.rgba.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    f.memcpy = figures(ms).median;
    tex = nullptr;
    sprig::AutoreleasePool::instance().drain();
    return f;
}

void putFloors(benchmark::State& state, sprig::Renderer& gl, double medianMs) {
    sprig::Renderer::setCurrent(&gl);
    const Floors f = floors(gl);
    state.counters["floor_opaque_screen_ms"] = f.opaqueScreen;
    state.counters["floor_clear_ms"] = f.clear;
    state.counters["floor_memcpy_ms"] = f.memcpy;
    state.counters["opaque_screens_x"] = medianMs / f.opaqueScreen;
}

void BM_StageGlFrame(benchmark::State& state) {
    setUp();
    auto ctx = glContextOrSkip(state);
    if (!ctx) return;
    for (auto _ : state) {
        auto device = std::make_unique<CoverageDevice>(sprig::createGlesDevice(ctx->screenTarget()));
        CoverageDevice* coverage = device.get();
        sprig::Renderer gl(std::move(device));
        Figures frame = run(gl, true, int(state.range(0)), int(state.range(1)));
        const double screens = coverage->pixels / double(kFrames) / (640.0 * 960.0);
        state.counters["median_ms"] = frame.median;
        state.counters["worst_ms"] = frame.worst;
        state.counters["screens"] = screens;
        sprig::Renderer::setCurrent(&gl);
        const int draws = int(std::lround(gl.stats().drawCalls / double(kFrames)));
        state.counters["draws"] = draws;
        state.counters["rawfill_ms"] = rawFill(gl, screens, 0);
        state.counters["rawfill_split_ms"] = rawFill(gl, screens, draws);
        state.counters["damaged_screens"] = s_damaged / kFrames;
        putFloors(state, gl, frame.median);
        sprig::Renderer::setCurrent(nullptr);
        sprig::TextureCache::instance().removeAllTextures();  // before the device goes
    }
}
BENCHMARK(BM_StageGlFrame)
    ->ArgsProduct({{1, 2, 3, 4}, {1, 2, 3, 4}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Each stage with character 1 idling, no finger down: 300 frames after the kit has opened.
void BM_StageGlIdle(benchmark::State& state) {
    setUp();
    auto ctx = glContextOrSkip(state);
    if (!ctx) return;
    for (auto _ : state) {
        sprig::Renderer gl(sprig::createGlesDevice(ctx->screenTarget()));
        sprig::Director& d = sprig::Director::instance();
        useRenderer(gl);
        var_select_char = 1;
        d.runWithScene(sceneOf(int(state.range(0))));
        for (int i = 0; i < 120; ++i) d.mainLoop(i == 119);  // the first drawn frame is not timed
        std::vector<double> ms;
        double damaged = 0;
        for (int i = 0; i < 300; ++i) {
            ms.push_back(timedFrame(true));
            damaged += damagedScreens(gl);
        }
        state.counters["damaged_screens"] = damaged / 300;
        // The pixels that really change, frame to frame.
        constexpr int kW = 640, kH = 960, kTile = 16;
        std::vector<uint8_t> before(size_t(kW) * kH * 4), now(before.size());
        d.mainLoop(true);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, before.data());
        std::vector<double> pixels, tiles;
        for (int i = 0; i < 60; ++i) {
            d.mainLoop(true);
            glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, now.data());
            std::vector<uint8_t> tileChanged(size_t(kW / kTile) * (kH / kTile), 0);
            size_t changed = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const size_t o = (size_t(y) * kW + x) * 4;
                    if (std::memcmp(&now[o], &before[o], 4) == 0) continue;
                    ++changed;
                    tileChanged[size_t(y / kTile) * (kW / kTile) + x / kTile] = 1;
                }
            pixels.push_back(double(changed) / (double(kW) * kH));
            tiles.push_back(double(std::count(tileChanged.begin(), tileChanged.end(), 1)) /
                            double(tileChanged.size()));
            before.swap(now);
        }
        state.counters["changed_pixels"] = figures(pixels).median;
        state.counters["changed_tiles16"] = figures(tiles).median;
        closeScene();
        const Figures frame = figures(ms);
        state.counters["median_ms"] = frame.median;
        state.counters["worst_ms"] = frame.worst;
        putFloors(state, gl, frame.median);
        sprig::Renderer::setCurrent(nullptr);
        sprig::TextureCache::instance().removeAllTextures();
    }
}
BENCHMARK(BM_StageGlIdle)->DenseRange(1, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
