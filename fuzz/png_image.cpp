// Image files as they come from an asset pack, a download or a broken disk: any bytes must
// decode to a well-formed image or fail cleanly. What decodes must survive the trip back
// through the encoder (the saved picture takes that road) with its size intact.
#include <string>

#include "FuzzSupport.h"
#include "sprig/Texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sprig::Image img;
    const bool ok = img.loadPngFromMemory(data, size);
    if (!ok) {
        FUZZ_CHECK(img.width == 0 && img.height == 0 && img.rgba.empty());
        return 0;
    }
    FUZZ_CHECK(img.width > 0 && img.height > 0);
    FUZZ_CHECK(img.rgba.size() == size_t(img.width) * size_t(img.height) * 4);
    FUZZ_CHECK(img.premultiplied);
    // Premultiplied: no channel above its alpha.
    for (size_t i = 0; i < img.rgba.size(); i += 4)
        FUZZ_CHECK(img.rgba[i] <= img.rgba[i + 3] && img.rgba[i + 1] <= img.rgba[i + 3] &&
                   img.rgba[i + 2] <= img.rgba[i + 3]);

    // Small pictures only: the round trip writes a file.
    if (size_t(img.width) * size_t(img.height) <= 64 * 64) {
        const std::string path = fuzz::scratchDir() + "/round.png";
        FUZZ_CHECK(img.savePng(path, true));
        sprig::Image back;
        FUZZ_CHECK(back.loadPng(path));
        FUZZ_CHECK(back.width == img.width && back.height == img.height);
    }
    // The engine's own holder of pixels takes any decoded image.
    sprig::RefPtr<sprig::Texture> tex = sprig::Texture::create(std::move(img), "fuzz");
    FUZZ_CHECK(tex->pixelsWide() > 0);
    sprig::AutoreleasePool::instance().drain();
    return 0;
}
