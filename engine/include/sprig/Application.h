// The application object the runner drives: launch, background, foreground.
#pragma once
#include <string>

namespace sprig {

class Scene;

class Application {
public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // A new scene whose game layer has the class name, for the harness's start-scene; null when
    // the application knows no such scene.
    virtual Scene* sceneNamed(const std::string& name) {
        (void)name;
        return nullptr;
    }
};

}  // namespace sprig
