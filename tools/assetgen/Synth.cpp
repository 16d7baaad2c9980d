/*
 * Builds sound effects sample by sample in one float buffer. tone() and noise() add into that
 * buffer under a shared envelope, so sounds that overlap are summed, and pop() and melody() are
 * made of calls to these two. Whatever tone() and noise() would write past the end of the track is
 * dropped, while mix() grows the track instead. Nothing limits the sum while layers build up, so
 * the level is settled by a normalising step after the last layer. A tail trimmed after
 * fadeEdges() would lose its fade, so trimming belongs first.
 */
#include "Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace assetgen {

namespace {

// Band-limited step correction for the saw and square (PolyBLEP), so bright tones stay clean.
double polyBlep(double t, double dt) {
    // Both t and dt are in cycles, dt being the phase step of one sample, so the correction
    // touches just the sample on each side of a jump: with dt = 0.01, phases below 0.01 or above
    // 0.99.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double osc(Wave w, double phase, double dt) {
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * M_PI * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            v += polyBlep(phase, dt);
            v -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
            return v * 0.6;
        }
        case Wave::Saw:
            return (2.0 * phase - 1.0 - polyBlep(phase, dt)) * 0.6;
    }
    return 0;
}

}  // namespace

Track::Track(double seconds, int rate)
    : m_samples(size_t(std::max(0.01, seconds) * rate), 0.0f), m_rate(rate) {}

double Track::envelope(double t, double dur, const Env& env) const {
    if (t < 0 || t > dur) return 0;
    double a = env.attack > 0 ? std::min(1.0, t / env.attack) : 1.0;
    double r = 1.0;
    double relStart = dur - env.release;
    if (env.release > 0 && t > relStart) r = std::pow(std::max(0.0, (dur - t) / env.release), env.curve);
    return a * r;
}

void Track::tone(double t0, double dur, double f0, double f1, Wave w, double amp, Env env, double vibHz,
                 double vibDepth) {
    size_t s0 = size_t(std::max(0.0, t0) * m_rate);
    size_t n = size_t(dur * m_rate);
    double phase = 0;
    for (size_t k = 0; k < n && s0 + k < m_samples.size(); ++k) {
        double t = double(k) / m_rate;
        // The glide multiplies by equal ratios in equal times: from 200 to 800 Hz the halfway
        // point is 400, not 500. Both ends must be above zero, since f0 divides and the ratio is
        // raised to a power.
        double f = f0 * std::pow(f1 / f0, t / dur);
        if (vibHz > 0) f *= 1.0 + vibDepth * std::sin(2 * M_PI * vibHz * t);
        double dt = f / m_rate;
        m_samples[s0 + k] += float(amp * envelope(t, dur, env) * osc(w, phase, dt));
        // Phase is accumulated because f changes with each sample; computing it as f * t would
        // make the wave jump during a glide. The wrap keeps it in 0..1, which osc() relies on.
        phase += dt;
        phase -= std::floor(phase);
    }
}

void Track::noise(double t0, double dur, double amp, double lowHz, double highHz, Env env, uint32_t seed,
                  double tremHz, double tremDepth) {
    size_t s0 = size_t(std::max(0.0, t0) * m_rate);
    size_t n = size_t(dur * m_rate);
    // The + 1 keeps seed 0 from giving a state of 0, which the xorshift steps below could never
    // leave.
    uint32_t x = seed * 2654435761u + 1;
    double lpA = 1.0 - std::exp(-2 * M_PI * lowHz / m_rate);
    double hpA = 1.0 - std::exp(-2 * M_PI * std::max(1.0, highHz) / m_rate);
    double lp = 0, lp2 = 0, hp = 0;
    for (size_t k = 0; k < n && s0 + k < m_samples.size(); ++k) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        double white = (x / 4294967296.0) * 2 - 1;
        lp += lpA * (white - lp);
        lp2 += lpA * (lp - lp2);
        hp += hpA * (lp2 - hp);
        // lowHz is the low-pass cutoff and highHz the high-pass one, so 7000 with 2000 keeps
        // roughly the band between 2 and 7 kHz. A highHz of 0 switches the high-pass off.
        double v = highHz > 0 ? lp2 - hp : lp2;
        double t = double(k) / m_rate;
        double trem = tremHz > 0 ? 1.0 - tremDepth * 0.5 * (1 + std::sin(2 * M_PI * tremHz * t)) : 1.0;
        m_samples[s0 + k] += float(amp * 3.0 * v * envelope(t, dur, env) * trem);
    }
}

void Track::pop(double t0, double f, double amp) {
    tone(t0, 0.07, f * 1.6, f * 0.6, Wave::Sine, amp, Env{0.002, 0.05, 2.0});
    noise(t0, 0.012, amp * 0.3, 6000, 800, Env{0.001, 0.01}, uint32_t(f));
}

void Track::mix(double t0, const std::vector<float>& samples, double gain) {
    size_t s0 = size_t(std::max(0.0, t0) * m_rate);
    if (m_samples.size() < s0 + samples.size()) m_samples.resize(s0 + samples.size(), 0.0f);
    for (size_t k = 0; k < samples.size(); ++k) m_samples[s0 + k] += float(gain * samples[k]);
}

double noteHz(const std::string& name) {
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G relative to C
    if (name.empty()) return 0;
    int letter = std::toupper(static_cast<unsigned char>(name[0])) - 'A';
    if (letter < 0 || letter > 6) return 0;
    int semi = semis[letter];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        ++semi;
        ++i;
    } else if (i < name.size() && name[i] == 'b') {
        --semi;
        ++i;
    }
    int octave = i < name.size() ? std::atoi(name.c_str() + i) : 4;
    // "Bb3" gives 11 - 1 = 10 semitones, then (3 + 1) * 12 + 10 = 58, eleven below A4 (69), or
    // about 233 Hz.
    int midi = (octave + 1) * 12 + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void Track::melody(double t0, const std::string& notes, double step, Wave w, double amp, double hold) {
    std::istringstream in(notes);
    std::string n;
    double t = t0;
    while (in >> n) {
        if (n != "-") {
            double f = noteHz(n);
            if (f > 0) {
                tone(t, step * hold, f, f, w, amp, Env{0.008, step * hold * 0.7, 1.6});
                tone(t, step * hold, f * 2, f * 2, Wave::Sine, amp * 0.15,
                     Env{0.005, step * hold * 0.5, 2.0});
            }
        }
        // Time moves on for rests and unreadable names too, so the notes after them keep their
        // place.
        t += step;
    }
}

void Track::normalize(double peak) {
    float m = 0;
    for (float v : m_samples) m = std::max(m, std::abs(v));
    if (m < 1e-6f) return;
    float g = float(peak / m);
    for (float& v : m_samples) v *= g;
}

void Track::normalizeLoudness(double rms, double peak) {
    double sum = 0;
    float m = 0;
    for (float v : m_samples) {
        sum += double(v) * v;
        m = std::max(m, std::abs(v));
    }
    if (m < 1e-6f) return;
    double cur = std::sqrt(sum / double(m_samples.size()));
    // The smaller gain wins: for rms 0.1 and peak 0.9, a track at 0.05 with a peak of 0.6 could
    // take 2.0 but gets 1.5.
    float g = float(std::min(rms / cur, peak / m));
    for (float& v : m_samples) v *= g;
}

void Track::trimTail(double keep, float floor) {
    size_t last = m_samples.size();
    while (last > 0 && std::abs(m_samples[last - 1]) <= floor) --last;
    size_t want = std::min(m_samples.size(), last + size_t(keep * m_rate));
    m_samples.resize(std::max<size_t>(want, 1));
}

void Track::fadeEdges(double seconds) {
    size_t n = std::min(m_samples.size() / 2, size_t(seconds * m_rate));
    for (size_t k = 0; k < n; ++k) {
        float g = float(k) / float(n);
        m_samples[k] *= g;
        m_samples[m_samples.size() - 1 - k] *= g;
    }
}

}  // namespace assetgen
