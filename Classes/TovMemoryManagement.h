// Texture-cache housekeeping.
#pragma once
#include <string>

class TovMemoryManagement {
public:
    // Empties the texture cache; textures still on sprites live on with them.
    static void releaseAllImageCatch();
    // Drops the textures that no node uses.
    static void releaseUnusedImageCatch();
    static void releaseImageCatchForName(const std::string& name);
    // The cached textures and their memory, one log line each, then the total.
    static void fetchImageCatchMemory();
};
