// Premultiplied pixels over an opaque row against pixman's own OVER of the same pixels (with the
// alpha multiplier as a solid mask): every alpha with every colour it allows, over several
// targets, on the wide path and one pixel at a time.
#include "runtime/graphics/PremultipliedBlend.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <vector>

namespace rt::premultiplied {
namespace {

// pixman's OVER of src onto a copy of dst, in rows short enough for its 16-bit coordinates.
std::vector<uint32_t> pixmanOver(std::vector<uint32_t> src, std::vector<uint32_t> dst, uint32_t m255) {
    constexpr size_t kRow = 4096;
    pixman_image_t* mask = nullptr;
    if (m255 < 255) {
        const pixman_color_t c{0, 0, 0, static_cast<uint16_t>(m255 * 257)};
        mask = pixman_image_create_solid_fill(&c);
    }
    for (size_t at = 0; at < src.size(); at += kRow) {
        const int n = static_cast<int>(std::min(kRow, src.size() - at));
        pixman_image_t* si = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, 1, src.data() + at, n * 4);
        pixman_image_t* di = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, 1, dst.data() + at, n * 4);
        pixman_image_composite32(PIXMAN_OP_OVER, si, mask, di, 0, 0, 0, 0, 0, 0, n, 1);
        pixman_image_unref(si);
        pixman_image_unref(di);
    }
    if (mask) pixman_image_unref(mask);
    return dst;
}

TEST(PremultipliedBlend, MatchesPixmanOverForEveryAlphaAndColour) {
    // Every alpha a with every colour c <= a, the three channels taking c, a - c and c / 2; the
    // count is not a multiple of eight, so the wide path leaves a tail.
    std::vector<uint32_t> src;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c <= a; ++c) src.push_back(a << 24 | c << 16 | (a - c) << 8 | c / 2);
    src.insert(src.end(), {0xFF102030u, 0x80402010u, 0x01010000u});
    ASSERT_NE(src.size() % 8, 0u);
    uint32_t seed = 99;
    for (uint32_t m255 : {255u, 254u, 128u, 77u, 1u})
        for (int target = 0; target < 3; ++target) {
            std::vector<uint32_t> dst(src.size());
            for (auto& d : dst) {
                seed = seed * 1664525u + 1013904223u;
                d = target == 0 ? 0xFFFFFFFFu : target == 1 ? 0xFF000000u : (0xFF000000u | seed >> 8);
            }
            const auto expected = pixmanOver(src, dst, m255);
            auto wide = dst, plain = dst;
            overOpaqueRow(wide.data(), src.data(), src.size(), m255);
            overOpaqueRowPlain(plain.data(), src.data(), src.size(), m255);
            int wrong = 0;
            for (size_t i = 0; i < src.size(); ++i)
                if ((wide[i] != expected[i] || plain[i] != expected[i]) && ++wrong <= 5)
                    ADD_FAILURE() << std::hex << "source " << src[i] << " over " << dst[i] << " m255 " << m255
                                  << ": pixman " << expected[i] << ", wide " << wide[i] << ", plain " << plain[i];
            EXPECT_EQ(wrong, 0) << "m255 " << m255 << ", target " << target;
        }
}

}  // namespace
}  // namespace rt::premultiplied
