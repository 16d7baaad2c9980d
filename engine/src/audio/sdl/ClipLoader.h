// Decodes clips on worker threads so that preloading every effect never holds up a frame. Each
// path gets one slot for the loader's life; the mixer polls a slot's state to start a voice the
// moment its clip is ready.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ClipDecoder.h"

namespace sprig {

struct ClipSlot {
    enum class State { Queued, Decoding, Ready, Failed };
    explicit ClipSlot(std::string p) : path(std::move(p)) {}

    const std::string path;
    // Ready and Failed are final. Stored with release after pcm/error are written, so whoever
    // loads Ready with acquire may read pcm from any thread.
    std::atomic<State> state{State::Queued};
    PcmClip pcm;        // written once by a worker, then never changed
    std::string error;  // why it failed
};

class ClipLoader {
public:
    using Decode = std::function<bool(const std::string& path, PcmClip& out, std::string& error)>;
    // workers: decoding threads, at least one. decode: how a clip is decoded (tests stand in
    // their own); a decode that runs out of memory, or throws anything else, fails its clip only.
    explicit ClipLoader(int workers, Decode decode = nullptr);
    // Waits for the decodes in progress (a clip takes milliseconds) and drops the queued ones.
    ~ClipLoader();
    ClipLoader(const ClipLoader&) = delete;
    ClipLoader& operator=(const ClipLoader&) = delete;

    // The slot for path, queued the first time the path is asked for. urgent: a clip that is
    // wanted now (played) jumps ahead of those that are only preloaded. Main thread; the pointer
    // stays valid while the loader lives.
    ClipSlot* request(const std::string& path, bool urgent);
    // The clips that failed since the last call, each exactly once. Main thread.
    std::vector<ClipSlot*> takeFailures();
    // Blocks until nothing is queued or decoding. For tests and benchmarks.
    void waitIdle();

    // Threads a device should use on this machine: a few, leaving a core for the game.
    static int defaultWorkers();

private:
    void work();
    // One decode, with whatever it throws turned into a failure.
    bool decodeOne(const std::string& path, PcmClip& pcm, std::string& error) noexcept;

    Decode m_decode;

    std::map<std::string, std::unique_ptr<ClipSlot>> m_slots;  // main thread only

    std::mutex m_mutex;
    std::condition_variable m_wake;  // work queued, or stopping
    std::condition_variable m_idle;  // the queue ran dry and no worker is busy
    std::deque<ClipSlot*> m_queue;
    std::vector<ClipSlot*> m_failed;
    int m_busy = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

}  // namespace sprig
