// A runtime atlas of small pictures (stickers, icons, buttons): copies of them packed into shared
// pages, so that quads of different pictures share one texture and the renderer draws them in one
// batch. Opt-in: pictures go into an atlas only when a caller puts them there; everything that
// needs a picture's own texture (repeat wrapping, render targets, grid effects, trimming a quad to
// its visible texels, opacity) keeps using that texture.
//
// Each picture sits in its page with a gutter of copies of its edge texels around it, so linear
// filtering at its border samples what clamp-to-edge sampling of its own texture samples: a quad
// drawn from the atlas gives the same pixels as the quad drawn from the picture's texture.
// Pages keep their CPU copy (they are not files that can be decoded again), so a new GL context
// uploads them again as it does any picture made in memory.
#pragma once
#include <vector>

#include "sprig/Ref.h"
#include "sprig/Renderer.h"
#include "sprig/Texture.h"

namespace sprig {

// Where a picture landed: its page and its texels there, [x0, x1) x [y0, y1), gutter excluded.
struct AtlasEntry {
    RefPtr<Texture> page;
    int pageIndex = -1;
    TexelBox rect;
    bool valid() const { return page.get() != nullptr; }
    // Maps a quad's texture coordinates, given over the picture (0 to 1), onto its rectangle in
    // the page. False, leaving the quad as it is, when a coordinate lies outside 0 to 1 (a quad
    // that samples past the picture's edge needs the picture's own texture).
    bool remap(Vertex quad[4]) const;
};

class TextureAtlas {
public:
    struct Options {
        int pageSide = 2048;  // pages are pageSide x pageSide texels
        int maxSide = 256;    // pictures wider or taller than this are not taken
        int gutter = 2;       // edge copies on each side of a picture (at least 1 for linear filtering)
    };
    TextureAtlas();
    explicit TextureAtlas(Options options);
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Packs a copy of the picture into the first page with room, opening a page when none has.
    // An invalid entry (and nothing changed) for an empty picture, one larger than maxSide, one
    // whose pixels do not match its size, or one not premultiplied (pages are).
    AtlasEntry add(const Image& picture);
    int pageCount() const { return int(m_pages.size()); }
    Texture* page(int i) const { return m_pages[size_t(i)].texture.get(); }
    const Options& options() const { return m_options; }

private:
    // Shelf packing: a page is filled with rows (shelves) from the top, each picture placed at the
    // right end of the first shelf tall enough with room left, or on a new shelf below.
    struct Shelf {
        int y, height, used;
    };
    struct Page {
        RefPtr<Texture> texture;
        std::vector<Shelf> shelves;
        int bottom = 0;  // first row below the last shelf
    };
    bool place(Page& page, int w, int h, int& x, int& y);

    Options m_options;
    std::vector<Page> m_pages;
};

}  // namespace sprig
