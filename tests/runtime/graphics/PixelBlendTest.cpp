#include "runtime/graphics/PixelBlend.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt::pixel {
namespace {

// Reference rules written with plain integer division.
uint32_t refOpaque(uint32_t d, uint32_t s, uint32_t sa) {
    uint32_t out = 0xFF000000u;
    for (int sh : {16, 8, 0}) {
        uint32_t c = (((s >> sh) & 0xFF) * sa + ((d >> sh) & 0xFF) * (255 - sa) + 127) / 255;
        out |= c << sh;
    }
    return out;
}

TEST(PixelBlend, Div255RoundsToNearestOverWholeRange) {
    for (uint32_t x = 0; x <= 65025; ++x) ASSERT_EQ(div255(x), (x + 127) / 255) << x;
}

TEST(PixelBlend, ReciprocalDivisionIsExact) {
    for (uint32_t a = 1; a < 256; ++a) {
        const uint32_t d = a * 255;
        // Every quotient boundary (multiples of d and one below them), up to the largest numerator used.
        for (uint32_t q = 0; q * d < 2 * 255 * 255 * 255 + d; ++q)
            for (uint32_t n : {q * d, q * d + d - 1, q * d + d / 2})
                ASSERT_EQ(divideByAlpha255(n, a), n / d) << n << " / " << d;
    }
}

TEST(PixelBlend, TransparentRuleMatchesPlainDivision) {
    for (uint32_t sa = 1; sa < 255; sa += 3)
        for (uint32_t da = 1; da < 255; da += 7)
            for (uint32_t s : {0u, 77u, 255u})
                for (uint32_t d : {0u, 128u, 255u}) {
                    uint32_t ia = 255 - sa, a = sa + (da * ia + 127) / 255, den = a * 255;
                    uint32_t c = (s * sa * 255 + d * da * ia + den / 2) / den;
                    uint32_t got = overTransparent((da << 24) | (d << 16) | d, (sa << 24) | (s << 16) | s, sa);
                    ASSERT_EQ(got, (a << 24) | (c << 16) | c) << sa << " " << da << " " << s << " " << d;
                }
}

TEST(PixelBlend, PremultiplyRoundTrips) {
    for (uint32_t a = 1; a < 256; ++a)
        for (uint32_t c = 0; c <= a; ++c) {
            uint32_t p = (a << 24) | (c << 16) | (c << 8) | c;
            uint32_t want = (c * 255 + a / 2) / a;
            ASSERT_EQ(unpremultiply(p), (a << 24) | (want << 16) | (want << 8) | want) << a << " " << c;
        }
    for (uint32_t a : {0u, 1u, 128u, 254u, 255u})
        for (uint32_t c : {0u, 1u, 100u, 255u}) {
            uint32_t p = (a << 24) | (c << 16) | (c << 8) | c;
            uint32_t pc = div255(c * a);
            ASSERT_EQ(premultiply(p), (a << 24) | (pc << 16) | (pc << 8) | pc) << a << " " << c;
        }
    EXPECT_EQ(unpremultiply(0x00FFFFFF), 0u) << "a clear pixel has no colour";
    EXPECT_EQ(unpremultiply(0x10FF0000), 0x10FF0000u) << "colour above alpha is clamped";
}

TEST(PixelBlend, KnownValues) {
    struct Case {
        uint32_t dst, src;
        bool transparentTarget;
        uint32_t expected;
    };
    const Case cases[] = {
        // Alpha 0 leaves the target, alpha 255 replaces it.
        {0xFF102030, 0x00FFFFFF, false, 0xFF102030},
        {0x80102030, 0x00FFFFFF, true, 0x80102030},
        {0xFF102030, 0xFFA0B0C0, false, 0xFFA0B0C0},
        {0x40102030, 0xFFA0B0C0, true, 0xFFA0B0C0},
        // Half white over opaque black: 255 * 128 / 255 = 128.
        {0xFF000000, 0x80FFFFFF, false, 0xFF808080},
        // Onto a fully transparent pixel the source is taken as it is.
        {0x00000000, 0x80FF0000, true, 0x80FF0000},
        {0x00FFFFFF, 0x33123456, true, 0x33123456},
        // Half red over half blue: a = 128 + round(128 * 127 / 255) = 192,
        // r = round(255 * 128 * 255 / (192 * 255)) = 170, b = round(255 * 128 * 127 / (192 * 255)) = 85.
        {0x800000FF, 0x80FF0000, true, 0xC0AA0055},
        // Onto an opaque pixel of a transparent picture it agrees with the opaque rule.
        {0xFF0000FF, 0x80FF0000, true, 0xFF80007F},
        {0xFF0000FF, 0x80FF0000, false, 0xFF80007F},
    };
    for (const auto& c : cases) {
        uint32_t sa = c.src >> 24;
        uint32_t got = c.transparentTarget ? overTransparent(c.dst, c.src, sa) : overOpaque(c.dst, c.src, sa);
        EXPECT_EQ(got, c.expected) << std::hex << c.dst << " <- " << c.src;
    }
}

TEST(PixelBlend, OpaqueRuleMatchesReferenceForAllAlphas) {
    for (uint32_t sa = 0; sa < 256; ++sa)
        for (uint32_t s : {0u, 1u, 127u, 128u, 254u, 255u})
            for (uint32_t d : {0u, 3u, 128u, 200u, 255u}) {
                uint32_t sp = (sa << 24) | (s << 16) | (d << 8) | s;
                uint32_t dp = 0xFF000000u | (d << 16) | (s << 8) | (255 - d);
                ASSERT_EQ(overOpaque(dp, sp, sa), refOpaque(dp, sp, sa));
                ASSERT_EQ(overTransparent(dp, sp, sa), refOpaque(dp, sp, sa));
            }
}

TEST(PixelBlend, RowsAgreeWithPixelRuleOnEveryPath) {
    // Groups of 8 and 4 pixels that are all clear, all solid or mixed, then an odd tail.
    std::vector<uint32_t> src, dstO, dstT;
    for (uint32_t i = 0; i < 47; ++i) {
        uint32_t a = (i < 8) ? 0 : (i < 16) ? 255 : (i < 20) ? 0 : (i < 24) ? 255 : (i * 37) % 256;
        src.push_back((a << 24) | (i * 2654435761u & 0xFFFFFF));
        dstO.push_back(0xFF000000u | (i * 40503u & 0xFFFFFF));
        dstT.push_back((((i * 91) % 256) << 24) | (i * 40503u & 0xFFFFFF));
    }
    for (uint32_t m255 : {255u, 200u, 1u}) {
        auto t = dstT;
        blendRowOntoTransparent(t.data(), src.data(), src.size(), m255);
        for (size_t i = 0; i < src.size(); ++i)
            EXPECT_EQ(t[i], overTransparent(dstT[i], src[i], scaleAlpha(src[i] >> 24, m255))) << i << " m=" << m255;
        for (BlendPath path : {BlendPath::Scalar, BlendPath::Vector128, BlendPath::Vector256}) {
            if (!blendPathAvailable(path)) continue;
            auto o = dstO;
            blendRowOntoOpaqueWith(path, o.data(), src.data(), src.size(), m255);
            for (size_t i = 0; i < src.size(); ++i)
                EXPECT_EQ(o[i], overOpaque(dstO[i], src[i], scaleAlpha(src[i] >> 24, m255)))
                    << i << " m=" << m255 << " path " << int(path);
        }
    }
}

}  // namespace
}  // namespace rt::pixel
