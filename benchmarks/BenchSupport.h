// What the scene benchmarks share: a device that accepts everything and draws nothing (for the
// engine's own CPU cost of a frame), the director set up as the headless game runs it, a renderer
// put in and taken out around a run, the median and worst of a run's frame times, and the scenes
// they draw.
#pragma once
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Design.h"
#include "HelloWorld.h"
#include "Playarea1.h"
#include "Playarea2.h"
#include "Playarea3.h"
#include "Playarea4.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Sprig.h"

namespace bench {

class DiscardDevice : public sprig::GpuDevice {
public:
    uint32_t createTexture(int, int, const uint8_t*) override { return ++m_next; }
    void updateTexture(uint32_t, int, int, const uint8_t*) override {}
    void updateTextureRect(uint32_t, int, int, int, int, const uint8_t*) override {}
    void destroyTexture(uint32_t) override {}
    uint32_t createTarget(int, int, uint32_t* tex) override {
        *tex = ++m_next;
        return ++m_next;
    }
    void destroyTarget(uint32_t) override {}
    void bindTarget(uint32_t, int, int, int, int) override {}
    void setProjection(const float*) override {}
    void clear(sprig::Color4F) override {}
    void draw(uint32_t, sprig::BlendFunc, const sprig::Vertex*, int, const uint16_t*, int) override {}
    void readPixels(int, int, int w, int h, uint8_t* out) override { std::fill(out, out + 4 * w * h, 0); }

private:
    uint32_t m_next = 0;
};

using Clock = std::chrono::steady_clock;

// Generated assets, a silent event log, a 640 x 960 frame on the 320 x 480 design resolution.
inline void setUp() {
    sprig::FileUtils::instance().setAssetRoot(MT_ASSET_DIR);
    sprig::EventLog::instance().setSink([](const std::string&) {});
    sprig::Director& d = sprig::Director::instance();
    d.setFrameSize(640, 960);
    d.setDesignResolution(320, 480);
}

// The director draws with renderer until closeScene().
inline void useRenderer(sprig::Renderer& renderer) {
    sprig::Director::instance().setRendererFactory([&] { return &renderer; });
    sprig::Renderer::setCurrent(&renderer);
}

inline void closeScene() {
    sprig::Director::reset();
    sprig::Renderer::setCurrent(nullptr);
}

// Frame times in milliseconds.
struct Figures {
    double median, worst;
};

inline Figures figures(std::vector<double> ms) {
    if (ms.empty()) return {0, 0};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// One frame of the director, in milliseconds; with waitForGl until the GPU has drawn it, not only
// queued it (reading a pixel back waits for the raster).
inline double timedFrame(bool waitForGl) {
    uint8_t px[4];
    auto t0 = Clock::now();
    sprig::Director::instance().mainLoop(true);
    if (waitForGl) glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The headless GL context of a 640 x 960 frame, or null with the benchmark marked skipped.
inline std::unique_ptr<sprig::GraphicsContext> glContextOrSkip(benchmark::State& state) {
    auto ctx = sprig::createHeadlessContext(640, 960);
    if (!ctx) state.SkipWithError("no GL context");
    return ctx;
}

// 0: the title, 1 to 4: the stages, 5: the paint scene.
inline sprig::Scene* sceneOf(int n) {
    switch (n) {
        case 0:
            return HelloWorld::scene();
        case 1:
            return Playarea1::scene();
        case 2:
            return Playarea2::scene();
        case 3:
            return Playarea3::scene();
        case 4:
            return Playarea4::scene();
        default:
            return Design::scene();
    }
}

}  // namespace bench
