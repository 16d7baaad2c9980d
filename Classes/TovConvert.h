// Value conversions shared by the toolkit's apply operations.
#pragma once
#include <cmath>
#include <cstdint>

// An opacity or colour channel passed as a float on the scale 0..255 keeps the low 8 bits of its
// unsigned integer value: 255 -> 255, 0.5 -> 0, 300 -> 44. The float is truncated and saturated to
// the unsigned 32-bit range first (a negative or NaN value gives 0), the way the target hardware
// converts, so no input reaches an out-of-range float-to-integer conversion.
inline uint8_t tovByteFromFloat(float v) {
    if (!(v > 0.0f)) return 0;             // negative, zero and NaN
    if (v >= 4294967296.0f) return 0xFF;   // saturates at 0xFFFFFFFF
    auto whole = static_cast<int64_t>(v);  // in range: exact truncation
    return static_cast<uint8_t>(whole & 0xFF);
}

// Integer colour channels are taken modulo 256 (well defined for every int).
inline uint8_t tovByteFromInt(int v) { return static_cast<uint8_t>(static_cast<unsigned>(v) & 0xFFu); }
