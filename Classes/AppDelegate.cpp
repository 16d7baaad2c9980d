/*
 * Starts the game, carries its sound through the background and back, and works out the language
 * number that voices and scenes choose by. Launch sets the clip language, preloads the effects,
 * applies the stored mute and then runs the first scene. The globals defined here are shared with
 * the scenes, and sound_On_Off decides on each return whether the music is heard. Launch and
 * getCurrentLanguage both go through languageNumber and voiceFolder, so the two agree on the
 * voices.
 */
#include "AppDelegate.h"

#include "HelloWorld.h"
#include "SceneDirectory.h"
#include "SoundSwitch.h"
#include "sprig/RenderTexture.h"

using namespace sprig;

// The return to the foreground tests for 1 and for 0; with any other value it would leave the
// volume at the zero set on the way out.
int sound_On_Off = 1;
int var_select_char = 0;
// Doubles as a counter while a picker builds its designs: it runs from 3001 up to 3011, and the
// picker then puts it back to 3001.
int Bandaid_Color_Tag = 0;
bool BandaidSelectionCheck = false;
float getposX = 0.0f, getposY = 0.0f;
TovScroll* Stickers_Button_Panel_Menu = nullptr;
TovScroll* Buttons_Button_Panel_Menu = nullptr;
TovScroll* Paint1_Button_Panel_Menu = nullptr;
TovScroll* Paint2_Button_Panel_Menu = nullptr;
TovScroll* Brush_Button_Panel_Menu = nullptr;

const char* const AppDelegate::kEffects[] = {
    "aah its soothing now.m4a",
    "Aauch.m4a",
    "ahnn.m4a",
    "band_aid_placed_on_body.m4a",
    "Belch 2.m4a",
    "Belch.m4a",
    "BG.m4a",
    "Brush.m4a",
    "burger.m4a",
    "button_pressed.m4a",
    "Cheese.m4a",
    "chicken.m4a",
    "Chilli.m4a",
    "choclatey donuts.m4a",
    "Choose out colourful band aid.m4a",
    "Choose Your character.m4a",
    "Confused.m4a",
    "Cookies.m4a",
    "Cotton.m4a",
    "double eye blink.m4a",
    "Drops.m4a",
    "dryer_sound.m4a",
    "Eating .m4a",
    "Eye Blink.m4a",
    "Female.m4a",
    "Flying Be.m4a",
    "Food.m4a",
    "Frog.m4a",
    "Mellowtusk_title.m4a",
    "germ.m4a",
    "Give me high five.m4a",
    "Gurgelling.m4a",
    "Happy.m4a",
    "hit.m4a",
    "hotdog yummy.m4a",
    "Huuu.m4a",
    "I look awesome.m4a",
    "I need a help.m4a",
    "ICE.m4a",
    "Its Cool.m4a",
    "Laser.m4a",
    "Medical Box.m4a",
    "Menu coming from up.m4a",
    "Normal.m4a",
    "Ohh.m4a",
    "ohhh its painful.m4a",
    "Ohhohh.m4a",
    "Ohoo Where should I go.m4a",
    "oi.m4a",
    "Particle.m4a",
    "pimple.m4a",
    "Plucker.m4a",
    "SAD.m4a",
    "Shower.m4a",
    "SIP.m4a",
    "Small germ.m4a",
    "Soap.m4a",
    "Spitting.m4a",
    "Spray.m4a",
    "Steam.m4a",
    "Swallow.m4a",
    "tired.m4a",
    "Towel Rub 2.m4a",
    "Vaccume.m4a",
    "Water.m4a",
    "whale.m4a",
    "What a bad day today .m4a",
    "wow sweet cake.m4a",
    "Yummy Pastery.m4a",
};
// sizeof needs the complete array, so the count is taken here, where the list fixes the length;
// the header declares the array without one. A name added to the list is counted and preloaded
// with no other change.
const int AppDelegate::kEffectCount = int(sizeof(kEffects) / sizeof(kEffects[0]));

bool AppDelegate::applicationDidFinishLaunching() {
    SoundEngine& sound = SoundEngine::instance();
    // The voices speak the game's language from the first clip on.
    sound.setClipLanguage(voiceFolder(languageNumber()));
    for (int i = 0; i < kEffectCount; ++i) sound.preloadEffect(kEffects[i]);

    Director& director = Director::instance();
    director.setProjection(Projection::TwoD);
    director.setDesignResolution(320, 480);

    // A game muted at an earlier launch starts muted, without its music.
    SoundSwitch::load();
    SoundSwitch::startMusic();

    // The scene comes last, so that clip language, effects and mute are settled before it runs.
    director.runWithScene(SceneDirectory::launchScene());
    return true;
}

Scene* AppDelegate::sceneNamed(const std::string& name) { return SceneDirectory::create(name); }

void AppDelegate::applicationDidEnterBackground() {
    RenderTexture::finishSaves();  // the system may end a backgrounded app without notice
    Director::instance().stopAnimation();
    SoundEngine& sound = SoundEngine::instance();
    sound.pauseBackgroundMusic();
    sound.pauseAllEffects();
    // applicationWillEnterForeground raises the volume again, but only while the sound is on.
    sound.setBackgroundMusicVolume(0.0f);
}

void AppDelegate::applicationWillEnterForeground() {
    Director::instance().startAnimation();
    SoundEngine& sound = SoundEngine::instance();
    sound.resumeBackgroundMusic();
    sound.resumeAllEffects();
    if (sound_On_Off == 1) {
        sound.playBackgroundMusic("BG.m4a", true);
        sound.setBackgroundMusicVolume(1.0f);
    } else if (sound_On_Off == 0) {
        sound.setBackgroundMusicVolume(0.0f);
    }
}

int AppDelegate::getCurrentLanguage() {
    // Logs the stored tag, not the result: without a manual choice the tag can be 0 while the
    // number returned comes from the system language.
    logLine("value of var_get_key is=%d", UserDefault::instance().integerForKey("LanguageTag", 0));
    int number = languageNumber();
    // The host may have changed the setting since launch: the voices follow what the texts show.
    SoundEngine::instance().setClipLanguage(voiceFolder(number));
    return number;
}

int AppDelegate::languageNumber() {
    const std::string& code = Platform::instance().currentLanguage();
    UserDefault& defaults = UserDefault::instance();
    int manual = defaults.integerForKey("IsSeTLanguageManually", 0);
    int tag = defaults.integerForKey("LanguageTag", 0);
    // A manual choice wins only with a tag inside the table: tag 3 gives 5, but tag 11 falls
    // through to the system language.
    if (manual == 1) {
        static const int kByTag[] = {1, 2, 4, 5, 6, 7, 8, 14, 10, 13, 0};
        if (tag >= 0 && tag <= 10) return kByTag[tag];
    }
    static const struct {
        const char* code;
        int number;
    } kByCode[] = {{"zh", 1}, {"en", 0}, {"fr", 2}, {"it", 3}, {"de", 4},  {"es", 5},
                   {"ru", 6}, {"ko", 7}, {"ja", 8}, {"hu", 9}, {"hi", 13}, {"nl", 14}};
    // The whole code has to match: "fr" gives 2, while a code absent from the table, such as "pt",
    // ends at 0, the number English has.
    for (auto& e : kByCode)
        if (code == e.code) return e.number;
    return 0;
}

// The pack's folder of spoken clips for a language number: the seven languages the texts are
// written in; the others, English among them, hear the English clips.
const char* AppDelegate::voiceFolder(int languageNumber) {
    switch (languageNumber) {
        case 1:
            return "zh";
        case 2:
            return "fr";
        case 5:
            return "es";
        case 6:
            return "ru";
        case 8:
            return "ja";
        // No system code maps to 10; it comes only from a manual choice with tag 8.
        case 10:
            return "ar";
        default:
            return "";
    }
}
