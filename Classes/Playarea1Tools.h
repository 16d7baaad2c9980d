// Stage 1's five kit tools, one class each: the germ spray, the shower, the hair dryer, the tooth
// brush with its glass of water, and the ear dropper. Each builds its sprites on the stage and
// answers the frame's take / began / move / release / put back for the toolState values it holds
// (StageTool.h); what they share of the stage is GermyFace. The hand grabs are in
// Playarea1PullOuts.h.
#pragma once
#include <cstdint>

#include "StageTool.h"

class TovImage;
class TovParticle;

// Stage 1's face as its kit tools see it: the problems they treat, and the water drops the
// shower runs down it and the dryer and the other tools take off again. The stage builds and
// places them; a slot a character does not have stays null.
struct GermyFace {
    TovImage* smallGerm[3] = {};
    TovImage* germBlast[3] = {};  // where a sprayed germ was
    TovImage* blackDust[3] = {};
    int blackDustCount = 3;  // character 2 has two
    TovImage* waterDrop[StageParts::kWaterDropCount] = {};

    void hideWaterDrops() const;
};

// Kit slot 1; 100 while it waits at a germ for the tap that sprays it.
class Playarea1Spray : public StageToolOf<GermyFace> {
public:
    Playarea1Spray(ToolStage* stage, GermyFace& face);
    // At a germ, the can waits for the tap that sprays it.
    sprig::Node* guideStep() const override;
    void take() override;
    void began() override;
    void move() override;
    void release() override;
    void putBack() override;
    // The drop left on the face where germ k (0..2) was sprayed; the stage places it.
    TovImage* drop(int k) const { return m_drop[k]; }

private:
    TovImage* m_can = nullptr;
    TovImage* m_aim = nullptr;  // never shown; only its box is tested
    TovImage* m_drop[3] = {};
    bool m_sprayed[3] = {};
    int m_killed = 0;  // germs sprayed since the last thank-you
};

// Kit slot 2: washes the black dust off and wets the face.
class Playarea1Shower : public StageToolOf<GermyFace> {
public:
    Playarea1Shower(ToolStage* stage, GermyFace& face);
    void take() override;
    void move() override;
    void release() override;
    void putBack() override;

private:
    TovImage* m_shower = nullptr;
    TovImage* m_jet = nullptr;
    bool m_rewarded = false;  // the washed face rewards once a visit
};

// Kit slot 3: dries the water drops away.
class Playarea1Dryer : public StageToolOf<GermyFace> {
public:
    Playarea1Dryer(ToolStage* stage, GermyFace& face);
    void take() override;
    void move() override;
    void release() override;
    void putBack() override;

private:
    TovImage* m_dryer = nullptr;
    TovImage* m_aim = nullptr;  // never shown
};

// Kit slot 4: brushes the teeth until bubbles show, then offers the glass for the gargle. The
// glass can be picked up by a touch while no tool is held.
class Playarea1Brush : public StageToolOf<GermyFace> {
public:
    Playarea1Brush(ToolStage* stage, GermyFace& face);
    void take() override;
    void began() override;
    void move() override;
    void release() override;
    void putBack() override;

    bool glassContainsTouch() const;
    void pickUpGlass();
    // Brush foam off screen (every touch end).
    void parkFoam() const;
    // The lips dirt goes (every kit press).
    void parkLipsDirt() const;
    // While the brush is in use the normal face shows the brushed lips and their dirt: true
    // when it has given the lips that drawing.
    bool brushedLips() const;
    // The reward after a gargle plays the spit sound, once.
    void spitAfterGargle();
    // The glass while it waits to be taken to the mouth, else null.
    sprig::Node* offeredGlass() const;
    // Where the glass is taken for the gargle (the first teeth bubble).
    sprig::Node* mouth() const;
    // The teeth are done once the gargle has come.
    bool gargled() const { return m_spitState != 0; }

private:
    void moveBrush();  // brushing
    void moveGlass();  // the glass offered
    // The sip-done mark is a parking point of the lips dirt, so whatever moves the dirt (a kit
    // press, the gargle, the normal face while brushing) clears it.
    bool sipDone() const;
    void markSipDone() const;

    TovImage* m_brush = nullptr;
    TovParticle* m_foam = nullptr;
    TovImage* m_aim = nullptr;  // never shown
    TovImage* m_lipsDirt = nullptr;
    TovImage* m_spit = nullptr;
    TovImage* m_glass = nullptr;
    TovImage* m_bubble[10] = {};
    int m_phase = 0;      // 0 brushing, 2 glass offered
    int m_spitState = 0;  // 1 after a gargle, 2 once its reward has played the spit sound
    uint32_t m_sipLoop = 0;
};

// Kit slot 5; 500 while it squeezes at the ear, 501 once the third drop has fallen.
class Playarea1Dropper : public StageToolOf<GermyFace> {
public:
    // dropFell: the stage's callback, run on it as each drop ends its fall.
    Playarea1Dropper(ToolStage* stage, GermyFace& face, sprig::SelCallFunc dropFell);
    // At the ear, the dropper waits for the taps that squeeze it.
    sprig::Node* guideStep() const override;
    bool treated() const { return m_drops == 100; }
    // Where the dropper snaps to the ear (world point).
    static sprig::Vec2 earSpot();
    void take() override;
    void began() override;
    void move() override;
    void release() override;
    void putBack() override;
    // End of one ear drop (the stage's callback of the drop's fall).
    void dropFell();

private:
    TovImage* m_dropper = nullptr;
    TovImage* m_target = nullptr;
    TovImage* m_drop[6] = {};  // only the first falls
    int m_drops = 0;           // 100 once the ear treatment is finished
    sprig::SelCallFunc m_dropFell;
};
