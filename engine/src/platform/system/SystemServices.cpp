#include "system/SystemServices.h"

#include <cstdlib>  // brings in the C library's own definitions, __GLIBC__ among them

#if defined(__GLIBC__)
#include <malloc.h>
#include <pthread.h>
#endif

#include "sprig/Platform.h"

namespace sprig {

namespace {

void nameThisThread(const char* name) {
#if defined(__GLIBC__)
    pthread_setname_np(pthread_self(), name);  // at most 15 characters; longer names are refused
#else
    (void)name;
#endif
}

// The trim threshold keepHeapForGlDriver raises keeps freed heap mapped between frames; between
// scenes, where a frame may take a little longer, the free pages of every arena go back.
void releaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

void installSystemServices() {
    Platform::instance().setThreadNamer(&nameThisThread);
    Platform::instance().setHeapReleaser(&releaseFreeHeap);
}

void keepHeapForGlDriver() {
#if defined(__GLIBC__)
    static bool done = false;
    if (done) return;
    done = true;
    // Fixing the trim threshold also freezes the mmap threshold, which would otherwise grow with
    // the blocks freed; so both are set. What the driver frees and takes again every frame is
    // small: its 64 KB blocks of a frame's bins and their data. Those come from the heap, and up
    // to 256 MB of free heap stays mapped for the next frame. Anything larger is a picture: a
    // decoded image, a texture's texels, a target's pixels, a vertex list. Those are made once
    // and live for a scene; each that the free heap cannot hold gets a mapping of its own, which
    // goes back to the system the moment it is freed. Grown on the heap they would leave holes
    // that the frame's small blocks pin, and, decoded on a worker, a free arena of their own,
    // until the next scene change.
    mallopt(M_MMAP_THRESHOLD, int(kHeapBlockLimit));
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_ARENA_MAX, kHeapArenas);
#endif
}

}  // namespace sprig
