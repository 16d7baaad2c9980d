// Doctor's tools and the problems they treat. Each painter fills its own image box; anchors that
// the stages give (a dropper held near its bulb, a fork stuck in by its tines) decide where the
// business end of each drawing sits.
#include <algorithm>
#include <cmath>

#include "Painters.h"

namespace assetgen {

namespace {

const Rgb kOutline = hex(0x3b2a5a);
// Base for the dark edges of metal parts and for the plucker's arms. The shine in metalFill has
// its own gradient stops, so changing this colour leaves that shine as it is.
const Rgb kMetal = hex(0xced4da);

// Fills and outlines the current path as a shiny cylinder, with the bright band 35% of the way
// from x0 to x1. Pass the path's own left and right edges in the current coordinates, or the band
// slides off the part. The path is used up on return.
void metalFill(cairo_t* cr, double x0, double x1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.66, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.97, 0.98, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.6, 0.66);
    cairo_set_source(cr, p);
    // The path has to survive the fill because the outline below strokes the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, darker(kMetal, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Builds a teardrop with its tip up inside a w by h box centred on (cx, cy). The right side runs
// down from the tip and the left side mirrors it back up; the widest point lies at cy + 0.2 h,
// which gives the heavy lower end.
void drop(cairo_t* cr, double cx, double cy, double w, double h, const Rgb& col) {
    cairo_move_to(cr, cx, cy - h / 2);
    cairo_curve_to(cr, cx + w * 0.15, cy - h * 0.15, cx + w / 2, cy + h * 0.05, cx + w / 2, cy + h * 0.2);
    cairo_curve_to(cr, cx + w / 2, cy + h * 0.42, cx + w * 0.25, cy + h / 2, cx, cy + h / 2);
    cairo_curve_to(cr, cx - w * 0.25, cy + h / 2, cx - w / 2, cy + h * 0.42, cx - w / 2, cy + h * 0.2);
    cairo_curve_to(cr, cx - w / 2, cy + h * 0.05, cx - w * 0.15, cy - h * 0.15, cx, cy - h / 2);
    cairo_close_path(cr);
    // The outline grows with the drop but stays at least 1.5 wide: a drop 10 wide gets 1.5 rather
    // than 0.8, one 50 wide gets 4.
    fillOutlinedSoft(cr, col, std::max(1.5, w * 0.08), cy - h / 2, cy + h / 2);
    glossHighlight(cr, cx - w * 0.15, cy + h * 0.1, w * 0.12, h * 0.12, 0.9);
}

void bubble(cairo_t* cr, double cx, double cy, double r, const Rgb& rim) {
    ellipsePath(cr, cx, cy, r, r);
    // The inner circle lies up and to the left of the outer one, so the clear spot is off centre
    // and the ball looks lit from there. The rim colour comes in between stop 0.75 and the edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 0.85, 0.95, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 1, rim.r, rim.g, rim.b, 0.85);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, withAlpha(rim, 0.9));
    // The 1.5 minimum holds for radii below 18.75; above that the rim scales with the bubble.
    cairo_set_line_width(cr, std::max(1.5, r * 0.08));
    cairo_stroke(cr);
    ellipsePath(cr, cx - r * 0.38, cy - r * 0.38, r * 0.22, r * 0.14);
    setColor(cr, hex(0xffffff, 0.95));
    cairo_fill(cr);
}

// Joins seven lobes and a middle oval into one path, strokes it, then fills over it. The lobes
// reach 0.46 w from the centre, so with the outer half of the stroke (3.5) a ball 110 wide extends
// 54.1 of its 55 available pixels.
void cottonBall(cairo_t* cr, double w, double h, const Rgb& col, uint32_t seed) {
    for (int k = 0; k < 7; ++k) {
        double a = k * 2 * M_PI / 7;
        ellipsePath(cr, w / 2 + std::cos(a) * w * 0.22, h / 2 + std::sin(a) * h * 0.2, w * 0.24, h * 0.24);
    }
    ellipsePath(cr, w / 2, h / 2, w * 0.3, h * 0.3);
    // The lobes overlap. Under the even-odd rule the overlaps would turn into holes, so the union
    // has to be filled by winding.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Stroking consumes the path, so a copy is kept for the fill. Stroke first, fill second is
    // what hides the seams between the lobes: the fill covers the inner half of the line and
    // leaves about 3.5 of its 7 pixels outside the shape.
    cairo_path_t* p = cairo_copy_path(cr);
    // A firm grey edge: a white ball must still read on the kit's white buttons and on a pale face.
    setColor(cr, mix(darker(col, 0.35), hex(0x495057), 0.6));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_append_path(cr, p);
    fillSoft(cr, col, 0, h);
    // Any path still current here would be stroked together with the first fibre below.
    cairo_new_path(cr);
    cairo_path_destroy(p);
    // A local stream from the caller's seed keeps the fibres the same on every run and leaves the
    // image's own stream untouched. Both cotton tools pass 61, so the clean and the used ball
    // share one fibre pattern.
    Rng rng(seed);
    for (int k = 0; k < 6; ++k) {
        double x = w / 2 + rng.range(-w * 0.25, w * 0.25), y = h / 2 + rng.range(-h * 0.22, h * 0.22);
        cairo_move_to(cr, x, y);
        // The fibres are a fixed 16 pixels long and do not scale with the ball.
        cairo_curve_to(cr, x + 6, y - 5, x + 12, y + 3, x + 16, y - 2);
        setColor(cr, withAlpha(darker(col, 0.15), 0.7));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

// Draws a germ with its origin moved to the body's centre, so that every part is a multiple of r.
// The bumps reach 1.15 r and the outline adds about 0.05 r, so callers need roughly 1.2 r of room,
// and 1.12 times that sideways when squash is set. seed shapes the body; blink swaps the eyes for
// flat lines.
void germBody(cairo_t* cr, double cx, double cy, double r, const Rgb& col, uint32_t seed, bool squash,
              bool blink) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Wider and flatter, as if pressed down. The scale stays on for the whole germ, so face and
    // outlines are squashed with it.
    if (squash) cairo_scale(cr, 1.12, 0.86);
    // Spiky bumps round a wobbly body.
    int spikes = 9;
    // Nine bumps lie 40 degrees apart, turned by 0.2 radians so that none points exactly to the
    // side. They are left in the path to merge with the blob added after the loop.
    for (int k = 0; k < spikes; ++k) {
        double a = k * 2 * M_PI / spikes + 0.2;
        double x = std::cos(a) * r * 0.95, y = std::sin(a) * r * 0.95;
        ellipsePath(cr, x, y, r * 0.2, r * 0.2);
    }
    blobPath(cr, 0, 0, r * 0.85, r * 0.8, seed, 0.12, 8);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Same scheme as cottonBall: stroke the copied union first, then fill it again, so no lines
    // show where the bumps meet the body.
    cairo_path_t* p = cairo_copy_path(cr);
    setColor(cr, darker(col, 0.5));
    cairo_set_line_width(cr, std::max(2.0, r * 0.1));
    cairo_stroke(cr);
    cairo_append_path(cr, p);
    fillSoft(cr, col, -r, r);
    cairo_new_path(cr);
    cairo_path_destroy(p);
    // Angry-cute face.
    for (int s = -1; s <= 1; s += 2) {
        double ex = s * r * 0.3, ey = -r * 0.12;
        if (blink) {
            strokeLine(cr, ex - r * 0.14, ey, ex + r * 0.14, ey, r * 0.08, hex(0x1b1b1b));
        } else {
            ellipsePath(cr, ex, ey, r * 0.17, r * 0.2);
            fillOutlined(cr, hex(0xffffff), r * 0.04, hex(0x1b1b1b));
            // The pupil is moved outwards by 0.03 r and down by 0.04 r inside the white.
            ellipsePath(cr, ex + s * r * 0.03, ey + r * 0.04, r * 0.08, r * 0.09);
            fillOutlined(cr, hex(0x1b1b1b), 0);
        }
        strokeLine(cr, ex - s * r * 0.2, ey - r * 0.3, ex + s * r * 0.12, ey - r * 0.2, r * 0.07,
                   darker(col, 0.6));
    }
    cairo_move_to(cr, -r * 0.32, r * 0.25);
    cairo_curve_to(cr, -r * 0.1, r * 0.45, r * 0.1, r * 0.45, r * 0.32, r * 0.25);
    // Closing the curve draws a straight upper lip between the mouth's corners; the fangs below
    // hang from about that line.
    cairo_close_path(cr);
    fillOutlined(cr, hex(0x6b0f1a), r * 0.05, darker(col, 0.6));
    // Two little fangs.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s * r * 0.16, r * 0.29);
        cairo_line_to(cr, s * r * 0.1, r * 0.4);
        cairo_line_to(cr, s * r * 0.04, r * 0.31);
        cairo_close_path(cr);
        fillOutlined(cr, hex(0xffffff), 0);
    }
    cairo_restore(cr);
}

// Draws a fly or a bee from back to front: wings, body, head, feelers, legs. Wings must come first
// so that the body covers their roots. frame counts from 1 and changes nothing but the wing angle.
void insect(cairo_t* cr, double w, double h, bool bee, int frame) {
    double cx = w * 0.5, cy = h * 0.58;
    // Wings flap between frames.
    double lift = bee ? (frame == 1 ? 0.0 : 0.5) : (frame - 1) * 0.35;
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        // The origin moves to the wing's root beside the body's middle, so the rotation below
        // swings the wing about that point.
        cairo_translate(cr, cx + s * w * 0.05, cy - h * 0.18);
        // A bee's wings stand at 0.5 radians in frame 1 and at 0 in other frames. A fly's go 0.5,
        // 0.15, -0.2 over frames 1 to 3, and the factor s keeps the two sides mirrored.
        cairo_rotate(cr, s * (0.5 - lift));
        ellipsePath(cr, s * w * 0.16, -h * 0.18, w * 0.16, h * 0.26);
        setColor(cr, hex(0xe7f5ff, 0.75));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x74c0fc));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    if (bee) {
        ellipsePath(cr, cx, cy, w * 0.3, h * 0.26);
        // The body's outline is needed twice, for the yellow fill and for the clip of the stripes,
        // so it is copied before the fill.
        cairo_path_t* body = cairo_copy_path(cr);
        fillOutlined(cr, hex(0xffd43b), 3, kOutline);
        cairo_save(cr);
        cairo_append_path(cr, body);
        // The stripes are plain rectangles much taller than the body; the clip trims them to its
        // curve. The save and restore around it are needed because a clip can otherwise only
        // shrink, and sting, head and legs would be cut off.
        cairo_clip(cr);
        for (int k = 0; k < 3; ++k) {
            cairo_rectangle(cr, cx - w * 0.16 + k * w * 0.16, cy - h, w * 0.07, 2 * h);
            setColor(cr, hex(0x212529));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        cairo_path_destroy(body);
        // The sting starts where the body ellipse ends, at cx + 0.3 w, on the side away from the
        // head.
        cairo_move_to(cr, cx + w * 0.3, cy - 4);
        cairo_line_to(cr, cx + w * 0.42, cy);
        cairo_line_to(cr, cx + w * 0.3, cy + 4);
        fillOutlined(cr, hex(0x212529), 0);
    } else {
        ellipsePath(cr, cx + w * 0.05, cy, w * 0.26, h * 0.22);
        fillOutlinedSoft(cr, hex(0x5c7cfa), 3, cy - h * 0.22, cy + h * 0.22);
        glossHighlight(cr, cx + w * 0.05, cy - h * 0.08, w * 0.12, h * 0.06, 0.6);
    }
    // Head with big eyes, facing left (the stages flip the sprite to turn it round).
    double hx = cx - w * 0.28, hy = cy - h * 0.02;
    ellipsePath(cr, hx, hy, w * 0.15, h * 0.19);
    fillOutlined(cr, bee ? hex(0x212529) : hex(0x364fc7), 3, kOutline);
    for (int s = -1; s <= 1; s += 2) {
        // Both eyes are shifted 0.04 w towards the front of the head, and the pupils 0.055 w, so
        // the insect looks the way it faces.
        ellipsePath(cr, hx - w * 0.04 + s * w * 0.05, hy - h * 0.05, w * 0.055, h * 0.07);
        fillOutlined(cr, hex(0xffffff), 0);
        ellipsePath(cr, hx - w * 0.055 + s * w * 0.05, hy - h * 0.04, w * 0.025, h * 0.035);
        fillOutlined(cr, hex(0x000000), 0);
    }
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, hx + s * w * 0.04, hy - h * 0.17);
        cairo_curve_to(cr, hx + s * w * 0.06, hy - h * 0.3, hx + s * w * 0.1, hy - h * 0.36,
                       hx + s * w * 0.13, hy - h * 0.36);
        setColor(cr, kOutline);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // Legs dangling.
    for (int k = 0; k < 3; ++k)
        strokeLine(cr, cx - w * 0.06 + k * w * 0.1, cy + h * 0.18, cx - w * 0.1 + k * w * 0.1, cy + h * 0.34,
                   2.5, kOutline);
}

}  // namespace

// Draws the tool named by the row's param into a W by H box. Positions are mostly fractions of the
// box while line widths are pixels, so the same tool at another size keeps its layout but not its
// line weight. Parts are painted back to front, so the order of the blocks within a case matters.
// A param that no case handles leaves the image unpainted. drawToolIcon calls this too, with a
// scaled and sometimes clipped context.
void paintTool(ImageCtx& c) {
    cairo_t* cr = c.cr;
    const double W = c.w, H = c.h;
    // Round caps and joins are set once for all cases; many of the handles, tubes and arms below
    // are just thick strokes and take their rounded ends from this.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (c.row->param) {
        case ToolSprayCan: {
            // Germ spray: green can with a germ crossed out; the nozzle at the top points left.
            roundRectPath(cr, W * 0.18, H * 0.24, W * 0.64, H * 0.72, 16);
            fillOutlinedSoft(cr, hex(0x40c057), 4, H * 0.24, H);
            roundRectPath(cr, W * 0.25, H * 0.14, W * 0.5, H * 0.14, 8);
            fillOutlined(cr, hex(0xffffff), 4, kOutline);
            roundRectPath(cr, W * 0.38, H * 0.03, W * 0.26, H * 0.13, 6);
            fillOutlined(cr, hex(0xff6b6b), 4, kOutline);
            roundRectPath(cr, W * 0.12, H * 0.06, W * 0.3, H * 0.05, 4);
            fillOutlined(cr, hex(0x868e96), 3, kOutline);
            // Both radii use W, so the badge stays a circle in a tall image. The germ inside it,
            // at 0.16 W, reaches about 0.19 W and so keeps clear of the 0.24 W edge.
            ellipsePath(cr, W / 2, H * 0.6, W * 0.24, W * 0.24);
            fillOutlined(cr, hex(0xffffff), 3, kOutline);
            germBody(cr, W / 2, H * 0.6, W * 0.16, hex(0x9775fa), 11u, false, false);
            strokeLine(cr, W * 0.33, H * 0.5, W * 0.67, H * 0.7, 6, hex(0xf03e3e));
            glossHighlight(cr, W * 0.3, H * 0.45, W * 0.06, H * 0.15, 0.5);
            break;
        }
        case ToolAimMark: {
            ellipsePath(cr, W / 2, H / 2, W * 0.42, H * 0.42);
            setColor(cr, hex(0xff6b6b, 0.8));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            strokeLine(cr, W / 2, H * 0.1, W / 2, H * 0.9, 3, hex(0xff6b6b, 0.8));
            strokeLine(cr, W * 0.1, H / 2, W * 0.9, H / 2, 3, hex(0xff6b6b, 0.8));
            break;
        }
        case ToolSprayDrops: {
            for (int k = 0; k < 14; ++k) {
                // x, y and then the radius are drawn from the image's stream for each drop. Adding
                // or reordering draws would move every later drop.
                double x = c.rng.range(W * 0.15, W * 0.85), y = c.rng.range(H * 0.15, H * 0.85);
                double r = c.rng.range(3, 8);
                ellipsePath(cr, x, y, r, r);
                setColor(cr, hex(0x8ce99a, 0.85));
                cairo_fill_preserve(cr);
                setColor(cr, hex(0x2b8a3e, 0.8));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
            break;
        }
        case ToolShower: {
            // A hand shower held by its grip at the anchor (0.8, 0.8). The stages put the water
            // jet at the grip + (80, 270) turned -70 degrees, so the jet's first drops leave from
            // about the grip + (-89, 325), flowing right and a little down: the head sits there,
            // its spray face turned along the flow, and the handle runs up to it. Below the grip
            // the hose hangs out of the window; that is why the image is so tall.
            const double gx = W * 0.8, gy = H * 0.2;            // the grip (cairo y down)
            // The offset (-89, 325) is measured with y up; cairo's y runs down, so the 325 is
            // subtracted.
            const double fx = gx - 89, fy = gy - 325;           // where the jet starts
            // Close to a unit vector (0.9986 squared length), so the products below are very
            // nearly pixel distances along the flow.
            const double dx = 0.95, dy = 0.31;                  // flow direction (y down)
            // The centre sits 30 pixels behind the jet's start. In a 240 by 1960 image the grip is
            // at (192, 392), the jet starts at (103, 67) and the head's centre is at about (74.5,
            // 57.7).
            const double hx = fx - dx * 30, hy = fy - dy * 30;  // the head's centre
            // Hose: from the grip's end down out of the window, ribbed.
            cairo_move_to(cr, gx + 4, gy + 40);
            cairo_curve_to(cr, gx + 20, gy + 260, gx - 90, gy + 520, gx - 40, H - 2);
            setColor(cr, kOutline);
            cairo_set_line_width(cr, 22);
            // The path is kept so that one hose curve serves all the strokes: 22 wide in the
            // outline colour, then 15 wide in grey, which leaves a 3.5-pixel edge on either side.
            cairo_stroke_preserve(cr);
            setColor(cr, hex(0xadb5bd));
            cairo_set_line_width(cr, 15);
            cairo_stroke_preserve(cr);
            static const double kRib[] = {6, 10};
            cairo_set_dash(cr, kRib, 2, 0);
            setColor(cr, hex(0x868e96));
            cairo_set_line_width(cr, 15);
            cairo_stroke(cr);
            // The dash pattern is context state; left on, it would break up the handle's strokes
            // that follow.
            cairo_set_dash(cr, nullptr, 0, 0);
            // Handle from the grip up to the back of the head.
            const double nx = hx - dx * 8, ny = hy - dy * 8 + 30;
            // The same curve is stroked twice, 30 wide and then 22, so the handle has a 4-pixel
            // outline. It ends behind the head, which is painted later and covers the joint.
            for (int pass = 0; pass < 2; ++pass) {
                cairo_move_to(cr, gx + 4, gy + 44);
                cairo_curve_to(cr, gx - 6, gy - 120, nx + 20, ny + 120, nx, ny);
                setColor(cr, pass == 0 ? kOutline : hex(0x74c0fc));
                cairo_set_line_width(cr, pass == 0 ? 30 : 22);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }
            // Grip band where the finger holds it.
            cairo_save(cr);
            cairo_translate(cr, gx, gy);
            ellipsePath(cr, 0, 0, 19, 10);
            fillOutlined(cr, hex(0x1c7ed6), 3, kOutline);
            cairo_restore(cr);
            // Head: a round back with the spray face towards the flow, dotted with nozzles.
            cairo_save(cr);
            cairo_translate(cr, hx, hy);
            // Turns the local x axis along the flow, about 18 degrees below the horizontal, so the
            // spray face can be placed simply at positive x.
            cairo_rotate(cr, std::atan2(dy, dx));
            ellipsePath(cr, 0, 0, 34, 50);
            fillOutlinedSoft(cr, hex(0xdee2e6), 4, -50, 50);
            ellipsePath(cr, 18, 0, 14, 42);
            fillOutlined(cr, hex(0x4dabf7), 3, kOutline);
            for (int k = -3; k <= 3; ++k) {
                // Seven holes 10.5 apart. In C++ k % 2 is -1 for negative odd k, so k = -3 and -1
                // land at x = 19, even k at 22, and k = 1 and 3 at 25.
                ellipsePath(cr, 22 + (k % 2) * 3, k * 10.5, 3, 3);
                setColor(cr, hex(0xe7f5ff));
                cairo_fill(cr);
            }
            cairo_restore(cr);
            break;
        }
        case ToolWaterJet: {
            // Streams fanning out downwards; the droplets march with the frame number.
            double phase = (c.i - 1) / 12.0;
            // Five streams start 0.05 W apart at the top and end 0.17 W apart at the bottom; the
            // outermost end 0.34 W from the middle.
            for (int s = -2; s <= 2; ++s) {
                double x0 = W / 2 + s * W * 0.05, x1 = W / 2 + s * W * 0.17;
                cairo_move_to(cr, x0, 4);
                cairo_curve_to(cr, x0 + 6 * std::sin(phase * 6.28 + s), H * 0.35, x1 - 6, H * 0.7, x1, H - 8);
                setColor(cr, hex(0x74c0fc, 0.55));
                cairo_set_line_width(cr, 10);
                cairo_stroke(cr);
                for (int d = 0; d < 4; ++d) {
                    // t is the droplet's way down, from 0 to 1, and wraps to the top. The four
                    // droplets are 0.25 apart and a frame moves them 1/12, so after three frames
                    // each has taken the next one's place and the pattern repeats. The (s + 2)
                    // factor staggers the streams without going negative, as fmod would keep a
                    // minus sign.
                    double t = std::fmod(phase + d * 0.25 + (s + 2) * 0.07, 1.0);
                    double x = x0 + (x1 - x0) * t, y = 4 + (H - 12) * t;
                    // Droplets grow as they fall, from 9 by 14 at the top towards 15 by 22 at the
                    // bottom.
                    drop(cr, x, y, 9 + 6 * t, 14 + 8 * t, hex(0xa5d8ff, 0.9));
                }
            }
            break;
        }
        case ToolWaterDrop:
            drop(cr, W / 2, H / 2, W - 4, H - 4, hex(0x74c0fc));
            break;
        case ToolDryer: {
            // Pink dryer: barrel pointing up-right, handle down.
            cairo_move_to(cr, W * 0.36, H * 0.5);
            cairo_line_to(cr, W * 0.28, H * 0.95);
            setColor(cr, kOutline);
            cairo_set_line_width(cr, 40);
            cairo_stroke(cr);
            // cairo_stroke has used up the path, so the handle is laid again for the narrower
            // pass; 40 against 32 leaves an outline of 4 on either side.
            cairo_move_to(cr, W * 0.36, H * 0.5);
            cairo_line_to(cr, W * 0.28, H * 0.95);
            setColor(cr, hex(0xf783ac));
            cairo_set_line_width(cr, 32);
            cairo_stroke(cr);
            cairo_save(cr);
            cairo_translate(cr, W * 0.5, H * 0.38);
            // With y down a negative angle lifts the right end, here by about 20 degrees. Barrel,
            // nozzle and vent are all drawn in this turned frame, so they stay lined up.
            cairo_rotate(cr, -0.35);
            roundRectPath(cr, -W * 0.38, -H * 0.2, W * 0.62, H * 0.4, H * 0.2);
            fillOutlinedSoft(cr, hex(0xff8fab), 4, -H * 0.2, H * 0.2);
            roundRectPath(cr, W * 0.2, -H * 0.14, W * 0.22, H * 0.28, 8);
            fillOutlinedSoft(cr, hex(0xadb5bd), 4, -H * 0.14, H * 0.14);
            ellipsePath(cr, -W * 0.2, 0, H * 0.13, H * 0.13);
            fillOutlined(cr, hex(0xffffff), 3, kOutline);
            for (int k = 0; k < 4; ++k)
                strokeLine(cr, -W * 0.26 + k * 0.04 * W, -H * 0.06, -W * 0.26 + k * 0.04 * W, H * 0.06, 2,
                           hex(0x868e96));
            cairo_restore(cr);
            break;
        }
        case ToolDropper:
        case ToolDropperSqueezed:
        case ToolDropperGhost: {
            bool squeezed = c.row->param == ToolDropperSqueezed;
            bool ghost = c.row->param == ToolDropperGhost;
            Rgb bulb = ghost ? hex(0xadb5bd, 0.55) : hex(0xff6b6b);
            Rgb glass = ghost ? hex(0xdee2e6, 0.45) : hex(0xe7f5ff, 0.85);
            // A squeezed bulb is wider and flatter. Its centre is put at 0.04 H + bh, so the top
            // stays at 0.04 H in both states: the centre is at 0.19 H when relaxed and at 0.15 H
            // when squeezed.
            double bw = squeezed ? W * 0.42 : W * 0.34, bh = squeezed ? H * 0.11 : H * 0.15;
            ellipsePath(cr, W / 2, H * 0.04 + bh, bw, bh);
            fillOutlinedSoft(cr, bulb, 3.5, H * 0.04, H * 0.04 + 2 * bh);
            roundRectPath(cr, W * 0.3, H * 0.3, W * 0.4, H * 0.06, 4);
            fillOutlined(cr, ghost ? hex(0xced4da, 0.5) : hex(0x495057), 3, kOutline);
            cairo_move_to(cr, W * 0.36, H * 0.36);
            cairo_line_to(cr, W * 0.64, H * 0.36);
            cairo_line_to(cr, W * 0.56, H * 0.9);
            cairo_line_to(cr, W * 0.5, H * 0.98);
            cairo_line_to(cr, W * 0.44, H * 0.9);
            cairo_close_path(cr);
            fillOutlined(cr, glass, 3, ghost ? hex(0x868e96, 0.6) : kOutline);
            // The solid droppers show liquid, with its surface lower when squeezed (0.7 H instead
            // of 0.5 H). The ghost has none and gets a dashed frame round its box.
            if (!ghost) {
                cairo_move_to(cr, W * 0.38, H * (squeezed ? 0.7 : 0.5));
                cairo_line_to(cr, W * 0.62, H * (squeezed ? 0.7 : 0.5));
                cairo_line_to(cr, W * 0.56, H * 0.9);
                cairo_line_to(cr, W * 0.5, H * 0.96);
                cairo_line_to(cr, W * 0.44, H * 0.9);
                cairo_close_path(cr);
                setColor(cr, hex(0x4dabf7, 0.85));
                cairo_fill(cr);
                strokeLine(cr, W * 0.42, H * 0.4, W * 0.42, H * 0.8, 3, hex(0xffffff, 0.8));
            } else {
                double dash[] = {6, 5};
                cairo_set_dash(cr, dash, 2, 0);
                roundRectPath(cr, 3, 3, W - 6, H - 6, 14);
                setColor(cr, hex(0x868e96, 0.7));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                // Dashing is switched off again so that it does not carry over to later strokes on
                // this context.
                cairo_set_dash(cr, nullptr, 0, 0);
            }
            break;
        }
        case ToolDrop:
            drop(cr, W / 2, H / 2, W - 4, H - 4, hex(0x4dabf7));
            break;
        case ToolToothBrush: {
            // Head at the left (the foam sits there), handle to the right where it is held.
            roundRectPath(cr, W * 0.3, H * 0.42, W * 0.68, H * 0.36, H * 0.18);
            fillOutlinedSoft(cr, hex(0x4dabf7), 4, H * 0.42, H * 0.78);
            roundRectPath(cr, W * 0.5, H * 0.5, W * 0.4, H * 0.12, H * 0.06);
            setColor(cr, hex(0xffffff, 0.7));
            cairo_fill(cr);
            roundRectPath(cr, W * 0.03, H * 0.46, W * 0.32, H * 0.3, H * 0.12);
            fillOutlinedSoft(cr, hex(0x339af0), 4, H * 0.46, H * 0.76);
            // Seven tufts stepped by 0.042 W span 0.05 W to about 0.33 W, within the head's width.
            // They overlap the head's top by 0.04 H, so no gap opens between them.
            for (int k = 0; k < 7; ++k) {
                roundRectPath(cr, W * 0.05 + k * W * 0.042, H * 0.1, W * 0.03, H * 0.4, 3);
                fillOutlined(cr, k % 2 ? hex(0xffffff) : hex(0xe7f5ff), 2, hex(0x74c0fc));
            }
            blobPath(cr, W * 0.19, H * 0.12, W * 0.13, H * 0.1, 21u, 0.2, 7);
            fillOutlined(cr, hex(0xffffff), 2.5, hex(0x63e6be));
            break;
        }
        case ToolSpit: {
            blobPath(cr, W / 2, H * 0.55, W * 0.32, H * 0.3, 33u, 0.25, 9);
            fillOutlinedSoft(cr, hex(0xd0ebff, 0.9), 3, H * 0.25, H * 0.85);
            for (int k = 0; k < 6; ++k) {
                // Fans six drops about straight up, which is -pi/2 with y down. k - 2.5 runs from
                // -2.5 to 2.5, so the outer drops lean about 1.1 radians to either side.
                double a = -M_PI / 2 + (k - 2.5) * 0.45;
                drop(cr, W / 2 + std::cos(a) * W * 0.4, H * 0.5 + std::sin(a) * H * 0.4, 10, 14,
                     hex(0xd0ebff, 0.9));
            }
            break;
        }
        case ToolGlass:
        case ToolGlassSip: {
            bool sip = c.row->param == ToolGlassSip;
            cairo_save(cr);
            cairo_translate(cr, W / 2, H / 2);
            // Tilts the glass to the left by about 26 degrees. The water is drawn in the same
            // turned frame, so its surface tilts with the glass.
            if (sip) cairo_rotate(cr, -0.45);
            double gw = W * 0.62, gh = H * 0.8;
            cairo_move_to(cr, -gw / 2, -gh / 2);
            cairo_line_to(cr, gw / 2, -gh / 2);
            cairo_line_to(cr, gw * 0.4, gh / 2);
            cairo_line_to(cr, -gw * 0.4, gh / 2);
            cairo_close_path(cr);
            // One copy of the outline serves both the clip for the water and the last stroke; the
            // first fill uses the path itself.
            cairo_path_t* g = cairo_copy_path(cr);
            setColor(cr, hex(0xf1f3f5, 0.5));
            cairo_fill(cr);
            cairo_save(cr);
            cairo_append_path(cr, g);
            cairo_clip(cr);
            // The surface as a fraction of the glass's height from its centre, with y down: -0.2
            // is above the middle, 0.1 below it, so the sipped glass holds less.
            double level = sip ? 0.1 : -0.2;
            cairo_rectangle(cr, -W, gh * level, 2 * W, H);
            setColor(cr, hex(0x74c0fc, 0.75));
            cairo_fill(cr);
            for (int k = 0; k < 4; ++k) {
                ellipsePath(cr, c.rng.range(-gw * 0.3, gw * 0.3), c.rng.range(gh * (level + 0.1), gh * 0.45),
                            4, 4);
                setColor(cr, hex(0xffffff, 0.8));
                cairo_fill(cr);
            }
            // Lifts the clip before the outline is stroked; under the clip the outer half of the
            // 4-pixel line would be lost.
            cairo_restore(cr);
            cairo_append_path(cr, g);
            setColor(cr, hex(0x5f7a96));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            cairo_path_destroy(g);
            strokeLine(cr, -gw * 0.32, -gh * 0.4, -gw * 0.26, gh * 0.35, 4, hex(0xffffff, 0.9));
            cairo_restore(cr);
            break;
        }
        case ToolTeethBubble:
            bubble(cr, W / 2, H / 2, W / 2 - 3, hex(0x74c0fc));
            break;
        case ToolSoapBubble:
            bubble(cr, W / 2, H / 2, W / 2 - 3, hex(0xda77f2));
            break;
        case ToolDrugBottle: {
            roundRectPath(cr, W * 0.12, H * 0.3, W * 0.76, H * 0.68, 20);
            fillOutlinedSoft(cr, hex(0xffffff), 4, H * 0.3, H);
            roundRectPath(cr, W * 0.34, H * 0.12, W * 0.32, H * 0.2, 8);
            fillOutlinedSoft(cr, hex(0xdee2e6), 4, H * 0.12, H * 0.32);
            roundRectPath(cr, W * 0.2, H * 0.48, W * 0.6, H * 0.3, 10);
            fillOutlined(cr, hex(0x63e6be), 3, kOutline);
            roundRectPath(cr, W * 0.45, H * 0.52, W * 0.1, H * 0.22, 3);
            // Added to the path of the upright bar, so a single fill paints both as one cross.
            roundRectPath(cr, W * 0.34, H * 0.59, W * 0.32, H * 0.08, 3);
            fillOutlined(cr, hex(0xf03e3e), 0);
            glossHighlight(cr, W * 0.25, H * 0.42, W * 0.06, H * 0.08, 0.6);
            break;
        }
        case ToolDrugNozzle: {
            // Trigger head of the spray bottle, spout to the right.
            roundRectPath(cr, W * 0.15, H * 0.25, W * 0.6, H * 0.4, 10);
            fillOutlinedSoft(cr, hex(0xff8fab), 4, H * 0.25, H * 0.65);
            roundRectPath(cr, W * 0.7, H * 0.32, W * 0.25, H * 0.14, 5);
            fillOutlined(cr, hex(0xadb5bd), 3, kOutline);
            cairo_move_to(cr, W * 0.35, H * 0.65);
            cairo_curve_to(cr, W * 0.3, H * 0.85, W * 0.45, H * 0.95, W * 0.5, H * 0.95);
            setColor(cr, kOutline);
            cairo_set_line_width(cr, 10);
            cairo_stroke(cr);
            break;
        }
        case ToolPimpleRemover: {
            // Handle below the anchor (0.5, 0.3), the loop at the top end.
            roundRectPath(cr, W * 0.3, H * 0.62, W * 0.4, H * 0.36, W * 0.18);
            fillOutlinedSoft(cr, hex(0x845ef7), 4, H * 0.62, H);
            roundRectPath(cr, W * 0.44, H * 0.1, W * 0.12, H * 0.54, 4);
            // The edges passed here match the shaft's rectangle, 0.44 W to 0.56 W, which keeps the
            // shine on it.
            metalFill(cr, W * 0.44, W * 0.56);
            ellipsePath(cr, W / 2, H * 0.07, W * 0.22, H * 0.05);
            setColor(cr, darker(kMetal, 0.4));
            cairo_set_line_width(cr, 9);
            // The loop is stroked 9 wide in dark and then 5 wide in metal on the same path,
            // leaving a 2-pixel dark edge inside and outside the ring.
            cairo_stroke_preserve(cr);
            setColor(cr, kMetal);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            break;
        }
        case ToolLaser: {
            roundRectPath(cr, W * 0.26, H * 0.2, W * 0.48, H * 0.78, W * 0.2);
            fillOutlinedSoft(cr, hex(0x495057), 4, H * 0.2, H);
            roundRectPath(cr, W * 0.3, H * 0.5, W * 0.4, H * 0.08, 4);
            fillOutlined(cr, hex(0xffd43b), 2, kOutline);
            ellipsePath(cr, W / 2, H * 0.66, W * 0.1, W * 0.1);
            fillOutlined(cr, hex(0xff6b6b), 2.5, kOutline);
            roundRectPath(cr, W * 0.32, H * 0.06, W * 0.36, H * 0.16, 10);
            metalFill(cr, W * 0.32, W * 0.68);
            ellipsePath(cr, W / 2, H * 0.06, W * 0.14, H * 0.03);
            fillOutlined(cr, hex(0xff2d55), 2, kOutline);
            glossHighlight(cr, W / 2, H * 0.05, W * 0.2, H * 0.04, 0.8);
            break;
        }
        case ToolLaserBeam: {
            // Frame 2 is the bright one: stronger glow, wider core and a few sparks. Other frames
            // take the dim version.
            bool bright = c.i == 2;
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.2, 0.35, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.2, 0.35, bright ? 0.75 : 0.55);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.2, 0.35, 0);
            roundRectPath(cr, 0, 0, W, H, W / 2);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // Start and width change together to keep the core centred: 0.36 + 0.28 / 2 and 0.4 +
            // 0.2 / 2 both give 0.5.
            roundRectPath(cr, W * (bright ? 0.36 : 0.4), 4, W * (bright ? 0.28 : 0.2), H - 8, W * 0.1);
            setColor(cr, hex(0xfff0f3, 0.95));
            cairo_fill(cr);
            if (bright)
                for (int k = 0; k < 5; ++k) {
                    starPath(cr, W / 2 + c.rng.range(-W * 0.3, W * 0.3), c.rng.range(10, H - 10), 6, 2, 4);
                    setColor(cr, hex(0xffffff));
                    cairo_fill(cr);
                }
            break;
        }
        case ToolCottonWhite:
            cottonBall(cr, W, H, hex(0xffffff), 61u);
            break;
        case ToolCottonBlack:
            cottonBall(cr, W, H, hex(0x8d7b68), 61u);
            break;
        case ToolVacuum: {
            // Hand-held vacuum: body low, nozzle pointing up and to the right.
            cairo_move_to(cr, W * 0.5, H * 0.62);
            cairo_line_to(cr, W * 0.86, H * 0.12);
            setColor(cr, kOutline);
            cairo_set_line_width(cr, 34);
            cairo_stroke(cr);
            cairo_move_to(cr, W * 0.5, H * 0.62);
            cairo_line_to(cr, W * 0.86, H * 0.12);
            setColor(cr, hex(0xadb5bd));
            cairo_set_line_width(cr, 26);
            cairo_stroke(cr);
            // The mouthpiece sits at the tube's upper end and is turned 0.62 radians to lie across
            // it. The body is painted after the tube so that it hides the lower end.
            cairo_save(cr);
            cairo_translate(cr, W * 0.88, H * 0.1);
            cairo_rotate(cr, 0.62);
            roundRectPath(cr, -W * 0.12, -H * 0.04, W * 0.24, H * 0.08, 6);
            fillOutlined(cr, hex(0x495057), 3, kOutline);
            cairo_restore(cr);
            roundRectPath(cr, W * 0.12, H * 0.55, W * 0.56, H * 0.3, 30);
            fillOutlinedSoft(cr, hex(0xffa94d), 4, H * 0.55, H * 0.85);
            ellipsePath(cr, W * 0.3, H * 0.7, W * 0.08, W * 0.08);
            fillOutlined(cr, hex(0xe7f5ff), 3, kOutline);
            roundRectPath(cr, W * 0.18, H * 0.84, W * 0.2, H * 0.14, 12);
            fillOutlined(cr, hex(0x495057), 3, kOutline);
            break;
        }
        case ToolPluckerOpen:
        case ToolPluckerClosed: {
            bool open = c.row->param == ToolPluckerOpen;
            for (int s = -1; s <= 1; s += 2) {
                // The arms share their lower ends and differ at the tips. Closed, the tips' centre
                // lines are 0.08 W apart, 4.8 pixels in an image 60 wide, which is less than the
                // 13-pixel stroke, so they touch.
                double tip = open ? s * W * 0.3 : s * W * 0.04;
                cairo_move_to(cr, W / 2 + s * W * 0.06, H * 0.96);
                cairo_curve_to(cr, W / 2 + s * W * 0.2, H * 0.6, W / 2 + tip, H * 0.3, W / 2 + tip, H * 0.04);
                setColor(cr, darker(kMetal, 0.5));
                cairo_set_line_width(cr, 13);
                cairo_stroke(cr);
                // The curve must match the dark pass above point for point, or the light stroke
                // slides out of its edge. 13 against 8 leaves 2.5 pixels.
                cairo_move_to(cr, W / 2 + s * W * 0.06, H * 0.96);
                cairo_curve_to(cr, W / 2 + s * W * 0.2, H * 0.6, W / 2 + tip, H * 0.3, W / 2 + tip, H * 0.04);
                setColor(cr, kMetal);
                cairo_set_line_width(cr, 8);
                cairo_stroke(cr);
            }
            roundRectPath(cr, W * 0.3, H * 0.62, W * 0.4, H * 0.16, 8);
            fillOutlined(cr, hex(0x20c997), 3, kOutline);
            break;
        }
        case ToolIce: {
            blobPath(cr, W / 2, H * 0.55, W * 0.44, H * 0.36, 71u, 0.08, 9);
            fillOutlinedSoft(cr, hex(0x74c0fc), 4, H * 0.2, H * 0.9);
            for (int k = 0; k < 3; ++k) {
                cairo_save(cr);
                // The cubes stand at 0.3, 0.5 and 0.7 W with the middle one 0.08 H lower; their
                // tilts are -0.3, 0 and 0.3 radians.
                cairo_translate(cr, W * (0.3 + k * 0.2), H * (0.55 + (k % 2) * 0.08));
                cairo_rotate(cr, (k - 1) * 0.3);
                roundRectPath(cr, -14, -14, 28, 28, 6);
                fillOutlined(cr, hex(0xe7f5ff, 0.9), 3, hex(0x339af0));
                cairo_restore(cr);
            }
            roundRectPath(cr, W * 0.36, H * 0.1, W * 0.28, H * 0.14, 6);
            fillOutlined(cr, hex(0x1c7ed6), 3, kOutline);
            starPath(cr, W * 0.85, H * 0.25, 10, 3, 4);
            fillOutlined(cr, hex(0xffffff), 0);
            break;
        }
        case ToolSoap: {
            roundRectPath(cr, W * 0.08, H * 0.3, W * 0.84, H * 0.6, H * 0.25);
            fillOutlinedSoft(cr, hex(0xffa8c5), 4, H * 0.3, H * 0.9);
            roundRectPath(cr, W * 0.2, H * 0.42, W * 0.6, H * 0.2, H * 0.1);
            setColor(cr, hex(0xffffff, 0.5));
            cairo_fill(cr);
            bubble(cr, W * 0.25, H * 0.22, H * 0.14, hex(0xda77f2));
            bubble(cr, W * 0.45, H * 0.14, H * 0.1, hex(0x74c0fc));
            bubble(cr, W * 0.65, H * 0.2, H * 0.12, hex(0xda77f2));
            break;
        }
        case ToolTowel: {
            roundRectPath(cr, W * 0.06, H * 0.15, W * 0.88, H * 0.75, 22);
            fillOutlinedSoft(cr, hex(0x63e6be), 4, H * 0.15, H * 0.9);
            for (int k = 0; k < 2; ++k) {
                cairo_rectangle(cr, W * 0.08, H * (0.35 + k * 0.3), W * 0.84, H * 0.08);
                setColor(cr, hex(0xffffff, 0.8));
                cairo_fill(cr);
            }
            cairo_move_to(cr, W * 0.06, H * 0.5);
            cairo_curve_to(cr, W * 0.3, H * 0.42, W * 0.6, H * 0.58, W * 0.94, H * 0.5);
            setColor(cr, hex(0x087f5b, 0.5));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        }
        case ToolSteam: {
            // A little steamer pot whose spout points up-left, where the vapour comes out.
            cairo_move_to(cr, W * 0.3, H * 0.55);
            cairo_line_to(cr, W * 0.08, H * 0.3);
            setColor(cr, kOutline);
            cairo_set_line_width(cr, 22);
            cairo_stroke(cr);
            cairo_move_to(cr, W * 0.3, H * 0.55);
            cairo_line_to(cr, W * 0.08, H * 0.3);
            setColor(cr, hex(0xda77f2));
            cairo_set_line_width(cr, 14);
            cairo_stroke(cr);
            // The pot is painted over the lower end of the spout, so the thick stroke seems to
            // grow out of it.
            ellipsePath(cr, W * 0.55, H * 0.68, W * 0.36, H * 0.26);
            fillOutlinedSoft(cr, hex(0xe599f7), 4, H * 0.42, H * 0.94);
            roundRectPath(cr, W * 0.32, H * 0.36, W * 0.46, H * 0.12, 8);
            fillOutlined(cr, hex(0xbe4bdb), 3, kOutline);
            ellipsePath(cr, W * 0.55, H * 0.32, W * 0.06, H * 0.04);
            fillOutlined(cr, hex(0xffffff), 3, kOutline);
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(cr, W * (0.1 + k * 0.07), H * 0.22);
                cairo_curve_to(cr, W * (0.04 + k * 0.07), H * 0.14, W * (0.16 + k * 0.07), H * 0.1,
                               W * (0.1 + k * 0.07), H * 0.02);
                setColor(cr, hex(0xadb5bd, 0.8));
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
            }
            break;
        }
    }
}

// Draws the problem named by the row's param, with the same conventions as paintTool. c.i picks a
// variant or an animation frame, depending on the case, and counts from 1. Problems stuck into the
// skin have their root at the edge the stages anchor, so moving that end shifts them against the
// face.
void paintProblem(ImageCtx& c) {
    cairo_t* cr = c.cr;
    const double W = c.w, H = c.h;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Taken from the image's name, so a dust blob keeps its shape from run to run while images
    // with other names get their own. The germs use fixed seeds instead.
    uint32_t seed = uint32_t(hashName(c.name));
    switch (c.row->param) {
        case ProbTwig: {
            // Stuck in at the bottom (anchor (0.5, 0.1)); grows up with two leaves.
            cairo_move_to(cr, W * 0.5, H * 0.95);
            cairo_curve_to(cr, W * 0.4, H * 0.6, W * 0.62, H * 0.35, W * 0.48, H * 0.05);
            setColor(cr, hex(0x5c3a1e));
            cairo_set_line_width(cr, 12);
            cairo_stroke(cr);
            cairo_move_to(cr, W * 0.5, H * 0.95);
            cairo_curve_to(cr, W * 0.4, H * 0.6, W * 0.62, H * 0.35, W * 0.48, H * 0.05);
            setColor(cr, hex(0xa0522d));
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
            for (int s = -1; s <= 1; s += 2) {
                double y = s < 0 ? H * 0.35 : H * 0.55;
                cairo_save(cr);
                cairo_translate(cr, W * 0.5, y);
                cairo_rotate(cr, s * 0.9);
                // The leaf's centre is above the origin by its own half height, so its lower tip
                // stays on the stem when the rotation leans it to the side.
                ellipsePath(cr, 0, -H * 0.08, W * 0.2, H * 0.08);
                fillOutlined(cr, hex(0x69db7c), 2.5, hex(0x2b8a3e));
                cairo_restore(cr);
            }
            break;
        }
        case ProbSmallGerm:
        case ProbSmallGermAlt: {
            static const uint32_t cols[] = {0x8ce99a, 0xb197fc, 0xffa94d};
            // Picks the colour from the last digit of c.i: 1, 2, 3 give 0, 1, 2, then 4 starts
            // again at 0, and 11 matches 1. The + 3 keeps the index from going negative when the
            // digit is 0; 10 gives 2.
            int v = (c.i % 10 - 1 + 3) % 3;
            bool alt = c.row->param == ProbSmallGermAlt;
            // The second pose has the same colour and seed but sits 3 pixels lower and squashed,
            // so switching between the two makes one germ bob.
            germBody(cr, W / 2, H / 2 + (alt ? 3 : 0), W * 0.36, hex(cols[v]), 100u + v, alt, false);
            break;
        }
        case ProbBlast: {
            // White so the stages' tint colours it; grows and fades over frames 1..5.
            double t = (c.i - 1) / 4.0;
            // t runs from 0 to 1 over frames 1 to 5. Frame 3 has t = 0.5, so the radius is 0.32 W
            // and the alpha 0.7; frame 5 ends at 0.46 W and 0.4.
            double r = W * (0.18 + 0.28 * t);
            double a = 1.0 - 0.6 * t;
            starPath(cr, W / 2, H / 2, r, r * 0.45, 8, -90 + c.i * 11);
            setColor(cr, hex(0xffffff, a));
            cairo_fill(cr);
            for (int k = 0; k < 8; ++k) {
                double ang = k * M_PI / 4 + t;
                // The dots fly out faster than they shrink: in frame 5 they are 0.45 W out with
                // radius 0.025 W, which still fits in the image.
                double d = W * (0.2 + 0.25 * t);
                ellipsePath(cr, W / 2 + std::cos(ang) * d, H / 2 + std::sin(ang) * d,
                            W * 0.05 * (1 - t * 0.5), W * 0.05 * (1 - t * 0.5));
                setColor(cr, hex(0xffffff, a));
                cairo_fill(cr);
            }
            ellipsePath(cr, W / 2, H / 2, r * 0.45, r * 0.45);
            setColor(cr, hex(0xf1f3f5, a));
            cairo_fill(cr);
            break;
        }
        case ProbGreenDust:
        case ProbBlackDust: {
            bool green = c.row->param == ProbGreenDust;
            Rgb base = green ? hex(0x74b816, 0.82) : hex(0x5c4630, 0.85);
            // The green slime gets a dark edge: on a green face it would hardly show otherwise.
            Rgb edge = hex(0x2b5a06, 0.9);
            if (green)
                for (int k = 0; k < 3; ++k) {
                    double x = W * (0.3 + k * 0.2);
                    // The drips go in before the blob, which covers their upper ends so that they
                    // seem to run out of it.
                    roundRectPath(cr, x - 5, H * 0.55, 10, H * 0.3, 5);
                    fillOutlined(cr, base, 3, &edge);
                }
            blobPath(cr, W / 2, H / 2, W * 0.4, H * 0.36, seed, 0.25, 10);
            if (green)
                fillOutlined(cr, base, 3, &edge);
            else {
                setColor(cr, base);
                cairo_fill(cr);
            }
            for (int k = 0; k < 6; ++k) {
                ellipsePath(cr, W / 2 + c.rng.range(-W * 0.3, W * 0.3),
                            H / 2 + c.rng.range(-H * 0.25, H * 0.25), c.rng.range(4, 9), c.rng.range(3, 7));
                setColor(cr, green ? hex(0xc0eb75, 0.85) : hex(0x3b2a1e, 0.85));
                cairo_fill(cr);
            }
            break;
        }
        case ProbUlcer: {
            ellipsePath(cr, W / 2, H / 2, W * 0.44, H * 0.44);
            cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, 0, W / 2, H / 2, W * 0.44);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.55, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.45, 0.98, 0.8, 0.3, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.6, 0.9, 0.25, 0.25, 1);
            // The last stop is nearly clear, so the sore fades into whatever skin it is placed on;
            // the yellow core ends between stops 0.45 and 0.6.
            cairo_pattern_add_color_stop_rgba(p, 1, 0.95, 0.4, 0.4, 0.2);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            break;
        }
        case ProbPimple: {
            ellipsePath(cr, W / 2, H * 0.55, W * 0.42, H * 0.36);
            cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H * 0.5, 0, W / 2, H * 0.55, W * 0.42);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.55, 0.6, 1);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.55, 0.6, 0.1);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            ellipsePath(cr, W / 2, H * 0.45, W * 0.16, H * 0.14);
            fillOutlined(cr, hex(0xfffbe6), 2, hex(0xf08c00));
            break;
        }
        case ProbFork: {
            // Tines at the bottom (anchor (0.5, 0)), handle up.
            roundRectPath(cr, W * 0.36, H * 0.02, W * 0.28, H * 0.6, W * 0.14);
            metalFill(cr, W * 0.36, W * 0.64);
            roundRectPath(cr, W * 0.18, H * 0.6, W * 0.64, H * 0.1, 6);
            metalFill(cr, W * 0.18, W * 0.82);
            // Four tines, each 0.09 W wide and 0.17 W apart, run from 0.2 W to 0.8 W, just inside
            // the crossbar. Each gets a gradient of its own from matching edges, so each one
            // shines separately.
            for (int k = 0; k < 4; ++k) {
                roundRectPath(cr, W * (0.2 + k * 0.17), H * 0.66, W * 0.09, H * 0.32, W * 0.04);
                metalFill(cr, W * (0.2 + k * 0.17), W * (0.29 + k * 0.17));
            }
            break;
        }
        case ProbForkSkin: {
            cairo_move_to(cr, 2, H - 2);
            // The last control point has the same height as the peak, and so has the first one of
            // the next curve, so the two halves meet in a smooth, level top.
            cairo_curve_to(cr, W * 0.3, H - 4, W * 0.35, 4, W / 2, 4);
            cairo_curve_to(cr, W * 0.65, 4, W * 0.7, H - 4, W - 2, H - 2);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xffc9c9, 0.9), 3, 0, H);
            break;
        }
        case ProbInjury: {
            int lines = c.i % 2 ? 3 : 2;
            for (int k = 0; k < lines; ++k) {
                // Spreads the scratches between 0.3 H and 0.7 H: three lie at 0.3, 0.5 and 0.7,
                // two at the ends. std::max keeps the divisor from reaching 0 should lines ever be
                // 1.
                double y = H * (0.3 + k * 0.4 / std::max(1, lines - 1));
                cairo_move_to(cr, W * 0.1, y + c.rng.range(-4, 4));
                cairo_curve_to(cr, W * 0.35, y - 8, W * 0.65, y + 8, W * 0.9, y + c.rng.range(-4, 4));
                setColor(cr, hex(0xc92a2a, 0.9));
                cairo_set_line_width(cr, 8 + (c.i % 3));
                cairo_stroke(cr);
                // The lighter stroke is shorter as well as thinner, 0.14 W to 0.86 W, so the dark
                // scratch shows all round it.
                cairo_move_to(cr, W * 0.14, y);
                cairo_curve_to(cr, W * 0.35, y - 7, W * 0.65, y + 7, W * 0.86, y);
                setColor(cr, hex(0xff8787, 0.9));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            }
            break;
        }
        case ProbNoseHair:
        case ProbStraightHair: {
            // Root at the top (anchor (0.5, 1)), hanging down.
            cairo_move_to(cr, W / 2, 2);
            if (c.row->param == ProbStraightHair) {
                cairo_line_to(cr, W / 2, H - 3);
            } else {
                // Zigzags down in six equal steps, right on odd k and left on even k. Frame 2
                // swaps the sides, so alternating the frames makes the hair wriggle.
                for (int k = 1; k <= 6; ++k)
                    cairo_line_to(cr, W / 2 + ((k % 2) ? 1 : -1) * W * 0.3 * (c.i == 2 ? -1 : 1),
                                  k * (H - 5) / 6.0);
            }
            setColor(cr, hex(0x343a40));
            // At least 3 pixels, for narrow images. In wider ones the half width of 0.15 W added
            // to the 0.3 W swing stays within the half image.
            cairo_set_line_width(cr, std::max(3.0, W * 0.3));
            cairo_stroke(cr);
            break;
        }
        case ProbSwelling:
        case ProbSwellingGreen: {
            bool green = c.row->param == ProbSwellingGreen;
            ellipsePath(cr, W / 2, H / 2, W * 0.44, H * 0.4);
            // The gradient starts up and to the left of the middle, which makes the lump look
            // raised, and fades to 0.15 at the edge to blend with the skin.
            cairo_pattern_t* p = cairo_pattern_create_radial(W * 0.45, H * 0.42, 0, W / 2, H / 2, W * 0.44);
            Rgb a = green ? hex(0xb2f2bb) : hex(0xffa8a8), b = green ? hex(0x51cf66) : hex(0xfa5252);
            cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 0.95);
            cairo_pattern_add_color_stop_rgba(p, 0.7, b.r, b.g, b.b, 0.85);
            cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, 0.15);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            glossHighlight(cr, W * 0.4, H * 0.36, W * 0.12, H * 0.08, 0.7);
            break;
        }
        case ProbBlueGerm:
        case ProbBlueGermBlink:
            // Frame 1 is a lighter blue than the others and the seed follows the frame, so the
            // body's outline changes too. The blink row shuts the eyes and squashes the body
            // together.
            germBody(cr, W / 2, H / 2, W * 0.38, c.i == 1 ? hex(0x4dabf7) : hex(0x339af0), 300u + c.i,
                     c.row->param == ProbBlueGermBlink, c.row->param == ProbBlueGermBlink);
            break;
        case ProbFly:
            insect(cr, W, H, false, c.i);
            break;
        case ProbBee:
            insect(cr, W, H, true, c.i);
            break;
    }
}

// Fits a tool's picture into the box at (x, y) of size w by h, centred and without distortion. The
// table gives a picture and a design size per tool number; the tool is painted at that size and
// scaled by the context, so its pixel-wide lines shrink along with it.
void drawToolIcon(cairo_t* cr, int tool, double x, double y, double w, double h) {
    struct IconDef {
        int kind;  // Tool, or -1 for the band-aid
        double w, h;
    };
    // Indexed by tool number, so the order matters. Entry 0 repeats entry 1, 2 and 15 share the
    // shower, and 10 is the band-aid, which paintTool does not draw.
    static const IconDef defs[18] = {{ToolSprayCan, 100, 170},
                                     {ToolSprayCan, 100, 170},
                                     {ToolShower, 220, 260},
                                     {ToolDryer, 220, 170},
                                     {ToolToothBrush, 280, 70},
                                     {ToolDropper, 70, 220},
                                     {ToolDrugBottle, 110, 190},
                                     {ToolPimpleRemover, 70, 320},
                                     {ToolLaser, 90, 280},
                                     {ToolCottonWhite, 110, 110},
                                     {-1, 140, 56},
                                     {ToolVacuum, 260, 300},
                                     {ToolPluckerOpen, 60, 240},
                                     {ToolIce, 140, 120},
                                     {ToolSoap, 150, 100},
                                     {ToolShower, 220, 260},
                                     {ToolTowel, 170, 130},
                                     {ToolSteam, 130, 160}};
    // Numbers outside the table take the nearest end: -3 becomes 0 and 20 becomes 17.
    const IconDef& d = defs[std::clamp(tool, 0, 17)];
    // The smaller ratio wins, so both sides fit. The shower, 220 by 260, in a 110 by 110 box gives
    // min(0.5, 0.423) = 0.423; it is then about 93 wide and moves in by about 8.5.
    double sc = std::min(w / d.w, h / d.h);
    cairo_save(cr);
    cairo_translate(cr, x + (w - d.w * sc) / 2, y + (h - d.h * sc) / 2);
    cairo_scale(cr, sc, sc);
    if (d.kind < 0) {
        // The band-aid is placed by its centre, so the origin goes to the middle of the design
        // box, which is also the point it is turned about.
        cairo_translate(cr, d.w / 2, d.h / 2);
        cairo_rotate(cr, -0.5);
        drawBandaidShape(cr, 1, 0, 0, d.w, d.h);
    } else {
        static ImageRow row{"", {}, {}, 0, 0, paintTool};
        // A copy per call, so setting param leaves the shared static row unchanged.
        ImageRow s = row;
        s.param = d.kind;
        ImageCtx ic;
        ic.cr = cr;
        ic.w = int(d.w);
        ic.h = int(d.h);
        if (d.kind == ToolShower) {
            // The sprite is mostly hose and handle; the icon shows the head and the top of the handle.
            cairo_rectangle(cr, 0, 0, d.w, d.h);
            // Set before the shift below, so the window stays on the design box while the sprite
            // moves under it. The larger size that follows puts the shower's head at about (80,
            // 58) in this window and leaves the grip at y = 392, below its lower edge at 260.
            cairo_clip(cr);
            cairo_translate(cr, 5, 0);
            ic.w = 240;
            ic.h = 1960;
        }
        ic.i = 1;
        // Points to a local, so this context must not outlive the call.
        ic.row = &s;
        ic.rng = Rng(uint64_t(tool) * 77);
        paintTool(ic);
    }
    // Undoes the scale and the shower's clip, and also the line cap and join that paintTool sets,
    // so the caller's context is as before.
    cairo_restore(cr);
}

}  // namespace assetgen
