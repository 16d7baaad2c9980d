// The game in a web page. The page (index.html, pre.js) hands over a command line in the
// harness's vocabulary, the asset pack at /assets and the writable folder at /data, kept in the
// browser's storage. Without a script it is played: input from the page, the director stepped
// at a fixed 1/60 s on the page's animation frames, scene changes waiting for the parts of the
// pack still coming, the page's backdrop following the picture's edges. With one (the browser
// test's hook) it plays the script the way a headless run does, several frames an animation
// frame, and tells the page when it is over.
#include <GLES2/gl2.h>
#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "DesktopHost.h"
#include "SceneDirectory.h"
#include "sprig/AssetArrival.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Harness.h"
#include "sprig/Sprig.h"
#include "web/WebPlatform.h"

namespace {

constexpr double kStepSeconds = 1.0 / 60.0;
// After a stall (a tab in the background, a slow device) the game does not race to catch up.
constexpr double kMaxBehindSeconds = 0.25;
// How often (in steps) the writable folder is checked for changes to save.
constexpr int kSaveCheckSteps = 30;

EM_JS(int, mt_steps_per_frame, (), { return Module.mtStepsPerFrame || 30; });
// For measuring: wait for the browser to finish drawing each frame, so that the frame's time
// includes what the GPU (or the software rasteriser) does with it.
EM_JS(int, mt_finish_frames, (), { return Module.mtFinishFrames ? 1 : 0; });
EM_JS(void, mt_script_done, (int status), {
    if (Module.onScriptDone) Module.onScriptDone(status);
});
EM_JS(void, mt_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame(performance.now());
});
EM_JS(void, mt_frame_timing, (double stepMs, double intervalMs, double drawnShare), {
    if (Module.onFrameTiming) Module.onFrameTiming(stepMs, intervalMs, drawnShare);
});
EM_JS(unsigned, mt_seed_from_clock, (), { return (Date.now() * 2654435761) >>> 0; });
EM_JS(int, mt_scene_ready, (const char* scene),
      { return !Module.mtSceneReady || Module.mtSceneReady(UTF8ToString(scene)) ? 1 : 0; });
EM_JS(void, mt_waiting, (const char* scene), {
    if (Module.mtWaiting) Module.mtWaiting(UTF8ToString(scene));
});
EM_JS(void, mt_lifecycle, (const char* what), {
    if (Module.onLifecycle) Module.onLifecycle(UTF8ToString(what));
});
EM_JS(void, mt_leave, (), {
    if (Module.mtLeave) Module.mtLeave();
});
// The page around the canvas takes the colours of the picture's top and bottom edges.
EM_JS(void, mt_backdrop, (int top, int bottom), {
    var css = function(c) {
        return 'rgb(' + ((c >> 16) & 255) + ',' + ((c >> 8) & 255) + ',' + (c & 255) + ')';
    };
    var t = css(top), b = css(bottom);
    document.body.style.background =
        'linear-gradient(' + t + ' 0%, ' + t + ' 45%, ' + b + ' 55%, ' + b + ' 100%) fixed';
});
// How often (in drawn frames) the backdrop follows the picture.
constexpr int kBackdropFrames = 20;

struct Session {
    sprig::Options options;
    std::unique_ptr<sprig::Window> window;
    std::unique_ptr<sprig::Renderer> renderer;
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<sprig::ScriptRunner> script;
    sprig::EventLogFile log;
    bool appActive = true;
    bool drewOnce = false;
    bool waiting = false;
    int framesToBackdrop = 0;
    int backdrop[2] = {-1, -1};
    double last = -1, behind = kStepSeconds;
    int stepsToSaveCheck = kSaveCheckSteps;
    std::string savedSignature;
};

Session* g_session = nullptr;

bool makeDirs(const std::string& path) {
    std::string cur;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/')
            if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (i < path.size()) cur.push_back(path[i]);
    }
    return true;
}

// Names, sizes and times of the files in the writable folder: what a save would write.
std::string folderSignature(const std::string& dir) {
    std::vector<std::string> entries;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            struct stat st {};
            if (::stat((dir + name).c_str(), &st) == 0)
                entries.push_back(name + ":" + std::to_string(st.st_size) + ":" +
                                  std::to_string(st.st_mtime));
        }
        ::closedir(d);
    }
    std::sort(entries.begin(), entries.end());
    std::string s;
    for (auto& e : entries) s += e + "\n";
    return s;
}

void saveIfChanged(Session& s, bool now) {
    if (!now && --s.stepsToSaveCheck > 0) return;
    s.stepsToSaveCheck = kSaveCheckSteps;
    std::string sig = folderSignature(sprig::FileUtils::instance().writablePath());
    if (sig == s.savedSignature) return;
    s.savedSignature = sig;
    sprig::saveWritableFolder();
}

void goBackground(Session& s) {
    if (!s.appActive) return;
    s.appActive = false;
    AppDelegate* app = s.app.get();
    sprig::Director::instance().queueTask([app] { app->applicationDidEnterBackground(); });
    mt_lifecycle("background");
}

void goForeground(Session& s) {
    if (s.appActive) return;
    s.appActive = true;
    AppDelegate* app = s.app.get();
    sprig::Director::instance().queueTask([app] { app->applicationWillEnterForeground(); });
    mt_lifecycle("foreground");
}

// The mean colour of one row of the drawn picture, as 0xRRGGBB.
int rowColour(int y, int width) {
    std::vector<unsigned char> row(size_t(width) * 4);
    glReadPixels(0, y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    unsigned long sum[3] = {0, 0, 0};
    for (int x = 0; x < width; ++x)
        for (int k = 0; k < 3; ++k) sum[k] += row[size_t(x) * 4 + k];
    int c = 0;
    for (int k = 0; k < 3; ++k) c = (c << 8) | int(sum[k] / unsigned(std::max(1, width)));
    return c;
}

// The share of the canvas the last frame drew (all of it unless only what changed was drawn).
double drawnShare(const Session& s) {
    double a = 0;
    for (const sprig::PixelRect& r : s.renderer->lastDamage()) a += double(r.w) * r.h;
    return a / (double(s.window->pixelWidth()) * s.window->pixelHeight());
}

// Right after a frame is drawn: the backdrop takes the picture's edge colours now and then.
void followBackdrop(Session& s) {
    if (--s.framesToBackdrop > 0) return;
    s.framesToBackdrop = kBackdropFrames;
    const int w = s.window->pixelWidth(), h = s.window->pixelHeight();
    // (GL rows count from the bottom.)
    const int top = rowColour(h - 1, w), bottom = rowColour(0, w);
    if (top == s.backdrop[0] && bottom == s.backdrop[1]) return;
    s.backdrop[0] = top;
    s.backdrop[1] = bottom;
    mt_backdrop(top, bottom);
}

void handle(Session& s, const sprig::WindowEvent& e) {
    sprig::Director& d = sprig::Director::instance();
    using Kind = sprig::WindowEvent::Kind;
    switch (e.kind) {
        case Kind::Touch:
            d.queueTouch(e.phase, e.finger, d.convertToGL(e.point));
            break;
        case Kind::Back:
            d.queueBackKey();
            break;
        case Kind::Background:
            goBackground(s);
            // The page may be closed while hidden: what the game wrote is saved now.
            saveIfChanged(s, true);
            break;
        case Kind::Foreground:
            goForeground(s);
            break;
        case Kind::Resized:
            d.setFrameSize(s.window->pixelWidth(), s.window->pixelHeight());
            break;
        case Kind::Quit:
        case Kind::Exposed:
            break;
    }
}

bool over() { return sprig::Director::instance().hasEnded() || sprig::Platform::instance().finished(); }

// A played page: the page's input, fixed steps on its animation frames, one picture a frame.
bool playFrame(Session& s, double now) {
    sprig::Director& d = sprig::Director::instance();
    sprig::WindowEvent e;
    while (s.window->pollEvent(e)) handle(s, e);
    const double interval = s.last < 0 ? 0 : now - s.last;
    s.behind = std::min(s.behind + interval, kMaxBehindSeconds);
    s.last = now;
    int steps = int(s.behind / kStepSeconds + 1e-6);
    s.behind -= steps * kStepSeconds;
    const bool visible = !s.window->isHidden();
    const double start = emscripten_get_now();
    for (int i = 0; i < steps; ++i) {
        sprig::AssetArrival::poll();
        d.mainLoop(visible && i == steps - 1);
        saveIfChanged(s, false);
    }
    const bool waiting = !sprig::AssetArrival::waitingFor().empty();
    if (waiting != s.waiting) {
        s.waiting = waiting;
        mt_waiting(sprig::AssetArrival::waitingFor().c_str());
    }
    if (steps > 0 && visible) {
        // With the animation stopped (in the background) nothing was drawn to show.
        if (d.isAnimating()) s.window->present();
        followBackdrop(s);
        if (mt_finish_frames()) {
            // WebGL's finish returns at once; reading a pixel back waits for the drawing.
            unsigned char pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
        mt_frame_timing(emscripten_get_now() - start, interval * 1000.0, drawnShare(s));
        if (!s.drewOnce) {
            s.drewOnce = true;
            mt_first_frame();
        }
    }
    if (over()) {
        saveIfChanged(s, true);
        mt_leave();
        return false;
    }
    return true;
}

// A scripted page: the script's frames as a headless run plays them, many an animation frame.
bool scriptFrame(Session& s) {
    sprig::Director& d = sprig::Director::instance();
    for (int i = mt_steps_per_frame(); i > 0; --i) {
        if (!s.script->beforeFrame()) {
            s.log.close();
            saveIfChanged(s, true);
            mt_script_done(s.script->status());
            return false;
        }
        d.mainLoop(false);
        saveIfChanged(s, false);
    }
    s.window->present();  // what screenshots drew is shown (each drawn in full: captureDirectorScreen)
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    auto* s = new Session;  // lives as long as the page
    g_session = s;
    sprig::Options& opt = s->options;
    std::string err;
    if (!sprig::parseCommandLine(argc, argv, opt, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        mt_script_done(2);
        return 2;
    }
    if (!opt.startScene.empty()) {
        if (!SceneDirectory::has(opt.startScene)) {
            std::fprintf(stderr, "mellowtusk: --start-scene: '%s' is not a scene (one of: %s)\n",
                         opt.startScene.c_str(), SceneDirectory::names().c_str());
            mt_script_done(2);
            return 2;
        }
        SceneDirectory::setStart(opt.startScene, opt.character);
    }
    std::vector<sprig::Command> script;
    if (!sprig::loadScript(opt.script, script, err) || (!opt.log.empty() && !s->log.open(opt.log, err))) {
        std::fprintf(stderr, "%s\n", err.c_str());
        mt_script_done(2);
        return 2;
    }
    const bool scripted = !opt.script.empty();

    // --- the canvas ----------------------------------------------------------------------
    sprig::WebCanvasSettings canvas;
    canvas.shapeWidth = opt.windowWidth;
    canvas.shapeHeight = opt.windowHeight;
    if (scripted) {
        // Pictures of exactly the size a headless run takes, to compare with its screenshots.
        canvas.width = opt.windowWidth;
        canvas.height = opt.windowHeight;
    }
    s->window = sprig::createWebCanvas(canvas, err);
    if (!s->window) {
        std::fprintf(stderr, "mellowtusk: %s\n", err.c_str());
        mt_script_done(2);
        return 2;
    }

    // --- platform ------------------------------------------------------------------------
    std::string data = opt.dataDir.empty() ? "/data" : opt.dataDir;
    if (!makeDirs(data)) {
        std::fprintf(stderr, "mellowtusk: cannot create the data folder %s\n", data.c_str());
        mt_script_done(2);
        return 2;
    }
    sprig::FileUtils& files = sprig::FileUtils::instance();
    files.setAssetRoot(opt.assetsDir.empty() ? "/assets" : opt.assetsDir);
    files.setWritablePath(data);
    // The folder as the page loaded it from storage: anything written from here on is saved.
    s->savedSignature = folderSignature(files.writablePath());
    sprig::UserDefault& defaults = sprig::UserDefault::instance();
    defaults.setFile(files.writablePath() + "UserDefault.json");
    if (!opt.defaults.empty()) {
        for (auto& [key, value] : opt.defaults) defaults.setIntegerForKey(key, value);
        defaults.flush();
    }
    sprig::Platform& platform = sprig::Platform::instance();
    platform.setLanguage(opt.language);
    platform.seedRandom(opt.seed ? *opt.seed : (scripted ? 1u : mt_seed_from_clock()));
    auto host = std::make_unique<DesktopHost>(
        opt.hostBack == sprig::HostBackMode::Step ? HostBackReaction::Step : HostBackReaction::Ignore,
        std::set<std::string>(opt.hostWithout.begin(), opt.hostWithout.end()));
    DesktopHost* hostPtr = host.get();
    platform.setHost(std::move(host));

    // Scene changes wait for the parts of the pack the page is still fetching.
    if (!scripted)
        sprig::AssetArrival::setCheck(
            [](const std::string& scene) { return mt_scene_ready(scene.c_str()) != 0; });

    sprig::Director& director = sprig::Director::instance();
    director.setBackKeyHook([hostPtr] { hostPtr->onBackKey(); });
    director.setFrameSize(s->window->pixelWidth(), s->window->pixelHeight());
    s->renderer = std::make_unique<sprig::Renderer>(sprig::createGlesDevice(*s->window));
    sprig::Renderer::setCurrent(s->renderer.get());
    sprig::Renderer* renderer = s->renderer.get();
    director.setRendererFactory([renderer] { return renderer; });
    sprig::SoundEngine::instance().setDevice(sprig::createWebAudioDevice());

    // --- play ----------------------------------------------------------------------------
    s->app = std::make_unique<AppDelegate>();
    s->app->applicationDidFinishLaunching();
    if (scripted) {
        s->script = std::make_unique<sprig::ScriptRunner>(opt, *s->app, std::move(script));
        sprig::runOnAnimationFrames([s](double) { return scriptFrame(*s); });
    } else
        sprig::runOnAnimationFrames([s](double now) { return playFrame(*s, now); });
    return 0;
}
