/*
 * Turns one track of mono float samples into a finished audio file through FFmpeg. encodeSound
 * chooses muxer and encoder by the path's ending, opens the encoder, copies its parameters to the
 * stream and writes the header, in that order because each step reads what the one before it set.
 * The samples then go block by block through the resampler, the encoder and the muxer, and a flush
 * and the trailer end the file. A failed step returns its message at once, and the closers below
 * release what had been made by then.
 */
#include "Audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>

namespace assetgen {

namespace {

std::string avErr(int rc) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, buf, sizeof buf);
    return buf;
}

// FFmpeg does not close the output file when it frees the context, and `pb` is a field of that
// context, so the file is closed first. `pb` is still null if the failure came before avio_open.
struct FormatCloser {
    void operator()(AVFormatContext* f) const {
        if (!f) return;
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    }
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

// The size test keeps the subtraction from wrapping on short names. Case counts: "a.MP3" does not
// end with ".mp3" and would be encoded as AAC.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void quietAudioLogs() { av_log_set_level(AV_LOG_ERROR); }

std::string encodeSound(const std::string& path, const std::vector<float>& samples, int rate, int kbps) {
    bool mp3 = endsWith(path, ".mp3");
    const char* muxer = mp3 ? "mp3" : "ipod";  // "ipod" is the .m4a flavour of the MP4 muxer
    const AVCodec* codec = avcodec_find_encoder_by_name(mp3 ? "libmp3lame" : "aac");
    if (!codec) return std::string("encoder not available: ") + (mp3 ? "libmp3lame" : "aac");

    AVFormatContext* rawFmt = nullptr;
    int rc = avformat_alloc_output_context2(&rawFmt, nullptr, muxer, path.c_str());
    if (rc < 0 || !rawFmt) return "cannot create muxer: " + avErr(rc);
    std::unique_ptr<AVFormatContext, FormatCloser> fmt(rawFmt);
    // Bit-exact output keeps library version strings and time stamps out of the files.
    fmt->flags |= AVFMT_FLAG_BITEXACT;

    std::unique_ptr<AVCodecContext, CodecCloser> enc(avcodec_alloc_context3(codec));
    if (!enc) return "cannot allocate encoder";
    enc->sample_rate = rate;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    av_channel_layout_copy(&enc->ch_layout, &mono);
    // Planar float is taken when the encoder lists it, otherwise the first format listed. The list
    // ends at AV_SAMPLE_FMT_NONE; with no list the loop is skipped and planar float stands.
    enc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_FLTP) enc->sample_fmt = *f;
    enc->bit_rate = int64_t(kbps) * 1000;
    // One tick is one sample, so `pts` below is a plain sample count.
    enc->time_base = AVRational{1, rate};
    enc->flags |= AV_CODEC_FLAG_BITEXACT;
    // MP4 wants the codec's set-up data in the file header, not in the packets. The flag only
    // works if set before avcodec_open2.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(enc.get(), codec, nullptr)) < 0) return "cannot open encoder: " + avErr(rc);

    AVStream* st = avformat_new_stream(fmt.get(), nullptr);
    if (!st) return "cannot add stream";
    st->time_base = enc->time_base;
    if ((rc = avcodec_parameters_from_context(st->codecpar, enc.get())) < 0)
        return "codec parameters: " + avErr(rc);

    if ((rc = avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
        return "cannot open output: " + avErr(rc);
    if ((rc = avformat_write_header(fmt.get(), nullptr)) < 0) return "cannot write header: " + avErr(rc);

    SwrContext* rawSwr = nullptr;
    // Both rates are equal, so only the sample format changes and n samples in give n out.
    rc = swr_alloc_set_opts2(&rawSwr, &enc->ch_layout, enc->sample_fmt, rate, &mono, AV_SAMPLE_FMT_FLT, rate,
                             0, nullptr);
    std::unique_ptr<SwrContext, SwrCloser> swr(rawSwr);
    if (rc < 0 || !swr || (rc = swr_init(swr.get())) < 0) return "cannot set up resampler: " + avErr(rc);

    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketCloser> pkt(av_packet_alloc());
    if (!frame || !pkt) return "out of memory";
    // A frame_size of 0 means the encoder accepts blocks of any length.
    int frameSize = enc->frame_size > 0 ? enc->frame_size : 1152;

    // Writes out the packets that are ready. EAGAIN (more input wanted) and EOF (flushed) are the
    // normal ends and return an empty string. Time stamps are rescaled because
    // avformat_write_header may have changed the stream's time base.
    auto drain = [&]() -> std::string {
        for (;;) {
            int r = avcodec_receive_packet(enc.get(), pkt.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return "";
            if (r < 0) return "encode: " + avErr(r);
            av_packet_rescale_ts(pkt.get(), enc->time_base, st->time_base);
            pkt->stream_index = st->index;
            if ((r = av_interleaved_write_frame(fmt.get(), pkt.get())) < 0) return "write: " + avErr(r);
        }
    };

    int64_t pts = 0;
    // With a frame size of 1024, 2500 samples go as 1024, 1024 and 452, at pts 0, 1024 and 2048.
    for (size_t pos = 0; pos < samples.size(); pos += size_t(frameSize)) {
        int n = int(std::min(samples.size() - pos, size_t(frameSize)));
        // The encoder may still hold the previous buffer, so each block gets a new one; unref also
        // resets the fields, which are therefore set again.
        av_frame_unref(frame.get());
        frame->nb_samples = n;
        frame->format = enc->sample_fmt;
        frame->sample_rate = rate;
        av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
        if ((rc = av_frame_get_buffer(frame.get(), 0)) < 0) return "frame buffer: " + avErr(rc);
        const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(samples.data() + pos)};
        int got = swr_convert(swr.get(), frame->data, n, in, n);
        if (got < 0) return "resample: " + avErr(got);
        frame->nb_samples = got;
        frame->pts = pts;
        pts += got;
        if ((rc = avcodec_send_frame(enc.get(), frame.get())) < 0) return "send frame: " + avErr(rc);
        std::string err = drain();
        if (!err.empty()) return err;
    }
    // A null frame tells the encoder that no more input comes, so drain gets the packets it held
    // back. They must be written before the trailer.
    if ((rc = avcodec_send_frame(enc.get(), nullptr)) < 0) return "flush: " + avErr(rc);
    std::string err = drain();
    if (!err.empty()) return err;
    if ((rc = av_write_trailer(fmt.get())) < 0) return "trailer: " + avErr(rc);
    return "";
}

}  // namespace assetgen
