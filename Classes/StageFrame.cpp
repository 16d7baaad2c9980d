/*
 * Runs the flow of a stage: it builds the character, tool kit, food button and settings panel,
 * then turns presses, timers and touches into calls on the tool in use. stageLayout() supplies the
 * positions, delays and switches that the steps read. Pressing a kit tool sets toolState, and the
 * touch handlers find that tool again through heldTool() and pass it the stroke. hideButtonMethod,
 * run by a timer or by the next kit press, puts the tool back and clears toolState. While a kit
 * tool is taken or the food popup is open, the settings panel and food button are hidden.
 */
#include "StageFrame.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "AppDelegate.h"
#include "HelloWorld.h"
#include "Layout.h"
#include "Lvel_screen.h"
#include "MenuPanel.h"
#include "SceneDirectory.h"
#include "ScenePictures.h"
#include "SceneShell.h"
#include "TovActionEffects.h"
#include "TovActions.h"
#include "TovButton.h"
#include "TovButtonImage.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovNavigation.h"
#include "TovParticle.h"
#include "TovTimer.h"
#include "sprig/TextureCache.h"

using namespace sprig;

namespace {

enum Tag {
    TagHome = SettingsPanel::TagHome,
    TagMenu = SettingsPanel::TagMenu,
    TagNext = SettingsPanel::TagNext,
    TagPrevious = SettingsPanel::TagPrevious,
    // Tag of the kit button itself. The tool at index k gets 5001 + k, so tag minus TagKit gives
    // its slot, counted from 1.
    TagKit = 5000,
};

using StageParts::sound;

void setImages(TovButtonImage* item, const char* image) {
    item->changeNormalImage(image);
    item->changeSelectedImage(image);
}

TovButtonImage* button(const char* image, Ref* target, SelMenuHandler sel, int tag) {
    TovButtonImage* b = TovButtonImage::imageAdd(image, image, target, sel);
    b->applyTag(tag);
    return b;
}

}  // namespace

const StageLayout& StageFrame::stageLayout() const {
    // Built on the first call and kept for the life of the process, so the references that the
    // three style getters return into it stay valid.
    static const StageLayout layout;
    return layout;
}

const RigStyle& StageFrame::rigStyle() const { return stageLayout().rig; }
const ExpressionStyle& StageFrame::expressionStyle() const { return stageLayout().expressions; }
const FollowStyle& StageFrame::followStyle() const { return stageLayout().follow; }

Vec2 StageFrame::centreOffset(Vec2 o) const { return Layout::point(o.x, o.y); }

// --- build ------------------------------------------------------------------------------------

bool StageFrame::init() {
    if (!XTLayer::init()) return false;

    SceneWays::registerStepBack(this, callSelND(&StageFrame::ChangeLabelSelector));

    nextFoodTag = FoodMenu::kFirstTag;
    sound().setBackgroundMusicVolume(0.5f);

    setTouchEnabled(true);
    storeWindowSize();

    addBackground();

    addBreathingLayers(1.005f, 1.01f);

    createCharacterMethod();
    setCharacterMethod();
    normalExpression();
    startIdleExpressions();

    Vec2 hint = Layout::point(-200, 251);
    hintBanner = TovImage::imageAdd(this, "hint1.png", hint.x, hint.y);
    hintBanner->applyScaleX(widthScale);
    hintBanner->applyScaleY(heightScale);

    buildStageContent();
    buildKit();
    buildFoodButton();
    buildSettings();
    // Replaces the 0.5 music volume set at the top of init with the layout's value, or with 0 when
    // the sound is off. It needs the sound button, so it follows buildSettings.
    applySoundSwitch();

    TovTimer::TovSchedule(this, schedSel(&StageFrame::hungryMethod), stageLayout().food.hungerInterval);
    setAlldustMethod();
    // Reads the position of foodMenu, so it has to come after buildFoodButton.
    Create_Food_Menu();

    TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::call_keyback), 0.4f);
    // Once this stage's own first frames are past, the next scene's pictures decode off the main
    // thread, so that "next" does not stall on them.
    TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::prefetchNextScene), 2.0f);
    // Both callbacks capture this, so the guide must not call them once the stage is gone. The
    // target is worked out afresh at each call, from the kit and tool state of that moment.
    guide = Guide::create(this, [this] { return guideTarget(); });
    if (guide) guide->setGesture([this](const Node* target) { return guideGesture(target); });
    return true;
}

Scene* StageFrame::nextStageScene() { return SceneDirectory::createNext(className()); }
Scene* StageFrame::previousStageScene() { return SceneDirectory::createPrevious(className()); }

void StageFrame::prefetchNextScene(float) { ScenePictures::prefetchNext(className(), var_select_char); }

void StageFrame::buildKit() {
    const StageLayout& L = stageLayout();
    const float u = Layout::uniformScale();
    kitState = 1;

    kitButton = button("setting_close.png", this, menuSel(&StageFrame::Item_selecton), TagKit);
    Vec2 from = centreOffset(L.kit.buttonFrom), at = centreOffset(L.kit.buttonAt);
    kitButton->applyPosition(from.x, from.y);
    kitButton->applyScale(L.kit.buttonScale * u);
    // The button arrives after 0.5 s and the kit opens at 0.6 s, so the tools drop from a button
    // already in place.
    kitButton->applyAction(TovMoveTo::applyMove(0.5f, at.x, at.y));

    std::vector<MenuItem*> items{kitButton};
    Vec2 built = centreOffset(L.kit.toolsBuiltAt);
    for (int k = 0; k < L.toolCount; ++k) {
        TovButtonImage* tool =
            button(L.toolImages[k], this, menuSel(&StageFrame::Item_selecton), TagKit + 1 + k);
        tool->applyPosition(built.x, built.y);
        tool->applyScale(L.kit.toolScale * u);
        toolButtons[k] = tool;
        items.push_back(tool);
    }
    kitPanel = MenuPanel::createWithArray(items);
    addChild(kitPanel, 50);

    // The kit button stays disabled through its arrival and the first opening; kit_close makes it
    // usable. The tools become usable when item_bunch1_display drops them.
    kitButton->applyEnabled(false);
    for (int k = 0; k < L.toolCount; ++k) {
        toolButtons[k]->applyEnabled(false);
        toolButtons[k]->applyHidden(true);
    }
    // The kit opens by itself.
    TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::item_bunch1_display), 0.6f);
}

void StageFrame::buildFoodButton() {
    const StageLayout& L = stageLayout();
    const float u = Layout::uniformScale();
    foodButton =
        TovButtonImage::imageAdd("Food_Btn.png", "Food_Btn.png", this, menuSel(&StageFrame::Show_Food_Menu));
    foodButton->applyScale(0.5f * u);
    Vec2 from = Layout::point(L.food.menuFrom.x, L.food.menuFrom.y);
    Vec2 at = Layout::point(L.food.menuAt.x, L.food.menuAt.y);
    foodMenu = TovButton::btnAdd(foodButton, this, from.x, from.y);
    reorderChild(foodMenu, 20);
    // The slide runs on the menu and the wobble below on the button inside it. Hide_Food_Menu can
    // therefore stop the menu's actions without ending the wobble.
    foodMenu->applyAction(TovSequence::applySequence(
        TovDelayTime::applyDelayTime(2.1f), TovShow::create(),
        TovEaseBackOut::applyAction(TovMoveTo::applyMove(1.0f, at.x, at.y)), nullptr));

    Platform& platform = Platform::instance();
    // Gives 2, 3 or 4 seconds: a random 7 leaves 1, so the wait is 3 s. Both waits are drawn once
    // per build, so the wobble then repeats at a fixed period, between 4.75 s (2 + 0.75 + 2) and
    // 8.75 s.
    const float before = float(platform.random32() % 3u + 2u);
    const float after = float(platform.random32() % 3u + 2u);
    foodButton->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
        TovDelayTime::applyDelayTime(before), TovScaleTo::applyScale(0.15f, 0.8f * u, 1.0f * u),
        TovScaleTo::applyScale(0.15f, 1.0f * u, 0.8f * u), TovScaleTo::applyScale(0.15f, 0.8f * u, 1.0f * u),
        TovScaleTo::applyScale(0.15f, 1.0f * u, 0.8f * u), TovScaleTo::applyScale(0.15f, 1.0f * u, 1.0f * u),
        TovDelayTime::applyDelayTime(after), nullptr)));
}

void StageFrame::buildSettings() {
    const StageLayout& L = stageLayout();
    std::vector<SettingsPanel::Extra> extras{{"share_next_btn.png", TagNext, L.panel.nextAt}};
    if (L.panel.hasPrevious) extras.push_back({"share_prev_btn.png", TagPrevious, L.panel.previousAt});
    settings.build(this, menuSel(&StageFrame::Settings), extras);
    settingsButton = settings.settingsButton;
    homeButton = settings.homeButton;
    menuButton = settings.menuButton;
    soundButton = settings.soundButton;
    // The panel owns the lookup; these copies are shortcuts. previousButton is null when the
    // layout has no way back, so its users test it first.
    nextButton = settings.item(TagNext);
    previousButton = settings.item(TagPrevious);
    settingsPanel = settings.menu;
}

// Uses soundOnMusic, the music volume at the build. A press on the sound button uses
// soundSwitchOnMusic instead, so the two layout fields can differ.
void StageFrame::applySoundSwitch() { settings.applySoundSwitch(stageLayout().soundOnMusic); }

void StageFrame::Create_Food_Menu() {
    food.build(this, foodMenu->position(), characterNumber(), this, menuSel(&StageFrame::FoodThumbAction),
               nextFoodTag);
}

// --- settings panel ---------------------------------------------------------------------------

void StageFrame::squash(Node* item) { SettingsPanel::squash(item); }

void StageFrame::hideHintFor(float seconds) {
    hintBanner->applyAction(TovSequence::applySequence(
        TovHide::create(), TovDelayTime::applyDelayTime(seconds), TovShow::create(), nullptr));
}

void StageFrame::Settings(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    if (!node) return;
    sound().playEffect("button_pressed.m4a");
    // The panel gets the first look at the tag. True means it was the settings or sound button and
    // is finished; the ways out of the stage are handled below.
    if (settings.press(node->tag(), this, schedSel(&StageFrame::settingEnabled),
                       stageLayout().soundSwitchOnMusic))
        return;

    switch (node->tag()) {
        case TagHome:
            SpriteFrameCache::instance().removeUnusedSpriteFrames();
            leave(
                stageLayout().exits.home, homeButton, [] { return HelloWorld::scene(); }, SlideInLeft);
            break;
        case TagMenu:
            leave(
                stageLayout().exits.menu, menuButton, [] { return Lvel_screen::scene(); }, SlideInLeft);
            break;
        case TagNext:
            leave(
                stageLayout().exits.next, nextButton, [this] { return nextStageScene(); },
                ProgressRadialClockwise);
            break;
        case TagPrevious:
            if (previousButton)
                leave(
                    stageLayout().exits.previous, previousButton, [this] { return previousStageScene(); },
                    SlideInLeft);
            break;
        default:
            break;
    }
}

// The order of the steps matters: sounds and caches are cleared, then the next scene is built and
// shown, and the stage's own actions stop last. Each step depends on a flag of the exit, and to is
// a function so that the build can wait for its turn.
void StageFrame::leave(const StageExit& exit, TovButtonImage* item, const std::function<Scene*()>& to,
                       int transition) {
    if (!exit.keepsBackKey) setKeypadEnabled(false);
    if (exit.stopsSounds) sound().stopAllEffects();
    // stopAllEffects also cuts the click that Settings has just played, so an exit that stops the
    // sounds can ask for it again.
    if (exit.pressSoundAgain) sound().playEffect("button_pressed.m4a");
    if (exit.purgesCaches) {
        // Done before to() builds the next scene, so that the pictures this build loads are not
        // thrown out of the cache again.
        Director::instance().purgeCachedData();
        TextureCache::instance().removeAllTextures();
    }
    if (exit.hintHidden > 0) hideHintFor(exit.hintHidden);
    squash(item);
    // The next scene is built only now, so that its build's sounds come after the stops above.
    if (Scene* next = to()) TovNavigation::presentView(next, TovTransition(transition), exit.seconds);
    // Ends what runs on the stage node, such as the wait before the belch that Eat_Sound starts.
    if (exit.stopsStageActions) stopAllActions();
}

void StageFrame::settingEnabled(float) { settings.settingEnabled(); }

void StageFrame::showPlayareaButtonMethod() {
    settingsPanel->setVisible(true);
    settingsPanel->setEnabled(true);
    foodButton->applyHidden(false);
    foodButton->applyEnabled(true);
}

void StageFrame::hidePlayareaButtonMethod() {
    settingsPanel->setVisible(false);
    settingsPanel->setEnabled(false);
    foodButton->applyHidden(true);
    foodButton->applyEnabled(false);
}

// --- kit --------------------------------------------------------------------------------------

void StageFrame::item_bunch1_display(float) {
    const StageLayout& L = stageLayout();
    if (L.kitOpenSound) sound().playEffect("Medical Box.m4a");
    kitButton->applyHidden(false);
    kitButton->applyEnabled(false);
    setImages(kitButton, "setting_open.png");
    for (int k = 0; k < L.toolCount; ++k) toolButtons[k]->applyHidden(false);
    if (kitState == 1) {
        Vec2 from = centreOffset(L.kit.toolsOpenFrom);
        for (int k = 0; k < L.toolCount; ++k) {
            TovButtonImage* tool = toolButtons[k];
            // A flight home from an earlier closing could still be running and would pull the tool
            // away from the row.
            tool->stopAllActions();
            tool->applyPosition(from.x, from.y);
            Vec2 to = centreOffset({L.kit.toolsOpenX[k], L.kit.toolsRowY});
            // Tools start 0.1 s apart and fall for 0.3 s, so the third one (k = 2) lands after 0.5
            // s.
            tool->applyAction(TovSequence::applySequence(
                TovDelayTime::applyDelayTime(0.1f * float(k)),
                TovEaseBounceOut::applyEaseBounceOut(TovMoveTo::applyMove(0.3f, to.x, to.y)), nullptr));
            tool->applyEnabled(true);
        }
        kitState = 2;
    }
    TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::kit_close), L.kitCloseAfterOpen);
}

// Finishes both an opening and a closing. After an opening it just enables the button and changes
// its picture. After a closing, kitCloseRequest is 2, so it also hides the tools, makes the button
// dip and resets the request, which keeps the next opening from hiding its own tools.
void StageFrame::kit_close(float) {
    const StageLayout& L = stageLayout();
    if (L.kitCloseSound) sound().playEffect("Medical Box.m4a");
    kitButton->applyEnabled(true);
    setImages(kitButton, "setting_close.png");
    if (kitCloseRequest == 2) {
        kitCloseRequest = 0;
        for (int k = 0; k < L.toolCount; ++k) toolButtons[k]->applyHidden(true);
        Vec2 dip = centreOffset({L.kit.dipX, L.kit.buttonAt.y}), home = centreOffset(L.kit.buttonAt);
        kitButton->applyAction(TovSequence::applySequence(
            TovMoveTo::applyMove(0.3f, dip.x, dip.y), TovMoveTo::applyMove(0.3f, home.x, home.y), nullptr));
    }
}

// Handles the kit button and the tools in it. Whatever was in use is dealt with first, a grab by
// letGoOfGrab and a kit tool by hideButtonMethod, so that the new tool starts with nothing else
// held.
void StageFrame::Item_selecton(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    if (!node) return;
    const StageLayout& L = stageLayout();
    kitPressed();
    sound().playEffect("button_pressed.m4a");
    loopSoundArmed = 1;
    letGoOfGrab();
    StageTool* out = heldTool();
    // Read before hideButtonMethod clears toolState; afterwards there would be no sign that a kit
    // tool had been out.
    const bool kitToolOut = out && out->slot() != 0;
    // A put-away still pending from the last stroke's end is done here and now; left pending it
    // would put away the tool this press takes out.
    TovTimer::TovUnschedule(this, schedSel(&StageFrame::hideButtonMethod));
    hideButtonMethod();

    const int tag = node->tag();
    if (tag == TagKit) {
        // The tool the kit button put away gives the settings and the food back, as any return does.
        if (kitToolOut) showPlayareaButtonMethod();
        if (kitState != 2 || L.kitButtonCloseSound) sound().playEffect("Medical Box.m4a");
        kitButton->applyEnabled(false);
        setImages(kitButton, "setting_open.png");
        if (kitState == 2) {
            Vec2 home = centreOffset(L.kit.toolsClosedAt);
            for (int k = 0; k < L.toolCount; ++k) {
                TovButtonImage* tool = toolButtons[k];
                tool->stopAllActions();
                // With four tools the last one is home 0.8 s after the press (0.3 s wait, 0.5 s
                // flight). kit_close then hides them, so kitCloseAfterClose has to cover that
                // time.
                tool->applyAction(TovSequence::applySequence(
                    TovDelayTime::applyDelayTime(0.1f * float(k)),
                    TovEaseBackIn::applyAction(TovMoveTo::applyMove(0.5f, home.x, home.y)), nullptr));
                tool->applyEnabled(false);
            }
            kitState = 1;
            kitCloseRequest = 2;
            TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::kit_close), L.kitCloseAfterClose);
        } else if (kitState == 1) {
            item_bunch1_display();
            kitState = 2;
        }
        return;
    }

    const int tool = tag - TagKit;
    // Slots count from 1 and the layout arrays from 0, hence the tool - 1 below. Tag 5001 is slot
    // 1 and index 0.
    if (tool < 1 || tool > L.toolCount) return;
    setImages(toolButtons[tool - 1], "blankbtn.png");
    // Has to be set before hintMethod, which makes the banner's file name from it.
    selectedTool = L.toolHints[tool - 1];
    hidePlayareaButtonMethod();
    hintMethod();
    toolState = tool;
    // The tap that takes the tool also reaches the touch handlers. This flag tells xtTouchesEnded
    // not to treat its lift as the end of a stroke with the tool.
    toolJustTaken = true;
    if (StageTool* t = kitTool(tool)) t->take();
}

void StageFrame::presentTool(TovImage* sprite, Vec2 ready) {
    Vec2 p = Layout::point(ready.x, ready.y);
    sprite->applyPosition(p.x, p.y);
    TovActionEffects::TovEntryAction(sprite, 0.2f, 0.0f, EffectWobble);
}

void StageFrame::sendToolHome(Node* sprite, Vec2 ready, float flight, float putBackAfter) {
    // The flight and the put-back timer start together, so putBackAfter counts from now and not
    // from the landing. With a flight of 0.3 and a put-back of 0.5, the tool rests 0.2 s before
    // hideButtonMethod runs.
    StageParts::flyTo(sprite, flight, ready);
    putToolBackAfter(putBackAfter);
}

void StageFrame::putToolBackAfter(float seconds) {
    TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::hideButtonMethod), seconds);
}

void StageFrame::rewardAfter(float seconds) {
    TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::showParticaleMethod), seconds);
}

void StageFrame::enableKitPanel(bool on) { kitPanel->setEnabled(on); }
void StageFrame::enableKitButton(bool on) { kitButton->applyEnabled(on); }
void StageFrame::enableFoodButton(bool on) { foodButton->applyEnabled(on); }

void StageFrame::closeKitAway() {
    // Puts kit_close on its closing path at once, without the tools' flight home. kitState goes to
    // 1 so that the next press on the kit button opens it.
    kitCloseRequest = 2;
    kitState = 1;
    kit_close();
}

// The stage owns its tools from here on. heldTool and kitTool hand out plain pointers into this
// list, which callers must not delete.
void StageFrame::addTool(std::unique_ptr<StageTool> tool) { tools.push_back(std::move(tool)); }

StageTool* StageFrame::heldTool() const {
    if (toolState == 0) return nullptr;
    // Asks each tool whether it holds the current toolState, so a grab can answer too. kitTool
    // compares the fixed slot instead and finds a tool that is not in use.
    for (const auto& t : tools)
        if (t->holds(toolState)) return t.get();
    return nullptr;
}

StageTool* StageFrame::kitTool(int slot) const {
    for (const auto& t : tools)
        if (t->slot() == slot) return t.get();
    return nullptr;
}

void StageFrame::letGoOfGrab() {
    // A grab is a tool outside the kit; left held it would block every later grab of its kind.
    StageTool* t = heldTool();
    if (t && t->slot() == 0) t->release();
}

void StageFrame::restoreToolButton(int tool) {
    const StageLayout& L = stageLayout();
    if (tool < 1 || tool > L.toolCount) return;
    setImages(toolButtons[tool - 1], L.toolImages[tool - 1]);
}

// Sends the hint banner away in any case, but puts back kit tools alone. A grab has slot 0 and
// keeps its toolState; letGoOfGrab ends it. With nothing held, just the banner and the optional
// kit panel step remain.
void StageFrame::hideButtonMethod(float) {
    if (stageLayout().hideEnablesKit) kitPanel->setEnabled(true);
    hintBanner->stopAllActions();
    hintBanner->applyAction(TovMoveTo::applyMove(0.5f, Layout::x(-200), hintBanner->fetchPositionY()));
    StageTool* t = heldTool();
    if (t && t->slot() != 0) {
        t->putBack();
        toolState = 0;
    }
}

void StageFrame::hintMethod() {
    const float u = Layout::uniformScale();
    // Ends the pulse and slide of the previous hint, which would otherwise run against the new
    // ones.
    hintBanner->stopAllActions();
    char image[32];
    std::snprintf(image, sizeof image, "hint%d.png", selectedTool);
    hintBanner->imageChange(image);
    // Pulse and slide are separate actions that run side by side: the pulse repeats without end,
    // the slide takes place once.
    hintBanner->applyAction(TovRepeatForever::applyRepeatForever(TovSequence::applySequence(
        TovScaleTo::applyScale(0.5f, 1.1f * u), TovScaleTo::applyScale(0.5f, 1.0f * u), nullptr)));
    hintBanner->applyAction(
        TovSequence::applySequence(TovDelayTime::applyDelayTime(0.0f),
                                   TovEaseBounceOut::applyEaseBounceOut(TovMoveTo::applyMove(
                                       1.0f, Layout::x(145), hintBanner->fetchPositionY())),
                                   nullptr));
}

// --- reward, hunger, back key, host -----------------------------------------------------------

void StageFrame::showParticaleMethod(float) {
    Vec2 at = Layout::point(360, 385);
    TovParticle* p = TovParticle::particleAdd(nullptr, "smile_particale.plist", at.x, at.y);
    p->applyScaleX(widthScale);
    p->applyScaleY(heightScale);
    addChild(p, 50);
    p->setDuration(1.0f);
    rewardParticle = p;  // an earlier one plays out where it is
    rewardPlayed();
}

void StageFrame::hungryMethod(float) { sound().playEffect("Eating .m4a"); }

void StageFrame::call_keyback(float) { setKeypadEnabled(true); }

void StageFrame::keyBackClicked() { SceneWays::backKeyToHost(); }

void StageFrame::ChangeLabelSelector(Node*, void*) { SceneWays::stepBackToSelection(); }

Node* StageFrame::guideTarget() {
    // The food popup is a step the child chose: the guide waits for it to close.
    if (foodMenuOpen == 1) return nullptr;
    const StageLayout& L = stageLayout();
    Guide::StageView v{};
    guideProblems(v.left);
    v.toolTreats = L.toolTreats;
    v.toolCount = L.toolCount;
    for (int k = 0; k < L.toolCount; ++k) v.toolButtons[k] = toolButtons[k];
    const StageTool* held = heldTool();
    // 0 stands both for nothing held and for a grab, since a grab has slot 0.
    v.heldTool = held ? held->slot() : 0;
    v.kitOpen = kitState == 2;
    v.kitButton = kitButton;
    v.nextButton = nextButton;
    // The held tool's own step takes precedence; the stage's general first step fills in when
    // there is no tool or it names none.
    v.firstStep = held ? held->guideStep() : nullptr;
    if (!v.firstStep) v.firstStep = guideFirstStep();
    return Guide::stageTarget(v);
}

// --- feeding ----------------------------------------------------------------------------------

void StageFrame::Show_Food_Menu(Ref*) {
    foodMenuOpen = 1;
    hidePlayareaButtonMethod();
    sound().playEffect("button_pressed.m4a");

    // The happy face stays while the popup is open.
    stopIdleExpressions();
    // A return to the normal face may still be scheduled and would replace the happy one while the
    // popup is open.
    TovTimer::TovUnschedule(this, schedSel(&CharacterLayer::normalExpression));
    happyExpression();

    kitPanel->setVisible(false);
    kitPanel->setEnabled(false);
    foodMenu->setVisible(false);
    foodMenu->setEnabled(false);
    food.open();
    // A pause of 0 in the layout leaves the previous button alone. Otherwise it stays disabled
    // until btn_close_enable runs, that many seconds after the popup closes.
    if (previousButton && stageLayout().food.previousPausedAfterFood > 0) previousButton->applyEnabled(false);
    foodMenuOpened();
}

void StageFrame::Hide_Food_Menu() {
    const StageLayout& L = stageLayout();
    foodMenuOpen = 0;
    showPlayareaButtonMethod();
    sound().playEffect("button_pressed.m4a");

    Vec2 back = Layout::point(L.food.menuBackAt.x, L.food.menuBackAt.y);
    // The first slide in from buildFoodButton, or one from an earlier close, may still be under
    // way and would compete with this one.
    foodMenu->stopAllActions();
    foodMenu->applyAction(TovSequence::applySequence(
        TovDelayTime::applyDelayTime(0.6f), TovShow::create(),
        TovEaseBackOut::applyAction(TovMoveTo::applyMove(1.0f, back.x, back.y)), nullptr));
    kitPanel->setVisible(true);
    kitPanel->setEnabled(true);
    foodMenu->setVisible(true);
    foodMenu->setEnabled(true);
    startIdleExpressions();

    // Passes the place where the menu stands now, as the slide above is still in its 0.6 s wait.
    food.close(foodMenu->position());
    if (previousButton && stageLayout().food.previousPausedAfterFood > 0)
        TovTimer::TovScheduleOnce(this, schedSel(&StageFrame::btn_close_enable),
                                  stageLayout().food.previousPausedAfterFood);
    foodMenuClosed();
}

void StageFrame::FoodThumbAction(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    if (!node) return;
    const char* clip = FoodMenu::voiceClip(node->tag());
    // A tag without a clip is no food: nothing is eaten and the popup stays open.
    if (!clip) return;
    sound().playEffect("button_pressed.m4a");
    sound().playEffect(clip);
    // Eat_Sound is handed over as the callback. It plays the swallow and, 1.3 s later, Belch_Sound
    // follows.
    food.eat(node->tag(), this, callSel(&StageFrame::Eat_Sound));
    Hide_Food_Menu();
}

void StageFrame::Eat_Sound() {
    sound().playEffect("Swallow.m4a");
    runAction(TovSequence::applySequence(TovDelayTime::applyDelayTime(1.3f),
                                         TovCallFunc::create(this, callSel(&StageFrame::Belch_Sound)),
                                         nullptr));
    startIdleExpressions();
}

void StageFrame::btn_close_enable(float) {
    if (previousButton) previousButton->applyEnabled(true);
}

void StageFrame::Belch_Sound() { sound().playEffect("Belch.m4a"); }

// --- touch pipeline ---------------------------------------------------------------------------
//
// A stroke that holds a tool or a grab belongs to the finger that began it (StrokeFinger.h): the
// other fingers' touches are left out of the whole pipeline until that finger lifts, so a second
// finger neither moves the held tool nor puts it away. Moves are read through the stroke's own
// touch. With nothing held, every touch goes through as it comes.

void StageFrame::xtTouchesBegan(const TouchSet& set, TouchEvent*) {
    if (!stroke.admitsBegan(set, heldTool() != nullptr)) return;
    // Sets touchPoint, which the close mark test below relies on.
    readTouch(set);
    stopIdleExpressions();
    if (stageLayout().touchStopsBreathing) stopFollowingParts();
    if (faceFollowsFinger == 1) followFinger(beganFactors(), true);
    stageTouchBegan();
    // The close mark of a closed popup is a point on the food button; only an open popup closes.
    if (foodMenuOpen == 1 && food.closeMarkContains(touchPoint)) Hide_Food_Menu();
    // The held tool takes every touch: a touch on a grabbable problem does not start a grab
    // while a tool is out, so no tool is ever left stranded next to the kit.
    if (StageTool* t = heldTool())
        t->began();
    else
        freeTouchBegan();
    // heldTool() is asked again because the calls above can change the answer: freeTouchBegan may
    // have started a grab, and the stroke must then belong to this finger.
    stroke.began(set, heldTool() != nullptr);
}

void StageFrame::xtTouchesMoved(const TouchSet& set, TouchEvent*) {
    // Null means that none of these touches belongs to the stroke, and nothing moves.
    Touch* own = stroke.moved(set, heldTool() != nullptr);
    if (!own) return;
    readTouch({own});
    if (faceFollowsFinger == 1) followFinger(movedFactors(), false);
    if (StageTool* t = heldTool()) t->move();
}

void StageFrame::xtTouchesEnded(const TouchSet& set, TouchEvent*) {
    if (toolJustTaken && stroke.finger() >= 0 && !stroke.isStrokeFinger(set)) {
        // Another finger's tap took a tool while this stroke held one: the tool it held is put
        // away, and the rest of its finger's touches are left out.
        toolJustTaken = false;
        stroke.spend();
        return;
    }
    // From here the lift counts. The face parts go back first, then the held tool is released, or
    // the idle expressions resume if nothing is held.
    if (!stroke.ends(set, heldTool() != nullptr)) return;
    readTouch(set);
    logLine("x--->%f,y--->%f", touchPoint.x, touchPoint.y);
    stopFollowingParts();
    touchEndedCleanup();
    if (faceFollowsFinger == 1) returnFaceParts(stageLayout().returnBreath, true);
    if (toolJustTaken) {
        // The menu has handled this touch before the stage: it is the taking tap itself.
        toolJustTaken = false;
        // Returns without release(), so the tool stays out for the stroke that follows.
        startIdleExpressions();
        return;
    }
    if (StageTool* t = heldTool())
        t->release();
    else
        startIdleExpressions();
}

void StageFrame::touchesCancelled(const TouchSet& set, TouchEvent* event) {
    // A cancelled touch of the finger that holds the tool is treated as a lift, so the tool is
    // released and does not hang in mid-stroke. For other touches just the stroke's bookkeeping is
    // brought up to date.
    if (heldTool() && stroke.isStrokeFinger(set))
        xtTouchesEnded(set, event);
    else
        stroke.ends(set, heldTool() != nullptr);
}
