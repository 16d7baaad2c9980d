// Menus of the toolkit: an engine menu (placed at the window centre, items relative to it) with
// the toolkit's vocabulary and its own row and column alignment.
#pragma once
#include "TovConvert.h"
#include "sprig/Action.h"
#include "sprig/Menu.h"

class TovArray;

class TovButton : public sprig::Menu {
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
    void addObject(sprig::Node* node) { addChild(node); }

    void applyPosition(float x, float y) { setPosition(x, y); }
    void applyPositionX(float x) { setPositionX(x); }
    void applyPositionY(float y) { setPositionY(y); }
    void applyRotation(float degrees) { setRotation(degrees); }
    void applyScale(float s) { setScale(s); }
    void applyScaleX(float s) { setScaleX(s); }
    void applyScaleY(float s) { setScaleY(s); }
    void applyHidden(bool b) { setVisible(!b); }
    void applyAlpha(float a) { setOpacity(tovByteFromFloat(a)); }
    void applyTag(int n) { setTag(n); }
    void applyAnchorPoint(float x, float y) { setAnchorPoint({x, y}); }
    void applyIgnoreAnchorePoint(bool b) { setIgnoreAnchorPointForPosition(!b); }
    void applyReorder(sprig::Node* child, int z) { reorderChild(child, z); }
    void applyAction(sprig::Action* action) { runAction(action); }

    float fetchPositionX() const { return position().x; }
    float fetchPositionY() const { return position().y; }
    float fetchScale() const { return scale(); }
    float fetchScaleX() const { return scaleX(); }
    float fetchScaleY() const { return scaleY(); }
    float fetchRotation() const { return rotation(); }
    float fetchAlpha() const { return float(opacity()); }
    int fetchTag() const { return tag(); }
    int fetchRunAction() const { return numberOfRunningActions(); }
    float fetchWidth() const { return contentSize().width; }
    float fetchHeight() const { return contentSize().height; }
    bool fetchIgnoreAnchorePoint() const { return isIgnoreAnchorPointForPosition(); }

    static constexpr float kDefaultPadding = 5.0f;

protected:
    static TovButton* withItem(sprig::MenuItem* item, sprig::Node* parent);
};
