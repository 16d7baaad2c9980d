// The high-five capture at 640 x 960 on whatever GL the machine has (llvmpipe here): the scene
// drawn into a 320 x 480 render texture and read back on the main thread, then encoded as an RGB
// PNG and written through a temporary file and a rename on a worker, as the game does it.
// Counters split the main thread's time into draw, read-back and hand-off, and give the worker's.
//
// The second benchmark asks whether the encode could leave the main thread without a dropped
// frame: frames keep being stepped and drawn while a worker encodes and writes the picture, and
// the frames over 16.7 ms are counted, against the same number of frames with no encode running.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "give_me_high_five.h"
#include "sprig/GraphicsContext.h"
#include "sprig/RenderTexture.h"
#include "sprig/Sprig.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The game launched on a 640 x 960 headless context, settled in the high-five scene.
class Game {
public:
    Game() : ctx(sprig::createHeadlessContext(640, 960)) {
        if (!ctx) return;
        renderer = std::make_unique<sprig::Renderer>(sprig::createGlesDevice(ctx->screenTarget()));
        sprig::Renderer::setCurrent(renderer.get());
        sprig::FileUtils::instance().setAssetRoot(MT_ASSET_DIR);
        sprig::EventLog::instance().setSink([](const std::string&) {});
        sprig::Director& d = sprig::Director::instance();
        d.setFrameSize(640, 960);
        d.setRendererFactory([this] { return renderer.get(); });
        app.applicationDidFinishLaunching();
        var_select_char = 2;
        d.replaceScene(give_me_high_five::scene());
        for (int i = 0; i < 120; ++i) d.mainLoop(false);
    }
    ~Game() {
        sprig::Director::reset();
        sprig::Renderer::setCurrent(nullptr);
    }
    // False, with the benchmark skipped, when nothing can draw.
    bool ready(benchmark::State& state) const {
        if (renderer && layer()) return true;
        state.SkipWithError("no GL context");
        return false;
    }
    sprig::Node* layer() const {
        sprig::Scene* s = sprig::Director::instance().runningScene();
        return s && !s->children().empty() ? s->children().front() : nullptr;
    }
    // One frame stepped and drawn, finished by reading a pixel back.
    double frame() {
        auto t = Clock::now();
        sprig::Director::instance().mainLoop(true);
        uint8_t px[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        benchmark::DoNotOptimize(px[0]);
        return msSince(t);
    }

    std::unique_ptr<sprig::GraphicsContext> ctx;
    std::unique_ptr<sprig::Renderer> renderer;
    AppDelegate app;
};

std::string tempPath(const char* dir, const char* name) {
    return std::string(dir) + "/mt-capture-" + std::to_string(::getpid()) + "-" + name;
}

// What the high five does on the main thread: the capture drawn, read back and handed to the
// writer (RenderTexture::saveToFileInBackground). The worker's part (encode, sync, rename) is
// waited for outside the timing and reported as worker_ms; the file's size as file_kb.
void BM_CaptureToFile(benchmark::State& state) {
    Game game;
    if (!game.ready(state)) return;
    const std::string onDisk = tempPath("/tmp", "Image_Save.png");
    double draw = 0, readBack = 0, handOff = 0, worker = 0, total = 0, fileKb = 0;
    for (auto _ : state) {
        sprig::Node* layer = game.layer();
        const sprig::Size size = layer->contentSize();
        auto t = Clock::now();
        sprig::RenderTexture* rt = sprig::RenderTexture::create(size.width, size.height);
        rt->begin();
        rt->visitNode(layer);
        rt->end();
        const double queued = msSince(t);
        rt->saveToFileInBackground(onDisk, false);
        const double main = msSince(t);
        state.PauseTiming();
        auto w = Clock::now();
        sprig::RenderTexture::finishSaves();
        const double waited = msSince(w);
        // The same capture again, split: the drawing waited for, then the read-back alone.
        t = Clock::now();
        rt->begin();
        rt->visitNode(layer);
        rt->end();
        uint8_t px[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        const double drawn = msSince(t);
        t = Clock::now();
        sprig::Image img;
        rt->readImage(img);
        const double read = msSince(t);
        sprig::Image taken;
        sprig::RenderTexture::takeSavedPicture(onDisk, taken);
        if (FILE* f = std::fopen(onDisk.c_str(), "rb")) {
            std::fseek(f, 0, SEEK_END);
            fileKb = double(std::ftell(f)) / 1024;
            std::fclose(f);
        }
        sprig::AutoreleasePool::instance().drain();
        state.ResumeTiming();
        draw += drawn;
        readBack += read;
        handOff += std::max(0.0, main - queued - read);
        worker += waited;
        total += main;
        state.SetIterationTime(main / 1e3);
    }
    const double n = double(state.iterations());
    state.counters["draw_ms"] = draw / n;
    state.counters["readback_ms"] = readBack / n;
    state.counters["handoff_ms"] = handOff / n;
    state.counters["worker_ms"] = worker / n;
    state.counters["total_ms"] = total / n;
    state.counters["file_kb"] = fileKb;
    std::remove(onDisk.c_str());
}
BENCHMARK(BM_CaptureToFile)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_EncodeOffMainThread(benchmark::State& state) {
    Game game;
    if (!game.ready(state)) return;
    const std::string path = tempPath("/tmp", "Image_Save.png");
    constexpr double kBudget = 1000.0 / 60;
    long dropped = 0, droppedAlone = 0, frames = 0, framesAlone = 0;
    double worst = 0, during_ms = 0, alone_ms = 0;
    for (auto _ : state) {
        sprig::Node* layer = game.layer();
        const sprig::Size size = layer->contentSize();
        sprig::RenderTexture* rt = sprig::RenderTexture::create(size.width, size.height);
        rt->begin();
        rt->visitNode(layer);
        rt->end();
        sprig::Image img;
        rt->readImage(img);
        // The frames stepped while the worker encodes and writes...
        auto job = std::async(std::launch::async, [&img, &path] { return img.savePng(path, false); });
        int during = 0;
        while (job.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            const double ms = game.frame();
            worst = std::max(worst, ms);
            during_ms += ms;
            dropped += ms > kBudget;
            ++during;
        }
        job.get();
        // ...and as many with nothing else running.
        for (int i = 0; i < std::max(during, 1); ++i) {
            const double ms = game.frame();
            alone_ms += ms;
            droppedAlone += ms > kBudget;
            ++framesAlone;
        }
        frames += during;
    }
    state.counters["frames_during_encode"] = double(frames) / double(state.iterations());
    state.counters["dropped_during_encode"] = double(dropped);
    state.counters["dropped_without_encode"] = double(droppedAlone);
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms_during"] = frames ? during_ms / double(frames) : 0;
    state.counters["mean_frame_ms_without"] = framesAlone ? alone_ms / double(framesAlone) : 0;
    std::remove(path.c_str());
}
BENCHMARK(BM_EncodeOffMainThread)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
