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
    {"HelloWorld", "Lvel_screen"},      {"Lvel_screen", "story_view"},   {"story_view", "Playarea1"},
    {"Playarea1", "Playarea2"},         {"Playarea2", "Playarea3"},      {"Playarea3", "Playarea4"},
    {"Playarea4", "give_me_high_five"}, {"give_me_high_five", "Design"},
};

}  // namespace

const char* nextOf(const std::string& scene) {
    for (const Step& s : kRoad)
        if (scene == s.from) return s.to;
    return nullptr;
}

void prefetch(const std::string& scene, int character) {
    // The series list frame numbers past the last frame the pack draws; the cache passes over
    // names that do not resolve, so they are not looked up here as well.
    const std::vector<std::string> names = picturesOf(scene, character, [](const std::string&) { return true; });
    if (!names.empty()) sprig::TextureCache::instance().prefetch(names);
}

void prefetchNext(const std::string& scene, int character) {
    if (const char* next = nextOf(scene)) prefetch(next, character);
}

}  // namespace ScenePictures
