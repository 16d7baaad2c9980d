// Stage 1: the character covered in germs, dust, twigs and forks, with a fly and a bee about.
// The kit holds five tools: germ spray, shower, hair dryer, tooth brush with a water glass, and
// ear dropper. The frame (kit, settings, food, touch pipeline, face) is StageFrame's; this class
// holds what only stage 1 has and plugs it into the frame's hooks: its kit tools and the hand grabs
// are StepTools over this class's own steps, the face problems that stay for the later stages
// live in FaceProblems.
#pragma once
#include "FaceProblems.h"
#include "SceneShell.h"
#include "StageFrame.h"

class Playarea1 : public StageFrame, public SceneShell<Playarea1> {
public:
    using SceneShell<Playarea1>::scene;
    using SceneShell<Playarea1>::create;

    // --- problems, insects and pull-outs ------------------------------------------------------
    // Puts the problems on the face for the selected character.
    void setAlldustMethod() override;
    // Sends the live insects towards the other edge (at build and every 5 s).
    void Germs_Move_Random(float dt = 0);
    // The swat effect: 1 fly, 2 bee.
    void BlastAnimation(int type);
    // End of one ear drop.
    void earDropMethod();

protected:
    sprig::Scene* nextStageScene() override;
    void buildStageContent() override;
    bool normalExpressionLips() override;
    void kitPressed() override;
    void stageTouchBegan() override;
    void freeTouchBegan() override;
    void touchEndedCleanup() override;
    void rewardPlayed() override;

private:
    // --- build step 8, in order --------------------------------------------------------------
    void buildProblems();
    void buildTools();
    void buildInsects();
    // The kit tools and the hand grabs, as tools of the frame.
    void registerTools();

    // --- kit tools: taking, using, releasing, returning ---------------------------------------
    void takeSpray();
    void takeShower();
    void takeDryer();
    void takeBrush();
    void takeDropper();
    void moveSpray();       // toolState 1
    void fireSpray();       // touch began, toolState 100
    void releaseSpray();    // toolState 1 or 100
    void returnSpray();
    void moveShower();
    void releaseShower();
    void returnShower();
    void moveDryer();
    void releaseDryer();
    void returnDryer();
    void moveBrushOrGlass();
    void releaseBrush();
    void returnBrush();
    // The water glass under the touch point; picking it up.
    bool glassContainsTouch() const;
    void pickUpGlass();
    void pickUpGlassIfTouched();  // a touch began while the brush is out
    void moveDropper();
    void squeezeDropper();  // touch began, toolState 500
    void releaseDropper();
    void returnDropper();
    // Brush foam off screen (every touch end).
    void parkBrushFoam();

    // --- pull-outs and insects ---------------------------------------------------------------
    void swatInsects();
    // The topmost fork, twig or blue germ under the face point.
    void grabPullOut();
    void pullFork();      // toolState 6
    void pullBlueGerm();  // toolState 7
    void pullTwig();      // toolState 8

    // Stage 1 state the frame reads.
    int spitState = 0;  // 1 after a gargle, 2 once its reward has played the spit sound
    // The dirt on the brushed lips; its parking also clears the sip-done mark.
    TovImage* lipsDirt = nullptr;

    // --- stage 1 treatments and pull-outs ---
public:
    // Starts the blue germs' idle animation chosen by blueGermAnimState.
    void BlueGemsAnimation();
    // Throws fork i (0 or 1) away.
    void forkAnimation(int i);
    // angle + 360 for -180 <= angle < 0, else angle; the points are not used.
    static float changingAngleAccordingToCoordinateSystem1(sprig::Vec2 a, sprig::Vec2 b, float angle);

private:
    int blackDustCount() const;
    void moveBrush();  // brushPhase 0
    void moveGlass();  // brushPhase 2
    void stopLoop(uint32_t& id);
    void hideWaterDrops();
    // The sip-done mark is a parking point of the lips dirt, so whatever moves the dirt (a kit
    // press, the gargle, the normal face while brushing) clears it.
    bool sipDone() const;
    void markSipDone();
    // Forks and twigs come out the same way; this says which sprites, state and face a kind uses.
    struct PullOutKind {
        TovImage* (&image)[2];
        int (&state)[2];
        int& held;
        int& heldIndex;
        float& grabHeight;
        sprig::Vec2 (&grabPoint)[2];
        int toolState;
        void (CharacterLayer::*expression)(float);
    };
    PullOutKind forkKind();
    PullOutKind twigKind();
    // The fork or twig of a kind under the face point that a grab may take, or -1.
    int grabbable(const PullOutKind& kind);
    void grabStuck(const PullOutKind& kind, int i);
    // True, with d the pull so far, while the held one is being pulled upwards.
    bool pulling(const PullOutKind& kind, int& d);
    void pulledOut(const PullOutKind& kind, bool stopFirst);
    void carryPulledOut(TovImage* image);
    int grabbableBlueGerm() const;
    void grabBlueGerm(int k);
    void releaseFork();
    void releaseTwig();
    void releaseBlueGerm();

    // Problems, each built at a parking point and placed by setAlldustMethod. Slots a character
    // does not have stay null.
    TovImage* twig[2] = {};
    TovImage* smallGerm[3] = {};
    TovImage* germBlast[3] = {};
    FaceProblems problems;
    TovImage* blackDust[3] = {};
    TovImage* fork[2] = {};
    TovImage* forkSkin[2] = {};
    TovImage* blueGerm[2] = {};

    // Kit tools.
    TovImage* sprayCan = nullptr;
    TovImage* sprayAim = nullptr;  // never shown; only its box is tested
    TovImage* sprayDrop[3] = {};
    TovImage* shower = nullptr;
    TovImage* waterJet = nullptr;
    TovImage* waterDrop[10] = {};
    TovImage* dryer = nullptr;
    TovImage* dryerAim = nullptr;  // never shown
    TovImage* dropper = nullptr;
    TovImage* dropperTarget = nullptr;
    TovImage* earDrop[6] = {};  // only the first falls
    TovImage* toothBrush = nullptr;
    TovParticle* brushFoam = nullptr;
    TovImage* brushAim = nullptr;  // never shown
    TovImage* spit = nullptr;
    TovImage* waterGlass = nullptr;
    TovImage* teethBubble[10] = {};

    // Insects and the swat.
    TovImage* fly = nullptr;
    TovImage* bee = nullptr;
    TovImage* insectBlast = nullptr;

    // Kit-tool state.
    int germsKilled = 0;
    bool germSprayed[3] = {};
    int earDropCount = 0;  // 100 once the ear treatment is finished
    int brushPhase = 0;    // 0 brushing, 1 bubbles seen, 2 glass offered
    int showerRewardGiven = 0;
    uint32_t showerLoop = 0, dryerLoop = 0, brushLoop = 0, sipLoop = 0;

    // Pull-out state.
    int forkState[2] = {};  // 0 untouched, 1 being pulled, 2 pulled out, 3 gone
    int forkHeld = 0;
    int heldFork = 0;
    float forkGrabHeight = 0;
    sprig::Vec2 forkGrabPoint[2];
    int forksRemoved = 0;
    int twigState[2] = {};
    int twigHeld = 0;
    int heldTwig = 0;
    float twigGrabHeight = 0;
    sprig::Vec2 twigGrabPoint[2];
    int twigsRemoved = 0;
    int blueGermState[2] = {};  // 0 idle, 1 being pulled, 2 pulled off
    int blueGermHold = 0;       // 0 none, 1 pulling, 2 carrying a pulled-off germ
    int heldBlueGerm = 0;
    sprig::Vec2 blueGermGrabPoint[2];
    sprig::Vec2 lastTouch;  // the last touch point seen while pulling a blue germ
    int blueGermsRemoved = 0;
    float blueGermBaseScale = 1.0f;
    int blueGermAnimState = 100;
    uint8_t flyAlive = 1, beeAlive = 1;
    int wanderDirection = 0;
    // --- end stage 1 ---
};
