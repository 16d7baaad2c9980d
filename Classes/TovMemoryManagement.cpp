/*
 * Forwards housekeeping requests to the one shared texture cache and keeps nothing itself.
 */
#include "TovMemoryManagement.h"

#include "sprig/Log.h"
#include "sprig/Sprite.h"

using namespace sprig;

void TovMemoryManagement::releaseAllImageCatch() { TextureCache::instance().removeAllTextures(); }

void TovMemoryManagement::releaseUnusedImageCatch() { TextureCache::instance().removeUnusedTextures(); }

void TovMemoryManagement::releaseImageCatchForName(const std::string& name) {
    TextureCache::instance().removeTextureForKey(name);
}

void TovMemoryManagement::fetchImageCatchMemory() {
    // The text goes in as an argument, not as the format, so a percent sign in it prints
    // unchanged.
    for (const std::string& line : TextureCache::instance().describe()) logLine("%s", line.c_str());
}
