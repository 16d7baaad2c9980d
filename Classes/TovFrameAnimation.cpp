/*
 * Turns a list of image names into an animation with one slot per array element.
 */
#include "TovFrameAnimation.h"

#include <vector>

#include "TovArray.h"
#include "TovString.h"
#include "sprig/Sprite.h"

using namespace sprig;

Animate* TovFrameAnimation::applyFrame(float delay, TovArray* names) {
    std::vector<SpriteFrame*> frames;
    if (names)
        for (const auto& o : names->objects()) {
            auto* name = dynamic_cast<TovString*>(o.get());
            // An object that is not a string still pushes a null, so later images keep their
            // timing.
            frames.push_back(name ? SpriteFrame::createFromFile(name->fetchstring()) : nullptr);
        }
    return Animate::create(frames, delay);
}
