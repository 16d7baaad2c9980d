/*
 * Turns a single touch into a press on a menu item and keeps the item's picture in step with its
 * state. The menu claims a touch when it begins over a usable item, moves the highlight as the
 * finger moves, and runs the handler of whichever item is highlighted at release. That path rests
 * on two shared fields, m_state and m_selectedItem, which are reset together when the touch ends,
 * is cancelled or the menu exits.
 */
#include "sprig/Menu.h"

#include "sprig/Director.h"

namespace sprig {

// --- items ------------------------------------------------------------------------------------

MenuItem* MenuItem::create(Ref* target, SelMenuHandler sel) {
    auto* m = new MenuItem();
    m->initWithTarget(target, sel);
    m->autorelease();
    return m;
}

bool MenuItem::initWithTarget(Ref* target, SelMenuHandler sel) {
    m_target = target;
    m_sel = sel;
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_target || !m_sel) return;
    RefPtr<MenuItem> keep(this);  // the handler may remove the item
    (m_target->*m_sel)(this);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target, SelMenuHandler sel) {
    auto* m = new MenuItemImage();
    m->initWithFiles(normal, selected, disabled, target, sel);
    m->autorelease();
    return m;
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Ref* target, SelMenuHandler sel) {
    initWithTarget(target, sel);
    // The other two slots stay null when their path is empty, and updateImagesVisibility then
    // falls back to the normal image.
    setNormalImage(Sprite::create(normal));
    if (!selected.empty()) setSelectedImage(Sprite::create(selected));
    if (!disabled.empty()) setDisabledImage(Sprite::create(disabled));
    return true;
}

void MenuItemImage::swapImage(Node*& slot, Node* n) {
    // Putting the same node back must stop here, since removeChild below could release it before
    // it is added again.
    if (slot == n) return;
    if (slot) removeChild(slot, true);
    slot = n;
    if (n) {
        n->setAnchorPoint({0, 0});
        n->setPosition(0, 0);
        // setOpacity and setColor reach only the images present at the time, so a later one takes
        // the current values here.
        n->setOpacity(m_opacity);
        n->setColor(m_color);
        addChild(n);
    }
    updateImagesVisibility();
}

void MenuItemImage::setNormalImage(Node* n) {
    swapImage(m_normal, n);
    // Only the normal image sets the item's size; null leaves the old size in place.
    if (n) setContentSize(n->contentSize());
}

void MenuItemImage::setSelectedImage(Node* n) { swapImage(m_selectedImg, n); }
void MenuItemImage::setDisabledImage(Node* n) { swapImage(m_disabled, n); }

void MenuItemImage::updateImagesVisibility() {
    // A disabled item without a disabled image shows the normal one, even while m_selected is
    // true.
    Node* show = m_normal;
    if (!m_enabled && m_disabled)
        show = m_disabled;
    else if (m_enabled && m_selected && m_selectedImg)
        show = m_selectedImg;
    for (Node* n : {m_normal, m_selectedImg, m_disabled})
        if (n) n->setVisible(n == show);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateImagesVisibility();
}

void MenuItemImage::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    for (Node* n : {m_normal, m_selectedImg, m_disabled})
        if (n) n->setOpacity(o);
}

void MenuItemImage::setColor(Color3B c) {
    Node::setColor(c);
    for (Node* n : {m_normal, m_selectedImg, m_disabled})
        if (n) n->setColor(c);
}

void MenuItemImage::describe(NodeDescription& d) const {
    MenuItem::describe(d);
    if (auto* s = dynamic_cast<Sprite*>(m_normal)) d.image = s->imageName();
}

// --- menu -------------------------------------------------------------------------------------

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    m->initWithArray(items);
    m->autorelease();
    return m;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    Size w = Director::instance().winSize();
    setPosition(w.width / 2, w.height / 2);
    // These fields are set before setTouchEnabled because registerWithTouchDispatcher reads the
    // priority and the swallow flag.
    m_touchMode = TouchMode::OneByOne;
    m_touchPriority = kHandlerPriority;
    m_swallows = true;
    for (MenuItem* it : items)
        if (it) addChild(it);
    setTouchEnabled(true);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    Director::instance().touchDispatcher().addTargeted(this, m_touchPriority, m_swallows);
}

MenuItem* Menu::itemForTouch(Touch* t) const {
    Vec2 local = convertToNodeSpace(t->location());
    // Where items overlap, the first match in child order wins.
    for (Node* c : m_children) {
        auto* item = dynamic_cast<MenuItem*>(c);
        if (item && item->isVisible() && item->isEnabled() && item->boundingBox().containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* t, TouchEvent* e) {
    (void)e;
    // While one touch is tracked, a second finger is refused.
    if (m_state != State::Waiting || !m_visible || !m_enabled) return false;
    // Hiding an ancestor leaves m_visible here unchanged, so the chain is walked.
    for (Node* p = m_parent; p; p = p->parent())
        if (!p->isVisible()) return false;
    MenuItem* item = itemForTouch(t);
    if (!item) return false;
    m_selectedItem = item;
    item->selected();
    m_state = State::TrackingTouch;
    return true;
}

void Menu::touchMoved(Touch* t, TouchEvent* e) {
    (void)e;
    if (m_state != State::TrackingTouch) return;
    MenuItem* item = itemForTouch(t);
    if (item == m_selectedItem.get()) return;
    if (m_selectedItem) m_selectedItem->unselected();
    // This becomes null when the finger slides off, but tracking goes on: from A over a gap to B,
    // release activates B.
    m_selectedItem = item;
    if (item) item->selected();
}

void Menu::touchEnded(Touch* t, TouchEvent* e) {
    (void)t;
    (void)e;
    if (m_state != State::TrackingTouch) return;
    // State and selection are cleared before the handler runs, so a handler that removes this menu
    // finds no touch in progress in onExit. The local reference keeps the item alive meanwhile.
    m_state = State::Waiting;
    RefPtr<MenuItem> item = m_selectedItem;
    m_selectedItem.reset();
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::touchCancelled(Touch* t, TouchEvent* e) {
    (void)t;
    (void)e;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem.reset();
    m_state = State::Waiting;
}

void Menu::onExit() {
    // Left in TrackingTouch, the menu would refuse new touches after coming back.
    if (m_state == State::TrackingTouch) {
        if (m_selectedItem) m_selectedItem->unselected();
        m_selectedItem.reset();
        m_state = State::Waiting;
    }
    Layer::onExit();
}

}  // namespace sprig
