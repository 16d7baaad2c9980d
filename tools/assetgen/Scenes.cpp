// Full-window pictures: the title's meadow, the clinic room behind the stages, the story cards and
// the paint scene's fallback picture. All are 768 x 1024 except the fallback, which matches the
// 320 x 480 window because the paint scene shows it unscaled.
#include <algorithm>
#include <cmath>

#include "Characters.h"
#include "Painters.h"

namespace assetgen {

namespace {

// H sets where the gradient ends, not how much is painted: cairo_paint fills the whole clip
// region. A caller can pass an H below its visible area to stop short of the bottom colour, or
// must clip first to keep the sky inside a frame.
void sky(cairo_t* cr, double H, uint32_t top, uint32_t bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, H);
    Rgb a = hex(top), b = hex(bottom);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // cairo_set_source took its own reference, so this drops just the one held here.
    cairo_pattern_destroy(p);
}

// The puffs are in units of s and span -0.9 to 0.9 across, so a cloud is 1.8 * s wide; W * 0.22 on
// a 768 wide picture gives about 304 pixels.
void cloud(cairo_t* cr, double cx, double cy, double s, double alpha = 0.95) {
    const double puffs[][3] = {
        {-0.55, 0.1, 0.35}, {-0.2, -0.12, 0.45}, {0.25, -0.05, 0.4}, {0.6, 0.12, 0.3}, {0.0, 0.15, 0.38}};
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The five puffs are gathered into one path and filled once, so a translucent alpha does not
    // build up where they overlap. This first pass is the blue underside, shifted down by 0.06 *
    // s; the white pass then covers all but its lower rim.
    for (auto& p : puffs) ellipsePath(cr, p[0] * s, p[1] * s + s * 0.06, p[2] * s, p[2] * s * 0.85);
    setColor(cr, hex(0x9ccfee, 0.35 * alpha));
    cairo_fill(cr);
    for (auto& p : puffs) ellipsePath(cr, p[0] * s, p[1] * s, p[2] * s, p[2] * s * 0.85);
    setColor(cr, hex(0xffffff, alpha));
    cairo_fill(cr);
    cairo_restore(cr);
}

void sun(cairo_t* cr, double cx, double cy, double r) {
    for (int k = 0; k < 14; ++k) {
        // Rays start 2 * pi / 14 apart and are half that wide, so rays and gaps match. They run
        // from the centre, and the disc painted later hides their inner part.
        double a0 = k * 2 * M_PI / 14, a1 = a0 + M_PI / 14;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a0) * r * 2.2, cy + std::sin(a0) * r * 2.2);
        cairo_line_to(cr, cx + std::cos(a1) * r * 2.2, cy + std::sin(a1) * r * 2.2);
        cairo_close_path(cr);
    }
    // The glow fades from alpha 0.55 at the disc's edge to 0 at 2.2 * r, which is also the ray
    // length, so the rays have no hard tips.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r, cx, cy, r * 2.2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.6, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ellipsePath(cr, cx, cy, r, r);
    fillOutlinedSoft(cr, hex(0xffd43b), 6, cy - r, cy + r);
    // Friendly face.
    for (int s = -1; s <= 1; s += 2) {
        // cairo_arc draws a line from any current point to its start; a new sub-path prevents
        // that. With y pointing down, pi to 2 * pi passes over the top, giving arched, smiling
        // eyes, while the mouth's 0.25 to pi - 0.25 passes through the bottom.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + s * r * 0.35, cy - r * 0.08, r * 0.13, M_PI, 2 * M_PI);
        setColor(cr, hex(0x8a5a00));
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        ellipsePath(cr, cx + s * r * 0.55, cy + r * 0.25, r * 0.14, r * 0.09);
        setColor(cr, hex(0xff8787, 0.6));
        cairo_fill(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy + r * 0.15, r * 0.35, 0.25, M_PI - 0.25);
    setColor(cr, hex(0x8a5a00));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

// Builds a closed shape from the bottom left corner, along a ridge of 33 points, to the bottom
// right. The ridge adds a full sine wave across W and a slower one at 40% height, so it stays
// within 1.4 * amp of y. Different phases keep stacked hills from running parallel.
void hill(cairo_t* cr, double W, double H, double y, double amp, double phase, const Rgb& col) {
    cairo_move_to(cr, 0, H);
    cairo_line_to(cr, 0, y);
    for (int k = 0; k <= 32; ++k) {
        double x = W * k / 32.0;
        cairo_line_to(
            cr, x, y - amp * std::sin(k / 32.0 * M_PI * 2 + phase) - amp * 0.4 * std::sin(k / 8.0 + phase));
    }
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    fillSoft(cr, col, y - amp, H);
    cairo_new_path(cr);
}

// (x, y) is the centre of the blossom, not the foot: the stem hangs 3 * r below it and is drawn
// first so the petals cover its top.
void flower(cairo_t* cr, double x, double y, double r, const Rgb& petal) {
    strokeLine(cr, x, y, x, y + r * 3, r * 0.3, hex(0x2f9e44));
    for (int k = 0; k < 5; ++k) {
        double a = k * 2 * M_PI / 5;
        ellipsePath(cr, x + std::cos(a) * r * 0.7, y + std::sin(a) * r * 0.7, r * 0.55, r * 0.55);
    }
    setColor(cr, petal);
    cairo_fill(cr);
    ellipsePath(cr, x, y, r * 0.45, r * 0.45);
    setColor(cr, hex(0xffd43b));
    cairo_fill(cr);
}

void tree(cairo_t* cr, double x, double y, double s) {
    roundRectPath(cr, x - s * 0.12, y - s * 0.2, s * 0.24, s * 0.9, s * 0.08);
    fillOutlined(cr, hex(0x9c6644), 4, hex(0x5c3a1e));
    // The number passed here comes from the position alone, so it repeats on each run and takes
    // nothing from the random stream: x 645.12, y 716.8 gives 5232. Keep x * 7 + y from going
    // negative, since such a double does not convert to uint32_t. The crown spans y - 1.1 * s to y
    // and hides the top of the trunk.
    blobPath(cr, x, y - s * 0.55, s * 0.6, s * 0.55, uint32_t(x * 7 + y), 0.12, 9);
    fillOutlinedSoft(cr, hex(0x51cf66), 5, y - s * 1.1, y);
    for (int k = 0; k < 4; ++k) {
        ellipsePath(cr, x + (k - 1.5) * s * 0.25, y - s * 0.5 + (k % 2) * s * 0.2, s * 0.06, s * 0.06);
        setColor(cr, hex(0xff6b6b));
        cairo_fill(cr);
    }
}

void clinic(cairo_t* cr, double x, double y, double s) {
    // x, y: bottom centre of the building.
    roundRectPath(cr, x - s * 0.55, y - s * 0.8, s * 1.1, s * 0.8, s * 0.06);
    fillOutlinedSoft(cr, hex(0xffffff), 5, y - s * 0.8, y);
    cairo_move_to(cr, x - s * 0.65, y - s * 0.78);
    cairo_line_to(cr, x, y - s * 1.12);
    cairo_line_to(cr, x + s * 0.65, y - s * 0.78);
    cairo_close_path(cr);
    fillOutlinedSoft(cr, hex(0xff8787), 5, y - s * 1.12, y - s * 0.78);
    ellipsePath(cr, x, y - s * 0.92, s * 0.1, s * 0.1);
    fillOutlined(cr, hex(0xffffff), 3, hex(0xc92a2a));
    // Both bars are centred on y - 0.92 * s, the middle of the white disc, and share one fill to
    // make the cross.
    roundRectPath(cr, x - s * 0.03, y - s * 0.98, s * 0.06, s * 0.12, 2);
    roundRectPath(cr, x - s * 0.06, y - s * 0.95, s * 0.12, s * 0.06, 2);
    fillOutlined(cr, hex(0xf03e3e), 0);
    roundRectPath(cr, x - s * 0.4, y - s * 0.66, s * 0.18, s * 0.16, 6);
    fillOutlined(cr, hex(0x74c0fc), 3, hex(0x1c7ed6));
    roundRectPath(cr, x + s * 0.22, y - s * 0.66, s * 0.18, s * 0.16, 6);
    fillOutlined(cr, hex(0x74c0fc), 3, hex(0x1c7ed6));
    roundRectPath(cr, x - s * 0.12, y - s * 0.36, s * 0.24, s * 0.36, s * 0.1);
    fillOutlined(cr, hex(0x74c0fc), 4, hex(0x1c7ed6));
    roundRectPath(cr, x - s * 0.2, y - s * 0.62, s * 0.4, s * 0.14, 6);
    fillOutlined(cr, hex(0xff6b6b), 3, hex(0xc92a2a));
}

// Paints from back to front, and later layers hide the feet of earlier ones. In the title, the
// larger tree's trunk ends near y 781, while the middle hill's ridge there is near 765, so the
// tree seems to grow from behind it. The clinic and trees use no random numbers, so withClinic
// does not move the flowers.
void meadow(cairo_t* cr, double W, double H, Rng& rng, bool withClinic) {
    sky(cr, H, 0x6cc3f7, 0xdff5ff);
    sun(cr, W * 0.84, H * 0.1, W * 0.085);
    cloud(cr, W * 0.18, H * 0.08, W * 0.22);
    cloud(cr, W * 0.55, H * 0.16, W * 0.16, 0.9);
    cloud(cr, W * 0.12, H * 0.33, W * 0.14, 0.85);
    cloud(cr, W * 0.86, H * 0.36, W * 0.18, 0.9);
    hill(cr, W, H, H * 0.66, H * 0.03, 0.5, hex(0xa9e34b));
    if (withClinic) {
        clinic(cr, W * 0.17, H * 0.69, W * 0.2);
        tree(cr, W * 0.84, H * 0.7, W * 0.12);
        tree(cr, W * 0.7, H * 0.71, W * 0.08);
    }
    hill(cr, W, H, H * 0.76, H * 0.025, 2.0, hex(0x82c91e));
    hill(cr, W, H, H * 0.86, H * 0.02, 4.0, hex(0x5fb832));
    static const uint32_t petals[] = {0xff8fab, 0xffffff, 0xb197fc, 0xffa94d, 0x74c0fc};
    // These loops advance the caller's generator. paintStory draws its bites from the same one
    // afterwards, so changing a count or adding a range call here moves the bites too.
    for (int k = 0; k < 34; ++k) {
        double x = rng.range(10, W - 10), y = rng.range(H * 0.78, H * 0.97);
        flower(cr, x, y, rng.range(7, 12) * W / 768, hex(petals[k % 5]));
    }
    for (int k = 0; k < 60; ++k) {
        double x = rng.range(0, W), y = rng.range(H * 0.8, H);
        strokeLine(cr, x, y, x + rng.range(-4, 4), y - rng.range(10, 20), 3, hex(0x2b8a3e, 0.6));
    }
}

}  // namespace

void paintTitleBackground(ImageCtx& c) { meadow(c.cr, c.w, c.h, c.rng, true); }

// The poster, bottles and floorboards use plain pixel sizes chosen for 768 x 1024. For another
// size, scale the cairo context, as paintDrawingBackground does, rather than changing c.w and c.h.
void paintClinicBackground(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    // Mint wallpaper with soft polka dots.
    sky(cr, H, 0xd3f9d8, 0xe6fcf5);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 14; ++x) {
            // Odd rows shift by half a column: at width 768 the dots are 64 apart and the shift is
            // 32. The loops run past the right and bottom edges, so no strip is left bare.
            ellipsePath(cr, x * W / 12 + (y % 2) * W / 24, y * H / 20, W * 0.012, W * 0.012);
            setColor(cr, hex(0xffffff, 0.65));
            cairo_fill(cr);
        }
    // Window with sky, top middle.
    double wx = W * 0.3, wy = H * 0.04, ww = W * 0.4, wh = H * 0.2;
    roundRectPath(cr, wx - 14, wy - 14, ww + 28, wh + 28, 26);
    fillOutlinedSoft(cr, hex(0xffd8a8), 5, wy, wy + wh);
    cairo_save(cr);
    roundRectPath(cr, wx, wy, ww, wh, 16);
    // sky paints the whole clip region, so without this clip it would cover the wallpaper and
    // frame. The restore below lifts the clip before the glazing bars are drawn.
    cairo_clip(cr);
    // The gradient runs from 0 to 0.32 * H while the pane covers 0.04 to 0.24 * H, so the pane
    // shows the stretch from 12.5% to 75% and not the palest blue.
    sky(cr, wy + wh * 1.4, 0x74c0fc, 0xd0ebff);
    cloud(cr, wx + ww * 0.3, wy + wh * 0.4, ww * 0.35);
    cloud(cr, wx + ww * 0.78, wy + wh * 0.7, ww * 0.25);
    cairo_restore(cr);
    strokeLine(cr, wx + ww / 2, wy, wx + ww / 2, wy + wh, 10, hex(0xffd8a8));
    strokeLine(cr, wx, wy + wh / 2, wx + ww, wy + wh / 2, 10, hex(0xffd8a8));
    // Heart poster at the left and a shelf of bottles at the right.
    cairo_save(cr);
    // The origin moves to the poster's centre, so sheet, heart and cross tilt together about that
    // point.
    cairo_translate(cr, W * 0.1, H * 0.36);
    cairo_rotate(cr, -0.06);
    roundRectPath(cr, -60, -75, 120, 150, 14);
    fillOutlined(cr, hex(0xffffff), 5, hex(0xadb5bd));
    heartPath(cr, 0, -6, 80);
    fillOutlined(cr, hex(0xff6b6b), 4, hex(0xc92a2a));
    roundRectPath(cr, -7, -26, 14, 40, 3);
    roundRectPath(cr, -20, -13, 40, 14, 3);
    fillOutlined(cr, hex(0xffffff), 0);
    cairo_restore(cr);
    roundRectPath(cr, W * 0.74, H * 0.34, W * 0.24, 16, 8);
    fillOutlined(cr, hex(0xc68642), 4, hex(0x7f4f24));
    static const uint32_t bottles[] = {0x74c0fc, 0xff8fab, 0xffd43b, 0x8ce99a};
    for (int k = 0; k < 4; ++k) {
        // Heights alternate between 46 and 64, measured up from the shelf top at H * 0.34. Each
        // cap reaches 2 pixels into its bottle so no gap shows.
        double bx = W * 0.77 + k * W * 0.052, bh = 46 + (k % 2) * 18;
        roundRectPath(cr, bx - 14, H * 0.34 - bh, 28, bh, 9);
        fillOutlinedSoft(cr, hex(bottles[k]), 4, H * 0.34 - bh, H * 0.34);
        roundRectPath(cr, bx - 8, H * 0.34 - bh - 12, 16, 14, 4);
        fillOutlined(cr, hex(0xffffff), 3, hex(0x495057));
    }
    // Skirting and a warm wooden floor.
    double fy = H * 0.82;
    cairo_rectangle(cr, 0, fy, W, H - fy);
    fillSoft(cr, hex(0xe0a86a), fy, H);
    cairo_new_path(cr);
    for (int k = 0; k < 6; ++k)
        strokeLine(cr, 0, fy + 30 + k * 30, W, fy + 30 + k * 30, 2, hex(0xa9713e, 0.5));
    for (int k = 0; k < 10; ++k) {
        // Board joints go round the six 30 pixel rows, and the modulo wraps their x back into the
        // picture: k = 9 lands in row 3 at 873 % 768 = 105. int(W) must not be 0.
        double y = fy + 30 * (k % 6);
        strokeLine(cr, (k * 97) % int(W), y, (k * 97) % int(W), y + 30, 2, hex(0xa9713e, 0.5));
    }
    // Drawn after the floor because it reaches 4 pixels below fy, hiding the edge between wall and
    // boards.
    cairo_rectangle(cr, 0, fy - 18, W, 22);
    fillOutlined(cr, hex(0xffffff), 3, hex(0xadb5bd));
    // A round rug for the patient to stand on.
    ellipsePath(cr, W / 2, H * 0.93, W * 0.42, H * 0.06);
    setColor(cr, hex(0xffc9de, 0.8));
    cairo_fill(cr);
}

void paintStory(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    int ch = c.row->param;
    bool badDay = ch == 1 || ch == 4;  // characters 1 and 4 tell the "bad day" story
    meadow(cr, W, H, c.rng, !badDay);
    if (badDay) {
        // A grumpy little rain cloud.
        cloud(cr, W * 0.5, H * 0.09, W * 0.3, 1.0);
        for (int k = 0; k < 12; ++k) {
            double x = W * 0.3 + k * W * 0.035, y = H * 0.14 + (k % 3) * 18;
            strokeLine(cr, x, y, x - 6, y + 26, 5, hex(0x4dabf7, 0.8));
        }
    } else {
        // A signpost pointing every which way.
        double x = W * 0.86, y = H * 0.72;
        roundRectPath(cr, x - 8, y - 220, 16, 220, 6);
        fillOutlined(cr, hex(0x9c6644), 4, hex(0x5c3a1e));
        for (int k = 0; k < 3; ++k) {
            cairo_save(cr);
            // Each board gets its own origin and tilt of -0.25, 0 or 0.25 radians, and the text is
            // drawn in that frame so it leans with the wood.
            cairo_translate(cr, x, y - 190 + k * 55);
            cairo_rotate(cr, (k - 1) * 0.25);
            roundRectPath(cr, -60, -18, 120, 36, 8);
            fillOutlined(cr, hex(0xffd8a8), 4, hex(0x7f4f24));
            TextStyle st;
            st.font = Font::Title;
            st.size = 26;
            st.fill = hex(0x7f4f24);
            st.shadow = false;
            drawText(cr, k == 1 ? "?" : "? ?", 0, 0, st);
            cairo_restore(cr);
        }
    }
    // The patient, looking sorry for itself, with insects and germs about.
    double x0, y0, x1, y1;
    characterExtents(ch, x0, y0, x1, y1);
    // Whatever reaches lower than -20 is left out of the fit. It is still drawn, but hangs below
    // the standing line instead of shrinking the whole figure.
    y0 = std::max(y0, -20.0);
    double boxW = W * 0.78, boxH = H * 0.6;
    // The smaller ratio keeps the proportions and fits both limits, 599 x 614 pixels at full size.
    // An extent of 400 x 800 would give min(1.50, 0.77), so height decides.
    double sc = std::min(boxW / (x1 - x0), boxH / (y1 - y0));
    cairo_save(cr);
    // These calls apply to a point in reverse order: centre the figure and put y0 at zero, scale
    // and flip it because characters are drawn with y upwards, then move it to the middle. So y0
    // lands on H * 0.7 and the top is no higher than H * 0.1.
    cairo_translate(cr, W / 2, H * 0.7);
    cairo_scale(cr, sc, -sc);
    cairo_translate(cr, -(x0 + x1) / 2, -y0);
    CharacterPose pose;
    pose.lidFrame = 7;
    pose.lipFrame = badDay ? 5 : 11;
    paintCharacter(cr, ch, pose);
    cairo_restore(cr);
    // Bites on the cheeks.
    for (int k = 0; k < 4; ++k) {
        double x = W * 0.5 + c.rng.range(-W * 0.25, W * 0.25), y = H * 0.42 + c.rng.range(-H * 0.1, H * 0.1);
        ellipsePath(cr, x, y, 12, 10);
        setColor(cr, hex(0xff6b6b, 0.8));
        cairo_fill(cr);
    }
    static ImageRow bugRow{"", {}, {}, 0, 0, paintProblem};
    // Draws one problem sprite centred on (x, y) by moving the origin to its top left corner. The
    // static row is copied so that setting param does not change it for the next call; ic.row
    // points at that local copy and is valid only until the lambda returns.
    auto bug = [&](int kind, int frame, double x, double y, double w, double h) {
        ImageRow s = bugRow;
        s.param = kind;
        ImageCtx ic;
        ic.cr = cr;
        ic.w = int(w);
        ic.h = int(h);
        ic.i = frame;
        ic.row = &s;
        ic.name = "story-bug";
        cairo_save(cr);
        cairo_translate(cr, x - w / 2, y - h / 2);
        paintProblem(ic);
        cairo_restore(cr);
    };
    bug(ProbFly, 2, W * 0.16, H * 0.25, 110, 85);
    bug(ProbBee, 1, W * 0.84, H * 0.2, 120, 96);
    bug(ProbSmallGerm, 1, W * 0.12, H * 0.55, 90, 90);
    bug(ProbSmallGerm, 2, W * 0.88, H * 0.5, 80, 80);
    bug(ProbSmallGerm, 3, W * 0.8, H * 0.66, 70, 70);
    // Text panel behind the story label (label centre at layout (371, 161)).
    double py = H - 161;
    roundRectPath(cr, W * 0.06, py - 100, W * 0.88, 200, 40);
    setColor(cr, hex(0xffffff, 0.9));
    // Keeps the path so the same outline can be stroked; the border straddles the edge, 3 pixels
    // on either side.
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xb197fc));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void paintDrawingBackground(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    // The fallback stands in for the captured picture: the clinic room with a patient, window-sized.
    cairo_save(cr);
    // Lets the room be painted at its native size and shrunk by the context. At 320 x 480 the
    // factors are about 0.417 and 0.469, so the picture is stretched slightly in height.
    cairo_scale(cr, W / 768.0, H / 1024.0);
    static ImageRow bgRow{"", {}, {}, 768, 1024, paintClinicBackground};
    ImageCtx ic;
    ic.cr = cr;
    ic.w = 768;
    ic.h = 1024;
    ic.row = &bgRow;
    ic.rng = Rng(5);
    paintClinicBackground(ic);
    cairo_restore(cr);
    cairo_save(cr);
    // Starts again from the unscaled context, since the character needs y upwards. Together with
    // the translate, y becomes H - y * H / 1024: 0 falls on the bottom edge and 1024 on the top.
    // The figure keeps its own coordinates here, with no fitting as in paintStory.
    cairo_scale(cr, W / 768.0, -H / 1024.0);
    cairo_translate(cr, 0, -1024);
    paintCharacter(cr, 1, CharacterPose{});
    cairo_restore(cr);
}

}  // namespace assetgen
