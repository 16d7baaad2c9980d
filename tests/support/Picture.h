// Pictures in scenario tests: a PNG read as 8-bit RGB (screenshots, the saved picture) or written,
// and two pictures compared the way the reference and browser tests judge them.
#pragma once
#include <string>
#include <vector>

namespace scenario {

struct Picture {
    int width = 0, height = 0;
    bool hasAlpha = true;  // the file's own format
    int bitDepth = 0;
    std::vector<unsigned char> rgb;  // top row first, 3 bytes a pixel
    bool empty() const { return rgb.empty(); }
    unsigned char at(int x, int yFromTop, int c) const { return rgb[(size_t(yFromTop) * width + x) * 3 + c]; }
};

// Empty when the file is missing or not a readable PNG.
Picture readPng(const std::string& path);
// Writes an 8-bit RGB PNG (libpng's own choice of filters and zlib level); false on failure.
bool writePng(const std::string& path, const Picture& picture);

// How far apart two pictures of the same size are: the mean difference over every channel of
// every pixel (0..255) and the share of pixels (0..1) whose largest channel difference is more
// than far. Pictures of different sizes are infinitely far apart.
struct PictureDifference {
    double mean = 0;
    double farShare = 0;
    bool sameSize = true;
};
PictureDifference compare(const Picture& a, const Picture& b, int far = 32);
// A picture of where a and b differ: black where they agree, brighter the more they differ.
Picture differencePicture(const Picture& a, const Picture& b);

}  // namespace scenario
