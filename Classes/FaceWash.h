// What the washing acts on, all on the front layer: the dirt mask, the 21 lather bubbles and the
// 10 water drops of stage 4. The washing state lives in their opacities (bubbles 0..255 built up by the
// soap; the mask 255 down to 0, lowered only by rinsing; drops shown by the shower).
#pragma once
#include "sprig/Types.h"

class TovImage;
class TovLayer;
namespace sprig {
class Node;
}

struct FaceWash {
    static constexpr int kBubbles = 21;
    static constexpr int kDrops = 10;

    TovImage* mask = nullptr;
    TovImage* bubble[kBubbles] = {};
    TovImage* drop[kDrops] = {};
    sprig::Vec2 dropStart[kDrops];  // window points

    void build(TovLayer* front, int character);
    // Every bubble that tool overlaps and that is not fully lathered gains 5.
    void lather(const sprig::Node* tool);
    // For each lathered bubble under the water in turn: the mask loses 1 (down to 0), the bubble 5.
    void rinse(const sprig::Node* water);
    // Shows every drop; each gains 3 (8-bit, wrapping) until drop 1 is at 200 or more.
    void wet();
    // Every lathered bubble the towel overlaps loses 5; every drop it overlaps stops and is parked.
    void wipe(const sprig::Node* towel);
    void clearDrops();   // all drops transparent
    void clearLather();  // all bubbles transparent
    // Drops 1..8 back on their start points, each drop dripping anew with a travel time of
    // first + (random mod spread) seconds.
    void restartDrips(unsigned first, unsigned spread);
    void drip(int k, float travel);
};
