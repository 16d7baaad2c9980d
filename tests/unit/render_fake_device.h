// A GpuDevice that records what it is asked to do, for batching and texture tests without GL.
#pragma once
#include <string>
#include <vector>

#include "sprig/Renderer.h"
#include "sprig/Texture.h"

namespace sprig::test {

class FakeDevice : public GpuDevice {
public:
    struct Draw {
        uint32_t tex;
        BlendFunc blend;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };
    struct RectUpload {
        uint32_t tex;
        TexelBox box;
        std::vector<uint8_t> rgba;
    };
    // Every call in order, as short words ("draw 3", "bind 0", "clear", "create 1", ...).
    std::vector<std::string> calls;
    std::vector<Draw> draws;
    std::vector<RectUpload> rectUploads;  // updateTextureRect calls, with their pixels
    std::vector<std::vector<float>> projections;
    int framesEnded = 0;  // endFrame calls (kept out of `calls`)
    uint32_t nextName = 1;

    uint32_t createTexture(int, int, const uint8_t*) override {
        calls.push_back("create " + std::to_string(nextName));
        return nextName++;
    }
    void updateTexture(uint32_t tex, int, int, const uint8_t*) override {
        calls.push_back("update " + std::to_string(tex));
    }
    void updateTextureRect(uint32_t tex, int x, int y, int w, int h, const uint8_t* rgba) override {
        calls.push_back("update " + std::to_string(tex) + " at " + std::to_string(x) + "," +
                        std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
        rectUploads.push_back({tex, {x, y, x + w, y + h}, {rgba, rgba + size_t(w) * size_t(h) * 4}});
    }
    void destroyTexture(uint32_t tex) override { calls.push_back("destroy " + std::to_string(tex)); }
    uint32_t createTarget(int, int, uint32_t* tex) override {
        *tex = nextName++;
        return 100 + *tex;
    }
    void destroyTarget(uint32_t) override {}
    void bindTarget(uint32_t target, int, int, int, int) override {
        calls.push_back("bind " + std::to_string(target));
    }
    void setProjection(const float m[16]) override { projections.emplace_back(m, m + 16); }
    void clear(Color4F) override { calls.push_back("clear"); }
    void draw(uint32_t tex, BlendFunc blend, const Vertex* v, int nv, const uint16_t* idx, int ni) override {
        calls.push_back("draw " + std::to_string(tex));
        draws.push_back({tex, blend, {v, v + nv}, {idx, idx + ni}});
    }
    void endFrame() override { ++framesEnded; }
    void readPixels(int, int, int w, int h, uint8_t* out) override {
        // Row y (from the bottom) is filled with the value y, so flips are visible.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 4; ++x) out[(y * w) * 4 + x] = uint8_t(y);
        calls.push_back("read");
    }
};

}  // namespace sprig::test
