// The saved picture: the photograph the high-five scene takes of the treated character and the
// paint scene paints over. Its name is the one place the file is named; the header uses the
// standard library only, so that tests can read the name too.
#pragma once
#include <string>

namespace SavedPicture {

inline constexpr const char* kName = "Image_Save.png";

// The file in the writable folder.
std::string path();

}  // namespace SavedPicture
