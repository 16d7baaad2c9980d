#include "render/HeapTuning.h"

#include <cstdlib>  // brings in the C library's own definitions, __GLIBC__ among them

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sprig {

void keepHeapForGlDriver() {
#if defined(__GLIBC__)
    static bool done = false;
    if (done) return;
    done = true;
    // Fixing the trim threshold also freezes the mmap threshold, which would otherwise grow with
    // the blocks freed; so both are set. Blocks under 32 MB (a frame's bins, a decoded picture)
    // come from the heap, and up to 256 MB of free heap stays mapped for the next frame.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

}  // namespace sprig
