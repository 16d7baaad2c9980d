// The frame every treatment stage is built in: background and the four breathing layers with the
// character, the hint banner, the medical kit (a button that opens a row of tool buttons), the
// settings panel (home, character menu, sound, next stage, and previous from stage 2 on), the food
// button and its popup, the reward particle, the back key, the periodic schedules, and the touch
// pipeline that lets the face follow the finger and hands each touch to the held tool.
//
// How a stage author uses it (Playarea2 is the smallest whole example):
//
//   class PlayareaN : public StageFrame, public SceneShell<PlayareaN> {   // scene(), create()
//   protected:
//       const StageLayout& stageLayout() const override;   // its differences from stage 1's row:
//       //   static const StageLayout row{.kit = {.buttonScale = 1.0f, ...}, .toolCount = 4, ...};
//       void buildStageContent() override;                  // problems (FaceProblems) and tools:
//       //   addTool(std::make_unique<MyTool>(this));        // one StageTool per kit slot
//       void setAlldustMethod() override;                   // places the problems
//   };
//
// The frame dispatches touches, kit presses and hideButtonMethod to the tool whose states hold
// toolState (StageTool.h); a stage only writes its tools and its data.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "CharacterLayer.h"
#include "FoodMenu.h"
#include "Guide.h"
#include "SettingsPanel.h"
#include "StageLayout.h"
#include "StageTool.h"
#include "StrokeFinger.h"

class MenuPanel;
class TovButton;
class TovButtonImage;
class TovImage;
class TovParticle;

namespace sprig {
class Scene;
}

class StageFrame : public CharacterLayer, public ToolStage {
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
    void item_bunch1_display(float dt = 0) override;
    void kit_close(float dt = 0);
    void settingEnabled(float dt = 0);
    void call_keyback(float dt = 0);
    void hungryMethod(float dt = 0);
    void hideButtonMethod(float dt = 0) override;
    void showParticaleMethod(float dt = 0) override;
    void Eat_Sound();
    // Previous works again (after the food popup has closed).
    void btn_close_enable(float dt = 0);
    void Belch_Sound();
    // Decodes the next scene's pictures ahead (ScenePictures.h).
    void prefetchNextScene(float dt = 0);

    void showPlayareaButtonMethod() override;
    void hidePlayareaButtonMethod() override;
    void hintMethod();
    void Create_Food_Menu();

    // The host's step-back message: character selection, no transition.
    void ChangeLabelSelector(sprig::Node* node, void* data);

    // What the guide points at now (Guide::stageTarget over this stage), or null.
    sprig::Node* guideTarget();

    void xtTouchesBegan(const sprig::TouchSet& set, sprig::TouchEvent* event) override;
    void xtTouchesMoved(const sprig::TouchSet& set, sprig::TouchEvent* event) override;
    void xtTouchesEnded(const sprig::TouchSet& set, sprig::TouchEvent* event) override;
    // The system takes a touch back: a held tool's or grab's stroke ends as its finger's lift
    // would end it; any other cancelled touch changes nothing.
    void touchesCancelled(const sprig::TouchSet& set, sprig::TouchEvent* event) override;

protected:
    // --- what each stage supplies -----------------------------------------------------------
    virtual const StageLayout& stageLayout() const;
    // The scene that "next" (and "previous", when the panel has it) opens: the one after (before)
    // this stage on the road (SceneDirectory.h).
    virtual sprig::Scene* nextStageScene();
    virtual sprig::Scene* previousStageScene();
    // Build step 8: the stage's problems, tools and anything moving on its own.
    virtual void buildStageContent() {}
    // Build step 13: puts the problems on the face.
    virtual void setAlldustMethod() {}

    // --- the kit and its tools ----------------------------------------------------------------
    // Start of every kit press, before the held tool is put back.
    virtual void kitPressed() {}
    // Registers a tool; the frame owns it for the scene's life.
    void addTool(std::unique_ptr<StageTool> tool);
    // The tool whose states hold toolState, or null (idle, or a state no tool claims).
    StageTool* heldTool() const;
    StageTool* kitTool(int slot) const;
    void restoreToolButton(int tool) override;
    // A tool taken from the kit appears at its ready point (layout units) with a short wobble.
    void presentTool(TovImage* sprite, sprig::Vec2 ready) override;
    // A released tool flies to its ready point in flight seconds; hideButtonMethod puts it away
    // putBackAfter seconds later.
    void sendToolHome(sprig::Node* sprite, sprig::Vec2 ready, float flight, float putBackAfter) override;

    // --- what the tools reach of the frame (ToolStage) -----------------------------------------
    CharacterLayer& characterLayer() override { return *this; }
    const CharacterRig& characterRig() const override { return rig; }
    CharacterLayers characterLayers() const override { return {bodyLayer, faceLayer, hairLayer, frontLayer}; }
    sprig::Vec2 touchAt() const override { return touchPoint; }
    sprig::Vec2 faceAt() const override { return facePoint; }
    int& heldToolState() override { return toolState; }
    uint8_t& loopSoundFlag() override { return loopSoundArmed; }
    void putToolBackAfter(float seconds) override;
    void rewardAfter(float seconds) override;
    void enableKitPanel(bool on) override;
    void enableKitButton(bool on) override;
    void enableFoodButton(bool on) override;
    void closeKitAway() override;
    void startIdleExpressions() override { CharacterLayer::startIdleExpressions(); }
    void stopIdleExpressions() override { CharacterLayer::stopIdleExpressions(); }

    // --- the touch pipeline, after the frame's own steps -------------------------------------
    // Touch began, after the glide and before the food popup's close test.
    virtual void stageTouchBegan() {}
    // Touch began while no tool holds toolState (stage 1's hand grabs and the water glass).
    virtual void freeTouchBegan() {}
    // Touch ended, before the face parts come back from the finger.
    virtual void touchEndedCleanup() {}

    // --- what the guide sees -------------------------------------------------------------------
    // The problems still on the face, in the stage's order (kinds as in StageLayout::toolTreats).
    virtual void guideProblems(std::vector<Guide::Problem>& left) const { (void)left; }
    // A step of the stage's own that comes before any tool (stage 1's waiting glass, the band-aid
    // picker's designs), or null.
    virtual sprig::Node* guideFirstStep() const { return nullptr; }
    // How the hand shows a target: where on it (a point the tool must reach, not its middle)
    // and where a step is dragged to.
    virtual Guide::Gesture guideGesture(const sprig::Node* target) const {
        (void)target;
        return {};
    }

    // --- smaller per-stage differences --------------------------------------------------------
    virtual void rewardPlayed() {}    // after the reward particle has started
    virtual void foodMenuOpened() {}  // after the popup has opened
    virtual void foodMenuClosed() {}  // after the popup has closed
    // The character's rows come from stageLayout().
    const RigStyle& rigStyle() const override;
    const ExpressionStyle& expressionStyle() const override;
    const FollowStyle& followStyle() const override;

    // Runs the settings items' squash on an item.
    void squash(sprig::Node* item);
    // The hint banner disappears for a while.
    void hideHintFor(float seconds);
    sprig::Vec2 centreOffset(sprig::Vec2 layoutOffset) const;

    // Frame state.
    int toolState = 0;           // 0 idle, 1..5 a kit tool is held, other values by the stage
    int selectedTool = 0;        // last tool taken; also the hint banner's number
    uint8_t loopSoundArmed = 0;  // 1 lets the held tool start its looping sound
    int kitState = 0;            // 1 closed, 2 open
    int kitCloseRequest = 0;     // 2: the next kit_close also hides the tools and dips the kit button
    int foodMenuOpen = 0;
    int nextFoodTag = 0;

    // Nodes (owned by the scene graph).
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
    // The panel's items and open state (its state is the stage's settingsState); the button
    // fields above point into it.
    SettingsPanel settings;
    FoodMenu food;

private:
    std::vector<std::unique_ptr<StageTool>> tools;
    sprig::RefPtr<Guide> guide;  // null while a parent has turned the guide off

    // Leaves through a settings button; to builds the scene it opens.
    void leave(const StageExit& exit, TovButtonImage* button, const std::function<sprig::Scene*()>& to,
               int transition);
    // A grab in progress lets go (a tool button was pressed meanwhile).
    void letGoOfGrab();

    // The tap that takes a tool ends on its kit button, and the stage hears that end too (the kit
    // panel lets touches pass); that end must not put the tool straight back.
    bool toolJustTaken = false;
    // The finger whose stroke holds the tool or the grab; the others' touches stay out of it.
    StrokeFinger stroke;

    void buildKit();
    void buildFoodButton();
    void buildSettings();
    void applySoundSwitch();
};
