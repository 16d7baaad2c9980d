// The base of every scene in which the character is shown and touched (the four stages and the
// high-five scene): the four breathing full-window layers, the character rig on them, the
// expressions with the idle cycle that picks one every 3 s, the face that drifts towards the
// finger while it shows its normal expression, and the hit reaction to a double tap.
#pragma once
#include "CharacterExpressions.h"
#include "CharacterRig.h"
#include "XTLayer.h"

class TovImage;
class TovLayer;

// How far each part glides towards the finger, as a fraction of the way from its rest point.
// kStill: the part is not moved at all (which is not the same as a factor of 0).
struct FollowFactors {
    static constexpr float kStill = -1.0f;
    float faceLayer, hairLayer, frontLayer, lips, leftEyeball, rightEyeball;
};

// Follow factors of a scene: [0] characters 1 and 3, [1] characters 2 and 4.
struct FollowStyle {
    FollowFactors began[2];
    FollowFactors moved[2];
    // Stage 1's factors, the row other scenes change a copy of.
    static const FollowStyle& stageOne();
};

class CharacterLayer : public XTLayer {
public:
    // Rig (also the selectors the build calls).
    void createCharacterMethod();
    void setCharacterMethod();

    // Expressions. Every one but the normal face turns the finger-following off; the normal face
    // and checkNormalExpression turn it on. The dt argument lets the scheduler call them.
    void normalExpression(float dt = 0);
    void happyExpression(float dt = 0);
    void sadExpression(float dt = 0);
    void tiredExpression(float dt = 0);
    void hitExpression(float dt = 0);
    void leftEyeExpression(float dt = 0);
    void rightEyeExpression(float dt = 0);
    void blinkingEyeExpression(float dt = 0);
    void confusedExpression(float dt = 0);
    void leftEyeCloseExpression(float dt = 0);
    void rightEyeCloseExpression(float dt = 0);
    void checkNormalExpression(float dt = 0);
    // The idle cycle: one random expression, with the normal face scheduled after it.
    void RandomExpression(float dt = 0);
    void RandomExpressionSound(float dt = 0) { (void)dt; }
    void kill_bee_sound(float dt = 0) { (void)dt; }

    // A double tap anywhere on the face layer winces once, until the next normal face.
    void xtDoubleTapGesture(sprig::Vec2 point) override;

protected:
    // Frame state the expressions share with the scene.
    int faceFollowsFinger = 0;  // 1 while the normal face shows
    int doubleTapLatch = 0;     // 1 after a handled double tap, until the next normal face

    // Per-scene differences; the defaults are stage 1's.
    virtual const RigStyle& rigStyle() const;
    virtual const ExpressionStyle& expressionStyle() const;
    virtual const FollowStyle& followStyle() const;
    // Called by the normal face before it puts the lips back; returning true means the scene
    // has given the lips another drawing, so the normal lip frame and hop are left out.
    virtual bool normalExpressionLips() { return false; }

    // The window size and the canvas factors, stored at build time.
    void storeWindowSize();
    // "background.png" over the whole window (canvas-scaled at the layout centre), the first child.
    void addBackground();
    // Body, face, hair and front layer, each the window's size at the origin, breathing for ever
    // between 1.0 and bodyFaceHair (front: frontBreath) every second.
    void addBreathingLayers(float bodyFaceHair, float frontBreath);
    static void breathe(TovLayer* layer, float to);

    void startIdleExpressions();  // RandomExpression every 3 s
    void stopIdleExpressions();
    // Replaces a pending normal face (and the finger-following check) by new ones.
    void scheduleNormalAfter(float normalDelay, float checkDelay);

    // The first touch of the set as the touch point (world) and the face point (face layer).
    void readTouch(const sprig::TouchSet& set);
    // Parts towards the touch point: glide (0.5 s moves) or set at once.
    void followFinger(const FollowFactors& k, bool glide);
    const FollowFactors& beganFactors() const;
    const FollowFactors& movedFactors() const;
    // The parts that follow the finger stop what they are doing.
    void stopFollowingParts();
    // Back from the finger: the face, hair and front layers get a new for-ever pair of 1 s
    // scale-tos (1.0, then breathTo) and return to their rest points in 0.1 s; the lips too when
    // withLips; the eyeballs are set back at once.
    void returnFaceParts(float breathTo, bool withLips);

    int characterNumber() const { return rig.character; }

    TovImage* background = nullptr;
    TovLayer* bodyLayer = nullptr;
    TovLayer* faceLayer = nullptr;
    TovLayer* hairLayer = nullptr;
    TovLayer* frontLayer = nullptr;
    CharacterRig rig;
    CharacterExpressions expressions;

    sprig::Vec2 touchPoint;  // world, y up
    sprig::Vec2 facePoint;   // the touch point in the face layer's space
    sprig::Size windowSize;
    float widthScale = 0;   // W / 768
    float heightScale = 0;  // H / 1024

private:
    // Every expression but the normal face starts here.
    void leaveNormal();
    CharacterLayers layers() const { return {bodyLayer, faceLayer, hairLayer, frontLayer}; }
};
