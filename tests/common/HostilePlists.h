// Property lists nested as deep as the bytes allow, or expanding far beyond their size, for the
// tests that check such files are refused before the property-list library (which recurses per
// level and makes a node per reference) sees them.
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

// Binary, from its objects already encoded, two-byte references and four-byte offsets; object 0
// is the top one.
inline std::string binaryPlist(const std::vector<std::string>& objects) {
    std::string s = "bplist00";
    auto be = [&](uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) s += char((v >> (8 * i)) & 0xff);
    };
    std::vector<uint32_t> offsets;
    for (const std::string& o : objects) {
        offsets.push_back(uint32_t(s.size()));
        s += o;
    }
    const uint64_t table = s.size();
    for (uint32_t o : offsets) be(o, 4);
    s += std::string(6, '\0');
    s += char(4);  // offset size
    s += char(2);  // reference size
    be(objects.size(), 8);
    be(0, 8);  // the top object
    be(table, 8);
    return s;
}

// An array object of the given two-byte references (at most 14).
inline std::string binaryArray(const std::vector<uint16_t>& refs) {
    std::string o(1, char(0xA0 | refs.size()));
    for (uint16_t r : refs) o += char(r >> 8), o += char(r & 0xff);
    return o;
}

// Binary: each object an array holding two references to the next, the last one empty. A few
// hundred bytes that a conversion making a node per reference expands to 2^levels nodes.
inline std::string sharedBinaryPlist(uint16_t levels) {
    std::vector<std::string> objects;
    for (uint16_t i = 0; i + 1 < levels; ++i)
        objects.push_back(binaryArray({uint16_t(i + 1), uint16_t(i + 1)}));
    objects.push_back(binaryArray({}));
    return binaryPlist(objects);
}

}  // namespace hostile
