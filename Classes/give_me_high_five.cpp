#include "give_me_high_five.h"

#include <cmath>
#include <vector>

#include "AppDelegate.h"
#include "Design.h"
#include "HelloWorld.h"
#include "HostCalls.h"
#include "Layout.h"
#include "Lvel_screen.h"
#include "Playarea4.h"
#include "SavedPicture.h"
#include "ScenePictures.h"
#include "StageParts.h"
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

constexpr Vec2 kPreviousAt{250, 345};
constexpr float kMusicWithSound = 0.5f;

constexpr Vec2 kHandAt{387, 180};
constexpr Vec2 kLabelAt{311, 186};
constexpr float kCaptureDelay = 2.0f;

constexpr float S = FollowFactors::kStill;

using StageParts::sound;

}  // namespace

// --- per-scene rows -----------------------------------------------------------------------------

const RigStyle& give_me_high_five::rigStyle() const {
    static const RigStyle style{.earWidthScale = 0.7f, .ear2Rest = kEar2WipedAway, .frogLipsFrame = 14};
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
    static const FollowStyle style = [] {
        FollowStyle s = FollowStyle::stageOne();
        s.began[0] = {0.005f, 0.005f, 0.003f, 0.02f, S, 0.04f};
        return s;
    }();
    return style;
}

give_me_high_five::HandWords give_me_high_five::handWordsFor(int language) {
    switch (language) {
        case 1:
            return {"playarea_giveme_hand1.png", "給我 \n \n 高五"};
        case 5:
            return {"playarea_giveme_hand1.png", "dame \n \n máximo de cinco"};
        case 6:
            return {"playarea_giveme_hand1.png", "дать мне \n \n высокие пять"};
        case 8:
            return {"playarea_giveme_hand1.png", "ちょうだい \n \n ハイタッチ"};
        default:
            return {"playarea_giveme_hand.png", ""};  // the English hand has its words drawn on
    }
}

std::string give_me_high_five::savedPicturePath() { return SavedPicture::path(); }

// --- build --------------------------------------------------------------------------------------

bool give_me_high_five::init() {
    if (!XTLayer::init()) return false;

    SceneWays::registerStepBack(this, callSelND(&give_me_high_five::ChangeLabelSelector));

    // The back key works from the start here: there is no tool whose tap could reach it.
    setKeypadEnabled(true);
    setTouchEnabled(true);
    storeWindowSize();
    sound().setBackgroundMusicVolume(0.1f);

    addBackground();

    addBreathingLayers(1.005f, 1.01f);
    buildHand();

    createCharacterMethod();
    setCharacterMethod();
    normalExpression();
    startIdleExpressions();

    settings.build(this, menuSel(&give_me_high_five::Settings),
                   {{"share_prev_btn.png", SettingsPanel::TagPrevious, kPreviousAt}});
    settings.applySoundSwitch(kMusicWithSound);
    sound().playEffect("Give me high five.m4a");
    ScenePictures::prefetchNext("give_me_high_five", var_select_char);  // the paint scene
    guide = Guide::create(this, [this]() -> Node* { return highFiveDone ? nullptr : hand; });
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
    // A hand that cannot be shown cannot be hit, and the paint scene would be out of reach: the
    // hand without words stands in for it.
    if (!hand->texture()) hand->imageChange("playarea_giveme_hand1.png");
    // Without the first image the hand has no size, and no touch could ever hit it: it takes the
    // size of the image it shows now.
    if (hand->texture() && hand->textureRect().size.width <= 0)
        hand->setTextureRect(
            {0, 0, float(hand->texture()->pixelsWide()), float(hand->texture()->pixelsHigh())});

    handLabel = Label::create(words.text, "debussy", 50);
    Vec2 labelAt = Layout::point(kLabelAt.x, kLabelAt.y);
    handLabel->setPosition(labelAt);
    handLabel->setScaleX(widthScale);
    handLabel->setScaleY(heightScale);
    handLabel->setColor({76, 30, 3});
    handLabel->setRotation(-8);
    frontLayer->addChild(handLabel, 100);
}

// --- touches ------------------------------------------------------------------------------------

// The face's stroke belongs to the finger that began it (StrokeFinger.h): another finger's touch
// can still hit the hand, but neither glides, moves nor returns the face.
void give_me_high_five::xtTouchesBegan(const TouchSet& set, TouchEvent*) {
    const bool ownStroke = stroke.admitsBegan(set, true);
    if (ownStroke) {
        stroke.began(set, true);
        readTouch(set);
        // The parts keep what they are doing (breathing, a glance): only the idle cycle stops.
        stopIdleExpressions();
        if (faceFollowsFinger == 1) followFinger(beganFactors(), true);
    }
    if (highFiveDone != 0 || !hand || set.empty()) return;
    // The hand is drawn on the front layer, which breathes and drifts: it is hit where it shows.
    const Vec2 at = set.front()->location();
    if (hand->boundingBox().containsPoint(frontLayer->convertToNodeSpace(at))) highFive();
}

void give_me_high_five::xtTouchesMoved(const TouchSet& set, TouchEvent*) {
    Touch* own = stroke.moved(set, true);
    if (!own) return;
    readTouch({own});
    if (faceFollowsFinger == 1) followFinger(movedFactors(), false);
}

void give_me_high_five::xtTouchesEnded(const TouchSet& set, TouchEvent*) {
    if (!stroke.ends(set, true)) return;
    readTouch(set);
    logLine("x--->%f,y--->%f", double(touchPoint.x), double(touchPoint.y));
    stopFollowingParts();
    if (faceFollowsFinger == 1)
        returnFaceParts(1.01f, false);  // the lips stay where the finger took them
    else
        startIdleExpressions();
}

void give_me_high_five::touchesCancelled(const TouchSet& set, TouchEvent* event) {
    if (stroke.isStrokeFinger(set)) xtTouchesEnded(set, event);
}

void give_me_high_five::highFive() {
    settings.setEnabled(false);
    sound().playEffect("Happy.m4a");
    highFiveDone = 1;
    hand->applyAction(TovSequence::applySequence(TovScaleTo::applyScale(0.3f, widthScale, 0.8f * heightScale),
                                                 TovScaleTo::applyScale(0.3f, widthScale, heightScale),
                                                 nullptr));
    Vec2 centre = Layout::point(384, 512);
    burst = TovParticle::particleAdd(frontLayer, "main_screen_particale.plist", centre.x, centre.y);
    burst->applyScale(Layout::uniformScale());
    frontLayer->reorderChild(burst, 100);
    TovTimer::TovScheduleOnce(this, schedSel(&give_me_high_five::gotoPaintView), kCaptureDelay);
}

// --- capture and hand-over ----------------------------------------------------------------------

void give_me_high_five::gotoPaintView(float) {
    settings.setVisible(false);
    settings.setEnabled(false);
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
    // Encoded and written on a worker; the paint scene takes the picture from memory meanwhile.
    rt->saveToFileInBackground(path, false);
    logLine("%s", path.c_str());

    settings.setVisible(true);
    TovNavigation::presentView(Design::scene(), ProgressRadialClockwise, 0.5f);
}

// --- settings panel -----------------------------------------------------------------------------

void give_me_high_five::Settings(Ref* item) {
    sound().playEffect("button_pressed.m4a");
    const int tag = SettingsPanel::tagOf(item);
    if (settings.press(tag, this, schedSel(&give_me_high_five::settingEnabled), kMusicWithSound)) return;
    switch (tag) {
        case SettingsPanel::TagHome:
            // Effects play on, and the press sound is not repeated, unlike a stage's home.
            Director::instance().purgeCachedData();
            TextureCache::instance().removeAllTextures();
            SpriteFrameCache::instance().removeUnusedSpriteFrames();
            TovNavigation::presentView(HelloWorld::scene(), SlideInLeft, 0.5f);
            SettingsPanel::squash(settings.homeButton);
            break;
        case SettingsPanel::TagMenu:
            TovNavigation::presentView(Lvel_screen::scene(), SlideInLeft, 0.5f);
            SettingsPanel::squash(settings.menuButton);
            break;
        case SettingsPanel::TagPrevious:
            SettingsPanel::squash(settings.item(SettingsPanel::TagPrevious));
            TovNavigation::presentView(Playarea4::scene(), SlideInLeft, 0.8f);
            break;
        default:
            break;
    }
}

void give_me_high_five::settingEnabled(float) { settings.settingEnabled(); }

// --- the way back -------------------------------------------------------------------------------

// Unlike a stage's back key, the effects play on.
void give_me_high_five::keyBackClicked() { SceneWays::backKeyToHost(SceneWays::BackKeySounds::PlayOn); }

void give_me_high_five::ChangeLabelSelector(Node*, void*) { SceneWays::stepBackToSelection(); }
