// The apply/fetch vocabulary that the toolkit's node classes share, written once.
//
// Each piece is a mixin over the engine class it extends: no data, no virtual functions, single
// inheritance, so a toolkit object has exactly the layout and the virtual behaviour of the engine
// object it wraps. A node class takes TovNodeOps (what every kind has) and lists the pieces that
// only some kinds have:
//
//     class TovImage : public TovNodeOpsWith<sprig::Sprite, TovRotationOps, TovPointFetchOps, ...>
//
// Operations that belong to a single kind, or that differ between kinds (fetchHidden of a particle
// system, integer or float colours), stay in that kind's own class.
#pragma once
#include "TovConvert.h"
#include "sprig/Action.h"
#include "sprig/Node.h"

// Every node kind: position, scale and the hidden flag. Menus read their position back one axis
// at a time only, so the point form is a piece of its own.
template <class Base>
class TovNodeOps : public Base {
public:
    void applyPosition(float x, float y) { this->setPosition(x, y); }
    void applyPositionX(float x) { this->setPositionX(x); }
    void applyPositionY(float y) { this->setPositionY(y); }
    void applyScale(float s) { this->setScale(s); }
    void applyScaleX(float s) { this->setScaleX(s); }
    void applyScaleY(float s) { this->setScaleY(s); }
    void applyHidden(bool b) { this->setVisible(!b); }

    float fetchPositionX() const { return this->position().x; }
    float fetchPositionY() const { return this->position().y; }
    float fetchScale() const { return this->scale(); }
    float fetchScaleX() const { return this->scaleX(); }
    float fetchScaleY() const { return this->scaleY(); }
};

// Every kind but the menu.
template <class Base>
class TovPointFetchOps : public Base {
public:
    sprig::Vec2 fetchPosition() const { return this->position(); }
};

// Every kind but the image button. Degrees, clockwise.
template <class Base>
class TovRotationOps : public Base {
public:
    void applyRotation(float degrees) { this->setRotation(degrees); }
    float fetchRotation() const { return this->rotation(); }
};

// Tags, anchor point, child order and actions: every kind but the particle system.
template <class Base>
class TovTreeOps : public Base {
public:
    void applyTag(int n) { this->setTag(n); }
    void applyAnchorPoint(float x, float y) { this->setAnchorPoint({x, y}); }
    void applyReorder(sprig::Node* child, int z) { this->reorderChild(child, z); }
    void applyAction(sprig::Action* action) { this->runAction(action); }

    int fetchTag() const { return this->tag(); }
    int fetchRunAction() const { return this->numberOfRunningActions(); }
};

// Opacity, the ignore-anchor flag, content size and children: sprites, image buttons and menus.
template <class Base>
class TovItemOps : public Base {
public:
    void applyAlpha(float a) { this->setOpacity(tovByteFromFloat(a)); }
    // The engine flag is the negation of b, and fetchIgnoreAnchorePoint reads the flag as it is.
    void applyIgnoreAnchorePoint(bool b) { this->setIgnoreAnchorPointForPosition(!b); }
    void addObject(sprig::Node* node) { this->addChild(node); }

    float fetchAlpha() const { return float(this->opacity()); }
    // Content size, not scaled.
    float fetchWidth() const { return this->contentSize().width; }
    float fetchHeight() const { return this->contentSize().height; }
    bool fetchIgnoreAnchorePoint() const { return this->isIgnoreAnchorPointForPosition(); }
};

// Sprites and image buttons: the visibility flag itself, true while the node is shown (the
// particle system reports the opposite and keeps its own).
template <class Base>
class TovShownFetchOps : public Base {
public:
    bool fetchHidden() const { return this->isVisible(); }
};

// TovNodeOps<Base> with the listed pieces stacked on it, the first piece innermost.
template <class Base, template <class> class... Pieces>
struct TovStackOps {
    using type = Base;
};
template <class Base, template <class> class First, template <class> class... Rest>
struct TovStackOps<Base, First, Rest...> {
    using type = typename TovStackOps<First<Base>, Rest...>::type;
};
template <class Base, template <class> class... Pieces>
using TovNodeOpsWith = typename TovStackOps<TovNodeOps<Base>, Pieces...>::type;
