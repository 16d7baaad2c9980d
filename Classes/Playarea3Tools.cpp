#include "Playarea3Tools.h"

#include "CharacterLayer.h"
#include "FaceProblems.h"
#include "Layout.h"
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

}  // namespace

// =================================================================================================
// Band-aid
// =================================================================================================

namespace {
// Where each band-aid's removal bursts (layout units), by character.
constexpr Vec2 kRemovalBurst[4][InjuredFace::kMaxInjuries] = {
    {{215, 534}, {362, 307}, {}},
    {{421, 426}, {366, 513}, {}},
    {{344, 607}, {117, 573}, {487, 388}},
    {{258, 492}, {476, 505}, {}},
};
}  // namespace

Playarea3Bandaid::Playarea3Bandaid(ToolStage* stage, InjuredFace& face) : StageToolOf(stage, face, 1, {100}) {
    m_bandaid = parkedSprite(&layer(), "bandaid_char_1.png", kFarPoint, kToolZ);
    m_bandaid->applyRotation(70);
}

void Playarea3Bandaid::take() {
    expression(&CharacterLayer::happyExpression, 0.5f);
    m_bandaid->applyHidden(false);
    present(m_bandaid, kBandaidReady);
}

void Playarea3Bandaid::move() {
    // Laid, it waits for the picker and follows no finger.
    if (toolState() != 1) return;
    carry(m_bandaid);
    const Vec2 at = m_bandaid->fetchPosition();
    for (int k = 1; k <= stage().injuryCount(); ++k) {
        if (!boxContains(stage().injury(k), at)) continue;
        idleAgain();
        sendHome(m_bandaid, kBandaidReady);
        stage().openPicker(k);
        toolState() = 100;
        // One band-aid goes on one injury.
        break;
    }
}

void Playarea3Bandaid::release() {
    showPanel();
    sendHome(m_bandaid, kBandaidReady);
    idleAgain();
}

void Playarea3Bandaid::putBack() {
    stopAndPark({m_bandaid});
    restoreButton();
    // The reward is for the laying; the thank-you waits for the removal.
    if (toolState() == 100) reward();
}

void Playarea3Bandaid::removalBurst(int k) const {
    const int n = character();
    if (n < 1 || n > 4 || k < 1 || k > InjuredFace::kMaxInjuries) return;
    burst(worldOf(kRemovalBurst[n - 1][k - 1]), kBurstZ);
}

// =================================================================================================
// Vacuum
// =================================================================================================

Playarea3Vacuum::Playarea3Vacuum(ToolStage* stage, InjuredFace& face) : StageToolOf(stage, face, 2) {
    m_vacuum = parkedSprite(&layer(), "waccume_obj.png", kFarPoint, kToolZ);
    m_vacuum->applyAnchorPoint(0.6f, 0.8f);
    m_hitBox = hitBox(layers().hair);
    Vec2 far = worldOf(kFarPoint);
    m_suction = TovParticle::particleAdd(nullptr, "waccume_particale.plist", far.x, far.y);
    canvasScale(m_suction);
    layer().addChild(m_suction, 50);
}

int Playarea3Vacuum::dustCount() const { return character() == 4 ? 3 : 2; }

void Playarea3Vacuum::take() {
    expression(&CharacterLayer::hitExpression, 0.5f);
    present(m_vacuum, kVacuumReady);
}

void Playarea3Vacuum::move() {
    // Stopped with every other effect when the stroke ends, so its handle is not kept.
    if (takeLoopArm()) sound().playEffect("Vaccume.m4a", true);
    carry(m_vacuum);
    carry(m_suction, {180, 300});
    carry(m_hitBox, {180, 300});
    const Size win = Layout::windowSize();
    for (int d = 0; d < dustCount(); ++d) {
        TovImage* dust = stage().faceProblems().greenDust[d];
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
    showPanel();
    armLoop();
    sound().stopAllEffects();
    park({m_suction, m_hitBox});
    idleAgain();
    sendHome(m_vacuum, kVacuumReady);
}

void Playarea3Vacuum::putBack() {
    sound().stopAllEffects();
    stopAndPark({m_vacuum, m_suction});
    restoreButton();
    for (int d = 0; d < dustCount(); ++d)
        if (!m_caught[d]) return;
    // The flags start again with the reward: every piece caught again earns another.
    for (bool& caught : m_caught) caught = false;
    reward();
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
constexpr HairSet kHair2Grip[4] = {
    {180, {295, 684}}, {125, {271, 538}}, {180, {300, 654}}, {125, {244, 534}}};
// Each pull moves the plucker this far (layout units): up for characters 1 and 3, up and left
// for 2 and 4.
constexpr Vec2 kPullStep[2] = {{0, 15}, {-15, 5}};
constexpr int kPullsToPluck = 3;
}  // namespace

Playarea3Plucker::Playarea3Plucker(ToolStage* stage, InjuredFace& face) : StageToolOf(stage, face, 3, {300}) {
    m_plucker = parkedSprite(&layer(), "plucker1.png", kFarPoint, kToolZ);
    m_plucker->applyAnchorPoint(0.5f, 0.3f);
    m_hitBox = hitBox(&layer(), kToolZ, 0.3f);
}

Node* Playarea3Plucker::guideStep() const { return m_hair != 0 ? m_plucker : nullptr; }

void Playarea3Plucker::park() {
    stopAndPark({m_plucker, m_hitBox});
    m_hair = 0;
    m_pulls = 0;
    restoreButton();
}

void Playarea3Plucker::take() {
    expression(&CharacterLayer::sadExpression, 0.5f);
    m_plucker->applyRotation(0);
    present(m_plucker, kPluckerReady);
}

void Playarea3Plucker::move() {
    // Clamped, it stays on the hair whatever the finger does.
    if (toolState() != 3) return;
    carry(m_plucker);
    carry(m_hitBox, {0, 150});
    for (int h = 1; h <= 2; ++h) {
        if (m_out[h - 1] || !boxesOverlap(m_hitBox, stage().faceProblems().noseHair[h - 1])) continue;
        clamp(h);
        return;
    }
}

void Playarea3Plucker::clamp(int h) {
    const int n = character();
    TovImage* hair = stage().faceProblems().noseHair[h - 1];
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
    m_plucker->applyAction(TovSequence::applySequence(
        TovMoveTo::applyMove(0.5f, to.x, to.y), TovRotateBy::applyRotate(0.5f, g.pluckerTurn), nullptr));
}

void Playarea3Plucker::began() {
    if (toolState() == 300 && m_hair != 0 && boxContains(m_plucker, touch())) pull();
}

void Playarea3Plucker::pull() {
    sound().playEffect("Plucker.m4a");
    sound().playEffect("Aauch.m4a");
    ++m_pulls;
    TovImage* hair = stage().faceProblems().noseHair[m_hair - 1];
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
    showPanel();
    TovImage* hair = stage().faceProblems().noseHair[h - 1];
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
    showPanel();
    StageParts::park({m_hitBox});
    idleAgain();
    sendHome(m_plucker, kPluckerReady);
}

void Playarea3Plucker::putBack() {
    stopAndPark({m_plucker, m_hitBox});
    m_hair = 0;
    m_pulls = 0;
    restoreButton();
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

Playarea3Ice::Playarea3Ice(ToolStage* stage, InjuredFace& face) : StageToolOf(stage, face, 4) {
    m_ice = parkedSprite(&layer(), "ice.png", kFarPoint, kToolZ);
}

void Playarea3Ice::take() {
    expression(&CharacterLayer::happyExpression, 0.5f);
    present(m_ice, kIceReady);
}

void Playarea3Ice::move() {
    carry(m_ice);
    TovImage* swelling = stage().faceProblems().swelling;
    if (!boxesOverlap(m_ice, swelling)) return;
    // Armed only by taking the tool: the clip plays once per taking.
    if (takeLoopArm()) sound().playEffect("ICE.m4a");
    if (fade(swelling, 3) == Fade::Fading) return;
    swelling->setOpacity(0);
    StageParts::park({swelling});
    idleAgain();
    sendHome(m_ice, kIceReady);
    showPanel();
    burst(worldOf(kIceBurst[character() - 1]), kBurstZ);
    sound().playEffect("Its Cool.m4a");
    sound().playEffect("Particle.m4a");
}

void Playarea3Ice::release() {
    showPanel();
    idleAgain();
    sendHome(m_ice, kIceReady);
}

void Playarea3Ice::putBack() {
    stopAndPark({m_ice});
    restoreButton();
    TovImage* swelling = stage().faceProblems().swelling;
    // Opacity 1 afterwards marks the reward as given.
    if (swelling && swelling->opacity() == 0) {
        swelling->setOpacity(1);
        reward();
    }
}
