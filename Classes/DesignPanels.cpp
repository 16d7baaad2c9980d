// The paint scene's tool tray (five strips and the tab bar) and its stickers.
#include <cmath>
#include <cstdio>

#include "AppDelegate.h"
#include "Design.h"
#include "Layout.h"
#include "TovActions.h"
#include "TovScrollview.h"

using namespace sprig;

namespace {

constexpr int kColourTag = 2000, kBrushTag = 1000, kClipArt1Tag = 3000, kClipArt2Tag = 4000, kTabTag = 100;
constexpr int kClearTab = 5;
constexpr int kItemsPerClipArtSet = 10;

// Tints of the pencils of colour panel 1, items 3..24 (the same as the colour choices).
constexpr Color3B kPencilTints[22] = {
    {235, 0, 0},     {89, 100, 0},    {100, 150, 236}, {122, 0, 0},    {208, 28, 112}, {235, 138, 0},
    {231, 182, 1},   {227, 206, 100}, {0, 0, 0},       {120, 236, 50}, {32, 0, 236},   {30, 146, 146},
    {38, 170, 208},  {135, 36, 132},  {177, 0, 236},   {147, 40, 10},  {235, 36, 132}, {185, 133, 57},
    {222, 191, 163}, {230, 231, 131}, {122, 123, 124}, {38, 43, 26},
};

MenuItemImage* item(const std::string& file, Ref* target, SelMenuHandler sel, int tag) {
    MenuItemImage* it = MenuItemImage::create(file, file, {}, target, sel);
    it->setScaleX(Layout::widthScale());
    it->setScaleY(Layout::heightScale());
    if (tag) it->setTag(tag);
    return it;
}

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

}  // namespace

TovScroll* Design::addStrip(const std::vector<MenuItem*>& items) {
    const int gap = int(10 * Layout::widthScale());
    TovScroll* strip = TovScroll::create(items, gap, Layout::point(100, 190), SlideHorizontal);
    if (strip) addChild(strip);
    return strip;
}

void Design::buildPanels() {
    std::vector<MenuItem*> pencils, touchable;
    for (int i = 1; i <= 24; ++i) {
        const char* shown = i == 1 ? "eraser.png" : i == 2 ? "multicolor.png" : "pencil-icon01.png";
        const char* top = i == 1 ? "eraser.png" : i == 2 ? "multicolor.png" : "pencil-icon02.png";
        MenuItemImage* pencil = item(shown, nullptr, nullptr, 0);
        if (i >= 3) {
            pencil->setColor(kPencilTints[i - 3]);
            chosen = {kPencilTints[i - 3].r, kPencilTints[i - 3].g, kPencilTints[i - 3].b};
        }
        pencils.push_back(pencil);
        touchable.push_back(item(top, this, menuSel(&Design::Paint1_Menu_Touch), kColourTag + i));
    }
    colourItems1 = pencils;
    colourItems2 = touchable;
    Paint1_Button_Panel_Menu = strips[0] = addStrip(pencils);
    Paint2_Button_Panel_Menu = strips[1] = addStrip(touchable);
    for (MenuItem* it : colourItems1) colourRest1.push_back(it->position());
    for (MenuItem* it : colourItems2) colourRest2.push_back(it->position());

    std::vector<MenuItem*> tabs;
    for (int i = 1; i <= 5; ++i)
        tabs.push_back(item(numbered("Mainpanel_%d_paint.png", i), this,
                            menuSel(&Design::Scrolling_Menu_Touch), kTabTag + i));
    tabBar = TovScrollingMenu::createWithArray(tabs);
    tabBar->alignItemsHorizontallyWithPadding(35 * Layout::widthScale());
    tabBar->setPosition(Layout::point(384, 65));
    addChild(tabBar);

    std::vector<MenuItem*> brushes;
    for (int i = 1; i <= 12; ++i)
        brushes.push_back(
            item(numbered("Main_Brush_%d.png", i), this, menuSel(&Design::Brush_Menu_Touch), kBrushTag + i));
    Brush_Button_Panel_Menu = strips[2] = addStrip(brushes);

    std::vector<MenuItem*> set1, set2;
    for (int i = 1; i <= kItemsPerClipArtSet; ++i) {
        set1.push_back(item(numbered("Category1_Clip_Art_%d.png", i), this,
                            menuSel(&Design::Buttons_Menu_Touch), kClipArt1Tag + i));
        set2.push_back(item(numbered("Category2_Clip_Art_%d.png", i), this,
                            menuSel(&Design::Stickers_Menu_Touch), kClipArt2Tag + i));
    }
    Buttons_Button_Panel_Menu = strips[3] = addStrip(set1);
    Stickers_Button_Panel_Menu = strips[4] = addStrip(set2);

    Hide_All_Panel();
    showStrip(strips[0]);
    showStrip(strips[1]);
}

void Design::showStrip(TovScroll* strip) {
    if (!strip) return;
    strip->applyHidden(false);
    strip->touchOff(false);
}

void Design::Hide_All_Panel() {
    // Hidden strips are also put back to their start, so each one reopens scrolled to it.
    for (TovScroll* strip : {strips[2], strips[0], strips[1], strips[3], strips[4]}) {
        if (!strip) continue;
        strip->applyHidden(true);
        strip->touchOff(true);
        strip->resetPosition();
    }
}

void Design::Scrolling_Menu_Touch(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    const int i = node->tag() - kTabTag;
    if (i < 1 || i > kClearTab) return;
    SoundEngine::instance().playEffect("button_pressed.m4a");
    if (i == kClearTab) {
        // Clears the paint and puts the stickers out of reach; the open strip and the mode stay.
        canvas->clear(0, 0, 0, 0);
        clearStickers();
        return;
    }
    Hide_All_Panel();
    if (i == 1) {
        showStrip(strips[0]);
        showStrip(strips[1]);
    } else {
        showStrip(strips[i]);
    }
    paintMode = i;
}

// --- stickers ---------------------------------------------------------------------------------

void Design::Buttons_Menu_Touch(Ref* sender) {
    if (auto* node = dynamic_cast<Node*>(sender))
        dropSticker("Category1_Clip_Art_%d.png", node->tag() - kClipArt1Tag);
}

void Design::Stickers_Menu_Touch(Ref* sender) {
    if (auto* node = dynamic_cast<Node*>(sender))
        dropSticker("Category2_Clip_Art_%d.png", node->tag() - kClipArt2Tag);
}

void Design::dropSticker(const char* pattern, int number) {
    if (number < 1 || number > kItemsPerClipArtSet) return;
    SoundEngine::instance().playEffect("button_pressed.m4a");
    // Dropped where the tap on the strip ended, then glides onto the picture.
    Sprite* sticker = Sprite::create(numbered(pattern, number));
    sticker->setPosition(getposX, getposY);
    sticker->setScaleX(Layout::widthScale());
    sticker->setScaleY(Layout::heightScale());
    addChild(sticker, 0, kFirstStickerTag + stickerCount);
    Vec2 to = Layout::point(370, 450);
    sticker->runAction(TovMoveTo::applyMove(0.5f, to.x, to.y));
    stickers.emplace_back(sticker);
    ++stickerCount;
}

void Design::clearStickers() {
    // Cleared stickers go for good: kept out of sight, every later touch would still test them.
    // The tags go on from where they were.
    for (const RefPtr<Sprite>& s : stickers) {
        s->stopAllActions();
        s->removeFromParent();
    }
    stickers.clear();
    selectedSticker = nullptr;
}

void Design::pickSticker(Vec2 p) {
    // The sticker placed last among those under the finger wins.
    for (auto it = stickers.rbegin(); it != stickers.rend(); ++it)
        if ((*it)->boundingBox().containsPoint(p)) {
            selectedSticker = it->get();
            return;
        }
}

void Design::moveSticker(const TouchSet& touches, Vec2 p) {
    Sprite* sticker = selectedSticker;
    if (!sticker) return;
    // Never into the tray.
    if (p.y < 321 * Layout::heightScale()) return;
    // The fingers have it now: a glide from the strip still under way would pull it away from them.
    sticker->stopAllActions();

    if (touches.size() == 2 && sticker->boundingBox().containsPoint(p)) {
        pinchMode = 2;
        const Vec2 a = touches[0]->location(), b = touches[1]->location();
        const Vec2 a0 = touches[0]->previousLocation(), b0 = touches[1]->previousLocation();
        const float now = a.distance(b), before = a0.distance(b0);
        const float ratio = now > 0 && before > 0 ? now / before : 1.0f;
        const float s = sticker->scaleX();
        // A sticker grown past twice the canvas width factor no longer takes pinches.
        if (!(double(s) <= 2.0 * double(Layout::widthScale())) || !(s > 0)) return;
        const float u = Layout::uniformScale();
        float grown = s * ratio;
        if (grown < u) grown = u;
        if (grown > 2 * u) grown = 2 * u;
        sticker->setScale(grown);
        // Scaled about both fingers, so the sticker stays where they hold it.
        const float k = grown / s;
        const Vec2 pos = sticker->position();
        const Vec2 viaA = a + (pos - a0) * k, viaB = b + (pos - b0) * k;
        sticker->setPosition((viaA + viaB) * 0.5f);
        return;
    }
    if (pinchMode != 1) return;
    Touch* t = touches.front();
    sticker->setPosition(p);
    // Mirrored while dragged to the right.
    sticker->setFlipX(t->location().x > t->previousLocation().x);
}
