#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/graphics/Matrix.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {

class BitmapData;

// The frame renderer's hot paths: a picture moved by whole pixels, or scaled without smoothing,
// blended onto an opaque frame. The pixels are exactly those of BitmapData::draw with a
// translation (the same rounding rules); the row blend uses AVX2 when the processor has it.
class FrameBlend {
public:
    // The alpha multiplier as BitmapData applies it: round(alpha * 255), 255 meaning unchanged.
    static uint32_t alphaFactor(double alpha);

    // Blends src with its top-left at (dx, dy) onto the opaque dst, cut to dst and to clip.
    static void overOpaque(BitmapData& dst, const BitmapData& src, int dx, int dy, uint32_t m255, const IntRect& clip);

    // Draws src through m, a scale and a move (no rotation), onto the opaque dst, each pixel
    // taking the source pixel under its centre: the pixels of BitmapData::draw without smoothing.
    static void scaledOverOpaque(BitmapData& dst, const BitmapData& src, const Matrix& m, uint32_t m255);

    // dst[i] := src[i] over dst[i] for an opaque destination row, source alpha scaled by m255.
    static void blendRow(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255);
    // The same without the wide instructions (the reference the fast path must match).
    static void blendRowPlain(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255);
    static bool hasWideRows();
};

}  // namespace rt
