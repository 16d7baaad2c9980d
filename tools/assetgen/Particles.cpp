/*
 * Turns an emitter description into a property-list text and paints the white textures that such
 * emitters show. The text path starts in particlePlist, which formats the fields into a sorted
 * map, sends the texture's PNG bytes through gzipBytes and then base64, and writes the map out as
 * XML. The texture painter runs apart from that path: it draws into the image context it is given,
 * and its picture meets the text path just as finished PNG bytes. No state is kept between calls.
 */
#include "Particles.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "Painters.h"

namespace assetgen {

// Compresses in a single deflate call and throws std::runtime_error if zlib refuses. Empty input
// still yields a valid gzip stream, made of header and trailer.
std::string gzipBytes(const std::string& data) {
    z_stream zs{};
    // windowBits 15 + 16 asks zlib for a gzip wrapper; its header carries no time stamp.
    if (deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // The one call below must also write the trailer, so the buffer is sized for the worst case up
    // front.
    std::string out(deflateBound(&zs, uLong(data.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    int rc = deflate(&zs, Z_FINISH);
    // Freed before the result is checked, so the throw leaks nothing; total_out is a plain field
    // of zs and stays readable.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip deflate failed");
    out.resize(zs.total_out);
    return out;
}

// Packs three bytes into 24 bits and cuts them into four 6-bit table indexes. "Man" is 0x4D616E,
// giving 19, 22, 5, 46 and so "TWFu".
std::string base64(const std::string& data) {
    static const char* tbl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 because size() - 2 would wrap round for inputs shorter than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        // Without the uint8_t casts a signed char of 0x80 or more would sign-extend and overwrite
        // its neighbours' bits.
        uint32_t v = (uint8_t(data[i]) << 16) | (uint8_t(data[i + 1]) << 8) | uint8_t(data[i + 2]);
        out += tbl[(v >> 18) & 63];
        out += tbl[(v >> 12) & 63];
        out += tbl[(v >> 6) & 63];
        out += tbl[v & 63];
    }
    // One byte left gives two characters and "==", two give three and "=". "M" becomes "TQ==".
    if (i < data.size()) {
        uint32_t v = uint8_t(data[i]) << 16;
        if (i + 1 < data.size()) v |= uint8_t(data[i + 1]) << 8;
        out += tbl[(v >> 18) & 63];
        out += tbl[(v >> 12) & 63];
        out += i + 1 < data.size() ? tbl[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string particlePlist(const Emitter& e, const std::string& texturePng) {
    // Keys in sorted order, as the designer tools write them.
    std::map<std::string, std::string> kv;
    // Values within 1e-9 of a whole number print without decimals: 60 gives 60, 0.3 gives 0.3.
    auto real = [&](const char* k, double v) {
        char buf[64];
        if (std::abs(v - std::round(v)) < 1e-9)
            std::snprintf(buf, sizeof buf, "<real>%.0f</real>", v);
        else
            std::snprintf(buf, sizeof buf, "<real>%.6g</real>", v);
        kv[k] = buf;
    };
    auto integer = [&](const char* k, int v) { kv[k] = "<integer>" + std::to_string(v) + "</integer>"; };
    auto str = [&](const char* k, const std::string& v) { kv[k] = "<string>" + v + "</string>"; };
    integer("maxParticles", e.maxParticles);
    real("duration", e.duration);
    real("particleLifespan", e.lifespan);
    real("particleLifespanVariance", e.lifespanVar);
    real("angle", e.angle);
    real("angleVariance", e.angleVar);
    real("speed", e.speed);
    real("speedVariance", e.speedVar);
    real("gravityx", e.gravityX);
    real("gravityy", e.gravityY);
    real("radialAcceleration", e.radialAccel);
    real("radialAccelVariance", e.radialAccelVar);
    real("tangentialAcceleration", e.tangentialAccel);
    real("tangentialAccelVariance", e.tangentialAccelVar);
    real("startColorRed", e.start.r);
    real("startColorGreen", e.start.g);
    real("startColorBlue", e.start.b);
    real("startColorAlpha", e.start.a);
    real("startColorVarianceRed", e.startVar.r);
    real("startColorVarianceGreen", e.startVar.g);
    real("startColorVarianceBlue", e.startVar.b);
    real("startColorVarianceAlpha", e.startVar.a);
    real("finishColorRed", e.finish.r);
    real("finishColorGreen", e.finish.g);
    real("finishColorBlue", e.finish.b);
    real("finishColorAlpha", e.finish.a);
    real("finishColorVarianceRed", e.finishVar.r);
    real("finishColorVarianceGreen", e.finishVar.g);
    real("finishColorVarianceBlue", e.finishVar.b);
    real("finishColorVarianceAlpha", e.finishVar.a);
    real("startParticleSize", e.startSize);
    real("startParticleSizeVariance", e.startSizeVar);
    real("finishParticleSize", e.finishSize);
    real("finishParticleSizeVariance", e.finishSizeVar);
    real("rotationStart", e.rotationStart);
    real("rotationStartVariance", e.rotationStartVar);
    real("rotationEnd", e.rotationEnd);
    real("rotationEndVariance", e.rotationEndVar);
    real("sourcePositionx", e.sourceX);
    real("sourcePositiony", e.sourceY);
    real("sourcePositionVariancex", e.sourceVarX);
    real("sourcePositionVariancey", e.sourceVarY);
    real("maxRadius", e.maxRadius);
    real("maxRadiusVariance", e.maxRadiusVar);
    real("minRadius", e.minRadius);
    real("rotatePerSecond", e.rotatePerSecond);
    real("rotatePerSecondVariance", e.rotatePerSecondVar);
    integer("blendFuncSource", e.blendSrc);
    integer("blendFuncDestination", e.blendDst);
    integer("emitterType", e.emitterType);
    str("textureFileName", e.texture);
    // Compression has to come before base64, since XML cannot hold raw bytes; the base64 alphabet
    // needs no escaping.
    str("textureImageData", base64(gzipBytes(texturePng)));

    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // The map iterates in key order, so the order of the calls above does not affect the output.
    for (auto& [k, v] : kv) out += "\t<key>" + k + "</key>\n\t" + v + "\n";
    out += "</dict>\n</plist>\n";
    return out;
}

void paintParticleTexture(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2.0, cy = c.h / 2.0, r = c.w / 2.0;
    // White textures: the emitters colour them.
    auto glow = [&](double rad, double a) {
        // Painted over the whole image: beyond rad the gradient repeats its last stop, which is
        // transparent, so no edge shows.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, rad);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, a);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, a * 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    };
    switch (c.row->param) {
        case TexStar:
            glow(r * 0.7, 0.7);
            starPath(cr, cx, cy, r * 0.98, r * 0.16, 4, -90);
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
            // Turned 45 degrees from the first star, half the gap between its four points, so the
            // short rays fall between the long ones.
            starPath(cr, cx, cy, r * 0.55, r * 0.12, 4, -45);
            setColor(cr, hex(0xffffff, 0.7));
            cairo_fill(cr);
            break;
        case TexDot:
            glow(r, 1.0);
            break;
        case TexBubble: {
            ellipsePath(cr, cx, cy, r * 0.86, r * 0.86);
            // Inside 0.3 r the first stop's faint 0.15 carries on to the centre; the strong last
            // stop makes the rim.
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.3, cx, cy, r * 0.86);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.15);
            cairo_pattern_add_color_stop_rgba(p, 0.85, 1, 1, 1, 0.45);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.95);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            ellipsePath(cr, cx - r * 0.32, cy - r * 0.32, r * 0.2, r * 0.13);
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
            break;
        }
        case TexHeart:
            heartPath(cr, cx, cy + r * 0.08, r * 1.7);
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
            break;
        case TexPuff: {
            // Five soft discs sit 0.25 r off centre with radius 0.7 r, so they end at 0.95 r,
            // inside the image. At the centre each has alpha of about 0.29, and together they
            // build up to about 0.82.
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * M_PI / 5;
                cairo_pattern_t* p = cairo_pattern_create_radial(
                    cx + std::cos(a) * r * 0.25, cy + std::sin(a) * r * 0.25, 0, cx + std::cos(a) * r * 0.25,
                    cy + std::sin(a) * r * 0.25, r * 0.7);
                cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
                cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
                cairo_set_source(cr, p);
                cairo_paint(cr);
                cairo_pattern_destroy(p);
            }
            break;
        }
    }
}

}  // namespace assetgen
