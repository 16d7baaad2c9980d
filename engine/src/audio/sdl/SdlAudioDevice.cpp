#include "audio/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include "sprig/Log.h"

namespace sprig {

namespace {

constexpr int kCallbackFrames = 512;  // about 12 ms: short enough for a tap to sound at once

void SDLCALL fillAudio(void* user, Uint8* stream, int bytes) {
    static_cast<SdlAudioDevice*>(user)->mix(reinterpret_cast<float*>(stream),
                                            bytes / int(sizeof(float) * kMixChannels));
}

// ALSA's library prints its own complaints to stderr (eight lines on a machine without a sound
// card) besides returning the error that SDL reports. SDL loads it at run time, so it is reached
// the same way; where it is absent nothing needs silencing.
extern "C" void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaLibrary() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);  // kept loaded, as SDL keeps it
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(quietAlsaError);
}

std::string fileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::withoutOutput(int workers) {
    quietCodecLog();
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(workers));
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
    silenceAlsaLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine("AUDIO: no audio driver (%s); the game plays silently", SDL_GetError());
        return nullptr;
    }
    quietCodecLog();
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(ClipLoader::defaultWorkers()));
    SDL_AudioSpec want{}, have{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(kMixChannels);
    want.samples = Uint16(kCallbackFrames);
    want.callback = fillAudio;
    want.userdata = device.get();
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        logLine("AUDIO: no sound output (%s); the game plays silently", SDL_GetError());
        device.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->m_output = id;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // The callback must be over before the mixer and the clips it reads go away.
    if (m_output) {
        SDL_CloseAudioDevice(m_output);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::reportFailures() {
    for (ClipSlot* s : m_loader.takeFailures())
        logLine("AUDIO: %s %s; it plays silence", fileName(s->path).c_str(), s->error.c_str());
}

void SdlAudioDevice::preload(const std::string& path) {
    m_loader.request(path, false);
    reportFailures();
}

void SdlAudioDevice::play(uint32_t handle, const std::string& path, bool loop) {
    m_mixer.play(handle, m_loader.request(path, true), loop);
    reportFailures();
}

void SdlAudioDevice::stop(uint32_t handle) {
    m_mixer.stop(handle);
    reportFailures();
}

void SdlAudioDevice::stopAll() {
    m_mixer.stopAll();
    reportFailures();
}

void SdlAudioDevice::pauseAll() {
    m_mixer.pauseAll();
    reportFailures();
}

void SdlAudioDevice::resumeAll() {
    m_mixer.resumeAll();
    reportFailures();
}

void SdlAudioDevice::setEffectsVolume(float v) {
    m_mixer.setEffectsVolume(v);
    reportFailures();
}

void SdlAudioDevice::playMusic(const std::string& path, bool loop) {
    m_mixer.playMusic(m_loader.request(path, true), loop);
    reportFailures();
}

void SdlAudioDevice::pauseMusic() {
    m_mixer.pauseMusic();
    reportFailures();
}

void SdlAudioDevice::resumeMusic() {
    m_mixer.resumeMusic();
    reportFailures();
}

void SdlAudioDevice::stopMusic() {
    m_mixer.stopMusic();
    reportFailures();
}

void SdlAudioDevice::setMusicVolume(float v) {
    m_mixer.setMusicVolume(v);
    reportFailures();
}

std::unique_ptr<AudioDevice> createSdlAudioDevice() {
    if (auto d = SdlAudioDevice::open()) return d;
    return createNullAudioDevice();
}

}  // namespace sprig
