// Property lists nested as deep as the bytes allow, for the tests that check such files are
// refused before the property-list library (which recurses per level) sees them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

// XML: levels nested arrays under a particle file's first key.
inline std::string deepXmlPlist(int levels) {
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key>";
    for (int i = 0; i < levels; ++i) s += "<array>";
    for (int i = 0; i < levels; ++i) s += "</array>";
    return s + "</dict></plist>";
}

// Binary: each object an array holding the next; the last one empty.
inline std::string deepBinaryPlist(uint32_t levels) {
    std::string s = "bplist00";
    std::vector<uint32_t> offsets;
    auto be = [&](uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) s += char((v >> (8 * i)) & 0xff);
    };
    for (uint32_t i = 0; i < levels; ++i) {
        offsets.push_back(uint32_t(s.size()));
        s += char(i + 1 < levels ? 0xA1 : 0xA0);
        if (i + 1 < levels) be(i + 1, 4);
    }
    const uint64_t table = s.size();
    for (uint32_t o : offsets) be(o, 4);
    s += std::string(6, '\0');
    s += char(4);  // offset size
    s += char(4);  // reference size
    be(levels, 8);
    be(0, 8);  // the top object
    be(table, 8);
    return s;
}

}  // namespace hostile
