/*
 * Draws the four characters as separate parts and as whole figures, in layout units with y up. A
 * table of rest points, sizes and colours per character feeds the part painters, which draw at
 * absolute positions on the shared canvas. partPlacement says which of those points anchors a
 * part's image and paintPart draws it, so both have to agree on the part's position.
 * paintCharacter stacks the same parts back to front for a full figure, and characterExtents
 * measures that figure so paintCharacterSprite can fit it into an image. The ImageCtx functions at
 * the end take the character from `i` and, for part images, the frame from `j`.
 */
#include "Characters.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

struct P {
    double x, y;
};

// Rest points and fixed placements are the stage's (layout units); the rest is art direction.
struct Look {
    // Selects between the two builds. Frogs carry the head on the face layer and show two eyes;
    // elephants carry head and trunk on the body layer and show one eye.
    bool frog;
    Rgb skin, outline, light, cheek, inner, cloth, cloth2, hairColor, accent;
    P ear1, ear2, face, hair, whiteL, whiteR, ballL, ballR, lidL, lidR, lips;
    // A {0, 0} entry belongs to a part that paintCharacter does not draw for that character: the
    // overlay of elephants, the cap of 1 and 4, the second gear of 3.
    P body, overlay, gear1, gear2, cap;
    P head;
    double headRx, headRy;
    double eyeRx, eyeRy, pupilR;
    double mouthHalf;
    P trunk[4];  // elephants: centre line of the raised trunk, ending at the nostril
    P nostrils[2];
};

// Out-of-range numbers are clamped, so 0 yields character 1 and 9 yields character 4. The painters
// also branch on the raw `ch`, so callers should stay within 1..4. The rows are initialised by
// position: a new field in the struct needs a value at the same place in all four.
const Look& look(int ch) {
    static const Look looks[4] = {
        // 1: blue elephant boy in green scrubs, seen half in profile (one eye shows).
        {false, hex(0x8cc8f5), hex(0x3a6ea5), hex(0xcde8fc), hex(0xf7a1b5), hex(0xf8b8cb), hex(0x5bc48a),
         hex(0xffffff), hex(0x2f4e7a), hex(0xff9f1c),
         {537, 450}, {536, 460}, {350, 317}, {421, 664}, {297, 510}, {451, 604}, {295, 512}, {441, 598},
         {294, 521}, {445, 594}, {281, 363},
         {350, 317}, {0, 0}, {176, 439}, {347, 315}, {0, 0},
         {378, 480}, 255, 236, 50, 58, 24, 80,
         {{335, 462}, {110, 420}, {20, 640}, {270, 672}},
         {{0, 0}, {0, 0}}},
        // 2: green frog girl with a nurse cap and pink goggles.
        {true, hex(0x92d66b), hex(0x3e8b3a), hex(0xe9f8c8), hex(0xff9bb8), hex(0xffc7d6), hex(0xff8fb1),
         hex(0xffffff), hex(0xff9e3d), hex(0xff5d8f),
         {541, 512}, {536, 523}, {377, 589}, {423, 488}, {234, 661}, {456, 675}, {232, 673}, {454, 695},
         {231, 655}, {450, 687}, {343, 468},
         {427, 202}, {372, 573}, {232, 617}, {397, 597}, {378, 840},
         {370, 560}, 275, 192, 64, 66, 30, 100,
         {},
         {{218, 548}, {278, 556}}},
        // 3: pink elephant girl with a yellow bow, half in profile.
        {false, hex(0xf6abc9), hex(0xb04a7c), hex(0xfddceb), hex(0xff7fa8), hex(0xffd6e4), hex(0x9b6bd6),
         hex(0xffffff), hex(0x8a5330), hex(0xffd23f),
         {558, 390}, {545, 399}, {325, 382}, {433, 408}, {462, 563}, {462, 563}, {448, 568}, {448, 568},
         {461, 575}, {461, 575}, {302, 322},
         {339, 365}, {0, 0}, {467, 790}, {0, 0}, {467, 790},
         {352, 462}, 250, 226, 48, 56, 23, 80,
         {{330, 436}, {110, 400}, {30, 610}, {295, 640}},
         {{0, 0}, {0, 0}}},
        // 4: teal frog boy with blue goggles and a green quiff.
        {true, hex(0x72d3c6), hex(0x2a8479), hex(0xdff8f3), hex(0xffa3a3), hex(0xffd0c0), hex(0x4d8fe8),
         hex(0xffffff), hex(0x2e6b3a), hex(0x3355cc),
         {541, 499}, {532, 502}, {331, 550}, {353, 736}, {177, 634}, {445, 683}, {184, 650}, {449, 695},
         {194, 636}, {445, 687}, {296, 457},
         {419, 192}, {338, 542}, {200, 608}, {378, 591}, {0, 0},
         {330, 540}, 270, 188, 62, 64, 29, 100,
         {},
         {{182, 532}, {250, 524}}},
    };
    return looks[std::clamp(ch, 1, 4) - 1];
}

constexpr double kLine = 9;  // outline width in layout units

// Characters 1 and 3 show one eye; their left-eye parts are drawn like the right ones so that the
// unused images still look sensible if a stage ever shows them.
P eyeWhite(const Look& L, bool left) { return (left && L.frog) ? L.whiteL : L.whiteR; }
P eyeBall(const Look& L, bool left) { return (left && L.frog) ? L.ballL : L.ballR; }
// Only the anchor of the lid's image. The lid itself is drawn around eyeWhite, and partPlacement
// sizes the box to make up for the distance between the two points.
P eyeLid(const Look& L, bool left) { return (left && L.frog) ? L.lidL : L.lidR; }

// Adds one cubic curve and leaves it as the current path. paintBody strokes the trunk along it and
// paintFace erases along it, so a change to the curve keeps both in step.
void trunkPath(cairo_t* cr, const Look& L) {
    cairo_move_to(cr, L.trunk[0].x, L.trunk[0].y);
    cairo_curve_to(cr, L.trunk[1].x, L.trunk[1].y, L.trunk[2].x, L.trunk[2].y, L.trunk[3].x, L.trunk[3].y);
}

// Strokes the current path twice, the wide outline first and the fill on top, and consumes the
// path. For the trunk's width of 84 the outline pass is 84 + 2 * 9 = 102 wide, which leaves 9
// units showing on each side.
void strokeTube(cairo_t* cr, const Rgb& fill, const Rgb& outline, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, outline);
    cairo_set_line_width(cr, width + 2 * kLine);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Fill with a light-from-above gradient in y-up coordinates.
void fillSoftUp(cairo_t* cr, const Rgb& base, double yTop, double yBottom) { fillSoft(cr, base, yTop, yBottom); }

// Draws the clothes and arms. The torso's top is set 30 or 40 units above the head's lower edge,
// so the head painted later hides the join. For character 1 the head ends at 480 - 236 = 244 and
// the torso reaches up to 274.
void paintTorso(cairo_t* cr, int ch, const Look& L) {
    double cx = L.frog ? L.body.x - 30 : L.head.x - 10;
    double top = L.frog ? L.head.y - L.headRy + 40 : L.head.y - L.headRy + 30;
    double half = 190;
    // Shoulders and a little round belly; the canvas ends at y = 0, so the torso runs off it.
    cairo_move_to(cr, cx - half - 40, -80);
    cairo_curve_to(cr, cx - half - 30, top - 120, cx - half + 40, top, cx, top);
    cairo_curve_to(cr, cx + half - 40, top, cx + half + 30, top - 120, cx + half + 40, -80);
    cairo_close_path(cr);
    // The outline is kept because the stroke below consumes the path, and the same shape is needed
    // again as the clip for the decorations. The copy belongs to this function and is freed after
    // the clip is lifted.
    cairo_path_t* torso = cairo_copy_path(cr);
    fillSoftUp(cr, L.cloth, top, -80);
    setColor(cr, darker(L.cloth, 0.4));
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_append_path(cr, torso);
    cairo_clip(cr);
    if (ch == 1) {
        // Scrub top: V neck and a pocket with a red cross.
        cairo_move_to(cr, cx - 80, top + 10);
        cairo_line_to(cr, cx, top - 110);
        cairo_line_to(cr, cx + 80, top + 10);
        setColor(cr, L.skin);
        // The neck path is left open on purpose for the stroke: filling closes it implicitly, but
        // the stroke then draws just the two slanted sides and no line across the top.
        cairo_fill_preserve(cr);
        setColor(cr, darker(L.cloth, 0.4));
        cairo_set_line_width(cr, kLine);
        cairo_stroke(cr);
        roundRectPath(cr, cx + 70, top - 230, 90, 80, 14);
        fillOutlined(cr, lighter(L.cloth, 0.25), 6, nullptr);
        roundRectPath(cr, cx + 107, top - 222, 16, 56, 4);
        roundRectPath(cr, cx + 87, top - 202, 56, 16, 4);
        fillOutlined(cr, hex(0xe63946), 0);
    } else if (ch == 3) {
        // Dots in rows of five, with the second row shifted by 45. k = 7 is row 1, column 2,
        // giving x = cx - 200 + 190 + 45 = cx + 35 and y = top - 150. Fourteen dots make rows of
        // 5, 5 and 4.
        for (int k = 0; k < 14; ++k) {
            double x = cx - 200 + (k % 5) * 95 + (k / 5 % 2) * 45, y = top - 60 - (k / 5) * 90;
            ellipsePath(cr, x, y, 13, 13);
        }
        setColor(cr, withAlpha(L.cloth2, 0.85));
        cairo_fill(cr);
    } else if (ch == 2) {
        // Dress with a white collar and hearts.
        ellipsePath(cr, cx, top - 10, 120, 45);
        fillOutlined(cr, L.cloth2, 6, nullptr);
        heartPath(cr, cx - 90, top - 170, 50);
        heartPath(cr, cx + 100, top - 220, 44);
        fillOutlined(cr, lighter(L.cloth, 0.45), 0);
    } else {
        // T-shirt with a star.
        starPath(cr, cx + 20, top - 170, 70, 30, 5, 90);
        fillOutlined(cr, hex(0xffd23f), 6, nullptr);
    }
    cairo_restore(cr);
    cairo_path_destroy(torso);
    // Arms resting at the sides.
    for (int s = -1; s <= 1; s += 2) {
        // s is -1 and then 1, putting the arms 200 units to either side of cx. They come after the
        // restore because the torso's clip would cut off their outer halves.
        ellipsePath(cr, cx + s * (half + 10), top - 190, 50, 120);
        fillOutlined(cr, L.skin, kLine, &L.outline);
        ellipsePath(cr, cx + s * (half + 10), top - 190, 50, 120);
        cairo_new_path(cr);
    }
}

// Works from back to front: torso, head, muzzle and cheek, tusk, trunk. The head has to cover the
// torso's top, and the trunk comes last because it starts inside the head and crosses its edge.
void paintBody(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    paintTorso(cr, ch, L);
    if (L.frog) return;  // frogs carry their head on the face layer
    // Elephants: the head base and trunk live on the body layer; problems sit on top of it.
    ellipsePath(cr, L.head.x, L.head.y, L.headRx, L.headRy);
    fillSoftUp(cr, L.skin, L.head.y + L.headRy, L.head.y - L.headRy);
    setColor(cr, L.outline);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    // Muzzle shading around the mouth.
    ellipsePath(cr, L.lips.x + 10, L.lips.y + 5, 150, 85);
    setColor(cr, withAlpha(L.light, 0.55));
    cairo_fill(cr);
    // Cheek blush.
    ellipsePath(cr, L.head.x + 150, L.head.y - 20, 55, 35);
    setColor(cr, withAlpha(L.cheek, 0.45));
    cairo_fill(cr);
    // Tusk beside the mouth.
    cairo_move_to(cr, L.lips.x + 95, L.lips.y + 40);
    cairo_curve_to(cr, L.lips.x + 120, L.lips.y - 20, L.lips.x + 100, L.lips.y - 70, L.lips.x + 60, L.lips.y - 90);
    cairo_curve_to(cr, L.lips.x + 75, L.lips.y - 40, L.lips.x + 70, L.lips.y, L.lips.x + 60, L.lips.y + 40);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xfffbea), 6, &L.outline);
    // Raised trunk with wrinkles and a nostril at its tip.
    trunkPath(cr, L);
    strokeTube(cr, L.skin, L.outline, 84);
    // Places five short wrinkles along the trunk at t = 0.32, 0.44, 0.56, 0.68 and 0.80, clear of
    // both ends.
    for (int k = 1; k <= 5; ++k) {
        double t = 0.2 + k * 0.12;
        double mt = 1 - t;
        const P* q = L.trunk;
        // The point at t on the same cubic that trunkPath draws, from the usual weights mt³,
        // 3mt²t, 3mt t² and t³.
        double x = mt * mt * mt * q[0].x + 3 * mt * mt * t * q[1].x + 3 * mt * t * t * q[2].x + t * t * t * q[3].x;
        double y = mt * mt * mt * q[0].y + 3 * mt * mt * t * q[1].y + 3 * mt * t * t * q[2].y + t * t * t * q[3].y;
        // The curve's derivative at t, giving the trunk's direction there. Its length n is used as
        // a divisor below, so the control points must not all coincide; the zeroed trunks of the
        // frogs never get here because of the early return.
        double dx = 3 * mt * mt * (q[1].x - q[0].x) + 6 * mt * t * (q[2].x - q[1].x) + 3 * t * t * (q[3].x - q[2].x);
        double dy = 3 * mt * mt * (q[1].y - q[0].y) + 6 * mt * t * (q[2].y - q[1].y) + 3 * t * t * (q[3].y - q[2].y);
        double n = std::hypot(dx, dy);
        double nx = -dy / n, ny = dx / n;
        // (nx, ny) is the unit normal to the left of the direction of travel. The wrinkle runs
        // from 28 to 8 units off the centre line and leans 6 units towards the tip, so it stays
        // well inside the tube's half width of 42.
        cairo_move_to(cr, x + nx * 28, y + ny * 28);
        cairo_line_to(cr, x + nx * 8 + dx / n * 6, y + ny * 8 + dy / n * 6);
        setColor(cr, withAlpha(L.outline, 0.5));
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    const P& tip = L.trunk[3];
    ellipsePath(cr, tip.x + 6, tip.y + 8, 34, 22);
    fillOutlined(cr, darker(L.skin, 0.1), 6, &L.outline);
    ellipsePath(cr, tip.x + 2, tip.y + 10, 10, 7);
    ellipsePath(cr, tip.x + 22, tip.y + 8, 10, 7);
    setColor(cr, darker(L.outline, 0.3));
    cairo_fill(cr);
}

// Appends three overlapping ellipses without painting them, because paintFace needs the same shape
// once for its outline and once for its fill.
void eyeBumpsPath(cairo_t* cr, const Look& L) {
    ellipsePath(cr, L.head.x, L.head.y, L.headRx, L.headRy);
    ellipsePath(cr, L.whiteL.x, L.whiteL.y + 4, L.eyeRx * 1.38, L.eyeRy * 1.34);
    ellipsePath(cr, L.whiteR.x, L.whiteR.y + 4, L.eyeRx * 1.38, L.eyeRy * 1.34);
}

// For frogs this layer is the whole head; for elephants it is a mostly transparent overlay above
// the head that paintBody has drawn.
void paintFace(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    if (L.frog) {
        // Head and eye bumps as one shape: outline everything first, then fill over the seams.
        eyeBumpsPath(cr, L);
        // The stroke is centred on each ellipse, so it is twice kLine wide: the fill that follows
        // hides the inner half, and with it the lines where the ellipses cross, leaving 9 units
        // outside.
        setColor(cr, L.outline);
        cairo_set_line_width(cr, 2 * kLine);
        cairo_stroke(cr);
        eyeBumpsPath(cr, L);
        // The ellipses overlap, and the winding rule fills those areas too. With the even-odd rule
        // the parts shared by two ellipses would become holes.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        fillSoftUp(cr, L.skin, L.head.y + L.headRy + 80, L.head.y - L.headRy);
        // Drops any path left over from the head, so that the muzzle's fill covers the muzzle
        // alone.
        cairo_new_path(cr);
        // Pale muzzle and throat.
        ellipsePath(cr, L.lips.x + 10, L.lips.y - 10, L.mouthHalf + 80, 95);
        setColor(cr, withAlpha(L.light, 0.8));
        cairo_fill(cr);
        // Freckles on the forehead.
        Rng rng(ch * 31u);
        // Seven freckles from a generator seeded by `ch`, so their places depend on the character
        // and not on how often or in what order the parts are painted.
        for (int k = 0; k < 7; ++k) {
            ellipsePath(cr, L.head.x + rng.range(-150, 150), L.head.y + rng.range(40, 120), 8, 8);
            setColor(cr, withAlpha(darker(L.skin, 0.25), 0.45));
            cairo_fill(cr);
        }
        return;
    }
    // Elephants: the face layer holds only what must stay above the body-layer problems, so most of
    // the head stays clear: the outline ring (which also gives the face its full bounding box), a
    // forehead shine and the eyebrow.
    ellipsePath(cr, L.head.x, L.head.y, L.headRx, L.headRy);
    setColor(cr, L.outline);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    // The trunk on the body layer passes over the head's edge: keep the ring off it.
    cairo_save(cr);
    // Makes the stroke erase what this layer already holds. The enclosing save and restore bring
    // back the normal operator for the shine and eyebrow. This is also why paintLayered gives each
    // part its own group: drawn directly, the stroke would cut through the body below.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    trunkPath(cr, L);
    // The eraser is 93 wide against the trunk's full 102, so the ring stops 4.5 units inside the
    // trunk's outline on each side. Both use the same outline colour, so no gap shows between
    // them.
    cairo_set_line_width(cr, 84 + kLine);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    glossHighlight(cr, L.head.x + 40, L.head.y + L.headRy - 60, 110, 35, 0.35);
    P w = L.whiteR;
    cairo_move_to(cr, w.x - 50, w.y + L.eyeRy + 30);
    cairo_curve_to(cr, w.x - 20, w.y + L.eyeRy + 55, w.x + 30, w.y + L.eyeRy + 55, w.x + 55, w.y + L.eyeRy + 30);
    setColor(cr, L.outline);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void paintFaceOverlay(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    // Cheeks and nostrils sit above the lips on the face layer.
    for (int s = -1; s <= 1; s += 2) {
        double cx = L.lips.x + s * (L.mouthHalf + 95);
        ellipsePath(cr, cx, L.lips.y + 55, 52, 32);
        // The blush fades from 0.8 to fully clear at radius 55. The ellipse around it is 52 by 32,
        // so the fade runs nearly to its end sideways but is cut earlier above and below.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, L.lips.y + 55, 5, cx, L.lips.y + 55, 55);
        cairo_pattern_add_color_stop_rgba(p, 0, L.cheek.r, L.cheek.g, L.cheek.b, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, L.cheek.r, L.cheek.g, L.cheek.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context holds its own reference to a pattern set as source, so the local one can be
        // released here; otherwise each cheek would leak a pattern.
        cairo_pattern_destroy(p);
    }
    for (const P& n : L.nostrils) {
        ellipsePath(cr, n.x, n.y, 11, 8);
        setColor(cr, darker(L.outline, 0.2));
        cairo_fill(cr);
    }
}

// Builds a different hairstyle per character, hung from the top of the head ellipse so that it
// moves with the head's position and size. The two boys take their horizontal position from the
// hair's rest point, the girls from the head's centre.
void paintHair(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    Rgb o = darker(L.hairColor, 0.45);
    auto curl = [&](double x, double y, double r, double rot) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rot);
        cairo_move_to(cr, -r * 0.6, -r);
        cairo_curve_to(cr, -r * 1.2, r * 0.8, r * 1.2, r * 1.6, r * 0.9, r * 0.1);
        cairo_curve_to(cr, r * 0.7, -r * 0.5, r * 0.1, -r * 0.3, r * 0.2, r * 0.3);
        // Cairo's current path is not part of the saved state. The curl built in moved and turned
        // coordinates therefore survives this restore and is stroked afterwards in plain layout
        // units.
        cairo_restore(cr);
        setColor(cr, o);
        // 26 under 14 leaves an edge of 6 units on each side of the strand.
        cairo_set_line_width(cr, 26);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColor(cr, L.hairColor);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
    };
    double top = L.head.y + L.headRy;
    switch (ch) {
        case 1:
            curl(L.hair.x - 40, top + 20, 34, 0.3);
            curl(L.hair.x + 5, top + 38, 40, -0.1);
            curl(L.hair.x + 55, top + 18, 32, -0.5);
            break;
        case 3: {
            // Fringe over the forehead and a ponytail behind the ear.
            cairo_move_to(cr, L.head.x - 40, top - 30);
            cairo_curve_to(cr, L.head.x + 20, top + 60, L.head.x + 200, top + 40, L.head.x + 240, top - 130);
            cairo_curve_to(cr, L.head.x + 190, top - 70, L.head.x + 150, top - 90, L.head.x + 120, top - 60);
            cairo_curve_to(cr, L.head.x + 100, top - 100, L.head.x + 60, top - 90, L.head.x + 40, top - 60);
            cairo_curve_to(cr, L.head.x + 20, top - 80, L.head.x - 10, top - 70, L.head.x - 40, top - 30);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, L.hairColor, 8, top + 60, top - 130);
            cairo_move_to(cr, L.head.x + 225, top - 120);
            cairo_curve_to(cr, L.head.x + 360, top - 110, L.head.x + 400, top - 330, L.head.x + 330, top - 420);
            cairo_curve_to(cr, L.head.x + 350, top - 320, L.head.x + 300, top - 220, L.head.x + 235, top - 200);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, L.hairColor, 8, top - 100, top - 420);
            break;
        }
        case 2:
            curl(L.head.x - 20, top + 15, 36, 0.2);
            for (int s = -1; s <= 1; s += 2) {
                double x = L.head.x + s * (L.headRx + 10), y = L.head.y + 120;
                // Adding s to the seed gives the two bunches different outlines: 82 on the left
                // and 84 on the right for character 2. The hair tie is then set 40 units back
                // towards the head, hence x - s * 40.
                blobPath(cr, x, y, 62, 58, 77u + ch * 3 + s, 0.16, 10);
                fillOutlinedSoft(cr, L.hairColor, 8, y + 60, y - 60);
                ellipsePath(cr, x - s * 40, y - 30, 18, 18);
                fillOutlined(cr, L.accent, 6, nullptr);
            }
            break;
        case 4: {
            double x = L.hair.x;
            cairo_move_to(cr, x - 80, top - 30);
            cairo_line_to(cr, x - 70, top + 60);
            cairo_line_to(cr, x - 30, top + 10);
            cairo_line_to(cr, x, top + 85);
            cairo_line_to(cr, x + 30, top + 12);
            cairo_line_to(cr, x + 80, top + 55);
            cairo_line_to(cr, x + 75, top - 30);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, L.hairColor, 8, top + 85, top - 30);
            break;
        }
    }
}

// Draws a ring around each eye and the bridge between them. It needs two distinct eye positions,
// which only frogs have; for an elephant eyeWhite returns the same point for both sides.
void gogglesRims(cairo_t* cr, const Look& L) {
    for (bool left : {true, false}) {
        P w = eyeWhite(L, left);
        // The ring's centre line is 22 units outside the eye's radius and its widest stroke is 26,
        // so its inner edge stays 9 units clear of the white.
        ellipsePath(cr, w.x, w.y + 2, L.eyeRx + 22, L.eyeRy + 22);
        setColor(cr, darker(L.accent, 0.35));
        cairo_set_line_width(cr, 26);
        cairo_stroke(cr);
        ellipsePath(cr, w.x, w.y + 2, L.eyeRx + 22, L.eyeRy + 22);
        setColor(cr, L.accent);
        cairo_set_line_width(cr, 16);
        cairo_stroke(cr);
        // Glint on the rim.
        cairo_arc(cr, w.x, w.y + 2, L.eyeRx + 22, 0.35 * M_PI, 0.6 * M_PI);
        setColor(cr, hex(0xffffff, 0.7));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    // The bridge leaves the left ring on its right side and meets the right ring on its left side,
    // with both control points 40 units above the midpoint so that it arches over the nose.
    P a = eyeWhite(L, true), b = eyeWhite(L, false);
    cairo_move_to(cr, a.x + L.eyeRx + 28, a.y + 10);
    cairo_curve_to(cr, (a.x + b.x) / 2 - 20, (a.y + b.y) / 2 + 40, (a.x + b.x) / 2 + 20, (a.y + b.y) / 2 + 40,
                   b.x - L.eyeRx - 28, b.y + 10);
    setColor(cr, darker(L.accent, 0.35));
    cairo_set_line_width(cr, 20);
    cairo_stroke_preserve(cr);
    setColor(cr, L.accent);
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
}

// The first headgear part means something different per character: pushed-up goggles for 1, the
// bow for 3 and the goggles' strap for the frogs, whose lens rims are painted separately by
// paintGear2.
void paintGear1(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    if (ch == 1) {
        // Swim goggles pushed up onto the forehead, strap round the back of the head.
        double y = L.whiteR.y + L.eyeRy + 80;
        cairo_move_to(cr, L.head.x - 150, y - 50);
        cairo_curve_to(cr, L.head.x - 60, y + 20, L.head.x + 180, y + 20, L.head.x + 250, y - 90);
        setColor(cr, darker(L.accent, 0.4));
        cairo_set_line_width(cr, 24);
        cairo_stroke_preserve(cr);
        setColor(cr, L.accent);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        // Two lenses 95 units apart, each 88 wide, so 7 units stay between them before outlines.
        // The right one sits directly above the visible eye.
        for (double x : {L.whiteR.x - 95, L.whiteR.x}) {
            ellipsePath(cr, x, y, 44, 34);
            fillOutlined(cr, hex(0x9ee7ff, 0.9), 10, &L.accent);
            glossHighlight(cr, x - 12, y + 10, 18, 10, 0.9);
        }
        return;
    }
    if (ch == 3) {
        // The bow sits on top of the head, behind the fringe's right side.
        double x = L.head.x + 105, y = L.head.y + L.headRy + 5;
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + s * 40, y + 90, x + s * 110, y + 70, x + s * 105, y);
            cairo_curve_to(cr, x + s * 110, y - 70, x + s * 40, y - 90, x, y);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, L.accent, 8, y + 80, y - 80);
        }
        ellipsePath(cr, x, y, 30, 34);
        fillOutlined(cr, darker(L.accent, 0.1), 8, nullptr);
        // Six white spots, even k on the left loop and odd k on the right, in three rows through k
        // / 2 - 1 = -1, 0, 1. k = 0 lands at (x - 72, y - 35) and k = 5 at (x + 72, y + 35).
        for (int k = 0; k < 6; ++k) {
            ellipsePath(cr, x + (k % 2 ? 60 : -60) + (k / 2 - 1) * 12, y + (k / 2 - 1) * 35, 8, 8);
            setColor(cr, hex(0xffffff, 0.85));
            cairo_fill(cr);
        }
        return;
    }
    // Frogs: the strap on both sides of the head.
    for (bool left : {true, false}) {
        P w = eyeWhite(L, left);
        double s = left ? -1 : 1;
        // The strap starts 30 units outside the eye's edge and ends just past the side of the
        // head. For character 2's left side that is from 234 - 64 - 30 = 140 to 370 - 275 - 20 =
        // 75.
        double x0 = w.x + s * (L.eyeRx + 30);
        double x1 = left ? L.head.x - L.headRx - 20 : L.head.x + L.headRx + 5;
        cairo_move_to(cr, x0, w.y);
        cairo_curve_to(cr, (x0 + x1) / 2, w.y - 10, x1 - s * 10, w.y - 40, x1, w.y - 70);
        setColor(cr, darker(L.accent, 0.4));
        cairo_set_line_width(cr, 28);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColor(cr, lighter(L.accent, 0.15));
        cairo_set_line_width(cr, 17);
        cairo_stroke(cr);
    }
}

// The second gear part is a bow tie for character 1 and the goggles' rims for the frogs. Character
// 3 has none: nothing is drawn, and paintCharacter does not ask for it.
void paintGear2(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    if (ch == 1) {
        // Bow tie under the chin.
        double x = L.head.x - 20, y = L.head.y - L.headRy - 5;
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + s * 75, y + 42);
            cairo_curve_to(cr, x + s * 85, y + 10, x + s * 85, y - 10, x + s * 75, y - 42);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xe63946), 7, y + 42, y - 42);
        }
        ellipsePath(cr, x, y, 20, 22);
        fillOutlined(cr, hex(0xc1121f), 7, nullptr);
        return;
    }
    if (L.frog) gogglesRims(cr, L);
}

// Draws the nurse cap for character 2 and passes character 3 on to the bow in paintGear1. For 1
// and 4 it leaves the surface untouched.
void paintCap(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    if (ch == 3) {
        paintGear1(cr, 3);  // character 3's headgear is the bow ("char3_cap.png")
        return;
    }
    if (ch != 2) return;
    double x = L.cap.x, y = L.cap.y;
    cairo_move_to(cr, x - 110, y - 40);
    cairo_curve_to(cr, x - 100, y + 30, x - 60, y + 55, x, y + 60);
    cairo_curve_to(cr, x + 60, y + 55, x + 100, y + 30, x + 110, y - 40);
    cairo_curve_to(cr, x + 40, y - 20, x - 40, y - 20, x - 110, y - 40);
    cairo_close_path(cr);
    fillOutlinedSoft(cr, hex(0xffffff), 8, y + 60, y - 40);
    roundRectPath(cr, x - 10, y - 20, 20, 64, 4);
    roundRectPath(cr, x - 32, y + 2, 64, 20, 4);
    fillOutlined(cr, hex(0xe63946), 0);
}

// The ear is drawn up and to the right of its rest point, not around it, which goes with the
// anchor of 0.2, 0.2 that partPlacement gives this part. Moving the centre offsets without the
// anchor would shift the ear against the head.
void paintEar1(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    P e = L.ear1;
    if (!L.frog) {
        // A big floppy elephant ear reaching up and back from its anchor.
        double cx = e.x + 85, cy = e.y + 105;
        // The outer ear and its inner patch use separate seeds, so their uneven edges do not run
        // parallel, and adding `ch` gives each elephant a shape of its own.
        blobPath(cr, cx, cy, 105, 140, 900u + ch, 0.08, 8);
        fillOutlinedSoft(cr, L.skin, kLine, cy + 140, cy - 140);
        blobPath(cr, cx + 8, cy - 5, 70, 100, 910u + ch, 0.08, 8);
        setColor(cr, withAlpha(L.inner, 0.9));
        cairo_fill(cr);
        ellipsePath(cr, e.x + 60, e.y + 85, 18, 22);
        setColor(cr, withAlpha(darker(L.inner, 0.3), 0.8));
        cairo_fill(cr);
        return;
    }
    double cx = e.x + 60, cy = e.y + 68;
    ellipsePath(cr, cx, cy, 62, 74);
    fillOutlinedSoft(cr, L.skin, kLine, cy + 74, cy - 74);
    ellipsePath(cr, cx + 4, cy - 2, 38, 48);
    setColor(cr, withAlpha(L.inner, 0.9));
    cairo_fill(cr);
    ellipsePath(cr, cx, cy - 4, 14, 18);
    setColor(cr, withAlpha(darker(L.inner, 0.35), 0.8));
    cairo_fill(cr);
}

// The gradient runs from the top of the eye to the bottom, so the white turns slightly blue-grey
// towards its lower edge. The fill keeps the path for the outline stroke.
void paintWhite(cairo_t* cr, int ch, bool left) {
    const Look& L = look(ch);
    P w = eyeWhite(L, left);
    ellipsePath(cr, w.x, w.y, L.eyeRx, L.eyeRy);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, w.y + L.eyeRy, 0, w.y - L.eyeRy);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 0.97, 0.97, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.84, 0.87, 0.93);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, L.outline);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
}

// Stacks iris, pupil and two glints around the ball's own rest point. That point differs from the
// centre of the white, so the gaze comes from the table and not from this code.
void paintBall(cairo_t* cr, int ch, bool left) {
    const Look& L = look(ch);
    P b = eyeBall(L, left);
    Rgb iris = L.frog ? hex(0x6b3e26) : hex(0x2d4f8f);
    ellipsePath(cr, b.x, b.y, L.pupilR, L.pupilR * 1.1);
    fillOutlined(cr, iris, 0);
    ellipsePath(cr, b.x, b.y - 2, L.pupilR * 0.62, L.pupilR * 0.7);
    fillOutlined(cr, hex(0x141414), 0);
    ellipsePath(cr, b.x - L.pupilR * 0.35, b.y + L.pupilR * 0.4, L.pupilR * 0.3, L.pupilR * 0.3);
    ellipsePath(cr, b.x + L.pupilR * 0.35, b.y - L.pupilR * 0.35, L.pupilR * 0.14, L.pupilR * 0.14);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

// Eyelid frames: 1 wide open .. 5 the resting lid, 6..10 closing to shut, 11 happy arcs, 12 sleepy,
// 13..15 squeezed shut (drawn whole, the stage hides the white and the ball then), 16 a raised,
// slanted doubtful lid.
void paintLid(cairo_t* cr, int ch, bool left, int frame) {
    const Look& L = look(ch);
    P w = eyeWhite(L, left);
    // The lid reaches 5 units beyond the white, enough to cover the outer 3.5 units of the white's
    // 7-wide outline when it closes.
    double rx = L.eyeRx + 5, ry = L.eyeRy + 5;
    Rgb lid = L.frog ? darker(L.skin, 0.05) : darker(L.skin, 0.04);
    // Share of the eye's height the lid covers, indexed by frame; entry 0 is a filler because
    // frames start at 1. Frames 10, 11 and 13 to 15 cover it completely.
    static const double cover[17] = {0, 0.0, 0.03, 0.06, 0.09, 0.12, 0.3, 0.48, 0.66, 0.84, 1.0,
                                     1.0, 0.6, 1.0, 1.0, 1.0, 0.45};
    double c = cover[std::clamp(frame, 1, 16)];
    bool closedLook = frame >= 10 && frame != 12 && frame != 16;
    // Runs from the top of the eye at c = 0 to its bottom at c = 1. Character 2's left eye has w.y
    // = 661 and ry = 71, so frame 6 with c = 0.3 gives 732 - 142 * 0.3 = 689.4.
    double edge = w.y + ry - 2 * ry * c;  // y of the lid's lower edge
    // The edge is raised by tilt at its right end and lowered by tilt at its left. The opposite
    // signs mirror the two eyes: in each, the end near the nose drops by 28 and the outer end
    // rises.
    double tilt = frame == 16 ? (left ? -28 : 28) : 0;

    // Clipping to the eye's ellipse lets the lid be a simple shape that overshoots on the top and
    // sides; only its lower edge needs to be exact. The clip is lifted before the lashes, which
    // reach outside the ellipse.
    cairo_save(cr);
    ellipsePath(cr, w.x, w.y, rx, ry);
    cairo_clip(cr);
    if (c > 0) {
        cairo_move_to(cr, w.x - rx - 10, w.y + ry + 20);
        cairo_line_to(cr, w.x + rx + 10, w.y + ry + 20);
        cairo_line_to(cr, w.x + rx + 10, edge + tilt);
        cairo_curve_to(cr, w.x + rx * 0.5, edge - 14 + tilt * 0.5, w.x - rx * 0.5, edge - 14 - tilt * 0.5,
                       w.x - rx - 10, edge - tilt);
        cairo_close_path(cr);
        fillSoftUp(cr, lid, w.y + ry, edge);
        cairo_new_path(cr);
    }
    cairo_restore(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Rgb lash = darker(L.outline, 0.35);
    if (closedLook) {
        ellipsePath(cr, w.x, w.y, rx, ry);
        setColor(cr, L.outline);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // The line of a closed eye sits slightly below the middle. Frame 10 sags downwards from
        // its ends, frame 11 arches upwards.
        double y = w.y - ry * 0.15;
        if (frame == 10) {
            cairo_move_to(cr, w.x - rx * 0.8, y + 6);
            cairo_curve_to(cr, w.x - rx * 0.3, y - 22, w.x + rx * 0.3, y - 22, w.x + rx * 0.8, y + 6);
        } else if (frame == 11) {
            cairo_move_to(cr, w.x - rx * 0.75, y - 12);
            cairo_curve_to(cr, w.x - rx * 0.3, y + 26, w.x + rx * 0.3, y + 26, w.x + rx * 0.75, y - 12);
        } else {
            // Squeezed: a chevron pointing to the nose, tighter in each frame.
            double s = left ? 1 : -1;
            // Half the chevron's height as a share of ry: frame 13 is the widest at 0.45, frame 14
            // the tightest at 0.3 and frame 15 lies between them at 0.38. Here s points towards
            // the nose, the reverse of its use for the lashes below.
            double open = frame == 13 ? 0.45 : frame == 14 ? 0.3 : 0.38;
            cairo_move_to(cr, w.x - s * rx * 0.7, y + ry * open);
            cairo_line_to(cr, w.x + s * rx * 0.55, y);
            cairo_line_to(cr, w.x - s * rx * 0.7, y - ry * open);
        }
        setColor(cr, lash);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        if (frame == 15) {
            // A little tear.
            double tx = w.x + (left ? -rx * 0.6 : rx * 0.6), ty = w.y - ry * 0.9;
            cairo_move_to(cr, tx, ty + 18);
            cairo_curve_to(cr, tx - 14, ty - 2, tx - 10, ty - 16, tx, ty - 16);
            cairo_curve_to(cr, tx + 10, ty - 16, tx + 14, ty - 2, tx, ty + 18);
            fillOutlined(cr, hex(0x7fd3ff), 3, nullptr);
        }
        return;
    }
    // Lash line along the lid's edge (or the top of the eye when wide open), with three lashes.
    double e = c > 0 ? edge : w.y + ry - 2;
    // With no lid to follow, the ends drop by 18 units so that the line bends with the top of the
    // round eye. Otherwise it runs along the lid's edge, including its tilt.
    cairo_move_to(cr, w.x - rx * 0.95, e - tilt - (c > 0 ? 0 : 18));
    cairo_curve_to(cr, w.x - rx * 0.5, e - 14 - tilt * 0.5, w.x + rx * 0.5, e - 14 + tilt * 0.5, w.x + rx * 0.95,
                   e + tilt - (c > 0 ? 0 : 18));
    setColor(cr, lash);
    cairo_set_line_width(cr, c > 0 ? 9 : 6);
    cairo_stroke(cr);
    // Separate lashes go to the elephants and to frog 2; frog 4 keeps just the lash line.
    if (!L.frog || ch == 2) {
        double s = left ? -1 : 1;
        for (int k = 0; k < 3; ++k) {
            // The lashes sit at 0.35, 0.60 and 0.85 of the radius on the outer side. The same
            // fractions scale the tilt in y, so on the slanted frame they stay on the lid's edge.
            double x = w.x + s * (rx * (0.35 + 0.25 * k));
            double y = e - 8 + (k * 6) - (c > 0 ? 0 : 12) + s * tilt * (0.35 + 0.25 * k);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + s * 16, y + 14);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }
    }
}

// One mouth expression, independent of the character until paintLips scales it by mouthHalf.
// Curve, teeth and tongue count only for shape 0, where open above 0 selects the open mouth. Shape
// 1 also reads open; shapes 2 to 4 use the width alone.
struct Mouth {
    double curve;   // + smile, - frown (layout units the corners rise)
    double open;    // height of the open mouth
    double width;   // fraction of the character's mouth width
    bool teeth, tongue;
    int shape;      // 0 normal, 1 round "o", 2 wavy, 3 sideways, 4 pout
};

// Values follow the struct's field order. Frame 0 and other unlisted numbers fall to the default,
// a mild closed smile, so a frame number without a case still yields a mouth.
Mouth mouthFor(int frame) {
    switch (frame) {
        case 1: return {18, 0, 0.7, false, false, 0};
        case 2: return {0, 44, 0.35, false, false, 1};
        case 3: return {30, 0, 1.0, false, false, 0};
        case 4: return {22, 30, 0.8, false, true, 0};
        case 5: return {-26, 0, 0.75, false, false, 0};
        case 6: return {0, 30, 0.25, false, false, 1};
        case 7: return {0, 0, 0.6, false, false, 0};
        case 8: return {0, 0, 0.75, false, false, 2};
        case 9: return {28, 36, 0.95, true, false, 0};
        case 10: return {0, 0, 0.3, false, false, 4};
        case 11: return {0, 0, 0.7, false, false, 3};
        case 12: return {10, 0, 0.55, false, false, 0};
        case 13: return {-12, 44, 0.8, true, false, 0};
        case 14: return {24, 18, 0.8, false, true, 0};
        case 15: return {30, 30, 0.9, false, true, 0};
        case 16: return {34, 44, 1.0, true, true, 0};
        case 17: return {38, 58, 1.05, true, true, 0};
        default: return {20, 0, 0.7, false, false, 0};
    }
}

// Turns a frame into a mouth through mouthFor and picks the drawing by shape, then by whether the
// mouth is open. Foam is laid over whichever shape was drawn.
void paintLips(cairo_t* cr, int ch, int frame, bool foam) {
    const Look& L = look(ch);
    Mouth m = mouthFor(frame);
    double cx = L.lips.x, cy = L.lips.y;
    // Half the mouth's width in layout units: frame 9 on character 1 gives 80 * 0.95 = 76.
    double hw = L.mouthHalf * m.width;
    Rgb lipLine = hex(0x7a2436);
    Rgb inside = hex(0x8e2b3f);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (m.shape == 1) {
        ellipsePath(cr, cx, cy, hw, m.open * 0.6);
        fillOutlined(cr, inside, 8, &lipLine);
        ellipsePath(cr, cx, cy - m.open * 0.25, hw * 0.55, m.open * 0.22);
        setColor(cr, hex(0xff7f9a));
        cairo_fill(cr);
    } else if (m.shape == 2 || m.shape == 3) {
        cairo_move_to(cr, cx - hw, cy + (m.shape == 3 ? -12 : 0));
        if (m.shape == 2) {
            cairo_curve_to(cr, cx - hw * 0.6, cy + 18, cx - hw * 0.3, cy + 18, cx, cy);
            cairo_curve_to(cr, cx + hw * 0.3, cy - 18, cx + hw * 0.6, cy - 18, cx + hw, cy);
        } else {
            cairo_curve_to(cr, cx - hw * 0.3, cy - 8, cx + hw * 0.2, cy + 10, cx + hw, cy + 24);
        }
        setColor(cr, lipLine);
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
    } else if (m.shape == 4) {
        ellipsePath(cr, cx, cy, hw, 20);
        fillOutlined(cr, hex(0xff6f8a), 7, &lipLine);
        strokeLine(cr, cx - hw * 0.6, cy, cx + hw * 0.6, cy, 5, lipLine);
    } else if (m.open <= 0) {
        // The ends rise by curve while the control points sink by 0.6 of it. With curve = 30 the
        // ends are at cy + 30 and the middle at cy + 0.25 * 30 - 0.75 * 18 = cy - 6. A negative
        // curve turns the same line into a frown.
        cairo_move_to(cr, cx - hw, cy + m.curve);
        cairo_curve_to(cr, cx - hw * 0.4, cy - m.curve * 0.6, cx + hw * 0.4, cy - m.curve * 0.6, cx + hw,
                       cy + m.curve);
        setColor(cr, lipLine);
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
        // Dimples at the corners.
        for (int s = -1; s <= 1; s += 2) {
            double x = cx + s * hw, y = cy + m.curve;
            cairo_move_to(cr, x - s * 4, y + 10);
            cairo_line_to(cr, x + s * 8, y - 8);
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
        }
    } else {
        // Open mouth: upper edge follows the smile, lower edge sags by `open`.
        double up = cy + m.curve * 0.5;
        cairo_move_to(cr, cx - hw, cy + m.curve);
        cairo_curve_to(cr, cx - hw * 0.4, up - m.curve * 0.6, cx + hw * 0.4, up - m.curve * 0.6, cx + hw,
                       cy + m.curve);
        // The lower edge runs back to the start with both control points at cy - open, so it hangs
        // about three quarters of that far. Frame 17 has its lowest middle at 0.25 * 38 - 0.75 *
        // 58 = -34 from cy.
        cairo_curve_to(cr, cx + hw * 0.7, cy - m.open, cx - hw * 0.7, cy - m.open, cx - hw, cy + m.curve);
        cairo_close_path(cr);
        // The shape is used three times, as fill, as clip for tongue and teeth, and as outline,
        // and the fill consumes the path. The copy is freed once the outline is drawn.
        cairo_path_t* shape = cairo_copy_path(cr);
        setColor(cr, inside);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_append_path(cr, shape);
        cairo_clip(cr);
        if (m.tongue) {
            ellipsePath(cr, cx + hw * 0.15, cy - m.open * 0.85, hw * 0.5, m.open * 0.55 + 6);
            setColor(cr, hex(0xff7f9a));
            cairo_fill(cr);
        }
        if (m.teeth) {
            roundRectPath(cr, cx - hw * 0.7, cy + m.curve * 0.2 - 14, hw * 1.4, 26, 6);
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
            strokeLine(cr, cx, cy + m.curve * 0.2 - 14, cx, cy + m.curve * 0.2 + 10, 3, hex(0xd8d8e0));
        }
        // The clip has to go before the outline, or the outer half of the line would be cut away.
        // Drawing the outline last also covers the cut edges of teeth and tongue.
        cairo_restore(cr);
        cairo_append_path(cr, shape);
        setColor(cr, lipLine);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        cairo_path_destroy(shape);
    }
    if (foam) {
        // Bubbles are scattered around the lips in an oval. Their centres reach at most 1.15 *
        // mouthHalf sideways and their radius stays below about 22, so with mouthHalf = 100 they
        // end near 137, inside the half width of 145 that partPlacement reserves.
        Rng rng(500u + ch);
        for (int k = 0; k < 16; ++k) {
            double a = rng.range(0, 2 * M_PI);
            double x = cx + std::cos(a) * rng.range(0.3, 1.15) * L.mouthHalf;
            double y = cy + std::sin(a) * rng.range(0.3, 1.0) * 45;
            double r = rng.range(10, 22);
            ellipsePath(cr, x, y, r, r);
            fillOutlined(cr, hex(0xffffff, 0.95), 3, hex(0x9fd8f5));
            glossHighlight(cr, x - r * 0.3, y + r * 0.3, r * 0.35, r * 0.35, 0.9);
        }
    }
}

void paintLipsDirt(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    Rng rng(700u + ch);
    for (int k = 0; k < 11; ++k) {
        double x = L.lips.x + rng.range(-1.1, 1.1) * L.mouthHalf;
        double y = L.lips.y + rng.range(-45, 40);
        // The seed leaves 20 numbers per character and k stops at 10, so no two characters share a
        // blob shape: 730 to 740 for character 1, 750 to 760 for character 2.
        blobPath(cr, x, y, rng.range(12, 24), rng.range(9, 18), 710u + ch * 20 + k, 0.3, 7);
        setColor(cr, k % 3 ? hex(0xc9a227, 0.85) : hex(0x8a6a2a, 0.85));
        cairo_fill(cr);
    }
}

void paintDirtMask(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    // Mud splotches over forehead and cheeks, leaving eyes and mouth clear enough to read the face.
    Rng rng(800u + ch);
    struct Spot {
        double dx, dy, rx, ry;
    };
    // Offsets from the head's centre and radii, shared by the four characters. The places are
    // fixed so that the face stays readable; only the outlines and crumbs vary.
    const Spot spots[] = {{-170, 120, 80, 60}, {-40, 150, 90, 55},  {120, 130, 70, 50}, {-200, -20, 75, 70},
                          {190, -40, 70, 65},  {-90, -120, 85, 50}, {90, -130, 80, 45}, {0, 40, 40, 35},
                          {-230, 60, 40, 40},  {230, 60, 45, 40}};
    for (const Spot& s : spots) {
        double x = L.head.x + s.dx, y = L.head.y + s.dy;
        // Blob seeds and crumbs draw from one generator in sequence, so inserting or removing a
        // spot changes the look of each spot after it.
        blobPath(cr, x, y, s.rx, s.ry, uint32_t(rng.next()), 0.28, 9);
        setColor(cr, hex(0x7a5230, 0.78));
        cairo_fill(cr);
        for (int k = 0; k < 3; ++k) {
            // The factor 0.6 keeps the crumbs' centres within 60 percent of the spot's radii in
            // each direction, so they gather on the mud and not around it.
            ellipsePath(cr, x + rng.range(-s.rx, s.rx) * 0.6, y + rng.range(-s.ry, s.ry) * 0.6, rng.range(6, 14),
                        rng.range(5, 11));
            setColor(cr, hex(0x5a3a1e, 0.8));
            cairo_fill(cr);
        }
    }
}

}  // namespace

// Tells where a part's image is anchored and at what scale. The defaults of Placement stand unless
// a case changes them: anchor in the middle, one unit per pixel and a size fitted to the ink. The
// point must be the one the matching painter draws around, since the painters take no offset.
Placement partPlacement(int ch, Part part) {
    const Look& L = look(ch);
    Placement p;
    auto at = [&](P q) {
        p.px = q.x;
        p.py = q.y;
    };
    // For parts scaled by the uniform u. The window squeezes the canvas by 320/768 across but
    // 480/1024 down, so one pixel covers 1.0625 layout units in x and about 0.944 in y.
    auto uScaled = [&]() {
        p.kx = kUx;
        p.ky = kUy;
    };
    switch (part) {
        case Part::Body: at(L.body); break;
        case Part::Ear1:
            at(L.ear1);
            p.ax = p.ay = 0.2;
            break;
        case Part::Face: at(L.face); break;
        case Part::FaceOverlay: at(L.overlay); break;
        case Part::Hair: at(L.hair); break;
        case Part::WhiteL:
        case Part::WhiteR:
            at(eyeWhite(L, part == Part::WhiteL));
            uScaled();
            break;
        case Part::BallL:
        case Part::BallR:
            at(eyeBall(L, part == Part::BallL));
            uScaled();
            break;
        case Part::LidL:
        case Part::LidR: {
            // Every frame gets the same box, so frame swaps never shift the lid.
            bool left = part == Part::LidL;
            P lid = eyeLid(L, left), w = eyeWhite(L, left);
            at(lid);
            uScaled();
            // The box is centred on the lid's anchor, not on the eye, so it must reach the eye's
            // far side: their distance, plus the radius, plus 50 for lashes and outline. Character
            // 4's left lid gives |194 - 177| + 62 + 50 = 129, hence ceil(258 / 1.0625) = 243
            // pixels.
            double hx = std::abs(lid.x - w.x) + L.eyeRx + 50, hy = std::abs(lid.y - w.y) + L.eyeRy + 50;
            p.w = int(std::ceil(2 * hx / kUx));
            p.h = int(std::ceil(2 * hy / kUy));
            break;
        }
        // Character 3's first gear is the bow, the same drawing paintCap produces, so it takes the
        // cap's point.
        case Part::Gear1: at(ch == 3 ? L.cap : L.gear1); break;
        case Part::Gear2: at(L.gear2); break;
        case Part::Cap: at(L.cap); break;
        case Part::Lips:
        case Part::BrushLips:
            at(L.lips);
            uScaled();
            // A fixed size for the lip frames and the brushing image, so that swapping them does
            // not move the mouth. It has to hold the widest mouth, 1.05 of mouthHalf, and the foam
            // at 1.15. With mouthHalf = 100 the width is ceil(290 / 1.0625) = 273 pixels.
            p.w = int(std::ceil(2 * (L.mouthHalf * 1.15 + 30) / kUx));
            p.h = int(std::ceil(2 * 85 / kUy));
            break;
        case Part::LipsDirt: at(L.lips); break;
        case Part::DirtMask: {
            static const P mask[4] = {{249, 540}, {351, 550}, {255, 508}, {328, 545}};
            at(mask[std::clamp(ch, 1, 4) - 1]);
            p.kx = p.ky = 0.95;
            break;
        }
    }
    return p;
}

// The one entry to the part painters. They set line caps, widths, fill rules and clips freely, and
// the save and restore here keep those settings from reaching the next part. The frame matters
// only for lids and lips; other parts ignore it.
void paintPart(cairo_t* cr, int ch, Part part, int frame) {
    cairo_save(cr);
    switch (part) {
        case Part::Body: paintBody(cr, ch); break;
        case Part::Ear1: paintEar1(cr, ch); break;
        case Part::Face: paintFace(cr, ch); break;
        case Part::FaceOverlay: paintFaceOverlay(cr, ch); break;
        case Part::Hair: paintHair(cr, ch); break;
        case Part::WhiteL: paintWhite(cr, ch, true); break;
        case Part::WhiteR: paintWhite(cr, ch, false); break;
        case Part::BallL: paintBall(cr, ch, true); break;
        case Part::BallR: paintBall(cr, ch, false); break;
        case Part::LidL: paintLid(cr, ch, true, frame); break;
        case Part::LidR: paintLid(cr, ch, false, frame); break;
        case Part::Gear1: paintGear1(cr, ch); break;
        case Part::Gear2: paintGear2(cr, ch); break;
        case Part::Cap: paintCap(cr, ch); break;
        case Part::Lips: paintLips(cr, ch, frame, false); break;
        // The brushing mouth has no frames of its own: it is lip frame 14 with foam on top.
        case Part::BrushLips: paintLips(cr, ch, 14, true); break;
        case Part::LipsDirt: paintLipsDirt(cr, ch); break;
        case Part::DirtMask: paintDirtMask(cr, ch); break;
    }
    cairo_restore(cr);
}

namespace {
// Each part is drawn in a group of its own, as its own image would be, so a part that erases
// within itself (the elephants' face ring) leaves the parts below it alone.
void paintLayered(cairo_t* cr, int ch, Part part, int frame) {
    cairo_push_group(cr);
    paintPart(cr, ch, part, frame);
    // Turns the finished group into the source, so the paint below lays the part over the figure
    // as one image.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}
}  // namespace

// Paints a whole figure onto cr in layout units; the caller sets scale and flip. The order of the
// calls is the stacking order, and it differs between frogs and elephants because their heads sit
// on different layers.
void paintCharacter(cairo_t* cr, int ch, const CharacterPose& pose) {
    const Look& L = look(ch);
    // Measuring runs on an unbounded recording surface, where groups would have no extent.
    bool measuring = cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_RECORDING;
    // Shadows the function of the same name so that the calls below read alike in both modes. The
    // context argument is ignored in favour of the captured cr, and the function itself needs its
    // namespace prefix here because the plain name already means this lambda.
    auto paintPart = [cr, measuring](cairo_t*, int c, Part p, int f) {
        if (measuring)
            assetgen::paintPart(cr, c, p, f);
        else
            paintLayered(cr, c, p, f);
    };
    // Body layer (with the elephants' lips above the body), face layer, hair layer, front layer.
    paintPart(cr, ch, Part::Body, 0);
    // An elephant's mouth can go below the face because that layer is nearly clear over it. A
    // frog's face is the solid head and would hide the lips, so they follow it in the branch
    // below.
    if (!L.frog) paintPart(cr, ch, Part::Lips, pose.lipFrame);
    paintPart(cr, ch, Part::Face, 0);
    if (L.frog) {
        // Only frogs show a left eye. Within an eye the order is white, ball, lid, so that the lid
        // can cover the ball.
        paintPart(cr, ch, Part::WhiteL, 0);
        paintPart(cr, ch, Part::BallL, 0);
        paintPart(cr, ch, Part::LidL, pose.lidFrame);
        paintPart(cr, ch, Part::Gear1, 0);
        paintPart(cr, ch, Part::Lips, pose.lipFrame);
        paintPart(cr, ch, Part::FaceOverlay, 0);
    } else if (ch == 1) {
        paintPart(cr, ch, Part::Gear1, 0);
    }
    paintPart(cr, ch, Part::Hair, 0);
    if (ch == 2 || ch == 3) paintPart(cr, ch, Part::Cap, 0);
    paintPart(cr, ch, Part::WhiteR, 0);
    paintPart(cr, ch, Part::BallR, 0);
    paintPart(cr, ch, Part::LidR, pose.lidFrame);
    // After both eyes, so that the frogs' goggle rims lie over the lids. Character 3 has no second
    // gear.
    if (ch != 3) paintPart(cr, ch, Part::Gear2, 0);
    paintPart(cr, ch, Part::Ear1, 0);
}

// Finds the box a character's ink covers by painting it onto a recording surface, which stores the
// drawing without pixels and needs no size in advance. The results are written through the four
// references.
void characterExtents(int ch, double& x0, double& y0, double& x1, double& y1) {
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(rec);
    paintCharacter(cr, ch, CharacterPose{});
    cairo_destroy(cr);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(rec, &x, &y, &w, &h);
    cairo_surface_destroy(rec);
    // Drawn without the y flip, so the extents are already in layout units.
    x0 = x;
    y0 = y;
    x1 = x + w;
    y1 = y + h;
}

// Placer for part rows: `i` is the character and the row's param the part's number. paintPartImage
// reads both the same way, so one row drives anchor and drawing together. A param that matches no
// case keeps the default placement and paints nothing.
Placement placePartImage(const ImageCtx& c) {
    Placement p = partPlacement(c.i, Part(c.row->param));
    return p;
}

// The frame is `j`, which is 0 when the name has just one number. A lid then clamps to frame 1 and
// the lips use mouthFor's default.
void paintPartImage(ImageCtx& c) { paintPart(c.cr, c.i, Part(c.row->param), c.j); }

void paintEar2Dirt(ImageCtx& c) {
    // One piece for every character, laid over ear 1 near its anchor (0.2, 0.2): grime smeared
    // over the lower lobe and rim of the ear, with crumbs of dirt. The ear opening above is left
    // clear, because stage 1's blue germs sit in it (about 30..160 above the anchor) under this
    // piece and must stay in sight. Layout units around the anchor, y up.
    cairo_t* cr = c.cr;
    // The anchor in pixels. Image rows count downwards, so 0.2 up from the bottom is 0.8 * h: for
    // a height of 200 that is row 160. X and Y then convert offsets with y up into pixels, since
    // this painter works in the image's own coordinates.
    const double ax = 0.2 * c.w, ay = 0.8 * c.h;
    auto X = [&](double x) { return ax + x; };
    auto Y = [&](double y) { return ay - y; };
    // A soft muddy smear: dense in the middle, fading out at its edges, so it reads as dirt on
    // skin and not as a sticker.
    auto smear = [&](double x, double y, double rx, double ry, uint32_t seed, double alpha) {
        blobPath(cr, X(x), Y(y), rx, ry, seed, 0.25, 9);
        // The radius follows the longer side, so the smear reaches its faintest tone only along
        // that axis. At 46 by 22 the short side ends about halfway through the fade and stays
        // denser.
        cairo_pattern_t* p = cairo_pattern_create_radial(X(x), Y(y), 0, X(x), Y(y), std::max(rx, ry));
        cairo_pattern_add_color_stop_rgba(p, 0, 0.45, 0.33, 0.18, alpha);
        cairo_pattern_add_color_stop_rgba(p, 0.7, 0.5, 0.38, 0.2, alpha * 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.42, 0.24, alpha * 0.35);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    smear(52, 10, 46, 22, 4242u, 0.85);
    smear(14, 22, 22, 16, 4243u, 0.75);
    smear(96, 18, 24, 15, 4244u, 0.7);
    // Grime along the rim on the outer side, below the opening.
    cairo_move_to(cr, X(6), Y(36));
    cairo_curve_to(cr, X(0), Y(16), X(12), Y(-10), X(44), Y(-14));
    cairo_set_source_rgba(cr, 0.4, 0.29, 0.15, 0.8);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Crumbs and specks.
    for (int k = 0; k < 14; ++k) {
        // These numbers come from the image's own generator in the context, not from a fixed seed
        // as in the smears, so their places depend on how the caller seeds it.
        double x = c.rng.range(-8, 112), y = c.rng.range(-14, 30);
        ellipsePath(cr, X(x), Y(y), c.rng.range(2.5, 6), c.rng.range(2, 5));
        setColor(cr, hex(k % 3 ? 0x5c4020 : 0x3d2a14, 0.9));
        cairo_fill(cr);
    }
    // A drip of wax running down from the opening's lower edge.
    cairo_move_to(cr, X(58), Y(30));
    cairo_curve_to(cr, X(66), Y(24), X(66), Y(8), X(60), Y(2));
    cairo_curve_to(cr, X(54), Y(8), X(52), Y(22), X(58), Y(30));
    fillOutlined(cr, hex(0xd4a03c), 2.5, hex(0x8a6420));
}

// Draws a full figure fitted into the image. The character is measured first and then painted
// through a transform that scales it evenly and turns layout y upwards.
void paintCharacterSprite(ImageCtx& c) {
    double x0, y0, x1, y1;
    characterExtents(c.i, x0, y0, x1, y1);
    // Stand the character on the bottom edge: crop away the part of the torso below the canvas.
    y0 = std::max(y0, -20.0);
    double pad = 10;
    // The smaller ratio wins, so the figure fits both ways without distortion. For a 300 x 400
    // image and a figure of 500 x 800 units: min(280 / 500, 380 / 800) = 0.475.
    double sc = std::min((c.w - 2 * pad) / (x1 - x0), (c.h - 2 * pad) / (y1 - y0));
    cairo_t* cr = c.cr;
    cairo_save(cr);
    // Cairo applies the last transform first. The figure's bottom centre moves to the origin, is
    // scaled and flipped, and then lands in the middle of the image, pad pixels above its lower
    // edge. Torso below y0 still paints into that pad until the image's edge cuts it off.
    cairo_translate(cr, c.w / 2.0, c.h - pad);
    cairo_scale(cr, sc, -sc);
    cairo_translate(cr, -(x0 + x1) / 2, -y0);
    CharacterPose pose;
    // A param of 0 means the row names no mouth and gets frame 15, an open smile. Frame 0 itself
    // therefore cannot be asked for.
    pose.lipFrame = c.row->param ? c.row->param : 15;
    paintCharacter(cr, c.i, pose);
    cairo_restore(cr);
}

}  // namespace assetgen
