// Stage 2: the character's face still carries what stage 1 left for the later stages, and the kit
// holds four tools: a drug spray for the fourth red injury, a pimple remover, a laser for the
// ulcers (one or two by character) and a cotton that wipes away ear 2. Every tool serves one
// stroke: it waits at its ready point, the next drag carries it, and lifting the finger puts it
// back into the kit; a problem faded below opacity 10 bursts and is parked. Previous goes back to
// stage 1 (paused for 0.5 s after the food popup closes), next on to stage 3.
//
// The frame is StageFrame's; this class is stage 1's frame row with stage 2's changes, its
// problems (FaceProblems, all kinds) and its four tools (Playarea2Tools.cpp).
#pragma once
#include "FaceProblems.h"
#include "SceneShell.h"
#include "StageFrame.h"

class Playarea2 : public StageFrame, public SceneShell<Playarea2> {
public:
    using SceneShell<Playarea2>::scene;
    using SceneShell<Playarea2>::create;

    // Puts the problems on the face for the selected character.
    void setAlldustMethod() override;

    // The stage's frame row: stage 1's with stage 2's kit, panel, food, hunger, glide, rig and
    // expression changes.
    static const StageLayout& layout();

protected:
    const StageLayout& stageLayout() const override { return layout(); }
    void buildStageContent() override;
    void guideProblems(std::vector<Guide::Problem>& left) const override;

private:
    FaceProblems problems;
};
