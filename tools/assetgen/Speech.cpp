#include "Speech.h"

extern "C" {
#include <espeak-ng/speak_lib.h>
#include <flite/flite.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
cst_voice* register_cmu_us_slt(const char* voxdir);
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace assetgen {

namespace {

// A character voice: a little higher and a little slower than the plain reading voice, which
// keeps every word clear to a child (and to the recogniser check) while sounding friendlier.
constexpr double kFliteMeanPitchHz = 220;  // the voice's own is about 170 Hz
constexpr double kFliteStretch = 1.05;     // 5 % slower (more blurs the words)
constexpr int kEspeakRateWpm = 150;        // its default is 175
constexpr int kEspeakPitch = 60;           // 0..100, its default is 50

std::mutex g_lock;  // both libraries keep global state: one utterance at a time
cst_voice* g_flite = nullptr;
int g_espeakRate = 0;  // 0: not started yet; -1: failed to start
std::vector<short>* g_espeakOut = nullptr;

int collect(short* wav, int n, espeak_EVENT*) {
    if (wav && n > 0 && g_espeakOut) g_espeakOut->insert(g_espeakOut->end(), wav, wav + n);
    return 0;
}

// Converts 16-bit samples at `rate` to floats at kSpeechRate.
std::string toSpeechRate(const short* in, int n, int rate, std::vector<float>& out) {
    out.clear();
    if (n <= 0) return "the synthesiser said nothing";
    if (rate == kSpeechRate) {
        out.resize(size_t(n));
        for (int k = 0; k < n; ++k) out[size_t(k)] = float(in[k]) / 32768.0f;
        return "";
    }
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* swr = nullptr;
    if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLT, kSpeechRate, &mono, AV_SAMPLE_FMT_S16, rate, 0,
                            nullptr) < 0 ||
        !swr || swr_init(swr) < 0) {
        swr_free(&swr);
        return "cannot set up the resampler";
    }
    out.resize(size_t(swr_get_out_samples(swr, n)) + 64);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data());
    const uint8_t* src = reinterpret_cast<const uint8_t*>(in);
    int got = swr_convert(swr, &dst, int(out.size()), &src, n);
    if (got >= 0) {  // and what the filter still holds
        uint8_t* rest = reinterpret_cast<uint8_t*>(out.data() + got);
        int more = swr_convert(swr, &rest, int(out.size()) - got, nullptr, 0);
        if (more > 0) got += more;
    }
    swr_free(&swr);
    if (got < 0) return "cannot resample";
    out.resize(size_t(got));
    return "";
}

std::string speakEnglish(const std::string& text, std::vector<float>& out) {
    if (!g_flite) {
        flite_init();
        g_flite = register_cmu_us_slt(nullptr);
        if (!g_flite) return "the Flite voice cmu_us_slt is not available";
        feat_set_float(g_flite->features, "int_f0_target_mean", float(kFliteMeanPitchHz));
        feat_set_float(g_flite->features, "duration_stretch", float(kFliteStretch));
    }
    cst_wave* w = flite_text_to_wave(text.c_str(), g_flite);
    if (!w) return "Flite could not speak \"" + text + "\"";
    std::string err = toSpeechRate(w->samples, w->num_samples, w->sample_rate, out);
    delete_wave(w);
    return err;
}

std::string speakEspeak(const char* voice, const std::string& text, std::vector<float>& out) {
    if (g_espeakRate == 0) {
        int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        g_espeakRate = rate > 0 ? rate : -1;
        if (rate > 0) espeak_SetSynthCallback(collect);
    }
    if (g_espeakRate < 0) return "eSpeak NG could not start (is espeak-ng-data installed?)";
    if (espeak_SetVoiceByName(voice) != EE_OK) return std::string("eSpeak NG has no voice ") + voice;
    espeak_SetParameter(espeakRATE, kEspeakRateWpm, 0);
    espeak_SetParameter(espeakPITCH, kEspeakPitch, 0);
    std::vector<short> pcm;
    g_espeakOut = &pcm;
    espeak_ERROR rc =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    g_espeakOut = nullptr;
    if (rc != EE_OK) return "eSpeak NG could not speak \"" + text + "\"";
    return toSpeechRate(pcm.data(), int(pcm.size()), g_espeakRate, out);
}

}  // namespace

const std::array<VoiceLanguage, kVoiceLanguages>& voiceLanguages() {
    static const std::array<VoiceLanguage, kVoiceLanguages> t = {{
        {"en", "English", nullptr},
        {"zh", "Chinese (Mandarin)", "cmn-latn-pinyin+f5"},  // reads the characters by their pinyin
        {"fr", "French", "fr+f5"},
        {"es", "Spanish", "es+f5"},
        {"ru", "Russian", "ru+f5"},
        {"ja", "Japanese", "ja+f5"},
        {"ar", "Arabic", "ar+f5"},
    }};
    return t;
}

std::string speak(int lang, const std::string& text, std::vector<float>& out) {
    if (lang < 0 || lang >= kVoiceLanguages) return "no such language";
    std::lock_guard<std::mutex> hold(g_lock);
    const VoiceLanguage& l = voiceLanguages()[size_t(lang)];
    // Both synthesisers draw the noise of unvoiced sounds from the C library's rand(): seeding it
    // for every utterance makes each clip the same whatever was spoken before it.
    std::srand(1);
    std::string err = l.espeak ? speakEspeak(l.espeak, text, out) : speakEnglish(text, out);
    // Trim the synthesisers' own leading and trailing silence; the clip adds its own margins.
    if (err.empty()) {
        auto loud = [](float v) { return std::abs(v) > 0.01f; };
        auto first = std::find_if(out.begin(), out.end(), loud);
        auto last = std::find_if(out.rbegin(), out.rend(), loud).base();
        if (first >= last) return "the synthesiser said nothing for \"" + text + "\"";
        out = std::vector<float>(first, last);
    }
    return err;
}

std::string voiceCredits() {
    std::string s =
        "Spoken clips\n"
        "------------\n"
        "English clips (the files at the top of the pack) are spoken by Flite, the speech synthesiser of\n"
        "Carnegie Mellon University, with its US English voice \"cmu_us_slt\" (from the CMU ARCTIC\n"
        "recordings), raised in pitch and slowed a little. Flite and the voice are under the Flite\n"
        "licence, a permissive BSD-style licence: free to use, copy, modify and distribute, keeping the\n"
        "copyright notice (Copyright (c) 1999-2016 Language Technologies Institute, Carnegie Mellon\n"
        "University).\n"
        "\n"
        "The clips in the language folders are spoken by eSpeak NG, with its voice of each language and\n"
        "its \"f5\" variant, raised in pitch and slowed a little. eSpeak NG and its voice data are under\n"
        "the GNU General Public License, version 3 or later.\n"
        "\n";
    for (const VoiceLanguage& l : voiceLanguages())
        if (l.espeak)
            s += std::string("  ") + l.code + "/  " + l.name + ", eSpeak NG voice \"" + l.espeak + "\"\n";
    return s;
}

void shutdownSpeech() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_espeakRate > 0) espeak_Terminate();
    g_espeakRate = 0;
    // Flite's voice lives to the end of the process; it holds no outside resources.
}

}  // namespace assetgen
