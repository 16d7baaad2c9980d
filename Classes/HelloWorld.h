// The title screen: the localised title drops in with the play button hanging under it, a sound
// switch, two more buttons, sparkles and idle wobbles.
#pragma once
#include "SceneShell.h"
#include "sprig/Sprig.h"

class TovImage;
class TovParticle;

class HelloWorld : public sprig::Layer, public SceneShell<HelloWorld> {
public:
    using SceneShell<HelloWorld>::scene;
    using SceneShell<HelloWorld>::create;
    bool init() override;

    void playEffect(float elapsed);
    void idle_effect(float elapsed);
    void onplay(float elapsed = 0);
    void onshop(float elapsed = 0);
    void onmore(float elapsed = 0);
    void onsound(float elapsed = 0);
    void titleTouch(float elapsed = 0);

    void touchesBegan(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void touchesMoved(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void touchesEnded(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void keyBackClicked() override;

private:
    // Rotate once, then squash and stretch back to the uniform scale.
    void wobble(TovImage* button);

    TovImage* background = nullptr;
    TovParticle* sparkles = nullptr;
    TovImage* titleImage = nullptr;
    TovImage* playButton = nullptr;
    TovImage* moreButton = nullptr;
    TovImage* shopButton = nullptr;
    TovImage* soundButton = nullptr;
    int idlePhase = 0;
    int titleLock = 0;
    sprig::Vec2 touchPoint;
};
