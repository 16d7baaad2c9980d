/*
 * Creates the panel's buttons, animates them out of the corner and back, and applies the sound
 * switch to the picture and the volumes. build has to run first, since press, settingEnabled and
 * the visibility calls follow the pointers it fills in. A press then moves state between 1 and 2
 * or flips the sound, and any other tag goes back to the scene as false. Home, menu and sound stay
 * disabled from the build until settingEnabled runs, one second after an opening.
 */
#include "SettingsPanel.h"

#include "AppDelegate.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "SoundSwitch.h"
#include "TovActions.h"
#include "TovButtonImage.h"
#include "TovTimer.h"

using namespace sprig;

namespace {

// Where the settings button sits, where home, menu and sound wait, and the heights they drop to.
constexpr Vec2 kSettingsAt{-220, 355};
constexpr Vec2 kDropFrom{-220, 360};
// Indexed like the dropping array in press: home goes to 235, menu to 125, sound to 15. Both lists
// must keep the same order.
constexpr float kDropY[3] = {235, 125, 15};

void setImages(TovButtonImage* item, const char* image) {
    item->changeNormalImage(image);
    item->changeSelectedImage(image);
}

Vec2 fromCentre(Vec2 offset) { return Layout::point(offset.x, offset.y); }

}  // namespace

void SettingsPanel::build(Node* owner, SelMenuHandler onPress, const std::vector<Extra>& extras) {
    const float u = Layout::uniformScale();
    state = 1;
    auto make = [&](const char* image, int tag, Vec2 at) {
        TovButtonImage* b = TovButtonImage::imageAdd(image, image, owner, onPress);
        b->applyTag(tag);
        Vec2 p = fromCentre(at);
        b->applyPosition(p.x, p.y);
        b->applyScale(u);
        return b;
    };
    settingsButton = make("setting_setting.png", TagSettings, kSettingsAt);
    homeButton = make("setting_home.png", TagHome, kDropFrom);
    menuButton = make("setting_menu.png", TagMenu, kDropFrom);
    soundButton = make("setting_soundon.png", TagSound, kDropFrom);
    std::vector<MenuItem*> items{homeButton, menuButton, soundButton};
    for (const Extra& e : extras) {
        // item() looks these up by tag and returns the first match, so each extra needs a tag of
        // its own.
        m_extras.push_back(make(e.image, e.tag, e.at));
        items.push_back(m_extras.back());
    }
    items.push_back(settingsButton);
    menu = MenuPanel::createWithArray(items);
    menu->setEnabled(true);
    owner->addChild(menu, 100);
    for (TovButtonImage* b : {homeButton, menuButton, soundButton}) {
        b->applyEnabled(false);
        b->applyHidden(true);
    }
}

void SettingsPanel::applySoundSwitch(float musicOn) const {
    SoundEngine& sound = SoundEngine::instance();
    const bool on = sound_On_Off == 1;
    setImages(soundButton, on ? "setting_soundon.png" : "setting_soundof.png");
    sound.setBackgroundMusicVolume(on ? musicOn : 0.0f);
    sound.setEffectsVolume(on ? 1.0f : 0.0f);
}

bool SettingsPanel::press(int tag, Node* owner, SelSchedule settingEnabledSel, float musicOn) {
    TovButtonImage* dropping[3] = {homeButton, menuButton, soundButton};
    if (tag == TagSettings) {
        squash(settingsButton);
        const Vec2 top = fromCentre(kDropFrom);
        if (state == 1) {
            // A second press is ignored until settingEnabled, while the items drop.
            settingsButton->applyEnabled(false);
            TovTimer::TovScheduleOnce(owner, settingEnabledSel, 1.0f);
            for (int i = 0; i < 3; ++i) {
                TovButtonImage* b = dropping[i];
                // Reopening can catch the buttons still on their way up. Their old sequence ends
                // in a hide, which would make them vanish after the new drop had begun.
                b->stopAllActions();
                b->applyPosition(top.x, top.y);
                b->applyHidden(false);
                Vec2 to = fromCentre({kDropFrom.x, kDropY[i]});
                // Starts are 0.1 s apart, so home lands after 1.0 s, menu after 1.1 s and sound
                // after 1.2 s. The settings button is usable again at 1.0 s, which is why closing
                // also stops running actions first.
                b->applyAction(TovSequence::applySequence(
                    TovDelayTime::applyDelayTime(0.1f * float(i)),
                    TovEaseBackOut::applyAction(TovMoveTo::applyMove(1.0f, to.x, to.y)), nullptr));
            }
            state = 2;
        } else if (state == 2) {
            for (TovButtonImage* b : dropping) {
                b->stopAllActions();
                b->applyAction(TovSequence::applySequence(
                    TovEaseBackIn::applyAction(TovMoveTo::applyMove(1.0f, top.x, top.y)), TovHide::create(),
                    nullptr));
                // Takes effect at once, while the hide waits for the end of the 1 s flight, so a
                // button on its way up cannot be pressed.
                b->applyEnabled(false);
            }
            state = 1;
        }
        return true;
    }
    if (tag == TagSound) {
        squash(soundButton);
        // Only the normal image changes here; the build sets both.
        SoundEngine& sound = SoundEngine::instance();
        if (sound_On_Off == 1) {
            SoundSwitch::set(false);
            soundButton->changeNormalImage("setting_soundof.png");
            sound.setBackgroundMusicVolume(0.0f);
            sound.setEffectsVolume(0.0f);
        } else {
            soundButton->changeNormalImage("setting_soundon.png");
            // After a muted launch this call also starts the music, so the volumes are set after
            // it.
            SoundSwitch::set(true);
            sound.setBackgroundMusicVolume(musicOn);
            sound.setEffectsVolume(1.0f);
        }
        return true;
    }
    return false;
}

void SettingsPanel::settingEnabled() {
    for (TovButtonImage* b : {settingsButton, homeButton, menuButton, soundButton}) b->applyEnabled(true);
}

void SettingsPanel::setVisible(bool shown) { menu->setVisible(shown); }
void SettingsPanel::setEnabled(bool enabled) { menu->setEnabled(enabled); }

TovButtonImage* SettingsPanel::item(int tag) const {
    // Searches the extras alone: the tags of home, menu, sound and settings give nullptr, as does
    // an extra the scene did not ask for.
    for (TovButtonImage* b : m_extras)
        if (b->tag() == tag) return b;
    return nullptr;
}

void SettingsPanel::squash(Node* item) {
    const float u = Layout::uniformScale();
    item->runAction(TovSequence::applySequence(
        TovScaleTo::applyScale(0.1f, 1.1f * u, 1.0f * u), TovScaleTo::applyScale(0.1f, 1.0f * u, 1.1f * u),
        TovScaleTo::applyScale(0.1f, 1.1f * u, 1.0f * u), TovScaleTo::applyScale(0.1f, 1.0f * u, 1.1f * u),
        TovScaleTo::applyScale(0.2f, u), nullptr));
}

int SettingsPanel::tagOf(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    // -1 matches no value of Tag, so press answers false for it.
    return node ? node->tag() : -1;
}
