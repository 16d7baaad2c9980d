// Plays a script through the director, one Director::mainLoop step a frame. The runner is a
// small state machine rather than a loop so that a windowed session can feed a script into its
// own frame loop through beforeFrame(); the headless run() is just that loop.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sprig/Action.h"
#include "sprig/Application.h"
#include "sprig/Audio.h"
#include "sprig/Director.h"
#include "sprig/FileUtils.h"
#include "sprig/Harness.h"
#include "sprig/Label.h"
#include "sprig/Log.h"
#include "sprig/MessageBridge.h"
#include "sprig/Particles.h"
#include "sprig/Platform.h"
#include "sprig/Renderer.h"
#include "sprig/Sprite.h"
#include "sprig/Texture.h"

namespace sprig {

namespace {

constexpr float kCanvasWidth = 768, kCanvasHeight = 1024;

// The default screen read-back: target 0 of the director's renderer, at the frame size, of the
// last frame drawn in full (not pieced together from redrawn damage). A context whose screen is
// not target 0 installs its own through setScreenCapture.
bool captureDirectorScreen(Image& out) {
    Director& d = Director::instance();
    Renderer* r = d.renderer();
    if (r) r->redrawScreenInFull();
    return r && r->readTarget(0, d.framePixelsWide(), d.framePixelsHigh(), out);
}

// Dumps are read by the test that asked for them once the game has exited; a run killed in the
// middle of writing must not leave half a document behind.
bool writeWhole(const std::string& path, const std::string& data) {
    return FileUtils::instance().writeFileAtomically(path, data);
}

}  // namespace

ScriptRunner::ScriptRunner(const Options& options, Application& app, std::vector<Command> script)
    : m_draw(!options.headless || options.renderEveryFrame),
      m_app(app),
      m_script(std::move(script)),
      m_scriptName(scriptDisplayName(options.script)) {}

int ScriptRunner::run() {
    Director& d = Director::instance();
    while (beforeFrame()) d.mainLoop(m_draw);
    return m_status;
}

void ScriptRunner::finish(int status) {
    m_done = true;
    m_status = status;
    m_active = Active::None;
}

Vec2 ScriptRunner::toWorld(const Command& c, Vec2 p) const {
    if (!c.canvasUnits) return p;
    Size w = Director::instance().winSize();
    return {p.x * w.width / kCanvasWidth, p.y * w.height / kCanvasHeight};
}

void ScriptRunner::queueTouch(TouchPhase phase, int finger, Vec2 world) {
    m_fingers[finger] = world;
    Director::instance().queueTouch(phase, finger, world);
    m_inputQueued = true;
}

bool ScriptRunner::beforeFrame() {
    if (m_done) return false;
    Director& d = Director::instance();
    if (d.hasEnded() || Platform::instance().finished()) {
        finish(m_status);
        return false;
    }
    for (;;) {
        if (m_active != Active::None) {
            if (stepActive()) {
                m_inputQueued = false;
                return true;
            }
            m_active = Active::None;
        }
        if (m_next >= m_script.size()) {
            if (m_inputQueued) {  // input at the very end still gets its frame
                m_inputQueued = false;
                return true;
            }
            finish(0);
            return false;
        }
        const Command& c = m_script[m_next++];
        switch (c.kind) {
            case CommandKind::Wait:
            case CommandKind::Frames:
                if (c.frames > 0) {
                    m_active = Active::Idle;
                    m_idleLeft = c.frames;
                }
                break;
            case CommandKind::Down:
                queueTouch(TouchPhase::Began, c.finger, toWorld(c, c.point));
                break;
            case CommandKind::Move:
                queueTouch(TouchPhase::Moved, c.finger, toWorld(c, c.point));
                break;
            case CommandKind::Up:
                queueTouch(TouchPhase::Ended, c.finger, toWorld(c, c.point));
                break;
            case CommandKind::Cancel:
                queueTouch(TouchPhase::Cancelled, c.finger, m_fingers[c.finger]);
                break;
            case CommandKind::Tap:
                m_active = Active::Tap;
                m_frameInCommand = 0;
                m_dragFrom = toWorld(c, c.point);
                break;
            case CommandKind::Drag:
                m_active = Active::Drag;
                m_frameInCommand = 0;
                m_dragFrames = c.frames > 0 ? c.frames : 1;
                m_dragMoves = c.moves > 0 ? c.moves : int(m_dragFrames);
                m_dragMovesSent = 0;
                m_dragFrom = toWorld(c, c.point);
                m_dragTo = toWorld(c, c.to);
                break;
            case CommandKind::Back:
                d.queueBackKey();
                m_inputQueued = true;
                break;
            case CommandKind::Host:
                // The same door the host's thread knocks on; the main loop delivers it.
                sprig_bridge_receive(c.text.c_str());
                m_inputQueued = true;
                break;
            case CommandKind::Background:
            case CommandKind::Foreground: {
                Application* app = &m_app;
                if (c.kind == CommandKind::Background)
                    d.queueTask([app] { app->applicationDidEnterBackground(); });
                else
                    d.queueTask([app] { app->applicationWillEnterForeground(); });
                m_inputQueued = true;
                break;
            }
            case CommandKind::Screenshot:
                screenshot(c);
                break;
            case CommandKind::Dump:
                dump(c);
                break;
            case CommandKind::ExpectScene:
                if (!expectScene(c)) {
                    finish(1);
                    return false;
                }
                break;
            case CommandKind::Stats:
                stats();
                break;
            case CommandKind::StartScene:
                // Made now, so a name the game does not know stops the script at its line.
                if (Scene* s = m_app.sceneNamed(c.text)) {
                    d.replaceScene(s);
                    m_inputQueued = true;
                } else {
                    std::fprintf(stderr, "%s:%d: start-scene: the game has no scene '%s'\n",
                                 m_scriptName.c_str(), c.line, clipped(c.text, 200).c_str());
                    finish(2);
                    return false;
                }
                break;
            case CommandKind::Quit:
                m_next = m_script.size();
                m_quitAsked = true;
                break;
        }
    }
}

// Queues the input of the next frame of the active command; false when it has no frame left.
bool ScriptRunner::stepActive() {
    switch (m_active) {
        case Active::None:
            return false;
        case Active::Idle:
            if (m_idleLeft <= 0) return false;
            --m_idleLeft;
            return true;
        case Active::Tap:
            if (m_frameInCommand == 0)
                queueTouch(TouchPhase::Began, 0, m_dragFrom);
            else if (m_frameInCommand == 1)
                queueTouch(TouchPhase::Ended, 0, m_dragFrom);
            else
                return false;
            ++m_frameInCommand;
            return true;
        case Active::Drag: {
            const int64_t frame = m_frameInCommand + 1;  // 1-based within the drag
            const int64_t last = 1 + m_dragFrames;
            if (frame > last) return false;
            if (frame == 1) {
                queueTouch(TouchPhase::Began, 0, m_dragFrom);
            } else {
                // Move k lands in frame 1 + ceil(k * F / N): evenly spread, the last one in the
                // last frame, several in one frame when N > F.
                while (m_dragMovesSent < m_dragMoves) {
                    const int64_t k = m_dragMovesSent + 1;
                    const int64_t due = 1 + (k * m_dragFrames + m_dragMoves - 1) / m_dragMoves;
                    if (due != frame) break;
                    Vec2 p = m_dragTo;
                    if (k < m_dragMoves) {
                        double f = double(k) / double(m_dragMoves);
                        p = {float(m_dragFrom.x + (double(m_dragTo.x) - m_dragFrom.x) * f),
                             float(m_dragFrom.y + (double(m_dragTo.y) - m_dragFrom.y) * f)};
                    }
                    queueTouch(TouchPhase::Moved, 0, p);
                    ++m_dragMovesSent;
                }
                if (frame == last) queueTouch(TouchPhase::Ended, 0, m_dragTo);
            }
            ++m_frameInCommand;
            return true;
        }
    }
    return false;
}

void ScriptRunner::screenshot(const Command& c) {
    Director& d = Director::instance();
    const char* why = nullptr;
    if (!d.renderer()) {
        why = "nothing can draw (no graphics context)";
    } else {
        d.drawScene();
        Image img;
        bool read = m_capture ? m_capture(img) : captureDirectorScreen(img);
        if (!read || img.width <= 0 || img.height <= 0) {
            why = "the screen could not be read back";
        } else {
            // What is shown is the premultiplied colour over nothing: store it as it is, opaque.
            img.premultiplied = false;
            if (!img.savePng(c.text, false)) why = "the file could not be written";
        }
    }
    if (why)
        logLine("HARNESS: %s:%d: screenshot %s failed: %s", m_scriptName.c_str(), c.line, c.text.c_str(),
                why);
}

void ScriptRunner::dump(const Command& c) {
    std::string json = dumpSceneGraph();
    json += '\n';
    if (c.text == "-") {
        std::fwrite(json.data(), 1, json.size(), stdout);
        std::fflush(stdout);
    } else if (!writeWhole(c.text, json)) {
        logLine("HARNESS: %s:%d: dump %s failed: %s", m_scriptName.c_str(), c.line, c.text.c_str(),
                std::strerror(errno));
    }
}

bool ScriptRunner::expectScene(const Command& c) {
    Scene* s = Director::instance().runningScene();
    std::string actual = s ? Director::sceneName(s) : std::string();
    if (s && actual == c.text) return true;
    if (s)
        std::fprintf(stderr, "%s:%d: expect-scene: expected '%s', the running scene is '%s'\n",
                     m_scriptName.c_str(), c.line, clipped(c.text, 200).c_str(), actual.c_str());
    else
        std::fprintf(stderr, "%s:%d: expect-scene: expected '%s', there is no running scene yet\n",
                     m_scriptName.c_str(), c.line, clipped(c.text, 200).c_str());
    return false;
}

// Between frames the autorelease pool is empty, so every count is what the game really holds.
// Soak runs sample this once a simulated minute and check that nothing grows without bound.
void ScriptRunner::stats() {
    Director& d = Director::instance();
    const AudioDevice* audio = SoundEngine::instance().device();
    char line[320];
    std::snprintf(line, sizeof line,
                  "nodes=%lld actions=%zu timers=%zu textures=%d refs=%lld particles=%d cache=%zu bridge=%zu "
                  "voices=%d faces=%zu",
                  static_cast<long long>(Node::liveNodes()), d.actionManager().actionCount(),
                  d.scheduler().timerCount(), Texture::liveCount(), static_cast<long long>(Ref::liveCount()),
                  ParticleSystem::liveParticleCount(), TextureCache::instance().size(),
                  MessageBridge::instance().registrationCount(), audio ? audio->activeVoices() : 0,
                  Label::cachedFaceCount());
    EventLog::instance().event("stats", line);
}

}  // namespace sprig
