/*
 * Builds the chosen character from separate sprites and puts them in place. createCharacterMethod
 * picks the images and layers and leaves each part parked out of sight; setCharacterMethod then
 * turns the table row for the character from layout units into window points and moves the parts
 * there. The points stay in basePoints, from which expressions and finger-following measure their
 * moves, so they are valid only after the second step.
 */
#include "CharacterRig.h"

#include <cstdio>
#include <string>

#include "Layout.h"
#include "StageParts.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "sprig/Log.h"

using namespace sprig;
using StageParts::canvasScale;
using StageParts::named;

namespace {

// Far outside the window: nothing of the character shows before setCharacterMethod.
constexpr Vec2 kParking{12323.0f, 55012310.0f};

// Rest points per character, layout units, in slot order (ear 1 .. lips).
constexpr Vec2 kRest[4][CharacterRig::Lips + 1] = {
    {{537, 450},
     {536, 460},
     {350, 317},
     {421, 664},
     {297, 510},
     {451, 604},
     {295, 512},
     {441, 598},
     {294, 521},
     {445, 594},
     {281, 363}},
    {{541, 512},
     {536, 523},
     {377, 589},
     {423, 488},
     {234, 661},
     {456, 675},
     {232, 673},
     {454, 695},
     {231, 655},
     {450, 687},
     {343, 468}},
    // The left-eye white of character 3 lies far off screen; its left eye is never placed.
    {{558, 390},
     {545, 399},
     {325, 382},
     {433, 408},
     {298787, 51870},
     {462, 563},
     {295, 512},
     {448, 568},
     {294, 521},
     {461, 575},
     {302, 322}},
    {{541, 499},
     {532, 502},
     {331, 550},
     {353, 736},
     {177, 634},
     {445, 683},
     {184, 650},
     {449, 695},
     {194, 636},
     {445, 687},
     {296, 457}},
};

// Fixed placements (layout units) that are not rest points.
struct Placements {
    // An empty entry belongs to a part the character does not have; its pointer is null and place
    // skips it, so the zero point is never used.
    Vec2 body, overlay, headgear1, headgear2, cap;
};
constexpr Placements kPlaced[4] = {
    {{350, 317}, {}, {176, 439}, {347, 315}, {}},
    {{427, 202}, {372, 573}, {232, 617}, {397, 597}, {378, 840}},
    {{339, 365}, {}, {467, 790}, {}, {}},
    {{419, 192}, {338, 542}, {200, 608}, {378, 591}, {}},
};

// A part added to its layer at the parking point.
TovImage* part(TovLayer* layer, const std::string& image, int z = 0) {
    // The part stays here until setCharacterMethod moves it. The z value orders it only among the
    // parts of its own layer.
    Vec2 p = Layout::point(kParking.x, kParking.y);
    TovImage* s = TovImage::imageAdd(image);
    s->applyPosition(p.x, p.y);
    layer->addChild(s, z);
    return s;
}

void place(TovImage* s, Vec2 layoutPoint) {
    if (!s) return;
    Vec2 p = Layout::point(layoutPoint.x, layoutPoint.y);
    s->applyPosition(p.x, p.y);
}

}  // namespace

void CharacterRig::createCharacterMethod(const CharacterLayers& layers, int n, const RigStyle& rigStyle) {
    if (n < 1 || n > 4) {
        // The tables have four rows; a stage reached without a pick still shows a character.
        logLine("CharacterRig: character %d is not 1..4; showing character 1", n);
        n = 1;
    }
    // Stored before the build goes on, because showsLeftEye reads it below. With the number held
    // to 1..4, character - 1 is a valid table row.
    character = n;
    style = rigStyle;
    const float u = Layout::uniformScale();

    body = part(layers.body, named("character%d_body.png", n));
    canvasScale(body);

    // The ears have the highest z in the front layer, above the eye parts and the second headgear,
    // with ear 2 over ear 1.
    ear1 = part(layers.front, named("character%d_right_ear1.png", n), 4);
    ear2 = part(layers.front, "character1_right_ear3.png", 5);
    for (TovImage* ear : {ear1, ear2}) {
        // The rest points of the ears say where this off-centre anchor goes, not the middle of the
        // picture, and scaling pivots on it.
        ear->applyAnchorPoint(0.2f, 0.2f);
        // A style value of 1.1 in a window 1536 wide gives 1.1 x 2 = 2.2 on both axes.
        if (style.earWidthScale > 0)
            ear->applyScale(style.earWidthScale * Layout::widthScale());
        else
            canvasScale(ear);
    }

    face = part(layers.face, named("Char%d_Face.png", n));
    canvasScale(face);
    if (showsLeftEye()) {
        // At z 10 the overlay covers the left-eye parts, goggles and lips, which sit at 0 in the
        // same layer.
        faceOverlay = part(layers.face, named("Char%d_Face1.png", n), 10);
        canvasScale(faceOverlay);
    }

    hair = part(layers.hair, named("Char%d_Hair.png", n));
    canvasScale(hair);

    // White, eyeball and lid share one z within each layer, so the order of these calls draws the
    // ball over the white and the lid over both.
    leftEyeWhite = part(layers.face, named("Char%d_Eye_White_Part_L.png", n));
    rightEyeWhite = part(layers.front, named("Char%d_Eye_White_Part_R.png", n));
    leftEyeball = part(layers.face, named("Char%d_Eyeball_l.png", n));
    rightEyeball = part(layers.front, named("Char%d_Eyeball_r.png", n));
    leftEyelid = part(layers.face, named("Char%d_EyeClose%d_L.png", n, 2));
    rightEyelid = part(layers.front, named("Char%d_EyeClose%d_R.png", n, 2));
    for (TovImage* eye : {leftEyeWhite, rightEyeWhite, leftEyeball, rightEyeball, leftEyelid, rightEyelid})
        eye->applyScale(u);

    switch (n) {
        case 1:
            headgear1 = part(layers.face, "Char1_Goggles.png", 20);
            headgear2 = part(layers.front, "Char1_Goggles1.png");
            break;
        case 2:
            headgear1 = part(layers.face, "Char2_Goggles.png");
            headgear2 = part(layers.front, "Char2_Goggles1.png", 3);
            cap = part(layers.hair, "char2_cap_1.png");
            break;
        case 3:
            headgear1 = part(layers.hair, "char3_cap.png", 20);
            break;
        default:
            headgear1 = part(layers.face, "Char4_Goggles.png");
            headgear2 = part(layers.front, "Char4_Goggles1.png", 3);
            break;
    }
    for (TovImage* gear : {headgear1, headgear2, cap})
        if (gear) canvasScale(gear);

    // Here the lips ride along as the face layer drifts. On the body layer, which does not follow
    // the finger, they need a follow factor of their own.
    if (showsLeftEye())
        lips = part(layers.face, named("Char%d_Lips%d.png", n, style.frogLipsFrame), 0);
    else
        lips = part(layers.body, named("Char%d_Lips%d.png", n, 12), 10);
    canvasScale(lips);
}

void CharacterRig::setCharacterMethod() {
    if (!face) return;  // nothing built
    const int row = character - 1;
    for (int slot = 0; slot <= Lips; ++slot) {
        Vec2 r = kRest[row][slot];
        // Only ear 2 can be overridden by the scene; the other slots come from the table.
        if (slot == Ear2 && style.ear2Rest) r = style.ear2Rest[row];
        basePoints[slot] = Layout::point(r.x, r.y);
    }
    // The layers themselves rest at the origin, where addBreathingLayers puts them.
    for (int slot = FaceLayerRest; slot < SlotCount; ++slot) basePoints[slot] = {0, 0};

    // These are the pictures the build loaded, so this matters only when the method runs again
    // after they were changed.
    if (character == 1) {
        headgear1->imageChange("Char1_Goggles.png");
        headgear2->imageChange("Char1_Goggles1.png");
    } else if (character == 2) {
        leftEyelid->imageChange("Char2_EyeClose2_L.png");
    }

    const Placements& fixed = kPlaced[row];
    place(body, fixed.body);
    place(faceOverlay, fixed.overlay);
    place(headgear1, fixed.headgear1);
    place(headgear2, fixed.headgear2);
    place(cap, fixed.cap);

    // There is no null check because the parts passed here exist for all four characters. The
    // points are already in window units and must not be converted again.
    auto toRest = [this](TovImage* s, Slot slot) {
        s->applyPosition(basePoints[slot].x, basePoints[slot].y);
    };
    toRest(face, Face);
    toRest(ear1, Ear1);
    toRest(ear2, Ear2);
    toRest(hair, Hair);
    toRest(rightEyeWhite, RightEyeWhite);
    toRest(rightEyelid, RightEyelid);
    toRest(lips, Lips);
    toRest(rightEyeball, RightEyeball);
    // The table has on-face points for the left eyeball and lid of characters 1 and 3 too, for
    // example (295, 512); without this test those parts would show on a profile face.
    if (showsLeftEye()) {
        toRest(leftEyeWhite, LeftEyeWhite);
        toRest(leftEyelid, LeftEyelid);
        toRest(leftEyeball, LeftEyeball);
    }
}
