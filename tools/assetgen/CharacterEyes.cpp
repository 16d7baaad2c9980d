// The patients' eyes: whites, balls and the lids' blinking frames.
#include <algorithm>
#include <cmath>

#include "CharacterLook.h"

namespace assetgen::character {

// Paints one eye as three separate layers, white, ball and lid, in layout units with y growing
// upwards. Sizes and rest points come from the character's Look; for a character that isn't a
// frog, `left` yields the right eye's points. White and lid share a centre while the ball has its
// own. paintLid turns its frame into a covered fraction, clips the lid to the eye and then takes
// one of two endings: a drawn closed eye, or lashes along the lid's edge.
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
    // cairo_set_source holds its own reference, so this only gives up ours; without it each call
    // would leak a pattern.
    cairo_pattern_destroy(p);
    setColor(cr, L.outline);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
}

void paintBall(cairo_t* cr, int ch, bool left) {
    const Look& L = look(ch);
    P b = eyeBall(L, left);
    Rgb iris = L.frog ? hex(0x6b3e26) : hex(0x2d4f8f);
    ellipsePath(cr, b.x, b.y, L.pupilR, L.pupilR * 1.1);
    fillOutlined(cr, iris, 0);
    // `pupilR` sizes the iris; the dark pupil is 0.62 of it, so 24 gives a half width of 14.88.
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
    // The white's 7 wide outline reaches 3.5 past its radius; 5 more lets the lid cover it.
    double rx = L.eyeRx + 5, ry = L.eyeRy + 5;
    Rgb lid = L.frog ? darker(L.skin, 0.05) : darker(L.skin, 0.04);
    static const double cover[17] = {0,    0.0, 0.03, 0.06, 0.09, 0.12, 0.3, 0.48, 0.66,
                                     0.84, 1.0, 1.0,  0.6,  1.0,  1.0,  1.0, 0.45};
    double c = cover[std::clamp(frame, 1, 16)];
    bool closedLook = frame >= 10 && frame != 12 && frame != 16;
    // For character 1, ry is 63 and the centre 604, so frame 8 (0.66) puts the edge at 583.84 and
    // frame 10 (1.0) at 541, the bottom.
    double edge = w.y + ry - 2 * ry * c;  // y of the lid's lower edge
    // Opposite signs lower the end nearest the nose on both eyes.
    double tilt = frame == 16 ? (left ? -28 : 28) : 0;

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
        // cairo_restore doesn't bring back the old path, so leftovers here would join the strokes
        // below.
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
            // Half the chevron's height over ry: frame 14 is the tightest, and 15 opens a little
            // again.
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
    cairo_move_to(cr, w.x - rx * 0.95, e - tilt - (c > 0 ? 0 : 18));
    cairo_curve_to(cr, w.x - rx * 0.5, e - 14 - tilt * 0.5, w.x + rx * 0.5, e - 14 + tilt * 0.5,
                   w.x + rx * 0.95, e + tilt - (c > 0 ? 0 : 18));
    setColor(cr, lash);
    cairo_set_line_width(cr, c > 0 ? 9 : 6);
    cairo_stroke(cr);
    // Of the four characters only 4 goes without.
    if (!L.frog || ch == 2) {
        double s = left ? -1 : 1;
        for (int k = 0; k < 3; ++k) {
            // The lashes sit at 0.35, 0.6 and 0.85 of rx on the outer side, each 6 higher than the
            // last before any tilt; `s * tilt` is 28 for both eyes in frame 16, so they rise with
            // the slanted edge.
            double x = w.x + s * (rx * (0.35 + 0.25 * k));
            double y = e - 8 + (k * 6) - (c > 0 ? 0 : 12) + s * tilt * (0.35 + 0.25 * k);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + s * 16, y + 14);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }
    }
}

}  // namespace assetgen::character
