// Stage 1 with the character idling and a finger dragging across its face, frame by frame.
//
// CPU: the engine's own cost of a frame (actions, schedules, touch handling, traversal and batch
// building) with a device that discards the batches, so the rasteriser is excluded. Printed as
// median and worst over 600 frames.
// GL: the same frames drawn at 640 x 960 on the machine's GL (llvmpipe here), each waited for by
// reading back a pixel. Run with LP_NUM_THREADS=4 for the figure the goal is set for.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "AppDelegate.h"
#include "Playarea1.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Sprig.h"

namespace {

// Accepts everything and draws nothing.
class DiscardDevice : public sprig::GpuDevice {
public:
    uint32_t createTexture(int, int, const uint8_t*) override { return ++m_next; }
    void updateTexture(uint32_t, int, int, const uint8_t*) override {}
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

struct Figures {
    double median, worst;
};

// 600 frames of stage 1 with character 1, a finger going back and forth across the face.
Figures run(sprig::Renderer& renderer, bool waitForGl) {
    sprig::Director& d = sprig::Director::instance();
    d.setRendererFactory([&] { return &renderer; });
    sprig::Renderer::setCurrent(&renderer);
    var_select_char = 1;
    d.runWithScene(Playarea1::scene());
    for (int i = 0; i < 120; ++i) d.mainLoop(false);  // the kit opens, the food button arrives
    std::vector<double> ms;
    d.queueTouch(sprig::TouchPhase::Began, 0, {100, 260});
    uint8_t px[4];
    for (int i = 0; i < 600; ++i) {
        float x = 100 + 120 * std::fabs(std::sin(i * 0.05f));
        d.queueTouch(sprig::TouchPhase::Moved, 0, {x, 260 + 20 * std::sin(i * 0.11f)});
        auto t0 = Clock::now();
        d.mainLoop(true);
        if (waitForGl) glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    d.queueTouch(sprig::TouchPhase::Ended, 0, {100, 260});
    d.mainLoop(false);
    sprig::Director::reset();
    sprig::Renderer::setCurrent(nullptr);
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main() {
    sprig::FileUtils::instance().setAssetRoot(MT_ASSET_DIR);
    sprig::EventLog::instance().setSink([](const std::string&) {});
    sprig::Director& d = sprig::Director::instance();
    d.setFrameSize(640, 960);
    d.setDesignResolution(320, 480);

    sprig::Renderer cpuOnly(std::make_unique<DiscardDevice>());
    Figures cpu = run(cpuOnly, false);
    std::printf("stage 1 engine CPU per frame: median %.3f ms, worst %.3f ms (goal: worst < 0.5 ms), %d quads a frame\n",
                cpu.median, cpu.worst, cpuOnly.stats().quads / 600);

    auto ctx = sprig::createHeadlessContext(640, 960);
    if (!ctx) {
        std::printf("stage 1 GL frame: no GL context\n");
        return 0;
    }
    sprig::TextureCache::instance().removeAllTextures();  // textures upload again on the GL device
    sprig::Renderer gl(sprig::createGlesDevice(ctx->screenTarget()));
    Figures frame = run(gl, true);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("stage 1 GL frame at 640x960 (LP_NUM_THREADS=%s): median %.2f ms, worst %.2f ms (goal: < 16.7 ms)\n",
                threads ? threads : "default", frame.median, frame.worst);
    return 0;
}
