// The mixer behind the SDL audio device. The main thread sends commands through a lock-free
// single-producer ring; the audio thread applies them at the start of each mix and renders every
// voice. All voices exist from construction: the audio thread never blocks, allocates or frees.
// Should a burst ever outrun the ring, the rest waits in an overflow list that the audio thread
// takes over with a try-lock (never a wait), so no command is lost or reordered.
//
// Levels do not jump: a stop, a pause or a resume fades the voice over kFadeFrames, and a volume
// change reaches its new level over at most kFadeFrames, so nothing clicks. A voice starts at
// full level, so the first frames of a clip are heard as recorded.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sprig {

struct ClipSlot;

class AudioMixer {
public:
    static constexpr int kEffectVoices = 32;
    static constexpr int kMusicVoices = 2;  // the music that is fading out, and the new one
    static constexpr int kFadeFrames = 128;
    static constexpr int kRingSize = 1024;  // commands between two mixes, far beyond a frame's worth

    AudioMixer();

    // --- main thread (the only producer) ---------------------------------------------------
    // A clip that is not decoded yet starts when it is; one that failed plays nothing.
    void play(uint32_t handle, ClipSlot* clip, bool loop);
    void stop(uint32_t handle);
    void stopAll();
    void pauseAll();
    void resumeAll();
    void playMusic(ClipSlot* clip, bool loop);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    // 0..1; applies to what is playing as well.
    void setEffectsVolume(float v);
    void setMusicVolume(float v);
    // Effect voices in use (waiting for their clip, playing or paused) as of the last mix.
    int activeVoices() const { return m_activeEffects.load(std::memory_order_relaxed); }

    // --- audio thread (the only consumer) ---------------------------------------------------
    // Overwrites frames stereo frames (L, R interleaved, -1..1) at out. Never blocks or allocates.
    void mix(float* out, int frames);

private:
    enum class Op : uint8_t {
        Play,
        Stop,
        StopAll,
        PauseAll,
        ResumeAll,
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        StopMusic
    };
    struct Command {
        Op op = Op::Stop;
        bool loop = false;
        uint32_t handle = 0;
        ClipSlot* clip = nullptr;
    };
    struct Voice {
        ClipSlot* clip = nullptr;       // null: free
        const int16_t* data = nullptr;  // null until the clip is decoded
        int channels = 0;               // of data: 1 (heard on both sides) or 2
        int64_t frames = 0;
        int64_t pos = 0;
        uint32_t handle = 0;
        uint64_t serial = 0;  // start order, for stealing the oldest
        float gain = 1, target = 1;
        bool loop = false, paused = false, stopping = false;
    };

    void send(const Command& c);
    bool pushRing(const Command& c);
    void drainRing();
    // No voice in [first, first + count) is being heard.
    bool silent(int first, int count) const;
    void apply(const Command& c);
    void start(Voice& v, const Command& c);
    Voice& effectVoiceForNewClip();
    static void fadeOut(Voice& v, bool pause);
    static void resume(Voice& v);
    // Adds n frames of v to out with the master level going from m0 by dm a frame.
    static void render(Voice& v, float* out, int n, float m0, float dm);
    // Adds up to seg frames of v from its position to dst; returns the frames done (fewer when a
    // fade reaches silence). m is the master level, updated by dm a frame while fading.
    template <int Channels>
    static int addFrames(Voice& v, float* dst, int seg, float& m, float dm);

    // Ring: written at m_tail by the producer, read at m_head by the consumer.
    std::array<Command, kRingSize> m_ring{};
    std::atomic<uint32_t> m_head{0}, m_tail{0};
    // What did not fit, in order after everything in the ring. Under m_overflowMutex.
    std::mutex m_overflowMutex;
    std::vector<Command> m_overflow;
    std::atomic<bool> m_overflowPending{false};

    std::atomic<float> m_effectsTarget{1.0f}, m_musicTarget{1.0f};

    // Consumer side only.
    std::array<Voice, kEffectVoices + kMusicVoices> m_voices{};
    uint64_t m_serial = 0;
    float m_effectsLevel = 1.0f, m_musicLevel = 1.0f;
    std::atomic<int> m_activeEffects{0};
};

}  // namespace sprig
