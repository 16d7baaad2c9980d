// Batched 2-D drawing. Nodes submit quads and triangle lists in world points; the renderer merges
// consecutive submissions that share texture and blend into one draw call.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "sprig/Types.h"

namespace sprig {

class Texture;
struct Image;

struct Vertex {
    float x, y;          // points, in the space of the current target
    float u, v;          // texture coordinates, v = 0 at the image's top row
    uint8_t r, g, b, a;  // premultiplied colour
};

// One draw of a vertex list: indices [firstIndex, firstIndex + indexCount) count from vertex
// firstVertex, and reach at most vertexCount vertices from there (so they fit 16 bits).
struct DrawRange {
    uint32_t tex;  // 0: solid colour
    BlendFunc blend;
    int firstVertex, vertexCount;
    int firstIndex, indexCount;
};

// One backend per graphics API; the GLES 2 one lives in render/gles2.
class GpuDevice {
public:
    virtual ~GpuDevice() = default;
    virtual uint32_t createTexture(int w, int h, const uint8_t* rgbaTopRowFirst) = 0;
    virtual void updateTexture(uint32_t tex, int w, int h, const uint8_t* rgbaTopRowFirst) = 0;
    // Replaces the w x h texels at (x, y) of a texture (x from the left, y from its top row),
    // leaving the rest as it is; the pixels are top row first, w * 4 bytes a row.
    virtual void updateTextureRect(uint32_t tex, int x, int y, int w, int h,
                                   const uint8_t* rgbaTopRowFirst) = 0;
    virtual void destroyTexture(uint32_t tex) = 0;
    // An offscreen target with a colour texture; returns the target id, the texture in *tex.
    // 0 (never a valid offscreen target) when the target cannot be made.
    virtual uint32_t createTarget(int w, int h, uint32_t* tex) = 0;
    // Frees the target only: its colour texture belongs to whoever holds it and may outlive it.
    virtual void destroyTarget(uint32_t target) = 0;
    // target 0 is the screen. Sets the viewport to (vx, vy, vw, vh) pixels.
    virtual void bindTarget(uint32_t target, int vx, int vy, int vw, int vh) = 0;
    // Column-major 4x4 projection from points to clip space.
    virtual void setProjection(const float m[16]) = 0;
    virtual void clear(Color4F c) = 0;
    // tex 0 draws solid colour.
    virtual void draw(uint32_t tex, BlendFunc blend, const Vertex* v, int nv, const uint16_t* idx,
                      int ni) = 0;
    // Draws the ranges in order. A backend uploads the arrays once here; the default draws each
    // range on its own.
    virtual void drawList(const Vertex* v, int nv, const uint16_t* idx, int ni, const DrawRange* ranges,
                          int nr);
    // Reads pixels of the bound target, bottom row first, RGBA8.
    virtual void readPixels(int x, int y, int w, int h, uint8_t* out) = 0;
    // Vertical flip of texture coordinates for render-target textures (GL stores them bottom-up).
    virtual bool targetTexturesAreBottomUp() const { return true; }
    // The outermost target of a frame is finished. A device whose screen nothing swaps hands the
    // frame's commands to the GPU here, as a swap would.
    virtual void endFrame() {}
    // The screen keeps its pixels from one frame to the next (an offscreen screen nothing swaps,
    // a window whose swap keeps the back buffer) and the device can cut drawing and clears to a
    // rectangle: frames may redraw only what changed (Renderer::beginScreenFrame). Asked at the
    // start of each screen frame; the answer may change from one frame to the next.
    virtual bool screenKeepsPixels() const { return false; }
    // Drawing and clears touch only the pixel rectangle (x, y, w, h) of the bound target, from
    // its bottom-left; off, everything. Only called where screenKeepsPixels().
    virtual void setScissor(bool on, int x, int y, int w, int h) {
        (void)on, (void)x, (void)y, (void)w, (void)h;
    }
};

struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
    int vertices = 0;
};

// A rectangle of pixels of a target, from its bottom-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

class Renderer {
public:
    explicit Renderer(std::unique_ptr<GpuDevice> device);
    ~Renderer();
    static Renderer* current();  // null when nothing can draw (a headless run before its first draw)
    static void setCurrent(Renderer* r);
    // Called after each frame's outermost target ends, before the device's endFrame: work that
    // should come a little at a time (uploads made ahead). One hook for the process; null clears.
    using FrameEndHook = void (*)(Renderer&);
    static void setFrameEndHook(FrameEndHook hook);
    static FrameEndHook frameEndHook();

    GpuDevice& device() { return *m_device; }
    // Unique per Renderer in the process; a texture handle is only valid with the serial that
    // made it (a new renderer means a new context, where old names mean nothing).
    uint64_t serial() const { return m_serial; }

    // Starts drawing into target (0 = screen) of w x h pixels, with points mapped so that
    // (0,0)-(pointsW, pointsH) covers the viewport (vx, vy, vw, vh).
    void beginTarget(uint32_t target, int vx, int vy, int vw, int vh, float pointsW, float pointsH);
    void endTarget();
    // The same for a frame of the screen that redraws only what changed, where the device's screen
    // keeps its pixels (otherwise it is beginTarget). What the frame draws is kept; at its end it
    // is compared with the last frame's, draw by draw, and only the rectangles the differing draws
    // cover (the damage) are cleared and drawn again, under a scissor. A nested target, a texture
    // changed or freed, or a second clear during the frame, or anything drawn offscreen since the
    // last one, makes it a full frame. The pixels are the full redraw's.
    void beginScreenFrame(uint32_t target, int vx, int vy, int vw, int vh, float pointsW, float pointsH);
    // The rectangles the last screen frame drew (the whole viewport for a full frame; none when
    // nothing changed).
    const std::vector<PixelRect>& lastDamage() const { return m_damage; }
    // Draws the last kept screen frame again in full (before a screenshot). False when none is kept.
    bool redrawScreenInFull();
    // Damage redraw on or off (on by default); off, beginScreenFrame is beginTarget.
    void setDamageRedraw(bool on) { m_damageRedraw = on; }
    void clear(Color4F c);

    // tex null draws solid colour. Vertices in points of the current target; order bl, br, tl, tr.
    void drawQuad(Texture* tex, BlendFunc blend, const Vertex quad[4]);
    void drawTriangles(Texture* tex, BlendFunc blend, const Vertex* v, int nv, const uint16_t* idx, int ni);
    // Draws everything pending.
    void flush();
    // The quad cut to the texels of tex that can show (Texture::visibleBox), for a blend under
    // which zero texels change nothing; otherwise, or for a quad that is not a parallelogram over
    // an axis-aligned texture rectangle, the quad as it is. False when nothing of it can show.
    static bool trimQuad(const Texture& tex, BlendFunc blend, const Vertex in[4], Vertex out[4]);
    // Source replaces target: the device draws it with blending off.
    static constexpr BlendFunc kBlendOff{BlendFunc::ONE, BlendFunc::ZERO};
    // The blend a quad of tex is drawn with: kBlendOff where "over"
    // would give the same pixels (an opaque picture at full alpha), otherwise blend itself.
    static BlendFunc opaqueBlend(const Texture& tex, BlendFunc blend, const Vertex quad[4]);

    // Replace or free a texture of this renderer's device, first drawing any pending batch that
    // uses it, so quads submitted earlier show the old pixels.
    void updateTexture(uint32_t tex, int w, int h, const uint8_t* rgbaTopRowFirst);
    void updateTextureRect(uint32_t tex, int x, int y, int w, int h, const uint8_t* rgbaTopRowFirst);
    void releaseTexture(uint32_t tex);
    // Reads the w x h pixels at the bottom-left of target (0 = screen) as an upright image, top
    // row first, premultiplied as drawn. Pending drawing is flushed first; the current target
    // stays bound afterwards. False when w or h is not positive.
    bool readTarget(uint32_t target, int w, int h, Image& out);

    const RenderStats& stats() const { return m_stats; }
    void resetStats() { m_stats = {}; }

private:
    struct TargetState {
        uint32_t target;
        int vx, vy, vw, vh;
        float pw, ph;
        bool operator==(const TargetState&) const = default;
    };
    // One draw of a kept screen frame: its vertices and (local) indices in the frame's arrays.
    struct KeptDraw {
        uint32_t tex;
        BlendFunc blend;
        int firstVertex, vertexCount, firstIndex, indexCount;
        float x0, y0, x1, y1;  // bounds in points
    };
    struct KeptFrame {
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        std::vector<KeptDraw> draws;
        TargetState target{};
        Color4F clearColour{};
        bool cleared = false;
        bool valid = false;
        void reset() {
            vertices.clear();
            indices.clear();
            draws.clear();
            cleared = valid = false;
        }
    };
    void record(uint32_t tex, BlendFunc blend, const Vertex* v, int nv, const uint16_t* idx, int ni);
    bool recording() const { return m_recording && m_targets.size() == 1; }
    bool keptUses(uint32_t tex) const;
    // Draws what the frame recorded so far in full and goes on drawing as it comes.
    void stopRecording();
    // The screen frame ends: its damage found and drawn, the frame kept for the next.
    void finishScreenFrame();
    // Clears and draws a kept frame's draws that meet rect (all of them for none).
    void replay(const KeptFrame& f, const PixelRect* rect);
    std::vector<PixelRect> findDamage(const KeptFrame& cur, const KeptFrame& last) const;
    void submitQuad(uint32_t handle, BlendFunc blend, const Vertex quad[4]);
    void submitTriangles(uint32_t handle, BlendFunc blend, const Vertex* v, int nv, const uint16_t* idx,
                         int ni);
    void applyTarget(const TargetState& t);
    // Makes room for nv vertices and ni indices with this texture and blend, closing the open
    // batch or submitting the list when needed. Returns the segment base for the new indices.
    int reserveBatch(uint32_t tex, BlendFunc blend, int nv, int ni);
    void closeBatch();
    bool listUses(uint32_t tex) const;

    std::unique_ptr<GpuDevice> m_device;
    uint64_t m_serial;
    // The pending list: batches waiting to be drawn, submitted together so the device uploads
    // once. Sized once and reused every frame: batching never allocates. Left uninitialised, so
    // only the part a frame writes takes memory (a busy list is megabytes, a frame a few quads).
    std::unique_ptr<Vertex[]> m_vertices;
    std::unique_ptr<uint16_t[]> m_indices;
    std::vector<DrawRange> m_ranges;
    int m_vertexCount = 0;
    int m_indexCount = 0;
    // Indices are 16-bit offsets from the segment base; a segment spans at most 16,383 quads.
    int m_segmentBase = 0;
    // The open batch (not yet in m_ranges) starts at m_batchFirstIndex.
    int m_batchFirstIndex = 0;
    uint32_t m_batchTex = 0;
    BlendFunc m_batchBlend;
    std::vector<TargetState> m_targets;
    RenderStats m_stats;
    // Damage redraw: the frame being drawn and the last one kept.
    bool m_damageRedraw = true;
    bool m_screenFrame = false;  // the outermost target is a screen frame (beginScreenFrame)
    bool m_recording = false;    // its draws are being kept, not yet drawn
    KeptFrame m_frames[2];
    int m_current = 0;
    std::vector<uint32_t> m_changedTextures;  // updated or freed since the last kept frame
    bool m_offscreenDrawn = false;            // since the last kept frame
    std::vector<PixelRect> m_damage;
};

}  // namespace sprig
