#include "WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "sprig/Application.h"
#include "sprig/Director.h"
#include "sprig/Platform.h"

namespace {

constexpr double kStepSeconds = 1.0 / 60.0;
// After a stall (a dragged window, a debugger) the game does not race to catch up: it drops
// what is beyond a quarter of a second.
constexpr double kMaxBehindSeconds = 0.25;

// Keys the game reads from the user-default store at launch; a replay must see the same values.
constexpr const char* kStoreKeysRead[] = {"IsSeTLanguageManually", "LanguageTag"};

// Text made only of harmless characters stays bare. Anything else, the empty string included, goes
// in single quotes, and an inner quote closes, escapes and reopens them: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
    if (!s.empty() &&
        s.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./=:,+@%") ==
            std::string::npos)
        return s;
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

}  // namespace

std::string replayCommandLine(const sprig::Options& o, uint32_t seed, const std::string& recordingPath) {
    std::string s = "replay: mellowtusk --headless --seed " + std::to_string(seed) + " --lang " + o.language +
                    " --window " + std::to_string(o.windowWidth) + "x" + std::to_string(o.windowHeight);
    // The store as the game found it: what --set wrote and what earlier runs left there.
    sprig::UserDefault& store = sprig::UserDefault::instance();
    for (const char* key : kStoreKeysRead) {
        int a = store.integerForKey(key, 0), b = store.integerForKey(key, 1);
        if (a == b) s += " --set " + shellQuoted(std::string(key) + "=" + std::to_string(a));
    }
    for (auto& [key, value] : o.defaults) {
        const std::string& name = key;  // clang 14 cannot capture a structured binding
        bool listed = std::any_of(std::begin(kStoreKeysRead), std::end(kStoreKeysRead),
                                  [&](const char* k) { return name == k; });
        if (!listed) s += " --set " + shellQuoted(key + "=" + std::to_string(value));
    }
    if (!o.dataDir.empty()) s += " --data " + shellQuoted(o.dataDir);
    if (!o.assetsDir.empty()) s += " --assets " + shellQuoted(o.assetsDir);
    if (o.hostBack == sprig::HostBackMode::Ignore) s += " --host-back ignore";
    for (auto& m : o.hostWithout) s += " --host-without " + shellQuoted(m);
    return s + " --script " + shellQuoted(recordingPath);
}

WindowRunner::WindowRunner(const sprig::Options& options, sprig::Window& window, sprig::Application& app,
                           std::vector<sprig::Command> script)
    : m_window(window),
      m_app(app),
      m_scriptPlaying(!script.empty()),
      m_script(options, app, std::move(script)) {}

bool WindowRunner::record(const std::string& path, const std::string& header, std::string& error) {
    return m_recorder.open(path, header, error);
}

// Repeated events stop at the flag, so the app and the recording see strictly alternating
// background and foreground changes. The app is told through the director's task queue, not from
// inside event handling.
void WindowRunner::goBackground() {
    if (!m_appActive) return;
    m_appActive = false;
    sprig::Application* app = &m_app;
    sprig::Director::instance().queueTask([app] { app->applicationDidEnterBackground(); });
    m_recorder.background();
}

void WindowRunner::goForeground() {
    if (m_appActive) return;
    m_appActive = true;
    sprig::Application* app = &m_app;
    sprig::Director::instance().queueTask([app] { app->applicationWillEnterForeground(); });
    m_recorder.foreground();
}

void WindowRunner::handle(const sprig::WindowEvent& e) {
    sprig::Director& d = sprig::Director::instance();
    using Kind = sprig::WindowEvent::Kind;
    switch (e.kind) {
        case Kind::Quit:
            m_quit = true;
            break;
        case Kind::Touch: {
            // Converted once, so the game and the recording get the same point.
            sprig::Vec2 world = d.convertToGL(e.point);
            d.queueTouch(e.phase, e.finger, world);
            m_recorder.touch(e.phase, e.finger, world);
            break;
        }
        case Kind::Back:
            d.queueBackKey();
            m_recorder.backKey();
            break;
        case Kind::Background:
            goBackground();
            break;
        case Kind::Foreground:
            goForeground();
            break;
        case Kind::Resized:
            d.setFrameSize(m_window.pixelWidth(), m_window.pixelHeight());
            m_needsDraw = true;
            break;
        case Kind::Exposed:
            m_needsDraw = true;
            break;
    }
}

void WindowRunner::step(bool draw) {
    if (m_scriptPlaying && !m_script.beforeFrame()) {
        m_scriptPlaying = false;
        if (m_script.endsRun()) m_quit = true;  // as "quit" ends a headless run
    }
    sprig::Director& d = sprig::Director::instance();
    d.mainLoop(draw);
    m_recorder.frameDone();
}

int WindowRunner::run() {
    sprig::Director& d = sprig::Director::instance();
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double behind = kStepSeconds;  // the first frame runs at once

    while (!m_quit) {
        sprig::WindowEvent e;
        while (m_window.pollEvent(e)) handle(e);
        if (m_quit) break;

        Uint64 now = SDL_GetPerformanceCounter();
        behind = std::min(behind + double(now - last) / ticksPerSecond, kMaxBehindSeconds);
        last = now;
        int steps = int(behind / kStepSeconds);
        behind -= steps * kStepSeconds;

        const bool visible = !m_window.isHidden();
        bool drew = false;
        for (int i = 0; i < steps; ++i) {
            // Only the last step's picture would be seen; the others skip drawing.
            const bool draw = visible && i == steps - 1;
            step(draw);
            // With the animation stopped (in the background) the step draws nothing.
            if (draw && d.isAnimating()) drew = true;
            if (m_quit) break;
        }
        if (m_quit) break;
        if (d.hasEnded() || sprig::Platform::instance().finished()) break;
        if (!drew && m_needsDraw && visible) {
            // Uncovered or resized while nothing steps the picture: it is still owed one.
            d.drawScene();
            drew = true;
        }
        if (drew) {
            m_window.present();
            m_needsDraw = false;
        } else {
            const double wait = kStepSeconds - behind;
            if (wait > 0.002) SDL_Delay(Uint32(wait * 1000.0));
        }
    }
    m_recorder.close();
    // A recording that lost lines would replay another session: the run does not succeed.
    if (m_recorder.failed()) {
        std::fprintf(stderr, "%s\n", m_recorder.failure().c_str());
        return m_script.status() ? m_script.status() : 1;
    }
    return m_script.status();
}
