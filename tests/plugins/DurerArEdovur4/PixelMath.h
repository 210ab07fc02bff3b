#pragma once
#include <cstdint>

namespace lumora::dressup::testing {

// Straight-alpha "source over" of s onto a transparent destination d, written out from the
// picture rules so expected pixels are worked out independently of the code under test.
inline uint32_t over(uint32_t d, uint32_t s) {
    const uint32_t sa = s >> 24, da = d >> 24;
    if (sa == 0) return d;
    if (sa == 255) return s;
    const uint32_t a = sa + (da * (255 - sa) + 127) / 255;
    uint32_t out = a << 24;
    for (int shift : {16, 8, 0}) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        const uint32_t c = (sc * sa * 255 + dc * da * (255 - sa) + (a * 255) / 2) / (a * 255);
        out |= c << shift;
    }
    return out;
}

// The same onto an opaque destination.
inline uint32_t overOpaque(uint32_t d, uint32_t s) { return over(d | 0xFF000000u, s) | 0xFF000000u; }

}  // namespace lumora::dressup::testing
