/*
 * Mixes clips into interleaved stereo float samples. The producer side queues commands in a ring,
 * or in a locked overflow list when the ring is full; mix() takes them out, applies them to a
 * fixed array of voices and adds up what those voices play. Effect voices come first in the array
 * and music voices after them. Voices and ramped levels belong to the thread that calls mix(), so
 * they need no lock. Volumes skip the queue and travel as atomics. Starts, stops and pauses change
 * a voice's target gain, and render() moves the gain there.
 */
#include "audio/sdl/AudioMixer.h"

#include <algorithm>

#include "audio/sdl/ClipLoader.h"

namespace sprig {

namespace {

constexpr int kChunkFrames = 256;  // master levels are ramped piecewise over chunks this long
// Gain change per frame, so a full fade between 0 and 1 takes kFadeFrames frames.
constexpr float kFadeStep = 1.0f / float(AudioMixer::kFadeFrames);

// Stops exactly at the goal instead of stepping past it. The equality tests on gain and target in
// addFrames() and render() depend on that.
float approach(float from, float to, float maxStep) {
    if (from < to) return std::min(to, from + maxStep);
    return std::max(to, from - maxStep);
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The clip pointer alone marks a voice as used, so assigning Voice{} is how a voice is freed.
bool isFree(const auto& v) { return v.clip == nullptr; }

}  // namespace

AudioMixer::AudioMixer() = default;

// ============================================================================================
// Producer side
// ============================================================================================

bool AudioMixer::pushRing(const Command& c) {
    // Head and tail count up without being reduced, and their unsigned difference is the fill
    // level even across the wrap: tail 2 and head 4294967294 mean 4 entries. For the slot index to
    // stay continuous there, kRingSize must be a power of two.
    uint32_t tail = m_tail.load(std::memory_order_relaxed);
    if (tail - m_head.load(std::memory_order_acquire) >= uint32_t(kRingSize)) return false;
    m_ring[tail % kRingSize] = c;
    // The release store publishes the slot written above; drainRing() reads the tail with acquire,
    // so it sees complete commands.
    m_tail.store(tail + 1, std::memory_order_release);
    return true;
}

// The mutex also puts callers on several threads in line, as the ring itself allows one producer
// at a time.
void AudioMixer::send(const Command& c) {
    std::lock_guard<std::mutex> lock(m_overflowMutex);
    // Nothing may overtake a command still waiting in the overflow.
    if (m_overflow.empty() && pushRing(c)) return;
    m_overflow.push_back(c);
    m_overflowPending.store(true, std::memory_order_release);
}

void AudioMixer::play(uint32_t handle, ClipSlot* clip, bool loop) {
    // A null clip is dropped here, since a voice with no clip would count as free.
    if (clip) send({Op::Play, loop, handle, clip});
}
void AudioMixer::stop(uint32_t handle) { send({Op::Stop, false, handle, nullptr}); }
void AudioMixer::stopAll() { send({Op::StopAll, false, 0, nullptr}); }
void AudioMixer::pauseAll() { send({Op::PauseAll, false, 0, nullptr}); }
void AudioMixer::resumeAll() { send({Op::ResumeAll, false, 0, nullptr}); }
void AudioMixer::playMusic(ClipSlot* clip, bool loop) {
    if (clip) send({Op::PlayMusic, loop, 0, clip});
}
void AudioMixer::pauseMusic() { send({Op::PauseMusic, false, 0, nullptr}); }
void AudioMixer::resumeMusic() { send({Op::ResumeMusic, false, 0, nullptr}); }
void AudioMixer::stopMusic() { send({Op::StopMusic, false, 0, nullptr}); }
// Only the latest volume matters, so it needs no place in the queue and may take effect before
// commands sent earlier.
void AudioMixer::setEffectsVolume(float v) { m_effectsTarget.store(clamp01(v), std::memory_order_relaxed); }
void AudioMixer::setMusicVolume(float v) { m_musicTarget.store(clamp01(v), std::memory_order_relaxed); }

// ============================================================================================
// Consumer side
// ============================================================================================

void AudioMixer::start(Voice& v, const Command& c) {
    // Clears what the previous clip left. data has to be null afterwards, because that is what
    // makes render() look up the new clip's samples.
    v = Voice{};
    v.clip = c.clip;
    v.handle = c.handle;
    v.loop = c.loop;
    // Rising numbers record the age of voices for effectVoiceForNewClip().
    v.serial = ++m_serial;
}

// A free voice, else the one whose loss is heard least: one already fading out, then the
// oldest one-shot, then the oldest loop.
AudioMixer::Voice& AudioMixer::effectVoiceForNewClip() {
    Voice* best = nullptr;
    // The lowest rank is given up first, and equal ranks go by the lower serial: of two one-shots
    // numbered 4 and 9, number 4 goes.
    auto rank = [](const Voice& v) { return v.stopping ? 0 : (v.loop ? 2 : 1); };
    for (int i = 0; i < kEffectVoices; ++i) {
        Voice& v = m_voices[size_t(i)];
        if (isFree(v)) return v;
        if (!best || rank(v) < rank(*best) || (rank(v) == rank(*best) && v.serial < best->serial)) best = &v;
    }
    return *best;
}

// Sets the gain on its way to 0; render() then either frees the voice (stopping) or holds its
// position (paused). A paused voice can still be stopped: its gain is already 0, so the next
// render with its samples bound frees it.
void AudioMixer::fadeOut(Voice& v, bool pause) {
    if (isFree(v)) return;
    if (!v.data) {  // nothing heard yet: no fade needed
        if (!pause) {
            v = Voice{};
            return;
        }
        v.paused = true;
        // With both gains at 0 the clip is held at its first frame once decoded, and fades in on
        // resume.
        v.gain = v.target = 0;
        return;
    }
    v.target = 0;
    if (pause)
        v.paused = true;
    else
        v.stopping = true;
}

void AudioMixer::resume(Voice& v) {
    // A stopping voice is left alone, so a resume cannot bring back a sound that was stopped.
    if (isFree(v) || v.stopping || !v.paused) return;
    v.paused = false;
    v.target = 1;
}

void AudioMixer::apply(const Command& c) {
    Voice* effects = m_voices.data();
    Voice* music = m_voices.data() + kEffectVoices;
    switch (c.op) {
        case Op::Play:
            start(effectVoiceForNewClip(), c);
            break;
        case Op::Stop:
            // Looks at effect voices only; music is started with handle 0 and has its own
            // commands.
            for (int i = 0; i < kEffectVoices; ++i)
                if (effects[i].handle == c.handle) fadeOut(effects[i], false);
            break;
        case Op::StopAll:
            for (int i = 0; i < kEffectVoices; ++i) fadeOut(effects[i], false);
            break;
        case Op::PauseAll:
            for (int i = 0; i < kEffectVoices; ++i)
                if (!effects[i].stopping) fadeOut(effects[i], true);
            break;
        case Op::ResumeAll:
            for (int i = 0; i < kEffectVoices; ++i) resume(effects[i]);
            break;
        case Op::PlayMusic: {
            // Fading comes before the search for a slot, because a voice that has not sounded yet
            // is freed at once and can be reused. The old music fades out while the new one plays
            // in the other voice.
            for (int i = 0; i < kMusicVoices; ++i) fadeOut(music[i], false);
            Voice* slot = nullptr;
            for (int i = 0; i < kMusicVoices && !slot; ++i)
                if (isFree(music[i])) slot = &music[i];
            if (!slot) {  // both still fading: cut the quieter one
                slot = &music[0];
                for (int i = 1; i < kMusicVoices; ++i)
                    if (music[i].gain < slot->gain) slot = &music[i];
            }
            start(*slot, c);
            break;
        }
        case Op::PauseMusic:
            for (int i = 0; i < kMusicVoices; ++i)
                if (!music[i].stopping) fadeOut(music[i], true);
            break;
        case Op::ResumeMusic:
            for (int i = 0; i < kMusicVoices; ++i) resume(music[i]);
            break;
        case Op::StopMusic:
            for (int i = 0; i < kMusicVoices; ++i) fadeOut(music[i], false);
            break;
    }
}

// Adds up to seg frames and returns how many it used; fewer means the gain reached 0 on the way. m
// is a reference so that the master ramp carries on when a loop wraps inside a chunk. For mono,
// left and right read the same sample.
template <int Channels>
int AudioMixer::addFrames(Voice& v, float* dst, int seg, float& m, float dm) {
    const int16_t* src = v.data + v.pos * Channels;
    // Scaling by a power of two is exact: a sample adds what the same value held as float did.
    auto left = [&](int k) { return float(src[Channels * k]) * kSampleScale; };
    auto right = [&](int k) { return float(src[Channels * k + Channels - 1]) * kSampleScale; };
    int k = 0;
    // Nothing changes during this stretch, so one factor serves all frames.
    if (v.gain == v.target && dm == 0) {
        const float g = v.gain * m;
        for (; k < seg; ++k) {
            dst[2 * k] += left(k) * g;
            dst[2 * k + 1] += right(k) * g;
        }
        return k;
    }
    while (k < seg) {
        const float g = v.gain * m;
        dst[2 * k] += left(k) * g;
        dst[2 * k + 1] += right(k) * g;
        ++k;
        m += dm;
        v.gain = approach(v.gain, v.target, kFadeStep);
        // Stopping at the very frame where silence begins keeps the position, so a paused clip
        // resumes there without skipping samples.
        if (v.gain == 0 && v.target == 0) break;
    }
    return k;
}

void AudioMixer::render(Voice& v, float* out, int n, float m0, float dm) {
    if (isFree(v)) return;
    if (!v.data) {
        // The acquire load is what allows pcm to be read after Ready is seen; whoever fills pcm
        // must store the state with release afterwards.
        ClipSlot::State s = v.clip->state.load(std::memory_order_acquire);
        if (s == ClipSlot::State::Failed) {
            v = Voice{};
            return;
        }
        if (s != ClipSlot::State::Ready) return;  // still decoding: it starts once it is ready
        v.data = v.clip->pcm.samples.data();
        v.channels = v.clip->pcm.channels;
        v.frames = v.clip->pcm.frames();
        v.pos = 0;
        // An empty clip has to be turned away: with loop set, the loop below would get segments of
        // 0 frames and never end.
        if (v.frames <= 0 || (v.channels != 1 && v.channels != 2)) {
            v = Voice{};
            return;
        }
    }
    float m = m0;
    int i = 0;
    while (i < n) {
        if (v.pos >= v.frames) {
            if (!v.loop) {
                v = Voice{};
                return;
            }
            v.pos = 0;
        }
        if (v.gain == 0 && v.target == 0) {
            if (v.stopping) v = Voice{};
            return;  // paused: hold the place
        }
        // Ends at the chunk or the clip, whichever comes first. With 256 frames to fill and 100
        // left in a looped clip, this gives 100 and then 156 from the start, if the clip is that
        // long.
        const int seg = int(std::min<int64_t>(n - i, v.frames - v.pos));
        float* dst = out + ptrdiff_t(i) * kMixChannels;
        const int k = v.channels == 1 ? addFrames<1>(v, dst, seg, m, dm) : addFrames<2>(v, dst, seg, m, dm);
        v.pos += k;
        i += k;
    }
}

// Voices still waiting for their samples, or held at zero gain by a pause, count as silent.
bool AudioMixer::silent(int first, int count) const {
    for (int i = first; i < first + count; ++i) {
        const Voice& v = m_voices[size_t(i)];
        if (v.data && (v.gain > 0 || v.target > 0)) return false;
    }
    return true;
}

void AudioMixer::drainRing() {
    uint32_t head = m_head.load(std::memory_order_relaxed);
    const uint32_t tail = m_tail.load(std::memory_order_acquire);
    for (; head != tail; ++head) apply(m_ring[head % kRingSize]);
    // Stored after the commands have been applied, so the producer cannot overwrite a slot that is
    // still being read.
    m_head.store(head, std::memory_order_release);
}

void AudioMixer::mix(float* out, int frames) {
    drainRing();
    // try_lock keeps the mixing thread from waiting for a producer. If it fails, the flag stays
    // set and a later mix() picks the commands up.
    if (m_overflowPending.load(std::memory_order_acquire) && m_overflowMutex.try_lock()) {
        // With the lock held the producer adds nothing, so what is in the ring now came first.
        drainRing();
        // The overflow comes after the second drain because send() fills it only once the ring is
        // full, so its commands are the newer ones.
        for (const Command& c : m_overflow) apply(c);
        m_overflow.clear();  // keeps its capacity: nothing is freed on this thread
        // Cleared while the lock is held; after unlocking, it could erase the flag of a command
        // just added.
        m_overflowPending.store(false, std::memory_order_relaxed);
        m_overflowMutex.unlock();
    }

    // Commands have been applied by now, so a call for no frames still works off the queue.
    if (frames <= 0) return;
    // A level change is ramped only while something is heard; otherwise a clip started right
    // after the change would begin at the old level.
    if (silent(0, kEffectVoices)) m_effectsLevel = m_effectsTarget.load(std::memory_order_relaxed);
    if (silent(kEffectVoices, kMusicVoices)) m_musicLevel = m_musicTarget.load(std::memory_order_relaxed);
    std::fill(out, out + ptrdiff_t(frames) * kMixChannels, 0.0f);
    for (int done = 0; done < frames;) {
        const int n = std::min(kChunkFrames, frames - done);
        // Gives the master levels the same speed as a voice's own fade, measured over the whole
        // chunk.
        const float maxStep = float(n) * kFadeStep;
        const float e0 = m_effectsLevel, m0 = m_musicLevel;
        m_effectsLevel = approach(e0, m_effectsTarget.load(std::memory_order_relaxed), maxStep);
        m_musicLevel = approach(m0, m_musicTarget.load(std::memory_order_relaxed), maxStep);
        // The per-frame slopes start each chunk where the last one ended. At a steady level they
        // are exactly 0, which lets addFrames() take its short path.
        const float de = (m_effectsLevel - e0) / float(n), dmu = (m_musicLevel - m0) / float(n);
        float* chunk = out + ptrdiff_t(done) * kMixChannels;
        for (int i = 0; i < kEffectVoices; ++i) render(m_voices[size_t(i)], chunk, n, e0, de);
        for (int i = kEffectVoices; i < kEffectVoices + kMusicVoices; ++i)
            render(m_voices[size_t(i)], chunk, n, m0, dmu);
        done += n;
    }
    // Voices add up and may pass full scale: two samples of 0.8 make 1.6, which is cut to 1.
    for (ptrdiff_t i = 0, end = ptrdiff_t(frames) * kMixChannels; i < end; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);

    // Counts occupied effect voices, including those paused, fading out or waiting for samples.
    int active = 0;
    for (int i = 0; i < kEffectVoices; ++i) active += isFree(m_voices[size_t(i)]) ? 0 : 1;
    m_activeEffects.store(active, std::memory_order_relaxed);
}

}  // namespace sprig
