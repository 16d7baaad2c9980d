/*
 * Appends the picture's name directly to the writable folder's path, adding no separator between
 * them.
 */
#include "SavedPicture.h"

#include "sprig/Sprig.h"

namespace SavedPicture {

std::string path() { return sprig::FileUtils::instance().writablePath() + kName; }

}  // namespace SavedPicture
