// Stage 3: the character still shows what stage 2 left - green dust, red injuries, two nose hairs
// and a swelling - and the kit holds four tools for them: the band-aid, the vacuum, the plucker
// and the ice. A band-aid laid on an injury opens the band-aid picker over the stage; once the
// picker has ended, bandaidCheckMethod (every frame) dresses the band-aid in the chosen design,
// and ten seconds later it comes off with the injury under it.
//
// The frame (kit, settings, food, touch pipeline, face) is StageFrame's; this class holds the
// stage's problems and the band-aids on the face, and its four tools live in Playarea3Tools.cpp.
#pragma once
#include "FaceProblems.h"
#include "Playarea3Tools.h"
#include "SceneShell.h"
#include "StageFrame.h"

class BandaidGlobalView;

class Playarea3 : public StageFrame, public SceneShell<Playarea3>, private InjuredFace {
public:
    using SceneShell<Playarea3>::scene;
    using SceneShell<Playarea3>::create;

    bool init() override;
    void setAlldustMethod() override;
    // Every frame: takes the picker's choice over once the picker has ended.
    void bandaidCheckMethod(float dt = 0);
    // The band-aid of injury 1, 2 or 3 comes off, ten seconds after it was dressed.
    void removebandaidMethod1(float dt = 0);
    void removebandaidMethod2(float dt = 0);
    void removebandaidMethod3(float dt = 0);

    static constexpr int kMaxInjuries = InjuredFace::kMaxInjuries;
    // This stage's frame row (stage 4's is built on it).
    static const StageLayout& layout();

protected:
    const StageLayout& stageLayout() const override { return layout(); }
    void buildStageContent() override;
    void kitPressed() override;
    void guideProblems(std::vector<Guide::Problem>& left) const override;
    sprig::Node* guideFirstStep() const override;

private:
    // What the tools reach (InjuredFace): the problems, and injuries 1..injuryCount() that take
    // band-aids: two, or three for character 3.
    FaceProblems& faceProblems() override { return problems; }
    int injuryCount() const override { return characterNumber() == 3 ? 3 : 2; }
    TovImage* injury(int k) const override;
    void openPicker(int k) override;
    // The picker's choice dresses the face band-aid of injury k; its removal runs 10 s later.
    void dressBandaid(int k, int design);
    void removeBandaid(int k);
    static sprig::SelSchedule removal(int k);

    FaceProblems problems;
    TovImage* faceBandaid[kMaxInjuries] = {};
    // The picker of the latest laying while it is in the tree, and the injury its choice is for
    // (0: no choice awaited).
    BandaidGlobalView* picker = nullptr;
    int injuryIndex = 0;
    // Kept to park on every kit press; owned by the frame's tool list.
    Playarea3Plucker* plucker = nullptr;
};
