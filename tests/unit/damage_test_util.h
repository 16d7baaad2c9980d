// Pictures and quads of the damage-redraw tests (headless and in a window).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sprig/Renderer.h"
#include "sprig/Texture.h"

namespace sprig {

// A premultiplied picture whose texels all differ from their neighbours; every fifth is at half
// the alpha. seed varies it.
inline Image damageGradient(int w, int h, uint8_t alpha, int seed) {
    Image img;
    img.width = w;
    img.height = h;
    img.premultiplied = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t a = (x + y) % 5 == 0 ? uint8_t(alpha / 2) : alpha;
            img.rgba.insert(img.rgba.end(),
                            {uint8_t((x * 9 + seed * 40) % 256 * a / 255),
                             uint8_t((y * 7 + seed * 10) % 256 * a / 255), uint8_t(90 * a / 255), a});
        }
    return img;
}

// An upright quad over the whole picture, bl, br, tl, tr.
inline void damageRect(Vertex q[4], float x, float y, float w, float h, Color4B c = {255, 255, 255, 255}) {
    q[0] = {x, y, 0, 1, c.r, c.g, c.b, c.a};
    q[1] = {x + w, y, 1, 1, c.r, c.g, c.b, c.a};
    q[2] = {x, y + h, 0, 0, c.r, c.g, c.b, c.a};
    q[3] = {x + w, y + h, 1, 0, c.r, c.g, c.b, c.a};
}

// The largest difference of any byte between two pictures of the same size.
inline int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int worst = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k)
        worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
    return worst;
}

}  // namespace sprig
