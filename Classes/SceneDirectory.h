// Every scene by the class name of its game layer, for the harness's start scene: a test or a
// soak leg can begin in a scene without walking the road to it. A new scene joins with one line
// in SceneDirectory.cpp.
#pragma once
#include <string>

#include "sprig/Sprig.h"

namespace SceneDirectory {

// A new scene, or null when no scene has that name.
sprig::Scene* create(const std::string& name);
bool has(const std::string& name);
// The known names, comma separated, for messages.
std::string names();

// The scene the game launches into: the title, unless setStart named another (the selected
// character is then set to character first).
void setStart(const std::string& name, int character);
sprig::Scene* launchScene();

}  // namespace SceneDirectory
