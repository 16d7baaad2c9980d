#include "ScenePictures.h"

#include <algorithm>
#include <iterator>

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

void forgetOtherCharacters(const std::string& scene, int character) {
    auto all = [](const std::string&) { return true; };
    const std::vector<std::string> every = picturesOf(scene, 0, all),
                                   mine = picturesOf(scene, character, all);
    std::vector<std::string> others;  // both lists are sorted
    std::set_difference(every.begin(), every.end(), mine.begin(), mine.end(), std::back_inserter(others));
    if (!others.empty()) sprig::TextureCache::instance().forgetPrefetched(others);
}

}  // namespace ScenePictures
