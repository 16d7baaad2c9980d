#include "Design.h"

#include <cstdio>
#include <tuple>

#include "AppDelegate.h"
#include "HelloWorld.h"
#include "HostCalls.h"
#include "Layout.h"
#include "Lvel_screen.h"
#include "SavedPicture.h"
#include "TovActionEffects.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovNavigation.h"

using namespace sprig;

namespace {

// Colours of the 24 items of the colour strips; items 1 (eraser) and 2 (rainbow) have none.
struct ItemColour {
    int r, g, b;
};
constexpr ItemColour kItemColours[25] = {
    {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {235, 0, 0},     {89, 100, 0},
    {100, 150, 236}, {122, 0, 0},     {208, 28, 112},  {235, 138, 0},   {231, 182, 1},
    {227, 206, 100}, {0, 0, 0},       {120, 236, 50},  {32, 0, 236},    {30, 146, 146},
    {38, 170, 208},  {135, 36, 132},  {177, 0, 236},   {147, 40, 10},   {235, 36, 132},
    {185, 133, 57},  {222, 191, 163}, {230, 231, 131}, {122, 123, 124}, {38, 43, 26},
};

constexpr int kEraserItem = 1;
constexpr int kRainbowItem = 2;

// The eraser keeps nothing of the canvas where the brush is opaque, alpha included, so the
// picture under the canvas shows through.
constexpr BlendFunc kEraserBlend{BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA};
constexpr BlendFunc kPaintBlend{BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_ALPHA};

}  // namespace

Design::~Design() {
    // The strips die with the scene; the globals must not keep pointing at them.
    for (TovScroll** g : {&Paint1_Button_Panel_Menu, &Paint2_Button_Panel_Menu, &Brush_Button_Panel_Menu,
                          &Buttons_Button_Panel_Menu, &Stickers_Button_Panel_Menu})
        for (TovScroll* mine : strips)
            if (*g == mine) *g = nullptr;
}

bool Design::init() {
    if (!Layer::init()) return false;

    SceneWays::registerStepBack(this, callSelND(&Design::ChangeLabelSelector));
    openAdUnit();

    setKeypadEnabled(true);
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    window = Director::instance().winSize();
    SoundEngine& sound = SoundEngine::instance();
    sound.setBackgroundMusicVolume(0.1f);

    paintMode = 1;
    stickerCount = 0;
    selectedSticker = nullptr;
    cycle = {255, 0, 0};
    colorPhase = 1;
    pinchMode = 1;

    background = makeBackground();
    background->setPosition(window.width / 2, window.height / 2);
    addChild(background, 0);

    canvas = RenderTexture::create(float(int(window.width)), float(int(window.height)));
    canvas->setPosition(window.width / 2, window.height / 2);
    addChild(canvas, 0);

    brush = TovImage::imageAdd("Main_Brush_1.png");
    brush->applyScaleX(Layout::widthScale());
    brush->applyScaleY(Layout::heightScale());
    brush->applyColor(255, 0, 0);
    addChild(brush, -1);

    for (auto [panel, file, y] :
         {std::tuple{&mainPanel, "Mainpanel.png", 64.0f}, std::tuple{&panelDown, "panel_down.png", 189.0f}}) {
        Vec2 p = Layout::point(384, y);
        *panel = TovImage::imageAdd(this, file, p.x, p.y);
        (*panel)->applyScaleX(1.2f * Layout::widthScale());
        (*panel)->applyScaleY(1.15f * Layout::heightScale());
    }

    Vec2 home = Layout::point(645, 760);
    homeButton = TovImage::imageAdd("setting_home.png");
    homeButton->applyPosition(home.x, home.y);
    homeButton->applyScale(Layout::uniformScale());
    addChild(homeButton, 100);

    buildPanels();
    multicolorOn = 1;

    const float volume = sound_On_Off == 1 ? 1.0f : 0.0f;
    sound.setBackgroundMusicVolume(sound_On_Off == 1 ? 0.5f : 0.0f);
    sound.setEffectsVolume(volume);
    // The first colour of the colour strip (items 1 and 2 are the eraser and the rainbow).
    guide = Guide::create(
        this, [this]() -> Node* { return colourItems2.size() > 2 ? colourItems2[2] : nullptr; },
        Guide::Visits::Once);
    return true;
}

Sprite* Design::makeBackground() {
    // Only a file that decodes counts as the saved picture: one cut short or not a PNG at all
    // would otherwise leave the player painting on nothing. It is loaded fresh (not through the
    // texture cache), so a picture saved since the last visit is the one shown.
    const std::string saved = SavedPicture::path();
    Image picture;
    if (RenderTexture::takeSavedPicture(saved, picture)) {  // just captured, still being written
        Sprite* s = Sprite::createWithTexture(Texture::create(std::move(picture), saved));
        s->setImageName(SavedPicture::kName);
        return s;
    }
    if (FileUtils::instance().isFileExist(saved)) {
        if (picture.loadPng(saved)) {
            Sprite* s = Sprite::createWithTexture(Texture::create(std::move(picture), saved));
            s->setImageName(SavedPicture::kName);
            return s;
        }
        logLine("PAINT: the saved picture %s does not decode; painting on %s", saved.c_str(),
                kFallbackPicture);
    }
    return TovImage::imageAdd(kFallbackPicture);
}

// Unlike a stage's back key, the effects play on.
void Design::keyBackClicked() { SceneWays::backKeyToHost(SceneWays::BackKeySounds::PlayOn); }

void Design::ChangeLabelSelector(Node*, void*) { SceneWays::stepBackToSelection(); }

// --- painting ---------------------------------------------------------------------------------

void Design::stamp(Vec2 q) {
    canvas->begin();
    brush->setPosition(q);
    canvas->visitNode(brush);
    canvas->end();
}

void Design::strokeSegment(Vec2 c, Vec2 r) {
    canvas->begin();
    const float d = c.distance(r);
    const int n = int(d);
    // From the previous location to the current one, a point apart: the first stamp lies within
    // a point of where the last event ended, so consecutive events join without a gap.
    for (int k = n; k >= 0; --k) {
        const float t = d > 0 ? float(k) / d : 0.0f;
        brush->setPosition(c + (r - c) * t);
        canvas->visitNode(brush);
        if (multicolorOn == 1) Change_Color_Scheduler();
    }
    canvas->end();
}

void Design::colourBrush(const Rgb& c) { brush->applyColor(c.r, c.g, c.b); }

void Design::Change_Color_Scheduler() {
    Rgb& c = cycle;
    switch (colorPhase) {
        case 1:
            c = {255, 0, c.b + 1};
            if (c.b >= 255) colorPhase = 2;
            break;
        case 2:
            c = {c.r - 1, 0, 255};
            if (c.r <= 0) colorPhase = 3;
            break;
        case 3:
            c = {0, c.g + 1, 255};
            if (c.g >= 255) colorPhase = 4;
            break;
        case 4:
            c = {0, 255, c.b - 1};
            if (c.b <= 0) colorPhase = 5;
            break;
        case 5:
            c = {c.r + 1, 255, 0};
            if (c.r >= 255) colorPhase = 6;
            break;
        case 6:
            c = {255, c.g - 1, 0};
            if (c.g <= 0) colorPhase = 1;
            break;
        default:
            colorPhase = 1;
            break;
    }
    colourBrush(c);
}

void Design::hop(Node* item, Vec2 rest) {
    if (!item) return;
    const float h = Layout::heightScale();
    // A hop still in the air would make the new one start, and so land, above the strip.
    item->stopAllActions();
    item->setPosition(rest);
    item->runAction(TovSequence::applySequence(TovJumpBy::applyJump(0.15f, 0, 25 * h, 15 * h, 1),
                                               TovJumpBy::applyJump(0, 0, -25 * h, 0, 1), nullptr));
}

void Design::Paint1_Menu_Touch(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    if (!node) return;
    const int i = node->tag() - 2000;
    if (i < 1 || i > 24) return;
    SoundEngine::instance().playEffect("button_pressed.m4a");
    hop(colourItems1[size_t(i - 1)], colourRest1[size_t(i - 1)]);
    hop(colourItems2[size_t(i - 1)], colourRest2[size_t(i - 1)]);
    multicolorOn = i == kRainbowItem ? 1 : 0;
    if (i > kRainbowItem) chosen = {kItemColours[i].r, kItemColours[i].g, kItemColours[i].b};
    colourBrush(chosen);
    brush->setBlendFunc(i == kEraserItem ? kEraserBlend : kPaintBlend);
}

void Design::Brush_Menu_Touch(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    if (!node) return;
    const int i = node->tag() - 1000;
    if (i < 1 || i > 12) return;
    SoundEngine::instance().playEffect("button_pressed.m4a");
    char name[32];
    std::snprintf(name, sizeof name, "Main_Brush_%d.png", i);
    // The sprite keeps its texture rectangle (the brushes share one size) and re-derives its
    // blend only when the texture really changes: another brush ends the eraser, the same one
    // does not.
    if (Texture* t = TextureCache::instance().addImage(name)) {
        brush->setTexture(t);
        brush->setImageName(name);
    }
}

// --- touches ----------------------------------------------------------------------------------

void Design::touchesBegan(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    const Vec2 p = touches.front()->location();
    touchPoint = p;

    if (homeButton->boundingBox().containsPoint(p)) {
        TovActionEffects::TovEntryAction(homeButton, 0.1f, EffectWobble);
        SoundEngine::instance().playEffect("button_pressed.m4a");
        TovNavigation::presentView(HelloWorld::scene());
    }
    pickSticker(p);
    if (touches.size() == 2)
        pinchMode = 2;
    else if (selectedSticker == nullptr && (paintMode == 1 || paintMode == 2))
        stamp(p);
}

void Design::touchesMoved(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    Touch* t = touches.front();
    touchPoint = t->location();
    if (selectedSticker != nullptr) {
        moveSticker(touches, touchPoint);
        return;
    }
    if (paintMode != 1 && paintMode != 2) return;
    strokeSegment(t->location(), t->previousLocation());
}

void Design::touchesEnded(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    touchPoint = touches.front()->location();
    logLine("x--->%f,y--->%f", touchPoint.x, touchPoint.y);
    selectedSticker = nullptr;
    pinchMode = 1;
}

// A touch the system takes back lets go of the sticker as a lifted finger does; otherwise the
// next touch, wherever it began, would drag the sticker to itself.
void Design::touchesCancelled(const TouchSet&, TouchEvent*) {
    selectedSticker = nullptr;
    pinchMode = 1;
}
