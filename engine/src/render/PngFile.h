// Writing a PNG in two steps, so the step that can fail for an ordinary reason (the folder is
// missing or read-only) runs where the answer is needed and the slow one (encode, sync, rename)
// can run on another thread.
#pragma once
#include <cstddef>
#include <string>

#include "sprig/FileUtils.h"

namespace sprig {

struct Image;

// The temporary file beside the picture's path (see AtomicFile).
using PendingPng = AtomicFile;

// Makes the temporary file beside path, with reserveBytes of disk set aside for it so that a full
// disk is found here rather than by the write. False when it cannot be made or the space is not
// there (a file system that cannot reserve is not an error).
bool openPendingPng(const std::string& path, PendingPng& out, size_t reserveBytes = 0);
// The most bytes a w x h PNG (RGB or RGBA, 8 bits) can take as written here, whatever its pixels.
size_t pngSizeBound(int w, int h, bool withAlpha);
// Encodes img into the temporary file, syncs it and renames it over path; on any failure the
// temporary file is removed and an earlier file at path stays as it was. Any thread.
bool finishPendingPng(PendingPng& file, const Image& img, bool withAlpha);
// Closes and removes the temporary file without writing.
void abandonPendingPng(PendingPng& file);

}  // namespace sprig
