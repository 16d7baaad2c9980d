#include "Characters.h"

#include <algorithm>
#include <cmath>

#include "CharacterLook.h"

namespace assetgen {

using namespace character;

Placement partPlacement(int ch, Part part) {
    const Look& L = look(ch);
    Placement p;
    auto at = [&](P q) {
        p.px = q.x;
        p.py = q.y;
    };
    auto uScaled = [&]() {
        p.kx = kUx;
        p.ky = kUy;
    };
    switch (part) {
        case Part::Body:
            at(L.body);
            break;
        case Part::Ear1:
            at(L.ear1);
            p.ax = p.ay = 0.2;
            break;
        case Part::Face:
            at(L.face);
            break;
        case Part::FaceOverlay:
            at(L.overlay);
            break;
        case Part::Hair:
            at(L.hair);
            break;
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
            double hx = std::abs(lid.x - w.x) + L.eyeRx + 50, hy = std::abs(lid.y - w.y) + L.eyeRy + 50;
            p.w = int(std::ceil(2 * hx / kUx));
            p.h = int(std::ceil(2 * hy / kUy));
            break;
        }
        case Part::Gear1:
            at(ch == 3 ? L.cap : L.gear1);
            break;
        case Part::Gear2:
            at(L.gear2);
            break;
        case Part::Cap:
            at(L.cap);
            break;
        case Part::Lips:
        case Part::BrushLips:
            at(L.lips);
            uScaled();
            p.w = int(std::ceil(2 * (L.mouthHalf * 1.15 + 30) / kUx));
            p.h = int(std::ceil(2 * 85 / kUy));
            break;
        case Part::LipsDirt:
            at(L.lips);
            break;
        case Part::DirtMask: {
            static const P mask[4] = {{249, 540}, {351, 550}, {255, 508}, {328, 545}};
            at(mask[std::clamp(ch, 1, 4) - 1]);
            p.kx = p.ky = 0.95;
            break;
        }
    }
    return p;
}

void paintPart(cairo_t* cr, int ch, Part part, int frame) {
    cairo_save(cr);
    switch (part) {
        case Part::Body:
            paintBody(cr, ch);
            break;
        case Part::Ear1:
            paintEar1(cr, ch);
            break;
        case Part::Face:
            paintFace(cr, ch);
            break;
        case Part::FaceOverlay:
            paintFaceOverlay(cr, ch);
            break;
        case Part::Hair:
            paintHair(cr, ch);
            break;
        case Part::WhiteL:
            paintWhite(cr, ch, true);
            break;
        case Part::WhiteR:
            paintWhite(cr, ch, false);
            break;
        case Part::BallL:
            paintBall(cr, ch, true);
            break;
        case Part::BallR:
            paintBall(cr, ch, false);
            break;
        case Part::LidL:
            paintLid(cr, ch, true, frame);
            break;
        case Part::LidR:
            paintLid(cr, ch, false, frame);
            break;
        case Part::Gear1:
            paintGear1(cr, ch);
            break;
        case Part::Gear2:
            paintGear2(cr, ch);
            break;
        case Part::Cap:
            paintCap(cr, ch);
            break;
        case Part::Lips:
            paintLips(cr, ch, frame, false);
            break;
        case Part::BrushLips:
            paintLips(cr, ch, 14, true);
            break;
        case Part::LipsDirt:
            paintLipsDirt(cr, ch);
            break;
        case Part::DirtMask:
            paintDirtMask(cr, ch);
            break;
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
