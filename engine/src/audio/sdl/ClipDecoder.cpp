// Clip decoding with FFmpeg's libraries: demux, decode, resample to the mix format.
//
// Length: AAC needs priming samples before the first real one and pads the last packet, so a
// decoded .m4a runs longer than what was encoded (by 480 to 1024 frames). The MP4 reader drops
// the priming itself (its edit list turns into skip data the decoder honours) but not the tail,
// so the tail is cut to the track's duration, which that reader knows to the sample. Other
// readers only estimate their duration (MP3 from the bit rate); their decoders already drop the
// encoder's delay and padding, so nothing is cut there.
#include "audio/sdl/ClipDecoder.h"

#if SPRIG_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

namespace sprig {

namespace {

std::string avError(int rc) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, buf, sizeof buf);
    return buf;
}

struct InputCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrCloser {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// The MP4 family reader: "mov,mp4,m4a,3gp,3g2,mj2".
bool lengthIsExact(const AVInputFormat* f) {
    return f && f->name && std::string_view(f->name).find("mp4") != std::string_view::npos;
}

// Bogus headers must not make us reserve gigabytes up front.
constexpr int64_t kMaxReserveFrames = int64_t(kMixRate) * 120;

// What FFmpeg may use to read a clip: the local file protocol, the containers the pack uses, and
// their audio codecs. Anything else (a network protocol, a playlist that names other files, a
// demuxer with a history of hostile-file bugs) is refused before it is tried.
constexpr const char* kProtocols = "file";
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,mp3";
constexpr AVCodecID kCodecs[] = {AV_CODEC_ID_AAC, AV_CODEC_ID_MP3};

class Decoder {
public:
    explicit Decoder(double maxSeconds) : m_maxFrames(int64_t(maxSeconds * kMixRate)) {}
    bool run(const std::string& path, PcmClip& out, std::string& error);

private:
    bool openResampler(const AVFrame* f, std::string& error);
    bool convert(const uint8_t* const* in, int n, PcmClip& out, std::string& error);

    std::unique_ptr<SwrContext, SwrCloser> m_swr;
    int m_outChannels = 0;  // 1 for a mono source (spread to both sides at full level), else 2
    std::vector<int16_t> m_scratch;
    const int64_t m_maxFrames;  // output frames at most
};

bool Decoder::openResampler(const AVFrame* f, std::string& error) {
    AVChannelLayout in{};
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&f->ch_layout) == 0)
        av_channel_layout_default(&in, f->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&in, &f->ch_layout);
    m_outChannels = in.nb_channels == 1 ? 1 : 2;
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, m_outChannels);
    SwrContext* raw = nullptr;
    int rc = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, kMixRate, &in,
                                 AVSampleFormat(f->format), f->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&outLayout);
    m_swr.reset(raw);
    if (rc < 0 || !m_swr || (rc = swr_init(m_swr.get())) < 0) {
        error = "cannot convert its sample format: " + avError(rc);
        return false;
    }
    return true;
}

// n input frames (0 drains the resampler) appended to out in its channels.
bool Decoder::convert(const uint8_t* const* in, int n, PcmClip& out, std::string& error) {
    for (;;) {
        int room = swr_get_out_samples(m_swr.get(), n);
        if (room <= 0) return true;
        m_scratch.resize(size_t(room) * size_t(m_outChannels));
        uint8_t* dst = reinterpret_cast<uint8_t*>(m_scratch.data());
        int got = swr_convert(m_swr.get(), &dst, room, const_cast<const uint8_t**>(in), n);
        if (got < 0) {
            error = "resampling failed: " + avError(got);
            return false;
        }
        if (out.frames() + got > m_maxFrames) {
            error = "decodes to more than " + std::to_string(m_maxFrames / kMixRate) + " s of sound";
            return false;
        }
        out.samples.insert(out.samples.end(), m_scratch.begin(),
                           m_scratch.begin() + ptrdiff_t(got) * m_outChannels);
        if (n > 0 || got == 0) return true;  // draining: repeat until the resampler is empty
    }
}

bool Decoder::run(const std::string& path, PcmClip& out, std::string& error) {
    AVFormatContext* rawFmt = avformat_alloc_context();
    if (!rawFmt) {
        error = "out of memory";
        return false;
    }
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "protocol_whitelist", kProtocols, 0);
    rawFmt->format_whitelist = av_strdup(kContainers);
    // "file:" first, so that a name with a colon or one that looks like a URL stays a file name.
    const std::string url = "file:" + path;
    int rc = avformat_open_input(&rawFmt, url.c_str(), nullptr, &opts);
    av_dict_free(&opts);
    if (rc < 0) {
        error = "cannot be read: " + avError(rc);
        return false;
    }
    std::unique_ptr<AVFormatContext, InputCloser> fmt(rawFmt);
    if ((rc = avformat_find_stream_info(fmt.get(), nullptr)) < 0) {
        error = "has no readable streams: " + avError(rc);
        return false;
    }
    const AVCodec* codec = nullptr;
    int index = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0 || !codec) {
        error = index == AVERROR_DECODER_NOT_FOUND ? "has no decoder for its audio" : "has no audio stream";
        return false;
    }
    if (std::find(std::begin(kCodecs), std::end(kCodecs), codec->id) == std::end(kCodecs)) {
        error = std::string("holds ") + codec->name + " sound, which the game does not play";
        return false;
    }
    AVStream* stream = fmt->streams[index];
    std::unique_ptr<AVCodecContext, CodecCloser> dec(avcodec_alloc_context3(codec));
    if (!dec || avcodec_parameters_to_context(dec.get(), stream->codecpar) < 0) {
        error = "cannot set up its decoder";
        return false;
    }
    if ((rc = avcodec_open2(dec.get(), codec, nullptr)) < 0) {
        error = "cannot open its decoder: " + avError(rc);
        return false;
    }
    if (dec->sample_rate <= 0 || dec->ch_layout.nb_channels <= 0) {
        error = "has no sample rate or channels";
        return false;
    }

    int64_t keep = -1;  // input frames to keep; -1: all the decoder gives
    if (lengthIsExact(fmt->iformat) && stream->duration > 0)
        keep = av_rescale_q(stream->duration, stream->time_base, AVRational{1, dec->sample_rate});
    if (keep > int64_t(double(m_maxFrames) * dec->sample_rate / kMixRate) + dec->sample_rate) {
        error = "runs for more than " + std::to_string(m_maxFrames / kMixRate) + " s";
        return false;
    }
    out.channels = dec->ch_layout.nb_channels == 1 ? 1 : 2;  // as the resampler will give
    if (stream->duration > 0) {
        int64_t est = av_rescale_q(stream->duration, stream->time_base, AVRational{1, kMixRate});
        out.samples.reserve(size_t(std::clamp<int64_t>(est + 64, 0, kMaxReserveFrames)) *
                            size_t(out.channels));
    }

    std::unique_ptr<AVPacket, PacketCloser> pkt(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    if (!pkt || !frame) {
        error = "out of memory";
        return false;
    }
    int64_t taken = 0;
    bool failed = false;
    auto receive = [&]() {
        while (!failed) {
            int r = avcodec_receive_frame(dec.get(), frame.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
            if (r < 0) return;  // a damaged frame: skip it, keep the rest
            int n = frame->nb_samples;
            if (keep >= 0) n = int(std::min<int64_t>(n, keep - taken));
            if (n > 0) {
                if (!m_swr && !openResampler(frame.get(), error)) failed = true;
                if (!failed) out.channels = m_outChannels;
                if (!failed && !convert(frame->extended_data, n, out, error)) failed = true;
                taken += n;
            }
            av_frame_unref(frame.get());
        }
    };
    while (!failed && av_read_frame(fmt.get(), pkt.get()) >= 0) {
        if (pkt->stream_index == index && avcodec_send_packet(dec.get(), pkt.get()) >= 0) receive();
        av_packet_unref(pkt.get());
    }
    if (!failed && avcodec_send_packet(dec.get(), nullptr) >= 0) receive();
    if (!failed && m_swr && !convert(nullptr, 0, out, error)) failed = true;
    if (failed) {
        out.samples.clear();
        return false;
    }
    if (out.samples.empty()) {
        error = "decodes to no sound";
        return false;
    }
    out.samples.shrink_to_fit();
    return true;
}

}  // namespace

void quietCodecLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

bool decodeClip(const std::string& path, PcmClip& out, std::string& error, double maxSeconds) {
    quietCodecLog();
    out.samples.clear();
    error.clear();
    return Decoder(maxSeconds).run(path, out, error);
}

}  // namespace sprig

#else  // built without FFmpeg: every clip plays silence

namespace sprig {

void quietCodecLog() {}

bool decodeClip(const std::string&, PcmClip& out, std::string& error, double) {
    out.samples.clear();
    error = "cannot be decoded: this build has no FFmpeg";
    return false;
}

}  // namespace sprig
#endif
