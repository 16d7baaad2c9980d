/*
 * Plays a character's facial expressions by moving, scaling and re-drawing the parts of a bound
 * rig. bind has to come first, since the expressions work through the rig, layers and style it
 * stores. Each expression runs playHead for sound, face, hair and ears, then playLips, then sets
 * whites, lids and eyeballs itself. Most targets are measured from the rig's rest points, so one
 * expression can follow another without drift; hair bobs are relative and are brought home by
 * normal. Parts of the left eye are touched only when left() holds, while the right eye is taken
 * as present.
 */
#include "CharacterExpressions.h"

#include "Layout.h"
#include "TovActions.h"
#include "TovArray.h"
#include "TovFrameAnimation.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovString.h"
#include "sprig/Audio.h"
#include "sprig/Platform.h"

using namespace sprig;

namespace {

// The lips' hop has no duration of its own in the art direction; this one reads as a quick
// bounce under every face.
constexpr float kHopSeconds = 0.2f;

using Slot = CharacterRig::Slot;

// Takes the array by reference, so the length comes from the table itself (kLidsSad gives 6) and a
// bare pointer does not compile.
template <size_t N>
constexpr int count(const int (&)[N]) {
    return int(N);
}

// Lid frame runs.
constexpr int kLidsNormal[] = {2, 3, 4, 5};
// The numbers in these runs are picture numbers, shown in the order written; frameNames puts them
// into the file names.
constexpr int kLidsOpenUp[] = {5, 4, 3, 2, 1};
constexpr int kLidsSad[] = {1, 2, 3, 4, 5, 6};
// Picture 10 stands twice in a row, which holds it for two steps before the run goes back down to
// 5.
constexpr int kLidsBlink[] = {6, 7, 8, 9, 10, 10, 9, 8, 7, 6, 5};
// kLidsBlink written out twice, 22 entries; a change to one blink belongs in both tables.
constexpr int kLidsBlinkTwice[] = {6, 7, 8, 9, 10, 10, 9, 8, 7, 6, 5, 6, 7, 8, 9, 10, 10, 9, 8, 7, 6, 5};
// Also the left lid's run in rightEyeClose, so a change here shows in two expressions.
constexpr int kLidsHitLeft[] = {13, 14, 15};
constexpr int kLidsHitRight[] = {13, 14};
constexpr int kLidsConfused[] = {16};
constexpr int kLidsShut[] = {13};
constexpr int kLidsSquint[] = {10, 9, 8};
constexpr int kLidsSquintOpen[] = {10, 9, 8, 7, 6, 5};
// Stops at picture 3, where kLidsOpenUp goes on to 1; the right lid uses it in the third variant
// of leftEye.
constexpr int kLidsHalfOpen[] = {5, 4, 3};

// Lip drawings.
constexpr int kLips5[] = {5};
constexpr int kLips11[] = {11};
constexpr int kLips12[] = {12};
constexpr int kLips14[] = {14};
constexpr int kLipsHappy[] = {15, 16, 17};
constexpr int kLipsHit[] = {12, 13};

// Confused eyeball roll, layout units from the rest point.
constexpr Vec2 kRollLeft[5] = {{-13, -15}, {-17, -16}, {-13, -18}, {16, -16}, {-17, -1}};
// Differs from the left eye's path only in the first step.
constexpr Vec2 kRollRight[5] = {{-11, -18}, {-17, -16}, {-13, -18}, {16, -16}, {-17, -1}};

// The pattern must hold two %d, character first and picture second: character 2 with picture 5 in
// the right lid's pattern gives "Char2_EyeClose5_R.png".
TovArray* frameNames(const char* pattern, int character, const int* frames, int n) {
    TovArray* names = TovArray::create();
    for (int i = 0; i < n; ++i) names->setObject(TovString::stringWithFormat(pattern, character, frames[i]));
    return names;
}

// Turns an offset, not a point, from layout units into window units. The callers count on 0
// staying 0 on either axis, or parts without an offset would miss their rest points.
Vec2 canvas(float dx, float dy) { return {Layout::x(dx), Layout::y(dy)}; }

// The remainder is 0, 1 or 2, so the result is 1 to 3: a random 7 gives 2. Callers index their
// three-entry tables with the result minus one.
int drawVariant() { return 1 + int(Platform::instance().random32() % 3u); }

}  // namespace

// The rig pointer is stored unchecked and later used without a test, so it must be valid and
// outlive the expressions played on it.
void CharacterExpressions::bind(CharacterRig* rig, const CharacterLayers& layers,
                                const ExpressionStyle& style) {
    m_rig = rig;
    m_layers = layers;
    m_style = style;
}

// --- shared pieces ------------------------------------------------------------------------------

Vec2 CharacterExpressions::restPlus(Slot slot, float dx, float dy) const {
    // Rest points are already in window units; only the offset gets scaled.
    return m_rig->rest(slot) + canvas(dx, dy);
}

// Takes effect at once; moveTo heads for the same kind of target over time.
void CharacterExpressions::placeAt(TovImage* part, Slot slot, float dx, float dy) const {
    Vec2 p = restPlus(slot, dx, dy);
    part->applyPosition(p.x, p.y);
}

void CharacterExpressions::moveTo(TovImage* part, float seconds, Slot slot, float dx, float dy) const {
    Vec2 p = restPlus(slot, dx, dy);
    part->applyAction(TovMoveTo::applyMove(seconds, p.x, p.y));
}

// Run early by most expressions, which clears offsets such as happy's 5 units up. Code that wants
// a white or lid elsewhere has to place it after this call.
void CharacterExpressions::whitesAndLidsAtRest() const {
    placeAt(m_rig->rightEyeWhite, Slot::RightEyeWhite);
    placeAt(m_rig->rightEyelid, Slot::RightEyelid);
    if (left()) {
        placeAt(m_rig->leftEyeWhite, Slot::LeftEyeWhite);
        placeAt(m_rig->leftEyelid, Slot::LeftEyelid);
    }
}

// Undoes the hiding done by hit and leftEyeClose. normal always calls it and happy only if the
// style asks; the other expressions leave visibility as they find it.
void CharacterExpressions::showEyes() const {
    m_rig->rightEyeWhite->applyHidden(false);
    m_rig->rightEyeball->applyHidden(false);
    if (left()) {
        m_rig->leftEyeWhite->applyHidden(false);
        m_rig->leftEyeball->applyHidden(false);
    }
}

// ky counts only for the Canvas kind. With width scale 0.5, height scale 0.6 and both factors 1,
// Canvas gives 0.5 by 0.6, while CanvasWidth gives 0.5 on both axes.
void CharacterExpressions::scaleBall(TovImage* ball, const EyeballScale& s) const {
    switch (s.kind) {
        case EyeballScale::Uniform:
            ball->applyScale(s.kx * Layout::uniformScale());
            break;
        case EyeballScale::Canvas:
            ball->applyScaleX(s.kx * Layout::widthScale());
            ball->applyScaleY(s.ky * Layout::heightScale());
            break;
        case EyeballScale::CanvasWidth:
            ball->applyScale(s.kx * Layout::widthScale());
            break;
    }
}

void CharacterExpressions::playHead(const Head& h) {
    SoundEngine::instance().playEffect(h.clip);

    // The target is an absolute scale with x kept at 1, so squashes do not multiply: after happy's
    // 1.05, normal's 1.0 brings back the full height. Any ease but BackOut ends up as BackInOut.
    auto squash = [&](float seconds, Ease ease) -> ActionInterval* {
        ScaleTo* s = TovScaleTo::applyScale(seconds, 1.0f, h.scaleY);
        if (ease == Ease::BackOut) return TovEaseBackOut::applyAction(s);
        return TovEaseBackInOut::applyAction(s);
    };
    m_layers.face->applyAction(squash(h.faceSeconds, h.faceEase));
    // The front layer has its own duration but no choice of ease; faceEase affects the face alone.
    m_layers.front->applyAction(squash(h.frontSeconds, Ease::BackInOut));

    // The bob is relative to where the hair layer is; the normal face takes it home again so that
    // bobs never add up into hair sliding off the head.
    if (h.hairToRest) {
        Vec2 home = m_rig->rest(Slot::HairLayerRest);
        m_layers.hair->applyAction(
            TovEaseBounce::applyEaseBounce(TovMoveTo::applyMove(h.hairSeconds, home.x, home.y)));
    } else {
        // Starts from wherever the hair is: a finished bob of +2 from happy and one of -20 from
        // hit leave it 18 layout units low until normal runs.
        Vec2 by = canvas(0, h.hairDy);
        m_layers.hair->applyAction(
            TovEaseBounce::applyEaseBounce(TovMoveBy::applyMove(h.hairSeconds, by.x, by.y)));
    }

    // Ears move to rest plus earDy, an absolute target, so unlike the hair they need no trip home.
    auto ear = [&](TovImage* part, Slot slot) {
        Vec2 p = restPlus(slot, 0, h.earDy);
        part->applyAction(TovEaseBackInOut::applyAction(TovMoveTo::applyMove(h.earSeconds, p.x, p.y)));
    };
    ear(m_rig->ear1, Slot::Ear1);
    // With ear1Only the second ear gets no new target and stays with what the expression before
    // gave it.
    if (!h.ear1Only) ear(m_rig->ear2, Slot::Ear2);
}

void CharacterExpressions::playLips(const Lips& l) {
    TovImage* lips = m_rig->lips;
    placeAt(lips, Slot::Lips, 0, l.dy);
    // Flip::Keep passes both tests, so the mirroring set by rightEyeClose lasts through happy or
    // sad until an expression with Flip::Off plays.
    if (l.flip == Flip::Off) lips->applyFlipX(false);
    if (l.flip == Flip::On) lips->applyFlipX(true);
    lips->applyScale(l.scale * Layout::uniformScale());
    // Without frames the lips are still placed, flipped and scaled, but keep their current drawing
    // and do not hop.
    if (!l.frames) return;
    lips->applyAction(TovFrameAnimation::applyFrame(
        l.frameDelay, frameNames("Char%d_Lips%d.png", m_rig->character, l.frames, l.frameCount)));
    // The hop lands on the plain rest point, so the dy given above is only a starting offset:
    // happy's lips start 5 units up and end at rest.
    Vec2 home = m_rig->rest(Slot::Lips);
    lips->applyAction(TovJumpTo::applyJump(kHopSeconds, home.x, home.y, l.hopHeight, l.hops));
}

// The left run comes first in the arguments, though the right lid is set first. The two runs may
// differ in length, hence a count for each.
void CharacterExpressions::lids(const int* leftFrames, int leftCount, const int* rightFrames, int rightCount,
                                float delay) {
    const int n = m_rig->character;
    m_rig->rightEyelid->applyAction(TovFrameAnimation::applyFrame(
        delay, frameNames("Char%d_EyeClose%d_R.png", n, rightFrames, rightCount)));
    if (left())
        m_rig->leftEyelid->applyAction(TovFrameAnimation::applyFrame(
            delay, frameNames("Char%d_EyeClose%d_L.png", n, leftFrames, leftCount)));
}

// --- the expressions ----------------------------------------------------------------------------

void CharacterExpressions::normal(bool lipsFrame) {
    // The one expression that sends the hair home, which makes it the reset after a series of
    // others.
    playHead({"Normal.m4a", 0.1f, 0.1f, 1.0f, Ease::BackInOut, 0.05f, 0, true, 0.1f, 0, false});
    // A null frame list makes playLips leave out both the drawing and the hop.
    playLips({Flip::Off, 1.0f, 0, lipsFrame ? kLips14 : nullptr, 1, 0.1f, 5, 2});

    const float u = Layout::uniformScale();
    showEyes();
    for (TovImage* white : {m_rig->rightEyeWhite, left() ? m_rig->leftEyeWhite : nullptr}) {
        // The list holds null in place of the left white when there is no left eye.
        if (!white) continue;
        // Setting the size first leaves the 0.1 s action nothing to change; without it a white
        // shrunk by hit visibly grows back from half size.
        if (m_style.normalSetsWhitesAtOnce) white->applyScale(u);
        white->applyAction(TovScaleTo::applyScale(0.1f, u));
    }
    whitesAndLidsAtRest();
    lids(kLidsNormal, count(kLidsNormal), kLidsNormal, count(kLidsNormal), 0.01f);
    m_rig->rightEyeball->applyScale(u);
    moveTo(m_rig->rightEyeball, 0.2f, Slot::RightEyeball);
    if (left()) {
        m_rig->leftEyeball->applyScale(u);
        moveTo(m_rig->leftEyeball, 0.2f, Slot::LeftEyeball);
    }
}

void CharacterExpressions::happy() {
    playHead({"Happy.m4a", 0.1f, 0.1f, 1.05f, Ease::BackInOut, 0.05f, 2, false, 0.2f, 5, false});
    playLips({Flip::Keep, 0.9f, 5, kLipsHappy, count(kLipsHappy), 0.05f, 2, 1});

    const float u = Layout::uniformScale();
    // Brings back at once what hit hid and shrank. Without this style flag, happy leaves the
    // whites' size and visibility alone.
    if (m_style.happyShowsEyes) {
        showEyes();
        m_rig->rightEyeWhite->applyScale(u);
        if (left()) m_rig->leftEyeWhite->applyScale(u);
    }
    // Whites, lids and eyeballs all go up by the same 5 units, so the eye keeps its shape as it
    // rises.
    placeAt(m_rig->rightEyeWhite, Slot::RightEyeWhite, 0, 5);
    placeAt(m_rig->rightEyelid, Slot::RightEyelid, 0, 5);
    if (left()) {
        placeAt(m_rig->leftEyeWhite, Slot::LeftEyeWhite, 0, 5);
        placeAt(m_rig->leftEyelid, Slot::LeftEyelid, 0, 5);
    }
    lids(kLidsOpenUp, count(kLidsOpenUp), kLidsOpenUp, count(kLidsOpenUp), 0.01f);
    // Only the right ball takes its scale from the style here; the left one has the plain uniform
    // scale.
    scaleBall(m_rig->rightEyeball, m_style.happyRightBall);
    placeAt(m_rig->rightEyeball, Slot::RightEyeball, 0, 5);
    if (left()) {
        m_rig->leftEyeball->applyScale(u);
        placeAt(m_rig->leftEyeball, Slot::LeftEyeball, 0, 5);
    }
}

void CharacterExpressions::sad() {
    // The face eases in over 0.2 s, the front layer over 0.1 s.
    playHead({"SAD.m4a", 0.2f, 0.1f, 1.02f, Ease::BackInOut, 0.1f, 0, false, 0.2f, -5, false});
    playLips({Flip::Keep, 1.0f, 0, kLips5, count(kLips5), 0.1f, 5, 2});

    whitesAndLidsAtRest();
    lids(kLidsSad, count(kLidsSad), kLidsSad, count(kLidsSad), 0.01f);
    scaleBall(m_rig->rightEyeball, m_style.droopRightBall);
    // The whites stay at rest while the balls sink 10 units, so the gaze drops within the eye.
    moveTo(m_rig->rightEyeball, 0.1f, Slot::RightEyeball, 0, -10);
    if (left()) {
        m_rig->leftEyeball->applyScale(Layout::uniformScale());
        moveTo(m_rig->leftEyeball, 0.1f, Slot::LeftEyeball, 0, -10);
    }
}

void CharacterExpressions::tired() {
    // Face and front layer part ways here: the face uses BackOut over 0.2 s, the front layer
    // BackInOut over 0.1 s.
    playHead({"tired.m4a", 0.2f, 0.1f, 0.95f, Ease::BackOut, 0.1f, -10, false, 0.2f, -5, false});
    playLips({Flip::Keep, 1.0f, 0, kLips12, count(kLips12), 0.05f, 2, 2});

    whitesAndLidsAtRest();
    lids(kLidsBlink, count(kLidsBlink), kLidsBlink, count(kLidsBlink), 0.03f);
    scaleBall(m_rig->rightEyeball, m_style.droopRightBall);
    // Set at once, where sad glides its balls down over 0.1 s.
    placeAt(m_rig->rightEyeball, Slot::RightEyeball, 0, -5);
    if (left()) {
        m_rig->leftEyeball->applyScale(Layout::uniformScale());
        placeAt(m_rig->leftEyeball, Slot::LeftEyeball, 0, -5);
    }
}

void CharacterExpressions::hit() {
    playHead({"hit.m4a", 0.1f, 0.1f, 0.95f, Ease::BackOut, 0.1f, -20, false, 0.1f, -10, false});
    playLips({Flip::Off, 1.0f, -10, kLipsHit, count(kLipsHit), 0.1f, 5, 2});

    const float u = Layout::uniformScale();
    whitesAndLidsAtRest();
    // From here on the lid drawings stand in for the eyes; a later showEyes is needed to bring
    // whites and balls back.
    m_rig->rightEyeWhite->applyHidden(true);
    m_rig->rightEyeball->applyHidden(true);
    // Shrinks the white although it is hidden: the half size is what a later normal starts from
    // when it grows the white back.
    m_rig->rightEyeWhite->applyAction(TovScaleTo::applyScale(0.1f, 0.5f * u));
    if (left()) {
        m_rig->leftEyeWhite->applyHidden(true);
        m_rig->leftEyeball->applyHidden(true);
        m_rig->leftEyeWhite->applyAction(TovScaleTo::applyScale(0.1f, 0.5f * u));
    }
    lids(kLidsHitLeft, count(kLidsHitLeft), kLidsHitRight, count(kLidsHitRight), 0.01f);
    scaleBall(m_rig->rightEyeball, m_style.droopRightBall);
    // The hidden balls are put at rest too, so they are in place when shown again.
    placeAt(m_rig->rightEyeball, Slot::RightEyeball);
    if (left()) {
        m_rig->leftEyeball->applyScale(u);
        placeAt(m_rig->leftEyeball, Slot::LeftEyeball);
    }
}

void CharacterExpressions::leftEye() {
    // Kept in the member as well as in v, so the variant drawn can be read after the call.
    const int v = leftEyeVariant = drawVariant();
    playHead({"oi.m4a", 0.1f, 0.1f, 1.05f, Ease::BackInOut, 0.1f, 0, false, 0.1f, 0, false});
    // Indexed by variant minus one; variants 1 and 3 share drawing 5, and variant 2 has 11.
    static const Lips kLips[3] = {{Flip::Keep, 1.0f, 0, kLips5, 1, 0.1f, 5, 2},
                                  {Flip::Keep, 1.0f, 0, kLips11, 1, 0.1f, 5, 2},
                                  {Flip::Keep, 1.0f, 0, kLips5, 1, 0.1f, 5, 2}};
    playLips(kLips[v - 1]);

    const float u = Layout::uniformScale();
    whitesAndLidsAtRest();
    TovImage* lb = m_rig->leftEyeball;
    TovImage* rb = m_rig->rightEyeball;
    if (v == 1) {
        lids(kLidsSquint, count(kLidsSquint), kLidsSquint, count(kLidsSquint), 0.05f);
        if (left()) {
            scaleBall(lb, m_style.leftEyeOneLeftBall);
            // The left ball goes 10 units and the right one 12; the other two variants move both
            // balls alike.
            moveTo(lb, 0.1f, Slot::LeftEyeball, -10, 0);
        }
        scaleBall(rb, m_style.leftEyeOneRightBall);
        moveTo(rb, 0.1f, Slot::RightEyeball, -12, 0);
    } else if (v == 2) {
        lids(kLidsSquintOpen, count(kLidsSquintOpen), kLidsSquintOpen, count(kLidsSquintOpen), 0.05f);
        if (left()) {
            lb->applyScale(u);
            moveTo(lb, 0.1f, Slot::LeftEyeball, -7, 7);
        }
        scaleBall(rb, m_style.droopRightBall);
        moveTo(rb, 0.1f, Slot::RightEyeball, -7, 7);
    } else {
        // Has to follow whitesAndLidsAtRest, which would put the white back. It drops by 10 units,
        // as the ball does below.
        if (left()) placeAt(m_rig->leftEyeWhite, Slot::LeftEyeWhite, 0, -10);
        // The lids differ in this variant: the left runs down to picture 1, the right stops at 3.
        lids(kLidsOpenUp, count(kLidsOpenUp), kLidsHalfOpen, count(kLidsHalfOpen), 0.05f);
        if (left()) {
            lb->applyScale(u);
            moveTo(lb, 0.1f, Slot::LeftEyeball, -7, -10);
        }
        scaleBall(rb, m_style.droopRightBall);
        moveTo(rb, 0.1f, Slot::RightEyeball, -7, -10);
    }
}

void CharacterExpressions::rightEye() {
    const int v = rightEyeVariant = drawVariant();
    playHead({"Eye Blink.m4a", 0.1f, 0.1f, 1.05f, Ease::BackInOut, 0.1f, 2, false, 0.1f, 0, false});
    static const Lips kLips[3] = {{Flip::Keep, 1.0f, 0, kLips5, 1, 0.1f, 5, 2},
                                  {Flip::Keep, 1.0f, 0, kLips12, 1, 0.1f, 5, 2},
                                  {Flip::Keep, 1.0f, 0, kLips11, 1, 0.1f, 5, 2}};
    playLips(kLips[v - 1]);

    whitesAndLidsAtRest();
    // Vertical shift by variant: only variant 2 lowers the balls, by 7 units, on top of the 12 to
    // the right that all three share.
    static const float kDy[3] = {0, -7, 0};
    if (v == 1) lids(kLidsSquint, count(kLidsSquint), kLidsSquint, count(kLidsSquint), 0.05f);
    if (v == 2) lids(kLidsSquintOpen, count(kLidsSquintOpen), kLidsSquintOpen, count(kLidsSquintOpen), 0.05f);
    if (v == 3) lids(kLidsOpenUp, count(kLidsOpenUp), kLidsOpenUp, count(kLidsOpenUp), 0.05f);
    if (left()) {
        // The style holds one scale per variant for each eye, so these tables need three entries.
        scaleBall(m_rig->leftEyeball, m_style.rightEyeLeftBall[v - 1]);
        moveTo(m_rig->leftEyeball, 0.1f, Slot::LeftEyeball, 12, kDy[v - 1]);
    }
    scaleBall(m_rig->rightEyeball, m_style.rightEyeRightBall[v - 1]);
    moveTo(m_rig->rightEyeball, 0.1f, Slot::RightEyeball, 12, kDy[v - 1]);
}

void CharacterExpressions::blinkingEye() {
    playHead({"double eye blink.m4a", 0.1f, 0.1f, 0.95f, Ease::BackInOut, 0.1f, -2, false, 0.1f, 0, false});
    playLips({Flip::Off, 1.0f, 0, kLips14, count(kLips14), 0.1f, 5, 2});

    const float u = Layout::uniformScale();
    whitesAndLidsAtRest();
    // Brings a white left at half size by an earlier expression back to full; visibility is not
    // touched.
    m_rig->rightEyeWhite->applyAction(TovScaleTo::applyScale(0.1f, u));
    if (left()) m_rig->leftEyeWhite->applyAction(TovScaleTo::applyScale(0.1f, u));
    lids(kLidsBlinkTwice, count(kLidsBlinkTwice), kLidsBlinkTwice, count(kLidsBlinkTwice), 0.03f);
    m_rig->rightEyeball->applyScale(u);
    moveTo(m_rig->rightEyeball, 0.2f, Slot::RightEyeball);
    if (left()) {
        m_rig->leftEyeball->applyScale(u);
        moveTo(m_rig->leftEyeball, 0.2f, Slot::LeftEyeball);
    }
}

void CharacterExpressions::confused() {
    // The final true is ear1Only: the second ear is not moved.
    playHead({"Confused.m4a", 0.1f, 0.1f, 0.95f, Ease::BackInOut, 0.1f, -2, false, 0.1f, 0, true});
    playLips({Flip::Off, 1.0f, 0, kLips11, count(kLips11), 0.1f, 5, 2});

    const float u = Layout::uniformScale();
    whitesAndLidsAtRest();
    for (TovImage* white : {m_rig->rightEyeWhite, left() ? m_rig->leftEyeWhite : nullptr}) {
        if (!white) continue;
        white->applyScale(u);
        white->applyAction(TovScaleTo::applyScale(0.1f, u));
    }
    lids(kLidsConfused, count(kLidsConfused), kLidsConfused, count(kLidsConfused), 0.01f);

    // Each offset counts from the rest point, not from the step before. Five moves of 0.2 s take 1
    // s and end at (-17, -1), so the ball stays off its rest point until another expression moves
    // it.
    auto roll = [this](TovImage* ball, Slot slot, const Vec2(&offsets)[5]) {
        ActionInterval* steps[5];
        for (int i = 0; i < 5; ++i) {
            Vec2 p = restPlus(slot, offsets[i].x, offsets[i].y);
            steps[i] = TovMoveTo::applyMove(0.2f, p.x, p.y);
        }
        // The closing nullptr marks the end of the argument list and has to stay last.
        ball->applyAction(
            TovSequence::applySequence(steps[0], steps[1], steps[2], steps[3], steps[4], nullptr));
    };
    scaleBall(m_rig->rightEyeball, m_style.confusedRightBall);
    roll(m_rig->rightEyeball, Slot::RightEyeball, kRollRight);
    if (left()) {
        m_rig->leftEyeball->applyScale(u);
        roll(m_rig->leftEyeball, Slot::LeftEyeball, kRollLeft);
    }
}

void CharacterExpressions::rightEyeClose() {
    playHead({"Eye Blink.m4a", 0.1f, 0.1f, 0.98f, Ease::BackInOut, 0.1f, -2, false, 0.2f, -10, false});
    // The only expression that turns the mirroring on.
    playLips({Flip::On, 0.8f, -10, kLips12, count(kLips12), 0.1f, 5, 2});

    const float u = Layout::uniformScale();
    whitesAndLidsAtRest();
    m_rig->rightEyeWhite->applyAction(TovScaleTo::applyScale(0.1f, u));
    // The left white shrinks to half while its lid plays 13, 14, 15 and the right lid runs down to
    // 1. Nothing is hidden here, unlike in leftEyeClose.
    if (left()) m_rig->leftEyeWhite->applyAction(TovScaleTo::applyScale(0.1f, 0.5f * u));
    lids(kLidsHitLeft, count(kLidsHitLeft), kLidsOpenUp, count(kLidsOpenUp), 0.01f);
    m_rig->rightEyeball->applyScale(u);
    moveTo(m_rig->rightEyeball, 0.2f, Slot::RightEyeball);
    if (left()) {
        m_rig->leftEyeball->applyScale(u);
        moveTo(m_rig->leftEyeball, 0.2f, Slot::LeftEyeball);
    }
}

void CharacterExpressions::leftEyeClose() {
    playHead({"Eye Blink.m4a", 0.1f, 0.1f, 0.95f, Ease::BackInOut, 0.1f, -2, false, 0.2f, -10, true});
    playLips({Flip::Off, 0.8f, -10, kLips12, count(kLips12), 0.1f, 5, 2});

    const float u = Layout::uniformScale();
    whitesAndLidsAtRest();
    // Hides the right white and ball, while the right lid holds picture 13 and the left lid runs
    // down to 1. They stay hidden until showEyes runs.
    m_rig->rightEyeWhite->applyHidden(true);
    m_rig->rightEyeball->applyHidden(true);
    m_rig->rightEyeWhite->applyAction(TovScaleTo::applyScale(0.1f, 0.5f * u));
    if (left()) m_rig->leftEyeWhite->applyAction(TovScaleTo::applyScale(0.1f, u));
    lids(kLidsOpenUp, count(kLidsOpenUp), kLidsShut, count(kLidsShut), 0.01f);
    m_rig->rightEyeball->applyScale(u);
    // The hidden ball is still scaled and sent to rest, ready for when it is shown again.
    moveTo(m_rig->rightEyeball, 0.2f, Slot::RightEyeball);
    if (left()) {
        m_rig->leftEyeball->applyScale(u);
        moveTo(m_rig->leftEyeball, 0.2f, Slot::LeftEyeball);
    }
}
