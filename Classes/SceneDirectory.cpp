/*
 * Maps scene names to the functions that build them and picks the scene the game launches into.
 * setStart only stores its choice; launchScene acts on it later, so setStart must be called first
 * to have an effect.
 */
#include "SceneDirectory.h"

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
};

// Names are matched exactly, case included, and the row order is the order names() lists them in.
const Entry kScenes[] = {
    {"HelloWorld", &HelloWorld::scene},
    {"Lvel_screen", &Lvel_screen::scene},
    {"story_view", &story_view::scene},
    {"Playarea1", &Playarea1::scene},
    {"Playarea2", &Playarea2::scene},
    {"Playarea3", &Playarea3::scene},
    {"BandaidGlobalView", &BandaidGlobalView::scene},  // the picker alone; in play stage 3 lays it
    {"Playarea4", &Playarea4::scene},
    {"give_me_high_five", &give_me_high_five::scene},
    {"Design", &Design::scene},
};

std::string s_start;
int s_character = 1;

}  // namespace

namespace SceneDirectory {

sprig::Scene* create(const std::string& name) {
    for (const Entry& e : kScenes)
        if (name == e.name) return e.make();
    return nullptr;
}

// Answers without building the scene, unlike create.
bool has(const std::string& name) {
    for (const Entry& e : kScenes)
        if (name == e.name) return true;
    return false;
}

std::string names() {
    std::string out;
    for (const Entry& e : kScenes) out += (out.empty() ? "" : ", ") + std::string(e.name);
    return out;
}

// The name is not checked here; an unknown one shows up only as the title scene at launch.
void setStart(const std::string& name, int character) {
    s_start = name;
    s_character = character;
}

sprig::Scene* launchScene() {
    if (s_start.empty()) return HelloWorld::scene();
    // Set before create, so the scene is built with this character already selected. It stays set
    // even when the name is unknown and the title opens instead.
    var_select_char = s_character;
    if (sprig::Scene* s = create(s_start)) return s;
    return HelloWorld::scene();
}

}  // namespace SceneDirectory
