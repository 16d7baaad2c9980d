// Clip decoding and the SDL device's decode-then-play path, on clips encoded here with FFmpeg
// (AAC in .m4a, MP3) so that the exact length and content of every clip is known.
#include <gtest/gtest.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "../../engine/src/audio/sdl/ClipDecoder.h"
#include "../../engine/src/audio/sdl/ClipLoader.h"
#include "../../engine/src/audio/sdl/SdlAudioDevice.h"
#include "sprig/Audio.h"
#include "sprig/Log.h"

namespace fs = std::filesystem;
using sprig::PcmClip;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Writes interleaved float samples as AAC in an .m4a or as MP3, chosen by the extension.
std::string encodeClip(const std::string& path, const std::vector<float>& interleaved, int channels,
                       int rate) {
    // The length test comes first because size() - 4 would wrap around for a shorter path and make
    // compare throw.
    const bool mp3 = path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0;
    const AVCodec* codec = avcodec_find_encoder_by_name(mp3 ? "libmp3lame" : "aac");
    // Failures come back as a short reason and success as an empty string, so a test that compares
    // the result with "" prints the reason.
    if (!codec) return "no encoder";
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, mp3 ? "mp3" : "ipod", path.c_str()) < 0)
        return "no muxer";
    // The holder covers every early return below. The file is closed before its context is freed,
    // and pb is still null if the output was never opened.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> fmtHolder(fmt, [](AVFormatContext* f) {
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    });
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> encHolder(
        enc, [](AVCodecContext* c) { avcodec_free_context(&c); });
    enc->sample_rate = rate;
    av_channel_layout_default(&enc->ch_layout, channels);
    // Planar float means one buffer per channel, which is why the loop below has to split the
    // interleaved input.
    enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    enc->bit_rate = 128000;
    // With a time base of one sample, a frame's pts is simply its position in the clip.
    enc->time_base = AVRational{1, rate};
    // Containers with this flag keep the codec's setup data in their header and not in the
    // packets. The encoder must know that before it is opened.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(enc, codec, nullptr) < 0) return "encoder does not open";
    AVStream* st = avformat_new_stream(fmt, nullptr);
    st->time_base = enc->time_base;
    // Copied only after the encoder is open, because opening it fills in the setup data that the
    // container header needs.
    avcodec_parameters_from_context(st->codecpar, enc);
    if (avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write";
    if (avformat_write_header(fmt, nullptr) < 0) return "no header";

    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    // Writes out every packet the encoder has ready. The loop ends when it wants more input or,
    // after the flush, when it is finished.
    auto drain = [&] {
        while (avcodec_receive_packet(enc, pkt) == 0) {
            // Writing the header may change the stream's time base, so packet times are converted
            // from the encoder's units to the stream's.
            av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(fmt, pkt);
        }
    };
    const int64_t total = int64_t(interleaved.size()) / channels;
    // The encoder sets frame_size when it opens and accepts only a last frame that is shorter. For
    // AAC's 1024, a clip of 44100 frames gives 43 full chunks and one of 68.
    const int chunk = enc->frame_size > 0 ? enc->frame_size : 1152;
    for (int64_t pos = 0; pos < total; pos += chunk) {
        const int n = int(std::min<int64_t>(chunk, total - pos));
        // The encoder may still hold the previous buffer, so each chunk gets a new one. Unref also
        // resets the frame's fields, which is why they are all set again below.
        av_frame_unref(frame);
        frame->nb_samples = n;
        frame->format = enc->sample_fmt;
        frame->sample_rate = rate;
        av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
        av_frame_get_buffer(frame, 0);
        for (int c = 0; c < channels; ++c) {
            float* plane = reinterpret_cast<float*>(frame->data[c]);
            // For stereo, frame 10 of the clip is read from interleaved[20] for the left plane and
            // interleaved[21] for the right.
            for (int i = 0; i < n; ++i) plane[i] = interleaved[size_t((pos + i) * channels + c)];
        }
        frame->pts = pos;
        avcodec_send_frame(enc, frame);
        drain();
    }
    // A null frame tells the encoder that the input has ended. It still holds delayed samples, and
    // without this second drain the end of the clip would be lost.
    avcodec_send_frame(enc, nullptr);
    drain();
    // The trailer completes the container's length and index data, so it must come after the last
    // packet and before the holder closes the file.
    av_write_trailer(fmt);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    return "";
}

// A sine of `hz` on every channel (or only on channel 0), silent for the first `leadIn` seconds.
std::vector<float> tone(double seconds, int rate, int channels, double hz, double leadIn = 0,
                        bool firstOnly = false) {
    // Rounded and not cut off, since a product such as 1.1 * 44100 may land just below 48510 in
    // floating point and lose a frame.
    const int64_t n = int64_t(std::llround(seconds * rate));
    std::vector<float> s(size_t(n * channels), 0.0f);
    for (int64_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        // The phase counts from the start of the clip and not from the end of the lead-in. At 441
        // Hz a lead-in of 0.25 s ends after 110.25 cycles, so the tone starts right at its peak of
        // 0.5.
        float v = t < leadIn ? 0.0f : float(0.5 * std::sin(2 * kPi * hz * t));
        for (int c = 0; c < channels; ++c) s[size_t(i * channels + c)] = (firstOnly && c > 0) ? 0.0f : v;
    }
    return s;
}

// Root mean square of one channel over the frames from `from` up to but not including `to`. An
// empty range gives 0, as the divisor is at least 1.
double rms(const PcmClip& clip, int channel, int64_t from, int64_t to) {
    double sum = 0;
    for (int64_t i = from; i < to; ++i) {
        double v = clip.at(i, channel);
        sum += v * v;
    }
    return std::sqrt(sum / double(std::max<int64_t>(1, to - from)));
}

// Gives each test a folder for the clips it encodes. Tests may install a log sink that refers to
// their own local variables, so TearDown removes it.
class ClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test binaries that run side by side out of each other's folder.
        m_dir = fs::temp_directory_path() / ("sprig_audio_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // With an error code, a failed removal is ignored and does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        sprig::EventLog::instance().setSink(nullptr);
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    std::string writeBytes(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed out.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    fs::path m_dir;
};

// ---------------------------------------------------------------------------------------------

struct LengthCase {
    // The extension picks the encoder, and the whole name also becomes the name of the test case.
    const char* file;
    int rate, channels;
    double seconds;
    // Counted at the mix rate whatever the source rate is: 0.5 s at 48 kHz is 24000 frames in the
    // file and 22050 after decoding.
    int64_t expectedFrames;  // at 44.1 kHz
    int64_t slack;           // frames either way (resampling rounds)
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.file; }

class ClipLength : public ClipFiles, public ::testing::WithParamInterface<LengthCase> {};

// AAC's priming and padding must not reach the mixer: a 1 s clip is 44100 frames, not 44100 + up
// to 1024, else looping music has a gap. MP3 is cut by the encoder-delay tag.
TEST_P(ClipLength, DecodesToTheEncodedLengthWithTheToneAtFullLevelOnBothSides) {
    const LengthCase& c = GetParam();
    ASSERT_EQ(encodeClip(path(c.file), tone(c.seconds, c.rate, c.channels, 441), c.channels, c.rate), "");
    PcmClip clip;
    std::string error;
    ASSERT_TRUE(sprig::decodeClip(path(c.file), clip, error)) << error;
    EXPECT_NEAR(double(clip.frames()), double(c.expectedFrames), double(c.slack));
    EXPECT_EQ(clip.channels, c.channels) << "a clip keeps its own channels";
    EXPECT_EQ(clip.samples.size(), size_t(clip.frames()) * size_t(c.channels));
    // 0.5-amplitude sine: RMS 0.354 on both sides (a mono clip is not lowered by 3 dB).
    const int64_t n = clip.frames();
    // A sine's RMS is its amplitude divided by the square root of 2, so 0.5 gives 0.3536. Only the
    // middle half is measured, which keeps the clip's edges out.
    EXPECT_NEAR(rms(clip, 0, n / 4, 3 * n / 4), 0.3536, 0.03);
    // Channel 1 is read even for a mono clip, where at() must answer with the same tone.
    EXPECT_NEAR(rms(clip, 1, n / 4, 3 * n / 4), 0.3536, 0.03);
    // The last few milliseconds are still the tone, not padding silence.
    EXPECT_GT(rms(clip, 0, n - 256, n), 0.25);
}

// The lengths are not whole AAC frames, so leftover padding would show: 4410 is four frames of
// 1024 and 314 more. Only the cases that are resampled get a slack of 2.
INSTANTIATE_TEST_SUITE_P(Formats, ClipLength,
                         ::testing::Values(LengthCase{"mono_44k.m4a", 44100, 1, 1.0, 44100, 0},
                                           LengthCase{"stereo_44k.m4a", 44100, 2, 0.75, 33075, 0},
                                           LengthCase{"mono_short.m4a", 44100, 1, 0.1, 4410, 0},
                                           LengthCase{"mono_48k.m4a", 48000, 1, 0.5, 22050, 2},
                                           LengthCase{"stereo_22k.m4a", 22050, 2, 0.5, 22050, 2},
                                           LengthCase{"mono_44k.mp3", 44100, 1, 1.1, 48510, 0},
                                           LengthCase{"stereo_48k.mp3", 48000, 2, 0.5, 22050, 2}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so mono_44k.m4a becomes mono_44k_m4a.
                             std::string n = info.param.file;
                             for (char& ch : n)
                                 if (ch == '.') ch = '_';
                             return n;
                         });

TEST_F(ClipFiles, FirstSoundLandsWhereItWasEncodedAndChannelsStayApart) {
    // 0.25 s of silence, then a tone on the left only: the priming is dropped, not kept as delay.
    ASSERT_EQ(encodeClip(path("late.m4a"), tone(1.0, 44100, 2, 441, 0.25, true), 2, 44100), "");
    PcmClip clip;
    std::string error;
    ASSERT_TRUE(sprig::decodeClip(path("late.m4a"), clip, error)) << error;
    // Stays -1 if no sample passes the threshold, which then fails the check below.
    int64_t onset = -1;
    for (int64_t i = 0; i < clip.frames() && onset < 0; ++i)
        if (std::fabs(clip.at(i, 0)) > 0.1f) onset = i;
    // 0.25 s is 11025 frames. Priming of 1024 frames left in the clip would move the onset far
    // beyond the 64 allowed.
    EXPECT_NEAR(double(onset), 11025.0, 64.0);
    EXPECT_GT(rms(clip, 0, 22050, 44100), 0.3);
    // The limit is small but not zero, because AAC is lossy and the silent channel need not come
    // back as exact zeros.
    EXPECT_LT(rms(clip, 1, 22050, 44100), 0.01);
}

TEST_F(ClipFiles, LoopedToneWrapsWithoutAGap) {
    // 441 Hz over exactly 1 s is 441 whole cycles, so the loop point continues the wave.
    ASSERT_EQ(encodeClip(path("loop.m4a"), tone(1.0, 44100, 1, 441), 1, 44100), "");
    PcmClip clip;
    std::string error;
    ASSERT_TRUE(sprig::decodeClip(path("loop.m4a"), clip, error)) << error;
    ASSERT_EQ(clip.frames(), 44100);
    // The step across the wrap is no bigger than a step inside the wave (sine slope at 441 Hz).
    const float maxStep = float(0.5 * 2 * kPi * 441 / 44100) * 1.5f;
    // The largest step inside the wave is about 0.031. With the factor of 1.5 and the extra 0.02
    // for coding noise, the wrap may step by about 0.067.
    float wrapStep = std::fabs(clip.at(0, 0) - clip.at(clip.frames() - 1, 0));
    EXPECT_LT(wrapStep, maxStep + 0.02f);
}

struct BrokenCase {
    const char* name;
    const char* file;
    std::string bytes;  // empty with truncateFrom: the first half of a real clip
    // When set, `bytes` is ignored and the file is cut from a clip encoded in the test.
    bool truncateReal;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenClip : public ClipFiles, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenClip, FailsWithAReasonAndNoSamples) {
    const BrokenCase& c = GetParam();
    std::string file = path(c.file);
    if (c.truncateReal) {
        ASSERT_EQ(encodeClip(path("whole.m4a"), tone(1.0, 44100, 1, 441), 1, 44100), "");
        auto size = fs::file_size(path("whole.m4a"));
        fs::copy_file(path("whole.m4a"), file);
        // The muxer writes an .m4a's index at the end of the file, so the first half holds sound
        // data but nothing that says how to read it.
        fs::resize_file(file, size / 2);
    } else if (std::string(c.name) != "missing") {
        // The "missing" case skips this, so its path names no file at all.
        writeBytes(c.file, c.bytes);
    }
    PcmClip clip;
    // Filled beforehand, so the last check proves that a failed decode clears old samples and does
    // not just leave an empty clip alone.
    clip.samples.assign(10, 1.0f);
    std::string error;
    EXPECT_FALSE(sprig::decodeClip(file, clip, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(clip.samples.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenClip,
    ::testing::Values(BrokenCase{"missing", "nothing_here.m4a", "", false},
                      BrokenCase{"empty", "empty.m4a", "", false},
                      BrokenCase{"text", "words.mp3", "this is not a sound at all\n", false},
                      BrokenCase{"garbage", "noise.m4a", std::string(4096, '\x5a'), false},
                      BrokenCase{"truncated", "half.m4a", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The device: decode on a worker, play once ready.

TEST_F(ClipFiles, DevicePlaysTheDecodedClipFromItsFirstFrame) {
    ASSERT_EQ(encodeClip(path("hit.m4a"), tone(0.2, 44100, 1, 441, 0.0), 1, 44100), "");
    PcmClip expected;
    std::string error;
    ASSERT_TRUE(sprig::decodeClip(path("hit.m4a"), expected, error)) << error;

    auto device = sprig::SdlAudioDevice::withoutOutput(2);
    device->play(7, path("hit.m4a"), false);  // not preloaded: loaded now, played when ready
    // Without this wait, the mix below could run before the clip is decoded and hold only silence.
    device->waitForDecodes();
    // The 1000 extra frames, two samples each, show that the voice stops at the clip's end and
    // leaves silence behind it.
    std::vector<float> out(size_t(expected.frames() + 1000) * 2);
    device->mix(out.data(), int(out.size() / 2));
    for (int64_t i = 0; i < expected.frames() * 2; ++i)
        ASSERT_EQ(out[size_t(i)], expected.at(i / 2, int(i % 2))) << i;
    for (size_t i = size_t(expected.frames() * 2); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_EQ(device->activeVoices(), 0);
}

TEST_F(ClipFiles, BrokenClipIsLoggedOnceAndPlaysSilence) {
    std::vector<std::string> lines;
    sprig::EventLog::instance().setSink([&](const std::string& l) { lines.push_back(l); });
    const std::string broken = writeBytes("Broken.m4a", "not a clip");
    ASSERT_EQ(encodeClip(path("good.m4a"), tone(0.1, 44100, 1, 441), 1, 44100), "");

    auto device = sprig::SdlAudioDevice::withoutOutput(1);
    device->preload(broken);
    device->preload(path("good.m4a"));
    device->waitForDecodes();
    // Asked to loop, this voice would never end by itself, so the count of 0 below shows that a
    // broken clip leaves no voice behind.
    device->play(1, broken, true);
    device->play(2, broken, false);
    device->playMusic(broken, true);
    // Filled with 1.0 so that the zeros checked below must have been written by mix().
    std::vector<float> out(4096 * 2, 1.0f);
    device->mix(out.data(), 4096);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(device->activeVoices(), 0);
    device->play(3, path("good.m4a"), false);  // the rest still plays
    device->mix(out.data(), 4096);
    EXPECT_NE(out[2000], 0.0f);

    int audioLines = 0;
    for (auto& l : lines)
        if (l.find("AUDIO:") != std::string::npos) {
            ++audioLines;
            EXPECT_NE(l.find("Broken.m4a"), std::string::npos) << l;
        }
    // One preload, two plays and a music request all met the same broken clip, yet it may be
    // logged only once.
    EXPECT_EQ(audioLines, 1);
}

// ---------------------------------------------------------------------------------------------
// Hostile clips: long decodes, other protocols and containers, a decode that runs out of memory.

// The same short MP3 over and over: each copy plays on, so the file decodes to copies seconds.
std::string repeatedMp3(const std::string& one, int copies) {
    std::ifstream in(one, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out;
    // Joining the bytes works because an MP3 is a run of self-contained frames. An .m4a has a
    // single index and could not be extended this way.
    for (int i = 0; i < copies; ++i) out += bytes;
    return out;
}

TEST_F(ClipFiles, AClipThatDecodesBeyondTheCapFailsWithoutHoldingIt) {
    ASSERT_EQ(encodeClip(path("one.mp3"), tone(1.0, 44100, 1, 441), 1, 44100), "");
    ASSERT_EQ(encodeClip(path("three.m4a"), tone(3.0, 44100, 1, 441), 1, 44100), "");
    writeBytes("many.mp3", repeatedMp3(path("one.mp3"), 3));
    for (const char* file : {"many.mp3", "three.m4a"}) {
        SCOPED_TRACE(file);
        PcmClip clip;
        std::string error;
        // The last argument is the cap in seconds. Both files hold about 3 s, so they fail at 2
        // and decode at 4.
        EXPECT_FALSE(sprig::decodeClip(path(file), clip, error, 2.0));
        EXPECT_NE(error.find("more than 2 s"), std::string::npos) << error;
        EXPECT_TRUE(clip.samples.empty());
        EXPECT_TRUE(sprig::decodeClip(path(file), clip, error, 4.0)) << error;
        // Only a lower bound of 88200 frames is checked, since each joined MP3 copy may bring its
        // own encoder padding.
        EXPECT_GT(clip.frames(), 44100 * 2);
    }
}

// 1 s of 16-bit mono PCM in a WAV file: a container FFmpeg reads, but not one the pack uses.
std::string wavFile() {
    const uint32_t n = 44100;
    std::string s;
    auto le = [&](uint32_t v, int bytes) {
        // Lowest byte first, as WAV requires: le(16, 4) writes 10 00 00 00 in hex.
        for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
    };
    s += "RIFF";
    // The RIFF size counts everything after this field: 36 bytes of headers and 88200 bytes of
    // samples.
    le(36 + n * 2, 4);
    s += "WAVEfmt ";
    // The format chunk in order: its size of 16, PCM, one channel, the sample rate, bytes per
    // second, bytes per frame and bits per sample.
    le(16, 4), le(1, 2), le(1, 2), le(44100, 4), le(44100 * 2, 4), le(2, 2), le(16, 2);
    s += "data";
    le(n * 2, 4);
    // A negative sample is sign-extended to 32 bits, and the two low bytes written are its 16-bit
    // form: -1 becomes ff ff.
    for (uint32_t i = 0; i < n; ++i) le(uint32_t(int16_t(8000 * std::sin(2 * kPi * 441 * i / 44100.0))), 2);
    return s;
}

TEST_F(ClipFiles, OnlyLocalFilesInThePacksContainersAreOpened) {
    ASSERT_EQ(encodeClip(path("hit.m4a"), tone(0.2, 44100, 1, 441), 1, 44100), "");
    struct Case {
        const char* what;
        std::string path;
    };
    // The clips behind these paths are readable in themselves, and the WAV file and the playlist
    // carry the .m4a extension. A refusal therefore has to come from the protocol or the container
    // found, not from the name.
    const Case cases[] = {
        {"a network address", "http://127.0.0.1:9/hit.m4a"},
        {"another protocol", "concat:" + path("hit.m4a") + "|" + path("hit.m4a")},
        {"a WAV file", writeBytes("tone.m4a", wavFile())},
        {"a playlist naming a clip", writeBytes("list.m4a", "ffconcat version 1.0\nfile 'hit.m4a'\n")},
    };
    for (const Case& c : cases) {
        PcmClip clip;
        std::string error;
        EXPECT_FALSE(sprig::decodeClip(c.path, clip, error)) << c.what;
        EXPECT_TRUE(clip.samples.empty()) << c.what;
    }
    // A file name that only looks like a URL is still the file it names.
    fs::copy_file(path("hit.m4a"), path("http:hit.m4a"));
    PcmClip clip;
    std::string error;
    EXPECT_TRUE(sprig::decodeClip(path("http:hit.m4a"), clip, error)) << error;
}

// Whatever a decode throws fails its clip alone: the workers live on and decode the rest.
TEST_F(ClipFiles, ADecodeThatRunsOutOfMemoryFailsItsClipAndTheWorkersGoOn) {
    ASSERT_EQ(encodeClip(path("hit.m4a"), tone(0.2, 44100, 1, 441), 1, 44100), "");
    // This decoder chooses its outcome by file name, so huge.m4a and odd.m4a need not exist.
    sprig::ClipLoader loader(2, [](const std::string& p, PcmClip& out, std::string& error) -> bool {
        if (p.find("huge") != std::string::npos) throw std::bad_alloc();
        // An int is not a std::exception, so only a catch-all handler in the loader can stop it.
        if (p.find("odd") != std::string::npos) throw 7;
        return sprig::decodeClip(p, out, error);
    });
    sprig::ClipSlot* huge = loader.request(path("huge.m4a"), false);
    sprig::ClipSlot* odd = loader.request(path("odd.m4a"), false);
    loader.waitIdle();
    // Requested only after both throwing decodes are done. If those had ended the workers, nobody
    // would be left to decode this clip.
    sprig::ClipSlot* good = loader.request(path("hit.m4a"), true);
    loader.waitIdle();
    // The slots from the first requests are read after a later request, so the loader must keep
    // them at the same address.
    EXPECT_EQ(huge->state.load(), sprig::ClipSlot::State::Failed);
    EXPECT_EQ(huge->error, "does not fit in memory");
    EXPECT_EQ(odd->state.load(), sprig::ClipSlot::State::Failed);
    EXPECT_EQ(good->state.load(), sprig::ClipSlot::State::Ready);
    // Taking the failures also empties the list, which the next check relies on.
    EXPECT_EQ(loader.takeFailures().size(), 2u);
    EXPECT_TRUE(loader.takeFailures().empty()) << "a failure is reported once";
}

// A machine without sound output gets one line and a device that takes every call in silence.
TEST_F(ClipFiles, NoSoundOutputIsOneLineAndSilence) {
    std::vector<std::string> lines;
    sprig::EventLog::instance().setSink([&](const std::string& l) { lines.push_back(l); });
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because changing the variable may invalidate the pointer that getenv
    // returned.
    std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::unique_ptr<sprig::AudioDevice> device = sprig::createSdlAudioDevice();
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    // The driver variable is already restored here, since a failing ASSERT leaves the test at once
    // and would pass the bad value on to later tests.
    ASSERT_NE(device, nullptr);
    device->preload(path("absent.m4a"));
    device->play(1, path("absent.m4a"), true);
    device->playMusic(path("absent.m4a"), true);
    device->setMusicVolume(0.5f);
    device->stopAll();
    // The single line is about the missing output. The absent clip adds none of its own, though it
    // was preloaded, played and used as music.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("AUDIO:"), std::string::npos) << lines[0];
}

#ifdef MT_ASSET_DIR
// The audio track's duration in frames at the mix rate, as the container states it.
int64_t trackFrames(const std::string& file) {
    AVFormatContext* f = nullptr;
    // On failure FFmpeg frees the context itself, so nothing is left to close before returning -1.
    if (avformat_open_input(&f, file.c_str(), nullptr, nullptr) < 0) return -1;
    avformat_find_stream_info(f, nullptr);
    int i = av_find_best_stream(f, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    int64_t n =
        i < 0 ? -1 : av_rescale_q(f->streams[i]->duration, f->streams[i]->time_base, AVRational{1, 44100});
    avformat_close_input(&f);
    return n;
}

// Every clip of the placeholder pack decodes; an .m4a is cut to its track's exact length.
TEST(AssetClips, EveryPackClipDecodes) {
    int count = 0;
    for (auto& e : fs::directory_iterator(MT_ASSET_DIR)) {
        std::string ext = e.path().extension().string();
        if (ext != ".m4a" && ext != ".mp3") continue;
        PcmClip clip;
        std::string error;
        EXPECT_TRUE(sprig::decodeClip(e.path().string(), clip, error)) << e.path() << ": " << error;
        EXPECT_GT(clip.frames(), 0) << e.path();
        if (ext == ".m4a") {
            // trackFrames() gives -1 for a file it cannot read, which no decoded length equals, so
            // that fails here too.
            EXPECT_EQ(clip.frames(), trackFrames(e.path().string())) << e.path();
        }
        ++count;
    }
    // Without this check, an empty folder or one with no clips in it would pass.
    EXPECT_GT(count, 0);
}
#endif

}  // namespace
