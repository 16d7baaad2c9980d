#include "sprig/TextureCache.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "sprig/FileUtils.h"
#include "sprig/Log.h"
#include "sprig/Platform.h"
#include "sprig/Renderer.h"

namespace sprig {

namespace {

size_t pixelBytes(int w, int h) { return size_t(w) * size_t(h) * 4; }
size_t pixelBytes(const Image& img) { return pixelBytes(img.width, img.height); }

// Uploads of prefetched pictures, per frame: enough to have a scene's pictures on the GPU within
// a second or so of frames, little enough that a frame never waits long on them.
constexpr size_t kUploadBytesPerFrame = size_t(4) << 20;

}  // namespace

bool TextureCache::fitsAtlas(const Image& img) const {
    const int side = m_atlas.options().maxSide;
    return img.premultiplied && img.width <= side && img.height <= side;
}

// One worker thread decoding the queue in order. Decoded pictures wait in `ready` until addImage
// takes them, up to a memory limit of their own; the main thread may upload them meanwhile.
struct TextureCache::Prefetcher {
    struct Job {
        std::string path;
        size_t bytes = 0;    // as the header claims
        uint64_t round = 0;  // the prefetch() call that asked for it last
    };
    struct Ready {
        Image image;  // its pixels are dropped once uploaded ahead (the file has them)
        TexelBox visible;
        bool opaque = false;
        uint32_t handle = 0;  // an upload made ahead, by the renderer of `owner`
        uint64_t owner = 0;
        uint64_t round = 0;
    };

    std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<Job> queue;
    std::map<std::string, Ready> ready;         // decoded; a failed decode leaves nothing
    std::map<std::string, std::string> failed;  // decodes that failed, with why, until taken
    std::string decoding;                       // the path the worker is on, empty when idle
    size_t heldBytes = 0;                       // claimed by queue, decoding and ready together
    size_t limitBytes = 0;
    uint64_t round = 0;                  // prefetch() calls so far
    uint64_t roundAtChange[2] = {0, 0};  // `round` at the last but one and the last scene change
    bool stop = false;
    std::thread worker;

    explicit Prefetcher(size_t limit) : limitBytes(limit) {
        worker = std::thread([this] { run(); });
    }
    ~Prefetcher() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        worker.join();
    }

    void run() {
        Platform::instance().nameThisThread("sprig-decode");  // tells it apart in profiles
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            if (stop) return;
            Job job = std::move(queue.front());
            queue.pop_front();
            decoding = job.path;
            lock.unlock();
            Ready r;
            bool ok = false;
            std::string why;  // a failed decode is not tried again (addImage reports it)
            try {
                ok = r.image.loadPng(job.path, &why);
                if (ok) {
                    r.visible = visibleTexels(r.image);
                    r.opaque = opaqueTexels(r.image);
                }
            } catch (const std::bad_alloc&) {
                ok = false;  // the main thread decodes it on the spot and reports what it finds
                why.clear();
            }
            lock.lock();
            decoding.clear();
            if (!ok && !why.empty() && !stop) failed[job.path] = why;
            if (ok && !stop) {
                heldBytes += pixelBytes(r.image);
                r.round = job.round;
                ready.emplace(job.path, std::move(r));
            }
            heldBytes -= job.bytes;
            done.notify_all();
        }
    }

    // True when path is queued, being decoded or decoded; a queued or decoded one is marked as
    // asked for again in round r, so making room for round r keeps it.
    bool knows(const std::string& path, uint64_t r) {
        if (decoding == path || failed.count(path)) return true;
        if (auto it = ready.find(path); it != ready.end()) {
            it->second.round = r;
            return true;
        }
        for (Job& j : queue)
            if (j.path == path) {
                j.round = r;
                return true;
            }
        return false;
    }

    // Frees at least `bytes` of the limit by forgetting what earlier rounds asked for and nothing
    // took: queued ones first, then decoded ones, oldest round first. Pictures a scene asked for
    // ahead and never opened (a story card not picked, a stage not entered) would otherwise hold
    // the limit for good and turn every later prefetch away. Main thread (GPU copies are freed).
    bool makeRoom(size_t bytes, uint64_t r) {
        auto fits = [&] { return heldBytes + bytes <= limitBytes; };
        for (auto it = queue.begin(); !fits() && it != queue.end();) {
            if (it->round < r) {
                heldBytes -= it->bytes;
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
        while (!fits()) {
            auto oldest = ready.end();
            for (auto it = ready.begin(); it != ready.end(); ++it)
                if (it->second.round < r &&
                    (oldest == ready.end() || it->second.round < oldest->second.round))
                    oldest = it;
            if (oldest == ready.end()) return false;
            heldBytes -= pixelBytes(oldest->second.image);
            Renderer* rd = Renderer::current();
            if (oldest->second.handle && rd && rd->serial() == oldest->second.owner)
                rd->releaseTexture(oldest->second.handle);
            ready.erase(oldest);
        }
        return true;
    }

    // The decoded picture of path if the worker has it or is finishing it; false when it is not
    // prefetched (or only queued: then it leaves the queue, and the caller decodes it itself).
    // A decode that failed on the worker sets why instead (and returns false): it is not tried
    // again.
    bool take(const std::string& path, Ready& out, std::string& why) {
        std::unique_lock<std::mutex> lock(mutex);
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (it->path == path) {
                heldBytes -= it->bytes;
                queue.erase(it);
                return false;
            }
        }
        done.wait(lock, [&] { return decoding != path; });
        if (auto f = failed.find(path); f != failed.end()) {
            why = std::move(f->second);
            failed.erase(f);
            return false;
        }
        auto it = ready.find(path);
        if (it == ready.end()) return false;
        out = std::move(it->second);
        heldBytes -= pixelBytes(out.image);
        ready.erase(it);
        return true;
    }

    // At a scene change: forgets what was asked for before the last but one scene change and not
    // taken since (a story card not picked, a stage not entered). A round asked for while a scene
    // ran, or while the next one was made, is for the scene after it, which may ask for some of its
    // pictures late (an animation's frames); two scene changes on, nothing will. Main thread (GPU
    // copies are freed).
    void dropStale() {
        std::lock_guard<std::mutex> lock(mutex);
        const uint64_t stale = roundAtChange[0];
        roundAtChange[0] = roundAtChange[1];
        roundAtChange[1] = round;
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->round <= stale) {
                heldBytes -= it->bytes;
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
        Renderer* rd = Renderer::current();
        for (auto it = ready.begin(); it != ready.end();) {
            if (it->second.round <= stale) {
                heldBytes -= pixelBytes(it->second.image);
                if (it->second.handle && rd && rd->serial() == it->second.owner)
                    rd->releaseTexture(it->second.handle);
                it = ready.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Forgets path if it is queued or decoded (one being decoded goes with its round). Main
    // thread (the GPU copy is freed).
    void forget(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = queue.begin(); it != queue.end(); ++it)
            if (it->path == path) {
                heldBytes -= it->bytes;
                queue.erase(it);
                return;
            }
        auto it = ready.find(path);
        if (it == ready.end()) return;
        heldBytes -= pixelBytes(it->second.image);
        Renderer* rd = Renderer::current();
        if (it->second.handle && rd && rd->serial() == it->second.owner)
            rd->releaseTexture(it->second.handle);
        ready.erase(it);
    }

    // Forgets everything not yet taken. GPU copies are freed when their renderer still draws.
    void clear() {
        std::unique_lock<std::mutex> lock(mutex);
        for (const Job& j : queue) heldBytes -= j.bytes;
        queue.clear();
        done.wait(lock, [&] { return decoding.empty(); });
        failed.clear();
        Renderer* r = Renderer::current();
        for (auto& [path, entry] : ready) {
            heldBytes -= pixelBytes(entry.image);
            if (entry.handle && r && r->serial() == entry.owner) r->releaseTexture(entry.handle);
        }
        ready.clear();
    }
};

TextureCache& TextureCache::instance() {
    static TextureCache c;
    return c;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    // The worker stops first; textures die with the map.
    m_prefetch.reset();
}

bool TextureCache::makeRoom(size_t incoming) {
    while (m_bytes + incoming > m_budget) {
        auto victim = m_textures.end();
        for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
            if (it->second.texture->referenceCount() != 1) continue;  // shown somewhere
            if (victim == m_textures.end() || it->second.lastUse < victim->second.lastUse) victim = it;
        }
        if (victim == m_textures.end()) return false;
        m_bytes -= victim->second.bytes;
        m_textures.erase(victim);
    }
    return true;
}

Texture* TextureCache::insert(const std::string& path, Image img, const TexelBox* visible, bool opaque) {
    const size_t bytes = pixelBytes(img);
    Texture* t = visible ? Texture::create(std::move(img), path, *visible, opaque)
                         : Texture::create(std::move(img), path);
    t->setReloadable(true);  // once on the GPU, the decoded copy goes; a new GL context decodes it again
    m_atlas.add(t);          // a small picture: drawn from a shared page
    m_textures[path] = {t, bytes, ++m_useClock};
    m_bytes += bytes;
    return t;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    std::string path = FileUtils::instance().fullPath(name);
    if (path.empty()) {
        EventLog::instance().assetMissing(name);
        return nullptr;
    }
    auto it = m_textures.find(path);
    if (it != m_textures.end()) {
        it->second.lastUse = ++m_useClock;
        return it->second.texture.get();
    }
    if (m_failed.count(path)) return nullptr;  // reported when it failed

    Prefetcher::Ready pre;
    std::string why;  // set when the worker's decode failed
    const bool prefetched = m_prefetch && m_prefetch->take(path, pre, why);
    int w = pre.image.width, h = pre.image.height;
    if (!prefetched && !Image::pngSize(path, w, h)) w = h = 0;  // the decode below says what is wrong
    if (w > 0 && h > 0 && uint64_t(w) * uint64_t(h) <= Image::kMaxPixels && !makeRoom(pixelBytes(w, h))) {
        if (EventLog::instance().assetMissing(name))
            logLine("ASSET: image %s (%d x %d) does not fit the texture budget of %zu MB", name.c_str(), w, h,
                    m_budget >> 20);
        if (pre.handle) {
            Renderer* r = Renderer::current();
            if (r && r->serial() == pre.owner) r->releaseTexture(pre.handle);
        }
        return nullptr;
    }
    if (prefetched) {
        Texture* t = insert(path, std::move(pre.image), &pre.visible, pre.opaque);
        Renderer* r = Renderer::current();
        if (pre.handle && r && r->serial() == pre.owner) t->adoptGpuCopy(pre.handle, pre.owner);
        return t;
    }
    Image img;
    if (!why.empty() || !img.loadPng(path, &why)) {
        m_failed.insert(path);
        if (EventLog::instance().assetMissing(name))
            logLine("ASSET: cannot read image %s (%s)", name.c_str(), why.c_str());
        return nullptr;
    }
    // The header may have lied about the size; the budget holds for what was decoded.
    if (!makeRoom(img.rgba.size())) {
        if (EventLog::instance().assetMissing(name))
            logLine("ASSET: image %s (%d x %d) does not fit the texture budget of %zu MB", name.c_str(),
                    img.width, img.height, m_budget >> 20);
        return nullptr;
    }
    return insert(path, std::move(img), nullptr, false);
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
    if (!m_prefetch) {
        if (m_noWorker) return;
        try {
            // Pictures decoded ahead may hold at most half the budget; more would only be dropped.
            m_prefetch = std::make_unique<Prefetcher>(m_budget / 2);
        } catch (const std::system_error&) {
            m_noWorker = true;  // a platform without threads decodes every picture on the spot
            return;
        }
        Renderer::setFrameEndHook([](Renderer& r) { TextureCache::instance().uploadPrefetched(r); });
    }
    std::vector<Prefetcher::Job> jobs;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        std::string path = FileUtils::instance().fullPath(name);
        int w = 0, h = 0;
        if (path.empty() || m_failed.count(path)) continue;
        if (m_textures.count(path)) {
            m_wantedAhead.insert(path);  // kept over the next scene change
            continue;
        }
        if (!Image::pngSize(path, w, h)) continue;
        if (uint64_t(w) * uint64_t(h) > Image::kMaxPixels) continue;
        jobs.push_back({path, pixelBytes(w, h)});
    }
    {
        std::lock_guard<std::mutex> lock(m_prefetch->mutex);
        const uint64_t round = ++m_prefetch->round;
        for (Prefetcher::Job& j : jobs) {
            if (m_prefetch->knows(j.path, round)) continue;
            if (!m_prefetch->makeRoom(j.bytes, round)) break;
            j.round = round;
            m_prefetch->heldBytes += j.bytes;
            m_prefetch->queue.push_back(std::move(j));
        }
    }
    m_prefetch->wake.notify_all();
}

void TextureCache::uploadPrefetched(Renderer& r) {
    if (!m_prefetch) return;
    size_t uploaded = 0;
    std::lock_guard<std::mutex> lock(m_prefetch->mutex);
    for (auto& [path, entry] : m_prefetch->ready) {
        if (entry.handle && entry.owner == r.serial()) continue;
        Image& img = entry.image;
        // Pixels dropped after an upload for a renderer since replaced: decoded again when asked for.
        if (img.rgba.size() != pixelBytes(img)) continue;
        // A small picture goes into the atlas's page at its first draw, its texels alone.
        if (fitsAtlas(img)) continue;
        if (uploaded > 0 && uploaded + img.rgba.size() > kUploadBytesPerFrame) break;
        entry.handle = r.device().createTexture(img.width, img.height, img.rgba.data());
        entry.owner = entry.handle ? r.serial() : 0;
        uploaded += img.rgba.size();
        // The GPU holds them now; the picture's file has them for a lost context.
        if (entry.handle) std::vector<uint8_t>().swap(img.rgba);
        if (uploaded >= kUploadBytesPerFrame) break;
    }
}

size_t TextureCache::prefetchedCount() const {
    if (!m_prefetch) return 0;
    std::lock_guard<std::mutex> lock(m_prefetch->mutex);
    return m_prefetch->queue.size() + m_prefetch->ready.size() + (m_prefetch->decoding.empty() ? 0 : 1);
}

void TextureCache::finishPrefetch() {
    if (!m_prefetch) return;
    std::unique_lock<std::mutex> lock(m_prefetch->mutex);
    m_prefetch->done.wait(lock, [&] { return m_prefetch->queue.empty() && m_prefetch->decoding.empty(); });
}

void TextureCache::forgetPrefetched(const std::vector<std::string>& names) {
    if (!m_prefetch) return;
    for (const std::string& name : names) {
        const std::string path = FileUtils::instance().fullPath(name);
        if (!path.empty()) m_prefetch->forget(path);
    }
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(m_textures, [&](const auto& kv) {
        if (kv.second.texture->referenceCount() != 1) return false;
        m_bytes -= kv.second.bytes;
        return true;
    });
}

void TextureCache::removeTexturesOfOtherScenes() {
    std::erase_if(m_textures, [&](const auto& kv) {
        if (kv.second.texture->referenceCount() != 1 || m_wantedAhead.count(kv.first)) return false;
        m_bytes -= kv.second.bytes;
        return true;
    });
    m_wantedAhead.clear();
    m_atlas.compact();
    if (m_prefetch) m_prefetch->dropStale();
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_wantedAhead.clear();
    m_failed.clear();
    m_bytes = 0;
    if (m_prefetch) m_prefetch->clear();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    std::string path = FileUtils::instance().fullPath(name);
    auto it = m_textures.find(path.empty() ? name : path);
    if (it == m_textures.end()) return;
    m_bytes -= it->second.bytes;
    m_textures.erase(it);
}

void TextureCache::setBudget(size_t bytes) {
    m_budget = bytes;
    makeRoom(0);
    if (m_prefetch) {
        std::lock_guard<std::mutex> lock(m_prefetch->mutex);
        m_prefetch->limitBytes = bytes / 2;  // as when the prefetcher was made
    }
}

std::vector<std::string> TextureCache::describe() const {
    std::vector<std::string> out;
    size_t total = 0;
    for (auto& [path, e] : m_textures) {
        const Texture* t = e.texture.get();
        size_t bytes = pixelBytes(t->pixelsWide(), t->pixelsHigh());
        total += bytes;
        char line[512];
        std::snprintf(line, sizeof line, "\"%s\" rc=%u %d x %d = %zu KB", path.c_str(), t->referenceCount(),
                      t->pixelsWide(), t->pixelsHigh(), bytes / 1024);
        out.emplace_back(line);
    }
    char line[128];
    std::snprintf(line, sizeof line, "TextureCache: %zu textures, %.2f MB", m_textures.size(),
                  total / (1024.0 * 1024.0));
    out.emplace_back(line);
    return out;
}

}  // namespace sprig
