// Sound through Web Audio. The browser decodes the clips (the files the engine names, read from
// the page's file system), one buffer per file, kept for the run. Effects and music each go
// through a gain node that carries their volume.
//
// Browsers keep an audio context suspended until the page is touched. Until the first touch,
// click or key, effects are dropped (they would all sound at once when audio starts) and the
// music asked for last is remembered; it starts with the audio.
#include <emscripten.h>

#include "sprig/Log.h"
#include "web/WebPlatform.h"

namespace sprig {

namespace {

// The JavaScript below keeps its own layout (the C++ formatter would break it).
// clang-format off
EM_JS(int, sprig_audio_init, (), {
    var A = Module.sprigAudio = {
        ctx: null, buffers: {}, decoding: {}, failed: {}, voices: {}, music: null, wanted: null,
        started: false, musicPaused: false
    };
    try {
        var C = window.AudioContext || window.webkitAudioContext;
        A.ctx = C ? new C() : null;
    } catch (e) {
        A.ctx = null;
    }
    if (!A.ctx) return 0;
    A.fx = A.ctx.createGain();
    A.fx.connect(A.ctx.destination);
    A.mus = A.ctx.createGain();
    A.mus.connect(A.ctx.destination);

    // Reads and decodes a clip once; then(buffer) runs when it is ready (not when it fails).
    A.load = function(path, then) {
        // A decoded clip runs the callback before load returns, a new one runs it later, so
        // callers set up their state first and check it again inside the callback.
        if (A.buffers[path]) { if (then) then(A.buffers[path]); return; }
        if (A.failed[path]) return;
        if (!A.decoding[path]) {
            var bytes;
            try {
                bytes = FS.readFile(path);
            } catch (e) {
                A.failed[path] = true;
                return;
            }
            A.decoding[path] = [];
            // decodeAudioData detaches the buffer it is given, and the byte array may be a view
            // into a larger one, so exactly the clip's bytes are copied.
            var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
            A.ctx.decodeAudioData(copy, function(b) {
                A.buffers[path] = b;
                var waiting = A.decoding[path];
                delete A.decoding[path];
                waiting.forEach(function(f) { f(b); });
            }, function() {
                A.failed[path] = true;
                delete A.decoding[path];
                console.warn('AUDIO: cannot decode ' + path + '; it stays silent');
            });
        }
        // The decoder answers asynchronously, so a callback added after decodeAudioData was called
        // is still in the list when the clip is ready.
        if (then) A.decoding[path].push(then);
    };
    A.source = function(buffer, loop, gain, offset) {
        // A source node can be started only once, so every resume makes a new one. A 3 s loop
        // resumed at offset 7.5 starts 1.5 s into the clip, but its start time is set 7.5 s back,
        // so the next pause counts on from 7.5.
        var s = A.ctx.createBufferSource();
        s.buffer = buffer;
        s.loop = loop;
        s.connect(gain);
        s.start(0, offset % buffer.duration);
        return { src: s, buffer: buffer, loop: loop, at: A.ctx.currentTime - offset, paused: false, offset: 0 };
    };
    A.startVoice = function(handle, path, loop) {
        // Entered before the clip is ready, so that a stop or pause can reach the voice while it
        // decodes.
        var v = A.voices[handle] = { src: null, loop: loop, paused: false, offset: 0, path: path };
        A.load(path, function(b) {
            if (A.voices[handle] !== v) return;  // stopped while it decoded
            var playing = A.source(b, loop, A.fx, 0);
            v.src = playing.src;
            v.buffer = b;
            v.at = playing.at;
            // A voice paused while decoding keeps its buffer, no source and offset 0, so resuming
            // plays it from the beginning.
            if (v.paused) { v.src.stop(); v.src = null; }
            else v.src.onended = function() { if (A.voices[handle] === v && !v.paused) delete A.voices[handle]; };
        });
    };
    A.startMusic = function() {
        var w = A.wanted;
        if (!w || !A.started || A.music) return;
        A.load(w.path, function(b) {
            // Each request is its own object, so a track that finishes decoding after another was
            // asked for, or after a stop, is dropped. A resume during decoding can queue the same
            // request twice; the second finds the music already playing.
            if (A.wanted !== w || A.music) return;
            A.music = A.source(b, w.loop, A.mus, w.offset || 0);
            A.music.path = w.path;
            // Honours a pause that came while the track was decoding.
            if (A.musicPaused) A.pauseMusic();
        });
    };
    A.pauseMusic = function() {
        var m = A.music;
        if (!m || m.paused) return;
        m.offset = A.ctx.currentTime - m.at;
        m.paused = true;
        m.src.stop();
    };
    var start = function() {
        if (A.ctx.state !== 'running') A.ctx.resume();
        if (A.started) return;
        A.started = true;
        ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function(n) {
            // Removal works only with the same function and capture flag that were used to add the
            // listener.
            window.removeEventListener(n, start, true);
        });
        A.startMusic();
    };
    ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function(n) {
        window.addEventListener(n, start, true);
    });
    return 1;
});

// Decoding works while the context is still suspended, so clips can be made ready before the first
// touch.
EM_JS(void, sprig_audio_preload, (const char* path), { Module.sprigAudio.load(UTF8ToString(path), null); });

EM_JS(void, sprig_audio_play, (unsigned handle, const char* path, int loop), {
    var A = Module.sprigAudio;
    if (!A.started) return;
    A.startVoice(handle, UTF8ToString(path), !!loop);
});

EM_JS(void, sprig_audio_stop, (unsigned handle), {
    var A = Module.sprigAudio, v = A.voices[handle];
    if (!v) return;
    delete A.voices[handle];
    if (v.src) v.src.stop();
});

EM_JS(void, sprig_audio_stop_all, (), {
    var A = Module.sprigAudio;
    for (var h in A.voices) { var v = A.voices[h]; if (v.src) v.src.stop(); }
    A.voices = {};
});

EM_JS(void, sprig_audio_pause_all, (), {
    var A = Module.sprigAudio;
    for (var h in A.voices) {
        var v = A.voices[h];
        if (v.paused) continue;
        v.paused = true;
        // The ended event of a stopped source arrives later, perhaps after a resume, and would
        // then delete the live voice; the handler is cleared first.
        if (v.src) { v.offset = A.ctx.currentTime - v.at; v.src.onended = null; v.src.stop(); v.src = null; }
    }
});

EM_JS(void, sprig_audio_resume_all, (), {
    var A = Module.sprigAudio;
    for (var h in A.voices) {
        var v = A.voices[h];
        if (!v.paused) continue;
        v.paused = false;
        if (!v.buffer) continue;  // still decoding: it starts when ready
        // A one-shot at its end must go here, because source wraps the offset: a 2 s clip paused
        // at 2.1 would start again from 0.1.
        if (!v.loop && v.offset >= v.buffer.duration) { delete A.voices[h]; continue; }
        var p = A.source(v.buffer, v.loop, A.fx, v.offset);
        v.src = p.src;
        v.at = p.at;
        (function(handle, voice) {
            // The loop's variables are shared by all its passes, so the wrapping function gives
            // each handler its own handle and voice.
            voice.src.onended = function() { if (A.voices[handle] === voice && !voice.paused) delete A.voices[handle]; };
        })(h, v);
    }
});

EM_JS(void, sprig_audio_effects_volume, (float v), { Module.sprigAudio.fx.gain.value = v; });
EM_JS(void, sprig_audio_music_volume, (float v), { Module.sprigAudio.mus.gain.value = v; });

// The old track is cleared first because startMusic does nothing while one is set. A new track
// also ends an earlier pause.
EM_JS(void, sprig_audio_play_music, (const char* path, int loop), {
    var A = Module.sprigAudio;
    if (A.music) { A.music.src.stop(); A.music = null; }
    A.wanted = { path: UTF8ToString(path), loop: !!loop };
    A.musicPaused = false;
    A.startMusic();
});

// The flag is set even with no track playing, so that one still decoding, or waiting for the first
// touch, begins paused.
EM_JS(void, sprig_audio_pause_music, (), {
    var A = Module.sprigAudio;
    A.musicPaused = true;
    A.pauseMusic();
});

// With nothing paused this only retries the wanted track. A one-shot whose offset has passed its
// length, such as a 10 s track paused at 12 s, is dropped instead of wrapping round.
EM_JS(void, sprig_audio_resume_music, (), {
    var A = Module.sprigAudio, m = A.music;
    A.musicPaused = false;
    if (!m || !m.paused) { A.startMusic(); return; }
    if (!m.loop && m.offset >= m.buffer.duration) { A.music = null; return; }
    var p = A.source(m.buffer, m.loop, A.mus, m.offset);
    p.path = m.path;
    A.music = p;
});

// Clearing the request also keeps a track that is still decoding from starting.
EM_JS(void, sprig_audio_stop_music, (), {
    var A = Module.sprigAudio;
    if (A.music && !A.music.paused) A.music.src.stop();
    A.music = null;
    A.wanted = null;
});

// Counts voices that are still decoding, but not paused ones.
EM_JS(int, sprig_audio_voices, (), {
    var n = 0, A = Module.sprigAudio;
    for (var h in A.voices) if (!A.voices[h].paused) ++n;
    return n;
});
// clang-format on

class WebAudioDevice final : public AudioDevice {
public:
    void preload(const std::string& path) override { sprig_audio_preload(path.c_str()); }
    void play(uint32_t handle, const std::string& path, bool loop) override {
        sprig_audio_play(handle, path.c_str(), loop ? 1 : 0);
    }
    void stop(uint32_t handle) override { sprig_audio_stop(handle); }
    void stopAll() override { sprig_audio_stop_all(); }
    void pauseAll() override { sprig_audio_pause_all(); }
    void resumeAll() override { sprig_audio_resume_all(); }
    void setEffectsVolume(float v) override { sprig_audio_effects_volume(v); }
    void playMusic(const std::string& path, bool loop) override {
        sprig_audio_play_music(path.c_str(), loop ? 1 : 0);
    }
    void pauseMusic() override { sprig_audio_pause_music(); }
    void resumeMusic() override { sprig_audio_resume_music(); }
    void stopMusic() override { sprig_audio_stop_music(); }
    void setMusicVolume(float v) override { sprig_audio_music_volume(v); }
    int activeVoices() const override { return sprig_audio_voices(); }
};

}  // namespace

// The fallback matters because, without a context, the loader and gain nodes that the other calls
// use do not exist.
std::unique_ptr<AudioDevice> createWebAudioDevice() {
    if (!sprig_audio_init()) {
        logLine("AUDIO: the browser has no Web Audio; playing silence");
        return createNullAudioDevice();
    }
    return std::make_unique<WebAudioDevice>();
}

}  // namespace sprig
