// The app's icons, composed from a generated pack's pictures (Icons.cpp).
#pragma once
#include <string>

namespace assetgen {

// Writes the manifest's icons into outDir from the pictures in packDir; 0, or 1 after saying why.
int writeIcons(const std::string& packDir, const std::string& outDir);

}  // namespace assetgen
