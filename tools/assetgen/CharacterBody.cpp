// The patients' bodies and heads: torso and scrubs, face, face overlay and hair.
#include <algorithm>
#include <cmath>

#include "CharacterLook.h"

namespace assetgen::character {

namespace {

// Works in layout units with y upward, so `top` is the shoulder line and everything lower
// subtracts from it. `top` lies 30 units (40 for frogs) above the head's lower edge, so a head
// painted later hides the join. `ch` picks the print on the cloth.
void paintTorso(cairo_t* cr, int ch, const Look& L) {
    double cx = L.frog ? L.body.x - 30 : L.head.x - 10;
    double top = L.frog ? L.head.y - L.headRy + 40 : L.head.y - L.headRy + 30;
    double half = 190;
    // Shoulders and a little round belly; the canvas ends at y = 0, so the torso runs off it.
    cairo_move_to(cr, cx - half - 40, -80);
    cairo_curve_to(cr, cx - half - 30, top - 120, cx - half + 40, top, cx, top);
    cairo_curve_to(cr, cx + half - 40, top, cx + half + 30, top - 120, cx + half + 40, -80);
    cairo_close_path(cr);
    // cairo_stroke empties the current path, so the outline is copied here to serve as the clip
    // for the prints.
    cairo_path_t* torso = cairo_copy_path(cr);
    fillSoftUp(cr, L.cloth, top, -80);
    setColor(cr, darker(L.cloth, 0.4));
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    cairo_save(cr);
    // The prints may run past the torso's edge and are cut there. The restore further down must
    // come before the arms, which reach beyond the torso and would be cut too.
    cairo_append_path(cr, torso);
    cairo_clip(cr);
    if (ch == 1) {
        // Scrub top: V neck and a pocket with a red cross.
        cairo_move_to(cr, cx - 80, top + 10);
        // The V is left open: the fill closes it by itself, while the stroke draws only its two
        // slanting sides and no line across the neck.
        cairo_line_to(cr, cx, top - 110);
        cairo_line_to(cr, cx + 80, top + 10);
        setColor(cr, L.skin);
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
        // Dots go five to a row, 95 apart, with rows 90 apart and every second row shifted by 45.
        // For k = 7 the column is 2 and the row 1, which gives x = cx + 35 and y = top - 150. The
        // last row has four dots.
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
        ellipsePath(cr, cx + s * (half + 10), top - 190, 50, 120);
        fillOutlined(cr, L.skin, kLine, &L.outline);
        ellipsePath(cr, cx + s * (half + 10), top - 190, 50, 120);
        cairo_new_path(cr);
    }
}

}  // namespace

// The order is the stacking order: torso, head over the neck, shading, tusk, and the trunk last so
// that it passes over them.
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
    // The first curve runs down the outer edge to the point at lips.y - 90, the second comes back
    // up the inner edge, and closing the path adds the short root at lips.y + 40.
    cairo_curve_to(cr, L.lips.x + 120, L.lips.y - 20, L.lips.x + 100, L.lips.y - 70, L.lips.x + 60,
                   L.lips.y - 90);
    cairo_curve_to(cr, L.lips.x + 75, L.lips.y - 40, L.lips.x + 70, L.lips.y, L.lips.x + 60, L.lips.y + 40);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xfffbea), 6, &L.outline);
    // Raised trunk with wrinkles and a nostril at its tip.
    trunkPath(cr, L);
    // paintFace clears its ring along this same path with a width of 84 + kLine, so the two widths
    // must change together.
    strokeTube(cr, L.skin, L.outline, 84);
    // Wrinkles sit at t = 0.32, 0.44, 0.56, 0.68 and 0.80 along the cubic Bézier curve of the four
    // trunk points; x and y are the point on the curve at t.
    for (int k = 1; k <= 5; ++k) {
        double t = 0.2 + k * 0.12;
        double mt = 1 - t;
        const P* q = L.trunk;
        double x =
            mt * mt * mt * q[0].x + 3 * mt * mt * t * q[1].x + 3 * mt * t * t * q[2].x + t * t * t * q[3].x;
        double y =
            mt * mt * mt * q[0].y + 3 * mt * mt * t * q[1].y + 3 * mt * t * t * q[2].y + t * t * t * q[3].y;
        // The derivative of the curve gives its direction at t. Its length is divided out below,
        // so the trunk points must not make it zero at these values of t.
        double dx =
            3 * mt * mt * (q[1].x - q[0].x) + 6 * mt * t * (q[2].x - q[1].x) + 3 * t * t * (q[3].x - q[2].x);
        double dy =
            3 * mt * mt * (q[1].y - q[0].y) + 6 * mt * t * (q[2].y - q[1].y) + 3 * t * t * (q[3].y - q[2].y);
        double n = std::hypot(dx, dy);
        // The direction turned a quarter to the left: (1, 0) becomes (0, 1). Each wrinkle starts
        // 28 units out on that side, within the tube's half width of 42, and ends 8 units out,
        // having moved 6 units along the trunk.
        double nx = -dy / n, ny = dx / n;
        cairo_move_to(cr, x + nx * 28, y + ny * 28);
        cairo_line_to(cr, x + nx * 8 + dx / n * 6, y + ny * 8 + dy / n * 6);
        setColor(cr, withAlpha(L.outline, 0.5));
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // The fourth control point is where the curve ends, so the tip follows the trunk when its
    // points are changed.
    const P& tip = L.trunk[3];
    ellipsePath(cr, tip.x + 6, tip.y + 8, 34, 22);
    fillOutlined(cr, darker(L.skin, 0.1), 6, &L.outline);
    ellipsePath(cr, tip.x + 2, tip.y + 10, 10, 7);
    ellipsePath(cr, tip.x + 22, tip.y + 8, 10, 7);
    setColor(cr, darker(L.outline, 0.3));
    cairo_fill(cr);
}

namespace {

// Adds the head and two ellipses, a good third larger than the eye radii and set 4 units higher,
// to one path. It only builds the path; paintFace strokes it and then fills it.
void eyeBumpsPath(cairo_t* cr, const Look& L) {
    ellipsePath(cr, L.head.x, L.head.y, L.headRx, L.headRy);
    ellipsePath(cr, L.whiteL.x, L.whiteL.y + 4, L.eyeRx * 1.38, L.eyeRy * 1.34);
    ellipsePath(cr, L.whiteR.x, L.whiteR.y + 4, L.eyeRx * 1.38, L.eyeRy * 1.34);
}

}  // namespace

// A frog's whole head is painted here and the function returns early. An elephant's head is
// already on the body layer, so it gets only the few parts that belong above.
void paintFace(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    if (L.frog) {
        // Head and eye bumps as one shape: outline everything first, then fill over the seams.
        eyeBumpsPath(cr, L);
        setColor(cr, L.outline);
        // Half of a stroke falls inside the shape, where the fill covers it, so twice kLine leaves
        // kLine showing. The stroke also uses up the path, which is why it is built again.
        cairo_set_line_width(cr, 2 * kLine);
        cairo_stroke(cr);
        eyeBumpsPath(cr, L);
        // The ellipses overlap. An even-odd rule would leave holes where a bump crosses the head;
        // the winding rule fills them.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        fillSoftUp(cr, L.skin, L.head.y + L.headRy + 80, L.head.y - L.headRy);
        cairo_new_path(cr);
        // Pale muzzle and throat.
        ellipsePath(cr, L.lips.x + 10, L.lips.y - 10, L.mouthHalf + 80, 95);
        setColor(cr, withAlpha(L.light, 0.8));
        cairo_fill(cr);
        // Freckles on the forehead.
        Rng rng(ch * 31u);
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
    // CLEAR erases whatever the stroke covers, whatever the colour. It has to follow the ring and
    // come before the shine and the eyebrow, which it could otherwise cut; the restore brings back
    // normal painting for them.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    trunkPath(cr, L);
    cairo_set_line_width(cr, 84 + kLine);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    glossHighlight(cr, L.head.x + 40, L.head.y + L.headRy - 60, 110, 35, 0.35);
    // Only one eyebrow is drawn, over whiteR. Its ends are 30 units above the eye's upper edge and
    // its control points 55, so the middle of the arch rises to about 49.
    P w = L.whiteR;
    cairo_move_to(cr, w.x - 50, w.y + L.eyeRy + 30);
    cairo_curve_to(cr, w.x - 20, w.y + L.eyeRy + 55, w.x + 30, w.y + L.eyeRy + 55, w.x + 55,
                   w.y + L.eyeRy + 30);
    setColor(cr, L.outline);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Runs the same way for frogs and elephants; only the positions and colours in the Look differ.
void paintFaceOverlay(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    // Cheeks and nostrils sit above the lips on the face layer.
    for (int s = -1; s <= 1; s += 2) {
        double cx = L.lips.x + s * (L.mouthHalf + 95);
        ellipsePath(cr, cx, L.lips.y + 55, 52, 32);
        // Opacity falls from 0.8 at radius 5 to 0 at radius 55. At the ellipse's left and right
        // ends, 52 units out, about 0.05 is left, so no edge shows there.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, L.lips.y + 55, 5, cx, L.lips.y + 55, 55);
        cairo_pattern_add_color_stop_rgba(p, 0, L.cheek.r, L.cheek.g, L.cheek.b, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, L.cheek.r, L.cheek.g, L.cheek.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // cairo_set_source took its own reference, so this gives up only the one made here.
        cairo_pattern_destroy(p);
    }
    for (const P& n : L.nostrils) {
        ellipsePath(cr, n.x, n.y, 11, 8);
        setColor(cr, darker(L.outline, 0.2));
        cairo_fill(cr);
    }
}

// Each character has its own hair style, placed from the top of the head; a `ch` outside 1 to 4
// paints nothing.
void paintHair(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    Rgb o = darker(L.hairColor, 0.45);
    // Builds a hook around the origin, then moves and turns it into place. cairo_restore undoes
    // the transformation but keeps the path, so it can be stroked afterwards. The dark stroke of
    // 26 under the coloured one of 14 leaves a rim of 6 on each side.
    auto curl = [&](double x, double y, double r, double rot) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rot);
        cairo_move_to(cr, -r * 0.6, -r);
        cairo_curve_to(cr, -r * 1.2, r * 0.8, r * 1.2, r * 1.6, r * 0.9, r * 0.1);
        cairo_curve_to(cr, r * 0.7, -r * 0.5, r * 0.1, -r * 0.3, r * 0.2, r * 0.3);
        cairo_restore(cr);
        setColor(cr, o);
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
            // The angles go from positive to negative, left to right, so the curls fan outwards.
            curl(L.hair.x - 40, top + 20, 34, 0.3);
            curl(L.hair.x + 5, top + 38, 40, -0.1);
            curl(L.hair.x + 55, top + 18, 32, -0.5);
            break;
        case 3: {
            // Fringe over the forehead and a ponytail behind the ear.
            cairo_move_to(cr, L.head.x - 40, top - 30);
            // The first curve sweeps over the crown to the right; the other three come back along
            // the forehead as scallops and end at the starting point.
            cairo_curve_to(cr, L.head.x + 20, top + 60, L.head.x + 200, top + 40, L.head.x + 240, top - 130);
            cairo_curve_to(cr, L.head.x + 190, top - 70, L.head.x + 150, top - 90, L.head.x + 120, top - 60);
            cairo_curve_to(cr, L.head.x + 100, top - 100, L.head.x + 60, top - 90, L.head.x + 40, top - 60);
            cairo_curve_to(cr, L.head.x + 20, top - 80, L.head.x - 10, top - 70, L.head.x - 40, top - 30);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, L.hairColor, 8, top + 60, top - 130);
            // The ponytail starts at head.x + 225, inside the fringe's right end at + 240, so no
            // gap opens between them.
            cairo_move_to(cr, L.head.x + 225, top - 120);
            cairo_curve_to(cr, L.head.x + 360, top - 110, L.head.x + 400, top - 330, L.head.x + 330,
                           top - 420);
            cairo_curve_to(cr, L.head.x + 350, top - 320, L.head.x + 300, top - 220, L.head.x + 235,
                           top - 200);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, L.hairColor, 8, top - 100, top - 420);
            break;
        }
        case 2:
            curl(L.head.x - 20, top + 15, 36, 0.2);
            for (int s = -1; s <= 1; s += 2) {
                double x = L.head.x + s * (L.headRx + 10), y = L.head.y + 120;
                // `s` is part of the seed, so the two sides differ in outline: 82 on the left and
                // 84 on the right for ch = 2.
                blobPath(cr, x, y, 62, 58, 77u + ch * 3 + s, 0.16, 10);
                fillOutlinedSoft(cr, L.hairColor, 8, y + 60, y - 60);
                // Subtracting s * 40 moves the ornament towards the head on both sides.
                ellipsePath(cr, x - s * 40, y - 30, 18, 18);
                fillOutlined(cr, L.accent, 6, nullptr);
            }
            break;
        case 4: {
            double x = L.hair.x;
            // Three spikes of uneven height, the middle one tallest at top + 85. The base lies 30
            // units below the top of the head, so the tuft overlaps it.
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

}  // namespace assetgen::character
