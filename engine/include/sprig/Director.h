// The director: one running scene, the frame loop, the window's size in points and its mapping to
// pixels (no-border: cover the window, keep the aspect ratio, crop what overflows, centred).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sprig/Scene.h"
#include "sprig/Scheduler.h"
#include "sprig/Touch.h"

namespace sprig {

class Renderer;

enum class Projection { TwoD, ThreeD };

class Director {
public:
    static Director& instance();
    // Tears everything down (scenes, caches, schedules); used at exit and between in-process tests.
    static void reset();

    // --- view -----------------------------------------------------------------------------
    void setFrameSize(int pixelsW, int pixelsH);
    void setDesignResolution(float w, float h);
    Size winSize() const { return m_designSize; }
    int framePixelsWide() const { return m_frameW; }
    int framePixelsHigh() const { return m_frameH; }
    // Viewport of the design area in pixels (may overflow the frame).
    void designViewport(int& x, int& y, int& w, int& h) const;
    // View-space pixel (origin top-left) to world points.
    Vec2 convertToGL(Vec2 viewPixels) const;
    void setProjection(Projection p) { m_projection = p; }

    // --- scenes ---------------------------------------------------------------------------
    void runWithScene(Scene* s);
    // Takes effect at the start of the next frame.
    void replaceScene(Scene* s);
    void pushScene(Scene* s);
    void popScene();
    void popToRootScene();
    void end();
    bool hasEnded() const { return m_ended; }
    Scene* runningScene() const { return m_running.get(); }
    // The class name of the running scene's game layer (for the log and expect-scene).
    static std::string sceneName(Scene* s);

    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // Empties the texture, sprite-frame and label caches.
    void purgeCachedData();

    // --- frame loop -----------------------------------------------------------------------
    // In double precision: the step is summed into every timer and action.
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // One fixed step: pending scene change, queued input, actions, updates, timers, then drawing
    // when wanted, then the autorelease pool.
    void mainLoop(bool draw);
    // Draws the current frame into the screen target now.
    void drawScene();
    double totalTime() const { return m_totalTime; }
    uint64_t frameCount() const { return m_frames; }

    // Queued input, delivered in order at the next frame.
    void queueTouch(TouchPhase phase, int id, Vec2 world);
    void queueBackKey();
    void queueTask(std::function<void()> task);
    // Runs after every back key has reached the layers (the host reacts to the key too).
    void setBackKeyHook(std::function<void()> hook) { m_backKeyHook = std::move(hook); }

    Scheduler& scheduler() { return m_scheduler; }
    ActionManager& actionManager() { return m_scheduler.actionManager(); }
    TouchDispatcher& touchDispatcher() { return m_touches; }

    // Rendering is created on demand (headless runs draw only when asked).
    // A new factory also forgets the renderer the previous one made.
    void setRendererFactory(std::function<Renderer*()> f) {
        m_rendererFactory = std::move(f);
        m_renderer = nullptr;
        m_rendererTried = false;
    }
    Renderer* renderer();  // creates it on first use; null when it cannot be had
    void setScreenTarget(uint32_t t) { m_screenTarget = t; }

    // Called by a transition when it has finished.
    void transitionFinished(Scene* incoming);
    bool isTransitionRunning() const;

private:
    Director();
    void setNextScene();
    void setPendingScene(Scene* s);
    void deliverInput();
    void sendKeyBack(Node* n);
    void sendMoveSet();

    Size m_designSize{320, 480};
    int m_frameW = 640, m_frameH = 960;
    Projection m_projection = Projection::TwoD;
    RefPtr<Scene> m_running;
    RefPtr<Scene> m_next;
    std::vector<RefPtr<Scene>> m_stack;
    bool m_ended = false, m_paused = false, m_animating = true;
    bool m_sceneChanged = false;  // a scene became the running one this frame
    double m_totalTime = 0;
    uint64_t m_frames = 0;
    Scheduler m_scheduler;
    TouchDispatcher m_touches;
    struct QueuedTouch {
        TouchPhase phase;
        int id;
        Vec2 p;
    };
    std::vector<std::function<void()>> m_input;
    std::vector<RefPtr<Touch>> m_activeTouches;
    // Moves of different fingers queued for the same frame reach the handlers as one set, as a
    // phone reports them: a pinch is a set of two touches. Anything else queued after a move
    // sends the set first, so the order of events holds.
    std::vector<RefPtr<Touch>> m_moveSet;
    std::function<Renderer*()> m_rendererFactory;
    std::function<void()> m_backKeyHook;
    Renderer* m_renderer = nullptr;
    bool m_rendererTried = false;
    uint32_t m_screenTarget = 0;
};

}  // namespace sprig
