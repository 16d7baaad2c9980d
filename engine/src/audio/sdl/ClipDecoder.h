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

// The longest clip decoded: far beyond any effect or music loop (the pack's longest runs for
// seconds), and small enough to hold (44.1 kHz stereo float: 63 MB). A few kilobytes can claim,
// or really decode to, hours.
inline constexpr double kMaxClipSeconds = 180;

// Decodes the first audio stream of the local file at path. False with a one-line reason in error
// when the file cannot be opened, has no audio, does not decode or decodes to more than maxSeconds;
// out is then empty. A stream that breaks part way keeps what decoded before the break. Only
// local files are read (no other protocol, whatever the path looks like) and only the pack's
// containers and codecs: MP4 family with AAC, MP3. Safe to call from several threads at once.
bool decodeClip(const std::string& path, PcmClip& out, std::string& error,
                double maxSeconds = kMaxClipSeconds);

// Lowers FFmpeg's own logging to errors (its MP3 reader warns about every odd timestamp).
// Idempotent; decodeClip calls it too.
void quietCodecLog();

}  // namespace sprig
