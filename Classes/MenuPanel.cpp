/*
 * Gathers menu items from the different argument forms into a vector and hands them to
 * createWithArray, which builds the autoreleased panel. initWithArray then sets the touch priority
 * and turns swallowing off.
 */
#include "MenuPanel.h"

#include "sprig/Director.h"

using namespace sprig;

MenuPanel* MenuPanel::create() { return createWithArray({}); }

MenuPanel* MenuPanel::fromList(MenuItem* first, MenuItem* const* rest) {
    // A null first item gives an empty panel, and rest is then not read at all.
    std::vector<MenuItem*> items;
    if (first) {
        items.push_back(first);
        for (; rest && *rest; ++rest) items.push_back(*rest);
    }
    return createWithArray(items);
}

MenuPanel* MenuPanel::createWithItems(MenuItem* first, va_list args) {
    std::vector<MenuItem*> items;
    if (first) {
        items.push_back(first);
        while (MenuItem* it = va_arg(args, MenuItem*)) items.push_back(it);
    }
    return createWithArray(items);
}

MenuPanel* MenuPanel::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new MenuPanel();
    m->initWithArray(items);
    m->autorelease();
    return m;
}

bool MenuPanel::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Menu::initWithArray(items)) return false;
    m_touchPriority = kTouchPriority;
    m_swallows = false;
    return true;
}

void MenuPanel::registerWithTouchDispatcher() {
    // The constants are passed here, so changing m_touchPriority or m_swallows alone does not
    // alter the registration.
    Director::instance().touchDispatcher().addTargeted(this, kTouchPriority, false);
}
