#include "give_me_high_five.h"

#include <cmath>
#include <vector>

#include "AppDelegate.h"
#include "Design.h"
#include "HelloWorld.h"
#include "HostCalls.h"
#include "Layout.h"
#include "Lvel_screen.h"
#include "MenuPanel.h"
#include "SceneDirectory.h"
#include "TovActions.h"
#include "TovButtonImage.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovNavigation.h"
#include "TovParticle.h"
#include "TovTimer.h"
#include "sprig/Label.h"
#include "sprig/RenderTexture.h"

using namespace sprig;

namespace {

enum Tag {
    TagSettings = 1000,
    TagHome = 1001,
    TagMenu = 1002,
    TagSound = 1003,
    TagPrevious = 1006,
};

constexpr Vec2 kSettingsAt{-220, 355};
constexpr Vec2 kDropFrom{-220, 360};
constexpr float kDropY[3] = {235, 125, 15};
constexpr Vec2 kPreviousAt{250, 345};

constexpr Vec2 kHandAt{387, 180};
constexpr Vec2 kLabelAt{311, 186};
constexpr float kCaptureDelay = 2.0f;

constexpr float S = FollowFactors::kStill;

// Ear 2 is kept far outside the window in this scene.
const Vec2 kEar2Away[4] = {{52236, 23232}, {232536, 522333}, {5438935, 39339}, {532322, 532302}};

SoundEngine& sound() { return SoundEngine::instance(); }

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

// --- per-scene rows -----------------------------------------------------------------------------

const RigStyle& give_me_high_five::rigStyle() const {
    static const RigStyle style{.earWidthScale = 0.7f, .ear2Rest = kEar2Away, .frogLipsFrame = 14};
    return style;
}

const ExpressionStyle& give_me_high_five::expressionStyle() const {
    // The right eyeball keeps the uniform scale where a stage stretches it with the window, and
    // the right-eye looks widen both eyeballs a little instead of narrowing them.
    static const ExpressionStyle style = [] {
        ExpressionStyle s;
        s.droopRightBall = {EyeballScale::Uniform, 1, 1};
        s.confusedRightBall = {EyeballScale::Uniform, 1, 1};
        s.leftEyeOneRightBall = {EyeballScale::Uniform, 1.02f, 1.02f};
        for (int v = 0; v < 3; ++v) {
            s.rightEyeLeftBall[v] = {EyeballScale::Uniform, 1.02f, 1.02f};
            s.rightEyeRightBall[v] = {EyeballScale::Uniform, 1.02f, 1.02f};
        }
        s.normalSetsWhitesAtOnce = false;
        s.happyShowsEyes = false;
        return s;
    }();
    return style;
}

const FollowStyle& give_me_high_five::followStyle() const {
    // Only the first glide of characters 1 and 3 differs from a stage's.
    static const FollowStyle style{
        {{0.005f, 0.005f, 0.003f, 0.02f, S, 0.04f}, {0.01f, 0.01f, 0.02f, S, 0.02f, 0.02f}},
        {{0.005f, 0.003f, 0.005f, 0.01f, S, 0.05f}, {0.01f, 0.01f, 0.01f, S, 0.02f, 0.02f}},
    };
    return style;
}

give_me_high_five::HandWords give_me_high_five::handWordsFor(int language) {
    switch (language) {
        case 1: return {"playarea_giveme_hand1.png", "給我 \n \n 高五"};
        case 5: return {"playarea_giveme_hand1.png", "dame \n \n máximo de cinco"};
        case 6: return {"playarea_giveme_hand1.png", "дать мне \n \n высокие пять"};
        case 8: return {"playarea_giveme_hand1.png", "ちょうだい \n \n ハイタッチ"};
        default: return {"playarea_giveme_hand.png", ""};  // the English hand has its words drawn on
    }
}

std::string give_me_high_five::savedPicturePath() { return FileUtils::instance().writablePath() + "Image_Save.png"; }

// --- build --------------------------------------------------------------------------------------

Scene* give_me_high_five::scene() {
    Scene* s = Scene::create();
    if (give_me_high_five* layer = create()) s->addChild(layer);
    return s;
}

give_me_high_five* give_me_high_five::create() { return createAutoreleased<give_me_high_five>(); }

bool give_me_high_five::init() {
    if (!XTLayer::init()) return false;

    MessageBridge& bridge = MessageBridge::instance();
    bridge.removeGroup("HelloWorldSelectors");
    bridge.add("HelloWorldSelectors", "ChangeLabelSelector", callSelND(&give_me_high_five::ChangeLabelSelector),
               this);

    // The back key works from the start here: there is no tool whose tap could reach it.
    setKeypadEnabled(true);
    setTouchEnabled(true);
    storeWindowSize();
    sound().setBackgroundMusicVolume(0.1f);

    Vec2 centre = Layout::point(384, 512);
    background = TovImage::imageAdd(this, "background.png", centre.x, centre.y);
    background->applyScaleX(widthScale);
    background->applyScaleY(heightScale);

    addBreathingLayers(1.005f, 1.01f);
    buildHand();

    createCharacterMethod();
    setCharacterMethod();
    normalExpression();
    startIdleExpressions();

    buildSettings();
    sound().playEffect("Give me high five.m4a");
    return true;
}

void give_me_high_five::buildHand() {
    Vec2 at = Layout::point(kHandAt.x, kHandAt.y);
    hand = TovImage::imageAdd("playarea_giveme_hand.png");
    hand->applyPosition(at.x, at.y);
    hand->applyScaleX(widthScale);
    hand->applyScaleY(heightScale);
    frontLayer->addChild(hand, 50);

    const HandWords words = handWordsFor(AppDelegate::getCurrentLanguage());
    hand->imageChange(words.image);
    // Without the first image the hand has no size, and no touch could ever hit it: it takes the
    // size of the image it shows now.
    if (hand->texture() && hand->textureRect().size.width <= 0)
        hand->setTextureRect({0, 0, float(hand->texture()->pixelsWide()), float(hand->texture()->pixelsHigh())});

    handLabel = Label::create(words.text, "debussy", 50);
    Vec2 labelAt = Layout::point(kLabelAt.x, kLabelAt.y);
    handLabel->setPosition(labelAt);
    handLabel->setScaleX(widthScale);
    handLabel->setScaleY(heightScale);
    handLabel->setColor({76, 30, 3});
    handLabel->setRotation(-8);
    frontLayer->addChild(handLabel, 100);
}

void give_me_high_five::buildSettings() {
    const float u = Layout::uniformScale();
    settingsState = 1;
    const SelMenuHandler onPress = menuSel(&give_me_high_five::Settings);

    settingsButton = button("setting_setting.png", this, onPress, TagSettings);
    homeButton = button("setting_home.png", this, onPress, TagHome);
    menuButton = button("setting_menu.png", this, onPress, TagMenu);
    soundButton = button("setting_soundon.png", this, onPress, TagSound);
    previousButton = button("share_prev_btn.png", this, onPress, TagPrevious);
    auto put = [&](TovButtonImage* b, Vec2 offset) {
        Vec2 p = Layout::point(offset.x, offset.y);
        b->applyPosition(p.x, p.y);
        b->applyScale(u);
    };
    put(settingsButton, kSettingsAt);
    for (TovButtonImage* b : {homeButton, menuButton, soundButton}) put(b, kDropFrom);
    put(previousButton, kPreviousAt);

    settingsPanel = MenuPanel::createWithArray({homeButton, menuButton, soundButton, previousButton, settingsButton});
    settingsPanel->setEnabled(true);
    addChild(settingsPanel, 100);
    for (TovButtonImage* b : {homeButton, menuButton, soundButton}) {
        b->applyEnabled(false);
        b->applyHidden(true);
    }

    if (sound_On_Off == 1) {
        setImages(soundButton, "setting_soundon.png");
        sound().setBackgroundMusicVolume(0.5f);
        sound().setEffectsVolume(1.0f);
    } else {
        setImages(soundButton, "setting_soundof.png");
        sound().setBackgroundMusicVolume(0.0f);
        sound().setEffectsVolume(0.0f);
    }
}

// --- touches ------------------------------------------------------------------------------------

void give_me_high_five::xtTouchesBegan(const TouchSet& set, TouchEvent*) {
    readTouch(set);
    // The parts keep what they are doing (breathing, a glance): only the idle cycle stops.
    stopIdleExpressions();
    if (faceFollowsFinger == 1) followFinger(beganFactors(), true);
    if (highFiveDone != 0 || !hand) return;
    // The hand is drawn on the front layer, which breathes and drifts: it is hit where it shows.
    if (hand->boundingBox().containsPoint(frontLayer->convertToNodeSpace(touchPoint))) highFive();
}

void give_me_high_five::xtTouchesMoved(const TouchSet& set, TouchEvent*) {
    readTouch(set);
    if (faceFollowsFinger == 1) followFinger(movedFactors(), false);
}

void give_me_high_five::xtTouchesEnded(const TouchSet& set, TouchEvent*) {
    readTouch(set);
    logLine("x--->%f,y--->%f", double(touchPoint.x), double(touchPoint.y));
    stopFollowingParts();
    if (faceFollowsFinger == 1)
        returnFaceParts(1.01f, false);  // the lips stay where the finger took them
    else
        startIdleExpressions();
}

void give_me_high_five::highFive() {
    settingsPanel->setEnabled(false);
    sound().playEffect("Happy.m4a");
    highFiveDone = 1;
    hand->applyAction(TovSequence::applySequence(TovScaleTo::applyScale(0.3f, widthScale, 0.8f * heightScale),
                                                 TovScaleTo::applyScale(0.3f, widthScale, heightScale), nullptr));
    Vec2 centre = Layout::point(384, 512);
    burst = TovParticle::particleAdd(frontLayer, "main_screen_particale.plist", centre.x, centre.y);
    burst->applyScale(Layout::uniformScale());
    frontLayer->reorderChild(burst, 100);
    TovTimer::TovScheduleOnce(this, schedSel(&give_me_high_five::gotoPaintView), kCaptureDelay);
}

// --- capture and hand-over ----------------------------------------------------------------------

void give_me_high_five::gotoPaintView(float) {
    settingsPanel->setVisible(false);
    settingsPanel->setEnabled(false);
    hand->applyHidden(true);
    handLabel->setVisible(false);

    // Textures are cached by path: an older picture must not be what the paint scene gets.
    TextureCache::instance().removeUnusedTextures();

    const Size size = contentSize();
    RenderTexture* rt = RenderTexture::create(std::floor(size.width), std::floor(size.height));
    rt->setPosition(size.width / 2, size.height / 2);
    rt->begin();
    rt->visitNode(this);
    rt->end();
    const std::string path = savedPicturePath();
    rt->saveToFile(path, false);
    logLine("%s", path.c_str());

    settingsPanel->setVisible(true);
    TovNavigation::presentView(Design::scene(), ProgressRadialClockwise, 0.5f);
}

// --- settings panel -----------------------------------------------------------------------------

void give_me_high_five::squash(Node* item) {
    const float u = Layout::uniformScale();
    item->runAction(TovSequence::applySequence(
        TovScaleTo::applyScale(0.1f, 1.1f * u, 1.0f * u), TovScaleTo::applyScale(0.1f, 1.0f * u, 1.1f * u),
        TovScaleTo::applyScale(0.1f, 1.1f * u, 1.0f * u), TovScaleTo::applyScale(0.1f, 1.0f * u, 1.1f * u),
        TovScaleTo::applyScale(0.2f, u), nullptr));
}

void give_me_high_five::Settings(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    if (!node) return;
    sound().playEffect("button_pressed.m4a");
    TovButtonImage* dropping[3] = {homeButton, menuButton, soundButton};

    switch (node->tag()) {
        case TagSettings:
            squash(settingsButton);
            if (settingsState == 1) {
                settingsButton->applyEnabled(false);
                TovTimer::TovScheduleOnce(this, schedSel(&give_me_high_five::settingEnabled), 1.0f);
                Vec2 top = Layout::point(kDropFrom.x, kDropFrom.y);
                for (int i = 0; i < 3; ++i) {
                    TovButtonImage* b = dropping[i];
                    b->stopAllActions();
                    b->applyPosition(top.x, top.y);
                    b->applyHidden(false);
                    Vec2 to = Layout::point(kDropFrom.x, kDropY[i]);
                    b->applyAction(TovSequence::applySequence(
                        TovDelayTime::applyDelayTime(0.1f * float(i)),
                        TovEaseBackOut::applyAction(TovMoveTo::applyMove(1.0f, to.x, to.y)), nullptr));
                }
                settingsState = 2;
            } else if (settingsState == 2) {
                Vec2 top = Layout::point(kDropFrom.x, kDropFrom.y);
                for (TovButtonImage* b : dropping) {
                    b->stopAllActions();
                    b->applyAction(TovSequence::applySequence(
                        TovEaseBackIn::applyAction(TovMoveTo::applyMove(1.0f, top.x, top.y)), TovHide::create(),
                        nullptr));
                    b->applyEnabled(false);
                }
                settingsState = 1;
            }
            break;
        case TagHome:
            Director::instance().purgeCachedData();
            TextureCache::instance().removeAllTextures();
            SpriteFrameCache::instance().removeUnusedSpriteFrames();
            TovNavigation::presentView(HelloWorld::scene(), SlideInLeft, 0.5f);
            squash(homeButton);
            break;
        case TagMenu:
            TovNavigation::presentView(Lvel_screen::scene(), SlideInLeft, 0.5f);
            squash(menuButton);
            break;
        case TagSound:
            squash(soundButton);
            if (sound_On_Off == 1) {
                sound_On_Off = 0;
                soundButton->changeNormalImage("setting_soundof.png");
                sound().setBackgroundMusicVolume(0.0f);
                sound().setEffectsVolume(0.0f);
            } else {
                soundButton->changeNormalImage("setting_soundon.png");
                sound().setBackgroundMusicVolume(0.5f);
                sound().setEffectsVolume(1.0f);
                sound_On_Off = 1;
            }
            break;
        case TagPrevious:
            squash(previousButton);
            // Stage 4 by its name in the scene directory, which every scene joins.
            if (Scene* stage4 = SceneDirectory::create("Playarea4")) TovNavigation::presentView(stage4, SlideInLeft, 0.8f);
            break;
        default: break;
    }
}

void give_me_high_five::settingEnabled(float) {
    for (TovButtonImage* b : {settingsButton, homeButton, menuButton, soundButton}) b->applyEnabled(true);
}

// --- the way back -------------------------------------------------------------------------------

void give_me_high_five::keyBackClicked() { callHost("getInstance"); }

void give_me_high_five::ChangeLabelSelector(Node*, void*) {
    TovNavigation::presentView(Lvel_screen::scene());
    logLine("Tested OK");
}
