// Labels with any font name and any text: names of asset files, system families, paths, junk;
// texts in any script, invalid UTF-8, empty lines. A font that cannot be had is logged and a
// system face stands in. In the second mode the bytes are the font file itself, as a broken or
// truncated asset would be.
//
// Input: byte 0 picks the mode and layout, bytes 1..4 the font size (a float, any bits), then
// mode 0: font name up to the first '\n', the text after it; mode 1: the font file's bytes.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "sprig/FileUtils.h"
#include "sprig/Label.h"

namespace {

const sprig::Size kDimensions[] = {{0, 0}, {120, 0}, {120, 40}, {1, 1}, {0, 30}};
constexpr size_t kMaxText = 400;  // a long label renders in milliseconds; keep inputs that fast

// The asset font the game names, so the asset-file road is open as well as the system one.
void linkAssetFont(const std::string& dir) {
    const char* candidates[] = {"/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Italic.ttf"};
    for (const char* c : candidates)
        if (::access(c, R_OK) == 0 && ::symlink(c, (dir + "/RobotoCondensed-Italic.ttf").c_str()) == 0)
            return;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    linkAssetFont(fuzz::scratchDir());
    sprig::FileUtils::instance().setAssetRoot(fuzz::scratchDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const uint8_t mode = data[0];
    float fontSize;
    std::memcpy(&fontSize, data + 1, sizeof fontSize);
    data += 5;
    size -= 5;

    std::string font, text;
    if (mode & 1) {
        FUZZ_CHECK(fuzz::writeFile(fuzz::scratchDir() + "/fuzz.ttf", data, size));
        // Faces are cached by name: forget the last input's face and its report.
        sprig::Label::purgeLabelCache();
        sprig::EventLog::instance().resetAssetReports();
        font = "fuzz.ttf";
        text = "Mellow\n?";  // Latin only: the CJK fallback face would reload each time
    } else {
        const auto* nl = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
        const size_t nameLen = nl ? size_t(nl - data) : size;
        font.assign(reinterpret_cast<const char*>(data), nameLen);
        if (nl) text.assign(reinterpret_cast<const char*>(nl + 1), std::min(kMaxText, size - nameLen - 1));
    }
    // Odd sizes (NaN, infinities, zero, negatives) as they come; large ones only for short
    // texts, since a page of text at a thousand points takes a second to rasterise.
    if (std::isfinite(fontSize) && fontSize > 64 && text.size() > 3) fontSize = 64;
    const sprig::Size dims = kDimensions[(mode >> 1) % std::size(kDimensions)];
    const auto align = sprig::TextAlignment((mode >> 4) % 3);
    const auto vAlign = sprig::VerticalTextAlignment((mode >> 6) % 3);

    sprig::RefPtr<sprig::Label> label = sprig::Label::create(text, font, fontSize, dims, align, vAlign);
    FUZZ_CHECK(label);
    const sprig::Size s = label->contentSize();
    FUZZ_CHECK(std::isfinite(s.width) && std::isfinite(s.height) && s.width >= 0 && s.height >= 0);
    FUZZ_CHECK(label->lineCount() >= 0);
    // A second text through the same face, as a counter label changes its digits.
    label->setString(text + "1");
    sprig::AutoreleasePool::instance().drain();
    // The cache grows with every family name tried; start afresh now and then to bound memory.
    static int runs = 0;
    if (++runs % 256 == 0) sprig::Label::purgeLabelCache();
    return 0;
}
