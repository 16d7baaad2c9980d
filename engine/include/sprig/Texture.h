// Textures: decoded pixels kept on the CPU and uploaded to the GPU on first draw, so a headless run
// that never draws never touches GL. Pixels are RGBA8, top row first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sprig/Ref.h"
#include "sprig/Types.h"

namespace sprig {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first, width*height*4 bytes
    bool premultiplied = false;

    // Decodes a PNG file with alpha premultiplied. False (and a cleared image) when the file is
    // missing or not a readable PNG.
    bool loadPng(const std::string& path);
    bool loadPngFromMemory(const uint8_t* data, size_t size);
    // Writes a PNG (RGB or RGBA) through a temporary file and a rename, so a failed write never
    // leaves a torn file. Un-premultiplies when the image is premultiplied.
    bool savePng(const std::string& path, bool withAlpha) const;
};

class Texture : public Ref {
public:
    // Takes the pixels over. Autoreleased.
    static Texture* create(Image image, std::string key = {});
    ~Texture() override;

    int pixelsWide() const { return m_image.width; }
    int pixelsHigh() const { return m_image.height; }
    Size contentSize() const { return {float(m_image.width), float(m_image.height)}; }
    bool hasPremultipliedAlpha() const { return m_image.premultiplied; }
    const Image& image() const { return m_image; }
    const std::string& key() const { return m_key; }

    // GPU texture name, uploading the pixels on first use (and again after setPixelsChanged, or
    // when a new renderer replaced the one that held it). 0 when nothing can be drawn: no current
    // renderer, an empty image, or a GPU-only texture whose renderer is gone.
    // Main thread, GL context current.
    uint32_t gpuHandle();
    // For render targets: a texture that lives only on the GPU, with premultiplied content. Takes
    // the handle over from the current renderer's device and frees it when it dies. Autoreleased.
    static Texture* createForGpu(uint32_t handle, int w, int h);
    void setPixelsChanged() { m_dirty = true; }

    // Live Texture objects in the process; soak tests sample it to find leaks.
    static int liveCount();

private:
    Texture();

    Image m_image;
    std::string m_key;
    uint32_t m_handle = 0;
    uint64_t m_owner = 0;  // serial of the Renderer whose device holds m_handle (0: none)
    bool m_dirty = true;
    bool m_gpuOnly = false;
};

}  // namespace sprig
