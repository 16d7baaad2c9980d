/*
 * Gathers items from a pack, a va_list or an array into one TovArray and builds every panel in
 * createWithArray, so filtering and touch settings live in one place.
 */
#include "TovMenuPanel.h"

#include <vector>

#include "TovArray.h"
#include "sprig/Director.h"

using namespace sprig;

TovMenuPanel* TovMenuPanel::create() { return createWithArray(nullptr); }

TovMenuPanel* TovMenuPanel::fromList(TovButtonImage* first, TovButtonImage* const* rest) {
    TovArray* items = TovArray::create();
    if (first) {
        // A null first item means an empty panel; rest is then not read at all.
        items->setObject(first);
        for (; rest && *rest; ++rest) items->setObject(*rest);
    }
    return createWithArray(items);
}

TovMenuPanel* TovMenuPanel::createWithItems(TovButtonImage* first, va_list args) {
    TovArray* items = TovArray::create();
    if (first) {
        items->setObject(first);
        while (TovButtonImage* it = va_arg(args, TovButtonImage*)) items->setObject(it);
    }
    return createWithArray(items);
}

TovMenuPanel* TovMenuPanel::createWithArray(TovArray* array) {
    std::vector<MenuItem*> items;
    if (array)
        for (const auto& o : array->objects())
            if (auto* it = dynamic_cast<MenuItem*>(o.get())) items.push_back(it);
    auto* m = new TovMenuPanel();
    m->initWithArray(items);
    // registerWithTouchDispatcher passes this priority and the non-swallowing choice again as its
    // own arguments, so a change here has to be made there too.
    m->m_touchPriority = kTouchPriority;
    m->m_swallows = false;
    m->autorelease();
    return m;
}

void TovMenuPanel::registerWithTouchDispatcher() {
    Director::instance().touchDispatcher().addTargeted(this, kTouchPriority, false);
}
