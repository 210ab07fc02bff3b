#pragma once
#include <cstddef>
#include <cstdint>

namespace rt::pixel {

// The pixel rules of BitmapData (see the rounding stated there), as small functions so that the
// picture operations, the vector renderer and the frame renderer share one definition.

inline constexpr uint32_t alphaOf(uint32_t p) { return p >> 24; }

// Rounded x / 255 for 0 <= x <= 65025 + 127.
inline constexpr uint32_t div255(uint32_t x) {
    uint32_t t = x + 128;
    return (t + (t >> 8)) >> 8;
}

// Source alpha scaled by a multiplier in 1/255 steps (255 = unchanged), rounded.
inline constexpr uint32_t scaleAlpha(uint32_t sa, uint32_t m255) { return m255 >= 255 ? sa : div255(sa * m255); }

// The multiplier step for an alpha factor; 0 for factors at or below 0 and for NaN.
inline uint32_t alphaStep(double factor) {
    if (!(factor > 0)) return 0;
    if (factor >= 1) return 255;
    return static_cast<uint32_t>(factor * 255 + 0.5);
}

// Source over onto an opaque pixel; sa is the (already scaled) source alpha.
inline constexpr uint32_t overOpaque(uint32_t d, uint32_t s, uint32_t sa) {
    if (sa == 0) return d | 0xFF000000u;
    if (sa == 255) return s | 0xFF000000u;
    uint32_t ia = 255 - sa;
    uint32_t r = div255(((s >> 16) & 0xFF) * sa + ((d >> 16) & 0xFF) * ia);
    uint32_t g = div255(((s >> 8) & 0xFF) * sa + ((d >> 8) & 0xFF) * ia);
    uint32_t b = div255((s & 0xFF) * sa + (d & 0xFF) * ia);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Source over onto a pixel with straight alpha; sa is the (already scaled) source alpha.
// Each colour is the mean of the two colours weighted by sa * 255 and da * (255 - sa), whose sum
// is 255 times the exact result alpha; dividing by that exact sum (not by the rounded alpha) keeps
// every colour between its two inputs, so a channel never passes 255.
inline constexpr uint32_t overTransparent(uint32_t d, uint32_t s, uint32_t sa) {
    if (sa == 0) return d;
    uint32_t da = d >> 24;
    if (sa == 255 || da == 0) return (s & 0xFFFFFFu) | (sa << 24);
    if (da == 255) return overOpaque(d, s, sa);
    uint32_t ws = sa * 255, wd = da * (255 - sa);
    uint32_t w = ws + wd;
    uint32_t a = sa + div255(wd);
    auto mix = [&](int shift) {
        uint32_t c = (((s >> shift) & 0xFF) * ws + ((d >> shift) & 0xFF) * wd + w / 2) / w;
        return c << shift;
    };
    return (a << 24) | mix(16) | mix(8) | mix(0);
}

// Conversions between straight and premultiplied alpha, each channel rounded to nearest (the
// way back through a reciprocal table, clamped to 255).
inline uint32_t premultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    uint32_t rb = (p & 0xFF00FF) * a + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t g = div255(((p >> 8) & 0xFF) * a);
    return (a << 24) | rb | (g << 8);
}

// ceil(2^26 / (2a)): round(c * 255 / a) = floor((510c + a) / 2a), and multiplying by this
// and dropping 26 bits gives that quotient exactly for every c, a up to 255.
struct Unpremultipliers {
    uint64_t m[256] = {};
    constexpr Unpremultipliers() {
        for (uint64_t a = 1; a < 256; ++a) m[a] = ((uint64_t{1} << 26) + 2 * a - 1) / (2 * a);
    }
};
inline constexpr Unpremultipliers kUnpremultipliers{};

inline uint32_t unpremultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : p;
    const uint64_t m = kUnpremultipliers.m[a];
    auto c = [&](int shift) {
        uint64_t v = ((uint64_t{(p >> shift) & 0xFF} * 510 + a) * m) >> 26;
        return static_cast<uint32_t>(v > 255 ? 255 : v) << shift;
    };
    return (a << 24) | c(16) | c(8) | c(0);
}

// Rows of n pixels: dst[i] := src[i] over dst[i], source alpha scaled by m255 (255 = unchanged).
void blendRowOntoOpaque(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255);
void blendRowOntoTransparent(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255);

// The row blends run on the widest vector unit the processor has; each path gives the same pixels.
// The chosen path can be named so that tests cover every one this machine has (onto transparent
// pixels there is no 128-bit path: naming it runs the scalar one).
enum class BlendPath { Scalar, Vector128, Vector256 };
bool blendPathAvailable(BlendPath path);
void blendRowOntoOpaqueWith(BlendPath path, uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255);
void blendRowOntoTransparentWith(BlendPath path, uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255);

}  // namespace rt::pixel
