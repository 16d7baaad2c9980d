// Sound rows of the asset table and the encoder that writes them: AAC in an M4A (MP4) container
// for ".m4a", MP3 for ".mp3", both through FFmpeg's libraries.
#pragma once

#include <string>
#include <vector>

#include "Speech.h"
#include "Synth.h"

namespace assetgen {

// An effect is made whole by `make` over a track of `seconds`. A spoken clip has `words`: the
// speech synthesiser speaks them (in every language that has them), `then` may add a flourish
// from the time the words end, and the clip lasts at least `seconds`.
struct SoundRow {
    const char* name;  // exact file name, spaces included
    double seconds;
    void (*make)(Track&);
    Words words = {};
    void (*then)(Track&, double wordsEnd) = nullptr;
    bool spoken() const { return words[0] != nullptr; }
};

const std::vector<SoundRow>& soundTable();

// Encodes mono float samples (-1..1) to `path`; the container follows the extension.
// Returns an empty string on success, else a description of the failure.
// Keeps the encoders' statistics lines out of the build log.
void quietAudioLogs();

// `kbps` is the bit rate; spoken clips use a lower one than effects.
std::string encodeSound(const std::string& path, const std::vector<float>& samples, int rate, int kbps = 96);

}  // namespace assetgen
