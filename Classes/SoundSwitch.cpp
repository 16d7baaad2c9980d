#include "SoundSwitch.h"

#include "AppDelegate.h"

using namespace sprig;

namespace {
// False until the music has been started once in this process; a muted launch leaves it unstarted.
bool musicStarted = false;
}  // namespace

void SoundSwitch::load() { sound_On_Off = UserDefault::instance().integerForKey(kOffKey, 0) == 1 ? 0 : 1; }

bool SoundSwitch::isOn() { return sound_On_Off == 1; }

void SoundSwitch::startMusic() {
    if (!isOn()) return;
    SoundEngine& sound = SoundEngine::instance();
    sound.playBackgroundMusic("BG.m4a", true);
    sound.setBackgroundMusicVolume(1.0f);
    musicStarted = true;
}

void SoundSwitch::set(bool on) {
    sound_On_Off = on ? 1 : 0;
    UserDefault& store = UserDefault::instance();
    store.setIntegerForKey(kOffKey, on ? 0 : 1);
    store.flush();  // a store that cannot be written logs it and the switch still works
    if (on && !musicStarted) {
        SoundEngine::instance().playBackgroundMusic("BG.m4a", true);
        musicStarted = true;
    }
}
