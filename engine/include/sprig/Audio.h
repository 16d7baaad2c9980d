// The sound engine the game calls. Every call is reported to the event log, then handed to a
// device backend (null: plays nothing; SDL: real mixing). Handles are unsigned and never 0.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace sprig {

// A playback backend. Called on the main thread; a real backend mixes on its own thread.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void preload(const std::string& path) = 0;
    virtual void play(uint32_t handle, const std::string& path, bool loop) = 0;
    virtual void stop(uint32_t handle) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual int activeVoices() const { return 0; }
    // Waits until every clip asked for has decoded or failed, and reports the failures. Before a
    // run ends, so that a clip that fails late is still reported.
    virtual void settle() {}
};

std::unique_ptr<AudioDevice> createNullAudioDevice();
std::unique_ptr<AudioDevice>
createSdlAudioDevice();  // the null device, after one "AUDIO:" line, when there is no output

class SoundEngine {
public:
    static SoundEngine& instance();
    void setDevice(std::unique_ptr<AudioDevice> d);
    AudioDevice* device() { return m_device.get(); }

    void preloadEffect(const std::string& name);
    uint32_t playEffect(const std::string& name, bool loop = false);
    void stopEffect(uint32_t handle);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float v);
    float effectsVolume() const { return m_effectsVolume; }

    void playBackgroundMusic(const std::string& name, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    void setBackgroundMusicVolume(float v);
    float backgroundMusicVolume() const { return m_musicVolume; }

    // The language clips are spoken in: a clip name is looked up first in the asset folder of
    // that name ("fr/Thank_You.mp3"), then as it is. Empty (the default) plays the clips as named.
    // Only two or three lower-case letters name a folder; anything else clears the setting.
    void setClipLanguage(const std::string& code);
    const std::string& clipLanguage() const { return m_clipLanguage; }

private:
    SoundEngine();
    std::string resolve(const std::string& name);
    std::unique_ptr<AudioDevice> m_device;
    uint32_t m_nextHandle = 1;
    float m_effectsVolume = 1.0f, m_musicVolume = 1.0f;
    std::string m_clipLanguage;
};

}  // namespace sprig
