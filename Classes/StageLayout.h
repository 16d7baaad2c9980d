// What differs between the stages' frames: a stage's row, and how each settings button leaves it.
// The defaults are stage 1's; a later stage writes its row with designated initialisers, naming
// only what differs.
#pragma once
#include "CharacterLayer.h"
#include "Guide.h"
#include "sprig/Types.h"

// How one settings button leaves the stage. The defaults are stage 1's "next".
struct StageExit {
    bool stopsSounds = false;        // every sound effect stops first
    bool pressSoundAgain = false;    // "button_pressed.m4a" a second time
    bool purgesCaches = false;       // the director's cached data and every texture go
    bool keepsBackKey = false;       // false: back-key handling is turned off (next, previous)
    float hintHidden = 5;            // seconds the hint banner hides (0: it stays)
    float seconds = 0.5f;            // the transition's length
    bool stopsStageActions = false;  // the stage layer's own actions stop
};

// Where the kit's button and its row of tool buttons sit and go; offsets from the window centre.
struct KitPlace {
    float buttonScale = 0.95f;  // multiples of u
    sprig::Vec2 buttonFrom{-400, -380};
    sprig::Vec2 buttonAt{-280, -380};
    float dipX = -500;  // kit_close dips the kit button out to here and back
    float toolScale = 0.9f;
    sprig::Vec2 toolsBuiltAt{-280, -380};
    sprig::Vec2 toolsOpenFrom{-280, -430};  // where the opening row starts
    float toolsOpenX[5] = {-170, -70, 30, 150, 265};
    float toolsRowY = -430;
    sprig::Vec2 toolsClosedAt{-280, -430};  // where closing sends them
};

// The settings panel's items beyond home, menu and sound; offsets from the window centre.
struct PanelPlace {
    sprig::Vec2 nextAt{260, 345};
    bool hasPrevious = false;
    sprig::Vec2 previousAt{250, 230};
};

// How each settings button leaves the stage.
struct StageExits {
    StageExit home{.stopsSounds = true, .pressSoundAgain = true, .keepsBackKey = true, .hintHidden = 0};
    StageExit menu{.stopsSounds = true,
                   .pressSoundAgain = true,
                   .keepsBackKey = true,
                   .seconds = 0.8f,
                   .stopsStageActions = true};
    StageExit next{};
    StageExit previous{.hintHidden = 2, .seconds = 0.8f};
};

// The food button's popup (window points) and the hunger sound.
struct FoodPlace {
    sprig::Vec2 menuFrom{1000, 230};
    sprig::Vec2 menuAt{645, 230};
    sprig::Vec2 menuBackAt{645, 230};   // where closing the popup brings the food button
    float previousPausedAfterFood = 0;  // > 0: the popup disables previous until this long after it closes
    float hungerInterval = 20;
};

// What differs between the stages' frames. The defaults are stage 1's; a later stage writes its
// row with designated initialisers, taking the groups it shares from the stage before it.
// Positions are layout units.
struct StageLayout {
    // Kit.
    KitPlace kit{};
    int toolCount = 5;
    const char* toolImages[5] = {"iteam_btn_1.png", "iteam_btn_2.png", "iteam_btn_3.png", "iteam_btn_4.png",
                                 "iteam_btn_5.png"};
    int toolHints[5] = {1, 2, 3, 4, 5};  // selectedTool and "hint%d.png" of each tool button
    // The problems each tool treats (FaceProblems::Kind and Guide::StageKind bits): the guide
    // points at the first tool in kit order whose problems are still on the face.
    unsigned toolTreats[5] = {Guide::Germs, Guide::BlackDust, Guide::WaterDrops, Guide::DirtyTeeth,
                              Guide::EarDrops};
    bool kitOpenSound = true;  // item_bunch1_display plays "Medical Box.m4a"
    float kitCloseAfterOpen = 0.7f;
    bool kitCloseSound = false;  // kit_close plays "Medical Box.m4a"
    bool kitButtonCloseSound = true;
    float kitCloseAfterClose = 0.9f;
    bool hideEnablesKit = true;  // hideButtonMethod enables the kit panel
    // Settings panel.
    PanelPlace panel{};
    float soundOnMusic = 0.5f;        // music volume of a stage built with sound on
    float soundSwitchOnMusic = 0.5f;  // music volume when the sound button turns sound on
    StageExits exits{};
    // Food and hunger.
    FoodPlace food{};
    // Touches.
    bool touchStopsBreathing = true;  // a touch began stops the eyeballs' and layers' actions
    float returnBreath = 1.0f;        // the layers' second scale-to after a touch (1.0: breathing stops)
    // The character.
    RigStyle rig{};
    ExpressionStyle expressions{};
    FollowStyle follow = FollowStyle::stageOne();
};
