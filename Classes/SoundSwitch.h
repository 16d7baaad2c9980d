// The game's sound switch (sound_On_Off) as it lasts between launches: the user-default store
// keeps "IsSoundOff" = 1 while the player has the sound off (absent or 0: on), read at launch
// before the title is built. The title's, the stages' and the high five's switches go through
// set(), which writes the store at once (every other key in it stays as it is).
#pragma once

class SoundSwitch {
public:
    static constexpr const char* kOffKey = "IsSoundOff";

    // At launch: sound_On_Off from the store.
    static void load();
    // At launch, after load(): "BG.m4a" starts looping at volume 1.0 unless the sound is off.
    static void startMusic();
    // A switch was pressed: sound_On_Off and the store. Turning the sound on starts the music
    // when a muted launch never started it.
    static void set(bool on);
    static bool isOn();
};
