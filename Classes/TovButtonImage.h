// Image buttons of the toolkit: an engine image menu item with the toolkit's vocabulary and no
// state of its own. Activating it calls target->*selector(item).
#pragma once
#include <string>

#include "TovConvert.h"
#include "sprig/Action.h"
#include "sprig/Menu.h"

class TovButtonImage : public sprig::MenuItemImage {
public:
    static TovButtonImage* imageAdd(const std::string& normal, const std::string& selected, sprig::Ref* target,
                                    sprig::SelMenuHandler selector);
    static TovButtonImage* imageAdd(const std::string& normal, const std::string& selected);
    static TovButtonImage* imageAdd(const std::string& normal, const std::string& selected,
                                    const std::string& disabled);
    static TovButtonImage* imageAdd(const std::string& normal, const std::string& selected,
                                    const std::string& disabled, sprig::Ref* target,
                                    sprig::SelMenuHandler selector);

    // Replace the normal or selected image by a new sprite of file.
    void changeNormalImage(const std::string& file);
    void changeSelectedImage(const std::string& file);
    // Each channel converted like an opacity.
    void applyColor(float r, float g, float b) {
        setColor({tovByteFromFloat(r), tovByteFromFloat(g), tovByteFromFloat(b)});
    }
    void applyEnabled(bool b) { setEnabled(b); }
    bool fetchEnable() const { return isEnabled(); }

    void applyPosition(float x, float y) { setPosition(x, y); }
    void applyPositionX(float x) { setPositionX(x); }
    void applyPositionY(float y) { setPositionY(y); }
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
    void addObject(sprig::Node* node) { addChild(node); }

    sprig::Vec2 fetchPosition() const { return position(); }
    float fetchPositionX() const { return position().x; }
    float fetchPositionY() const { return position().y; }
    float fetchScale() const { return scale(); }
    float fetchScaleX() const { return scaleX(); }
    float fetchScaleY() const { return scaleY(); }
    float fetchAlpha() const { return float(opacity()); }
    int fetchTag() const { return tag(); }
    // The visibility flag itself: true while the item is shown.
    bool fetchHidden() const { return isVisible(); }
    int fetchRunAction() const { return numberOfRunningActions(); }
    float fetchWidth() const { return contentSize().width; }
    float fetchHeight() const { return contentSize().height; }
    bool fetchIgnoreAnchorePoint() const { return isIgnoreAnchorPointForPosition(); }
};
