// The picture cache: one texture per image file, shared by every sprite that shows it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sprig/Texture.h"
#include "sprig/TextureAtlas.h"

namespace sprig {

class Renderer;

// Keyed by the full resolved path. A missing or unreadable image is reported once per name, and
// a file that failed to decode is remembered as failed until removeAllTextures: it is not read
// or decoded again however often it is asked for (a particle texture is asked for per spawn).
//
// Memory: the decoded pixels of the cached textures count against a budget. A picture that would
// go over it first evicts textures nothing else holds, least recently asked for first; one that
// still does not fit is refused (reported once, like an unreadable file) rather than loaded.
//
// Small pictures (at most TextureAtlas::Options::maxSide a side) join the cache's runtime atlas:
// quads of them are drawn from shared pages, so that quads of different ones batch (see
// TextureAtlas).
//
// Decoding ahead: prefetch() decodes pictures on a worker thread (and, once a renderer draws,
// uploads them a little each frame) so that a later addImage finds them ready instead of stalling
// the frame. What addImage returns, reports and counts is the same either way: a picture not ready
// in time is decoded on the spot, and prefetched pictures join the cache only through addImage.
class TextureCache {
public:
    static constexpr size_t kDefaultBudgetBytes = size_t(192) << 20;

    static TextureCache& instance();
    ~TextureCache();

    // Null when the image cannot be found or read, or does not fit the budget.
    Texture* addImage(const std::string& name);
    // Starts decoding these images (names as addImage takes them) off the main thread. Missing
    // files and pictures already cached are skipped; nothing is reported.
    void prefetch(const std::vector<std::string>& names);
    // Pictures decoded ahead that will not be asked for after all (the story cards of the
    // characters not picked) leave the prefetch now, with their GPU copies, instead of at the
    // second scene change. Queued ones are not decoded; cached textures are not touched; one
    // asked for later is decoded on the spot, the same.
    void forgetPrefetched(const std::vector<std::string>& names);
    void removeUnusedTextures();
    // Between scenes: removes the textures nothing shows, but keeps the ones a prefetch asked for
    // since the last call (the coming scene's pictures that were already cached). Pictures decoded
    // ahead and not yet asked for stay with the prefetch until the second scene change after they
    // were asked for. A removed picture is decoded again when asked for. The director calls it
    // once the scene left is gone.
    void removeTexturesOfOtherScenes();
    void removeAllTextures();
    void removeTextureForKey(const std::string& name);
    size_t size() const { return m_textures.size(); }
    // Bytes of decoded pixels held by the cached textures.
    size_t bytes() const { return m_bytes; }
    size_t budget() const { return m_budget; }
    // Shrinking it evicts unused textures until the cache fits, as far as it can.
    void setBudget(size_t bytes);
    // "name (w x h) bytes" lines and a total, for the memory report.
    std::vector<std::string> describe() const;

    // Prefetched pictures not yet asked for (decoded or waiting), for tests.
    size_t prefetchedCount() const;
    // Waits until the worker has decoded everything queued (tests and benchmarks).
    void finishPrefetch();
    // The runtime atlas of the cache's small pictures.
    const TextureAtlas& atlas() const { return m_atlas; }

private:
    TextureCache();
    struct Entry {
        RefPtr<Texture> texture;
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };
    struct Prefetcher;

    // Evicts unused textures, least recently used first, until `incoming` more bytes fit.
    bool makeRoom(size_t incoming);
    Texture* insert(const std::string& path, Image img, const TexelBox* visible, bool opaque);
    void uploadPrefetched(Renderer& r);
    // The picture will go into the atlas (TextureAtlas::add takes it).
    bool fitsAtlas(const Image& img) const;

    // Before the textures: it outlives the ones the cache holds.
    TextureAtlas m_atlas;
    std::map<std::string, Entry> m_textures;
    std::set<std::string> m_failed;       // paths whose decode failed this run
    std::set<std::string> m_wantedAhead;  // cached paths a prefetch asked for since the last scene change
    size_t m_bytes = 0;
    size_t m_budget = kDefaultBudgetBytes;
    uint64_t m_useClock = 0;
    std::unique_ptr<Prefetcher> m_prefetch;
    bool m_noWorker = false;
};

}  // namespace sprig
