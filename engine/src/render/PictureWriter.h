// Pictures written to files off the main thread: the encode, sync and rename run on a worker,
// and whoever needs the picture before the file is complete takes it from memory.
#pragma once
#include <string>

#include "sprig/Texture.h"

namespace sprig {

class PictureWriter {
public:
    static PictureWriter& instance();
    ~PictureWriter();

    // Starts writing img (premultiplied, as drawn) to path as RGB or RGBA, atomically as
    // Image::savePng does. False, with nothing started, when the temporary file cannot be made.
    // The picture as the file will decode is kept for take() until the next start for that path.
    bool start(const std::string& path, Image img, bool withAlpha);
    // Waits for every write started; each one that failed is logged as a "save PATH failed"
    // event. True when none failed. Main thread.
    bool finish();
    // The picture last started for path, exactly as its file decodes, handed over once. False
    // when none is kept for path.
    bool take(const std::string& path, Image& out);
    // Writes still running or not yet finished.
    bool busy() const;

private:
    PictureWriter();
    struct State;
    State* m_state;
};

}  // namespace sprig
