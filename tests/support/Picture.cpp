/*
 * Moves pictures between PNG files and packed RGB bytes through libpng's simplified API, and
 * measures how two of them differ. Failure travels in the results: a file that can't be read gives
 * a picture without bytes, which compare scores as infinitely far and differencePicture answers
 * with another empty one.
 */
#include "Picture.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace scenario {

Picture readPng(const std::string& path) {
    Picture pic;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return pic;
    pic.width = int(img.width);
    pic.height = int(img.height);
    pic.hasAlpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    pic.bitDepth = (img.format & PNG_FORMAT_FLAG_LINEAR) ? 16 : 8;
    // The file's own format must be noted before this overwrites it; PNG_IMAGE_SIZE depends on the
    // new value.
    img.format = PNG_FORMAT_RGB;
    pic.rgb.resize(PNG_IMAGE_SIZE(img));
    // With no background given, libpng composites transparency onto the buffer, which resize
    // zeroed, so onto black.
    if (!png_image_finish_read(&img, nullptr, pic.rgb.data(), 0, nullptr)) {
        png_image_free(&img);
        pic.rgb.clear();
    }
    return pic;
}

bool writePng(const std::string& path, const Picture& picture) {
    // libpng trusts the dimensions, so a shorter buffer would be read past its end.
    if (picture.empty() || picture.rgb.size() != size_t(picture.width) * size_t(picture.height) * 3)
        return false;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(picture.width);
    img.height = png_uint_32(picture.height);
    img.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&img, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

PictureDifference compare(const Picture& a, const Picture& b, int far) {
    PictureDifference d;
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() || a.empty()) {
        d.sameSize = false;
        d.mean = d.farShare = std::numeric_limits<double>::infinity();
        return d;
    }
    double sum = 0;
    size_t farPixels = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int diff = std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
            sum += diff;
            most = std::max(most, diff);
        }
        // Strictly more: with far 32, channel differences 10, 40, 0 add 50 to sum and count one
        // pixel.
        farPixels += most > far;
    }
    d.mean = sum / double(a.rgb.size());
    d.farShare = double(farPixels) / double(a.rgb.size() / 3);
    return d;
}

Picture differencePicture(const Picture& a, const Picture& b) {
    Picture d;
    if (a.rgb.size() != b.rgb.size() || a.empty()) return d;
    d.width = a.width;
    d.height = a.height;
    d.hasAlpha = false;
    d.bitDepth = 8;
    d.rgb.resize(a.rgb.size());
    // Fourfold gain makes small differences visible: 10 shows as 40, and 64 or more saturates at
    // 255.
    for (size_t i = 0; i < a.rgb.size(); ++i)
        d.rgb[i] = static_cast<unsigned char>(std::min(255, 4 * std::abs(int(a.rgb[i]) - int(b.rgb[i]))));
    return d;
}

}  // namespace scenario
