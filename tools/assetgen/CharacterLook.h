// The patients' looks and the drawing helpers their parts share (internal to assetgen): the
// colours and rest points of each character, and the painters of each group of parts, drawn in
// CharacterBody.cpp, CharacterGear.cpp, CharacterEyes.cpp and CharacterMouth.cpp and put together
// by Characters.cpp.
#pragma once

#include "Characters.h"

namespace assetgen::character {

struct P {
    double x, y;
};

// Rest points and fixed placements are the stage's (layout units); the rest is art direction.
struct Look {
    bool frog;
    Rgb skin, outline, light, cheek, inner, cloth, cloth2, hairColor, accent;
    P ear1, ear2, face, hair, whiteL, whiteR, ballL, ballR, lidL, lidR, lips;
    P body, overlay, gear1, gear2, cap;
    P head;
    double headRx, headRy;
    double eyeRx, eyeRy, pupilR;
    double mouthHalf;
    P trunk[4];  // elephants: centre line of the raised trunk, ending at the nostril
    P nostrils[2];
};

const Look& look(int ch);

constexpr double kLine = 9;  // outline width in layout units

// Characters 1 and 3 show one eye; their left-eye parts are drawn like the right ones so that the
// unused images still look sensible if a stage ever shows them.
inline P eyeWhite(const Look& L, bool left) { return (left && L.frog) ? L.whiteL : L.whiteR; }
inline P eyeBall(const Look& L, bool left) { return (left && L.frog) ? L.ballL : L.ballR; }
inline P eyeLid(const Look& L, bool left) { return (left && L.frog) ? L.lidL : L.lidR; }

void trunkPath(cairo_t* cr, const Look& L);
void strokeTube(cairo_t* cr, const Rgb& fill, const Rgb& outline, double width);
// Fill with a light-from-above gradient in y-up coordinates.
void fillSoftUp(cairo_t* cr, const Rgb& base, double yTop, double yBottom);

void paintBody(cairo_t* cr, int ch);
void paintFace(cairo_t* cr, int ch);
void paintFaceOverlay(cairo_t* cr, int ch);
void paintHair(cairo_t* cr, int ch);
void paintGear1(cairo_t* cr, int ch);
void paintGear2(cairo_t* cr, int ch);
void paintCap(cairo_t* cr, int ch);
void paintEar1(cairo_t* cr, int ch);
void paintWhite(cairo_t* cr, int ch, bool left);
void paintBall(cairo_t* cr, int ch, bool left);
void paintLid(cairo_t* cr, int ch, bool left, int frame);
void paintLips(cairo_t* cr, int ch, int frame, bool foam);
void paintLipsDirt(cairo_t* cr, int ch);
void paintDirtMask(cairo_t* cr, int ch);

}  // namespace assetgen::character
