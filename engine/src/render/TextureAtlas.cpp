// The runtime atlas: shelf packing of small pictures into shared pages, each with a gutter of its
// edge texels.
#include "sprig/TextureAtlas.h"

#include <algorithm>

namespace sprig {

bool AtlasEntry::remap(Vertex quad[4]) const {
    if (!page || rect.empty()) return false;
    for (int i = 0; i < 4; ++i)
        if (!(quad[i].u >= 0 && quad[i].u <= 1 && quad[i].v >= 0 && quad[i].v <= 1)) return false;
    // In double precision, rounded once, so the sub-rectangle's coordinates are as close to the
    // texels' as floats hold them.
    const double W = page->pixelsWide(), H = page->pixelsHigh();
    const double w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    for (int i = 0; i < 4; ++i) {
        quad[i].u = float((rect.x0 + double(quad[i].u) * w) / W);
        quad[i].v = float((rect.y0 + double(quad[i].v) * h) / H);
    }
    return true;
}

TextureAtlas::TextureAtlas() : TextureAtlas(Options{}) {}

TextureAtlas::TextureAtlas(Options options) : m_options(options) {
    m_options.gutter = std::max(1, m_options.gutter);
    m_options.pageSide = std::clamp(m_options.pageSide, 1, Image::kMaxSide);
    m_options.maxSide = std::clamp(m_options.maxSide, 0, m_options.pageSide - 2 * m_options.gutter);
}

bool TextureAtlas::place(Page& page, int w, int h, int& x, int& y) {
    const int side = m_options.pageSide;
    for (Shelf& s : page.shelves) {
        if (s.height >= h && side - s.used >= w) {
            x = s.used;
            y = s.y;
            s.used += w;
            return true;
        }
    }
    if (side - page.bottom < h) return false;
    page.shelves.push_back({page.bottom, h, w});
    x = 0;
    y = page.bottom;
    page.bottom += h;
    return true;
}

AtlasEntry TextureAtlas::add(const Image& picture) {
    const int w = picture.width, h = picture.height, g = m_options.gutter;
    if (w <= 0 || h <= 0 || w > m_options.maxSide || h > m_options.maxSide || !picture.premultiplied ||
        picture.rgba.size() != size_t(w) * size_t(h) * 4)
        return {};
    const int cw = w + 2 * g, ch = h + 2 * g;  // the cell: the picture and its gutter
    int x = 0, y = 0;
    size_t index = 0;
    while (index < m_pages.size() && !place(m_pages[index], cw, ch, x, y)) ++index;
    if (index == m_pages.size()) {
        Image blank;
        blank.width = blank.height = m_options.pageSide;
        blank.premultiplied = true;
        blank.rgba.assign(size_t(blank.width) * size_t(blank.height) * 4, 0);
        Page page;
        page.texture = Texture::create(std::move(blank));
        m_pages.push_back(std::move(page));
        if (!place(m_pages.back(), cw, ch, x, y)) return {};  // cannot happen: maxSide fits a page
    }
    // The cell's texels: the picture, and beyond its edges the nearest edge texel.
    std::vector<uint8_t> cell(size_t(cw) * size_t(ch) * 4);
    for (int row = 0; row < ch; ++row) {
        const int sy = std::clamp(row - g, 0, h - 1);
        const uint8_t* src = picture.rgba.data() + size_t(sy) * size_t(w) * 4;
        uint8_t* dst = cell.data() + size_t(row) * size_t(cw) * 4;
        for (int col = 0; col < cw; ++col) {
            const int sx = std::clamp(col - g, 0, w - 1);
            std::copy_n(src + size_t(sx) * 4, 4, dst + size_t(col) * 4);
        }
    }
    Page& page = m_pages[index];
    if (!page.texture->writeTexels(x, y, cw, ch, cell.data())) return {};
    AtlasEntry e;
    e.page = page.texture;
    e.pageIndex = int(index);
    e.rect = {x + g, y + g, x + g + w, y + g + h};
    return e;
}

}  // namespace sprig
