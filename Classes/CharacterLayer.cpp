/*
 * Runs the character in a scene: stacks the breathing layers, hands them to the rig and the
 * expressions, swaps faces over time and lets the face lean towards the finger. The layers must
 * exist before createCharacterMethod, and setCharacterMethod must follow it, because
 * finger-following measures from the rest points it fills. Each expression other than the normal
 * one clears faceFollowsFinger. The timers set by scheduleNormalAfter bring the normal face and
 * the flag back.
 */
#include "CharacterLayer.h"

#include "AppDelegate.h"
#include "Layout.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovTimer.h"

using namespace sprig;

namespace {

constexpr float S = FollowFactors::kStill;

// Stage 1's follow factors.
const FollowStyle kStageFollow{
    {{0.02f, 0.02f, 0.02f, 0.02f, S, 0.04f}, {0.01f, 0.01f, 0.02f, S, 0.02f, 0.02f}},
    {{0.005f, 0.003f, 0.005f, 0.01f, S, 0.05f}, {0.01f, 0.01f, 0.01f, S, 0.02f, 0.02f}},
};

// Longer than the longest return delay in RandomExpression's table (1.4 s), so a random face is
// back to normal before the next pick.
constexpr float kIdleInterval = 3.0f;

}  // namespace

// The static outlives the call, so the reference stays valid. The rig copies the style but not the
// table behind ear2Rest, so an override's table must live at least until setCharacterMethod.
const RigStyle& CharacterLayer::rigStyle() const {
    static const RigStyle style;
    return style;
}

const ExpressionStyle& CharacterLayer::expressionStyle() const {
    static const ExpressionStyle style;
    return style;
}

const FollowStyle& FollowStyle::stageOne() { return kStageFollow; }

const FollowStyle& CharacterLayer::followStyle() const { return kStageFollow; }

// --- build ------------------------------------------------------------------------------------

void CharacterLayer::storeWindowSize() {
    windowSize = Director::instance().winSize();
    widthScale = Layout::widthScale();
    heightScale = Layout::heightScale();
}

void CharacterLayer::breathe(TovLayer* layer, float to) {
    // The first step goes to 1.0, so a layer caught in mid-breath eases back instead of jumping.
    // One full breath takes two seconds.
    layer->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
        TovScaleTo::applyScale(1.0f, 1.0f), TovScaleTo::applyScale(1.0f, to), nullptr)));
}

void CharacterLayer::addBackground() {
    Vec2 centre = Layout::point(384, 512);
    background = TovImage::imageAdd(this, "background.png", centre.x, centre.y);
    // Both factors are 0 until storeWindowSize has run, and the picture would be scaled to
    // nothing.
    background->applyScaleX(widthScale);
    background->applyScaleY(heightScale);
}

void CharacterLayer::addBreathingLayers(float bodyFaceHair, float frontBreath) {
    bodyLayer = TovLayer::layerAdd(this);
    faceLayer = TovLayer::layerAdd(this);
    hairLayer = TovLayer::layerAdd(this);
    frontLayer = TovLayer::layerAdd(this);
    for (TovLayer* layer : {bodyLayer, faceLayer, hairLayer, frontLayer}) {
        layer->applyPosition(0, 0);
        breathe(layer, layer == frontLayer ? frontBreath : bodyFaceHair);
    }
}

void CharacterLayer::createCharacterMethod() {
    // Every part is added as a child of one of these layers, so addBreathingLayers has to come
    // first.
    rig.createCharacterMethod(layers(), var_select_char, rigStyle());
    expressions.bind(&rig, layers(), expressionStyle());
}

void CharacterLayer::setCharacterMethod() { rig.setCharacterMethod(); }

// --- expressions ------------------------------------------------------------------------------

void CharacterLayer::leaveNormal() { faceFollowsFinger = 0; }

void CharacterLayer::normalExpression(float) {
    faceFollowsFinger = 1;
    doubleTapLatch = 0;
    // The scene is asked first because it may put on lips of its own; its answer is inverted to
    // tell the expression whether to draw the usual ones.
    const bool otherLips = normalExpressionLips();
    expressions.normal(!otherLips);
}

void CharacterLayer::happyExpression(float) {
    leaveNormal();
    expressions.happy();
}

void CharacterLayer::sadExpression(float) {
    leaveNormal();
    expressions.sad();
}

void CharacterLayer::tiredExpression(float) {
    leaveNormal();
    expressions.tired();
}

void CharacterLayer::hitExpression(float) {
    leaveNormal();
    expressions.hit();
}

void CharacterLayer::leftEyeExpression(float) {
    leaveNormal();
    expressions.leftEye();
}

void CharacterLayer::rightEyeExpression(float) {
    leaveNormal();
    expressions.rightEye();
}

void CharacterLayer::blinkingEyeExpression(float) {
    leaveNormal();
    expressions.blinkingEye();
}

void CharacterLayer::confusedExpression(float) {
    leaveNormal();
    expressions.confused();
}

void CharacterLayer::leftEyeCloseExpression(float) {
    leaveNormal();
    expressions.leftEyeClose();
}

void CharacterLayer::rightEyeCloseExpression(float) {
    leaveNormal();
    expressions.rightEyeClose();
}

// Turns on the flag alone, leaving the drawing and doubleTapLatch as they are. After a random
// confused face it runs at 0.8 s, so following resumes 0.6 s before the normal face at 1.4 s.
void CharacterLayer::checkNormalExpression(float) { faceFollowsFinger = 1; }

void CharacterLayer::scheduleNormalAfter(float normalDelay, float checkDelay) {
    // A return left over from an earlier expression would otherwise cut the new one short.
    TovTimer::TovUnschedule(this, schedSel(&CharacterLayer::normalExpression));
    TovTimer::TovUnschedule(this, schedSel(&CharacterLayer::checkNormalExpression));
    TovTimer::TovScheduleOnce(this, schedSel(&CharacterLayer::normalExpression), normalDelay);
    TovTimer::TovScheduleOnce(this, schedSel(&CharacterLayer::checkNormalExpression), checkDelay);
}

void CharacterLayer::RandomExpression(float) {
    // Which face, and when the normal face comes back; r = 1 is the normal face itself.
    using Play = void (CharacterLayer::*)(float);
    // The row number is the value of r, so the normal face must stay in row 1, and a new row means
    // changing both the array size and the modulus.
    static const struct {
        Play play;
        float normalAfter, checkAfter;
    } kTable[11] = {
        {&CharacterLayer::happyExpression, 0.8f, 0.8f},
        {&CharacterLayer::normalExpression, 0, 0},
        {&CharacterLayer::sadExpression, 0.1f, 0.1f},
        {&CharacterLayer::tiredExpression, 0.8f, 0.8f},
        {&CharacterLayer::hitExpression, 0.8f, 0.8f},
        {&CharacterLayer::leftEyeExpression, 0.8f, 0.8f},
        {&CharacterLayer::rightEyeExpression, 0.8f, 0.8f},
        {&CharacterLayer::blinkingEyeExpression, 0.8f, 0.8f},
        {&CharacterLayer::confusedExpression, 1.4f, 0.8f},
        {&CharacterLayer::leftEyeCloseExpression, 0.8f, 0.8f},
        {&CharacterLayer::rightEyeCloseExpression, 0.8f, 0.8f},
    };
    // For example, a random value of 24 gives 24 % 11 = 2, the sad face, which goes back to normal
    // after 0.1 s.
    const unsigned r = Platform::instance().random32() % 11u;
    (this->*kTable[r].play)(0);
    if (r != 1) scheduleNormalAfter(kTable[r].normalAfter, kTable[r].checkAfter);
}

void CharacterLayer::startIdleExpressions() {
    TovTimer::TovSchedule(this, schedSel(&CharacterLayer::RandomExpression), kIdleInterval);
}

void CharacterLayer::stopIdleExpressions() {
    // Only the picking stops; a normal face that is already scheduled still arrives.
    TovTimer::TovUnschedule(this, schedSel(&CharacterLayer::RandomExpression));
}

void CharacterLayer::xtDoubleTapGesture(Vec2) {
    if (doubleTapLatch != 0) return;
    doubleTapLatch = 1;
    // Tests the point readTouch stored last, not the gesture's argument, so readTouch has to see
    // the tap first.
    if (faceLayer && faceLayer->boundingBox().containsPoint(touchPoint)) {
        hitExpression();
        // Besides ending the wince, this normal face clears doubleTapLatch and so allows the next
        // one.
        TovTimer::TovScheduleOnce(this, schedSel(&CharacterLayer::normalExpression), 1.0f);
    }
}

// --- the face follows the finger --------------------------------------------------------------

void CharacterLayer::readTouch(const TouchSet& set) {
    // An empty set keeps the previous touch and face points.
    if (set.empty()) return;
    touchPoint = set.front()->location();
    if (faceLayer) facePoint = faceLayer->TovconvertToNodeSpace(touchPoint);
}

const FollowFactors& CharacterLayer::beganFactors() const {
    return followStyle().began[rig.showsLeftEye() ? 1 : 0];
}

const FollowFactors& CharacterLayer::movedFactors() const {
    return followStyle().moved[rig.showsLeftEye() ? 1 : 0];
}

void CharacterLayer::followFinger(const FollowFactors& k, bool glide) {
    if (!rig.face) return;
    auto towards = [&](Node* part, CharacterRig::Slot slot, float factor) {
        // The exact comparison works because kStill is stored as a constant, never computed. A
        // factor of 0 would pass and send the part to its rest point.
        if (factor == FollowFactors::kStill || !part) return;
        Vec2 base = rig.rest(slot);
        // Measured from the rest point rather than the current position, so repeated touches do
        // not add up. The layers rest at (0, 0): a touch at (400, 600) with factor 0.02 moves the
        // face layer to (8, 12).
        Vec2 to = base + (touchPoint - base) * factor;
        if (glide)
            part->runAction(TovMoveTo::applyMove(0.5f, to.x, to.y));
        else
            part->setPosition(to);
    };
    towards(faceLayer, CharacterRig::FaceLayerRest, k.faceLayer);
    towards(hairLayer, CharacterRig::HairLayerRest, k.hairLayer);
    towards(frontLayer, CharacterRig::FrontLayerRest, k.frontLayer);
    towards(rig.lips, CharacterRig::Lips, k.lips);
    if (rig.showsLeftEye()) towards(rig.leftEyeball, CharacterRig::LeftEyeball, k.leftEyeball);
    towards(rig.rightEyeball, CharacterRig::RightEyeball, k.rightEyeball);
}

void CharacterLayer::stopFollowingParts() {
    // Breathing is an action on these same layers, so it stops too, until returnFaceParts starts
    // it again. The body layer is not listed and breathes on. The casts give the list a single
    // element type.
    for (Node* n :
         {static_cast<Node*>(rig.leftEyeball), static_cast<Node*>(rig.rightEyeball),
          static_cast<Node*>(faceLayer), static_cast<Node*>(hairLayer), static_cast<Node*>(frontLayer)})
        if (n) n->stopAllActions();
}

// Call stopFollowingParts first: breathe adds a new endless action without removing the old one,
// and a glide still running on an eyeball would override the position set here.
void CharacterLayer::returnFaceParts(float breathTo, bool withLips) {
    if (!rig.face) return;
    const CharacterRig::Slot layerRest[3] = {CharacterRig::FaceLayerRest, CharacterRig::HairLayerRest,
                                             CharacterRig::FrontLayerRest};
    TovLayer* three[3] = {faceLayer, hairLayer, frontLayer};
    for (int i = 0; i < 3; ++i) {
        // Breathing changes only the scale and the move only the position, so both can run on a
        // layer together.
        breathe(three[i], breathTo);
        Vec2 home = rig.rest(layerRest[i]);
        three[i]->applyAction(TovMoveTo::applyMove(0.1f, home.x, home.y));
    }
    if (withLips) {
        Vec2 home = rig.rest(CharacterRig::Lips);
        rig.lips->applyAction(TovMoveTo::applyMove(0.1f, home.x, home.y));
    }
    rig.rightEyeball->setPosition(rig.rest(CharacterRig::RightEyeball));
    if (rig.showsLeftEye()) rig.leftEyeball->setPosition(rig.rest(CharacterRig::LeftEyeball));
}
