// Sprites of the toolkit. A TovImage is an engine sprite with the toolkit's apply/fetch vocabulary
// and no state of its own; scenes keep their sprites in TovImage* members.
#pragma once
#include <string>

#include "TovConvert.h"
#include "TovNodeOps.h"
#include "sprig/Action.h"
#include "sprig/Sprite.h"

class TovImage : public TovNodeOpsWith<sprig::Sprite, TovPointFetchOps, TovRotationOps, TovTreeOps,
                                       TovItemOps, TovShownFetchOps> {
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
    void applyColor(int r, int g, int b) {
        setColor({tovByteFromInt(r), tovByteFromInt(g), tovByteFromInt(b)});
    }
};
