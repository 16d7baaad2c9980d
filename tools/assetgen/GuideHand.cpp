// The guide's pointing hand: a cartoon glove with the index finger up, the other fingers curled
// and the thumb across them, on a soft white rim so it reads on any background. The fingertip is
// at (0.3 w, a few pixels under the top); the game anchors the sprite there.
#include "Painters.h"

namespace assetgen {

void paintGuideHand(ImageCtx& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    const Rgb skin = hex(0xffd8a8), outline = hex(0x5c3d2e);
    const double lw = w * 0.035;
    const double fx = w * 0.3, fw = w * 0.2;  // the index finger's centre line and width

    // A white rim first, so the hand stands out over the face and the kit alike.
    for (int pass = 0; pass < 2; ++pass) {
        const bool rim = pass == 0;
        const double grow = rim ? w * 0.05 : 0;
        const Rgb fill = rim ? hex(0xffffff, 0.85) : skin;
        // Index finger.
        roundRectPath(cr, fx - fw / 2 - grow, h * 0.03 - grow, fw + 2 * grow, h * 0.55, fw / 2 + grow);
        if (rim) {
            setColor(cr, fill);
            cairo_fill(cr);
        } else {
            fillOutlined(cr, fill, lw, outline);
        }
        // Palm with the curled fingers.
        roundRectPath(cr, w * 0.12 - grow, h * 0.45 - grow, w * 0.76 + 2 * grow, h * 0.5 + 2 * grow,
                      w * 0.16 + grow);
        if (rim) {
            setColor(cr, fill);
            cairo_fill(cr);
        } else {
            fillOutlined(cr, fill, lw, outline);
        }
    }
    // The curled fingers' knuckles, and the thumb across the palm.
    for (int k = 0; k < 3; ++k) {
        const double x = w * (0.42 + 0.15 * k);
        strokeLine(cr, x, h * 0.48, x, h * 0.62, lw * 0.8, outline);
    }
    roundRectPath(cr, w * 0.14, h * 0.66, w * 0.5, h * 0.14, h * 0.07);
    fillOutlined(cr, lighter(skin, 0.2), lw * 0.8, outline);
    // The fingernail and a little shine.
    roundRectPath(cr, fx - fw * 0.28, h * 0.07, fw * 0.56, h * 0.08, fw * 0.2);
    fillOutlined(cr, hex(0xfff0e6), lw * 0.5, withAlpha(outline, 0.6));
    glossHighlight(cr, w * 0.62, h * 0.55, w * 0.1, h * 0.05, 0.35);
}

}  // namespace assetgen
