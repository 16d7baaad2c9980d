// The frame every treatment stage is built in: background and the four breathing layers with the
// character, the hint banner, the medical kit (a button that opens a row of tool buttons), the
// settings panel (home, character menu, sound, next stage), the food button and its popup, the
// reward particle, the back key, the periodic schedules, and the touch pipeline that lets the
// face follow the finger and hands each touch to the stage's tools.
//
// A stage derives from this class, keeps its tools and problems to itself and plugs them in
// through the protected hooks below; its constants (kit geometry, tool buttons, navigation) come
// from stageLayout().
#pragma once
#include "CharacterLayer.h"
#include "FoodMenu.h"

class MenuPanel;
class TovButton;
class TovButtonImage;
class TovImage;
class TovParticle;

namespace sprig {
class Scene;
}

// What differs between the stages' frames. Positions are layout units; kit and settings items
// are offsets from the window centre, the food menu is a window point.
struct StageLayout {
    // Kit.
    float kitButtonScale = 0.95f;  // multiples of u
    sprig::Vec2 kitButtonFrom{-400, -380};
    sprig::Vec2 kitButtonAt{-280, -380};
    float kitDipX = -500;  // kit_close dips the kit button out to here and back
    int toolCount = 5;
    const char* toolImages[5] = {"iteam_btn_1.png", "iteam_btn_2.png", "iteam_btn_3.png", "iteam_btn_4.png",
                                 "iteam_btn_5.png"};
    int toolHints[5] = {1, 2, 3, 4, 5};  // selectedTool and "hint%d.png" of each tool button
    float toolScale = 0.9f;
    sprig::Vec2 toolsBuiltAt{-280, -380};
    sprig::Vec2 toolsOpenFrom{-280, -430};  // where the opening row starts
    float toolsOpenX[5] = {-170, -70, 30, 150, 265};
    float toolsRowY = -430;
    sprig::Vec2 toolsClosedAt{-280, -430};  // where closing sends them
    bool kitOpenSound = true;               // item_bunch1_display plays "Medical Box.m4a"
    float kitCloseAfterOpen = 0.7f;
    bool kitCloseSound = false;  // kit_close plays "Medical Box.m4a"
    bool kitButtonCloseSound = true;
    float kitCloseAfterClose = 0.9f;
    bool hideEnablesKit = true;  // hideButtonMethod enables the kit panel
    // Settings panel.
    sprig::Vec2 nextAt{260, 345};
    bool hasPrevious = false;
    sprig::Vec2 previousAt{250, 230};
    float soundOnMusic = 0.5f;        // music volume of a stage built with sound on
    float soundSwitchOnMusic = 0.5f;  // music volume when the sound button turns sound on
    // Food and hunger.
    sprig::Vec2 foodMenuFrom{1000, 230};
    sprig::Vec2 foodMenuAt{645, 230};
    sprig::Vec2 foodMenuBackAt{645, 230};  // where closing the popup brings the food button
    float hungerInterval = 20;
    // Touches.
    bool touchStopsBreathing = true;  // a touch began stops the eyeballs' and layers' actions
    float returnBreath = 1.0f;        // the layers' second scale-to after a touch (1.0: breathing stops)
};

class StageFrame : public CharacterLayer {
public:
    bool init() override;
    void keyBackClicked() override;

    // Targets of the settings panel, the kit and the food items; they dispatch on the item's tag.
    void Settings(sprig::Ref* item);
    void Item_selecton(sprig::Ref* item);
    void Show_Food_Menu(sprig::Ref* item = nullptr);
    void Hide_Food_Menu();
    void FoodThumbAction(sprig::Ref* item);

    // Scheduled or called back; dt is unused.
    void item_bunch1_display(float dt = 0);
    void kit_close(float dt = 0);
    void settingEnabled(float dt = 0);
    void call_keyback(float dt = 0);
    void hungryMethod(float dt = 0);
    void hideButtonMethod(float dt = 0);
    void showParticaleMethod(float dt = 0);
    void Eat_Sound();
    void Belch_Sound();

    void showPlayareaButtonMethod();
    void hidePlayareaButtonMethod();
    void hintMethod();
    void Create_Food_Menu();

    // The host's step-back message: character selection, no transition.
    void ChangeLabelSelector(sprig::Node* node, void* data);

    void xtTouchesBegan(const sprig::TouchSet& set, sprig::TouchEvent* event) override;
    void xtTouchesMoved(const sprig::TouchSet& set, sprig::TouchEvent* event) override;
    void xtTouchesEnded(const sprig::TouchSet& set, sprig::TouchEvent* event) override;

protected:
    // --- what each stage supplies -----------------------------------------------------------
    virtual const StageLayout& stageLayout() const;
    // The stage that "next" (and "previous", when the panel has it) opens.
    virtual sprig::Scene* nextStageScene() = 0;
    virtual sprig::Scene* previousStageScene() { return nullptr; }
    // Build step 8: the stage's problems, tools and anything moving on its own.
    virtual void buildStageContent() {}
    // Build step 13: puts the problems on the face.
    virtual void setAlldustMethod() {}

    // --- the kit and its tools ----------------------------------------------------------------
    // Start of every kit press, before the held tool is put back.
    virtual void kitPressed() {}
    // Tool button k (1..toolCount) was pressed; the frame has already blanked the button, set
    // selectedTool and toolState and shown the hint.
    virtual void takeKitTool(int tool) { (void)tool; }
    // The held tool goes back, by toolState (the frame has enabled the kit panel and pulled the
    // hint banner out). Every return restores its tool button and sets toolState to 0.
    virtual void returnKitTool() {}
    void restoreToolButton(int tool);

    // --- the touch pipeline, after the frame's own steps -------------------------------------
    // Touch began, after the glide and before the food popup's close test.
    virtual void stageTouchBegan() {}
    // Touch began, after the close test.
    virtual void toolTouchBegan() {}
    // Touch moved, after the parts have followed the finger.
    virtual void toolTouchMoved() {}
    // Touch ended, before the face parts come back from the finger.
    virtual void touchEndedCleanup() {}
    // Touch ended; true when a tool or a grab took the release, false to restart the idle faces.
    // Not called for the end of the tap that took the tool from the kit.
    virtual bool toolTouchEnded() { return false; }

    // --- smaller per-stage differences --------------------------------------------------------
    virtual void rewardPlayed() {}      // after the reward particle has started
    virtual void foodMenuOpened() {}    // after the popup has opened
    virtual void foodMenuClosed() {}    // after the popup has closed
    virtual void settingsHome();
    virtual void settingsMenu();
    virtual void settingsNext();
    virtual void settingsPrevious();

    // Runs the settings items' squash on an item.
    void squash(sprig::Node* item);
    // The hint banner disappears for a while.
    void hideHintFor(float seconds);
    sprig::Vec2 centreOffset(sprig::Vec2 layoutOffset) const;

    // Frame state.
    int toolState = 0;        // 0 idle, 1..5 a kit tool is held, other values by the stage
    int selectedTool = 0;     // last tool taken; also the hint banner's number
    uint8_t loopSoundArmed = 0;  // 1 lets the held tool start its looping sound
    int kitState = 0;         // 1 closed, 2 open
    int kitCloseRequest = 0;  // 2: the next kit_close also hides the tools and dips the kit button
    int settingsState = 0;    // 1 closed, 2 open
    int foodMenuOpen = 0;
    int nextFoodTag = 0;

    // Nodes (owned by the scene graph).
    TovImage* background = nullptr;
    TovImage* hintBanner = nullptr;
    TovParticle* rewardParticle = nullptr;
    TovButtonImage* kitButton = nullptr;
    TovButtonImage* toolButtons[5] = {};
    MenuPanel* kitPanel = nullptr;
    TovButtonImage* foodButton = nullptr;
    TovButton* foodMenu = nullptr;
    TovButtonImage* settingsButton = nullptr;
    TovButtonImage* homeButton = nullptr;
    TovButtonImage* menuButton = nullptr;
    TovButtonImage* soundButton = nullptr;
    TovButtonImage* nextButton = nullptr;
    TovButtonImage* previousButton = nullptr;
    MenuPanel* settingsPanel = nullptr;
    FoodMenu food;

private:
    // The tap that takes a tool ends on its kit button, and the stage hears that end too (the kit
    // panel lets touches pass); that end must not put the tool straight back.
    bool toolJustTaken = false;

    void buildKit();
    void buildFoodButton();
    void buildSettings();
    void applySoundSwitch();
};
