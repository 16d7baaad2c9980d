// Band-aids, the high-five hand and the paint scene's trays, stamps and stickers.
#include <algorithm>
#include <cmath>
#include <string>

#include "Painters.h"

namespace assetgen {

// ---------------------------------------------------------------------------------------------
// Band-aids

namespace {

// Paints the band-aids, the high-five hand and the paint scene's panels, tabs, stamps, pencils,
// eraser and stickers with cairo, in image units with y down. Most painters read the size from the
// ImageCtx and choose a variant by c.i, by the row's param, or by both. The band-aid painters all
// end in drawBandaid, and the pencils share pencilPath, so layers made by separate calls line up.
// The eraser, rainbow pencil and stickers hand their drawing to paintWithRim as a callback.
// Pictures are built from back to front, so the order of the fills decides what stays visible.
struct BandaidDesign {
    // Colours are 0xRRGGBB. The base fills the strip and, darkened, also gives its outline; the
    // mark colours the pattern, and patterns 0 and 6 make no use of it.
    uint32_t base, pad, mark;
    int pattern;  // 0 plain, 1 hearts, 2 stars, 3 dots, 4 smiley, 5 stripes, 6 rainbow, 7 paws
};
// Designs are numbered from 1 and the number is clamped, so 0 gives the first entry and 15 the
// tenth. The table is static, which keeps the returned reference valid after the call.
const BandaidDesign& design(int n) {
    static const BandaidDesign d[10] = {{0xf7c59f, 0xfde2cc, 0xd99a6c, 0}, {0xff8fab, 0xffe0ea, 0xffffff, 1},
                                        {0x74c0fc, 0xe7f5ff, 0xffe066, 2}, {0x8ce99a, 0xebfbee, 0xffffff, 3},
                                        {0xffe066, 0xfff9db, 0xf08c00, 4}, {0xb197fc, 0xf3f0ff, 0xffffff, 5},
                                        {0xffa94d, 0xfff4e6, 0xffffff, 3}, {0xff6b6b, 0xffffff, 0xffffff, 6},
                                        {0xf03e3e, 0xfff5f5, 0xffffff, 5}, {0x63e6be, 0xe6fcf5, 0x087f5b, 7}};
    return d[std::clamp(n, 1, 10) - 1];
}

// Draws a strip centred on (cx, cy) in four steps: base, pattern clipped to the strip, pad,
// outline. The corner radius of h / 2 turns the short ends into half circles. The outline is h /
// 20 wide and half of it falls outside the given box, so h = 100 needs 2.5 units of room on each
// side.
void drawBandaid(cairo_t* cr, int n, double cx, double cy, double w, double h) {
    const BandaidDesign& d = design(n);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    roundRectPath(cr, -w / 2, -h / 2, w, h, h / 2);
    // The fill below consumes the current path, so a copy is kept for the clip and for the final
    // outline. It holds coordinates from after the translate and must be appended under that same
    // transform, then destroyed.
    cairo_path_t* shape = cairo_copy_path(cr);
    setColor(cr, hex(d.base));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_append_path(cr, shape);
    cairo_clip(cr);
    // A tenth of the height serves as the unit for dots and line widths, so they keep their
    // proportion to the strip at any size.
    double u = h / 10;
    switch (d.pattern) {
        case 1:
            // The width is cut into 8 equal cells with a heart in the middle of each, alternately
            // below and above the centre line. With w = 320 the first lands at x = -140 and the
            // last at 140.
            for (int k = 0; k < 8; ++k) {
                heartPath(cr, -w / 2 + (k + 0.5) * w / 8, (k % 2 ? -1 : 1) * h * 0.2, h * 0.35);
                setColor(cr, hex(d.mark, 0.9));
                cairo_fill(cr);
            }
            break;
        case 2:
            for (int k = 0; k < 7; ++k) {
                starPath(cr, -w / 2 + (k + 0.5) * w / 7, (k % 2 ? -1 : 1) * h * 0.18, h * 0.22, h * 0.09, 5);
                setColor(cr, hex(d.mark));
                cairo_fill(cr);
            }
            break;
        case 3:
            for (int k = 0; k < 12; ++k) {
                ellipsePath(cr, -w / 2 + (k + 0.5) * w / 12, (k % 2 ? -1 : 1) * h * 0.22, u * 1.2, u * 1.2);
                setColor(cr, hex(d.mark, 0.9));
                cairo_fill(cr);
            }
            break;
        case 4:
            // One face goes on each side, at a third of the width from the centre, because the pad
            // painted later covers the middle out to 0.17 w.
            for (int s = -1; s <= 1; s += 2) {
                double x = s * w * 0.33;
                ellipsePath(cr, x, 0, h * 0.3, h * 0.3);
                setColor(cr, hex(d.mark));
                cairo_set_line_width(cr, u * 0.7);
                cairo_stroke(cr);
                ellipsePath(cr, x - h * 0.1, -h * 0.08, u * 0.6, u * 0.6);
                ellipsePath(cr, x + h * 0.1, -h * 0.08, u * 0.6, u * 0.6);
                cairo_fill(cr);
                // With y down, an arc from 0.2 to pi - 0.2 passes through the bottom of the circle
                // and so reads as a smile. The fill before it has emptied the path, so no line
                // joins the eyes to the mouth.
                cairo_arc(cr, x, h * 0.02, h * 0.15, 0.2, M_PI - 0.2);
                cairo_stroke(cr);
            }
            break;
        case 5:
            // Each stripe runs from -h to h while the strip only reaches from -h / 2 to h / 2. The
            // clip trims the surplus, so the slanted line ends never show.
            for (int k = -12; k < 12; ++k) {
                cairo_move_to(cr, k * h * 0.5, -h);
                cairo_line_to(cr, k * h * 0.5 + h, h);
                setColor(cr, hex(d.mark, 0.7));
                cairo_set_line_width(cr, h * 0.15);
                cairo_stroke(cr);
            }
            break;
        case 6: {
            const uint32_t bands[] = {0xff6b6b, 0xffa94d, 0xffe066, 0x69db7c, 0x4dabf7, 0x9775fa};
            for (int k = 0; k < 6; ++k) {
                // The extra half unit makes each band overlap the next, which hides the thin seam
                // that antialiasing could leave between them. The clip cuts off what the last band
                // adds below the strip.
                cairo_rectangle(cr, -w / 2, -h / 2 + k * h / 6, w, h / 6 + 0.5);
                setColor(cr, hex(bands[k]));
                cairo_fill(cr);
            }
            break;
        }
        case 7:
            for (int s = -1; s <= 1; s += 2) {
                double x = s * w * 0.33;
                ellipsePath(cr, x, h * 0.08, h * 0.16, h * 0.13);
                setColor(cr, hex(d.mark));
                cairo_fill(cr);
                for (int t = 0; t < 3; ++t) {
                    // Three toes sit side by side above the main pad, with the middle one (t == 1)
                    // raised by a further 0.04 h.
                    ellipsePath(cr, x + (t - 1) * h * 0.14, -h * 0.16 - (t == 1 ? h * 0.04 : 0), h * 0.06,
                                h * 0.07);
                    cairo_fill(cr);
                }
            }
            break;
        default:
            break;
    }
    // This drops the clip before the pad and outline are drawn. With the clip still active, the
    // outer half of the outline would be lost.
    cairo_restore(cr);
    // Centre pad with air holes.
    roundRectPath(cr, -w * 0.17, -h * 0.36, w * 0.34, h * 0.72, h * 0.16);
    setColor(cr, hex(d.pad));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x000000, 0.12));
    cairo_set_line_width(cr, u * 0.4);
    cairo_stroke(cr);
    for (int k = 0; k < 6; ++k) {
        // k % 3 picks the column and the integer division k / 3 the row, giving two rows of three
        // holes. For k = 4 that is column 1 of row 1, at x = 0 and y = 0.12 h.
        ellipsePath(cr, -w * 0.1 + (k % 3) * w * 0.1, -h * 0.12 + (k / 3) * h * 0.24, u * 0.35, u * 0.35);
        setColor(cr, hex(0x000000, 0.15));
        cairo_fill(cr);
    }
    // The outline comes last so that it covers the cut edges of the pattern.
    cairo_append_path(cr, shape);
    setColor(cr, darker(hex(d.base), 0.4));
    cairo_set_line_width(cr, u * 0.5);
    cairo_stroke(cr);
    cairo_path_destroy(shape);
    cairo_restore(cr);
}

}  // namespace

// Gives other source files access to the band-aid drawing, since drawBandaid itself has internal
// linkage.
void drawBandaidShape(cairo_t* cr, int n, double cx, double cy, double w, double h) {
    drawBandaid(cr, n, cx, cy, w, h);
}

// Taking 6 off both sizes leaves a margin of 3 on every side for the outer half of the outline. An
// image 106 high gives h = 100, whose outline reaches out 2.5.
void paintBandaid(ImageCtx& c) { drawBandaid(c.cr, c.i, c.w / 2, c.h / 2, c.w - 6, c.h - 6); }

void paintBandaidThumb(ImageCtx& c) {
    cairo_t* cr = c.cr;
    roundRectPath(cr, 6, 6, c.w - 12, c.h - 12, 20);
    candy(cr, hex(0xffffff), 6, c.h - 6, 3);
    cairo_save(cr);
    cairo_translate(cr, c.w / 2, c.h / 2);
    // The origin is already at the centre of the thumbnail, so the strip turns about its own
    // middle. A negative angle is counterclockwise on screen, which lifts the right end by about
    // 34 degrees.
    cairo_rotate(cr, -0.6);
    drawBandaid(cr, c.i, 0, 0, c.w * 0.9, c.h * 0.34);
    cairo_restore(cr);
}

void paintBandaidBoard(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    roundRectPath(cr, 10, 10, W - 20, H - 20, 48);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 14);
    // The path is kept because candy needs the same shape next. The stroke is centred on an edge
    // 10 units in, so its outer half ends 3 units from the image border.
    cairo_stroke_preserve(cr);
    candy(cr, hex(0x9ad8f5), 10, H - 10, 5);
    roundRectPath(cr, 36, 100, W - 72, H - 136, 30);
    setColor(cr, hex(0xffffff, 0.55));
    cairo_fill(cr);
    TextStyle st;
    st.font = Font::Title;
    st.size = 46;
    st.fill = hex(0xffffff);
    st.outline = hex(0x1c7ed6);
    st.outlineWidth = 5;
    st.maxWidth = W - 140;
    drawText(cr, "PICK A BAND-AID!", W / 2 - 20, 58, st);
}

void paintHighFiveHand(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    Rgb skin = hex(0xffd43b), ol = hex(0xb35c00);
    cairo_save(cr);
    cairo_translate(cr, W / 2, H * 0.6);
    cairo_rotate(cr, -0.12);
    // Fingers, then the palm over their roots.
    const double fingers[][4] = {{-92, -70, 22, -0.55},
                                 {-50, -128, 24, -0.18},
                                 {0, -144, 25, 0},
                                 {50, -130, 24, 0.18},
                                 {112, -10, 24, 1.05}};
    // Each row holds x, y, half width and tilt. Positions are for a 320 x 320 image and scale with
    // the real size, while widths and the length of 110 do not. At 320 x 320 the first row gives a
    // finger 44 wide with its origin at (-92, -30), leaning left; the 50 units below the origin
    // run towards the palm.
    for (auto& f : fingers) {
        cairo_save(cr);
        cairo_translate(cr, f[0] * W / 320, f[1] * H / 320 + 40);
        cairo_rotate(cr, f[3]);
        roundRectPath(cr, -f[2], -60, 2 * f[2], 110, f[2]);
        fillOutlinedSoft(cr, skin, 6, -60, 50);
        cairo_restore(cr);
    }
    blobPath(cr, 0, 20, 105 * W / 320, 100 * H / 320, 1234u, 0.06, 10);
    fillOutlinedSoft(cr, skin, 6, -80, 120);
    cairo_restore(cr);
    glossHighlight(cr, W * 0.42, H * 0.5, 60, 30, 0.35);
    // The sparkles fan out over the hand in steps of 0.5 radians around straight up, which is -pi
    // / 2 with y down. k = 2 lands directly above the centre at y = 0.06 H, and the others mirror
    // each other about it.
    for (int k = 0; k < 5; ++k) {
        double a = -M_PI / 2 + (k - 2) * 0.5;
        sparkle(cr, W / 2 + std::cos(a) * W * 0.46, H * 0.52 + std::sin(a) * H * 0.46, 12, hex(0xffffff));
    }
    (void)ol;
    std::string t = c.row->text;
    // The row's text only switches the caption on; the words drawn are the fixed ones below. An
    // empty text leaves the hand bare.
    if (!t.empty()) {
        TextStyle st;
        st.font = Font::Title;
        st.size = 36;
        st.fill = hex(0xff6b00);
        st.outline = hex(0xffffff);
        st.outlineWidth = 4;
        st.maxWidth = W * 0.55;
        cairo_save(cr);
        cairo_translate(cr, W * 0.47, H * 0.66);
        cairo_rotate(cr, -0.14);
        drawText(cr, "GIVE ME", 0, -26, st);
        st.size = 44;
        drawText(cr, "HIGH FIVE!", 0, 22, st);
        cairo_restore(cr);
    }
}

// ---------------------------------------------------------------------------------------------
// Paint scene

void paintPaintPanel(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    roundRectPath(cr, 4, 4, W - 8, H - 8, 28);
    // A param of 0 gives the wooden board with its grain, and any other value the cream frame
    // around a blue well.
    if (c.row->param == 0) {
        candy(cr, hex(0xb5835a), 4, H - 4, 4);
        // Six grain lines start at y = 22, 36 and so on up to 92, whatever the panel's height.
        // Only the right end is shifted at random, by up to 3 units, so each line slants slightly.
        for (int k = 0; k < 6; ++k)
            strokeLine(cr, 30, 22 + k * 14, W - 30, 22 + k * 14 + c.rng.range(-3, 3), 2, hex(0x8a5a35, 0.35));
    } else {
        candy(cr, hex(0xfff3d6), 4, H - 4, 4);
        // The strip's well is a deep blue, so the white brushes, the pencils and the stickers (each
        // with its white rim) stand out at a glance.
        roundRectPath(cr, 18, 16, W - 36, H - 32, 20);
        fillSoft(cr, hex(0x3b5bdb), 16, H - 16);
        roundRectPath(cr, 18, 16, W - 36, H - 32, 20);
        setColor(cr, hex(0x1c2a6b, 0.6));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

void paintPaintTab(ImageCtx& c) {
    cairo_t* cr = c.cr;
    static const uint32_t cols[] = {0xff6b6b, 0x4dabf7, 0xfcc419, 0xf783ac, 0x868e96};
    // Tabs count from 1, and c.i must not be lower or the index would fall before the table.
    // Colours repeat after five, so tab 6 would take the first colour again but get no icon, as
    // the switch ends at 5.
    Rgb base = hex(cols[(c.i - 1) % 5]);
    roundRectPath(cr, 6, 6, c.w - 12, c.h - 12, 22);
    candy(cr, base, 6, c.h - 6, 3.5);
    // All the icons are sized from s, just under a third of the height, so a tab 100 high gives s
    // = 32.
    double cx = c.w / 2, cy = c.h / 2, s = c.h * 0.32;
    Rgb white = hex(0xffffff), ink = darker(base, 0.5);
    switch (c.i) {
        case 1: {  // palette
            blobPath(cr, cx, cy, s * 1.3, s, 31u, 0.1, 9);
            fillOutlined(cr, white, 3, &ink);
            const uint32_t dots[] = {0xff6b6b, 0xfcc419, 0x51cf66, 0x4dabf7};
            for (int k = 0; k < 4; ++k) {
                ellipsePath(cr, cx - s * 0.7 + k * s * 0.45, cy - s * 0.3 + (k % 2) * s * 0.5, s * 0.2,
                            s * 0.2);
                fillOutlined(cr, hex(dots[k]), 0);
            }
            break;
        }
        case 2:  // brush
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // The brush is built upright around the origin with its bristles towards positive y.
            // Turning it by 0.7 radians then swings the bristles to the lower left.
            cairo_rotate(cr, 0.7);
            roundRectPath(cr, -s * 0.15, -s * 1.2, s * 0.3, s * 1.4, s * 0.12);
            fillOutlined(cr, hex(0xc68642), 3, &ink);
            roundRectPath(cr, -s * 0.22, s * 0.15, s * 0.44, s * 0.25, 3);
            fillOutlined(cr, hex(0xced4da), 3, &ink);
            cairo_move_to(cr, -s * 0.22, s * 0.4);
            // The second control point coincides with the end point, and the next curve starts
            // with the same point as its first control. That makes the two mirrored sides meet in
            // a sharp tip at 1.3 s.
            cairo_curve_to(cr, -s * 0.3, s * 0.9, 0, s * 1.3, 0, s * 1.3);
            cairo_curve_to(cr, 0, s * 1.3, s * 0.3, s * 0.9, s * 0.22, s * 0.4);
            cairo_close_path(cr);
            fillOutlined(cr, hex(0xff6b6b), 3, &ink);
            cairo_restore(cr);
            break;
        case 3:
            starPath(cr, cx, cy, s * 1.1, s * 0.48, 5);
            fillOutlined(cr, white, 3, &ink);
            break;
        case 4:
            heartPath(cr, cx, cy + s * 0.1, s * 1.5);
            fillOutlined(cr, white, 3, &ink);
            break;
        case 5: {  // bin
            roundRectPath(cr, cx - s * 0.6, cy - s * 0.55, s * 1.2, s * 1.45, 6);
            fillOutlined(cr, white, 3, &ink);
            roundRectPath(cr, cx - s * 0.8, cy - s * 0.85, s * 1.6, s * 0.26, 4);
            fillOutlined(cr, white, 3, &ink);
            for (int k = -1; k <= 1; ++k)
                strokeLine(cr, cx + k * s * 0.3, cy - s * 0.3, cx + k * s * 0.3, cy + s * 0.65, 3, ink);
            break;
        }
    }
}

void paintBrushStamp(ImageCtx& c) {
    // White stamps: the game tints them with the chosen colour.
    cairo_t* cr = c.cr;
    // A positive param sets the stamp's diameter, limited to the image width; a null row or a
    // param of 0 or less uses the full width. The radius then loses 2 units to keep the edge
    // inside. At width 64, param 40 gives r = 18 and param 100 gives r = 30.
    const double diameter = c.row && c.row->param > 0 ? std::min(c.row->param, c.w) : c.w;
    double cx = c.w / 2, cy = c.h / 2, r = diameter / 2 - 2;
    Rgb white = hex(0xffffff);
    // The white is opaque up to the fraction hard of the radius and then fades to nothing at the
    // rim. With r = 30, soft(0.55) stays solid to 16.5. Colour stays white throughout and only
    // alpha changes, so a tint is even across the fade.
    auto soft = [&](double hard) {
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, hard, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        ellipsePath(cr, cx, cy, r, r);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    switch (c.i) {
        case 1:
            soft(0.55);
            break;
        case 2:
            soft(0.9);
            break;
        case 3:
            soft(0.3);
            break;
        case 4:
            soft(0.8);
            break;
        case 5:
            starPath(cr, cx, cy, r, r * 0.45, 5);
            fillOutlined(cr, white, 0);
            break;
        case 6:
            heartPath(cr, cx, cy + r * 0.1, r * 1.8);
            fillOutlined(cr, white, 0);
            break;
        case 7:
            roundRectPath(cr, cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6, r * 0.3);
            fillOutlined(cr, white, 0);
            break;
        case 8:
            for (int k = 0; k < 26; ++k) {
                // The square root spreads the dots evenly over the disc; a plain uniform radius
                // would crowd them in the middle. Centres stay within 0.9 r and dots measure 0.1
                // r, so none passes r.
                double a = c.rng.range(0, 2 * M_PI), d = r * std::sqrt(c.rng.uniform()) * 0.9;
                ellipsePath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.1, r * 0.1);
                fillOutlined(cr, white, 0);
            }
            break;
        case 9:
            // The five petals are collected in one path and filled together. Each has its centre
            // at 0.5 r and a radius of 0.42 r, so the flower reaches 0.92 r and keeps a small gap
            // at its very middle.
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * M_PI / 5;
                ellipsePath(cr, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5, r * 0.42, r * 0.42);
            }
            fillOutlined(cr, white, 0);
            break;
        case 10:
            cairo_move_to(cr, cx - r * 0.9, cy + r * 0.5);
            cairo_curve_to(cr, cx - r * 0.4, cy - r * 0.9, cx + r * 0.5, cy - r * 0.8, cx + r * 0.9,
                           cy - r * 0.5);
            cairo_curve_to(cr, cx + r * 0.5, cy + r * 0.6, cx - r * 0.3, cy + r * 0.8, cx - r * 0.9,
                           cy + r * 0.5);
            fillOutlined(cr, white, 0);
            break;
        case 11:
            ellipsePath(cr, cx, cy, r * 0.8, r * 0.8);
            setColor(cr, white);
            // The stroke lies half on each side of the 0.8 r circle, so the ring runs from 0.65 r
            // to 0.95 r and stays within the stamp.
            cairo_set_line_width(cr, r * 0.3);
            cairo_stroke(cr);
            break;
        case 12:
            cairo_move_to(cr, cx, cy - r * 0.9);
            cairo_line_to(cr, cx + r * 0.9, cy + r * 0.75);
            cairo_line_to(cr, cx - r * 0.9, cy + r * 0.75);
            cairo_close_path(cr);
            fillOutlined(cr, white, 0);
            break;
    }
}

namespace {
// Appends only the body of the pencil, from 0.28 H down to 0.96 H, to the current path. Despite
// its name, tipY returns the top of the body, where the cone starts; callers add the cone and its
// point at 0.04 H themselves.
void pencilPath(cairo_t* cr, double W, double H, double& tipY) {
    double x0 = W * 0.22, x1 = W * 0.78;
    tipY = H * 0.28;
    roundRectPath(cr, x0, tipY, x1 - x0, H * 0.68, 8);
}
}  // namespace

void paintPencil(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h, tipY;
    // These must match the sides used in pencilPath, or the cone would no longer meet the body and
    // the two pencil layers would not line up.
    double x0 = W * 0.22, x1 = W * 0.78;
    Rgb ink = hex(0x495057);
    // A param of 1 paints the layer that gets tinted, and any other value the overlay that lies on
    // top of it.
    if (c.row->param == 1) {
        // Body, cone and lead all white so the tint colours the whole pencil.
        pencilPath(cr, W, H, tipY);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
        // The cone starts 2 units below the top of the body, so the two fills overlap and no gap
        // shows between them.
        cairo_move_to(cr, x0, tipY + 2);
        cairo_line_to(cr, W / 2, H * 0.04);
        cairo_line_to(cr, x1, tipY + 2);
        cairo_close_path(cr);
        cairo_fill(cr);
        return;
    }
    // Overlay: a white rim and a soft shadow around the whole pencil (so it reads on any strip),
    // outlines, the bare wood of the cone and shading; the lead tip and body stay clear so the
    // tinted pencil underneath shows through.
    auto silhouette = [&] {
        // pencilPath has to come first, because it sets tipY, which the cone lines read.
        pencilPath(cr, W, H, tipY);
        cairo_move_to(cr, x0, tipY + 2);
        cairo_line_to(cr, W / 2, H * 0.04);
        cairo_line_to(cr, x1, tipY + 2);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    // The shadow is the same outline moved down by 2, so more of it shows below the pencil than
    // above once the white rim covers its middle.
    cairo_translate(cr, 0, 2);
    silhouette();
    setColor(cr, hex(0x281a38, 0.35));
    cairo_set_line_width(cr, 9);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    silhouette();
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Clearing the inside removes the inner halves of the shadow and rim and leaves 4 units of
    // white around the shape. This has to happen before the outlines and wood are drawn, and the
    // operator must go back to OVER, or the later drawing would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    silhouette();
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    pencilPath(cr, W, H, tipY);
    setColor(cr, ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, tipY + 2);
    // The wood stops at 0.12 H, leaving the lead above it unfilled. The straight cone edge passes
    // x = 0.407 W at that height, so the 0.4 W used here lies just outside it.
    cairo_line_to(cr, W * 0.5 - W * 0.1, H * 0.12);
    cairo_line_to(cr, W * 0.5 + W * 0.1, H * 0.12);
    cairo_line_to(cr, x1, tipY + 2);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xf2c48d), 3, &ink);
    // The path is left open and only stroked, so the lead gets two outlined sides while its inside
    // stays clear for the tint.
    cairo_move_to(cr, W * 0.4, H * 0.12);
    cairo_line_to(cr, W / 2, H * 0.04);
    cairo_line_to(cr, W * 0.6, H * 0.12);
    setColor(cr, ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The light and dark strips are partly transparent, so they shade whatever colour lies under
    // the overlay instead of hiding it.
    roundRectPath(cr, x0 + 5, tipY + 8, (x1 - x0) * 0.22, H * 0.6, 4);
    setColor(cr, hex(0xffffff, 0.45));
    cairo_fill(cr);
    roundRectPath(cr, x1 - (x1 - x0) * 0.25, tipY + 8, (x1 - x0) * 0.18, H * 0.6, 4);
    setColor(cr, hex(0x000000, 0.12));
    cairo_fill(cr);
}

namespace {
// Declared ahead because the wrappers below capture these in their callbacks before the
// definitions appear.
void drawEraser(ImageCtx& c);
void drawRainbowPencil(ImageCtx& c);
void drawClipArt(ImageCtx& c);
}  // namespace

void paintEraser(ImageCtx& c) {
    paintWithRim(
        c.cr, [&] { drawEraser(c); }, 3, hex(0xffffff), 2);
}

void paintRainbowPencil(ImageCtx& c) {
    paintWithRim(
        c.cr, [&] { drawRainbowPencil(c); }, 3, hex(0xffffff), 2);
}

void paintClipArt(ImageCtx& c) {
    // Stickers: a white rim and a shadow like a real sticker's, which also keeps them clear on the
    // strip and on any picture they are dropped on. Drawn a little smaller to leave room for both.
    paintWithRim(
        c.cr,
        [&] {
            cairo_save(c.cr);
            cairo_translate(c.cr, c.w / 2, c.h / 2);
            // Scaling between the two translations shrinks the sticker about its centre instead of
            // the top left corner. In an image 100 wide, x = 0 moves to 6, 50 stays put and 100
            // moves to 94.
            cairo_scale(c.cr, 0.88, 0.88);
            cairo_translate(c.cr, -c.w / 2, -c.h / 2);
            drawClipArt(c);
            cairo_restore(c.cr);
        },
        4, hex(0xffffff), 3);
}

namespace {

void drawEraser(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    cairo_rotate(cr, -0.2);
    roundRectPath(cr, -W * 0.3, -H * 0.38, W * 0.6, H * 0.76, 10);
    candy(cr, hex(0xff8fab), -H * 0.38, H * 0.38, 3);
    // The blue end is laid over the lower part of the pink block, from just below the middle down
    // to the same bottom edge.
    roundRectPath(cr, -W * 0.3, H * 0.05, W * 0.6, H * 0.33, 8);
    candy(cr, hex(0x4dabf7), H * 0.05, H * 0.38, 3);
    cairo_restore(cr);
}

void drawRainbowPencil(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h, tipY;
    pencilPath(cr, W, H, tipY);
    cairo_path_t* body = cairo_copy_path(cr);
    // Copying leaves the current path in place, so it is cleared before the copy is appended;
    // otherwise the body would be in the path twice.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_append_path(cr, body);
    cairo_clip(cr);
    const uint32_t bands[] = {0xff6b6b, 0xffa94d, 0xffe066, 0x69db7c, 0x4dabf7, 0x9775fa};
    for (int k = 0; k < 6; ++k) {
        // Each band is a sixth of the body's height plus 1 unit of overlap against seams. At H =
        // 300 the body starts at 84 and the bands are 34 apart, so the last runs from 254 to 289
        // and the clip ends it at 288.
        cairo_rectangle(cr, 0, tipY + k * H * 0.68 / 6, W, H * 0.68 / 6 + 1);
        setColor(cr, hex(bands[k]));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_append_path(cr, body);
    setColor(cr, hex(0x495057));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_path_destroy(body);
    cairo_move_to(cr, W * 0.22, tipY + 2);
    cairo_line_to(cr, W / 2, H * 0.04);
    cairo_line_to(cr, W * 0.78, tipY + 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(W * 0.22, 0, W * 0.78, 0);
    for (int k = 0; k < 6; ++k) {
        Rgb b = hex(bands[k]);
        // Dividing by 5 places the six colours at 0, 0.2 and so on up to 1, so the first and last
        // sit exactly on the cone's two sides.
        cairo_pattern_add_color_stop_rgb(p, k / 5.0, b.r, b.g, b.b);
    }
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, hex(0x495057));
    // Strokes the path preserved by the fill, with the line width of 3 still in force from the
    // body's outline.
    cairo_stroke(cr);
}

void drawClipArt(ImageCtx& c) {
    cairo_t* cr = c.cr;
    // Stickers take their scale from the width alone, while the centre follows both sizes.
    double cx = c.w / 2, cy = c.h / 2, s = c.w * 0.42;
    Rgb ink = hex(0x3b2a5a);
    // The param selects a sheet of ten and c.i the place on it, counted from 1. Param 1 with c.i 3
    // gives 3, the flower; param 2 with c.i 5 gives 15, the lollipop. A result outside 1 to 19,
    // such as 20, falls to the planet.
    int k = (c.row->param - 1) * 10 + c.i;
    // Draws eyes and a smile in proportion to r and leaves the round line cap set on the context,
    // so it also applies to later strokes.
    auto face = [&](double x, double y, double r) {
        ellipsePath(cr, x - r * 0.35, y - r * 0.1, r * 0.1, r * 0.13);
        ellipsePath(cr, x + r * 0.35, y - r * 0.1, r * 0.1, r * 0.13);
        setColor(cr, ink);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y + r * 0.05, r * 0.35, 0.3, M_PI - 0.3);
        cairo_set_line_width(cr, r * 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    };
    switch (k) {
        case 1:
            starPath(cr, cx, cy, s, s * 0.45, 5);
            fillOutlinedSoft(cr, hex(0xffd43b), 5, cy - s, cy + s);
            face(cx, cy + s * 0.1, s * 0.4);
            break;
        case 2:
            heartPath(cr, cx, cy + s * 0.1, s * 1.9);
            fillOutlinedSoft(cr, hex(0xff6b9d), 5, cy - s, cy + s);
            break;
        case 3:
            // Six petals 60 degrees apart go into one path and reach 0.97 s. The yellow disc is
            // drawn afterwards so that it covers their inner ends.
            for (int p = 0; p < 6; ++p) {
                double a = p * M_PI / 3;
                ellipsePath(cr, cx + std::cos(a) * s * 0.55, cy + std::sin(a) * s * 0.55, s * 0.42, s * 0.42);
            }
            fillOutlinedSoft(cr, hex(0xf783ac), 5, cy - s, cy + s);
            ellipsePath(cr, cx, cy, s * 0.4, s * 0.4);
            fillOutlinedSoft(cr, hex(0xffe066), 5, cy - s, cy + s);
            break;
        case 4:
            // Twelve rays, one every 30 degrees, run from 0.65 s to 0.95 s and so start clear of
            // the disc's radius of 0.55 s.
            for (int p = 0; p < 12; ++p) {
                double a = p * M_PI / 6;
                strokeLine(cr, cx + std::cos(a) * s * 0.65, cy + std::sin(a) * s * 0.65,
                           cx + std::cos(a) * s * 0.95, cy + std::sin(a) * s * 0.95, s * 0.12, hex(0xffa94d));
            }
            ellipsePath(cr, cx, cy, s * 0.55, s * 0.55);
            fillOutlinedSoft(cr, hex(0xffd43b), 5, cy - s, cy + s);
            face(cx, cy, s * 0.5);
            break;
        case 5: {
            const uint32_t bands[] = {0xff6b6b, 0xffa94d, 0xffe066, 0x69db7c, 0x4dabf7, 0x9775fa};
            for (int b = 0; b < 6; ++b) {
                cairo_new_sub_path(cr);
                // Radii shrink by 0.12 s per band, the same as the line width, so the bands touch
                // without gaps. From pi to 2 pi the arc passes over the top, since y points down.
                cairo_arc(cr, cx, cy + s * 0.4, s * (1.0 - b * 0.12), M_PI, 2 * M_PI);
                setColor(cr, hex(bands[b]));
                cairo_set_line_width(cr, s * 0.12);
                cairo_stroke(cr);
            }
            break;
        }
        case 6:
            ellipsePath(cr, cx, cy - s * 0.2, s * 0.6, s * 0.72);
            fillOutlinedSoft(cr, hex(0x4dabf7), 5, cy - s, cy + s);
            // The string starts at 0.52 s, exactly the balloon's lowest point (0.72 s - 0.2 s),
            // and its control points pull left and then right for a wavy line.
            cairo_move_to(cr, cx, cy + s * 0.52);
            cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.7, cx + s * 0.2, cy + s * 0.8, cx, cy + s);
            setColor(cr, ink);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            glossHighlight(cr, cx - s * 0.2, cy - s * 0.45, s * 0.16, s * 0.22, 0.8);
            break;
        case 7:
            cairo_move_to(cr, cx - s * 0.8, cy + s * 0.5);
            cairo_line_to(cr, cx - s * 0.9, cy - s * 0.45);
            cairo_line_to(cr, cx - s * 0.45, cy - s * 0.05);
            cairo_line_to(cr, cx, cy - s * 0.7);
            cairo_line_to(cr, cx + s * 0.45, cy - s * 0.05);
            cairo_line_to(cr, cx + s * 0.9, cy - s * 0.45);
            cairo_line_to(cr, cx + s * 0.8, cy + s * 0.5);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xfcc419), 5, cy - s, cy + s);
            for (int p = -1; p <= 1; ++p) {
                ellipsePath(cr, cx + p * s * 0.45, cy + s * 0.22, s * 0.1, s * 0.1);
                fillOutlined(cr, p ? hex(0x4dabf7) : hex(0xff6b6b), 0);
            }
            break;
        case 8:
            for (int side = -1; side <= 1; side += 2) {
                ellipsePath(cr, cx + side * s * 0.45, cy - s * 0.3, s * 0.45, s * 0.38);
                fillOutlinedSoft(cr, hex(0xb197fc), 5, cy - s, cy);
                ellipsePath(cr, cx + side * s * 0.38, cy + s * 0.35, s * 0.32, s * 0.28);
                fillOutlinedSoft(cr, hex(0xf783ac), 5, cy, cy + s);
            }
            roundRectPath(cr, cx - s * 0.1, cy - s * 0.6, s * 0.2, s * 1.2, s * 0.1);
            fillOutlined(cr, hex(0x5f3dc4), 4, &ink);
            break;
        case 9:
            blobPath(cr, cx, cy, s, s * 0.62, 90u, 0.2, 8);
            fillOutlinedSoft(cr, hex(0xffffff), 5, cy - s, cy + s);
            face(cx, cy, s * 0.5);
            break;
        case 10:
            ellipsePath(cr, cx - s * 0.35, cy + s * 0.5, s * 0.3, s * 0.24);
            fillOutlined(cr, hex(0x845ef7), 5, &ink);
            strokeLine(cr, cx - s * 0.08, cy + s * 0.5, cx - s * 0.08, cy - s * 0.8, s * 0.12, hex(0x845ef7));
            cairo_move_to(cr, cx - s * 0.08, cy - s * 0.8);
            cairo_curve_to(cr, cx + s * 0.4, cy - s * 0.7, cx + s * 0.5, cy - s * 0.3, cx + s * 0.3,
                           cy - s * 0.1);
            setColor(cr, hex(0x845ef7));
            cairo_set_line_width(cr, s * 0.12);
            cairo_stroke(cr);
            break;
        case 11:  // smiley
            ellipsePath(cr, cx, cy, s * 0.9, s * 0.9);
            fillOutlinedSoft(cr, hex(0xffe066), 5, cy - s, cy + s);
            face(cx, cy, s * 0.85);
            break;
        case 12:  // cat face
            cairo_move_to(cr, cx - s * 0.8, cy - s * 0.2);
            cairo_line_to(cr, cx - s * 0.7, cy - s * 0.95);
            cairo_line_to(cr, cx - s * 0.25, cy - s * 0.65);
            cairo_line_to(cr, cx + s * 0.25, cy - s * 0.65);
            cairo_line_to(cr, cx + s * 0.7, cy - s * 0.95);
            cairo_line_to(cr, cx + s * 0.8, cy - s * 0.2);
            cairo_curve_to(cr, cx + s * 0.9, cy + s * 0.9, cx - s * 0.9, cy + s * 0.9, cx - s * 0.8,
                           cy - s * 0.2);
            fillOutlinedSoft(cr, hex(0xffa94d), 5, cy - s, cy + s);
            face(cx, cy + s * 0.1, s * 0.6);
            break;
        case 13:  // fish
            ellipsePath(cr, cx - s * 0.1, cy, s * 0.7, s * 0.45);
            cairo_move_to(cr, cx + s * 0.5, cy);
            cairo_line_to(cr, cx + s * 0.95, cy - s * 0.4);
            cairo_line_to(cr, cx + s * 0.95, cy + s * 0.4);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0x4dabf7), 5, cy - s, cy + s);
            ellipsePath(cr, cx - s * 0.45, cy - s * 0.1, s * 0.08, s * 0.08);
            fillOutlined(cr, ink, 0);
            break;
        case 14:  // paw
            ellipsePath(cr, cx, cy + s * 0.25, s * 0.45, s * 0.38);
            // The toes join the main pad in a single path, so one fill shades the whole paw. Their
            // offsets are -0.57, -0.19, 0.19 and 0.57 s, with the two middle toes raised by 0.18
            // s.
            for (int p = 0; p < 4; ++p)
                ellipsePath(cr, cx + (p - 1.5) * s * 0.38, cy - s * 0.35 - (p == 1 || p == 2 ? s * 0.18 : 0),
                            s * 0.17, s * 0.21);
            fillOutlinedSoft(cr, hex(0xe599f7), 5, cy - s, cy + s);
            break;
        case 15:  // lollipop
            strokeLine(cr, cx, cy, cx, cy + s, s * 0.12, hex(0xffffff));
            ellipsePath(cr, cx, cy - s * 0.25, s * 0.6, s * 0.6);
            fillOutlinedSoft(cr, hex(0xff6b6b), 5, cy - s, cy + s);
            // With a fresh subpath there is no current point, so the first line_to of the spiral
            // acts as a move and draws no stray line.
            cairo_new_sub_path(cr);
            // The radius grows with the angle over two turns and ends near 0.56 s, just inside the
            // candy's 0.6 s.
            for (double a = 0; a < 4 * M_PI; a += 0.1)
                cairo_line_to(cr, cx + std::cos(a) * a * s * 0.045,
                              cy - s * 0.25 + std::sin(a) * a * s * 0.045);
            setColor(cr, hex(0xffffff));
            cairo_set_line_width(cr, s * 0.08);
            cairo_stroke(cr);
            break;
        case 16:  // ice cream
            cairo_move_to(cr, cx - s * 0.45, cy);
            cairo_line_to(cr, cx, cy + s);
            cairo_line_to(cr, cx + s * 0.45, cy);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xe8a33d), 5, cy, cy + s);
            // The scoop follows the cone so that it hides the cone's flat top edge.
            ellipsePath(cr, cx, cy - s * 0.25, s * 0.55, s * 0.45);
            fillOutlinedSoft(cr, hex(0xfcc2d7), 5, cy - s, cy);
            ellipsePath(cr, cx, cy - s * 0.75, s * 0.12, s * 0.12);
            fillOutlined(cr, hex(0xe03131), 3, &ink);
            break;
        case 17:  // cupcake
            cairo_move_to(cr, cx - s * 0.6, cy);
            cairo_line_to(cr, cx - s * 0.45, cy + s * 0.8);
            cairo_line_to(cr, cx + s * 0.45, cy + s * 0.8);
            cairo_line_to(cr, cx + s * 0.6, cy);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0x74c0fc), 5, cy, cy + s);
            blobPath(cr, cx, cy - s * 0.25, s * 0.7, s * 0.45, 17u, 0.15, 8);
            fillOutlinedSoft(cr, hex(0xffdeeb), 5, cy - s, cy);
            break;
        case 18:  // trophy
            cairo_move_to(cr, cx - s * 0.6, cy - s * 0.8);
            cairo_line_to(cr, cx + s * 0.6, cy - s * 0.8);
            cairo_curve_to(cr, cx + s * 0.6, cy + s * 0.1, cx + s * 0.2, cy + s * 0.2, cx, cy + s * 0.2);
            cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.2, cx - s * 0.6, cy + s * 0.1, cx - s * 0.6,
                           cy - s * 0.8);
            fillOutlinedSoft(cr, hex(0xfcc419), 5, cy - s, cy + s);
            roundRectPath(cr, cx - s * 0.4, cy + s * 0.55, s * 0.8, s * 0.3, 5);
            fillOutlined(cr, hex(0xe67700), 4, &ink);
            strokeLine(cr, cx, cy + s * 0.2, cx, cy + s * 0.55, s * 0.14, hex(0xe67700));
            break;
        case 19:  // mushroom
            cairo_move_to(cr, cx - s * 0.9, cy);
            cairo_curve_to(cr, cx - s * 0.9, cy - s * 1.0, cx + s * 0.9, cy - s * 1.0, cx + s * 0.9, cy);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xff6b6b), 5, cy - s, cy);
            roundRectPath(cr, cx - s * 0.3, cy, s * 0.6, s * 0.75, s * 0.2);
            fillOutlined(cr, hex(0xfff4e6), 4, &ink);
            for (int p = 0; p < 3; ++p) {
                // The middle spot sits 0.15 s higher than its neighbours, following the curve of
                // the cap.
                ellipsePath(cr, cx + (p - 1) * s * 0.45, cy - s * 0.4 - (p == 1 ? s * 0.15 : 0), s * 0.12,
                            s * 0.1);
                fillOutlined(cr, hex(0xffffff), 0);
            }
            break;
        default: {  // planet
            ellipsePath(cr, cx, cy, s * 0.55, s * 0.55);
            fillOutlinedSoft(cr, hex(0x9775fa), 5, cy - s, cy + s);
            ellipsePath(cr, cx, cy, s * 0.95, s * 0.25);
            setColor(cr, hex(0xffd43b));
            cairo_set_line_width(cr, s * 0.1);
            cairo_stroke(cr);
            break;
        }
    }
}

}  // namespace

}  // namespace assetgen
