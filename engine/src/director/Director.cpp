#include "sprig/Director.h"

#include <algorithm>
#include <cstdio>

#include "sprig/Action.h"
#include "sprig/Assert.h"
#include "sprig/Label.h"
#include "sprig/Log.h"
#include "sprig/MessageBridge.h"
#include "sprig/Particles.h"
#include "sprig/Platform.h"
#include "sprig/RenderTexture.h"
#include "sprig/Renderer.h"
#include "sprig/Sprite.h"
#include "sprig/TextureCache.h"

namespace sprig {

Director& Director::instance() {
    // Never destroyed: nodes that die during static destruction still reach a live director.
    static Director* d = new Director();
    return *d;
}

Director::Director() = default;

void Director::sendMoveSet() {
    if (m_moveSet.empty()) return;
    TouchSet set;
    for (auto& t : m_moveSet) set.push_back(t.get());
    if (!isTransitionRunning() && m_running) m_touches.dispatch(TouchPhase::Moved, set);
    m_moveSet.clear();
}

void Director::reset() {
    Director& d = instance();
    RenderTexture::finishSaves();
    d.m_next.reset();
    if (d.m_running) {
        RefPtr<Scene> s = d.m_running;
        d.m_running.reset();
        if (Scene* out = s->transitionOutgoing()) {
            out->onExit();
            out->cleanup();
        }
        if (Scene* in = s->transitionIncoming()) {
            if (in->isRunning()) in->onExit();
            in->cleanup();
        }
        if (s->isRunning()) s->onExit();
        s->cleanup();
    }
    for (auto& s : d.m_stack) s->cleanup();
    d.m_stack.clear();
    d.m_input.clear();
    d.m_activeTouches.clear();
    d.m_moveSet.clear();
    d.m_touches.removeAll();
    AutoreleasePool::instance().drain();
    TextureCache::instance().removeAllTextures();
    SpriteFrameCache::instance().removeAll();
    d.m_ended = d.m_paused = false;
    d.m_animating = true;
}

void Director::setFrameSize(int w, int h) {
    // At least one pixel each way, so that the viewport scale, by which convertToGL divides,
    // cannot become zero.
    m_frameW = std::max(1, w);
    m_frameH = std::max(1, h);
}

void Director::setDesignResolution(float w, float h) { m_designSize = {w, h}; }

// The larger of the two ratios is used, so the design area covers the whole frame and the excess
// is cut off evenly on both sides. A 960x640 design in a 1920x1080 frame has ratios 2 and 1.6875;
// it becomes 1920x1280 at x 0, y -100.
void Director::designViewport(int& x, int& y, int& w, int& h) const {
    float s = std::max(m_frameW / m_designSize.width, m_frameH / m_designSize.height);
    w = int(m_designSize.width * s + 0.5f);
    h = int(m_designSize.height * s + 0.5f);
    x = (m_frameW - w) / 2;
    y = (m_frameH - h) / 2;
}

// Undoes the viewport and flips y, which runs down in the view and up in the design. With the
// 960x640 design in a 1920x1080 frame, the view's top left corner (0, 0) gives (0, 590), because
// 50 design points are cut off above it.
Vec2 Director::convertToGL(Vec2 view) const {
    int x, y, w, h;
    designViewport(x, y, w, h);
    float s = float(w) / m_designSize.width;
    return {(view.x - x) / s, m_designSize.height - (view.y - y) / s};
}

// A transition is named after its incoming scene. A scene without a class name of its own takes
// that of its first child that has one, and its type name is the last resort.
std::string Director::sceneName(Scene* s) {
    if (!s) return {};
    if (Scene* in = s->transitionIncoming()) s = in;
    std::string own = s->className();
    if (!own.empty()) return own;
    for (Node* c : s->children()) {
        std::string n = c->className();
        if (!n.empty()) return n;
    }
    return s->typeName();
}

void Director::runWithScene(Scene* s) {
    SPRIG_ASSERT(s && !m_running, "runWithScene: needs a scene and no running scene");
    if (!s || m_running) return;
    m_running = s;
    s->onEnter();
    s->onEnterTransitionDidFinish();
    EventLog::instance().event("scene", sceneName(s));
}

void Director::replaceScene(Scene* s) {
    SPRIG_ASSERT(s, "replaceScene: scene is null");
    if (!s) return;
    if (!m_running) {
        runWithScene(s);
        return;
    }
    setPendingScene(s);
}

void Director::setPendingScene(Scene* s) {
    // A scene replaced before it ever ran never enters or exits: clean it (and a transition's
    // incoming scene) up here, or the actions its init started keep it and its nodes alive.
    if (m_next && m_next.get() != s) {
        Scene* in = m_next->transitionIncoming();
        // A pending transition may be replaced by the very scene it was bringing in; that scene is
        // about to run and must not be cleaned up.
        if (in && in != s) in->cleanup();
        bool stacked = std::any_of(m_stack.begin(), m_stack.end(), [&](auto& x) { return x == m_next; });
        if (!stacked) m_next->cleanup();
    }
    m_next = s;
}

void Director::pushScene(Scene* s) {
    if (!s) return;
    if (!m_running) {
        runWithScene(s);
        return;
    }
    // Being on the stack is what stops setNextScene and transitionFinished from cleaning this
    // scene up when it exits, so that a pop can enter it again.
    m_stack.push_back(m_running);
    setPendingScene(s);
}

void Director::popScene() {
    // With nothing to return to, popping the last scene ends the game.
    if (m_stack.empty()) {
        end();
        return;
    }
    m_next = m_stack.back();
    m_stack.pop_back();
}

void Director::popToRootScene() {
    if (m_stack.empty()) return;
    m_next = m_stack.front();
    // The scenes between the root and the running one will not be entered again. The running scene
    // is not on the stack, so setNextScene cleans it up when the root comes in.
    for (size_t i = 1; i < m_stack.size(); ++i) m_stack[i]->cleanup();
    m_stack.clear();
}

void Director::end() { m_ended = true; }

void Director::pause() { m_paused = true; }
void Director::resume() { m_paused = false; }

void Director::purgeCachedData() {
    TextureCache::instance().removeAllTextures();
    SpriteFrameCache::instance().removeAll();
    Label::purgeLabelCache();
    ParticleSystem::purgeCache();
}

bool Director::isTransitionRunning() const { return m_running && m_running->isTransition(); }

void Director::transitionFinished(Scene* incoming) {
    if (!m_running || !m_running->isTransition()) return;
    // The transition is calling us from its own update: let it live to the end of the frame.
    Scene* trans = m_running.get();
    trans->retain();
    trans->autorelease();
    if (Scene* out = trans->transitionOutgoing()) {
        bool stacked = std::any_of(m_stack.begin(), m_stack.end(), [&](auto& s) { return s.get() == out; });
        // A scene is not left before the pictures saved while it ran are complete on disk.
        RenderTexture::finishSaves();
        if (out->isRunning()) out->onExit();
        if (!stacked) out->cleanup();
    }
    m_running = incoming;
    if (trans->isRunning()) trans->onExit();
    trans->cleanup();
    if (incoming) {
        if (!incoming->isRunning()) incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
        EventLog::instance().event("scene", sceneName(incoming));
        m_sceneChanged = true;
    }
}

void Director::setNextScene() {
    RefPtr<Scene> next = m_next;
    m_next.reset();
    // Replacing while a transition runs ends the current transition first.
    if (isTransitionRunning()) transitionFinished(m_running->transitionIncoming());
    RefPtr<Scene> out = m_running;
    bool stacked = out && std::any_of(m_stack.begin(), m_stack.end(), [&](auto& s) { return s == out; });
    if (next->isTransition()) {
        Scene* in = next->transitionIncoming();
        char detail[256];
        std::snprintf(detail, sizeof detail, "%s %g %s", next->transitionKind(),
                      double(next->transitionDuration()), sceneName(in).c_str());
        EventLog::instance().event("transition", detail);
        next->setTransitionOutgoing(out.get());
        m_running = next;
        next->onEnter();
        return;
    }
    EventLog::instance().event("transition", "none 0 " + sceneName(next.get()));
    if (out) {
        RenderTexture::finishSaves();
        if (out->isRunning()) out->onExit();
        if (!stacked) out->cleanup();
    }
    m_running = next;
    if (!next->isRunning()) next->onEnter();
    next->onEnterTransitionDidFinish();
    EventLog::instance().event("scene", sceneName(next.get()));
    m_sceneChanged = true;
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 world) {
    m_input.push_back([this, phase, id, world] {
        if (phase != TouchPhase::Moved) sendMoveSet();
        auto it = std::find_if(m_activeTouches.begin(), m_activeTouches.end(),
                               [&](const RefPtr<Touch>& t) { return t->id() == id; });
        RefPtr<Touch> touch;
        if (phase == TouchPhase::Began) {
            if (it != m_activeTouches.end()) return;  // a finger cannot go down twice
            touch = Touch::create(id, world);
            m_activeTouches.push_back(touch);
        } else {
            if (it == m_activeTouches.end()) return;  // no such finger is down
            touch = *it;
            // A finger that moves twice in one frame sends the set it is in before its next move.
            if (phase == TouchPhase::Moved &&
                std::any_of(m_moveSet.begin(), m_moveSet.end(), [&](auto& t) { return t == touch; }))
                sendMoveSet();
            if (phase != TouchPhase::Cancelled) touch->moveTo(world);
            if (phase != TouchPhase::Moved) m_activeTouches.erase(it);
        }
        if (phase == TouchPhase::Moved) {
            m_moveSet.push_back(touch);
            return;
        }
        if (isTransitionRunning() || !m_running) return;
        m_touches.dispatch(phase, {touch.get()});
    });
}

void Director::sendKeyBack(Node* n) {
    // Copied with references because a handler may add or remove nodes. A layer is told before its
    // children, and a child that has since left this parent is skipped.
    std::vector<RefPtr<Node>> kids(n->children().begin(), n->children().end());
    if (auto* l = dynamic_cast<Layer*>(n); l && l->isKeypadEnabled() && l->isRunning()) l->keyBackClicked();
    for (auto& c : kids)
        if (c->parent() == n) sendKeyBack(c.get());
}

void Director::queueBackKey() {
    m_input.push_back([this] {
        sendMoveSet();
        if (m_running && !isTransitionRunning()) {
            RefPtr<Scene> s = m_running;
            sendKeyBack(s.get());
        }
        if (m_backKeyHook) m_backKeyHook();
    });
}

void Director::queueTask(std::function<void()> task) {
    m_input.push_back([this, task = std::move(task)] {
        sendMoveSet();
        task();
    });
}

void Director::deliverInput() {
    MessageBridge::instance().deliverQueued();
    std::vector<std::function<void()>> input;
    input.swap(m_input);
    for (auto& f : input) f();
    sendMoveSet();
}

void Director::mainLoop(bool draw) {
    ++m_frames;
    m_totalTime = double(m_frames) / 60.0;
    EventLog::instance().setTime(m_totalTime);
    m_scheduler.beginFrame(m_frames);
    if (m_next) setNextScene();
    deliverInput();
    if (m_animating) {
        if (!m_paused) m_scheduler.update(kFrameSeconds, m_frames);
        if (draw) drawScene();
    }
    AutoreleasePool::instance().drain();
    // Once the scene left is gone (the pool held it through a transition's last frame), what only
    // it showed goes, and the heap it freed goes back to the system.
    if (m_sceneChanged) {
        m_sceneChanged = false;
        TextureCache::instance().removeTexturesOfOtherScenes();
        Platform::instance().releaseFreeHeap();
    }
}

// The factory is tried once, on first need. If it returns null that result stands, and drawScene
// does nothing from then on.
Renderer* Director::renderer() {
    if (!m_renderer && !m_rendererTried && m_rendererFactory) {
        m_rendererTried = true;
        m_renderer = m_rendererFactory();
    }
    return m_renderer;
}

void Director::drawScene() {
    Renderer* r = renderer();
    if (!r || !m_running) return;
    int x, y, w, h;
    designViewport(x, y, w, h);
    // Only what changed since the last frame is drawn again, where the screen keeps its pixels.
    r->beginScreenFrame(m_screenTarget, x, y, w, h, m_designSize.width, m_designSize.height);
    r->clear({0, 0, 0, 1});
    m_running->visit(*r, Affine{});
    r->endTarget();
}

}  // namespace sprig
