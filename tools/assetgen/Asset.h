// The shapes of the asset table: one row per image, particle description, sound or font. A row
// whose name holds printf numbers ("hint%d.png") is expanded over its number lists.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "Paint.h"

namespace assetgen {

struct ImageRow;

// Everything a painter needs. `i` and `j` are the numbers put into the name's first and second %d
// (0 when the name has none).
struct ImageCtx {
    cairo_t* cr = nullptr;
    int w = 0, h = 0;
    int i = 0, j = 0;
    const ImageRow* row = nullptr;
    std::string name;
    Rng rng{0};
};

using Painter = void (*)(ImageCtx&);

// Character parts are drawn in layout units (768 x 1024, y up) so they line up on the rest points
// when the game places them. A placement says where the image's anchor sits on that canvas and how
// many layout units one pixel covers (kx, ky: 1 for canvas-scaled parts, u / (W/768) and
// u / (H/1024) for parts scaled by the uniform scale u).
struct Placement {
    double px = 384, py = 512;
    double ax = 0.5, ay = 0.5;
    double kx = 1, ky = 1;
    int w = 0, h = 0;  // 0: fit the image around the ink
    double margin = 8;
};
using Placer = Placement (*)(const ImageCtx&);

struct ImageRow {
    const char* pattern;
    std::vector<int> first;   // values for the first %d
    std::vector<int> second;  // values for the second %d
    int w, h;                 // pixels; ignored when a placer fits the image
    Painter paint;
    int param = 0;
    Rgb color = hex(0xffffff);
    const char* text = "";
    Placer place = nullptr;
};

const std::vector<ImageRow>& imageTable();

// Common layout constants of the 320 x 480 window.
constexpr double kWinW = 320, kWinH = 480;
constexpr double kSx = kWinW / 768.0, kSy = kWinH / 1024.0;
constexpr double kU = (kSx + kSy) / 2;
constexpr double kUx = kU / kSx, kUy = kU / kSy;  // layout units per pixel of a u-scaled sprite

std::vector<int> seq(int from, int to);

}  // namespace assetgen
