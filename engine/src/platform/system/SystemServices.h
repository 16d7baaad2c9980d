// The operating system's process-level services that the core must not call itself: naming
// threads and tuning the C library's heap. The headless and desktop backends use them; a program
// installs the thread naming once at start (installSystemServices).
#pragma once
#include <cstddef>

namespace sprig {

// Gives the core's Platform a way to name its worker threads (pthread_setname_np where the C
// library has it, nothing elsewhere) and to hand freed heap back to the system between scenes
// (malloc_trim). Call before the first worker starts.
void installSystemServices();

// Keeps the C library from handing freed heap memory back to the system: the GL driver frees and
// reallocates tens of megabytes every frame, and returning them makes each frame fault the same
// pages in again. Blocks of kHeapBlockLimit and more (pictures, textures, vertex lists) that the
// free heap cannot hold get mappings of their own instead, returned to the system when freed, and
// threads share at most kHeapArenas arenas. Called before the first GL context is made; later
// calls do nothing.
inline constexpr size_t kHeapBlockLimit = size_t(128) << 10;
// Heap arenas at most: by default every thread that allocates gets one of its own (up to eight a
// core), each reserving 64 MB of address space, and the software GL driver starts a raster thread
// a core. Eight cover the game's threads that allocate much (main, the picture decoder, the clip
// decoders) and a couple of raster threads; a thread past them shares an arena that is free.
inline constexpr int kHeapArenas = 8;
void keepHeapForGlDriver();

}  // namespace sprig
