// Whole-clip decoding for the mixer: any file FFmpeg reads (AAC in .m4a, MP3, ...) becomes
// interleaved stereo float at the mixer's rate, cut to the stream's real length.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sprig {

inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

// Decoded samples, frame-interleaved (L, R), -1..1. Immutable once handed to the mixer.
struct PcmClip {
    std::vector<float> samples;
    int64_t frames() const { return int64_t(samples.size() / kMixChannels); }
};

// Decodes the first audio stream of the file at path. False with a one-line reason in error when
// the file cannot be opened, has no audio or does not decode; out is then empty. A stream that
// breaks part way keeps what decoded before the break. Safe to call from several threads at once.
bool decodeClip(const std::string& path, PcmClip& out, std::string& error);

// Lowers FFmpeg's own logging to errors (its MP3 reader warns about every odd timestamp).
// Idempotent; decodeClip calls it too.
void quietCodecLog();

}  // namespace sprig
