// Canned entry, exit and emphasis effects for a node.
#pragma once

namespace sprig {
class Node;
}

// The effect TovActionEffects::TovEntryAction runs. Entries jump the node one window away at
// once and bring it back; exits move it one window away; the rest scale or shake it in place.
enum ActionEffects : int {
    EntryFromTop = 0,
    EntryFromBottom = 1,
    EntryFromLeft = 2,
    EntryFromRight = 3,
    ExitToTop = 4,
    ExitToBottom = 5,
    ExitToLeft = 6,
    ExitToRight = 7,
    EffectPulse = 8,
    EffectShake = 9,
    EffectWobble = 10,
};

class TovActionEffects {
public:
    // Targets are worked out now, from the window size and the node's position and the uniform
    // scale of this moment. Only the shake stops the node's other actions. A value outside
    // ActionEffects does nothing. Works on sprites, menu items and menus alike.
    static void TovEntryAction(sprig::Node* node, float duration, float delay, ActionEffects effect);
    static void TovEntryAction(sprig::Node* node, float duration, ActionEffects effect);
    static void TovEntryAction(sprig::Node* node, ActionEffects effect);
};
