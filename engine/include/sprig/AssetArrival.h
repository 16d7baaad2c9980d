// Asset files that arrive while the game runs. A web page starts the game as soon as the title's
// files are there and fetches the rest in parts while the title shows; a scene change to a scene
// whose files are still coming waits for them instead of building the scene without its
// pictures. The page's program installs the check and calls poll() every frame; native programs
// install nothing, and every scene is ready at once.
#pragma once
#include <functional>
#include <string>
#include <utility>

namespace sprig {

class AssetArrival {
public:
    // Whether every file that the scene of that name (its layer's class name) loads is present.
    using Check = std::function<bool(const std::string& scene)>;
    static void setCheck(Check check) { state().check = std::move(check); }

    static bool ready(const std::string& scene) { return !state().check || state().check(scene); }

    // Runs then now when scene is ready, else at the first poll() after it is. Only the latest
    // request waits: a second one (another tap while the first waits) takes its place.
    static void whenReady(const std::string& scene, std::function<void()> then) {
        if (ready(scene)) {
            then();
            return;
        }
        state().waitingFor = scene;
        state().then = std::move(then);
    }
    // The scene a change waits for, or empty.
    static const std::string& waitingFor() { return state().waitingFor; }

    static void poll() {
        State& s = state();
        if (!s.then || !ready(s.waitingFor)) return;
        auto then = std::move(s.then);
        s.then = nullptr;
        s.waitingFor.clear();
        then();
    }

private:
    struct State {
        Check check;
        std::string waitingFor;
        std::function<void()> then;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace sprig
