// A runtime atlas of small pictures (stickers, icons, buttons): the picture cache puts the small
// pictures it decodes here, and a quad of any of them is drawn from a shared page, so that quads
// of different pictures share one texture and the renderer draws them in one batch
// (Texture::quadHandle). The picture stays its own Texture, with its name, size, visible box and
// opacity; only where its texels come from when a quad of it is drawn changes. Triangle lists,
// and quads that sample past the picture's edges, draw from the picture's own texture.
//
// Each picture sits in its page with a gutter of copies of its edge texels around it, so linear
// filtering at its border samples what clamp-to-edge sampling of its own texture samples: a quad
// drawn from the atlas gives the same pixels as the quad drawn from the picture's texture.
//
// Memory: a picture gets its place at its first quad drawn, where its texels alone are uploaded
// into the page; then neither its decoded copy (its file has it) nor a GPU copy of its own is
// kept. Pages keep no CPU copy: on a new GL context (a new renderer) a page is made again, empty,
// and each picture is decoded again from its file and uploaded at its next draw. A picture that
// leaves (it dies, or its pixels change) frees its cell for another picture, and a page left with
// no picture is freed.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "sprig/Renderer.h"
#include "sprig/Texture.h"

namespace sprig {

struct AtlasPage;

// A picture's place: the texels of it the page keeps (its visible box, outside which every texel
// is zero), its page (null until its first quad is drawn), its cell there (the box and its
// gutter) and where the box's texels lie, [x0, x1) x [y0, y1), gutter excluded.
struct AtlasSlot {
    TextureAtlas* atlas = nullptr;
    Texture* picture = nullptr;
    TexelBox box;
    AtlasPage* page = nullptr;
    TexelBox cell, rect;
    uint64_t uploaded = 0;  // the page's generation its texels were uploaded into (0: not yet)
};

class TextureAtlas {
public:
    struct Options {
        int pageSide = 1024;  // pages are pageSide texels wide and at most as high
        int maxSide = 256;    // pictures wider or taller than this are not taken
        int gutter = 2;       // edge copies on each side of a picture (at least 1 for linear filtering)
    };
    TextureAtlas();
    explicit TextureAtlas(Options options);
    // Every picture still in it leaves and draws from its own texture again.
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Takes the picture in. False, changing nothing, for one that is empty, larger than maxSide,
    // not premultiplied (pages are), not reloadable (a page made again for a new GL context
    // decodes its pictures again from their files), GPU-only or already in an atlas.
    bool add(Texture* picture);
    // The picture leaves (its cell is free for another); a page left empty is freed.
    void remove(Texture* picture) {
        if (picture && picture->m_atlasSlot && picture->m_atlasSlot->atlas == this) leave(*picture);
    }

    // Between scenes, once the scene left let go of its pictures: pages less than half full are
    // freed, and the pictures still in them placed again, with the coming scene's, at their next
    // draw (decoded again from their files).
    void compact();

    // Pictures in the atlas, placed or not.
    int memberCount() const { return int(m_slots.size()); }
    int pageCount() const { return int(m_pages.size()); }
    // The page a picture was placed in (-1 when it is not in this atlas or not drawn yet) and its
    // texels there.
    int pageOf(const Texture& picture) const;
    TexelBox rectOf(const Texture& picture) const;
    // The GPU name of page i for the current renderer (0 when it has none there yet).
    uint32_t pageHandle(int i) const;
    // Texels of the pages, in bytes as RGBA8 (what they take on the GPU).
    size_t pageBytes() const;
    const Options& options() const { return m_options; }

private:
    friend class Texture;
    // The page's name for the current renderer with the picture's texels in it, the quad's
    // coordinates remapped there; 0, leaving the quad as it is, when the quad samples past the
    // picture's edges or the picture cannot be drawn from a page.
    static uint32_t drawHandle(Texture& picture, Vertex quad[4]);
    static void leave(Texture& picture);
    bool place(AtlasSlot& slot);
    bool placeIn(AtlasPage& page, int w, int h, TexelBox& cell);
    bool placeIn(AtlasPage& page, AtlasSlot& slot);
    bool upload(Renderer& r, AtlasSlot& slot);
    void freePage(AtlasPage* page);

    Options m_options;
    std::vector<std::unique_ptr<AtlasPage>> m_pages;
    std::vector<std::unique_ptr<AtlasSlot>> m_slots;
    uint64_t m_generations = 0;
};

}  // namespace sprig
