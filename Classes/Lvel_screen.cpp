#include "Lvel_screen.h"

#include <cmath>
#include <cstdio>

#include "AppDelegate.h"
#include "HelloWorld.h"
#include "HostCalls.h"
#include "Layout.h"
#include "ScenePictures.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovNavigation.h"
#include "TovParticle.h"
#include "TovTimer.h"
#include "story_view.h"

using namespace sprig;

namespace {

// Canvas positions and scales (multiples of s) of the turntable's slots, by Slot.
struct SlotPlace {
    float x, y, scale;
};
// The entries follow the order of Slot. Back shares the position of front at half the scale, so
// the character there stands behind the large one.
constexpr SlotPlace kSlots[4] = {{368, 550, 1.0f}, {110, 512, 0.5f}, {368, 550, 0.5f}, {670, 512, 0.5f}};

// Also the mark of the front character: touchesEnded picks only a sprite with this z-order, so no
// other character may be given it.
constexpr int kFrontZ = 10;
constexpr float kTurnSeconds = 0.5f;
// Divides swipes from taps: touchesMoved needs more than this distance, touchesEnded less. On a
// window 1536 wide it comes to 100 points.
constexpr float kSwipeCanvasUnits = 50;

// What picking each character plays.
const char* const kVoiceClips[4] = {"whale.m4a", "Frog.m4a", "whale.m4a", "Frog.m4a"};

// Squash and stretch twice on the window's axis factors w, h (0.1 s a step), then settle on the
// scale (sx, sy) and run then, when given.
Sequence* squashTwice(float w, float h, float sx, float sy, FiniteTimeAction* then = nullptr) {
    const float t = 0.1f;
    // The argument list ends at its first null, so without a then action the sequence closes after
    // the settling step.
    return TovSequence::applySequence(
        TovScaleTo::applyScale(t, 1.1f * w, 0.9f * h), TovScaleTo::applyScale(t, 0.9f * w, 1.1f * h),
        TovScaleTo::applyScale(t, 1.1f * w, 0.9f * h), TovScaleTo::applyScale(t, 0.9f * w, 1.1f * h),
        TovScaleTo::applyScale(t, sx, sy), then, nullptr);
}

}  // namespace

bool Lvel_screen::init() {
    if (!Layer::init()) return false;

    // Its step back goes to the title, not to itself.
    SceneWays::registerStepBack(this, callSelND(&Lvel_screen::ChangeLabelSelector));
    callHost("mainScreenFalse");
    callHost("showMore");
    openAdUnit();

    setKeypadEnabled(true);
    frontNumber = 1;
    mirrorNumber = 1;
    idlePhase = 1;

    SoundEngine::instance().playEffect("Choose Your character.m4a");

    widthFactor = Layout::widthScale();
    heightFactor = Layout::heightScale();
    setTouchEnabled(true);

    const float s = Layout::uniformScale();
    Vec2 centre = Layout::point(384, 512);
    background = TovImage::imageAdd(this, "main_bg.png", centre.x, centre.y);
    background->applyScaleX(widthFactor);
    background->applyScaleY(heightFactor);

    // Characters 4, 2 and 3 wait at the left, right and back; character 1 stands in front.
    static const struct {
        int number;
        Slot slot;
    } kStart[] = {{4, SlotLeft}, {2, SlotRight}, {3, SlotBack}, {1, SlotFront}};
    for (auto& start : kStart) {
        const SlotPlace& place = kSlots[start.slot];
        Vec2 p = Layout::point(place.x, place.y);
        char image[16];
        std::snprintf(image, sizeof image, "char%d_1.png", start.number);
        TovImage* sprite = TovImage::imageAdd(this, image, p.x, p.y);
        sprite->applyScale(place.scale * s);
        if (start.slot == SlotFront) reorderChild(sprite, kFrontZ);
        characters[start.number - 1] = sprite;
        slotOf[start.number - 1] = start.slot;
    }

    Vec2 away = Layout::point(372000, -100);
    titleImage = TovImage::imageAdd(this, "choose-character.png", away.x, away.y);
    titleImage->applyScale(1.0f);
    Vec2 back = Layout::point(640, 850);
    backButton = TovImage::imageAdd(this, "level_back.png", back.x, back.y);
    backButton->applyScale(1.0f);
    Vec2 corner = Layout::point(1, 1);
    sparkles = TovParticle::particleAdd(this, "main_screen_particale.plist", corner.x, corner.y);
    sparkles->applyScale(1.0f);
    reorderChild(sparkles, 100);

    TovTimer::TovSchedule(this, schedSel(&Lvel_screen::idle_effect), 3.0f);

    const float volume = sound_On_Off == 1 ? 1.0f : 0.0f;
    SoundEngine::instance().setBackgroundMusicVolume(volume);
    SoundEngine::instance().setEffectsVolume(volume);
    // A pick opens the story card; which one is not known yet, so every character's decodes.
    ScenePictures::prefetchNext("Lvel_screen", 0);
    return true;
}

void Lvel_screen::idle_effect(float) {
    // The two nodes take alternate ticks of the 3 s timer, so each wobbles every 6 s.
    TovImage* node = idlePhase == 1 ? backButton : titleImage;
    const float s = Layout::uniformScale();
    node->applyAction(squashTwice(widthFactor, heightFactor, s, s));
    idlePhase = idlePhase == 1 ? 2 : 1;
}

void Lvel_screen::stopMove() {
    // One callback is enough for all four characters, because their moves start together and last
    // equally long.
    busy = 0;
    setTouchEnabled(true);
}

void Lvel_screen::stopAction() {
    // Stopping character 1 also drops its pending stopMove. Whoever calls this must start a new
    // turn afterwards, or touches that were switched off for a turn stay off.
    for (TovImage* c : characters) c->stopAllActions();
}

void Lvel_screen::Replace_scene() { TovNavigation::presentView(HelloWorld::scene(), MoveInLeft, 0.5f); }

void Lvel_screen::ChangeLabelSelector(Node*, void*) {
    TovNavigation::presentView(HelloWorld::scene());
    logLine("Tested OK");
}

void Lvel_screen::turn(bool left) {
    // Each character moves to where the target slot's occupant stands now; scales and z-orders
    // change at once, so the one coming to the front is drawn above the others while it travels.
    const int step = left ? 1 : 3;  // +1 or -1 around front, left, back, right
    const float s = Layout::uniformScale();
    // All positions are collected before the loop below, which overwrites slotOf as it goes.
    Vec2 slotPosition[4];
    for (int i = 0; i < 4; ++i) slotPosition[slotOf[i]] = characters[i]->fetchPosition();

    for (int i = 0; i < 4; ++i) {
        // Adding 3 modulo 4 steps back by one. On a left turn front (0) goes to left (1) and right
        // (3) to front (0); on a right turn front goes to right and left (1) to front, as (1 + 3)
        // % 4 = 0.
        const int from = slotOf[i], to = (from + step) % 4;
        TovImage* sprite = characters[i];
        sprite->applyScale(to == SlotFront ? s : 0.5f * s);
        int z = 7;  // from the back to the far side
        if (to == SlotFront)
            z = kFrontZ;
        else if (from == SlotFront)
            z = 9;
        else if (to == SlotBack)
            z = 8;
        // On a left turn the character arriving from the right gets 10, the one leaving the front
        // 9, the one going from left to back 8 and the one leaving the back 7.
        reorderChild(sprite, z);

        Vec2 target = slotPosition[to];
        MoveTo* move = TovMoveTo::applyMove(kTurnSeconds, target.x, target.y);
        if (i == 0)
            sprite->applyAction(TovSequence::applySequence(
                move, TovCallFunc::create(this, callSel(&Lvel_screen::stopMove)), nullptr));
        else
            sprite->applyAction(move);
        slotOf[i] = to;
    }

    // The two numbers count in opposite directions and add up to 6, except when both are 1. From
    // the start a left turn gives front 2 and mirror 4, a right turn front 4 and mirror 2,
    // matching the character that arrives in front.
    if (left) {
        frontNumber = frontNumber % 4 + 1;
        mirrorNumber = frontNumber == 1 ? 1 : 6 - frontNumber;
    } else {
        mirrorNumber = mirrorNumber % 4 + 1;
        frontNumber = mirrorNumber == 1 ? 1 : 6 - mirrorNumber;
    }
}

void Lvel_screen::touchesBegan(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    Vec2 p = touches.front()->location();
    currentPoint = p;
    beganX = p.x;

    if (!backPressed && backButton->boundingBox().containsPoint(p)) {
        // Nothing sets this back, so further touches during the 0.5 s squash cannot start a second
        // scene change.
        backPressed = true;
        SoundEngine::instance().playEffect("button_pressed.m4a");
        backButton->applyAction(squashTwice(widthFactor, heightFactor, widthFactor, heightFactor,
                                            TovCallFunc::create(this, callSel(&Lvel_screen::Replace_scene))));
    }
    busy = 0;
}

void Lvel_screen::touchesMoved(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    Vec2 p = touches.front()->location();
    currentPoint = p;

    bool overCharacter = false;
    // A swipe counts only while the finger is over some character, whichever slot that one stands
    // in.
    for (TovImage* c : characters) overCharacter = overCharacter || c->boundingBox().containsPoint(p);
    if (!overCharacter) return;

    // With a window 768 wide and a touch that began at x = 400, the table turns left once the
    // finger is below 350 and right once it is beyond 450.
    const float d = kSwipeCanvasUnits * widthFactor;
    const bool left = beganX > p.x + d, right = p.x - d > beganX;
    if ((!left && !right) || busy != 0) return;

    // The rest of this touch is not delivered; the turn's end switches touches back on.
    setTouchEnabled(false);
    // This has to come before turn, or it would cancel the moves that turn has just started.
    stopAction();
    busy = 100;
    turn(left);
}

void Lvel_screen::touchesEnded(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    Vec2 p = touches.front()->location();
    currentPoint = p;
    logLine("x--->%f,y--->%f", p.x, p.y);
    // Only sideways travel is measured, so a touch that moved mainly up or down still counts as a
    // tap.
    if (!(std::fabs(p.x - beganX) < kSwipeCanvasUnits * widthFactor)) return;

    for (int number : {4, 2, 3, 1}) {
        TovImage* c = character(number);
        // The box alone is not enough, since the character at the back stands at the same point as
        // the one in front; the z-order tells them apart.
        if (!c->boundingBox().containsPoint(p) || c->zOrder() != kFrontZ) continue;
        SoundEngine::instance().playEffect(kVoiceClips[number - 1]);
        // Stored before story_view::scene() is called, so the choice is already in place while the
        // next scene is being built.
        var_select_char = number;
        TovNavigation::presentView(story_view::scene(), ProgressRadialClockwise, 0.1f);
        return;
    }
}

void Lvel_screen::keyBackClicked() { SceneWays::backKeyToHost(); }
