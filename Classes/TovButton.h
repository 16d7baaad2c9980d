// Menus of the toolkit: an engine menu (placed at the window centre, items relative to it) with
// the toolkit's vocabulary and its own row and column alignment.
#pragma once
#include "TovConvert.h"
#include "TovNodeOps.h"
#include "sprig/Action.h"
#include "sprig/Menu.h"

class TovArray;

class TovButton : public TovNodeOpsWith<sprig::Menu, TovRotationOps, TovTreeOps, TovItemOps> {
public:
    // A menu holding item alone, placed at (x, y) and added to parent. Arguments after y are
    // accepted for the callers' nullptr-closed lists and ignored.
    static TovButton* btnAdd(sprig::MenuItem* item, sprig::Node* parent, float x, float y, ...);
    // The same, left at the window centre.
    static TovButton* btnAdd(sprig::MenuItem* item, sprig::Node* parent, ...);
    static TovButton* btnAdd(sprig::Node* parent, sprig::MenuItem* item, ...);
    // A menu of the array's menu items, not added anywhere. Autoreleased.
    static TovButton* btnAddWithArray(TovArray* array);

    // Row or column through the menu's centre, children in child order, p points apart.
    void alignItemsHorizontallyWithPadding(float p);
    void alignItemsVerticallyWithPadding(float p);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

    void applyEnabled(bool b) { setEnabled(b); }
    bool fetchEnable() const { return isEnabled(); }
    void applyTouchEnabled(bool b) { setTouchEnabled(b); }
    bool fetchTouchEnable() const { return isTouchEnabled(); }

    static constexpr float kDefaultPadding = 5.0f;

protected:
    static TovButton* withItem(sprig::MenuItem* item, sprig::Node* parent);
};
