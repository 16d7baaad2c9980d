// Heap settings for a process that draws with a software GL driver.
#pragma once

namespace sprig {

// Keeps the C library from handing freed heap memory back to the system: the GL driver frees and
// reallocates tens of megabytes every frame, and returning them makes each frame fault the same
// pages in again. Called before the first GL context is made; later calls do nothing.
void keepHeapForGlDriver();

}  // namespace sprig
