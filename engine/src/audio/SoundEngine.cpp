/*
 * Turns the game's sound calls into event log entries and commands for the current audio device.
 * Names pass through resolve(), which prefers the clip language's folder, so a language change
 * affects later calls and not clips already handed over. Effects are known by handles given out
 * here, whether or not their clip was found. The engine starts on a null device and keeps both
 * volumes itself, so the device can be replaced without the callers noticing.
 */
#include <cstdio>

#include "sprig/Audio.h"
#include "sprig/FileUtils.h"
#include "sprig/Log.h"

namespace sprig {

namespace {
std::string volumeText(const char* which, float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s %.2f", which, double(v));
    return buf;
}
}  // namespace

SoundEngine& SoundEngine::instance() {
    static SoundEngine e;
    return e;
}

SoundEngine::SoundEngine() : m_device(createNullAudioDevice()) {}

// A null argument selects the null device, so m_device can be used without a test. The stored
// volumes are sent again because the new device has not seen them; sounds that were playing are
// not restarted on it.
void SoundEngine::setDevice(std::unique_ptr<AudioDevice> d) {
    m_device = d ? std::move(d) : createNullAudioDevice();
    m_device->setEffectsVolume(m_effectsVolume);
    m_device->setMusicVolume(m_musicVolume);
}

// Accepts two or three letters a to z, so the code can serve as a single folder name. "en" is
// kept, while "EN" or "en-US" clears the language and clips are looked up as named.
void SoundEngine::setClipLanguage(const std::string& code) {
    bool letters = code.size() >= 2 && code.size() <= 3;
    for (char c : code) letters = letters && c >= 'a' && c <= 'z';
    m_clipLanguage = letters ? code : std::string();
}

// The clip of the clip language's folder when there is one, else the clip as named. Missing clips
// are reported once (under the name the game asked for) and then play silence.
std::string SoundEngine::resolve(const std::string& name) {
    FileUtils& files = FileUtils::instance();
    std::string path;
    // A name starting with '/' is already a full path, so it skips the language folder.
    if (!m_clipLanguage.empty() && !name.empty() && name.front() != '/')
        path = files.fullPath(m_clipLanguage + "/" + name);
    if (path.empty()) path = files.fullPath(name);
    if (path.empty()) EventLog::instance().assetMissing(name);
    return path;
}

void SoundEngine::preloadEffect(const std::string& name) {
    EventLog::instance().event("sound", "preload " + name);
    std::string path = resolve(name);
    if (!path.empty()) m_device->preload(path);
}

// The handle is handed out before the lookup, so the caller gets a non-zero number even when the
// clip is missing and nothing plays.
uint32_t SoundEngine::playEffect(const std::string& name, bool loop) {
    uint32_t handle = m_nextHandle++;
    // After 4294967295 the counter wraps to 0 and is moved on to 1.
    if (m_nextHandle == 0) m_nextHandle = 1;  // never hand out 0
    EventLog::instance().event("sound",
                               "play " + name + (loop ? " loop" : "") + " id=" + std::to_string(handle));
    std::string path = resolve(name);
    if (!path.empty()) m_device->play(handle, path, loop);
    return handle;
}

void SoundEngine::stopEffect(uint32_t handle) {
    EventLog::instance().event("sound", "stop id=" + std::to_string(handle));
    m_device->stop(handle);
}

void SoundEngine::stopAllEffects() {
    EventLog::instance().event("sound", "stop-all");
    m_device->stopAll();
}

void SoundEngine::pauseAllEffects() {
    EventLog::instance().event("sound", "pause-all");
    m_device->pauseAll();
}

void SoundEngine::resumeAllEffects() {
    EventLog::instance().event("sound", "resume-all");
    m_device->resumeAll();
}

void SoundEngine::setEffectsVolume(float v) {
    // Clamped to 0..1 before it is stored, so the log, the device and a later setDevice() get the
    // same value.
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    m_effectsVolume = v;
    EventLog::instance().event("volume", volumeText("effects", v));
    m_device->setEffectsVolume(v);
}

void SoundEngine::playBackgroundMusic(const std::string& name, bool loop) {
    EventLog::instance().event("music", "play " + name + (loop ? " loop" : ""));
    std::string path = resolve(name);
    // When the clip is missing the device is not called, so music that is already playing carries
    // on.
    if (!path.empty()) m_device->playMusic(path, loop);
}

void SoundEngine::pauseBackgroundMusic() {
    EventLog::instance().event("music", "pause");
    m_device->pauseMusic();
}

void SoundEngine::resumeBackgroundMusic() {
    EventLog::instance().event("music", "resume");
    m_device->resumeMusic();
}

void SoundEngine::stopBackgroundMusic() {
    EventLog::instance().event("music", "stop");
    m_device->stopMusic();
}

void SoundEngine::setBackgroundMusicVolume(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    m_musicVolume = v;
    EventLog::instance().event("volume", volumeText("music", v));
    m_device->setMusicVolume(v);
}

}  // namespace sprig
