// Stage 4: the face is washed. A dirt mask covers the face and only rinsing lather clears it:
// the soap brings up lather bubbles where it rubs, the shower rinses them off (each rinse step on
// a lathered bubble lightens the mask by one) and wets the face with running drops, the towel
// wipes bubbles and drops away, and the steam wipes every bubble when taken and ends each stroke
// with a cheer and a clean sparkle. Nothing of the earlier stages' problems is left on the face.
//
// The frame (kit, settings, food, touch pipeline, face) is StageFrame's; this class holds the
// washable face (FaceWash) and the four tools, and gives the frame its data row.
#pragma once
#include "FaceWash.h"
#include "Playarea4Tools.h"
#include "SceneShell.h"
#include "StageFrame.h"

class Playarea4 : public StageFrame, public SceneShell<Playarea4>, private WashStage {
public:
    using SceneShell<Playarea4>::scene;
    using SceneShell<Playarea4>::create;

    // Nothing of the earlier stages' problems is left to place.
    void setAlldustMethod() override {}

protected:
    const StageLayout& stageLayout() const override;
    void buildStageContent() override;
    void kitPressed() override;
    void touchEndedCleanup() override;
    void stageTouchBegan() override;
    void guideProblems(std::vector<Guide::Problem>& left) const override;

private:
    FaceWash wash;
    // For the guide: a stroke of the steam has begun; one has ended on the clean face (all done).
    bool steamTouched = false;
    bool steamedClean = false;
    // What the tools reach (WashStage).
    FaceWash& faceWash() override { return wash; }
    // What every kit press, stroke end and put-away does whichever tool is held: all four loop
    // sounds stop, and the soap's foam and the steam's vapour go off screen.
    void quieten() override;
};
