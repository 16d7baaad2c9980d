// The real sound backend: clips decoded on worker threads, mixed into SDL's audio callback.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "AudioMixer.h"
#include "ClipLoader.h"
#include "sprig/Audio.h"

namespace sprig {

class SdlAudioDevice final : public AudioDevice {
public:
    // Opens SDL's default output at 44.1 kHz stereo float (SDL converts to what the card takes).
    // Null after one "AUDIO:" log line when there is no audio driver or device.
    static std::unique_ptr<SdlAudioDevice> open();
    // A device with no output at all: the caller renders by calling mix(). For tests and
    // benchmarks; workers: decoding threads.
    static std::unique_ptr<SdlAudioDevice> withoutOutput(int workers = 1);
    ~SdlAudioDevice() override;

    void preload(const std::string& path) override;
    void play(uint32_t handle, const std::string& path, bool loop) override;
    void stop(uint32_t handle) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void setEffectsVolume(float v) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float v) override;
    int activeVoices() const override { return m_mixer.activeVoices(); }
    void settle() override {
        waitForDecodes();
        reportFailures();
    }

    // What the audio callback runs: frames stereo frames at out. Call it directly only on a
    // device without output, from one thread at a time.
    void mix(float* out, int frames) { m_mixer.mix(out, frames); }
    // Blocks until every requested clip is decoded or has failed. For tests and benchmarks.
    void waitForDecodes() { m_loader.waitIdle(); }
    // Logs the clips that failed to decode since the last call, once each. Every call above
    // does this too, so a broken clip is reported at the next sound call after its decode.
    void reportFailures();

private:
    explicit SdlAudioDevice(int workers) : m_loader(workers) {}

    ClipLoader m_loader;
    AudioMixer m_mixer;
    uint32_t m_output = 0;  // SDL_AudioDeviceID; 0: none
};

}  // namespace sprig
