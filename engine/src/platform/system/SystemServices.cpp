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
    // the blocks freed; so both are set. Blocks under 32 MB (a frame's bins, a decoded picture)
    // come from the heap, and up to 256 MB of free heap stays mapped for the next frame.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

}  // namespace sprig
