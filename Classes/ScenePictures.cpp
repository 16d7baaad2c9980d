#include "ScenePictures.h"

#include "SceneDirectory.h"
#include "sprig/TextureCache.h"

namespace ScenePictures {

// Only the next scene is decoded ahead: the one behind is left to the cache, and anything further
// would hold memory for a scene the player may never reach.
const char* nextOf(const std::string& scene) { return SceneDirectory::nextOnRoad(scene); }

void prefetch(const std::string& scene, int character) {
    // The series list frame numbers past the last frame the pack draws; the cache passes over
    // names that do not resolve, so they are not looked up here as well.
    const std::vector<std::string> names =
        picturesOf(scene, character, [](const std::string&) { return true; });
    if (!names.empty()) sprig::TextureCache::instance().prefetch(names);
}

void prefetchNext(const std::string& scene, int character) {
    if (const char* next = nextOf(scene)) prefetch(next, character);
}

}  // namespace ScenePictures
