// Reading particle-designer property lists, and the embedded texture some of them carry.
#include <plist/plist.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "particles/ParticleTexture.h"
#include "sprig/Particles.h"

namespace sprig {

namespace {

// Decompressed embedded textures larger than this are refused: a broken file must not make the
// game allocate without bound.
constexpr size_t kMaxInflated = 32u << 20;
// A file may ask for any number of particles; more than this is taken as this many.
constexpr int kMaxParticlesCap = 100000;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The dictionary's values by lower-cased key: tools disagree on the case of some keys
// ("finishParticleSizeVariance" / "FinishParticleSizeVariance").
class Dict {
public:
    explicit Dict(plist_t dict) : m_dict(dict) {}

    // Keys are looked up, never walked: libplist aborts when it hands out a key that holds a NUL,
    // which a damaged binary file can have. Exporters differ in the case of the first letter, and
    // some write keys in lower case.
    plist_t find(const char* key) const {
        if (plist_t v = plist_dict_get_item(m_dict, key)) return v;
        std::string capital = key;
        if (!capital.empty()) capital[0] = char(std::toupper(static_cast<unsigned char>(capital[0])));
        if (plist_t v = plist_dict_get_item(m_dict, capital.c_str())) return v;
        return plist_dict_get_item(m_dict, lower(key).c_str());
    }

    // Numbers may be stored as reals, integers, booleans or strings; anything else, or a value
    // that is not finite, reads as def.
    float number(const char* key, float def = 0) const {
        plist_t v = find(key);
        if (!v) return def;
        double d = def;
        switch (plist_get_node_type(v)) {
            case PLIST_REAL:
                plist_get_real_val(v, &d);
                break;
            case PLIST_UINT: {
                uint64_t u = 0;
                plist_get_uint_val(v, &u);
                d = double(int64_t(u));  // negative integers are stored two's-complement
                break;
            }
            case PLIST_BOOLEAN: {
                uint8_t b = 0;
                plist_get_bool_val(v, &b);
                d = b ? 1 : 0;
                break;
            }
            case PLIST_STRING: {
                std::string s = string(key);
                char* end = nullptr;
                double parsed = std::strtod(s.c_str(), &end);
                if (end != s.c_str()) d = parsed;
                break;
            }
            default:
                break;
        }
        if (!std::isfinite(d) || std::fabs(d) > 1e9) return def;
        return float(d);
    }

    // First key present wins (older files use shorter names for some variances).
    float number2(const char* key, const char* alt, float def = 0) const {
        return find(key) ? number(key, def) : number(alt, def);
    }

    std::string string(const char* key) const {
        plist_t v = find(key);
        if (!v || plist_get_node_type(v) != PLIST_STRING) return {};
        // Pointer and length: the copying getter asserts (aborts) on a NUL inside the string.
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(v, &len);
        return s ? std::string(s, ::strnlen(s, size_t(len))) : std::string();
    }

    Color4F color(const char* prefix) const {
        std::string p = prefix;
        return {number((p + "Red").c_str()), number((p + "Green").c_str()), number((p + "Blue").c_str()),
                number((p + "Alpha").c_str())};
    }

private:
    plist_t m_dict;
};

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

}  // namespace

bool decodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char c : text) {
        if (std::isspace(c)) continue;
        if (c == '=') break;
        int v = base64Value(c);
        if (v < 0) return false;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    return !out.empty();
}

bool inflateAny(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    out.clear();
    z_stream s{};
    // 15 + 32: accept both gzip and zlib headers.
    if (inflateInit2(&s, 15 + 32) != Z_OK) return false;
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = uInt(in.size());
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        s.next_out = chunk;
        s.avail_out = sizeof chunk;
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - s.avail_out));
        if (out.size() > kMaxInflated) {
            rc = Z_MEM_ERROR;
            break;
        }
        if (rc == Z_OK && s.avail_in == 0 && s.avail_out != 0) break;  // truncated stream
    }
    inflateEnd(&s);
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

bool decodeTextureImageData(const std::string& base64, Image& out) {
    std::vector<uint8_t> packed;
    if (!decodeBase64(base64, packed)) return false;
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (packed.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, packed.begin()))
        return out.loadPngFromMemory(packed.data(), packed.size());
    std::vector<uint8_t> png;
    if (!inflateAny(packed, png)) return false;
    return out.loadPngFromMemory(png.data(), png.size());
}

namespace {

uint64_t bigEndian(const char* p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// Elements inside one another, counted over the tags (conservatively: a tag that is not a
// container still counts while it is open). Comments, declarations and CDATA are skipped.
int xmlNesting(const std::string& s) {
    int depth = 0, deepest = 0;
    size_t i = 0;
    while ((i = s.find('<', i)) != std::string::npos) {
        if (s.compare(i, 4, "<!--") == 0) {
            i = s.find("-->", i + 4);
        } else if (s.compare(i, 9, "<![CDATA[") == 0) {
            i = s.find("]]>", i + 9);
        } else if (i + 1 < s.size() && (s[i + 1] == '?' || s[i + 1] == '!')) {
            i = s.find('>', i + 2);
        } else if (i + 1 < s.size() && s[i + 1] == '/') {
            depth = std::max(0, depth - 1);
            i = s.find('>', i + 2);
        } else {
            size_t end = s.find('>', i + 1);
            if (end == std::string::npos) break;
            if (s[end - 1] != '/') deepest = std::max(deepest, ++depth);
            i = end;
        }
        if (i == std::string::npos) break;
        ++i;
    }
    return deepest;
}

// The nodes libplist would build from a binary property list, counted without building them.
// The library makes a node afresh for every reference, so objects that share their children (each
// array holding the next one twice) expand to 2^levels nodes from a few hundred bytes. Objects are
// walked once each (their expanded sizes are added up, children first), so the count costs no
// more than the file's references. Returns past kMaxNodes once it passes it; false for a file
// whose references go round in a circle, which no conversion can finish.
bool binaryNodeCount(const std::string& data, uint64_t objects, uint64_t& nodes) {
    const size_t size = data.size();
    const int offsetSize = static_cast<unsigned char>(data[size - 26]);
    const int refSize = static_cast<unsigned char>(data[size - 25]);
    const uint64_t top = bigEndian(data.data() + size - 16, 8);
    const uint64_t table = bigEndian(data.data() + size - 8, 8);
    nodes = 0;
    // A trailer the library rejects anyway is left for it to reject.
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || top >= objects ||
        table > size - 32 || objects > (size - 32 - table) / uint64_t(offsetSize))
        return true;
    const uint64_t cap = ParticleConfig::kMaxNodes + 1;

    // The references an object holds: arrays and sets their members, dictionaries keys and values.
    auto children = [&](uint64_t obj, size_t& first, uint64_t& count) {
        count = 0;
        const uint64_t at = bigEndian(data.data() + table + obj * uint64_t(offsetSize), offsetSize);
        if (at >= table) return;
        const unsigned char marker = static_cast<unsigned char>(data[at]);
        const int kind = marker >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) return;
        uint64_t n = marker & 0x0F;
        size_t pos = size_t(at) + 1;
        if (n == 0x0F) {  // the count follows as an integer object
            if (pos >= table) return;
            const unsigned char intMarker = static_cast<unsigned char>(data[pos]);
            const int bytes = 1 << (intMarker & 0x0F);
            if ((intMarker >> 4) != 0x1 || bytes > 8 || pos + 1 + size_t(bytes) > table) return;
            n = bigEndian(data.data() + pos + 1, bytes);
            pos += 1 + size_t(bytes);
        }
        if (kind == 0xD) n = n > UINT64_MAX / 2 ? UINT64_MAX : n * 2;
        if (n > (table - pos) / uint64_t(refSize)) return;  // runs past the objects: the library refuses it
        first = pos;
        count = n;
    };

    enum : uint8_t { kUnseen, kOpen, kDone };
    std::vector<uint8_t> state(size_t(objects), kUnseen);
    std::vector<uint64_t> expanded(size_t(objects), 0);
    struct Frame {
        uint64_t obj;
        size_t first;
        uint64_t count, next;
    };
    std::vector<Frame> stack;
    auto open = [&](uint64_t obj) {
        Frame f{obj, 0, 0, 0};
        children(obj, f.first, f.count);
        state[size_t(obj)] = kOpen;
        expanded[size_t(obj)] = 1;
        stack.push_back(f);
    };
    open(top);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.count) {
            state[size_t(f.obj)] = kDone;
            const uint64_t n = expanded[size_t(f.obj)];
            stack.pop_back();
            if (stack.empty())
                nodes = n;
            else
                expanded[size_t(stack.back().obj)] = std::min(cap, expanded[size_t(stack.back().obj)] + n);
            continue;
        }
        const uint64_t child = bigEndian(data.data() + f.first + size_t(f.next) * size_t(refSize), refSize);
        ++f.next;
        if (child >= objects) continue;  // a dangling reference: the library refuses it
        if (state[size_t(child)] == kOpen) return false;
        if (state[size_t(child)] == kDone) {
            expanded[size_t(f.obj)] = std::min(cap, expanded[size_t(f.obj)] + expanded[size_t(child)]);
            continue;
        }
        open(child);
    }
    return true;
}

// Whether the bytes are within what a particle file can be; why says how they are not.
bool withinLimits(const std::string& data, std::string& why) {
    if (data.size() > ParticleConfig::kMaxFileBytes) {
        why = "larger than " + std::to_string(ParticleConfig::kMaxFileBytes) + " bytes";
        return false;
    }
    // Exactly the signature the library takes as binary; anything else goes to its XML reader.
    if (data.compare(0, 8, "bplist00") == 0) {
        // The trailer's object count bounds how deep the objects can nest.
        if (data.size() < 8 + 32) {
            why = "a binary property list cut short";
            return false;
        }
        const uint64_t objects = bigEndian(data.data() + data.size() - 24, 8);
        if (objects > ParticleConfig::kMaxObjects) {
            why = "a binary property list of " + std::to_string(objects) + " objects";
            return false;
        }
        uint64_t nodes = 0;
        if (!binaryNodeCount(data, objects, nodes)) {
            why = "a binary property list whose objects refer to themselves";
            return false;
        }
        if (nodes > ParticleConfig::kMaxNodes) {
            why = "a binary property list expanding to more than " +
                  std::to_string(ParticleConfig::kMaxNodes) + " nodes";
            return false;
        }
        return true;
    }
    const int nesting = xmlNesting(data);
    if (nesting > ParticleConfig::kMaxNesting) {
        why = "nested " + std::to_string(nesting) + " levels deep";
        return false;
    }
    return true;
}

}  // namespace

bool ParticleConfig::parse(const std::string& data, ParticleConfig& out, std::string* whyOut) {
    if (data.empty()) return false;
    std::string why;
    if (!withinLimits(data, why)) {
        if (whyOut) *whyOut = why;
        return false;
    }
    plist_t root = nullptr;
    plist_from_memory(data.data(), uint32_t(data.size()), &root);
    if (!root) return false;
    if (plist_get_node_type(root) != PLIST_DICT) {
        plist_free(root);
        return false;
    }
    const Dict d(root);
    // A dictionary without the one key every emitter needs is some other property list.
    if (!d.find("maxParticles")) {
        plist_free(root);
        return false;
    }

    ParticleConfig c;
    c.maxParticles = int(std::clamp(d.number("maxParticles"), 0.0f, float(kMaxParticlesCap)));
    c.duration = d.number("duration", kDurationInfinity);
    if (c.duration < 0) c.duration = kDurationInfinity;
    c.emissionRate = std::max(0.0f, d.number("emissionRate"));
    c.life = d.number("particleLifespan");
    c.lifeVar = d.number("particleLifespanVariance");
    c.angle = d.number("angle");
    c.angleVar = d.number("angleVariance");
    c.sourcePosition = {d.number("sourcePositionx"), d.number("sourcePositiony")};
    c.sourcePositionVar = {d.number("sourcePositionVariancex"), d.number("sourcePositionVariancey")};
    c.startColor = d.color("startColor");
    c.startColorVar = d.color("startColorVariance");
    c.endColor = d.color("finishColor");
    c.endColorVar = d.color("finishColorVariance");
    c.startSize = d.number("startParticleSize");
    c.startSizeVar = d.number("startParticleSizeVariance");
    c.endSize = d.number("finishParticleSize", kSizeSameAsStart);
    c.endSizeVar = d.number("finishParticleSizeVariance");
    c.startSpin = d.number("rotationStart");
    c.startSpinVar = d.number("rotationStartVariance");
    c.endSpin = d.number("rotationEnd");
    c.endSpinVar = d.number("rotationEndVariance");
    // A negative factor has no unsigned value (the conversion would be undefined): read it as 0.
    if (d.find("blendFuncSource")) c.blend.src = uint32_t(std::max(0.0f, d.number("blendFuncSource")));
    if (d.find("blendFuncDestination"))
        c.blend.dst = uint32_t(std::max(0.0f, d.number("blendFuncDestination")));
    c.mode = d.number("emitterType") == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    c.gravity = {d.number("gravityx"), d.number("gravityy")};
    c.speed = d.number("speed");
    c.speedVar = d.number("speedVariance");
    c.radialAccel = d.number("radialAcceleration");
    c.radialAccelVar = d.number2("radialAccelVariance", "radialAccelerationVariance");
    c.tangentialAccel = d.number("tangentialAcceleration");
    c.tangentialAccelVar = d.number2("tangentialAccelVariance", "tangentialAccelerationVariance");
    c.maxRadius = d.number("maxRadius");
    c.maxRadiusVar = d.number("maxRadiusVariance");
    c.minRadius = d.number("minRadius");
    c.minRadiusVar = d.number("minRadiusVariance");
    c.rotatePerSecond = d.number("rotatePerSecond");
    c.rotatePerSecondVar = d.number("rotatePerSecondVariance");
    c.textureFileName = d.string("textureFileName");
    c.textureImageData = d.string("textureImageData");
    plist_free(root);
    out = std::move(c);
    return true;
}

}  // namespace sprig
