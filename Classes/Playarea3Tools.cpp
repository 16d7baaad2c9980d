#include "Playarea3Tools.h"

#include "Layout.h"
#include "Playarea3.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovParticle.h"
#include "TovTimer.h"

using namespace sprig;
using namespace StageParts;

namespace {

// Ready points of the tools (layout units).
constexpr Vec2 kBandaidReady{206, 138};
constexpr Vec2 kVacuumReady{353, 120};
constexpr Vec2 kPluckerReady{448, 147};
constexpr Vec2 kIceReady{574, 173};
constexpr int kToolZ = 60;
constexpr int kBurstZ = 50;

Vec2 worldOf(Vec2 layoutPoint) { return Layout::point(layoutPoint.x, layoutPoint.y); }

// A tool sent home twice in one stroke (on laying, then on the lift) may still be flying when it
// is put away, so its flight stops before it is parked.
void putAway(std::initializer_list<Node*> nodes) {
    for (Node* n : nodes) n->stopAllActions();
    park(nodes);
}

// A tool's expression as it is taken, and the normal face half a second later.
void react(Playarea3& stage, void (CharacterLayer::*expression)(float)) {
    (stage.*expression)(0);
    TovTimer::TovScheduleOnce(&stage, schedSel(&CharacterLayer::normalExpression), 0.5f);
}

}  // namespace

// =================================================================================================
// Band-aid
// =================================================================================================

namespace {
// Where each band-aid's removal bursts (layout units), by character.
constexpr Vec2 kRemovalBurst[4][Playarea3::kMaxInjuries] = {
    {{215, 534}, {362, 307}, {}},
    {{421, 426}, {366, 513}, {}},
    {{344, 607}, {117, 573}, {487, 388}},
    {{258, 492}, {476, 505}, {}},
};
}  // namespace

Playarea3Bandaid::Playarea3Bandaid(Playarea3* stage) : StageTool(stage, 1, {100}), m_stage(*stage) {
    m_bandaid = parkedSprite(stage, "bandaid_char_1.png", kFarPoint, kToolZ);
    m_bandaid->applyRotation(70);
}

void Playarea3Bandaid::take() {
    react(m_stage, &CharacterLayer::happyExpression);
    m_bandaid->applyHidden(false);
    present(m_bandaid, kBandaidReady);
}

void Playarea3Bandaid::move() {
    // Laid, it waits for the picker and follows no finger.
    if (toolState() != 1) return;
    carry(m_bandaid);
    const Vec2 at = m_bandaid->fetchPosition();
    for (int k = 1; k <= m_stage.injuryCount(); ++k) {
        if (!boxContains(m_stage.injury(k), at)) continue;
        idleAgain();
        sendHome(m_bandaid, kBandaidReady);
        m_stage.openPicker(k);
        toolState() = 100;
        // One band-aid goes on one injury.
        break;
    }
}

void Playarea3Bandaid::release() {
    m_stage.showPlayareaButtonMethod();
    sendHome(m_bandaid, kBandaidReady);
    idleAgain();
}

void Playarea3Bandaid::putBack() {
    putAway({m_bandaid});
    m_stage.restoreToolButton(1);
    // The reward is for the laying; the thank-you waits for the removal.
    if (toolState() == 100)
        TovTimer::TovScheduleOnce(&m_stage, schedSel(&StageFrame::showParticaleMethod), 0.3f);
}

void Playarea3Bandaid::removalBurst(int k) const {
    const int n = character();
    if (n < 1 || n > 4 || k < 1 || k > Playarea3::kMaxInjuries) return;
    burst(worldOf(kRemovalBurst[n - 1][k - 1]), kBurstZ);
}

// =================================================================================================
// Vacuum
// =================================================================================================

Playarea3Vacuum::Playarea3Vacuum(Playarea3* stage) : StageTool(stage, 2), m_stage(*stage) {
    m_vacuum = parkedSprite(stage, "waccume_obj.png", kFarPoint, kToolZ);
    m_vacuum->applyAnchorPoint(0.6f, 0.8f);
    m_hitBox = parkedSprite(stage->hairLayer, "playarea_indicate.png");
    m_hitBox->applyHidden(true);
    Vec2 far = worldOf(kFarPoint);
    m_suction = TovParticle::particleAdd(nullptr, "waccume_particale.plist", far.x, far.y);
    canvasScale(m_suction);
    stage->addChild(m_suction, 50);
}

int Playarea3Vacuum::dustCount() const { return character() == 4 ? 3 : 2; }

void Playarea3Vacuum::take() {
    react(m_stage, &CharacterLayer::hitExpression);
    present(m_vacuum, kVacuumReady);
}

void Playarea3Vacuum::move() {
    if (m_stage.loopSoundArmed) {
        // Stopped with every other effect when the stroke ends, so its handle is not kept.
        m_stage.loopSoundArmed = 0;
        sound().playEffect("Vaccume.m4a", true);
    }
    carry(m_vacuum);
    carry(m_suction, {180, 300});
    carry(m_hitBox, {180, 300});
    const Size win = Layout::windowSize();
    for (int d = 0; d < dustCount(); ++d) {
        TovImage* dust = m_stage.problems.greenDust[d];
        if (!boxesOverlap(m_hitBox, dust)) continue;
        m_caught[d] = true;
        // Blown away, and pushed on again while it is still under the nozzle; one push at a time.
        const float push = d == 2 ? 300 : 200;
        const Vec2 to = dust->fetchPosition() + Vec2{push + win.width / 768.0f, push + win.height / 1024.0f};
        dust->stopAllActions();
        dust->runAction(TovMoveTo::applyMove(0.5f, to.x, to.y));
    }
}

void Playarea3Vacuum::release() {
    m_stage.showPlayareaButtonMethod();
    m_stage.loopSoundArmed = 1;
    sound().stopAllEffects();
    park({m_suction, m_hitBox});
    idleAgain();
    sendHome(m_vacuum, kVacuumReady);
}

void Playarea3Vacuum::putBack() {
    sound().stopAllEffects();
    putAway({m_vacuum, m_suction});
    m_stage.restoreToolButton(2);
    for (int d = 0; d < dustCount(); ++d)
        if (!m_caught[d]) return;
    // Blown-away dust can drift back under the nozzle at the window's edge; the reward is once.
    if (m_rewarded) return;
    m_rewarded = true;
    TovTimer::TovScheduleOnce(&m_stage, schedSel(&StageFrame::showParticaleMethod), 0.3f);
}

// =================================================================================================
// Plucker
// =================================================================================================

namespace {
struct Grip {
    Vec2 pluckerTo;
    float pluckerTurn;
};
struct HairSet {
    float rotation;
    Vec2 at;
};
// Where the plucker grips each hair (layout units, degrees), by character.
constexpr Grip kGrip[4][2] = {
    {{{268, 885}, 180}, {{290, 900}, 180}},
    {{{77, 672}, 135}, {{107, 675}, 135}},
    {{{278, 865}, 180}, {{295, 870}, 180}},
    {{{67, 682}, 145}, {{98, 668}, 135}},
};
// How the second hair is set straight for the grip.
constexpr HairSet kHair2Grip[4] = {{180, {295, 684}}, {125, {271, 538}}, {180, {300, 654}}, {125, {244, 534}}};
// Each pull moves the plucker this far (layout units): up for characters 1 and 3, up and left
// for 2 and 4.
constexpr Vec2 kPullStep[2] = {{0, 15}, {-15, 5}};
constexpr int kPullsToPluck = 3;
}  // namespace

Playarea3Plucker::Playarea3Plucker(Playarea3* stage) : StageTool(stage, 3, {300}), m_stage(*stage) {
    m_plucker = parkedSprite(stage, "plucker1.png", kFarPoint, kToolZ);
    m_plucker->applyAnchorPoint(0.5f, 0.3f);
    m_hitBox = parkedSprite(stage, "playarea_indicate.png", kFarPoint, kToolZ);
    m_hitBox->applyScaleX(0.3f * Layout::widthScale());
    m_hitBox->applyScaleY(0.3f * Layout::heightScale());
    m_hitBox->applyHidden(true);
}

void Playarea3Plucker::park() {
    putAway({m_plucker, m_hitBox});
    m_hair = 0;
    m_pulls = 0;
    m_stage.restoreToolButton(3);
}

void Playarea3Plucker::take() {
    react(m_stage, &CharacterLayer::sadExpression);
    m_plucker->applyRotation(0);
    present(m_plucker, kPluckerReady);
}

void Playarea3Plucker::move() {
    // Clamped, it stays on the hair whatever the finger does.
    if (toolState() != 3) return;
    carry(m_plucker);
    carry(m_hitBox, {0, 150});
    for (int h = 1; h <= 2; ++h) {
        if (m_out[h - 1] || !boxesOverlap(m_hitBox, m_stage.problems.noseHair[h - 1])) continue;
        clamp(h);
        return;
    }
}

void Playarea3Plucker::clamp(int h) {
    const int n = character();
    TovImage* hair = m_stage.problems.noseHair[h - 1];
    if (h == 1 && !m_hair1Placed) {
        m_hair1Turn = hair->fetchRotation();
        m_hair1Placed = true;
    }
    m_pulls = 0;
    m_hair = h;
    toolState() = 300;
    hair->imageChange("Straight_Hair.png");
    m_plucker->imageChange("plucker2.png");
    if (h == 1) {
        // Character 3's first hair turns a little for the grip (from where it was placed, so a
        // second clamp does not turn it further).
        if (n == 3) hair->applyRotation(m_hair1Turn + 30);
    } else {
        const HairSet& s = kHair2Grip[n - 1];
        Vec2 at = worldOf(s.at);
        hair->applyRotation(s.rotation);
        hair->applyPosition(at.x, at.y);
    }
    const Grip& g = kGrip[n - 1][h - 1];
    Vec2 to = worldOf(g.pluckerTo);
    m_plucker->stopAllActions();
    m_plucker->applyAction(TovSequence::applySequence(TovMoveTo::applyMove(0.5f, to.x, to.y),
                                                      TovRotateBy::applyRotate(0.5f, g.pluckerTurn), nullptr));
}

void Playarea3Plucker::began() {
    if (toolState() == 300 && m_hair != 0 && boxContains(m_plucker, touch())) pull();
}

void Playarea3Plucker::pull() {
    sound().playEffect("Plucker.m4a");
    sound().playEffect("Aauch.m4a");
    ++m_pulls;
    TovImage* hair = m_stage.problems.noseHair[m_hair - 1];
    hair->applyScaleY(hair->fetchScaleY() + 0.5f * Layout::heightScale());
    const Vec2 step = kPullStep[(character() == 1 || character() == 3) ? 0 : 1];
    m_plucker->applyPosition(m_plucker->fetchPositionX() + Layout::x(step.x),
                             m_plucker->fetchPositionY() + Layout::y(step.y));
    if (m_pulls == kPullsToPluck) pulledOut();
}

void Playarea3Plucker::pulledOut() {
    const int h = m_hair;
    m_hair = 0;  // taps until the put-away pull nothing more
    m_out[h - 1] = true;
    ++m_pulledOut;
    m_stage.showPlayareaButtonMethod();
    TovImage* hair = m_stage.problems.noseHair[h - 1];
    hair->imageChange(named("nose_hair_%d.png", h));
    hair->applyAction(TovRepeatForever::applyRepeatForever(TovRotateBy::applyRotate(0.5f, 180)));
    hair->applyAction(TovScaleTo::applyScale(0.1f, Layout::heightScale()));
    hair->applyAction(TovMoveBy::applyMove(1.0f, 0, -Layout::y(1000)));
    StageParts::park({m_hitBox});
    idleAgain();
    sendHome(m_plucker, kPluckerReady);
}

void Playarea3Plucker::release() {
    // Clamped (300), the lift leaves it on the hair.
    if (toolState() != 3) {
        idleAgain();
        return;
    }
    m_stage.showPlayareaButtonMethod();
    StageParts::park({m_hitBox});
    idleAgain();
    sendHome(m_plucker, kPluckerReady);
}

void Playarea3Plucker::putBack() {
    putAway({m_plucker, m_hitBox});
    m_hair = 0;
    m_pulls = 0;
    m_stage.restoreToolButton(3);
    if (m_pulledOut == 2) {
        m_pulledOut = 0;
        thankYou();
    }
}

// =================================================================================================
// Ice
// =================================================================================================

namespace {
// Where the burst goes when the swelling is gone (layout units), by character.
constexpr Vec2 kIceBurst[4] = {{205, 686}, {481, 448}, {92, 387}, {135, 531}};
}  // namespace

Playarea3Ice::Playarea3Ice(Playarea3* stage) : StageTool(stage, 4), m_stage(*stage) {
    m_ice = parkedSprite(stage, "ice.png", kFarPoint, kToolZ);
}

void Playarea3Ice::take() {
    react(m_stage, &CharacterLayer::happyExpression);
    present(m_ice, kIceReady);
}

void Playarea3Ice::move() {
    carry(m_ice);
    TovImage* swelling = m_stage.problems.swelling;
    if (!boxesOverlap(m_ice, swelling)) return;
    // Armed only by taking the tool: the clip plays once per taking.
    if (m_stage.loopSoundArmed) {
        m_stage.loopSoundArmed = 0;
        sound().playEffect("ICE.m4a");
    }
    if (fade(swelling, 3) == Fade::Fading) return;
    swelling->setOpacity(0);
    StageParts::park({swelling});
    idleAgain();
    sendHome(m_ice, kIceReady);
    m_stage.showPlayareaButtonMethod();
    burst(worldOf(kIceBurst[character() - 1]), kBurstZ);
    sound().playEffect("Its Cool.m4a");
    sound().playEffect("Particle.m4a");
}

void Playarea3Ice::release() {
    m_stage.showPlayareaButtonMethod();
    idleAgain();
    sendHome(m_ice, kIceReady);
}

void Playarea3Ice::putBack() {
    putAway({m_ice});
    m_stage.restoreToolButton(4);
    TovImage* swelling = m_stage.problems.swelling;
    // Opacity 1 afterwards marks the reward as given.
    if (swelling && swelling->opacity() == 0) {
        swelling->setOpacity(1);
        TovTimer::TovScheduleOnce(&m_stage, schedSel(&StageFrame::showParticaleMethod), 0.3f);
    }
}
