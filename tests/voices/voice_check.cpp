// voice_check: listens to the pack's spoken clips with an offline speech recogniser (PocketSphinx
// with its US English model) and reports, clip by clip, which of the clip's words it heard.
//
//   voice_check PACKDIR WORDS.tsv
//
// WORDS.tsv is what `assetgen --list-words` prints (language, file in the pack, words). The
// recogniser has a model for English only, so the English clips are checked. A clip is
// "understood" when every one of its words is heard, "partly" when some are; a clip of which no
// word is heard fails the check (exit status 1). Status 2: bad arguments or no model.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/feat.h>
}

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef MT_SPHINX_MODELDIR
#define MT_SPHINX_MODELDIR "/usr/share/pocketsphinx/model"
#endif

namespace {

constexpr int kRate = 16000;    // the acoustic model's
constexpr int kRunnersUp = 10;  // hypotheses looked at before a clip counts as not heard at all

// The whole clip as 16-bit mono samples at kRate; empty with `err` set when it cannot be read.
std::vector<int16_t> decode(const std::string& path, std::string& err) {
    std::vector<int16_t> out;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) {
        err = "cannot open";
        return out;
    }
    AVCodecContext* dec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int stream = -1;
    const AVCodec* codec = nullptr;
    if (avformat_find_stream_info(fmt, nullptr) < 0 ||
        (stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0)) < 0 || !codec) {
        err = "has no sound";
    } else if (!(dec = avcodec_alloc_context3(codec)) ||
               avcodec_parameters_to_context(dec, fmt->streams[stream]->codecpar) < 0 ||
               avcodec_open2(dec, codec, nullptr) < 0) {
        err = "cannot open the decoder";
    } else {
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        auto take = [&](AVFrame* f) {
            if (!swr && (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_S16, kRate, &f->ch_layout,
                                             AVSampleFormat(f->format), f->sample_rate, 0, nullptr) < 0 ||
                         swr_init(swr) < 0)) {
                err = "cannot resample";
                return;
            }
            int room = swr_get_out_samples(swr, f ? f->nb_samples : 0);
            size_t at = out.size();
            out.resize(at + size_t(std::max(room, 0)));
            uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
            int got =
                swr_convert(swr, &dst, room, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                            f ? f->nb_samples : 0);
            out.resize(at + size_t(std::max(got, 0)));
        };
        auto drain = [&]() {
            while (err.empty() && avcodec_receive_frame(dec, frame) == 0) {
                take(frame);
                av_frame_unref(frame);
            }
        };
        while (err.empty() && av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == stream && avcodec_send_packet(dec, pkt) >= 0) drain();
            av_packet_unref(pkt);
        }
        avcodec_send_packet(dec, nullptr);
        drain();
        if (swr && err.empty()) {
            int room = swr_get_out_samples(swr, 0);
            size_t at = out.size();
            out.resize(at + size_t(std::max(room, 0)));
            uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
            int got = swr_convert(swr, &dst, room, nullptr, 0);
            out.resize(at + size_t(std::max(got, 0)));
        }
    }
    swr_free(&swr);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    if (!err.empty()) out.clear();
    return out;
}

// Lower-case words, punctuation dropped (the apostrophe of "it's" kept, as the dictionary has it).
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> w;
    std::string cur;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '\'') {
            cur += char(std::tolower(c));
        } else if (!cur.empty()) {
            w.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) w.push_back(cur);
    return w;
}

// How many of `want` are among `heard`, each heard word counting once. Two words written apart
// and heard as one ("hot dog", "hotdog") count as both.
int matched(const std::vector<std::string>& want, std::vector<std::string> heard) {
    int n = 0;
    for (size_t k = 0; k < want.size(); ++k) {
        auto it = std::find(heard.begin(), heard.end(), want[k]);
        if (it == heard.end() && k + 1 < want.size()) {
            it = std::find(heard.begin(), heard.end(), want[k] + want[k + 1]);
            if (it != heard.end()) {
                heard.erase(it);
                n += 2;
                ++k;
                continue;
            }
        }
        if (it == heard.end()) continue;
        heard.erase(it);
        ++n;
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: voice_check PACKDIR WORDS.tsv (WORDS.tsv from `assetgen --list-words`)\n");
        return 2;
    }
    std::string pack = argv[1];
    std::ifstream list(argv[2]);
    if (!list) {
        std::fprintf(stderr, "voice_check: cannot read %s\n", argv[2]);
        return 2;
    }
    av_log_set_level(AV_LOG_QUIET);
    const std::string model = MT_SPHINX_MODELDIR "/en-us/";
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", (model + "en-us").c_str(), "-lm",
                                   (model + "en-us.lm.bin").c_str(), "-dict",
                                   (model + "cmudict-en-us.dict").c_str(), "-logfn", "/dev/null", nullptr);
    ps_decoder_t* ps = config ? ps_init(config) : nullptr;
    if (!ps) {
        std::fprintf(stderr, "voice_check: no recogniser model in %s (install pocketsphinx-en-us)\n",
                     model.c_str());
        if (config) cmd_ln_free_r(config);
        return 2;
    }

    struct Clip {
        std::string file, text, err;
        std::vector<int16_t> pcm;
    };
    std::vector<Clip> clipsToHear;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream row(line);
        std::string lang, file, text;
        if (!std::getline(row, lang, '\t') || !std::getline(row, file, '\t') || !std::getline(row, text))
            continue;
        if (lang != "en") continue;
        Clip c{file, text, "", {}};
        c.pcm = decode(pack + "/" + file, c.err);
        // The recogniser hears a word best with a moment of silence around it, as in speech.
        c.pcm.insert(c.pcm.begin(), size_t(kRate * 3 / 10), int16_t(0));
        c.pcm.insert(c.pcm.end(), size_t(kRate * 3 / 10), int16_t(0));
        clipsToHear.push_back(std::move(c));
    }

    // Feeds one utterance in short blocks, as a live microphone would, and returns what was heard.
    auto hear = [&](const std::vector<int16_t>& pcm) {
        ps_start_utt(ps);
        for (size_t at = 0; at < pcm.size(); at += 2048)
            ps_process_raw(ps, pcm.data() + at, std::min<size_t>(2048, pcm.size() - at), FALSE, FALSE);
        ps_end_utt(ps);
        int32 score = 0;
        const char* h = ps_get_hyp(ps, &score);
        return std::string(h ? h : "");
    };
    // The words of the recogniser's runners-up for the utterance just heard.
    auto runnersUp = [&]() {
        std::string all;
        int n = 0;
        for (ps_nbest_t* nb = ps_nbest(ps); nb && n < kRunnersUp; nb = ps_nbest_next(nb), ++n) {
            int32 score = 0;
            const char* h = ps_nbest_hyp(nb, &score);
            if (h) all += std::string(h) + " ";
            if (n + 1 == kRunnersUp) {
                ps_nbest_free(nb);
                break;
            }
        }
        return all;
    };
    // The recogniser keeps a running cepstral mean that adapts to the voice over an utterance and
    // carries over to the next. Each clip is heard twice from the model's own starting mean: the
    // first hearing adapts it to the clip, the second is the verdict. So a clip's verdict depends
    // on that clip alone, not on the clips heard before it.
    cmn_t* cmn = ps_get_feat(ps)->cmn_struct;
    const std::vector<mfcc_t> startMean(cmn->cmn_mean, cmn->cmn_mean + cmn->veclen);
    int clips = 0, full = 0, part = 0, runner = 0, none = 0, wordsHeard = 0, wordsTotal = 0;
    std::vector<std::string> failures;
    for (const Clip& c : clipsToHear) {
        ++clips;
        std::string hyp, others;
        if (c.err.empty()) {
            cmn_live_set(cmn, startMean.data());
            hear(c.pcm);
            hyp = hear(c.pcm);
            others = runnersUp();
        }
        std::vector<std::string> want = words(c.text);
        int got = c.err.empty() ? matched(want, words(hyp)) : 0;
        // A clip none of whose words is in even the runners-up was not understood at all.
        bool anyHeard = got > 0 || (c.err.empty() && matched(want, words(others)) > 0);
        wordsHeard += got;
        wordsTotal += int(want.size());
        const char* verdict = got == int(want.size()) ? "understood"
                              : got > 0               ? "partly"
                              : anyHeard              ? "runner-up"
                                                      : "NOT UNDERSTOOD";
        (got == int(want.size()) ? full : got > 0 ? part : anyHeard ? runner : none) += 1;
        std::printf("%-15s %d/%zu  %-36s says \"%s\", heard \"%s\"%s\n", verdict, got, want.size(),
                    c.file.c_str(), c.text.c_str(), hyp.c_str(),
                    c.err.empty() ? "" : (" (" + c.err + ")").c_str());
        if (!anyHeard) failures.push_back(c.file);
    }
    ps_free(ps);
    cmd_ln_free_r(config);
    std::printf(
        "voice_check: %d English spoken clips: %d understood, %d partly, %d only among the runners-up, %d "
        "not at "
        "all; %d of %d words heard\n",
        clips, full, part, runner, none, wordsHeard, wordsTotal);
    if (clips == 0) {
        std::fprintf(stderr, "voice_check: no English clips in %s\n", argv[2]);
        return 1;
    }
    if (!failures.empty()) {
        std::fprintf(stderr, "voice_check: not a word heard of:");
        for (const std::string& f : failures) std::fprintf(stderr, " \"%s\"", f.c_str());
        std::fprintf(stderr, "\n");
        return 1;
    }
    return 0;
}
