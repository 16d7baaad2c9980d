// Texture: CPU pixels plus a lazily made GPU copy owned by one renderer.
#include "sprig/Texture.h"

#include <algorithm>
#include <cstring>

#include "render/RenderLog.h"
#include "sprig/Renderer.h"
#include "sprig/TextureAtlas.h"

namespace sprig {

namespace {
int s_liveTextures = 0;  // main thread only, like every Ref
}  // namespace

Texture::Texture() { ++s_liveTextures; }

// Hands back what the texture holds elsewhere, its atlas cell and its GPU handle. The atlas slot
// keeps a raw pointer to this picture, so it has to go while the object still exists.
Texture::~Texture() {
    leaveAtlas();
    // A handle made by an earlier renderer died with that renderer's context.
    Renderer* r = Renderer::current();
    // Goes through the renderer, not the device, so queued or recorded draws that use the handle
    // are issued before it is destroyed.
    if (m_handle && r && r->serial() == m_owner) r->releaseTexture(m_handle);
    --s_liveTextures;
}

int Texture::liveCount() { return s_liveTextures; }

// Shrinks a half-open box from all four sides to the texels that show, then widens it by one texel
// within the picture. In an 8 x 8 image whose only visible texel is (3, 4) the result is {2, 3, 5,
// 6}. A blank image, or one whose buffer does not match its size, gives an empty box.
TexelBox visibleTexels(const Image& img) {
    const int w = img.width, h = img.height;
    if (w <= 0 || h <= 0 || img.rgba.size() != size_t(w) * size_t(h) * 4) return {};
    // Pixels are read as 32-bit words: a texel shows unless all four bytes are zero.
    const uint8_t* px = img.rgba.data();
    auto texel = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, px + (size_t(y) * size_t(w) + size_t(x)) * 4, 4);
        return v;
    };
    auto rowEmpty = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (texel(x, y)) return false;
        return true;
    };
    int y0 = 0, y1 = h;
    while (y0 < h && rowEmpty(y0)) ++y0;
    // Past this point some row has a visible texel, so the upward scan below needs no bound.
    if (y0 == h) return {};
    while (rowEmpty(y1 - 1)) --y1;
    int x0 = w, x1 = 0;
    // Each row is searched only outside the columns already known to show.
    for (int y = y0; y < y1; ++y) {
        int a = 0;
        while (a < x0 && !texel(a, y)) ++a;
        x0 = std::min(x0, a);
        int b = w;
        while (b > x1 && !texel(b - 1, y)) --b;
        x1 = std::max(x1, b);
    }
    // The extra ring keeps the soft edge that linear filtering spreads into neighbouring empty
    // texels.
    return {std::max(0, x0 - 1), std::max(0, y0 - 1), std::min(w, x1 + 1), std::min(h, y1 + 1)};
}

bool opaqueTexels(const Image& img) {
    const size_t n = size_t(std::max(img.width, 0)) * size_t(std::max(img.height, 0));
    if (n == 0 || img.rgba.size() != n * 4) return false;
    const uint8_t* px = img.rgba.data();
    for (size_t i = 3; i < n * 4; i += 4)
        if (px[i] != 255) return false;  // most pictures stop at their first corner
    return true;
}

Texture* Texture::create(Image image, std::string key) {
    auto* t = new Texture();
    t->m_image = std::move(image);
    t->m_key = std::move(key);
    t->m_visible = visibleTexels(t->m_image);
    t->m_opaque = opaqueTexels(t->m_image);
    t->autorelease();
    return t;
}

// Takes the box and the opaque flag as given, without a scan. Renderer::trimQuad cuts quads to
// this box, so one that is too small loses visible texels.
Texture* Texture::create(Image image, std::string key, const TexelBox& visible, bool opaque) {
    auto* t = new Texture();
    t->m_image = std::move(image);
    t->m_key = std::move(key);
    t->m_visible = visible;
    t->m_opaque = opaque;
    t->autorelease();
    return t;
}

Texture* Texture::createForGpu(uint32_t handle, int w, int h) {
    auto* t = new Texture();
    t->m_image.width = w;
    t->m_image.height = h;
    t->m_image.premultiplied = true;  // drawn with premultiplied colours, like everything else
    // There are no CPU pixels to scan, so the whole picture counts as visible.
    t->m_visible = {0, 0, w, h};
    t->m_handle = handle;
    Renderer* r = Renderer::current();
    t->m_owner = r ? r->serial() : 0;
    t->m_dirty = false;
    t->m_gpuOnly = true;
    t->autorelease();
    return t;
}

bool Texture::writeTexels(int x, int y, int w, int h, const uint8_t* rgba) {
    const int W = m_image.width, H = m_image.height;
    // Reloadable pictures are refused because a reload from the file would lose the write.
    // Comparing x with W - w avoids overflow in x + w.
    if (m_gpuOnly || m_reloadable || !rgba || w <= 0 || h <= 0 || x < 0 || y < 0 || x > W - w || y > H - h ||
        m_image.rgba.size() != size_t(W) * size_t(H) * 4)
        return false;
    for (int row = 0; row < h; ++row)
        std::memcpy(&m_image.rgba[(size_t(y + row) * size_t(W) + size_t(x)) * 4],
                    rgba + size_t(row) * size_t(w) * 4, size_t(w) * 4);
    setPixelsChanged();
    return true;
}

// The atlas page still holds the old texels, so the picture leaves it. The box and flag fall back
// to values that hold for any pixels.
void Texture::setPixelsChanged() {
    leaveAtlas();
    m_dirty = true;
    m_visible = {0, 0, m_image.width, m_image.height};
    m_opaque = false;
}

void Texture::setReloadable(bool reloadable) {
    // The key doubles as the path the pixels are loaded from again.
    m_reloadable = reloadable && !m_gpuOnly && !m_key.empty();
    if (!m_reloadable) leaveAtlas();  // a page made again needs the picture's file
    dropPixelsIfUploaded();
}

void Texture::leaveAtlas() {
    if (m_atlasSlot) TextureAtlas::leave(*this);
}

// drawHandle rewrites the quad's coordinates only when it returns a page; on 0 they still fit the
// picture's own texture.
uint32_t Texture::quadHandle(Vertex quad[4]) {
    if (m_atlasSlot)
        if (const uint32_t page = TextureAtlas::drawHandle(*this, quad)) return page;
    return gpuHandle();
}

void Texture::dropPixelsIfUploaded() {
    if (!m_reloadable || m_handle == 0 || m_dirty) return;
    std::vector<uint8_t>().swap(m_image.rgba);  // frees the memory, not just the size
}

uint32_t Texture::gpuHandle() {
    Renderer* r = Renderer::current();
    if (!r) return 0;
    if (m_gpuOnly) return r->serial() == m_owner ? m_handle : 0;
    // Handle numbers mean nothing across renderers, so the owner's serial must match too.
    const bool current = m_handle != 0 && m_owner == r->serial();
    if (current && !m_dirty) return m_handle;
    if (m_image.width <= 0 || m_image.height <= 0) return 0;
    const size_t bytes = size_t(m_image.width) * size_t(m_image.height) * 4;
    // Also reached when an atlas upload dropped the pixels and a quad then needs the picture's own
    // texture.
    if (m_image.rgba.empty() && m_reloadable && !m_reloadFailed) {
        // The GL context that held the pixels is gone: they come again from the file.
        Image again;
        if (again.loadPng(m_key) && again.width == m_image.width && again.height == m_image.height) {
            m_image.rgba = std::move(again.rgba);
        } else {
            renderLog("cannot decode %s again for a new GL context; it is not drawn", m_key.c_str());
            // Stops a decode and a log line at every later draw; TextureAtlas::upload honours the
            // same flag.
            m_reloadFailed = true;
        }
    }
    if (m_image.rgba.size() != bytes) return 0;

    if (!current) {
        m_handle = r->device().createTexture(m_image.width, m_image.height, m_image.rgba.data());
        m_owner = m_handle ? r->serial() : 0;
    } else {
        // Draws already queued with the old pixels are issued before the update.
        r->updateTexture(m_handle, m_image.width, m_image.height, m_image.rgba.data());
    }
    // After a failed creation the pixels stay, and the next call tries again.
    m_dirty = m_handle == 0;
    dropPixelsIfUploaded();
    return m_handle;
}

}  // namespace sprig
