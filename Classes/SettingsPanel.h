// The settings panel of the character scenes (the stages and the high-five scene): the settings
// button drops home, character menu and sound out of the corner and draws them back in; the
// sound button switches the game's sound on and off; beside them stand the scene's own way-on
// buttons (next, previous). The items sit in one MenuPanel on the scene at z 100. This object
// holds the items and the open state; the scene keeps it as a member and decides where home,
// menu, next and previous lead.
//
// How a scene uses it:
//
//   panel.build(this, menuSel(&MyScene::Settings), {{"share_prev_btn.png", SettingsPanel::TagPrevious, {250,
//   345}}}); panel.applySoundSwitch(0.5f);               // the build's images and volumes
//
//   void MyScene::Settings(Ref* item) {
//       SoundEngine::instance().playEffect("button_pressed.m4a");
//       const int tag = SettingsPanel::tagOf(item);
//       if (panel.press(tag, this, schedSel(&MyScene::settingEnabled), 0.5f)) return;  // settings, sound
//       if (tag == SettingsPanel::TagHome) ...  // the ways out, squashing their item
//   }
//   void MyScene::settingEnabled(float) { panel.settingEnabled(); }
#pragma once
#include <vector>

#include "sprig/Sprig.h"

class MenuPanel;
class TovButtonImage;

class SettingsPanel {
public:
    enum Tag {
        TagSettings = 1000,
        TagHome = 1001,
        TagMenu = 1002,
        TagSound = 1003,
        TagNext = 1005,
        TagPrevious = 1006
    };
    // A way-on button of the scene: image, tag, offset from the window centre in layout units.
    struct Extra {
        const char* image;
        int tag;
        sprig::Vec2 at;
    };

    // The items (home, menu, sound, the extras in order, settings) in a MenuPanel added to owner
    // at z 100, enabled; home, menu and sound hidden and disabled until the panel opens.
    void build(sprig::Node* owner, sprig::SelMenuHandler onPress, const std::vector<Extra>& extras);
    // The sound button's image and the volumes by sound_On_Off; musicOn is the music volume
    // with sound on.
    void applySoundSwitch(float musicOn) const;
    // Handles the settings button (open or close, settingEnabled scheduled on owner 1 s after an
    // opening) and the sound button; false for every other tag, which the scene handles.
    bool press(int tag, sprig::Node* owner, sprig::SelSchedule settingEnabled, float musicOn);
    // Settings, home, menu and sound usable again.
    void settingEnabled();
    void setVisible(bool shown);
    void setEnabled(bool enabled);
    TovButtonImage* item(int tag) const;

    // The items' reaction to a press: two wobbles between (1.1u, 1.0u) and (1.0u, 1.1u), then u.
    static void squash(sprig::Node* item);
    static int tagOf(sprig::Ref* item);

    int state = 0;  // 1 closed, 2 open
    TovButtonImage* settingsButton = nullptr;
    TovButtonImage* homeButton = nullptr;
    TovButtonImage* menuButton = nullptr;
    TovButtonImage* soundButton = nullptr;
    MenuPanel* menu = nullptr;

private:
    std::vector<TovButtonImage*> m_extras;
};
