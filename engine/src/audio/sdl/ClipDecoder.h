// Whole-clip decoding for the mixer: any file FFmpeg reads (AAC in .m4a, MP3, ...) becomes 16-bit
// samples at the mixer's rate in the clip's own channels, cut to the stream's real length.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sprig {

inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

// A stored sample s stands for s * kSampleScale, -1..1.
inline constexpr float kSampleScale = 1.0f / 32768.0f;

// Decoded samples at the mixer's rate as 16-bit integers, in the clip's own channels: one for a
// mono clip (heard at full level on both sides), else two, frame-interleaved (L, R). A quarter
// of the memory of stereo float for the pack's clips, which are all mono; the mixer scales them
// as it adds them. Immutable once handed to the mixer.
struct PcmClip {
    std::vector<int16_t> samples;
    int channels = 2;  // 1 or 2
    int64_t frames() const { return int64_t(samples.size() / size_t(channels)); }
    // The sample of frame on channel (0 left, 1 right), -1..1.
    float at(int64_t frame, int channel) const {
        return float(samples[size_t(frame * channels + (channels == 2 ? channel : 0))]) * kSampleScale;
    }
};

// The longest clip decoded: far beyond any effect or music loop (the pack's longest runs for
// seconds), and small enough to hold (44.1 kHz stereo: 32 MB). A few kilobytes can claim, or
// really decode to, hours.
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
