#include "ScenePictures.h"

#include "sprig/TextureCache.h"

namespace ScenePictures {

namespace {

// Only the next scene is decoded ahead: the one behind is left to the cache, and anything further
// would hold memory for a scene the player may never reach.
struct Step {
    const char* from;
    const char* to;
};
constexpr Step kRoad[] = {
    {"HelloWorld", "Lvel_screen"}, {"Lvel_screen", "story_view"}, {"story_view", "Playarea1"},
    {"Playarea1", "Playarea2"},    {"Playarea2", "Playarea3"},    {"Playarea3", "Playarea4"},
    {"Playarea4", "give_me_high_five"}, {"give_me_high_five", "Design"},
};

}  // namespace

const char* nextOf(const std::string& scene) {
    for (const Step& s : kRoad)
        if (scene == s.from) return s.to;
    return nullptr;
}

void prefetch(const std::string& scene, int character) {
    std::vector<std::string> names;
    if (character == 0) {
        for (const Row& r : kRows)
            if (scene == r.scene) names.insert(names.end(), r.pictures.begin(), r.pictures.end());
    } else if (const Row* r = rowOf(scene, character)) {
        names = r->pictures;
    }
    if (!names.empty()) sprig::TextureCache::instance().prefetch(names);
}

void prefetchNext(const std::string& scene, int character) {
    if (const char* next = nextOf(scene)) prefetch(next, character);
}

}  // namespace ScenePictures
