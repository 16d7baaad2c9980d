// Frame animations from lists of image names.
#pragma once
#include "sprig/Actions.h"

class TovArray;

class TovFrameAnimation {
public:
    // names holds TovString image names; each image shows for delay seconds, in array order, once.
    // The last one stays. A missing image keeps the frame before it showing for its slot.
    static sprig::Animate* applyFrame(float delay, TovArray* names);
};
