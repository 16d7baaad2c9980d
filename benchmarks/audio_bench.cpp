// The SDL device's mixer and decoder. One mixer iteration renders one second of audio in the
// callback's block size, so its time is the CPU that a second of sound costs the audio thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../engine/src/audio/sdl/AudioMixer.h"
#include "../engine/src/audio/sdl/ClipDecoder.h"
#include "../engine/src/audio/sdl/ClipLoader.h"

namespace {

using sprig::AudioMixer;
using sprig::ClipSlot;

constexpr int kBlock = 512;  // the SDL device's callback size

std::unique_ptr<ClipSlot> noiseClip(int64_t frames, uint32_t seed) {
    auto slot = std::make_unique<ClipSlot>("bench");
    slot->pcm.samples.resize(size_t(frames) * 2);  // stereo: the mixer's longer path
    for (int16_t& s : slot->pcm.samples) {
        seed = seed * 1664525u + 1013904223u;
        s = int16_t((int32_t(seed >> 16) - 32768) / 20);  // noise at 0.05 of full scale
    }
    slot->state.store(ClipSlot::State::Ready);
    return slot;
}

// clips effects playing at once (looping, lengths 0.3 .. 2 s so their wraps fall anywhere), plus
// the music; fading: a volume change every block, so every voice takes the ramping path.
void mixSecond(benchmark::State& state, int clips, bool fading) {
    std::vector<std::unique_ptr<ClipSlot>> slots;
    AudioMixer mixer;
    for (int i = 0; i < clips; ++i) {
        slots.push_back(noiseClip(13230 + int64_t(i) * 4999, uint32_t(i + 1)));
        mixer.play(uint32_t(i + 1), slots.back().get(), true);
    }
    slots.push_back(noiseClip(44100 * 8, 99));
    mixer.playMusic(slots.back().get(), true);
    std::vector<float> out(kBlock * 2);
    int block = 0;
    for (auto _ : state) {
        for (int done = 0; done < sprig::kMixRate; done += kBlock) {
            if (fading) mixer.setEffectsVolume((++block & 1) ? 0.5f : 1.0f);
            mixer.mix(out.data(), kBlock);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["voices"] = double(mixer.activeVoices() + 1);
    state.SetLabel("time per 1 s of audio");
}

void BM_Mix16Clips(benchmark::State& state) { mixSecond(state, 16, false); }
void BM_Mix16ClipsWhileVolumeChanges(benchmark::State& state) { mixSecond(state, 16, true); }
void BM_MixAllVoices(benchmark::State& state) { mixSecond(state, AudioMixer::kEffectVoices, false); }
void BM_MixMusicOnly(benchmark::State& state) { mixSecond(state, 0, false); }

BENCHMARK(BM_Mix16Clips)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix16ClipsWhileVolumeChanges)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixAllVoices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixMusicOnly)->Unit(benchmark::kMicrosecond);

#ifdef MT_ASSET_DIR
// Decoding every clip of the pack on one thread; the counter gives ms per second of audio.
void BM_DecodePackClips(benchmark::State& state) {
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(MT_ASSET_DIR)) {
        auto ext = e.path().extension();
        if (ext == ".m4a" || ext == ".mp3") files.push_back(e.path().string());
    }
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (auto& f : files) {
            sprig::PcmClip clip;
            std::string error;
            sprig::decodeClip(f, clip, error);
            seconds += double(clip.frames()) / sprig::kMixRate;
        }
    }
    state.counters["clips"] = double(files.size());
    state.counters["audio_s"] = seconds;
    state.counters["ms_per_audio_s"] =
        benchmark::Counter(seconds > 0 ? 1000.0 / seconds : 0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodePackClips)->Unit(benchmark::kMillisecond);

// The launch's preload: every clip of the pack through the loader's worker threads.
void BM_PreloadPackOnWorkers(benchmark::State& state) {
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(MT_ASSET_DIR)) {
        auto ext = e.path().extension();
        if (ext == ".m4a" || ext == ".mp3") files.push_back(e.path().string());
    }
    for (auto _ : state) {
        sprig::ClipLoader loader(sprig::ClipLoader::defaultWorkers());
        for (auto& f : files) loader.request(f, false);
        loader.waitIdle();
    }
    state.counters["workers"] = sprig::ClipLoader::defaultWorkers();
}
BENCHMARK(BM_PreloadPackOnWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
