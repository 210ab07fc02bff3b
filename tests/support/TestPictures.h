#pragma once
#include <cstdint>
#include <memory>

#include "runtime/graphics/BitmapData.h"

namespace rt::test {

// A transparent picture of clear, solid and partly transparent pixels in diagonal bands, with
// noisy colours (also where the alpha is zero, which premultiplying must drop). `seed` varies
// the noise.
inline std::shared_ptr<BitmapData> partialAlphaPicture(int w, int h, uint32_t seed = 7) {
    auto b = BitmapData::create(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t band = uint32_t((x / 5 + y / 4) % 4);
            const uint32_t a = band == 0 ? 0 : band == 1 ? 255 : band == 2 ? (seed >> 24) : 128;
            b->setPixel32(x, y, (a << 24) | (seed & 0xFFFFFF));
        }
    return b;
}

// An opaque picture whose every pixel differs from its neighbours.
inline std::shared_ptr<BitmapData> opaqueBackground(int w, int h) {
    auto b = BitmapData::create(w, h, false, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setPixel32(x, y, 0xFF000000u | uint32_t(x * 7 << 16 | y * 5 << 8 | (x ^ y)));
    return b;
}

}  // namespace rt::test
