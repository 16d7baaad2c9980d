// The selected character as a puppet of separate sprites spread over the four full-window layers
// of a character scene, so that eyelids, eyeballs, ears and lips can move on their own and the
// layers can drift at different rates while the face follows the finger. The stages and the
// high-five scene each hold one; the sprites belong to the layers.
#pragma once
#include "sprig/Types.h"

class TovImage;
class TovLayer;

// The four full-window layers of a character scene, in drawing order.
struct CharacterLayers {
    TovLayer* body = nullptr;
    TovLayer* face = nullptr;
    TovLayer* hair = nullptr;
    TovLayer* front = nullptr;
};

// Where ear 2 rests once stage 2's cotton has wiped it away, layout units, characters 1..4: far
// outside the window, so it never shows again (stage 3 keeps one point of its own; Playarea3.cpp).
inline constexpr sprig::Vec2 kEar2WipedAway[4] = {
    {52236, 23232}, {232536, 522333}, {5438935, 39339}, {532322, 532302}};

// Where a scene's rig differs from stage 1's.
struct RigStyle {
    // 0: the ears get the canvas scale W/768 x H/1024; otherwise this many W/768 on both axes.
    float earWidthScale = 0;
    // Per character 1..4, layout units; null keeps the usual ear-2 rest points.
    const sprig::Vec2* ear2Rest = nullptr;
    // The lips image characters 2 and 4 start with ("Char%d_Lips%d.png").
    int frogLipsFrame = 12;
};

class CharacterRig {
public:
    // Slots of the rest-point table, in table order. The last four never get a point.
    enum Slot {
        Ear1 = 0,
        Ear2,
        Face,
        Hair,
        LeftEyeWhite,
        RightEyeWhite,
        LeftEyeball,
        RightEyeball,
        LeftEyelid,
        RightEyelid,
        Lips,
        FaceLayerRest,
        HairLayerRest,
        FrontLayerRest,
        SlotCount = 18,
    };

    // Builds every part for the character at a parking point far outside the window.
    // A character outside 1..4 is logged and drawn as character 1.
    void createCharacterMethod(const CharacterLayers& layers, int character, const RigStyle& style);
    // Fills the rest points and puts every part on its place.
    void setCharacterMethod();

    // Characters 1 and 3 are drawn in profile: their left-eye parts are built but never placed,
    // and nothing may move them.
    bool showsLeftEye() const { return character == 2 || character == 4; }
    // Rest point in window points.
    sprig::Vec2 rest(Slot s) const { return basePoints[s]; }

    int character = 0;
    RigStyle style;

    TovImage* body = nullptr;
    TovImage* ear1 = nullptr;
    TovImage* ear2 = nullptr;
    TovImage* face = nullptr;
    TovImage* faceOverlay = nullptr;  // characters 2 and 4
    TovImage* hair = nullptr;
    TovImage* leftEyeWhite = nullptr;
    TovImage* rightEyeWhite = nullptr;
    TovImage* leftEyeball = nullptr;
    TovImage* rightEyeball = nullptr;
    TovImage* leftEyelid = nullptr;
    TovImage* rightEyelid = nullptr;
    TovImage* headgear1 = nullptr;
    TovImage* headgear2 = nullptr;  // not for character 3
    TovImage* cap = nullptr;        // character 2
    TovImage* lips = nullptr;

    // Rest points in window points, converted from layout units when they were filled.
    sprig::Vec2 basePoints[SlotCount];
};
