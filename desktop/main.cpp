// The game binary. Headless (--headless) it plays a script on a simulated clock and writes the
// event log, dumps and screenshots; otherwise it opens a window, or, where there is no display,
// says so and plays the built-in demo headless.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "DesktopHost.h"
#include "LeakCheck.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Harness.h"
#include "sprig/Sprig.h"

#ifndef MT_DEFAULT_ASSET_DIR
#define MT_DEFAULT_ASSET_DIR "assets"
#endif

namespace {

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

// Headless drawing: the GL context is made the first time something needs to draw.
std::unique_ptr<sprig::GraphicsContext> g_context;
std::unique_ptr<sprig::Renderer> g_renderer;

sprig::Renderer* makeHeadlessRenderer(int w, int h) {
    g_context = sprig::createHeadlessContext(w, h);
    if (!g_context) return nullptr;
    g_renderer = std::make_unique<sprig::Renderer>(sprig::createGlesDevice(g_context->screenTarget()));
    sprig::Renderer::setCurrent(g_renderer.get());
    return g_renderer.get();
}

}  // namespace

int main(int argc, char** argv) {
    sprig::Options opt;
    std::string err;
    if (!sprig::parseCommandLine(argc, argv, opt, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(sprig::usageText("mellowtusk").c_str(), stdout);
        return 0;
    }
    std::vector<sprig::Command> script;
    if (!sprig::loadScript(opt.script, script, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 2;
    }
    sprig::EventLogFile log;
    if (!opt.log.empty() && !log.open(opt.log, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 2;
    }
    if (!opt.headless) {
        std::fprintf(stderr, "mellowtusk: no window support in this build yet; running headless\n");
        opt.headless = true;
    }

    // --- platform ------------------------------------------------------------------------
    std::string data = opt.dataDir.empty() ? defaultDataDir() : opt.dataDir;
    if (!makeDirs(data)) {
        std::fprintf(stderr, "mellowtusk: cannot create the data folder %s\n", data.c_str());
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
    sprig::Platform& platform = sprig::Platform::instance();
    platform.setLanguage(opt.language);
    platform.seedRandom(opt.seed.value_or(1));
    auto host = std::make_unique<DesktopHost>(
        opt.hostBack == sprig::HostBackMode::Step ? HostBackReaction::Step : HostBackReaction::Ignore,
        std::set<std::string>(opt.hostWithout.begin(), opt.hostWithout.end()));
    DesktopHost* hostPtr = host.get();
    platform.setHost(std::move(host));

    sprig::Director& director = sprig::Director::instance();
    director.setFrameSize(opt.windowWidth, opt.windowHeight);
    director.setBackKeyHook([hostPtr] { hostPtr->onBackKey(); });
    int w = opt.windowWidth, h = opt.windowHeight;
    director.setRendererFactory([w, h] { return makeHeadlessRenderer(w, h); });
    sprig::SoundEngine::instance().setDevice(sprig::createNullAudioDevice());

    // --- play ----------------------------------------------------------------------------
    AppDelegate app;
    app.applicationDidFinishLaunching();
    int status = sprig::ScriptRunner(opt, app, std::move(script)).run();

    sprig::Director::reset();
    sprig::Renderer::setCurrent(nullptr);
    g_renderer.reset();
    g_context.reset();
    runLeakCheckNow();
    return status;
}
