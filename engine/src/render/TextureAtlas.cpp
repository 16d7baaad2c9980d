// The runtime atlas: shelf packing of small pictures into shared pages, each with a gutter of its
// edge texels, uploaded a picture at a time.
#include "sprig/TextureAtlas.h"

#include <algorithm>
#include <cmath>

#include "render/RenderLog.h"

namespace sprig {

// Shelf packing: a page is filled with rows (shelves) from the top, each cell placed at the right
// end of the first shelf tall enough with room left, or on a new shelf below. Cells of pictures
// that left go to later pictures that fit in them.
struct AtlasPage {
    struct Shelf {
        int y, height, used;
    };
    int side = 0;    // texels wide
    int height = 0;  // texels high: what its first pictures took, a little more for later ones
    std::vector<Shelf> shelves;
    int bottom = 0;                   // first row below the last shelf
    std::vector<TexelBox> freeCells;  // cells of pictures that left
    int members = 0;
    uint32_t handle = 0;
    uint64_t owner = 0;       // serial of the renderer whose device holds handle (0: none)
    uint64_t generation = 0;  // changes whenever the page's GPU texture is made anew
};

namespace {

size_t cellBytes(int w, int h) { return size_t(w) * size_t(h) * 4; }

}  // namespace

TextureAtlas::TextureAtlas() : TextureAtlas(Options{}) {}

TextureAtlas::TextureAtlas(Options options) : m_options(options) {
    m_options.gutter = std::max(1, m_options.gutter);
    m_options.pageSide = std::clamp(m_options.pageSide, 1, Image::kMaxSide);
    m_options.maxSide = std::clamp(m_options.maxSide, 0, m_options.pageSide - 2 * m_options.gutter);
}

TextureAtlas::~TextureAtlas() {
    while (!m_slots.empty()) leave(*m_slots.back()->picture);
}

bool TextureAtlas::add(Texture* picture) {
    if (!picture || picture->m_atlasSlot || picture->m_gpuOnly || !picture->m_reloadable) return false;
    const Image& img = picture->m_image;
    if (img.width <= 0 || img.height <= 0 || img.width > m_options.maxSide ||
        img.height > m_options.maxSide || !img.premultiplied)
        return false;
    auto slot = std::make_unique<AtlasSlot>();
    slot->atlas = this;
    slot->picture = picture;
    // Texels outside the visible box are all zero, as are those of its outer ring where it lies
    // inside the picture: the page keeps the box alone, its gutter standing for what lies beyond.
    const TexelBox& visible = picture->visibleBox();
    slot->box = visible.empty() ? TexelBox{0, 0, img.width, img.height} : visible;
    picture->m_atlasSlot = slot.get();
    m_slots.push_back(std::move(slot));
    return true;
}

void TextureAtlas::leave(Texture& picture) {
    AtlasSlot* slot = picture.m_atlasSlot;
    TextureAtlas& atlas = *slot->atlas;
    picture.m_atlasSlot = nullptr;
    if (AtlasPage* page = slot->page) {
        page->freeCells.push_back(slot->cell);
        if (--page->members == 0) atlas.freePage(page);
    }
    auto it = std::find_if(atlas.m_slots.begin(), atlas.m_slots.end(),
                           [&](const std::unique_ptr<AtlasSlot>& s) { return s.get() == slot; });
    if (it != atlas.m_slots.end()) {
        std::swap(*it, atlas.m_slots.back());
        atlas.m_slots.pop_back();
    }
}

void TextureAtlas::freePage(AtlasPage* page) {
    Renderer* r = Renderer::current();
    if (page->handle && r && r->serial() == page->owner) r->releaseTexture(page->handle);
    std::erase_if(m_pages, [&](const std::unique_ptr<AtlasPage>& p) { return p.get() == page; });
}

bool TextureAtlas::placeIn(AtlasPage& page, int w, int h, TexelBox& cell) {
    // The smallest free cell the picture fits in, then the shelves.
    auto best = page.freeCells.end();
    for (auto it = page.freeCells.begin(); it != page.freeCells.end(); ++it) {
        const int cw = it->x1 - it->x0, ch = it->y1 - it->y0;
        if (cw >= w && ch >= h &&
            (best == page.freeCells.end() || cw * ch < (best->x1 - best->x0) * (best->y1 - best->y0)))
            best = it;
    }
    if (best != page.freeCells.end()) {
        cell = {best->x0, best->y0, best->x0 + w, best->y0 + h};
        page.freeCells.erase(best);
        return true;
    }
    // The lowest shelf with room that the cell fits; one much taller than the cell only when no
    // new shelf fits below.
    AtlasPage::Shelf* shelf = nullptr;
    for (AtlasPage::Shelf& s : page.shelves)
        if (s.height >= h && page.side - s.used >= w && (!shelf || s.height < shelf->height)) shelf = &s;
    const bool roomBelow = page.height - page.bottom >= h;
    if (shelf && (!roomBelow || shelf->height <= h + h / 4 + 4)) {
        cell = {shelf->used, shelf->y, shelf->used + w, shelf->y + h};
        shelf->used += w;
        return true;
    }
    if (page.height - page.bottom < h) return false;
    page.shelves.push_back({page.bottom, h, w});
    cell = {0, page.bottom, w, page.bottom + h};
    page.bottom += h;
    return true;
}

bool TextureAtlas::placeIn(AtlasPage& page, AtlasSlot& slot) {
    const TexelBox& b = slot.box;
    const int g = m_options.gutter;
    // The cell: the picture's box and its gutter.
    if (!placeIn(page, b.x1 - b.x0 + 2 * g, b.y1 - b.y0 + 2 * g, slot.cell)) return false;
    ++page.members;
    slot.page = &page;
    slot.rect = {slot.cell.x0 + g, slot.cell.y0 + g, slot.cell.x1 - g, slot.cell.y1 - g};
    slot.uploaded = 0;
    return true;
}

bool TextureAtlas::place(AtlasSlot& slot) {
    for (const auto& p : m_pages)
        if (placeIn(*p, slot)) return true;
    // A new page for the pictures waiting for one: this one and the others not drawn yet (a
    // scene asks for its pictures before it draws them). Tallest first, each on the first shelf
    // with room (every shelf is as tall as its first picture), so shelves fill well; the page about square
    // and as large as they take, with a few rows more for pictures that come later.
    std::vector<AtlasSlot*> waiting;
    const int g2 = 2 * m_options.gutter;
    size_t area = 0;
    int widest = 0;
    for (const auto& s : m_slots)
        if (!s->page) {
            waiting.push_back(s.get());
            const TexelBox& b = s->box;
            area += size_t(b.x1 - b.x0 + g2) * size_t(b.y1 - b.y0 + g2);
            widest = std::max(widest, b.x1 - b.x0 + g2);
        }
    std::stable_sort(waiting.begin(), waiting.end(), [](const AtlasSlot* a, const AtlasSlot* b) {
        return a->box.y1 - a->box.y0 > b->box.y1 - b->box.y0;
    });
    constexpr int kRows = 16;  // page sides are whole multiples of it
    auto rounded = [&](double v) {
        return std::min(m_options.pageSide, (int(v) + kRows - 1) / kRows * kRows);
    };
    auto page = std::make_unique<AtlasPage>();
    page->side = std::max(widest, rounded(std::sqrt(double(area)) * 1.1));
    page->height = m_options.pageSide;
    for (AtlasSlot* s : waiting) {
        const int w = s->box.x1 - s->box.x0 + g2, h = s->box.y1 - s->box.y0 + g2;
        auto shelf = std::find_if(page->shelves.begin(), page->shelves.end(),
                                  [&](const AtlasPage::Shelf& sh) { return page->side - sh.used >= w; });
        if (shelf != page->shelves.end()) {
            s->cell = {shelf->used, shelf->y, shelf->used + w, shelf->y + h};
            shelf->used += w;
        } else if (page->height - page->bottom >= h) {
            page->shelves.push_back({page->bottom, h, w});
            s->cell = {0, page->bottom, w, page->bottom + h};
            page->bottom += h;
        } else {
            continue;  // the page is full: a later one takes it
        }
        ++page->members;
        s->page = page.get();
        s->rect = {s->cell.x0 + m_options.gutter, s->cell.y0 + m_options.gutter,
                   s->cell.x1 - m_options.gutter, s->cell.y1 - m_options.gutter};
        s->uploaded = 0;
    }
    page->height = rounded(page->bottom + 2 * kRows);
    m_pages.push_back(std::move(page));
    return slot.page != nullptr;
}

bool TextureAtlas::upload(Renderer& r, AtlasSlot& slot) {
    Texture& pic = *slot.picture;
    const int w = pic.m_image.width, h = pic.m_image.height, g = m_options.gutter;
    const uint8_t* px = pic.m_image.rgba.data();
    Image again;
    if (pic.m_image.rgba.size() != cellBytes(w, h)) {
        // The page was made again for a new GL context: the picture comes again from its file.
        if (pic.m_reloadFailed) return false;
        if (!again.loadPng(pic.m_key) || again.width != w || again.height != h || !again.premultiplied) {
            renderLog("cannot decode %s again for a new GL context; it is not drawn", pic.m_key.c_str());
            pic.m_reloadFailed = true;
            return false;
        }
        px = again.rgba.data();
    }
    // The cell's texels: the box, and beyond its edges the nearest edge texel.
    const TexelBox& b = slot.box;
    const int bw = b.x1 - b.x0, bh = b.y1 - b.y0;
    const int cw = bw + 2 * g, ch = bh + 2 * g;
    std::vector<uint8_t> cell(cellBytes(cw, ch));
    for (int row = 0; row < ch; ++row) {
        const int sy = b.y0 + std::clamp(row - g, 0, bh - 1);
        const uint8_t* src = px + (size_t(sy) * size_t(w) + size_t(b.x0)) * 4;
        uint8_t* dst = cell.data() + size_t(row) * size_t(cw) * 4;
        for (int col = 0; col < g; ++col) std::copy_n(src, 4, dst + size_t(col) * 4);
        std::copy_n(src, size_t(bw) * 4, dst + size_t(g) * 4);
        for (int col = g + bw; col < cw; ++col)
            std::copy_n(src + size_t(bw - 1) * 4, 4, dst + size_t(col) * 4);
    }
    AtlasPage& page = *slot.page;
    r.updateTextureRect(page.handle, slot.cell.x0, slot.cell.y0, cw, ch, cell.data());
    slot.uploaded = page.generation;
    // The page holds the picture now: its decoded copy goes (its file has it), and so does a GPU
    // copy of its own made earlier.
    std::vector<uint8_t>().swap(pic.m_image.rgba);
    if (pic.m_handle && pic.m_owner == r.serial()) r.releaseTexture(pic.m_handle);
    pic.m_handle = 0;
    pic.m_owner = 0;
    pic.m_dirty = true;
    return true;
}

uint32_t TextureAtlas::drawHandle(Texture& picture, Vertex quad[4]) {
    AtlasSlot& slot = *picture.m_atlasSlot;
    TextureAtlas& atlas = *slot.atlas;
    Renderer* r = Renderer::current();
    if (!r) return 0;
    // The quad must sample inside the box, or as far past it as the gutter stands for the
    // texels there (linear filtering reads half a texel further).
    const double pw = picture.m_image.width, ph = picture.m_image.height;
    const double reach = atlas.m_options.gutter - 1;
    const TexelBox& b = slot.box;
    for (int i = 0; i < 4; ++i) {
        const double x = double(quad[i].u) * pw, y = double(quad[i].v) * ph;
        if (!(x >= b.x0 - reach && x <= b.x1 + reach && y >= b.y0 - reach && y <= b.y1 + reach)) return 0;
    }
    if (!slot.page && !atlas.place(slot)) return 0;
    AtlasPage& page = *slot.page;
    if (page.handle == 0 || page.owner != r->serial()) {
        // The first draw from the page, or a new GL context: the page is made empty, and each of
        // its pictures is uploaded into it at its next draw.
        page.handle = r->device().createTexture(page.side, page.height, nullptr);
        page.owner = page.handle ? r->serial() : 0;
        page.generation = ++atlas.m_generations;
        if (page.handle == 0) return 0;
    }
    if (slot.uploaded != page.generation && !atlas.upload(*r, slot)) return 0;
    // In double precision, rounded once, so the sub-rectangle's coordinates are as close to the
    // texels' as floats hold them.
    const double W = page.side, H = page.height;
    for (int i = 0; i < 4; ++i) {
        quad[i].u = float((slot.rect.x0 - b.x0 + double(quad[i].u) * pw) / W);
        quad[i].v = float((slot.rect.y0 - b.y0 + double(quad[i].v) * ph) / H);
    }
    return page.handle;
}

void TextureAtlas::compact() {
    std::vector<AtlasPage*> sparse;
    for (const auto& p : m_pages) {
        size_t used = 0;
        for (const auto& s : m_slots)
            if (s->page == p.get()) used += cellBytes(s->cell.x1 - s->cell.x0, s->cell.y1 - s->cell.y0);
        if (used * 2 < cellBytes(p->side, p->height)) sparse.push_back(p.get());
    }
    for (AtlasPage* page : sparse) {
        for (const auto& s : m_slots)
            if (s->page == page) {
                s->page = nullptr;
                s->uploaded = 0;
            }
        freePage(page);
    }
}

int TextureAtlas::pageOf(const Texture& picture) const {
    const AtlasSlot* slot = picture.m_atlasSlot;
    if (!slot || slot->atlas != this || !slot->page) return -1;
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].get() == slot->page) return int(i);
    return -1;
}

TexelBox TextureAtlas::rectOf(const Texture& picture) const {
    return pageOf(picture) >= 0 ? picture.m_atlasSlot->rect : TexelBox{};
}

uint32_t TextureAtlas::pageHandle(int i) const {
    const Renderer* r = Renderer::current();
    if (i < 0 || size_t(i) >= m_pages.size() || !r) return 0;
    const AtlasPage& p = *m_pages[size_t(i)];
    return p.owner == r->serial() ? p.handle : 0;
}

size_t TextureAtlas::pageBytes() const {
    size_t total = 0;
    for (const auto& p : m_pages) total += cellBytes(p->side, p->height);
    return total;
}

}  // namespace sprig
