#include "sprig/Audio.h"

namespace sprig {

namespace {
// Plays nothing; the sound engine has already reported the call to the event log.
class NullAudioDevice final : public AudioDevice {
public:
    void preload(const std::string&) override {}
    void play(uint32_t, const std::string&, bool) override {}
    void stop(uint32_t) override {}
    void stopAll() override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void setEffectsVolume(float) override {}
    void playMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
};
}  // namespace

std::unique_ptr<AudioDevice> createNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace sprig
