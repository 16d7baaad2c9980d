// Sprite throughput: 10,000 tiny rotated, tinted sprites over 8 textures per frame, through the
// engine's Renderer + GLES 2 device and through SDL2's own renderer at its fastest, in the same run.
//
// The SDL peers: SDL_RenderCopyExF with SDL's command batching on (SDL leaves batching off when a
// render driver is named, unless asked), and SDL_RenderGeometry fed one vertex array a texture
// run, the fastest way SDL2 offers. The floor only computes and writes the same vertices into an
// array, with no renderer at all: what any renderer must spend before it reaches the driver.
//
// Every GL path ends each frame by reading back one pixel, which waits for the rasteriser, so
// "Time" is the whole frame and "CPU" is the main thread's share (building and submitting vertices).
// Arg 0 keeps sprites of one texture together (8 texture runs a frame); arg 1 changes the texture
// every few sprites, which is what breaks batches in a real scene. The engine draws Sprite nodes
// of pictures from its picture cache, whose small pictures are drawn from a runtime atlas (one
// texture for all 8); BM_EngineOwnTextures draws the same sprites with each picture its own
// texture (made in memory, not cached), as the engine did before the atlas.
// Run: render_bench [--benchmark_repetitions=3] [--benchmark_filter=...]; LP_NUM_THREADS sets
// llvmpipe's raster threads.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sprig/GraphicsContext.h"
#include "sprig/Node.h"
#include "sprig/Renderer.h"
#include "sprig/Sprite.h"
#include "sprig/Texture.h"
#include "sprig/TextureCache.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;
constexpr int kSprites = 10000;
constexpr int kTextures = 8;
constexpr float kSide = 4;

struct SpriteState {
    float x, y, angle, spin;
    uint8_t r, g, b;
    int tex;
};

// The same seeded scene for both renderers.
std::vector<SpriteState> makeScene(bool mixedTextures) {
    std::vector<SpriteState> s(kSprites);
    uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < kSprites; ++i) {
        s[i].x = float(next() % (kWidth - 8)) + 4;
        s[i].y = float(next() % (kHeight - 8)) + 4;
        s[i].angle = float(next() % 360);
        s[i].spin = float(next() % 7) - 3;
        s[i].r = uint8_t(128 + next() % 128);
        s[i].g = uint8_t(128 + next() % 128);
        s[i].b = uint8_t(128 + next() % 128);
        s[i].tex = mixedTextures ? int((i / 4 + next() % 3) % kTextures) : i * kTextures / kSprites;
    }
    return s;
}

// Corners of the rotated square around its centre (bl, br, tl, tr), as a node transform gives.
inline void corners(const SpriteState& s, int frame, float out[8]) {
    float rad = (s.angle + s.spin * float(frame)) * 3.14159265f / 180.0f;
    float c = std::cos(rad) * kSide * 0.5f, sn = std::sin(rad) * kSide * 0.5f;
    const float xy[8] = {s.x - c - sn, s.y + sn - c, s.x + c - sn, s.y - sn - c,
                         s.x - c + sn, s.y + sn + c, s.x + c + sn, s.y - sn + c};
    std::copy(xy, xy + 8, out);
}

std::vector<uint8_t> texturePixels(int k) {
    std::vector<uint8_t> px(4 * 4 * 4);
    for (int i = 0; i < 16; ++i) {
        px[i * 4 + 0] = uint8_t(40 * k);
        px[i * 4 + 1] = uint8_t(255 - 30 * k);
        px[i * 4 + 2] = uint8_t(i * 16);
        px[i * 4 + 3] = 255;
    }
    return px;
}

// The engine's own way: 10,000 Sprite nodes under one parent, moved each frame and drawn by the
// tree's visit. Their 8 pictures come from the picture cache, which puts small pictures into its
// runtime atlas, so texture changes between sprites no longer break batches; with ownTextures
// the same pictures are made in memory (not cached), each drawn from its own texture.
void engineFrames(benchmark::State& state, bool ownTextures) {
    auto context = sprig::createHeadlessContext(kWidth, kHeight);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    auto renderer = std::make_unique<sprig::Renderer>(sprig::createGlesDevice(context->screenTarget()));
    sprig::Renderer::setCurrent(renderer.get());
    char folder[] = "/tmp/render-bench-XXXXXX";
    if (!ownTextures && !mkdtemp(folder)) {
        state.SkipWithError("no folder for the pictures");
        return;
    }
    std::vector<sprig::RefPtr<sprig::Texture>> textures;
    std::vector<std::string> files;
    for (int k = 0; k < kTextures; ++k) {
        sprig::Image img;
        img.width = img.height = 4;
        img.premultiplied = true;
        img.rgba = texturePixels(k);
        if (ownTextures) {
            textures.emplace_back(sprig::Texture::create(std::move(img)));
            continue;
        }
        files.push_back(std::string(folder) + "/picture" + std::to_string(k) + ".png");
        sprig::Texture* t = img.savePng(files.back(), true)
                                ? sprig::TextureCache::instance().addImage(files.back())
                                : nullptr;
        if (!t) {
            state.SkipWithError("the picture cache did not load a picture");
            return;
        }
        textures.emplace_back(t);
    }
    std::vector<SpriteState> scene = makeScene(state.range(0) != 0);
    sprig::RefPtr<sprig::Node> root = sprig::Node::create();
    std::vector<sprig::Sprite*> sprites;
    for (const SpriteState& s : scene) {
        sprig::Sprite* sprite = sprig::Sprite::createWithTexture(textures[size_t(s.tex)]);
        sprite->setPosition(s.x, s.y);
        sprite->setColor({s.r, s.g, s.b});
        root->addChild(sprite);
        sprites.push_back(sprite);
    }
    uint8_t pixel[4];
    int frame = 0;

    for (auto _ : state) {
        renderer->resetStats();
        renderer->beginTarget(0, 0, 0, kWidth, kHeight, float(kWidth), float(kHeight));
        renderer->clear({0.1f, 0.1f, 0.1f, 1});
        for (size_t i = 0; i < scene.size(); ++i)
            sprites[i]->setRotation(scene[i].angle + scene[i].spin * float(frame));
        root->visit(*renderer, sprig::Affine{});
        renderer->endTarget();
        renderer->device().readPixels(0, 0, 1, 1, pixel);
        context->present();
        ++frame;
    }
    state.counters["draws"] = renderer->stats().drawCalls;
    root = nullptr;
    textures.clear();
    sprig::AutoreleasePool::instance().drain();
    sprig::TextureCache::instance().removeAllTextures();
    for (const std::string& f : files) std::remove(f.c_str());
    if (!ownTextures) rmdir(folder);
    sprig::Renderer::setCurrent(nullptr);
}

void BM_EngineRenderer(benchmark::State& state) { engineFrames(state, false); }
void BM_EngineOwnTextures(benchmark::State& state) { engineFrames(state, true); }

// SDL's GLES 2 renderer on its offscreen video driver, batching on.
struct SdlSetup {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;

    bool open(benchmark::State& state) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("SDL video did not start");
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // Naming a driver turns SDL's batching off unless the hint asks for it.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_RendererInfo info{};
        if (renderer) SDL_GetRendererInfo(renderer, &info);
        if (!renderer || std::string(info.name) != "opengles2") {
            // Not the peer this compares with; a software renderer's time means something else.
            state.SkipWithError("no SDL GLES 2 renderer");
            return false;
        }
        state.SetLabel(std::string(info.name) + ", batching");
        for (int k = 0; k < kTextures; ++k) {
            SDL_Texture* t =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
            std::vector<uint8_t> px = texturePixels(k);
            SDL_UpdateTexture(t, nullptr, px.data(), 16);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            textures.push_back(t);
        }
        return true;
    }
    void endFrame() {
        uint8_t pixel[4];
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, pixel, 4);
        SDL_RenderPresent(renderer);
    }
    ~SdlSetup() {
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// One SDL_RenderCopyExF a sprite, batched by SDL.
void BM_SdlRenderer(benchmark::State& state) {
    SdlSetup sdl;
    if (!sdl.open(state)) return;
    std::vector<SpriteState> scene = makeScene(state.range(0) != 0);
    int frame = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl.renderer, 25, 25, 25, 255);
        SDL_RenderClear(sdl.renderer);
        for (const SpriteState& s : scene) {
            SDL_Texture* t = sdl.textures[size_t(s.tex)];
            SDL_SetTextureColorMod(t, s.r, s.g, s.b);
            // SDL's y runs down; the picture is the same scene mirrored, which costs the same.
            SDL_FRect dst{s.x - kSide * 0.5f, s.y - kSide * 0.5f, kSide, kSide};
            SDL_RenderCopyExF(sdl.renderer, t, nullptr, &dst, double(s.angle + s.spin * float(frame)),
                              nullptr, SDL_FLIP_NONE);
        }
        sdl.endFrame();
        ++frame;
    }
}

// The same quads as the engine builds, one SDL_RenderGeometry call a run of one texture.
void BM_SdlGeometry(benchmark::State& state) {
    SdlSetup sdl;
    if (!sdl.open(state)) return;
    state.SetLabel("opengles2, geometry");
    std::vector<SpriteState> scene = makeScene(state.range(0) != 0);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(size_t(kSprites) * 4);
    indices.reserve(size_t(kSprites) * 6);
    int frame = 0, draws = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl.renderer, 25, 25, 25, 255);
        SDL_RenderClear(sdl.renderer);
        int runTex = -1;
        auto submit = [&] {
            if (vertices.empty()) return;
            SDL_RenderGeometry(sdl.renderer, sdl.textures[size_t(runTex)], vertices.data(),
                               int(vertices.size()), indices.data(), int(indices.size()));
            vertices.clear();
            indices.clear();
            ++draws;
        };
        for (const SpriteState& s : scene) {
            if (s.tex != runTex) {
                submit();
                runTex = s.tex;
            }
            float xy[8];
            corners(s, frame, xy);
            const SDL_Color c{s.r, s.g, s.b, 255};
            const int base = int(vertices.size());
            vertices.push_back({{xy[0], xy[1]}, c, {0, 1}});
            vertices.push_back({{xy[2], xy[3]}, c, {1, 1}});
            vertices.push_back({{xy[4], xy[5]}, c, {0, 0}});
            vertices.push_back({{xy[6], xy[7]}, c, {1, 0}});
            for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(base + k);
        }
        submit();
        sdl.endFrame();
        ++frame;
    }
    state.counters["draws"] = double(draws) / double(state.iterations());
}

// The floor: the same vertices computed and written into an array, nothing drawn.
void BM_VertexFloor(benchmark::State& state) {
    std::vector<SpriteState> scene = makeScene(state.range(0) != 0);
    std::vector<sprig::Vertex> out(size_t(kSprites) * 4);
    int frame = 0;
    for (auto _ : state) {
        sprig::Vertex* v = out.data();
        for (const SpriteState& s : scene) {
            float xy[8];
            corners(s, frame, xy);
            *v++ = {xy[0], xy[1], 0, 1, s.r, s.g, s.b, 255};
            *v++ = {xy[2], xy[3], 1, 1, s.r, s.g, s.b, 255};
            *v++ = {xy[4], xy[5], 0, 0, s.r, s.g, s.b, 255};
            *v++ = {xy[6], xy[7], 1, 0, s.r, s.g, s.b, 255};
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        ++frame;
    }
}

BENCHMARK(BM_EngineRenderer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineOwnTextures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlRenderer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlGeometry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VertexFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Prints the usual table, then engine / SDL ratios for each scene (medians over repetitions:
// llvmpipe with thousands of draws a frame has slow and fast spells).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0 || r.run_type != Run::RT_Iteration) continue;
            Times& t = m_results[r.run_name.function_name + "/" + r.run_name.args];
            t.real.push_back(r.real_accumulated_time / double(r.iterations) * 1e3);
            t.cpu.push_back(r.cpu_accumulated_time / double(r.iterations) * 1e3);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* engine : {"BM_EngineRenderer", "BM_EngineOwnTextures"})
            for (const char* arg : {"0", "1"}) {
                auto e = m_results.find(std::string(engine) + "/" + arg);
                if (e == m_results.end()) continue;
                const double er = median(e->second.real), ec = median(e->second.cpu);
                std::printf(
                    "scene %s (%s): engine%s %.2f ms/frame (main thread %.2f)", arg,
                    arg[0] == '0' ? "texture runs" : "mixed textures",
                    engine == std::string("BM_EngineOwnTextures") ? " with each picture its own texture" : "",
                    er, ec);
                for (const char* peer : {"BM_SdlRenderer", "BM_SdlGeometry", "BM_VertexFloor"}) {
                    auto p = m_results.find(std::string(peer) + "/" + arg);
                    if (p == m_results.end()) continue;
                    const double pc = median(p->second.cpu);
                    std::printf("; %s main thread %.2f (engine/it %.2f)", peer + 3, pc, ec / pc);
                }
                std::printf("\n");
            }
    }

private:
    struct Times {
        std::vector<double> real, cpu;
    };
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::map<std::string, Times> m_results;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
