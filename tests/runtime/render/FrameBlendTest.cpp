#include "runtime/render/FrameBlend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "runtime/graphics/BitmapData.h"

namespace rt {
namespace {

// The wide row blend must give exactly the pixels of the plain one: every source alpha, several
// multipliers, and row lengths that leave tails of every size.
TEST(FrameBlend, WideRowsMatchThePlainBlendExactly) {
    if (!FrameBlend::hasWideRows()) GTEST_SKIP() << "no wide row blend on this processor";
    std::mt19937 random(7);
    for (uint32_t m255 : {0u, 1u, 64u, 127u, 128u, 200u, 254u, 255u}) {
        for (size_t n : {1u, 7u, 8u, 9u, 31u, 256u, 259u}) {
            std::vector<uint32_t> src(n), dst(n);
            for (size_t i = 0; i < n; ++i) {
                src[i] = (random() & 0xFFFFFF) | (uint32_t((i * 37 + m255) & 0xFF) << 24);
                dst[i] = random() | 0xFF000000u;
            }
            if (n == 256)
                for (size_t i = 0; i < n; ++i) src[i] = (src[i] & 0xFFFFFF) | uint32_t(i) << 24;
            std::vector<uint32_t> wide = dst, plain = dst;
            FrameBlend::blendRow(wide.data(), src.data(), n, m255);
            FrameBlend::blendRowPlain(plain.data(), src.data(), n, m255);
            ASSERT_EQ(wide, plain) << "m255 " << m255 << " n " << n;
        }
    }
}

TEST(FrameBlend, OverOpaqueCutsToTargetAndClip) {
    auto dst = BitmapData::create(4, 3, false, 0xFF000000);
    auto src = BitmapData::create(3, 3, true, 0xFFFFFFFF);
    src->setPixel32(0, 0, 0x80FF0000);
    // Placed at (-1, 1): only source columns 1..2 and rows 0..1 land; the clip drops column 1.
    FrameBlend::overOpaque(*dst, *src, -1, 1, 255, IntRect{0, 0, 1, 3});
    EXPECT_EQ(dst->getPixel32(0, 0), 0xFF000000u);
    EXPECT_EQ(dst->getPixel32(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(dst->getPixel32(0, 2), 0xFFFFFFFFu);
    EXPECT_EQ(dst->getPixel32(1, 1), 0xFF000000u);
    // A transparent target is left to the picture's own drawing.
    auto clear = BitmapData::create(2, 2, true, 0);
    FrameBlend::overOpaque(*clear, *src, 0, 0, 255, clear->rect());
    EXPECT_EQ(clear->getPixel32(0, 0), 0u);
}

TEST(FrameBlend, AlphaFactorRoundsLikeThePictures) {
    EXPECT_EQ(FrameBlend::alphaFactor(1.0), 255u);
    EXPECT_EQ(FrameBlend::alphaFactor(2.0), 255u);
    EXPECT_EQ(FrameBlend::alphaFactor(0.5), 128u);
    EXPECT_EQ(FrameBlend::alphaFactor(0.001), 0u);
    EXPECT_EQ(FrameBlend::alphaFactor(-1), 0u);
    EXPECT_EQ(FrameBlend::alphaFactor(std::nan("")), 0u);
}

}  // namespace
}  // namespace rt
