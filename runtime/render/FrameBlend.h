#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/graphics/Rectangle.h"

namespace rt {

class BitmapData;

// The frame renderer's hot path: a picture moved by whole pixels, unscaled and unrotated,
// blended onto an opaque frame. The pixels are exactly those of BitmapData::draw with a
// translation (the same rounding rules); the row blend uses AVX2 when the processor has it.
class FrameBlend {
public:
    // The alpha multiplier as BitmapData applies it: round(alpha * 255), 255 meaning unchanged.
    static uint32_t alphaFactor(double alpha);

    // Blends src with its top-left at (dx, dy) onto the opaque dst, cut to dst and to clip.
    static void overOpaque(BitmapData& dst, const BitmapData& src, int dx, int dy, uint32_t m255, const IntRect& clip);

    // dst[i] := src[i] over dst[i] for an opaque destination row, source alpha scaled by m255.
    static void blendRow(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255);
    // The same without the wide instructions (the reference the fast path must match).
    static void blendRowPlain(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255);
    static bool hasWideRows();
};

}  // namespace rt
