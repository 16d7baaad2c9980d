// The patients' mouths: the lips' frames (foam for the brush among them), and the dirt on the lips
// and face.
#include <algorithm>
#include <cmath>

#include "CharacterLook.h"

namespace assetgen::character {

namespace {

// Draws the mouth for a frame, with foam if asked, and the dirt on lips and face. mouthFor turns a
// frame into a Mouth of proportions; paintLips scales it by the character's mouthHalf around the
// lips' point and picks a branch, by `shape` first and then by whether `open` is above zero. Teeth
// and tongue count only in the open branch. Foam and dirt come from generators seeded afresh in
// each call from a constant and the character's number, so adding or moving a random draw shifts
// those after it.
struct Mouth {
    double curve;  // + smile, - frown (layout units the corners rise)
    double open;   // height of the open mouth
    double width;  // fraction of the character's mouth width
    bool teeth, tongue;
    int shape;  // 0 normal, 1 round "o", 2 wavy, 3 sideways, 4 pout
};

// Values are positional, so Mouth's field order must hold. A frame outside 1 to 17 gets a closed
// smile, close to frame 1's.
Mouth mouthFor(int frame) {
    switch (frame) {
        case 1:
            return {18, 0, 0.7, false, false, 0};
        case 2:
            return {0, 44, 0.35, false, false, 1};
        case 3:
            return {30, 0, 1.0, false, false, 0};
        case 4:
            return {22, 30, 0.8, false, true, 0};
        case 5:
            return {-26, 0, 0.75, false, false, 0};
        case 6:
            return {0, 30, 0.25, false, false, 1};
        case 7:
            return {0, 0, 0.6, false, false, 0};
        case 8:
            return {0, 0, 0.75, false, false, 2};
        case 9:
            return {28, 36, 0.95, true, false, 0};
        case 10:
            return {0, 0, 0.3, false, false, 4};
        case 11:
            return {0, 0, 0.7, false, false, 3};
        case 12:
            return {10, 0, 0.55, false, false, 0};
        case 13:
            return {-12, 44, 0.8, true, false, 0};
        case 14:
            return {24, 18, 0.8, false, true, 0};
        case 15:
            return {30, 30, 0.9, false, true, 0};
        case 16:
            return {34, 44, 1.0, true, true, 0};
        case 17:
            // The one width above 1: character 2's half width of 100 becomes 105.
            return {38, 58, 1.05, true, true, 0};
        default:
            return {20, 0, 0.7, false, false, 0};
    }
}

}  // namespace

void paintLips(cairo_t* cr, int ch, int frame, bool foam) {
    const Look& L = look(ch);
    Mouth m = mouthFor(frame);
    double cx = L.lips.x, cy = L.lips.y;
    double hw = L.mouthHalf * m.width;
    Rgb lipLine = hex(0x7a2436);
    Rgb inside = hex(0x8e2b3f);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (m.shape == 1) {
        ellipsePath(cr, cx, cy, hw, m.open * 0.6);
        fillOutlined(cr, inside, 8, &lipLine);
        // In frame 2 the hole reaches 26.4 below the centre and the tongue 20.68, so it stays
        // inside without a clip.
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
        // The corners move by `curve` and the control points the other way, so a negative value
        // turns the smile into a frown: -26 puts the corners 26 below and the middle 5.2 above.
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
        // In frame 16 (curve 34, open 44) the middle runs from 5.95 above cy to 24.5 below: a
        // Bézier curve only approaches its control points, so the gap is about 30, not 44.
        cairo_move_to(cr, cx - hw, cy + m.curve);
        cairo_curve_to(cr, cx - hw * 0.4, up - m.curve * 0.6, cx + hw * 0.4, up - m.curve * 0.6, cx + hw,
                       cy + m.curve);
        cairo_curve_to(cr, cx + hw * 0.7, cy - m.open, cx - hw * 0.7, cy - m.open, cx - hw, cy + m.curve);
        cairo_close_path(cr);
        // cairo_fill and cairo_clip both use up the path, and it's needed three times: fill, clip
        // and outline. The copy is ours to destroy.
        cairo_path_t* shape = cairo_copy_path(cr);
        setColor(cr, inside);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_append_path(cr, shape);
        cairo_clip(cr);
        if (m.tongue) {
            // Much of the tongue lies below the lower lip; the clip cuts it to the mouth.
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
        cairo_restore(cr);
        // Outlined after the restore, since the clip would shave off the outer half of the line,
        // and after the teeth, which would cover part of it.
        cairo_append_path(cr, shape);
        setColor(cr, lipLine);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        cairo_path_destroy(shape);
    }
    if (foam) {
        Rng rng(500u + ch);
        for (int k = 0; k < 16; ++k) {
            double a = rng.range(0, 2 * M_PI);
            // Spread follows mouthHalf and not the frame's `hw`, so the same bubbles appear in
            // each frame.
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
        // k stays below 20, so characters never share a number: 730 to 740 for 1, 750 to 760 for
        // 2.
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
    const Spot spots[] = {{-170, 120, 80, 60}, {-40, 150, 90, 55},  {120, 130, 70, 50}, {-200, -20, 75, 70},
                          {190, -40, 70, 65},  {-90, -120, 85, 50}, {90, -130, 80, 45}, {0, 40, 40, 35},
                          {-230, 60, 40, 40},  {230, 60, 45, 40}};
    for (const Spot& s : spots) {
        double x = L.head.x + s.dx, y = L.head.y + s.dy;
        // Places are fixed; the outline's number is drawn from the generator, so inserting a row
        // alters the later splotches.
        blobPath(cr, x, y, s.rx, s.ry, uint32_t(rng.next()), 0.28, 9);
        setColor(cr, hex(0x7a5230, 0.78));
        cairo_fill(cr);
        for (int k = 0; k < 3; ++k) {
            // At both extremes a speck's centre is 0.85 of the way out, still within the plain
            // ellipse.
            ellipsePath(cr, x + rng.range(-s.rx, s.rx) * 0.6, y + rng.range(-s.ry, s.ry) * 0.6,
                        rng.range(6, 14), rng.range(5, 11));
            setColor(cr, hex(0x5a3a1e, 0.8));
            cairo_fill(cr);
        }
    }
}

}  // namespace assetgen::character
