// Sound rows of the asset table and the encoder that writes them: AAC in an M4A (MP4) container
// for ".m4a", MP3 for ".mp3", both through FFmpeg's libraries.
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace assetgen {

struct SoundRow {
    const char* name;  // exact file name, spaces included
    double seconds;
    void (*make)(Track&);
};

const std::vector<SoundRow>& soundTable();

// Encodes mono float samples (-1..1) to `path`; the container follows the extension.
// Returns an empty string on success, else a description of the failure.
// Keeps the encoders' statistics lines out of the build log.
void quietAudioLogs();

std::string encodeSound(const std::string& path, const std::vector<float>& samples, int rate);

}  // namespace assetgen
