// The application shell: launch, background and foreground, and the state scenes hand each other.
#pragma once
#include "sprig/Sprig.h"

class TovScroll;

// Process-wide game state; survives scene changes, never saved.
extern int sound_On_Off;       // 1 sound on, 0 off
extern int var_select_char;    // selected character 1..4, 0 before the first pick
extern int Bandaid_Color_Tag;  // tag of the chosen band-aid design, 3001..3010
// Raised by the band-aid picker as it ends; stage 3 takes the choice over and clears it.
extern bool BandaidSelectionCheck;
extern float getposX, getposY;                 // world point of the last scrolling-menu activation
extern TovScroll* Stickers_Button_Panel_Menu;  // paint scene panels; not owned
extern TovScroll* Buttons_Button_Panel_Menu;
extern TovScroll* Paint1_Button_Panel_Menu;
extern TovScroll* Paint2_Button_Panel_Menu;
extern TovScroll* Brush_Button_Panel_Menu;

class AppDelegate : public sprig::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The harness's start-scene: any scene of the scene directory, by its layer's class name.
    sprig::Scene* sceneNamed(const std::string& name) override;

    // The language number the title, story card and high-five scene choose by: the system
    // language, unless the host stored a manual choice in the user defaults.
    static int getCurrentLanguage();
    // The same number without the log line, and the voice folder a number speaks from.
    static int languageNumber();
    static const char* voiceFolder(int languageNumber);
    // The effects preloaded at launch, in launch order.
    static const char* const kEffects[];
    static const int kEffectCount;
};
