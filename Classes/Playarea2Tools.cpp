// Stage 2's four tools, each a StageTool: the drug spray (with its nozzle and mist) that fades red
// injury 4, the pimple remover, the laser with its beam (never above y 632) for one or two ulcers,
// and the cotton that wipes ear 2 away and turns dirty as it does. Each fades its problem by a
// fixed step per move event, with the test for "faded" before the step; a faded problem bursts
// and is parked, and treating everything the tool is for earns the thank-you and the reward.
#include <algorithm>
#include <memory>

#include "Layout.h"
#include "Playarea2.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovParticle.h"
#include "TovTimer.h"

using namespace sprig;
using namespace StageParts;

namespace {

// Tool sprites sit on the stage layer above the face.
constexpr int kToolZ = 60;

// A burst at a problem's place on the stage (the layers sit at the origin).
Vec2 placeOf(const Node* problem) { return problem->position(); }

// --- drug spray: red injury 4 ------------------------------------------------------------------

class DrugSpray : public StageTool {
public:
    DrugSpray(StageFrame* stage, TovImage* injury) : StageTool(stage, 1, {100}), m_injury(injury) {
        m_bottle = parkedSprite(stage, "drug_spray_botel.png", kFarPoint, kToolZ);
        m_nozzle = parkedSprite(stage, "drug_spray.png", kFarPoint, kToolZ);
        m_box = hitBox(stage, kToolZ);
        const Size win = Layout::windowSize();
        m_mist =
            TovParticle::particleAdd(nullptr, "drug_spray_particle.plist", Layout::x(20000), win.height / 2);
        canvasScale(m_mist);
        stage->addChild(m_mist, kToolZ);
    }
    void take() override {
        expression(&CharacterLayer::happyExpression, 0.5f);
        present(m_bottle, kReady);
    }
    void move() override {
        if (toolState() != 1) return;  // treated: it waits to be put back
        carry(m_bottle);
        carry(m_nozzle, {75, 115});
        carry(m_mist, {120, 110});
        carry(m_box, {120, 110});
        // The spray hisses for the whole stroke, on the face or not.
        startLoop("Spray.m4a");
        if (!m_injury || !boxesOverlap(m_box, m_injury)) return;
        if (fade(m_injury, 2) == Fade::Fading) return;
        sound().playEffect("Huuu.m4a");
        sound().playEffect("Particle.m4a");
        const Vec2 at = kSprayPoint[character() - 1];
        burst(Layout::point(at.x, at.y), 50);
        showPanel();
        toolState() = 100;
        park({m_injury});
        idleAgain();
        sendHome(m_bottle, kReady);
    }
    void release() override {
        if (toolState() == 100) return idleAgain();
        showPanel();
        stopLoop();
        idleAgain();
        park({m_nozzle, m_mist, m_box});
        sendHome(m_bottle, kReady);
    }
    void putBack() override {
        const bool treated = toolState() == 100;
        stopLoop();
        restoreButton();
        stopAndPark({m_bottle});
        park({m_nozzle, m_box, m_mist});
        if (treated) thankYou();
    }

private:
    static constexpr Vec2 kReady{196, 135};
    // Where the burst of the treated injury shows, per character (layout units).
    static constexpr Vec2 kSprayPoint[4] = {{513, 418}, {279, 622}, {323, 384}, {442, 442}};
    TovImage* m_injury;
    TovImage* m_bottle;
    TovImage* m_nozzle;
    TovImage* m_box;
    TovParticle* m_mist;
};

// --- pimple remover ---------------------------------------------------------------------------

class PimpleRemover : public StageTool {
public:
    PimpleRemover(StageFrame* stage, TovImage* pimple) : StageTool(stage, 2), m_pimple(pimple) {
        m_remover = parkedSprite(stage, "pimple_remover.png", kFarPoint, kToolZ);
        m_remover->applyAnchorPoint(0.5f, 0.3f);
        m_box = hitBox(stage, kToolZ, 0.3f);
    }
    void take() override {
        expression(&CharacterLayer::hitExpression, 0.5f);
        present(m_remover, kReady);
    }
    void move() override {
        carry(m_remover);
        carry(m_box, {0, 220});
        if (!m_pimple || !boxesOverlap(m_box, m_pimple)) return stopLoop();  // silent off the pimple
        startLoop("pimple.m4a");
        if (fade(m_pimple, 5) == Fade::Fading) return;
        showPanel();
        sound().playEffect("ohhh its painful.m4a");
        sound().playEffect("Particle.m4a");
        burst(placeOf(m_pimple), 49);
        park({m_pimple});
        idleAgain();
        park({m_box});
        sendHome(m_remover, kReady);
        m_treated += 1;
    }
    void release() override {
        showPanel();
        stopLoop();
        idleAgain();
        park({m_box});
        sendHome(m_remover, kReady);
    }
    void putBack() override {
        stopLoop();
        restoreButton();
        stopAndPark({m_remover});
        park({m_box});
        if (m_treated == 1) {
            m_treated = 0;
            thankYou();
        }
    }

private:
    static constexpr Vec2 kReady{332, 131};
    TovImage* m_pimple;
    TovImage* m_remover;
    TovImage* m_box;
    int m_treated = 0;  // pimples treated since the last thank-you
};

// --- laser: the ulcers -------------------------------------------------------------------------

class Laser : public StageTool {
public:
    Laser(StageFrame* stage, TovImage* const (&ulcers)[2])
        : StageTool(stage, 3), m_ulcer{ulcers[0], ulcers[1]} {
        m_laser = parkedSprite(stage, "laser.png", kFarPoint, kToolZ);
        m_laser->applyAnchorPoint(0.5f, 0.8f);
        m_beam = parkedSprite(stage, "laser_light1.png", kFarPoint, kToolZ);
        m_beam->runAction(
            TovRepeatForever::applyRepeatForever(frames(0.1f, {"laser_light2.png", "laser_light1.png"})));
        m_box = hitBox(stage, kToolZ, 0.3f);
    }
    void take() override {
        expression(&CharacterLayer::sadExpression, 0.5f);
        present(m_laser, kReady);
    }
    void move() override {
        const Vec2 t = touch();
        const float ceiling = Layout::y(kCeiling);
        if (t.y > ceiling) {
            // Held too high, it stays at the ceiling with its beam above and treats nothing.
            m_laser->setPosition({t.x, ceiling});
            m_beam->setPosition({t.x, Layout::y(kBeamAtCeiling)});
            return;
        }
        carry(m_laser);
        carry(m_beam, {0, 210});
        carry(m_box, {0, 250});
        // Character 1 is tested on its one ulcer only; the others on both in the same event.
        const int tested = character() == 1 ? 1 : 2;
        for (int k = 0; k < tested; ++k) {
            TovImage* ulcer = m_ulcer[k];
            if (!ulcer || !boxesOverlap(m_box, ulcer)) continue;
            // Once started, the hum goes on until the laser is put back.
            startLoop("Laser.m4a");
            if (fade(ulcer, 5) == Fade::Done) return treat(k);
        }
    }
    void release() override {
        showPanel();
        stopLoop();
        idleAgain();
        park({m_beam, m_box});
        sendHome(m_laser, kReady);
    }
    void putBack() override {
        stopLoop();
        restoreButton();
        stopAndPark({m_laser});
        park({m_beam, m_box});
        if (m_treated == FaceProblems::ulcerCount(character())) {
            m_treated = 0;
            thankYou();
        }
    }

private:
    static constexpr Vec2 kReady{454, 131};
    static constexpr float kCeiling = 632, kBeamAtCeiling = 830;

    void treat(int k) {
        TovImage* ulcer = m_ulcer[k];
        showPanel();
        sound().playEffect(k == 1 ? "SAD.m4a" : character() == 1 ? "oi.m4a" : "ohhh its painful.m4a");
        sound().playEffect("Particle.m4a");
        burst(placeOf(ulcer), 49);
        park({ulcer});
        idleAgain();
        park({m_box, m_beam});
        sendHome(m_laser, kReady);
        m_treated += 1;
    }

    TovImage* m_ulcer[2];
    TovImage* m_laser;
    TovImage* m_beam;
    TovImage* m_box;
    int m_treated = 0;  // ulcers treated since the last thank-you
};

// --- cotton: ear 2 -----------------------------------------------------------------------------

class Cotton : public StageTool {
public:
    Cotton(StageFrame* stage, TovImage* ear) : StageTool(stage, 4), m_ear(ear) {
        m_white = parkedSprite(stage, "white_cutton.png", kFarPoint, kToolZ);
        m_black = parkedSprite(stage, "black_cutton.png", kFarPoint, kToolZ);
        m_black->setOpacity(0);
    }
    void take() override {
        expression(&CharacterLayer::happyExpression, 0.5f);
        // Taken again while the last stroke's cottons still fall, they stop at the ready point.
        m_white->stopAllActions();
        m_black->stopAllActions();
        m_white->setOpacity(255);
        m_black->setOpacity(0);
        present(m_white, kReady);
    }
    void move() override {
        carry(m_white);
        carry(m_black);
        if (m_black->opacity() > kDirtiest - 5) m_black->setOpacity(kDirtiest);
        if (!m_ear || !boxesOverlap(m_white, m_ear) || m_ear->opacity() <= 5) return stopLoop();
        startLoop("Cotton.m4a");
        if (m_ear->opacity() < 10) {
            m_ear->setOpacity(0);
            park({m_ear});
            frame().hideButtonMethod();
            showPanel();
            stopLoop();
            idleAgain();
            dropAway();
            putBackAfter(0.1f);
            return;
        }
        // The cotton turns dirty as the ear clears, up to its dirtiest.
        m_ear->setOpacity(uint8_t(m_ear->opacity() - 3));
        m_white->setOpacity(uint8_t(std::max(0, m_white->opacity() - 3)));
        m_black->setOpacity(uint8_t(std::min(kDirtiest, m_black->opacity() + 3)));
    }
    void release() override {
        showPanel();
        stopLoop();
        idleAgain();
        dropAway();
        putBackAfter(0.1f);
    }
    void putBack() override {
        stopLoop();
        restoreButton();
        if (m_ear && m_ear->opacity() == 0) {
            // Opacity 1 marks the ear as done, so this plays once.
            m_ear->setOpacity(1);
            park({m_ear});
            sound().playEffect("aah its soothing now.m4a");
            reward();
        }
    }

private:
    static constexpr Vec2 kReady{573, 160};
    static constexpr int kDirtiest = 225;
    // Both cottons fall 1000 layout units out of the window.
    void dropAway() const {
        for (TovImage* c : {m_white, m_black}) c->runAction(TovMoveBy::applyMove(0.5f, 0, -Layout::y(1000)));
    }
    TovImage* m_ear;
    TovImage* m_white;
    TovImage* m_black;
};

}  // namespace

void Playarea2::buildStageContent() {
    problems.build({bodyLayer, faceLayer, hairLayer, frontLayer}, characterNumber(), FaceProblems::All);
    addTool(std::make_unique<DrugSpray>(this, problems.injury[3]));
    addTool(std::make_unique<PimpleRemover>(this, problems.pimple));
    addTool(std::make_unique<Laser>(this, problems.ulcer));
    addTool(std::make_unique<Cotton>(this, rig.ear2));
}
