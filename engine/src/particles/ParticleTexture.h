// Decoding of the texture that particle files may embed: base64 text of a gzip-compressed PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sprig/Texture.h"

namespace sprig {

// Skips whitespace; accepts the standard and the URL-safe alphabet. False on any other character.
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out);
// gzip or zlib stream; false when truncated, corrupt or unreasonably large.
bool inflateAny(const std::vector<uint8_t>& in, std::vector<uint8_t>& out);
// base64 → (gzip → ) PNG → premultiplied image. A PNG stored without compression is accepted too.
bool decodeTextureImageData(const std::string& base64, Image& out);

}  // namespace sprig
