// The game's scenes in a real window on a virtual X display (Xvfb), drawing only what changed
// where the window keeps its last frame: frame after frame, idle and under a dragging finger,
// what a frame leaves in the window (read back before its swap) is what the same frame drawn in
// full gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../common/VirtualDisplay.h"
#include "AppDelegate.h"
#include "Design.h"
#include "HelloWorld.h"
#include "Playarea1.h"
#include "desktop/SdlWindow.h"
#include "sprig/GraphicsContext.h"
#include "sprig/Sprig.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's session-bus connection on X11 is never freed, by design (the game's binary says the same).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

using namespace sprig;

namespace {

struct SceneCase {
    const char* name;
    Scene* (*make)();
    bool drawsParts;  // idle, it changes only a small part of the screen
};

class WindowSceneDamage : public ::testing::TestWithParam<SceneCase> {
protected:
    void SetUp() override {
        if (const std::string why = testwindow::startDisplay(display); !why.empty()) GTEST_SKIP() << why;
        WindowSettings s;
        s.title = "window scene damage test";
        s.width = 320;
        s.height = 480;
        s.resizable = false;
        s.vsync = false;
        std::string why;
        window = createSdlWindow(s, why);
        ASSERT_TRUE(window) << why;
        Director::reset();
        FileUtils::instance().setAssetRoot(MT_ASSET_DIR);
        EventLog::instance().setSink([](const std::string&) {});
        Director& d = Director::instance();
        d.setFrameSize(window->pixelWidth(), window->pixelHeight());
        d.setDesignResolution(320, 480);
        renderer = std::make_unique<Renderer>(createGlesDevice(*window));
        Renderer* r = renderer.get();
        d.setRendererFactory([r] { return r; });
        Renderer::setCurrent(r);
    }
    void TearDown() override {
        if (!renderer) return;
        Director::reset();
        TextureCache::instance().removeAllTextures();  // before the device goes
        AutoreleasePool::instance().drain();
        Renderer::setCurrent(nullptr);
        renderer.reset();
        EventLog::instance().setSink(nullptr);
        testwindow::keepLibrariesLoaded();
        window.reset();
        display.reset();
    }

    std::optional<testwindow::VirtualDisplay> display;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

TEST_P(WindowSceneDamage, EachFrameLeavesTheFullRedrawsPixels) {
    const SceneCase& c = GetParam();
    Director& d = Director::instance();
    var_select_char = 1;
    d.runWithScene(c.make());
    const int w = window->pixelWidth(), h = window->pixelHeight();
    int parts = 0, nothing = 0, worstFrame = -1, worst = 0;
    bool kept = false;
    WindowEvent e;
    for (int frame = 0; frame < 240; ++frame) {
        // Idle for two seconds, then a finger across the screen and back.
        if (frame == 120) d.queueTouch(TouchPhase::Began, 0, {100, 260});
        if (frame > 120 && frame < 200)
            d.queueTouch(TouchPhase::Moved, 0, {100 + 120 * std::fabs(std::sin(frame * 0.05f)), 260});
        if (frame == 200) d.queueTouch(TouchPhase::Ended, 0, {100, 260});
        while (window->pollEvent(e)) {
        }
        kept = kept || window->keepsLastFrame();
        d.mainLoop(true);
        const std::vector<PixelRect>& damage = renderer->lastDamage();
        if (damage.empty())
            ++nothing;
        else if (!(damage.size() == 1 && damage[0] == PixelRect{0, 0, w, h}))
            ++parts;
        Image shown, full;
        ASSERT_TRUE(renderer->readTarget(0, w, h, shown));
        // The kept frame drawn again in full: where the window held what it should, the same
        // pixels, so drawing it changes nothing the next frame relies on.
        if (renderer->redrawScreenInFull()) {
            ASSERT_TRUE(renderer->readTarget(0, w, h, full));
            for (size_t k = 0; k < full.rgba.size(); ++k) {
                const int diff = std::abs(int(full.rgba[k]) - int(shown.rgba[k]));
                if (diff > worst) worst = diff, worstFrame = frame;
            }
        }
        window->present();
    }
    EXPECT_LE(worst, 1) << "frame " << worstFrame << " differs from its full redraw by " << worst << "/255";
    if (!kept)
        GTEST_SKIP() << "this display's swap does not keep the back buffer: every frame was drawn in full";
    if (c.drawsParts) {
        EXPECT_GT(parts + nothing, 100) << "the idle frames draw only what changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowSceneDamage,
                         ::testing::Values(SceneCase{"title", &HelloWorld::scene, false},
                                           SceneCase{"stage1", &Playarea1::scene, false},
                                           SceneCase{"paint", &Design::scene, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
