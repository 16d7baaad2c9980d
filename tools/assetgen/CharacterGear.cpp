// What the patients wear: goggles, bows and caps, and the first ear.
#include <algorithm>
#include <cmath>

#include "CharacterLook.h"

namespace assetgen::character {

namespace {

// Draws what each character wears, picked by number, plus the first ear. The frogs' goggles are
// split over two painters: paintGear1 lays the straps and paintGear2 calls gogglesRims for the
// rims and bridge, so their offsets from the eyes must agree. Straps and rims are the same curve
// stroked twice, wide and dark and then narrower in a lighter colour, which leaves a dark border.
// Places are layout units with y upwards, taken from the eyes, the head or an anchor in Look.
void gogglesRims(cairo_t* cr, const Look& L) {
    for (bool left : {true, false}) {
        P w = eyeWhite(L, left);
        // A 26 wide stroke centred 22 out covers about 9 to 35 beyond the white's radius, so the
        // eye stays free; the 16 wide one on top leaves 5 of dark on each side.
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
        // The arc runs from 63 to 108 degrees, which is the top with y upwards. Its radius uses
        // eyeRx alone; eyeRy is 2 larger on both frogs, so it stays on the rim.
        setColor(cr, hex(0xffffff, 0.7));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    P a = eyeWhite(L, true), b = eyeWhite(L, false);
    // Starting 28 past each white's radius puts the bridge's ends within the rims.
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

}  // namespace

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
        // `s` mirrors one loop to the other side; the knot comes after both to hide where they
        // meet.
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + s * 40, y + 90, x + s * 110, y + 70, x + s * 105, y);
            cairo_curve_to(cr, x + s * 110, y - 70, x + s * 40, y - 90, x, y);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, L.accent, 8, y + 80, y - 80);
        }
        ellipsePath(cr, x, y, 30, 34);
        fillOutlined(cr, darker(L.accent, 0.1), 8, nullptr);
        for (int k = 0; k < 6; ++k) {
            // `k % 2` picks the loop and `k / 2 - 1` the row, -1 to 1: k = 0 lands at (-72, -35)
            // from the knot, k = 5 at (72, 35).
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
        // Thirty out lies within the rim's 9 to 35, so strap and rim overlap. Character 2's left
        // strap runs from x 140 to 75.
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
    // Character 3 isn't a frog, so nothing is drawn for it.
    if (L.frog) gogglesRims(cr, L);
}

void paintCap(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    if (ch == 3) {
        // A change to the bow shows in both the gear and the cap.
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
    // Both bars are centred on (x, y + 12): one 64 tall from y - 20, one 64 wide from y + 2.
    roundRectPath(cr, x - 10, y - 20, 20, 64, 4);
    roundRectPath(cr, x - 32, y + 2, 64, 20, 4);
    fillOutlined(cr, hex(0xe63946), 0);
}

void paintEar1(cairo_t* cr, int ch) {
    const Look& L = look(ch);
    P e = L.ear1;
    if (!L.frog) {
        // A big floppy elephant ear reaching up and back from its anchor.
        double cx = e.x + 85, cy = e.y + 105;
        // Skin, inner ear and hollow are stacked back to front. The two blobs take different
        // numbers, 901 and 911 for character 1.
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

}  // namespace assetgen::character
