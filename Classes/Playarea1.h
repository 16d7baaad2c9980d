// Stage 1: the character covered in germs, dust, twigs and forks, with a fly and a bee about.
// The kit holds five tools: germ spray, shower, hair dryer, tooth brush with a water glass, and
// ear dropper. The frame (kit, settings, food, touch pipeline, face) is StageFrame's; this class
// holds what only stage 1 has and plugs it into the frame's hooks.
#pragma once
#include "StageFrame.h"

class Playarea1 : public StageFrame {
public:
    static sprig::Scene* scene();
    static Playarea1* create();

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
    void takeKitTool(int tool) override;
    void returnKitTool() override;
    void stageTouchBegan() override;
    void toolTouchBegan() override;
    void toolTouchMoved() override;
    void touchEndedCleanup() override;
    bool toolTouchEnded() override;
    void rewardPlayed() override;

private:
    // --- build step 8, in order --------------------------------------------------------------
    void buildProblems();
    void buildTools();
    void buildInsects();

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
    void moveDropper();
    void squeezeDropper();  // touch began, toolState 500
    void releaseDropper();
    void returnDropper();
    // Brush foam off screen (every touch end).
    void parkBrushFoam();

    // --- pull-outs and insects ---------------------------------------------------------------
    void swatInsects();
    // Fork, then twig, then blue germ under the face point.
    void grabPullOut();
    void pullFork();      // toolState 6
    void pullBlueGerm();  // toolState 7
    void pullTwig();      // toolState 8
    void releasePullOut();

    // Stage 1 state the frame reads.
    int spitState = 0;  // 1 after a gargle, 2 once its reward has played the spit sound
    // The dirt on the brushed lips; its parking also clears the sip-done mark.
    TovImage* lipsDirt = nullptr;
};
