// Character selection: the four characters stand on a turntable of four slots. A sideways swipe
// over them turns it by one slot; a tap on the one in front picks it and the story card follows.
// The back button returns to the title.
#pragma once
#include "SceneShell.h"
#include "sprig/Sprig.h"

class TovImage;
class TovParticle;

class Lvel_screen : public sprig::Layer, public SceneShell<Lvel_screen> {
public:
    using SceneShell<Lvel_screen>::scene;
    using SceneShell<Lvel_screen>::create;
    bool init() override;

    void idle_effect(float elapsed);
    // The turn is over: the turntable takes swipes again.
    void stopMove();
    void stopAction();
    void Replace_scene();
    // The host's step-back message: back to the title, no transition.
    void ChangeLabelSelector(sprig::Node* node, void* data);

    void touchesBegan(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void touchesMoved(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void touchesEnded(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void keyBackClicked() override;

private:
    enum Slot { SlotFront = 0, SlotLeft = 1, SlotBack = 2, SlotRight = 3 };

    // Turns every character one slot: left runs front -> left -> back -> right -> front, right
    // the other way round.
    void turn(bool left);
    TovImage* character(int number) const { return characters[number - 1]; }

    TovImage* characters[4] = {};  // character N shows "charN_1.png"
    int slotOf[4] = {};            // the slot each character stands in
    TovImage* titleImage = nullptr;
    TovImage* backButton = nullptr;
    TovImage* background = nullptr;
    TovParticle* sparkles = nullptr;
    int frontNumber = 0;
    int mirrorNumber = 0;
    int busy = 0;  // 100 while the turntable turns
    bool backPressed = false;
    int idlePhase = 0;  // 1 the back button wobbles next, 2 the title image
    float beganX = 0;
    sprig::Vec2 currentPoint;
    float widthFactor = 0, heightFactor = 0;  // W / 768 and H / 1024 when the screen was built
};
