// Scene changes in a real window: the road of one play (title, character selection, story card,
// the four stages, the high five, the paint scene) played by a script in an SDL window, each frame
// timed from the start of its step to the end of its buffer swap, as a player sees it.
// scripts/bench.sh runs it on a virtual X display (Xvfb); without a display it is skipped.
//
// Counters, in milliseconds: for each scene change, the worst frame from the one that asks for
// the new scene to a second after it shows (<Scene>_ms, the scene entered); worst_ms of them all
// and median_ms of every frame of the road. The goal: no scene change frame over 33 ms (two
// frames at 60 a second).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "desktop/SdlWindow.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Harness.h"
#include "sprig/Sprig.h"

namespace {

// The road of tools/demo/road.script without its screenshots: the card is closed by a touch, each
// stage is left by its next button three seconds in, the high five is given at once.
const char* kRoad = R"(wait 2
tap 160 238
wait 2.5
units canvas
drag 448 550 288 550 0.2 6
units points
wait 0.7
units canvas
tap 368 550
units points
wait 3
tap 160 240
wait 3
tap 268.33 401.72
wait 3
tap 264.17 401.72
wait 3
tap 264.17 401.72
wait 3
tap 264.17 401.72
wait 3
units canvas
tap 387 180
units points
wait 4
)";

using Clock = std::chrono::steady_clock;

void BM_SceneChanges(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (scripts/bench.sh starts Xvfb)");
        return;
    }
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("mt-scene-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        fs::remove_all(data);
        fs::create_directories(data);
        sprig::WindowSettings settings;
        settings.title = "Mellowtusk benchmark";
        settings.vsync = false;  // the frame's own cost, not the display's pace
        std::string why;
        std::unique_ptr<sprig::Window> window = sprig::createSdlWindow(settings, why);
        if (!window) {
            state.SkipWithError(("no window: " + why).c_str());
            return;
        }
        sprig::FileUtils::instance().setAssetRoot(MT_ASSET_DIR);
        sprig::FileUtils::instance().setWritablePath(data.string());
        sprig::UserDefault::instance().setFile(sprig::FileUtils::instance().writablePath() +
                                               "UserDefault.json");
        sprig::Platform::instance().seedRandom(7);
        sprig::SoundEngine::instance().setDevice(sprig::createNullAudioDevice());

        // Frames at which a scene was entered, by the event log's "scene" lines.
        std::vector<std::pair<int, std::string>> entered;
        int frame = 0;
        sprig::EventLog::instance().setSink([&](const std::string& line) {
            // "T KIND DETAIL"
            size_t a = line.find(' '), b = line.find(' ', a + 1);
            if (a != std::string::npos && line.compare(a + 1, b - a - 1, "scene") == 0)
                entered.emplace_back(frame, line.substr(b + 1));
        });

        sprig::Director& d = sprig::Director::instance();
        d.setFrameSize(window->pixelWidth(), window->pixelHeight());
        auto renderer = std::make_unique<sprig::Renderer>(sprig::createGlesDevice(window->screenTarget()));
        sprig::Renderer::setCurrent(renderer.get());
        d.setRendererFactory([&] { return renderer.get(); });

        std::string err;
        std::vector<sprig::Command> script = sprig::parseScript(kRoad, "road", err);
        sprig::Options opt;
        AppDelegate app;
        sprig::ScriptRunner runner(opt, app, std::move(script));
        app.applicationDidFinishLaunching();

        std::vector<double> ms, stepMs;
        sprig::WindowEvent e;
        while (runner.beforeFrame()) {
            auto t0 = Clock::now();
            while (window->pollEvent(e)) {
            }
            d.mainLoop(true);
            stepMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            window->present();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            ++frame;
        }

        // The frames of each change: from a few before the scene is entered (the frame that builds
        // it, and a transition's start) to a second after.
        double worst = 0;
        for (size_t i = 1; i < entered.size(); ++i) {  // the first is the launch
            const int from = std::max(0, entered[i].first - 40),
                      to = std::min(int(ms.size()), entered[i].first + 60);
            double w = 0;
            for (int f = from; f < to; ++f) w = std::max(w, ms[size_t(f)]);
            state.counters[entered[i].second + "_ms"] = w;
            worst = std::max(worst, w);
            std::printf("scene change to %s (frame %d): worst frame %.1f ms\n", entered[i].second.c_str(),
                        entered[i].first, w);
        }
        if (std::getenv("MT_BENCH_FRAMES"))
            for (size_t f = 0; f < ms.size(); ++f)
                if (ms[f] > 20) std::printf("frame %zu: %.1f ms (step %.1f ms)\n", f, ms[f], stepMs[f]);
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        state.counters["worst_ms"] = worst;
        state.counters["median_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];

        sprig::Director::reset();
        sprig::EventLog::instance().setSink(nullptr);
        sprig::SoundEngine::instance().setDevice(nullptr);
        sprig::Renderer::setCurrent(nullptr);
        renderer.reset();
        window.reset();
        fs::remove_all(data);
    }
}
BENCHMARK(BM_SceneChanges)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
