/*
 * Builds the dirt mask, lather bubbles and water drops on the front layer and changes them step by
 * step as washing tools pass over them. build comes first, since the other methods work on the
 * sprites it stores. After that a call is one small step: lather raises bubble opacity, rinse
 * trades it for mask opacity, wet brings the drops out, and wipe takes lather and drops away. No
 * separate progress counter is kept, so repeated calls simply carry on from the opacities they
 * find.
 */
#include "FaceWash.h"

#include <algorithm>

#include "Layout.h"
#include "StageParts.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovLayer.h"

using namespace sprig;
using namespace StageParts;

namespace {

// Lather bubble k (1..21) by character, layout units.
constexpr Vec2 kBubbleAt[4][FaceWash::kBubbles] = {
    {{223, 667}, {144, 628}, {116, 558}, {108, 495}, {206, 536}, {205, 602}, {289, 679},
     {285, 620}, {267, 565}, {259, 516}, {360, 645}, {347, 580}, {347, 528}, {333, 472},
     {356, 445}, {284, 458}, {148, 385}, {253, 376}, {345, 393}, {398, 448}, {179, 678}},
    {{309, 699}, {341, 661}, {272, 620}, {206, 596}, {200, 546}, {283, 573}, {338, 533},
     {240, 486}, {326, 484}, {407, 493}, {505, 534}, {486, 470}, {436, 450}, {367, 433},
     {300, 414}, {250, 415}, {340, 373}, {408, 379}, {473, 414}, {526, 602}, {382, 724}},
    {{309, 675}, {218, 663}, {149, 622}, {106, 566}, {99, 500},  {120, 436}, {140, 383},
     {201, 347}, {192, 581}, {281, 619}, {377, 647}, {196, 517}, {214, 448}, {280, 550},
     {367, 575}, {287, 496}, {375, 502}, {243, 403}, {336, 438}, {415, 450}, {321, 373}},
    {{256, 709}, {341, 723}, {330, 675}, {239, 624}, {286, 599}, {187, 593}, {175, 495},
     {218, 566}, {238, 469}, {316, 535}, {354, 493}, {219, 389}, {277, 360}, {346, 406},
     {349, 356}, {423, 395}, {425, 459}, {494, 458}, {443, 512}, {513, 586}, {512, 519}},
};

// Where the dirt mask sits for each character.
constexpr Vec2 kMaskAt[4] = {{249, 540}, {351, 550}, {255, 508}, {328, 545}};

unsigned random32() { return Platform::instance().random32(); }

}  // namespace

void FaceWash::build(TovLayer* front, int character) {
    // Numbers outside 1..4 take the nearest row: 0 gives row 0 and 9 gives row 3.
    const int row = std::clamp(character, 1, 4) - 1;
    const float u = Layout::uniformScale();

    mask = parkedSprite(front, named("dury_mask%d.png", row + 1), {380, 505});
    mask->applyScaleX(0.95f * Layout::widthScale());
    mask->applyScaleY(0.95f * Layout::heightScale());
    mask->applyAlpha(255);
    const Vec2 at = Layout::point(kMaskAt[row].x, kMaskAt[row].y);
    mask->applyPosition(at.x, at.y);

    for (int k = 0; k < kBubbles; ++k) {
        TovImage* b = parkedSprite(front, "soap_bubble.png", kBubbleAt[row][k], 100);
        b->applyRotation(float(k + 1));
        b->applyAlpha(0);
        // Each bubble swells and rocks at its own pace, drawn once.
        const float swell = float(random32() % 5u + 3u), shrink = float(random32() % 2u + 1u);
        const float rockRight = float(random32() % 5u + 1u), rockLeft = float(random32() % 2u + 1u);
        // Scale and angle loop separately, a swell cycle taking 4 to 9 s and a rocking cycle 2 to
        // 7 s, so the bubbles do not move in step.
        b->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
            TovScaleTo::applyScale(swell, 1.1f * u), TovScaleTo::applyScale(shrink, u), nullptr)));
        b->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
            TovRotateTo::applyRotate(rockRight, 5), TovRotateTo::applyRotate(rockLeft, -5), nullptr)));
        bubble[k] = b;
    }

    for (int k = 0; k < kDrops; ++k) {
        TovImage* d = parkedSprite(front, "water_drop.png", waterDropStart(k), 99);
        d->applyAlpha(0);
        d->applyHidden(true);
        // drip reads both dropStart[k] and drop[k], so both must be stored before it is called.
        dropStart[k] = d->fetchPosition();
        drop[k] = d;
        drip(k, float(random32() % 4u + 8u));
    }
}

// One cycle falls for travel seconds, shrinks, fades out, regains its size and jumps back while
// transparent, then fades in. The two 0.0001 s steps hide the return. With travel 8 a cycle lasts
// about 10 s.
void FaceWash::drip(int k, float travel) {
    const float u = Layout::uniformScale();
    const Vec2 start = dropStart[k];
    drop[k]->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
        TovMoveTo::applyMove(travel, start.x, start.y - Layout::y(100)),
        TovScaleTo::applyScale(0.5f, 0.5f * u), TovFadeOut::applyFadeOut(1.0f),
        TovScaleTo::applyScale(0.0001f, u), TovMoveTo::applyMove(0.0001f, start.x, start.y),
        TovFadeIn::applyFadeIn(0.5f), nullptr)));
}

// The sum is capped as an int before the cast, so it cannot wrap. From 0 a bubble is full after 51
// overlapping calls.
void FaceWash::lather(const Node* tool) {
    for (TovImage* b : bubble)
        if (boxesOverlap(b, tool) && b->opacity() != 255)
            b->setOpacity(uint8_t(std::min(255, b->opacity() + 5)));
}

// A full bubble lasts 51 steps of 5 and so takes at most 51 off the mask. Clearing the mask from
// 255 therefore needs the worth of five full bubbles.
void FaceWash::rinse(const Node* water) {
    for (TovImage* b : bubble) {
        if (!boxesOverlap(b, water) || b->opacity() == 0) continue;
        mask->setOpacity(uint8_t(std::max(0, mask->opacity() - 1)));
        b->setOpacity(uint8_t(std::max(0, b->opacity() - 5)));
    }
}

void FaceWash::wet() {
    for (TovImage* d : drop) d->applyHidden(false);
    for (TovImage* d : drop) {
        // Drop 0 is the gauge for them all and is tested before each step. If all rise together
        // from 0, it reaches 201 and the rest stay at 198.
        if (drop[0]->opacity() >= 200) break;
        d->setOpacity(uint8_t(d->opacity() + 3));  // 8-bit: past 255 it starts again from 0
    }
}

void FaceWash::wipe(const Node* towel) {
    for (TovImage* b : bubble)
        if (boxesOverlap(b, towel) && b->opacity() != 0)
            b->setOpacity(uint8_t(std::max(0, b->opacity() - 5)));
    for (TovImage* d : drop) {
        if (!boxesOverlap(d, towel)) continue;
        // The drip loop must end before parking, or its next move would pull the drop back to the
        // face.
        d->stopAllActions();
        park({d});
    }
}

void FaceWash::clearDrops() {
    for (TovImage* d : drop) d->setOpacity(0);
}

void FaceWash::clearLather() {
    for (TovImage* b : bubble) b->setOpacity(0);
}

// spread is a divisor and must not be 0. For example, first 8 and spread 4 give travel times of 8
// to 11 s.
void FaceWash::restartDrips(unsigned first, unsigned spread) {
    for (int k = 0; k < kDrops; ++k) {
        if (k < 8) drop[k]->setPosition(dropStart[k]);
        // The new loop replaces the one the drop ran, so two moves never pull it two ways.
        drop[k]->stopAllActions();
        drip(k, float(random32() % spread + first));
    }
}
