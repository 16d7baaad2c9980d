// Every scene by the class name of its game layer, for the harness's start scene: a test or a
// soak leg can begin in a scene without walking the road to it. A new scene joins with one line
// in SceneDirectory.cpp.
//
// The same table is the road: the scenes a game walks forward through, in their order, from the
// title to the paint scene. The stages' next and previous buttons, the front screens' and the high
// five's way forward and the pictures decoded ahead (ScenePictures) all read it here.
#pragma once
#include <string>

#include "sprig/Sprig.h"

namespace SceneDirectory {

// A new scene, or null when no scene has that name.
sprig::Scene* create(const std::string& name);
bool has(const std::string& name);
// The known names, comma separated, for messages.
std::string names();

// The scene after name on the road, or before it; null at either end or for a scene off the road
// (the band-aid picker on its own).
const char* nextOnRoad(const std::string& name);
const char* previousOnRoad(const std::string& name);
// A new scene of the one after name on the road; null where there is none.
sprig::Scene* createNext(const std::string& name);
sprig::Scene* createPrevious(const std::string& name);

// The scene the game launches into: the title, unless setStart named another (the selected
// character is then set to character first).
void setStart(const std::string& name, int character);
sprig::Scene* launchScene();

}  // namespace SceneDirectory
