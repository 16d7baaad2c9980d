// Stage 1: the character covered in germs, dust, twigs and forks, with a fly and a bee about.
// The kit holds five tools: germ spray, shower, hair dryer, tooth brush with a water glass, and
// ear dropper (Playarea1Tools.h); forks, twigs and blue germs come off by hand, each pair a grab
// (Playarea1PullOuts.h). The frame (kit, settings, food, touch pipeline, face) is StageFrame's;
// this class holds what the stage itself owns - the problems the kit tools treat and the water
// drops (GermyFace), the face problems that stay for the later stages (FaceProblems), the fly and
// the bee - places the problems for the character, and plugs its tools into the frame's hooks.
#pragma once
#include "FaceProblems.h"
#include "Playarea1Tools.h"
#include "SceneShell.h"
#include "StageFrame.h"

class Playarea1BlueGermGrab;
class Playarea1ForkGrab;
class Playarea1TwigGrab;

class Playarea1 : public StageFrame, public SceneShell<Playarea1> {
public:
    using SceneShell<Playarea1>::scene;
    using SceneShell<Playarea1>::create;

    // Puts the problems on the face for the selected character.
    void setAlldustMethod() override;
    // Sends the live insects towards the other edge (at build and every 5 s).
    void Germs_Move_Random(float dt = 0);
    // The swat effect: 1 fly, 2 bee.
    void BlastAnimation(int type);
    // End of one ear drop (the falling drop calls it back).
    void earDropMethod();

protected:
    void buildStageContent() override;
    bool normalExpressionLips() override;
    void kitPressed() override;
    void stageTouchBegan() override;
    void freeTouchBegan() override;
    void touchEndedCleanup() override;
    void rewardPlayed() override;
    void guideProblems(std::vector<Guide::Problem>& left) const override;
    sprig::Node* guideFirstStep() const override;
    Guide::Gesture guideGesture(const sprig::Node* target) const override;

private:
    // Build step 8, in drawing order: the problems with the grabs among them, the kit tools with
    // the water drops among them, the insects.
    void buildProblems();
    void buildTools();
    void buildInsects();
    void buildWaterDrops();
    void swatInsects();
    // The topmost fork, twig or blue germ under the face point that a grab may take.
    void grabPullOut();

    FaceProblems problems;
    GermyFace face;

    // The tools the stage's hooks reach; owned by the frame's tool list.
    Playarea1Spray* spray = nullptr;
    Playarea1Brush* brush = nullptr;
    Playarea1Dropper* dropper = nullptr;
    Playarea1ForkGrab* forks = nullptr;
    Playarea1TwigGrab* twigs = nullptr;
    Playarea1BlueGermGrab* blueGerms = nullptr;

    // Insects and the swat.
    TovImage* fly = nullptr;
    TovImage* bee = nullptr;
    TovImage* insectBlast = nullptr;
    uint8_t flyAlive = 1, beeAlive = 1;
    int wanderDirection = 0;
};
