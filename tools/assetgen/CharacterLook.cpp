// Each patient's colours and rest points, and the strokes their parts share.
#include "CharacterLook.h"

#include <algorithm>
#include <cmath>

namespace assetgen::character {

// One row of rest points a line, as the stages list them.
// clang-format off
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
// clang-format on

void trunkPath(cairo_t* cr, const Look& L) {
    cairo_move_to(cr, L.trunk[0].x, L.trunk[0].y);
    cairo_curve_to(cr, L.trunk[1].x, L.trunk[1].y, L.trunk[2].x, L.trunk[2].y, L.trunk[3].x, L.trunk[3].y);
}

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
void fillSoftUp(cairo_t* cr, const Rgb& base, double yTop, double yBottom) {
    fillSoft(cr, base, yTop, yBottom);
}

}  // namespace assetgen::character
