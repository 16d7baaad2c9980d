// The game binary. Headless (--headless) it plays a script on a simulated clock and writes the
// event log, dumps and screenshots; otherwise it opens a window, or, where there is no display,
// says so and plays the built-in demo headless.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "DesktopHost.h"
#include "LeakCheck.h"
#include "SceneDirectory.h"
#include "WindowEnvironment.h"
#include "WindowRunner.h"
#include "desktop/SdlWindow.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Harness.h"
#include "sprig/Sprig.h"
#include "system/SystemServices.h"

#ifndef MT_DEFAULT_ASSET_DIR
#define MT_DEFAULT_ASSET_DIR "assets"
#endif
#ifndef MT_DEMO_SCRIPT
#define MT_DEMO_SCRIPT "tools/demo/road.script"
#endif

namespace {

constexpr size_t kMaxErrorBytes = 1024;

bool makeDirs(const std::string& path) {
    std::string cur;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        if (i < path.size()) cur.push_back(path[i]);
    }
    return true;
}

std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/mellowtusk";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/mellowtusk";
    return "mellowtusk-data";
}

// Headless drawing: the GL context is made the first time something needs to draw. A window
// has its own context, made before launch.
std::unique_ptr<sprig::GraphicsContext> g_context;
std::unique_ptr<sprig::Renderer> g_renderer;

sprig::Renderer* makeHeadlessRenderer(int w, int h) {
    g_context = sprig::createHeadlessContext(w, h);
    if (!g_context) return nullptr;
    g_renderer = std::make_unique<sprig::Renderer>(sprig::createGlesDevice(g_context->screenTarget()));
    sprig::Renderer::setCurrent(g_renderer.get());
    return g_renderer.get();
}

sprig::Renderer* makeWindowRenderer(sprig::GraphicsContext& window) {
    g_renderer = std::make_unique<sprig::Renderer>(sprig::createGlesDevice(window));
    sprig::Renderer::setCurrent(g_renderer.get());
    return g_renderer.get();
}

// A window session's seed when none is given: new each run, and written into the recording so
// that the session can be replayed.
// Headless runs play no sound. MT_HEADLESS_SOUND=sdl gives them the window's sound device (with
// SDL_AUDIODRIVER=dummy it plays to nowhere), so that the fault gates reach the clip decoder; the
// log lines of clips that fail then land on frames that depend on the decoding threads.
std::unique_ptr<sprig::AudioDevice> headlessSoundDevice() {
    const char* v = std::getenv("MT_HEADLESS_SOUND");
    if (v && std::string(v) == "sdl") return sprig::createSdlAudioDevice();
    return sprig::createNullAudioDevice();
}

// One line on standard error; a line holding outside text (a script's token, an option's value)
// is cut to a readable length.
void printError(const std::string& line) {
    std::fprintf(stderr, "%s\n", sprig::clipped(line, kMaxErrorBytes).c_str());
}

uint32_t seedFromClock() {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return (uint32_t(ts.tv_sec) * 2654435761u) ^ uint32_t(ts.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
    sprig::Options opt;
    std::string err;
    if (!sprig::parseCommandLine(argc, argv, opt, err)) {
        printError(err);
        return 2;
    }
    if (opt.help) {
        std::fputs(sprig::usageText("mellowtusk").c_str(), stdout);
        return 0;
    }
    if (!opt.startScene.empty()) {
        if (!SceneDirectory::has(opt.startScene)) {
            std::fprintf(stderr, "mellowtusk: --start-scene: '%s' is not a scene (one of: %s)\n",
                         sprig::clipped(opt.startScene, 200).c_str(), SceneDirectory::names().c_str());
            return 2;
        }
        SceneDirectory::setStart(opt.startScene, opt.character);
    }
    std::vector<sprig::Command> script;
    if (!sprig::loadScript(opt.script, script, err)) {
        printError(err);
        return 2;
    }
    sprig::EventLogFile log;
    if (!opt.log.empty() && !log.open(opt.log, err)) {
        printError(err);
        return 2;
    }

    // --- a window, or headless where none can be had -----------------------------------------
    std::unique_ptr<sprig::Window> window;
    if (!opt.headless) {
        if (!opt.record.empty() && !opt.script.empty()) {
            std::fprintf(stderr,
                         "mellowtusk: --record cannot be used with --script: the script's input would be "
                         "missing from the recording\n");
            return 2;
        }
        sprig::WindowSettings settings;
        settings.title = "Mellowtusk";
        settings.width = opt.windowWidth;
        settings.height = opt.windowHeight;
        std::string why;
        prepareWindowEnvironment();
        window = sprig::createSdlWindow(settings, why);
        if (!window) {
            opt.headless = true;
            if (opt.script.empty()) {
                std::fprintf(stderr,
                             "mellowtusk: %s; playing the demo headless (screenshots and events.log go to "
                             "the current folder)\n",
                             why.c_str());
                opt.script = MT_DEMO_SCRIPT;
                if (!sprig::loadScript(opt.script, script, err)) {
                    printError(err);
                    return 2;
                }
                // The demo's events go to a file unless the command line chose where.
                if (opt.log.empty() && !log.open("events.log", err)) printError(err);
            } else {
                std::fprintf(stderr, "mellowtusk: %s; playing the script headless\n", why.c_str());
            }
        }
    }

    // --- platform ------------------------------------------------------------------------
    std::string data = opt.dataDir.empty() ? defaultDataDir() : opt.dataDir;
    if (!makeDirs(data)) {
        printError("mellowtusk: cannot create the data folder " + data);
        return 2;
    }
    sprig::FileUtils& files = sprig::FileUtils::instance();
    files.setAssetRoot(opt.assetsDir.empty() ? MT_DEFAULT_ASSET_DIR : opt.assetsDir);
    files.setWritablePath(data);
    sprig::UserDefault& defaults = sprig::UserDefault::instance();
    defaults.setFile(files.writablePath() + "UserDefault.json");
    if (!opt.defaults.empty()) {
        for (auto& [key, value] : opt.defaults) defaults.setIntegerForKey(key, value);
        defaults.flush();
    }
    sprig::installSystemServices();  // names the engine's worker threads
    sprig::Platform& platform = sprig::Platform::instance();
    platform.setLanguage(opt.language);
    const uint32_t seed = opt.seed ? *opt.seed : (window ? seedFromClock() : 1u);
    platform.seedRandom(seed);
    auto host = std::make_unique<DesktopHost>(
        opt.hostBack == sprig::HostBackMode::Step ? HostBackReaction::Step : HostBackReaction::Ignore,
        std::set<std::string>(opt.hostWithout.begin(), opt.hostWithout.end()));
    DesktopHost* hostPtr = host.get();
    platform.setHost(std::move(host));

    sprig::Director& director = sprig::Director::instance();
    director.setBackKeyHook([hostPtr] { hostPtr->onBackKey(); });
    if (window) {
        director.setFrameSize(window->pixelWidth(), window->pixelHeight());
        sprig::Renderer* renderer = makeWindowRenderer(*window);
        director.setRendererFactory([renderer] { return renderer; });
        sprig::SoundEngine::instance().setDevice(sprig::createSdlAudioDevice());
    } else {
        director.setFrameSize(opt.windowWidth, opt.windowHeight);
        int w = opt.windowWidth, h = opt.windowHeight;
        director.setRendererFactory([w, h] { return makeHeadlessRenderer(w, h); });
        sprig::SoundEngine::instance().setDevice(headlessSoundDevice());
    }

    // --- play ----------------------------------------------------------------------------
    AppDelegate app;
    int status = 0;
    if (window) {
        WindowRunner runner(opt, *window, app, std::move(script));
        if (!opt.record.empty() &&
            !runner.record(opt.record, replayCommandLine(opt, seed, opt.record), err)) {
            printError(err);
            status = 2;
        } else {
            app.applicationDidFinishLaunching();
            status = runner.run();
        }
    } else {
        app.applicationDidFinishLaunching();
        status = sprig::ScriptRunner(opt, app, std::move(script)).run();
    }

    sprig::SoundEngine::instance().device()->settle();
    keepLibrariesLoaded();
    sprig::Director::reset();
    // The audio thread reads the device's clips until the device is closed.
    sprig::SoundEngine::instance().setDevice(nullptr);
    sprig::Renderer::setCurrent(nullptr);
    g_renderer.reset();
    g_context.reset();
    window.reset();
    // A log that lost lines fails the run: whoever reads it would take a partial log as whole.
    log.close();
    if (log.failed()) {
        printError(log.failure());
        if (status == 0) status = 1;
    }
    runLeakCheckNow();
    return status;
}
