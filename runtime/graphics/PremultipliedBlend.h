#pragma once
#include <cstddef>
#include <cstdint>

namespace rt::premultiplied {

// Premultiplied source pixels over an opaque row, with pixman's OVER rounding: the source,
// scaled first by m255 in every channel (255 = unchanged), then c = s.c + div255(d.c * (255 - s.a))
// capped at 255; the row stays opaque. Used to blend pixman's resampled pixels kept from an
// earlier drawing, which must give exactly what pixman's own OVER gave.
void overOpaqueRow(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255);
// The same one pixel at a time (the reference the wide path must match).
void overOpaqueRowPlain(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255);

}  // namespace rt::premultiplied
