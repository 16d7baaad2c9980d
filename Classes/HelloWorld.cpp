/*
 * Runs the title screen: the title drops in with the play button attached, idle animations draw
 * the eye to the buttons, and taps lead on to the character selection or switch the sound. init
 * builds the nodes and starts two repeating timers, one for the play button and one that takes the
 * other buttons in turn. A tap is answered at once with a sound and an animation, while its effect
 * is scheduled a little later so that the animation can be seen. The sound switch is read at
 * start-up and changed by onsound, which keeps picture and volumes in step with it.
 */
#include "HelloWorld.h"

#include "AppDelegate.h"
#include "HostCalls.h"
#include "Layout.h"
#include "Lvel_screen.h"
#include "ScenePictures.h"
#include "SoundSwitch.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovNavigation.h"
#include "TovParticle.h"
#include "TovTimer.h"
#include "sprig/AssetArrival.h"

using namespace sprig;

namespace {

// The title's and the buttons' squash: four alternating stretches of 0.1 s, then scale s.
Sequence* squashTo(float s) {
    // Five steps of 0.1 s make 0.5 s in all. The last step sets both axes to s, so the squash
    // leaves no distortion behind.
    const float t = 0.1f;
    return TovSequence::applySequence(
        TovScaleTo::applyScale(t, 1.1f * s, 0.9f * s), TovScaleTo::applyScale(t, 0.9f * s, 1.1f * s),
        TovScaleTo::applyScale(t, 1.1f * s, 0.9f * s), TovScaleTo::applyScale(t, 0.9f * s, 1.1f * s),
        TovScaleTo::applyScale(t, s), nullptr);
}

}  // namespace

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    MessageBridge::instance().removeGroup("HelloWorldSelectors");

    callHost("mainScreenTrue");
    callHost("showMore");
    setKeypadEnabled(true);

    SoundEngine::instance().playEffect("Mellowtusk_title.m4a");
    SoundEngine::instance().playEffect("Menu coming from up.m4a");

    // idle_effect does nothing for a phase outside 1..3, so the cycle has to be started here.
    idlePhase = 1;
    setTouchEnabled(true);

    const float s = Layout::uniformScale();
    Vec2 bg = Layout::point(384, 512);
    background = TovImage::imageAdd(this, "main_bg.png", bg.x, bg.y);
    background->applyScaleX(Layout::widthScale());
    background->applyScaleY(Layout::heightScale());

    sparkles = TovParticle::particleAdd(this, "main_screen_particale.plist", 0, 0);
    sparkles->applyScale(s);
    reorderChild(sparkles, 100);

    // The title starts above the top edge, falls to 650 in 1.5 s and springs up to 680 in 0.02 s,
    // which reads as a small bounce.
    Vec2 start = Layout::point(384, 1600);
    titleImage = TovImage::imageAdd(this, "MELLOWTUSK.png", start.x, start.y);
    titleImage->applyScale(0.9f * s);
    Vec2 drop = Layout::point(384, 650), settle = Layout::point(384, 680);
    titleImage->applyAction(TovSequence::applySequence(TovMoveTo::applyMove(1.5f, drop.x, drop.y),
                                                       TovMoveTo::applyMove(0.02f, settle.x, settle.y),
                                                       nullptr));

    static const struct {
        int language;
        const char* image;
    } kTitles[] = {
        {2, "French.png"}, {5, "spanish.png"}, {6, "Russian.png"}, {8, "Japanese.png"}, {10, "arabik.png"}};
    // A language without an entry in the table keeps this default picture.
    const char* title = "MELLOWTUSK.png";
    int language = AppDelegate::getCurrentLanguage();
    for (auto& t : kTitles)
        if (t.language == language) title = t.image;
    titleImage->imageChange(title);

    // Measured after the picture change, because the localized titles may differ in size. The play
    // button is a child of the title, so it is placed in the title's own space, centred and below
    // its bottom edge, and travels down with it. A height of 570 would put it at -100.
    float w = titleImage->fetchWidth(), h = titleImage->fetchHeight();
    playButton = TovImage::imageAdd(titleImage, "PLAY.png", w / 2, -h / 5.7f);

    Vec2 more = Layout::point(130, -180), shop = Layout::point(644, -180), sound = Layout::point(379, -150);
    moreButton = TovImage::imageAdd(this, "MORE.png", more.x, more.y);
    shopButton = TovImage::imageAdd(this, "SHOP.png", shop.x, shop.y);
    soundButton = TovImage::imageAdd(this, "SOUND-ON.png", sound.x, sound.y);
    moreButton->applyScale(s);
    shopButton->applyScale(s);
    soundButton->applyScale(s);
    // The sound button starts below the bottom edge and rises into view over 3 s.
    Vec2 up = Layout::point(379, 50);
    soundButton->applyAction(TovEaseBackInOut::applyAction(TovMoveTo::applyMove(3.0f, up.x, up.y)));

    TovTimer::TovSchedule(this, schedSel(&HelloWorld::playEffect), 5.0f);
    // Each tick animates one of three buttons, so a given button has its turn every 15 s.
    TovTimer::TovSchedule(this, schedSel(&HelloWorld::idle_effect), 5.0f);

    // Sound off means volume 0, not stopped playback, so switching it on again only has to raise
    // the volumes.
    bool on = sound_On_Off == 1;
    soundButton->imageChange(on ? "SOUND-ON.png" : "SOUND-OFF.png");
    SoundEngine::instance().setBackgroundMusicVolume(on ? 1.0f : 0.0f);
    SoundEngine::instance().setEffectsVolume(on ? 1.0f : 0.0f);
    // Play is the way on from here: the selection's pictures decode while the title shows.
    ScenePictures::prefetchNext("HelloWorld", 0);
    return true;
}

// The scales are around 1 rather than the layout scale, because the button inherits the title's
// scale as its child. Serves both as the timer's callback and as the direct answer to a tap.
void HelloWorld::playEffect(float) {
    const float t = 0.1f;
    playButton->applyAction(TovSequence::applySequence(
        TovScaleTo::applyScale(t, 1.02f, 0.95f), TovScaleTo::applyScale(t, 0.95f, 1.02f),
        TovScaleTo::applyScale(t, 1.025f, 0.95f), TovScaleTo::applyScale(t, 0.95f, 1.02f),
        TovScaleTo::applyScale(t, 1.0f), nullptr));
}

// A full turn of 0.3 s and then the squash, 0.8 s together. Since the turn is relative, cutting it
// short leaves the button tilted.
void HelloWorld::wobble(TovImage* button) {
    button->applyAction(TovSequence::applySequence(TovRotateBy::applyRotate(0.3f, 360),
                                                   squashTo(Layout::uniformScale()), nullptr));
}

// Steps through the phases 1, 2, 3 and back to 1, one button a call.
void HelloWorld::idle_effect(float) {
    switch (idlePhase) {
        case 1:
            wobble(moreButton);
            idlePhase = 2;
            break;
        case 2:
            wobble(shopButton);
            idlePhase = 3;
            break;
        case 3:
            wobble(soundButton);
            idlePhase = 1;
            break;
        default:
            break;
    }
}

void HelloWorld::onplay(float) {
    // (In a web page the selection's pictures may still be on their way: the change waits.)
    AssetArrival::whenReady("Lvel_screen",
                            [] { TovNavigation::presentView(Lvel_screen::scene(), ProgressOutIn, 0.5f); });
}

// Leads to the same selection screen as the play button.
void HelloWorld::onshop(float) { onplay(); }

void HelloWorld::onmore(float) {}

// Any nonzero sound_On_Off counts as on and is switched off. A tap calls this after 0.3 s, just as
// the button's full turn ends, so the new picture appears with the squash.
void HelloWorld::onsound(float) {
    SoundEngine& sound = SoundEngine::instance();
    if (sound_On_Off != 0) {
        soundButton->imageChange("SOUND-OFF.png");
        sound.setBackgroundMusicVolume(0.0f);
        sound.setEffectsVolume(0.0f);
        SoundSwitch::set(false);
    } else {
        soundButton->imageChange("SOUND-ON.png");
        SoundSwitch::set(true);
        sound.setBackgroundMusicVolume(1.0f);
        sound.setEffectsVolume(1.0f);
    }
}

// Lets the title answer taps again, 2.1 s after the last one it accepted.
void HelloWorld::titleTouch(float) { titleLock = 0; }

void HelloWorld::touchesBegan(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    Vec2 p = touches.front()->location();
    touchPoint = p;
    // The play button's box is in the title's space, so it is tested against q; the other buttons
    // are children of this layer and are tested against p.
    Vec2 q = titleImage->convertToNodeSpace(p);
    SoundEngine& sound = SoundEngine::instance();

    if (playButton->boundingBox().containsPoint(q)) {
        sound.playEffect("button_pressed.m4a");
        playEffect(0);
        // The press animation takes 0.5 s, so it is over before the scene change is asked for.
        TovTimer::TovScheduleOnce(this, schedSel(&HelloWorld::onplay), 1.0f);
    } else if (moreButton->boundingBox().containsPoint(p)) {
        // An idle wobble may be halfway through its turn. Setting the angle to 0 and stopping the
        // old actions lets the new relative turn end upright.
        moreButton->applyRotation(0);
        moreButton->stopAllActions();
        sound.playEffect("button_pressed.m4a");
        wobble(moreButton);
        TovTimer::TovScheduleOnce(this, schedSel(&HelloWorld::onmore), 1.0f);
    } else if (shopButton->boundingBox().containsPoint(p)) {
        shopButton->applyRotation(0);
        shopButton->stopAllActions();
        sound.playEffect("button_pressed.m4a");
        wobble(shopButton);
        TovTimer::TovScheduleOnce(this, schedSel(&HelloWorld::onshop), 1.0f);
    } else if (soundButton->boundingBox().containsPoint(p)) {
        soundButton->stopAllActions();
        soundButton->applyRotation(0);
        sound.playEffect("button_pressed.m4a");
        wobble(soundButton);
        TovTimer::TovScheduleOnce(this, schedSel(&HelloWorld::onsound), 0.3f);
    }

    // Tested apart from the buttons, so a tap inside both a button's box and the title's gets both
    // answers. Taps made while the lock is held start neither the clip nor another squash.
    if (titleImage->boundingBox().containsPoint(p) && titleLock == 0) {
        titleLock = 1;
        TovTimer::TovScheduleOnce(this, schedSel(&HelloWorld::titleTouch), 2.1f);
        sound.playEffect("Mellowtusk_title.m4a");
        titleImage->applyAction(squashTo(Layout::uniformScale()));
    }
}

void HelloWorld::touchesMoved(const TouchSet& touches, TouchEvent*) {
    if (!touches.empty()) touchPoint = touches.front()->location();
}

void HelloWorld::touchesEnded(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    touchPoint = touches.front()->location();
    logLine("x--->%f,y--->%f", touchPoint.x, touchPoint.y);
}

// Silences running effects before the base class handles the key and the host is called; the scene
// is not changed here.
void HelloWorld::keyBackClicked() {
    SoundEngine::instance().stopAllEffects();
    Layer::keyBackClicked();
    logLine("Open Web View......");
    callHost("getInstance");
    logLine("Back Key Click");
}
