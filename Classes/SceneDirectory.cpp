/*
 * Finds scenes by name in one fixed table and builds them through the function stored beside each
 * name. Lookup by name scans the whole table, while stepping forward or back goes through
 * alongRoad, which passes over entries marked off the road. The launch choice sits in two
 * file-level variables that setStart fills and launchScene reads, so setStart has to run first to
 * have an effect.
 */
#include "SceneDirectory.h"

#include <iterator>

#include "AppDelegate.h"
#include "BandaidGlobalView.h"
#include "Design.h"
#include "HelloWorld.h"
#include "Lvel_screen.h"
#include "Playarea1.h"
#include "Playarea2.h"
#include "Playarea3.h"
#include "Playarea4.h"
#include "give_me_high_five.h"
#include "story_view.h"

namespace {

struct Entry {
    const char* name;
    sprig::Scene* (*make)();
    // An entry that gives only a name and a function is on the road.
    bool onRoad = true;
};

// In the road's order; scenes off the road sit anywhere.
const Entry kScenes[] = {
    {"HelloWorld", &HelloWorld::scene},
    {"Lvel_screen", &Lvel_screen::scene},
    {"story_view", &story_view::scene},
    {"Playarea1", &Playarea1::scene},
    {"Playarea2", &Playarea2::scene},
    {"Playarea3", &Playarea3::scene},
    {"BandaidGlobalView", &BandaidGlobalView::scene, false},  // the picker alone; in play stage 3 lays it
    {"Playarea4", &Playarea4::scene},
    {"give_me_high_five", &give_me_high_five::scene},
    {"Design", &Design::scene},
};

// The road's entry step places from name (+1 forward, -1 back), or null.
const Entry* alongRoad(const std::string& name, int step) {
    const int count = int(std::size(kScenes));
    for (int i = 0; i < count; ++i) {
        if (name != kScenes[i].name || !kScenes[i].onRoad) continue;
        // From Playarea3 with step 1, j first meets BandaidGlobalView, which is off the road, and
        // moves on to Playarea4.
        for (int j = i + step; j >= 0 && j < count; j += step)
            if (kScenes[j].onRoad) return &kScenes[j];
        return nullptr;
    }
    return nullptr;
}

std::string s_start;
int s_character = 1;

}  // namespace

namespace SceneDirectory {

sprig::Scene* create(const std::string& name) {
    for (const Entry& e : kScenes)
        if (name == e.name) return e.make();
    return nullptr;
}

bool has(const std::string& name) {
    for (const Entry& e : kScenes)
        if (name == e.name) return true;
    return false;
}

std::string names() {
    std::string out;
    // The separator is skipped while out is still empty, so the list has no leading comma.
    for (const Entry& e : kScenes) out += (out.empty() ? "" : ", ") + std::string(e.name);
    return out;
}

const char* nextOnRoad(const std::string& name) {
    const Entry* e = alongRoad(name, 1);
    return e ? e->name : nullptr;
}

const char* previousOnRoad(const std::string& name) {
    const Entry* e = alongRoad(name, -1);
    return e ? e->name : nullptr;
}

sprig::Scene* createNext(const std::string& name) {
    const Entry* e = alongRoad(name, 1);
    return e ? e->make() : nullptr;
}

sprig::Scene* createPrevious(const std::string& name) {
    const Entry* e = alongRoad(name, -1);
    return e ? e->make() : nullptr;
}

void setStart(const std::string& name, int character) {
    s_start = name;
    s_character = character;
}

sprig::Scene* launchScene() {
    if (s_start.empty()) return HelloWorld::scene();
    // Set before create() runs, so code that builds the scene already sees the chosen character.
    var_select_char = s_character;
    if (sprig::Scene* s = create(s_start)) return s;
    // An unknown start name falls back to the title, but the character stays changed.
    return HelloWorld::scene();
}

}  // namespace SceneDirectory
