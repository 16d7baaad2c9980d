// Sprites of the toolkit. A TovImage is an engine sprite with the toolkit's apply/fetch vocabulary
// and no state of its own; scenes keep their sprites in TovImage* members.
#pragma once
#include <string>

#include "TovConvert.h"
#include "sprig/Action.h"
#include "sprig/Sprite.h"

class TovImage : public sprig::Sprite {
public:
    // A new sprite showing file, placed at (x, y) and added to parent (z 0, no tag).
    static TovImage* imageAdd(sprig::Node* parent, const std::string& file, float x, float y);
    // The same, left at the origin.
    static TovImage* imageAdd(sprig::Node* parent, const std::string& file);
    // Not added anywhere.
    static TovImage* imageAdd(const std::string& file);
    // Null when frame is null.
    static TovImage* imageAddWithSpriteFrame(sprig::SpriteFrame* frame);
    // Null, with a log line, when the sprite-frame cache has no frame of that name.
    static TovImage* imageAddWithSpriteFrameName(const std::string& name);

    // New texture, same texture rectangle, position, scale and actions: the new image has to have
    // the old one's pixel size to show whole. A missing image keeps the old texture.
    void imageChange(const std::string& file);
    void applyFlipX(bool b) { setFlipX(b); }
    void applyFlipY(bool b) { setFlipY(b); }
    void applyColor(int r, int g, int b) { setColor({tovByteFromInt(r), tovByteFromInt(g), tovByteFromInt(b)}); }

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
    void addObject(sprig::Node* node) { addChild(node); }

    sprig::Vec2 fetchPosition() const { return position(); }
    float fetchPositionX() const { return position().x; }
    float fetchPositionY() const { return position().y; }
    float fetchScale() const { return scale(); }
    float fetchScaleX() const { return scaleX(); }
    float fetchScaleY() const { return scaleY(); }
    float fetchRotation() const { return rotation(); }
    float fetchAlpha() const { return float(opacity()); }
    int fetchTag() const { return tag(); }
    // The visibility flag itself: true while the sprite is shown.
    bool fetchHidden() const { return isVisible(); }
    int fetchRunAction() const { return numberOfRunningActions(); }
    float fetchWidth() const { return contentSize().width; }
    float fetchHeight() const { return contentSize().height; }
    bool fetchIgnoreAnchorePoint() const { return isIgnoreAnchorPointForPosition(); }
};
