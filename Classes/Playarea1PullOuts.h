// Stage 1's problems that come off by hand, each pair a grab of its own: forks stuck in the face
// with a patch of skin that stretches as the fork is pulled, twigs in the hair, and two blue germs
// that must be dragged off. A grab is a tool outside the kit (slot 0): a touch on a free stage
// starts one (the stage picks the topmost grabbable one) by setting toolState to its state.
#pragma once
#include "StageTool.h"

class CharacterLayer;
class TovImage;

// Forks and twigs come out the same way: grabbed, pulled upwards until they give, carried on the
// finger, and thrown away when it lifts; let go too early they snap back.
class Playarea1StuckGrab : public StageTool {
public:
    // The one of the pair under the face point that a grab may take, or -1.
    int grabbable() const;
    void grab(int i);
    TovImage* sprite(int i) const { return m_image[i]; }

protected:
    Playarea1StuckGrab(ToolStage* stage, int toolState, void (CharacterLayer::*expression)(float));
    // True, with d the pull so far, while the held one is being pulled upwards.
    bool pulling(int& d) const;
    void pulledOut(bool stopFirst) const;
    void carryPulledOut(TovImage* image) const;

    TovImage* m_image[2] = {};
    int m_state[2] = {};  // 0 untouched, 1 being pulled, 2 pulled out, 3 gone
    int m_held = 0;       // forkHeld / twigHeld
    int m_index = 0;      // the one held
    float m_grabHeight = 0;
    sprig::Vec2 m_grabPoint[2];

private:
    int m_toolState;
    void (CharacterLayer::*m_expression)(float);
};

// toolState 6.
class Playarea1ForkGrab : public Playarea1StuckGrab {
public:
    explicit Playarea1ForkGrab(ToolStage* stage);
    void move() override;
    void release() override;
    TovImage* skin(int i) const { return m_skin[i]; }
    // Throws fork i (0 or 1) away.
    void forkAnimation(int i);

private:
    TovImage* m_skin[2] = {};
    int forksRemoved = 0;
};

// toolState 8.
class Playarea1TwigGrab : public Playarea1StuckGrab {
public:
    explicit Playarea1TwigGrab(ToolStage* stage);
    void move() override;
    void release() override;

private:
    int twigsRemoved = 0;
};

// toolState 7: a blue germ stretches towards the finger until it comes off, then hangs from it
// and is thrown into the bin when the finger lifts.
class Playarea1BlueGermGrab : public StageTool {
public:
    explicit Playarea1BlueGermGrab(ToolStage* stage);
    void move() override;
    void release() override;
    int grabbable() const;
    void grab(int k);
    TovImage* sprite(int k) const { return m_germ[k]; }
    // Starts the idle animation chosen by blueGermAnimState.
    void BlueGemsAnimation();
    // angle + 360 for -180 <= angle < 0, else angle; the points are not used.
    static float changingAngleAccordingToCoordinateSystem1(sprig::Vec2 a, sprig::Vec2 b, float angle);

private:
    TovImage* m_germ[2] = {};
    int m_state[2] = {};   // 0 idle, 1 being pulled, 2 pulled off
    int blueGermHold = 0;  // 0 none, 1 pulling, 2 carrying a pulled-off germ
    int m_held = 0;
    sprig::Vec2 m_grabPoint[2];
    int blueGermsRemoved = 0;
    float m_baseScale = 1.0f;
    int blueGermAnimState = 100;
};
