#include "BandaidGlobalView.h"

#include <cstdio>

#include "AppDelegate.h"
#include "Layout.h"
#include "SceneShell.h"
#include "TovActions.h"
#include "TovButton.h"
#include "TovButtonImage.h"
#include "TovTimer.h"

using namespace sprig;

namespace {

// Layout points of the designs: four across the top row, two in the middle, four at the bottom.
constexpr Vec2 kDesignAt[BandaidGlobalView::kDesignCount] = {
    {198, 649}, {310, 648}, {426, 651}, {538, 650}, {306, 457},
    {459, 456}, {216, 265}, {327, 265}, {438, 265}, {551, 265},
};
constexpr Vec2 kBoardAt{385, 511};
constexpr Vec2 kCloseAt{651, 812};
// Designs wait here until the build has made all ten; then each goes to its place.
constexpr Vec2 kDesignBuiltAt{10000, 10000};
constexpr int kZ = 100;
// From the last tap to the hand-over: the fold is over by then (the board's takes 1.1 s).
constexpr float kHandOverDelay = 1.5f;

// A one-item menu at a layout point, a child of the picker.
TovButton* menuFor(TovButtonImage* item, Node* parent, Vec2 layoutPoint) {
    TovButton* menu = TovButton::btnAdd(item, nullptr, nullptr);
    Vec2 p = Layout::point(layoutPoint.x, layoutPoint.y);
    menu->setPosition(p.x, p.y);
    parent->addChild(menu, kZ);
    return menu;
}

// Grows from nothing past its size and settles: scale-to `over` then scale-to `rest`.
Action* popIn(float delay, Vec2 over, Vec2 rest) {
    return TovSequence::applySequence(TovDelayTime::applyDelayTime(delay),
                                      TovScaleTo::applyScale(0.4f, over.x, over.y),
                                      TovScaleTo::applyScale(0.5f, rest.x, rest.y), nullptr);
}

// Shrinks with a small turn and vanishes.
Action* foldAway(float delay, Vec2 first, Vec2 last) {
    return TovSequence::applySequence(TovDelayTime::applyDelayTime(delay),
                                      TovSpawn::applySpawn(TovScaleTo::applyScale(0.4f, first.x, first.y),
                                                           TovRotateTo::applyRotate(0.4f, 5), nullptr),
                                      TovScaleTo::applyScale(0.2f, last.x, last.y), TovHide::create(),
                                      nullptr);
}

}  // namespace

Scene* BandaidGlobalView::scene() {
    Scene* s = Scene::create();
    if (BandaidGlobalView* layer = create()) {
        s->addChild(layer);
        layer->m_guide = Guide::create(layer, [layer] { return layer->guideTarget(); });
    }
    return s;
}

BandaidGlobalView* BandaidGlobalView::create() { return createAutoreleased<BandaidGlobalView>(); }

bool BandaidGlobalView::init() {
    if (!Layer::init()) return false;

    // The host's step back comes here while the picker lives; the back key stays the stage's.
    SceneWays::registerStepBack(this, callSelND(&BandaidGlobalView::ChangeLabelSelector));

    // Every opening starts from design 1, so a close without a choice means design 1.
    Bandaid_Color_Tag = kFirstDesignTag;
    setTouchEnabled(true);
    m_winSize = Layout::windowSize();
    m_widthScale = Layout::widthScale();
    m_heightScale = Layout::heightScale();
    const float u = Layout::uniformScale();

    m_backdrop = TovButtonImage::imageAdd("black_trans_bg.png", "black_trans_bg.png", this,
                                          menuSel(&BandaidGlobalView::mainbgAction));
    menuFor(m_backdrop, this, {384, 512});

    m_board = TovButtonImage::imageAdd("bandaid_board.png", "bandaid_board.png", this,
                                       menuSel(&BandaidGlobalView::BandaidPlateAction));
    m_board->applyScale(0);
    menuFor(m_board, this, kBoardAt);
    m_board->runAction(popIn(0, {1.1f * u, 1.1f * u}, {u, u}));

    BandaidCreate();

    Bandaid_Color_Tag = kFirstDesignTag;  // the tag loop left it one past the last design
    SoundEngine::instance().playEffect("button_pressed.m4a");
    return true;
}

void BandaidGlobalView::BandaidCreate() {
    const float u = Layout::uniformScale();
    for (int i = 0; i < kDesignCount; ++i) {
        char image[32];
        std::snprintf(image, sizeof image, "bandaid_thumb_%d.png", i + 1);
        TovButtonImage* design =
            TovButtonImage::imageAdd(image, image, this, menuSel(&BandaidGlobalView::BandaidColorAction));
        design->applyScale(0);
        design->applyTag(Bandaid_Color_Tag);
        ++Bandaid_Color_Tag;
        logLine("Bandaid Tag : %d", Bandaid_Color_Tag);
        m_designs[i] = design;
        m_designMenus[i] = menuFor(design, this, kDesignBuiltAt);
    }

    m_closeButton = TovButtonImage::imageAdd("bandaid_close_button.png", "bandaid_close_button.png", this,
                                             menuSel(&BandaidGlobalView::BandaidCloseAction));
    m_closeButton->applyScale(0);
    menuFor(m_closeButton, this, kCloseAt);
    m_closeButton->runAction(
        popIn(0.4f, {1.3f * m_widthScale, 1.3f * m_heightScale}, {m_widthScale, m_heightScale}));

    for (int i = 0; i < kDesignCount; ++i) {
        m_designs[i]->runAction(popIn(0.4f, {1.1f * u, 1.1f * u}, {u, u}));
        Vec2 p = Layout::point(kDesignAt[i].x, kDesignAt[i].y);
        m_designMenus[i]->setPosition(p.x, p.y);
    }
}

void BandaidGlobalView::BandaidColorAction(Ref* item) {
    logLine("Bandaid_Color_Temp : %d", Bandaid_Color_Tag);
    // One choice: the other designs go dead at once.
    for (TovButtonImage* design : m_designs) design->applyEnabled(false);
    if (auto* node = dynamic_cast<Node*>(item)) Bandaid_Color_Tag = node->tag();
    BandaidCloseAction();
}

void BandaidGlobalView::BandaidCloseAction(Ref*) {
    const Vec2 canvas{m_widthScale, m_heightScale};
    const float u = Layout::uniformScale();
    for (TovButtonImage* design : m_designs) {
        design->stopAllActions();
        design->runAction(foldAway(0, canvas * 0.9f, canvas * 0.5f));
    }
    m_closeButton->applyEnabled(false);
    m_closeButton->stopAllActions();
    m_closeButton->runAction(foldAway(0, {0.9f * u, 0.9f * u}, canvas * 0.5f));
    m_board->stopAllActions();
    m_board->runAction(foldAway(0.5f, canvas * 0.9f, canvas * 0.6f));
    SoundEngine::instance().playEffect("button_pressed.m4a");

    // A design tapped while the close button's fold runs still counts: the wait starts again.
    TovTimer::TovUnschedule(this, schedSel(&BandaidGlobalView::HideLayer));
    TovTimer::TovScheduleOnce(this, schedSel(&BandaidGlobalView::HideLayer), kHandOverDelay);
}

void BandaidGlobalView::HideLayer(float) {
    m_finished = true;
    BandaidSelectionCheck = true;
    setVisible(false);
    // Its menus go quiet with it (a hidden menu claims nothing); the layer's own handler too.
    setTouchEnabled(false);
}

Node* BandaidGlobalView::guideTarget() const { return m_finished ? nullptr : m_designs[0]; }

void BandaidGlobalView::mainbgAction(Ref*) {}

void BandaidGlobalView::BandaidPlateAction(Ref*) {}

void BandaidGlobalView::ChangeLabelSelector(Node*, void*) { SceneWays::stepBackToSelection(); }

void BandaidGlobalView::touchesBegan(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    m_touchPoint = touches.front()->location();
    TextureCache::instance().removeUnusedTextures();
}

void BandaidGlobalView::touchesMoved(const TouchSet& touches, TouchEvent*) {
    if (!touches.empty()) m_touchPoint = touches.front()->location();
}

void BandaidGlobalView::touchesEnded(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    m_touchPoint = touches.front()->location();
    logLine("--->  X : %3.0f  Y : %3.0f", m_touchPoint.x, m_touchPoint.y);
}
