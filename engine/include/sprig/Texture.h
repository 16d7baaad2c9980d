// Textures: decoded pixels kept on the CPU and uploaded to the GPU on first draw, so a headless run
// that never draws never touches GL. Pixels are RGBA8, top row first. A picture that can be
// decoded again from its file keeps no CPU copy once uploaded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sprig/Ref.h"
#include "sprig/Types.h"

namespace sprig {

class TextureAtlas;
struct AtlasSlot;
struct Vertex;

struct Image {
    // The largest picture a decode accepts: what the GL of an ordinary phone can hold as one
    // texture (64 MB of pixels). Larger files are refused before anything is allocated.
    static constexpr int kMaxSide = 4096;
    static constexpr uint64_t kMaxPixels = uint64_t(kMaxSide) * kMaxSide;

    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first, width*height*4 bytes
    bool premultiplied = false;

    // Decodes a PNG file with alpha premultiplied. False (and a cleared image) when the file is
    // missing, not a regular file, larger than any picture at the size cap can be
    // (FileUtils::kMaxReadBytes: it is not read then), or not a readable PNG; why, when given,
    // says which for a log line.
    bool loadPng(const std::string& path, std::string* why = nullptr);
    bool loadPngFromMemory(const uint8_t* data, size_t size);
    // The size a PNG file's header claims, read without decoding; false when the file is missing
    // or does not start like a PNG. The claim is checked again when the file is decoded.
    static bool pngSize(const std::string& path, int& w, int& h);
    // Writes a PNG (RGB or RGBA) through a temporary file and a rename, so a failed write never
    // leaves a torn file. Un-premultiplies when the image is premultiplied.
    bool savePng(const std::string& path, bool withAlpha) const;
};

// A rectangle of texels, [x0, x1) x [y0, y1), top row 0.
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const TexelBox&) const = default;
};

// The smallest box holding every texel that is not all zero, grown by one texel on each side and
// kept inside the image: linear filtering outside it samples only zero texels, which leave the
// picture under them unchanged. Empty for an image with no such texel.
TexelBox visibleTexels(const Image& image);
// Every texel fully opaque (false for an empty image).
bool opaqueTexels(const Image& image);

class Texture : public Ref {
public:
    // Takes the pixels over. Autoreleased.
    static Texture* create(Image image, std::string key = {});
    // The same, with the visible box and opacity already found (by a decoding thread).
    static Texture* create(Image image, std::string key, const TexelBox& visible, bool opaque);
    ~Texture() override;

    int pixelsWide() const { return m_image.width; }
    int pixelsHigh() const { return m_image.height; }
    Size contentSize() const { return {float(m_image.width), float(m_image.height)}; }
    bool hasPremultipliedAlpha() const { return m_image.premultiplied; }
    // The decoded pixels; their rgba is empty once a reloadable texture has been uploaded.
    const Image& image() const { return m_image; }
    // The pixels can be decoded again from the file named by key() (the picture cache's
    // textures): the CPU copy is dropped once the GPU holds them, and decoded again when a new
    // renderer (a lost and remade GL context) needs them uploaded.
    void setReloadable(bool reloadable);
    bool reloadable() const { return m_reloadable; }
    // The CPU copy of the pixels is held (not dropped after upload).
    bool holdsPixels() const { return !m_image.rgba.empty(); }
    const std::string& key() const { return m_key; }
    // Texels that can show (see visibleTexels), found once when the texture is made; the whole
    // image for pictures whose pixels change later and for GPU-only textures. The renderer trims
    // quads to it so that the rasteriser skips the transparent margins of a picture.
    const TexelBox& visibleBox() const { return m_visible; }
    // Every texel is fully opaque, found once when the texture is made (false for GPU-only
    // textures and pictures whose pixels change later): drawn over with full colour, such a
    // picture replaces what is under it, and the renderer draws it with blending off.
    bool opaque() const { return m_opaque; }

    // GPU texture name, uploading the pixels on first use (and again after setPixelsChanged, or
    // when a new renderer replaced the one that held it). 0 when nothing can be drawn: no current
    // renderer, an empty image, or a GPU-only texture whose renderer is gone.
    // Main thread, GL context current.
    uint32_t gpuHandle();
    // The GPU texture name a quad of this texture is drawn with, its texture coordinates (over
    // this texture, 0 to 1) in quad. A picture of a runtime atlas (TextureAtlas) draws from its
    // page: the page's name, the coordinates remapped onto the picture's rectangle there. Any
    // other texture, and a quad that samples past the picture's edges, gets gpuHandle(), the
    // coordinates as they are. 0 when nothing can be drawn. Main thread, GL context current.
    uint32_t quadHandle(Vertex quad[4]);
    // The texture belongs to a runtime atlas (placed in a page at its first quad drawn).
    bool inAtlas() const { return m_atlasSlot != nullptr; }
    // A GPU copy of its own is held (for a picture of an atlas, only once something needed it:
    // a triangle list, or a quad past its edges).
    bool holdsGpuCopy() const { return m_handle != 0; }
    // For render targets: a texture that lives only on the GPU, with premultiplied content. Takes
    // the handle over from the current renderer's device and frees it when it dies. Autoreleased.
    static Texture* createForGpu(uint32_t handle, int w, int h);
    // Takes over a GPU copy of exactly these pixels, made ahead by the given renderer's device.
    void adoptGpuCopy(uint32_t handle, uint64_t rendererSerial) {
        m_handle = handle;
        m_owner = handle ? rendererSerial : 0;
        m_dirty = handle == 0;
        dropPixelsIfUploaded();
    }
    // Copies w x h texels (RGBA8, top row first, stride w * 4) into the CPU copy at (x, y) and
    // marks the pixels changed (see setPixelsChanged). False, changing nothing, when the texture
    // holds no CPU copy, is reloadable or GPU-only, or the rectangle does not fit inside it.
    bool writeTexels(int x, int y, int w, int h, const uint8_t* rgba);
    // A texture whose pixels change leaves its atlas: it is drawn from its own GPU copy.
    void setPixelsChanged();

    // Live Texture objects in the process; soak tests sample it to find leaks.
    static int liveCount();

private:
    friend class TextureAtlas;  // places the picture, uploads it into a page and drops copies
    Texture();
    void dropPixelsIfUploaded();
    void leaveAtlas();

    Image m_image;
    std::string m_key;
    TexelBox m_visible;
    uint32_t m_handle = 0;
    uint64_t m_owner = 0;  // serial of the Renderer whose device holds m_handle (0: none)
    bool m_dirty = true;
    bool m_gpuOnly = false;
    bool m_opaque = false;
    bool m_reloadable = false;
    bool m_reloadFailed = false;       // reported once
    AtlasSlot* m_atlasSlot = nullptr;  // its place in a runtime atlas, owned by the atlas
};

}  // namespace sprig
