// A tiny offline synthesiser for the placeholder sound effects: enveloped tones with pitch glides,
// filtered noise and melodies. Spoken clips come from the speech synthesisers (Speech.h) and are
// mixed in with mix().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

enum class Wave { Sine, Triangle, Square, Saw };

struct Env {
    double attack = 0.01, release = 0.1;  // seconds
    double curve = 1.0;                   // >1 makes the release fall faster
};

class Track {
public:
    explicit Track(double seconds, int rate = 44100);

    // Adds a tone from t0 for dur seconds gliding from f0 to f1 Hz (exponential glide).
    void tone(double t0, double dur, double f0, double f1, Wave w, double amp, Env env = {},
              double vibratoHz = 0, double vibratoDepth = 0);
    // Adds noise, band-limited by a one-pole low-pass (and high-pass), optionally tremolo-modulated.
    void noise(double t0, double dur, double amp, double lowHz, double highHz, Env env, uint32_t seed,
               double tremHz = 0, double tremDepth = 0);
    // A short bubbly pop (pitch falling sine with a click).
    void pop(double t0, double f, double amp);
    // Adds samples of the track's rate from t0 on, growing the track when they run past its end.
    void mix(double t0, const std::vector<float>& samples, double gain = 1.0);
    // Notes: space separated names like "C5 E5 G5" or "-" for a rest, each `step` seconds long.
    void melody(double t0, const std::string& notes, double step, Wave w, double amp,
                double holdFraction = 0.9);

    void normalize(double peak = 0.8);
    // Scales to an RMS level (full scale 1.0) without letting the peak pass `peak`, so that clips
    // of different character play back at a similar, gentle loudness.
    void normalizeLoudness(double rms, double peak);
    void fadeEdges(double seconds = 0.004);
    // Cuts the silence after the last sound louder than `floor`, keeping `keep` seconds of it.
    void trimTail(double keep, float floor = 0.002f);

    double seconds() const { return double(m_samples.size()) / m_rate; }
    int rate() const { return m_rate; }
    const std::vector<float>& samples() const { return m_samples; }

private:
    double envelope(double t, double dur, const Env& env) const;
    std::vector<float> m_samples;
    int m_rate;
};

double noteHz(const std::string& name);  // "A4" = 440, "C#5", "Bb3"

}  // namespace assetgen
