// The food popup of a stage: a backdrop, a frame and a close mark that grow out of the food
// button, nine food thumbnails, the eaten food that travels to the character's mouth while it
// shrinks, and the puff that follows. This unit owns the nodes' set-up and motion; the stage
// decides when to open, close and feed (sounds, expressions, the rest of the frame).
#pragma once
#include "sprig/Selectors.h"
#include "sprig/Types.h"

class MenuPanel;
class TovButtonImage;
class TovImage;
class TovParticle;

namespace sprig {
class Node;
class Ref;
}  // namespace sprig

class FoodMenu {
public:
    static constexpr int kFoods = 9;
    static constexpr int kFirstTag = 2001;

    // Builds every node on stage, the popup at menuPosition (the food button's menu) and the
    // puffs at the character's mouth. Thumbnails get tags from nextTag on and call
    // target->*onThumb(item).
    void build(sprig::Node* stage, sprig::Vec2 menuPosition, int character, sprig::Ref* target,
               sprig::SelMenuHandler onThumb, int& nextTag);
    // Grow the popup in, thumbnails after a second.
    void open();
    // Shrink everything back into menuPosition; thumbnails shrink from wherever they got to.
    void close(sprig::Vec2 menuPosition);
    // Food tag starts its way from the plate to the mouth, calling target->*atMouth() there,
    // and its puff shows from 3 s to 5 s.
    void eat(int tag, sprig::Ref* target, sprig::SelCallFunc atMouth);
    bool closeMarkContains(sprig::Vec2 world) const;
    // The clip that names food tag (2001..2009); null for other tags.
    static const char* voiceClip(int tag);

    int lastFood = 0;  // tag - 2000 of the food eaten last
    int character = 1;

    TovImage* eatenFood = nullptr;
    TovParticle* firePuff = nullptr;
    TovParticle* foodPuff = nullptr;
    TovImage* backdrop = nullptr;
    TovImage* frame = nullptr;
    TovImage* closeMark = nullptr;
    TovButtonImage* thumbnails[kFoods] = {};
    MenuPanel* thumbPanels[kFoods] = {};
};
