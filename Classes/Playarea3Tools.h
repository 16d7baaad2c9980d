// Stage 3's kit tools, one class each: the band-aid, the vacuum, the plucker and the ice. Each
// builds its sprites on the stage and answers the frame's take / began / move / release / put
// back for the toolState values it holds (StageTool.h).
#pragma once
#include "StageTool.h"

class FaceProblems;
class TovImage;
class TovParticle;

// What stage 3's tools need of their stage; Playarea3 gives it.
class InjuredFace {
public:
    static constexpr int kMaxInjuries = 3;
    virtual FaceProblems& faceProblems() = 0;
    // Injuries 1..injuryCount() take band-aids.
    virtual int injuryCount() const = 0;
    virtual TovImage* injury(int k) const = 0;
    // A band-aid went on injury k: its face band-aid shows and a picker opens over the stage.
    virtual void openPicker(int k) = 0;

protected:
    ~InjuredFace() = default;
};

// Kit slot 1; 100 while the picker of its laying is open.
class Playarea3Bandaid : public StageToolOf<InjuredFace> {
public:
    Playarea3Bandaid(ToolStage* stage, InjuredFace& face);
    void take() override;
    void move() override;
    void release() override;
    void putBack() override;
    // The effect_done burst of band-aid k's removal.
    void removalBurst(int k) const;

private:
    TovImage* m_bandaid = nullptr;
};

// Kit slot 2: blows the green dust off the face.
class Playarea3Vacuum : public StageToolOf<InjuredFace> {
public:
    Playarea3Vacuum(ToolStage* stage, InjuredFace& face);
    void take() override;
    void move() override;
    void release() override;
    void putBack() override;

private:
    int dustCount() const;  // the pieces the reward waits for
    TovImage* m_vacuum = nullptr;
    TovImage* m_hitBox = nullptr;
    TovParticle* m_suction = nullptr;
    bool m_caught[3] = {};  // since the last reward
};

// Kit slot 3; 300 while it is clamped on a nose hair, which three taps on it pull out.
class Playarea3Plucker : public StageToolOf<InjuredFace> {
public:
    Playarea3Plucker(ToolStage* stage, InjuredFace& face);
    void take() override;
    void began() override;
    void move() override;
    void release() override;
    void putBack() override;
    // Clamped on a hair, it is tapped three times.
    sprig::Node* guideStep() const override;
    // Every kit press puts the plucker away and forgets its clamp.
    void park();

private:
    void clamp(int hair);
    void pull();
    void pulledOut();
    TovImage* m_plucker = nullptr;
    TovImage* m_hitBox = nullptr;
    int m_hair = 0;         // 1 or 2 while clamped
    int m_pulls = 0;        // on the clamped hair
    int m_pulledOut = 0;    // hairs out since the last thank-you
    bool m_out[2] = {};     // a hair that came out (falling or gone) is never clamped again
    float m_hair1Turn = 0;  // the first hair's rotation as placed
    bool m_hair1Placed = false;
};

// Kit slot 4: cools the swelling away.
class Playarea3Ice : public StageToolOf<InjuredFace> {
public:
    Playarea3Ice(ToolStage* stage, InjuredFace& face);
    void take() override;
    void move() override;
    void release() override;
    void putBack() override;

private:
    TovImage* m_ice = nullptr;
};
