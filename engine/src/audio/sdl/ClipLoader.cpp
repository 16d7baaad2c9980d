/*
 * Turns clip paths into decoded samples on background threads. A request creates a slot and queues
 * it under the mutex; a worker takes it from the front, decodes with the mutex released, then
 * stores the result and publishes the final state. The queue, the failure list and the busy count
 * are shared under that one mutex, while the map of slots is touched without it and so belongs to
 * the requesting thread.
 */
#include "audio/sdl/ClipLoader.h"

#include <algorithm>
#include <new>

namespace sprig {

ClipLoader::ClipLoader(int workers, Decode decode) : m_decode(std::move(decode)) {
    if (!m_decode)
        m_decode = [](const std::string& path, PcmClip& out, std::string& error) {
            return decodeClip(path, out, error);
        };
    workers = std::max(1, workers);
    m_threads.reserve(size_t(workers));
    // Workers start last, since they read m_decode without a lock.
    for (int i = 0; i < workers; ++i) m_threads.emplace_back([this] { work(); });
}

ClipLoader::~ClipLoader() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so a worker about to sleep cannot miss the wake-up.
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (auto& t : m_threads) t.join();
}

int ClipLoader::defaultWorkers() {
    unsigned n = std::thread::hardware_concurrency();
    // 0 (count unknown), 1 or 2 cores give 1 worker, 3 give 2, and 4 or more give 3.
    return int(std::clamp(n > 1 ? n - 1 : 1u, 1u, 3u));
}

ClipSlot* ClipLoader::request(const std::string& path, bool urgent) {
    auto it = m_slots.find(path);
    if (it != m_slots.end()) {
        ClipSlot* slot = it->second.get();
        if (urgent && slot->state.load(std::memory_order_acquire) == ClipSlot::State::Queued) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A worker may have taken the slot since the state was read, so it can be gone from
            // the queue.
            auto q = std::find(m_queue.begin(), m_queue.end(), slot);
            if (q != m_queue.end() && q != m_queue.begin()) {
                m_queue.erase(q);
                m_queue.push_front(slot);
            }
        }
        return slot;
    }
    auto owned = std::make_unique<ClipSlot>(path);
    ClipSlot* slot = owned.get();
    m_slots.emplace(path, std::move(owned));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (urgent)
            m_queue.push_front(slot);
        else
            m_queue.push_back(slot);
    }
    m_wake.notify_one();
    return slot;
}

std::vector<ClipSlot*> ClipLoader::takeFailures() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ClipSlot*> out;
    out.swap(m_failed);
    return out;
}

void ClipLoader::waitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough: a clip being decoded has already left it.
    m_idle.wait(lock, [this] { return m_queue.empty() && m_busy == 0; });
}

bool ClipLoader::decodeOne(const std::string& path, PcmClip& pcm, std::string& error) noexcept {
    // An exception must not leave a worker (that would end the process), and the clip it was
    // decoding must not stay "decoding" for ever: it fails, and plays silence.
    const char* why;
    try {
        return m_decode(path, pcm, error);
    } catch (const std::bad_alloc&) {
        why = "does not fit in memory";
    } catch (...) {
        why = "could not be decoded";
    }
    pcm = PcmClip{};  // what it held goes back first
    try {
        error = why;
    } catch (...) {
        error.clear();  // no memory even for the reason: the path alone is logged
    }
    return false;
}

void ClipLoader::work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        ClipSlot* slot = m_queue.front();
        m_queue.pop_front();
        // Counted under the same lock as the pop, so waitIdle never sees this clip as neither
        // queued nor busy.
        ++m_busy;
        slot->state.store(ClipSlot::State::Decoding, std::memory_order_relaxed);
        lock.unlock();

        PcmClip pcm;
        std::string error;
        bool ok = decodeOne(slot->path, pcm, error);

        lock.lock();
        if (ok) {
            slot->pcm = std::move(pcm);
            slot->state.store(ClipSlot::State::Ready, std::memory_order_release);
        } else {
            slot->error = std::move(error);
            slot->state.store(ClipSlot::State::Failed, std::memory_order_release);
            try {
                m_failed.push_back(slot);  // reported once; a failure to note it only loses the log line
            } catch (...) {
            }
        }
        --m_busy;
        if (m_queue.empty() && m_busy == 0) m_idle.notify_all();
    }
}

}  // namespace sprig
