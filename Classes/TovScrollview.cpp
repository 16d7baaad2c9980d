/*
 * Implements a menu that judges whether a touch was a tap on an item, and a panel that drags that
 * menu along one axis. The panel's init measures the items, builds the menu and stores half the
 * strip's length in m_halfExtent; page moves and the end-of-touch checks take their limits from
 * it. Both classes handle touches on their own: the menu tracks the item under the finger, while
 * the panel moves the whole menu by the finger's travel. In the panel, touchBegan sets the
 * reference point, touchMoved updates it with the latest step, and touchEnded picks a snap or a
 * flick from the result.
 */
#include "TovScrollview.h"

#include "AppDelegate.h"
#include "TovArray.h"
#include "sprig/Actions.h"

using namespace sprig;

// ============================================================================================
// TovScrollingMenu
// ============================================================================================

namespace {
template <class M>
M* newMenu(const std::vector<MenuItem*>& items) {
    auto* m = new M();
    m->initWithArray(items);
    m->autorelease();
    return m;
}
}  // namespace

TovScrollingMenu* TovScrollingMenu::create() { return newMenu<TovScrollingMenu>({}); }

// rest must end with a null pointer. A null first gives an empty menu and rest is not read, so
// create(nullptr, a, nullptr) holds nothing.
TovScrollingMenu* TovScrollingMenu::fromList(MenuItem* first, MenuItem* const* rest) {
    std::vector<MenuItem*> items;
    if (first) {
        items.push_back(first);
        for (; rest && *rest; ++rest) items.push_back(*rest);
    }
    return newMenu<TovScrollingMenu>(items);
}

// args is read only when first is non-null, and then up to a null MenuItem*; without that
// terminator va_arg would run past the arguments.
TovScrollingMenu* TovScrollingMenu::createWithItems(MenuItem* first, va_list args) {
    std::vector<MenuItem*> items;
    if (first) {
        items.push_back(first);
        while (MenuItem* it = va_arg(args, MenuItem*)) items.push_back(it);
    }
    return newMenu<TovScrollingMenu>(items);
}

TovScrollingMenu* TovScrollingMenu::createWithArray(TovArray* array) {
    std::vector<MenuItem*> items;
    if (array)
        for (const auto& o : array->objects())
            if (auto* it = dynamic_cast<MenuItem*>(o.get())) items.push_back(it);
    return newMenu<TovScrollingMenu>(items);
}

TovScrollingMenu* TovScrollingMenu::createWithArray(const std::vector<MenuItem*>& items) {
    return newMenu<TovScrollingMenu>(items);
}

void TovScrollingMenu::alignItemsHorizontallyWithPadding(float padding) {
    if (m_children.empty()) return;
    // Starting at -padding cancels the surplus gap the loop adds. Two items 100 wide with padding
    // 10 give -10 + 110 + 110 = 210, so x starts at -105 and the centres land at -55 and 55.
    // Placing by centres relies on the children having a centred anchor point.
    float width = -padding;
    for (Node* c : m_children) width += c->contentSize().width * c->scaleX() + padding;
    float x = -width / 2.0f;
    for (Node* c : m_children) {
        float w = c->contentSize().width * c->scaleX();
        c->setPosition(x + w / 2.0f, 0);
        x += w + padding;
    }
}

void TovScrollingMenu::alignItemsVerticallyWithPadding(float padding) {
    if (m_children.empty()) return;
    float height = -padding;
    for (Node* c : m_children) height += c->contentSize().height * c->scaleY() + padding;
    // Starts at the top edge and works down, so the first child ends up highest.
    float y = height / 2.0f;
    for (Node* c : m_children) {
        float h = c->contentSize().height * c->scaleY();
        c->setPosition(0, y - h / 2.0f);
        y -= h + padding;
    }
}

bool TovScrollingMenu::touchBegan(Touch* t, TouchEvent* e) {
    (void)e;
    m_latestLocation = t->location();
    m_beganX = m_latestLocation.x;
    m_movedX = m_beganX;
    if (m_state != State::Waiting || !m_visible || !m_enabled) return false;
    // A hidden ancestor hides the menu without changing its own m_visible, so the whole parent
    // chain is checked before a touch is claimed.
    for (Node* p = m_parent; p; p = p->parent())
        if (!p->isVisible()) return false;
    MenuItem* item = itemForTouch(t);
    if (!item) return false;
    m_selectedItem = item;
    item->selected();
    m_state = State::TrackingTouch;
    return true;
}

void TovScrollingMenu::touchMoved(Touch* t, TouchEvent* e) {
    (void)e;
    if (m_state != State::TrackingTouch) {
        logLine("[Menu ccTouchMoved] -- invalid state");
        return;
    }
    m_latestLocation = t->location();
    m_movedX = m_latestLocation.x;
    MenuItem* item = itemForTouch(t);
    // The selection follows the finger: leaving an item unselects it and sets the selection to
    // null, and sliding onto another item, or back, selects that one.
    if (item == m_selectedItem.get()) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = item;
    if (item) item->selected();
}

// Only x counts. With a start at 100 and a latest move at 112, an end at 114 fires (14 < 15) and
// an end at 115 does not. If the latest move is back at the starting x, the item fires wherever
// the touch ends.
bool TovScrollingMenu::shouldFire() const {
    // Judged against the direction of the latest move, so a finger that wandered and came back
    // still fires.
    if (m_movedX > m_beganX) return m_endedX - m_beganX < kMaxSideTravel;
    if (m_movedX < m_beganX) return m_endedX == m_beganX || m_beganX - m_endedX < kMaxSideTravel;
    return true;
}

void TovScrollingMenu::touchEnded(Touch* t, TouchEvent* e) {
    (void)e;
    if (m_state != State::TrackingTouch) {
        logLine("[Menu ccTouchEnded] -- invalid state");
        return;
    }
    Vec2 p = t->location();
    m_endedX = p.x;
    m_state = State::Waiting;
    // The local reference keeps the item alive once m_selectedItem is cleared. State and selection
    // are reset before activate, so the item's callback finds the menu ready for a new touch.
    RefPtr<MenuItem> item = m_selectedItem;
    m_selectedItem.reset();
    if (!item) return;
    item->unselected();
    if (!shouldFire()) return;
    getposX = p.x;
    getposY = p.y;
    item->activate();
}

void TovScrollingMenu::touchCancelled(Touch* t, TouchEvent* e) {
    (void)t;
    (void)e;
    // A wrong state is only logged here; the clean-up below still runs, so the menu ends up
    // waiting with nothing selected.
    if (m_state != State::TrackingTouch) logLine("[Menu ccTouchCancelled] -- invalid state");
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem.reset();
    m_state = State::Waiting;
}

// ============================================================================================
// TovScroll
// ============================================================================================

TovScroll* TovScroll::create(TovArray* items, int gap, Vec2 position, SlideDirection direction) {
    std::vector<MenuItem*> list;
    if (items)
        for (const auto& o : items->objects())
            if (auto* it = dynamic_cast<MenuItem*>(o.get())) list.push_back(it);
    return create(list, gap, position, direction);
}

TovScroll* TovScroll::create(const std::vector<MenuItem*>& items, int gap, Vec2 position,
                             SlideDirection direction) {
    return createAutoreleased<TovScroll>(items, gap, position, direction);
}

bool TovScroll::init(const std::vector<MenuItem*>& items, int gap, Vec2 position, SlideDirection direction) {
    if (!Layer::init()) return false;
    m_gap = static_cast<float>(gap);
    m_position = position;
    m_direction = direction;
    m_touchOff = m_scrollingOff = m_inside = false;

    Size win = Director::instance().winSize();
    std::vector<MenuItem*> kept;
    for (MenuItem* it : items) {
        if (!it) continue;
        // All items of a strip share one size; the last one gives it.
        m_itemWidth = win.width / 768.0f * (it->contentSize().width + 10.0f);
        m_itemHeight = win.height / 1024.0f * it->contentSize().height;
        kept.push_back(it);
    }
    m_count = static_cast<float>(kept.size());
    TovScrollingMenu* menu = TovScrollingMenu::createWithArray(kept);

    if (m_direction == SlideHorizontal) {
        // Each item counts with one gap: three items of 200 with gap 20 give (600 + 60) / 2 = 330.
        // The row is centred on the menu's origin, so this is also the menu's starting x.
        m_halfExtent = (m_count * m_itemWidth + m_gap * m_count) / 2.0f;
        menu->alignItemsHorizontallyWithPadding(m_gap);
        menu->setPosition(m_halfExtent, m_position.y);
        addChild(menu);
        m_menu = menu;
    } else if (m_direction == SlideVertical) {
        // A direction that is neither of the two values leaves m_menu null, a case the later
        // methods test for.
        m_halfExtent = (m_count * m_itemHeight + m_gap * m_count) / 2.0f;
        menu->alignItemsVerticallyWithPadding(m_gap);
        menu->setPosition(m_position.x, win.height - m_halfExtent);
        addChild(menu);
        m_menu = menu;
    }

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    // touchBegan claims every touch, so swallowing would withhold them all from the listeners that
    // come after this one.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void TovScroll::applyHidden(bool b) {
    if (m_menu) m_menu->setVisible(!b);
}

// Two switches are needed because the menu and the panel receive touches separately. touchEnded
// does not test m_touchOff, so a strip left beyond its ends still snaps back.
void TovScroll::touchOff(bool b) {
    if (m_menu) m_menu->setTouchEnabled(!b);
    m_touchOff = b;
}

// The menu is left alone, so its buttons keep working while the strip stands still.
void TovScroll::offScrolling(bool b) { m_scrollingOff = b; }

// target is where the menu's origin goes, which is the middle of the strip and not an edge.
void TovScroll::moveMenuTo(float seconds, Vec2 target) {
    if (!m_menu) return;
    // The base bounce ease passes time through unchanged: the motion is linear.
    m_menu->runAction(EaseBounce::create(MoveTo::create(seconds, target)));
}

// Restores the cross-axis coordinate from m_position, whereas the page moves keep the menu's
// current one.
void TovScroll::resetPosition() {
    Size win = Director::instance().winSize();
    if (m_direction == SlideHorizontal)
        moveMenuTo(kResetSeconds, {m_halfExtent, m_position.y});
    else
        moveMenuTo(kResetSeconds, {m_position.x, win.height - m_halfExtent});
}

void TovScroll::moveToNextPage() {
    if (!m_menu) return;
    Size win = Director::instance().winSize();
    // A row with half extent 600 in a window 768 wide goes to x = 168, which puts its right end at
    // 168 + 600 = 768.
    if (m_direction == SlideHorizontal)
        moveMenuTo(kPageSeconds, {win.width - m_halfExtent, m_menu->position().y});
    else
        moveMenuTo(kPageSeconds, {m_menu->position().x, m_halfExtent});
}

void TovScroll::moveToPreviousPage() {
    if (!m_menu) return;
    Size win = Director::instance().winSize();
    if (m_direction == SlideHorizontal)
        moveMenuTo(kPageSeconds, {m_halfExtent, m_menu->position().y});
    else
        moveMenuTo(kPageSeconds, {m_menu->position().x, win.height - m_halfExtent});
}

bool TovScroll::touchBegan(Touch* t, TouchEvent* e) {
    (void)e;
    Vec2 p = t->location();
    // The band is one item thick around the centre line, edges excluded: centre y 300 and item
    // height 80 accept 260 < y < 340. A touch that begins outside it cannot drag, even if it
    // enters the band later.
    if (m_direction == SlideHorizontal)
        m_inside = m_position.y - m_itemHeight / 2 < p.y && p.y < m_position.y + m_itemHeight / 2;
    else
        m_inside = m_position.x - m_itemWidth / 2 < p.x && p.x < m_position.x + m_itemWidth / 2;
    m_lastPoint = p;
    // Claimed always, so that every touch ends with the snapping checks.
    return true;
}

void TovScroll::touchMoved(Touch* t, TouchEvent* e) {
    (void)e;
    if (m_touchOff || !m_inside || m_scrollingOff || !m_menu) return;
    Vec2 p = t->location();
    // Must be taken before m_lastPoint advances, or the step would be zero. m_lastPoint stays put
    // while the finger is outside the band, so the first move back inside shifts the strip by the
    // whole distance since then.
    m_step = m_lastPoint - p;
    if (m_direction == SlideHorizontal) {
        // A finger that leaves the band stops dragging until it comes back.
        if (m_position.y - m_itemHeight / 2 < p.y && p.y < m_position.y + m_itemHeight / 2) {
            m_menu->setPositionX(m_menu->position().x + (p.x - m_lastPoint.x));
            m_lastPoint = p;
        }
    } else if (m_direction == SlideVertical) {
        if (m_position.x - m_itemWidth / 2 < p.x && p.x < m_position.x + m_itemWidth / 2) {
            m_menu->setPositionY(m_menu->position().y + (p.y - m_lastPoint.y));
            m_lastPoint = p;
        }
    }
}

void TovScroll::touchEnded(Touch* t, TouchEvent* e) {
    (void)e;
    Vec2 p = t->location();
    Size win = Director::instance().winSize();
    if (!m_scrollingOff && m_menu) {
        Vec2 at = m_menu->position();
        if (m_direction == SlideHorizontal) {
            // For a row with half extent 600 in a window 768 wide, x may lie between 168 and 600.
            // A release at 620 returns to the start and one at 100 goes to the far end. In
            // between, a last step from 400 to 388 gives m_step.x = 12, over the minimum of 10,
            // and flicks the row by -36. The release may be up to a full item height from the
            // centre line, twice the reach allowed for dragging.
            if (at.x > m_halfExtent) {
                moveToPreviousPage();
            } else if (at.x < win.width - m_halfExtent) {
                moveToNextPage();
            } else if (m_position.y - m_itemHeight < p.y && p.y < m_position.y + m_itemHeight) {
                // The flick keeps the finger's direction: step is last point minus new point.
                if (m_step.x > kFlickMinStep || m_step.x < -kFlickMinStep)
                    m_menu->runAction(
                        EaseBackOut::create(MoveBy::create(kFlickSeconds, {-kFlickFactor * m_step.x, 0})));
            }
        } else if (m_direction == SlideVertical) {
            // The column starts at the top (y = H - half extent) and ends at y = half extent.
            if (at.y > m_halfExtent) {
                moveToNextPage();
            } else if (at.y < win.height - m_halfExtent) {
                moveToPreviousPage();
            } else if (m_position.x - m_itemWidth < p.x && p.x < m_position.x + m_itemWidth) {
                if (m_step.y > kFlickMinStep || m_step.y < -kFlickMinStep)
                    m_menu->runAction(
                        EaseBackOut::create(MoveBy::create(kFlickSeconds, {0, -kFlickFactor * m_step.y})));
            }
        }
    }
    // Cleared so that a following tap without any move does not repeat this touch's flick.
    m_step = {0, 0};
    m_inside = false;
}
