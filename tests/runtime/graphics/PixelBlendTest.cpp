#include "runtime/graphics/PixelBlend.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ExactOver.h"

namespace rt::pixel {
namespace {

using testsupport::exactOver;

// Pixels built from a colour pair per channel: (source, destination) for red, green and blue.
struct ChannelPairs {
    uint32_t r[2], g[2], b[2];
    uint32_t source(uint32_t sa) const { return (sa << 24) | (r[0] << 16) | (g[0] << 8) | b[0]; }
    uint32_t target(uint32_t da) const { return (da << 24) | (r[1] << 16) | (g[1] << 8) | b[1]; }
};

TEST(PixelBlend, Div255RoundsToNearestOverWholeRange) {
    for (uint32_t x = 0; x <= 65025; ++x) ASSERT_EQ(div255(x), (x + 127) / 255) << x;
}

TEST(PixelBlend, TransparentRuleIsExactForEveryAlphaPair) {
    // Saturated and zero channels in every combination: both 255 must stay 255 (no carry into
    // the next byte), both 0 must stay 0, and a 255 over a 0 (and back) gives the exact mean.
    const ChannelPairs extremes[] = {{{255, 255}, {255, 0}, {0, 255}}, {{0, 0}, {0, 255}, {255, 0}}};
    for (uint32_t sa = 0; sa < 256; ++sa)
        for (uint32_t da = 0; da < 256; ++da)
            for (const ChannelPairs& c : extremes) {
                const uint32_t s = c.source(sa), d = c.target(da);
                ASSERT_EQ(overTransparent(d, s, sa), exactOver(d, s, sa)) << std::hex << s << " over " << d;
            }
}

TEST(PixelBlend, TransparentRuleIsExactForMiddleColours) {
    const ChannelPairs colours[] = {{{1, 254}, {127, 128}, {200, 3}}, {{128, 127}, {254, 1}, {77, 77}}};
    for (uint32_t sa = 1; sa < 255; sa += 3)
        for (uint32_t da = 1; da < 255; ++da)
            for (const ChannelPairs& c : colours) {
                const uint32_t s = c.source(sa), d = c.target(da);
                ASSERT_EQ(overTransparent(d, s, sa), exactOver(d, s, sa)) << std::hex << s << " over " << d;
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
        // Two reds of 255 stay 255: a = 30 + round(100 * 225 / 255) = 118,
        // b = round(102 * 100 * 225 / (30 * 255 + 100 * 225)) = round(76.12) = 76.
        {0x64FF0066, 0x1EFF0000, true, 0x76FF004C},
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
                ASSERT_EQ(overOpaque(dp, sp, sa), exactOver(dp, sp, sa, true));
                ASSERT_EQ(overTransparent(dp, sp, sa), exactOver(dp, sp, sa, true));
            }
}

TEST(PixelBlend, OpaqueRowsAreExactOnEveryPathAndMultiplier) {
    // One pixel per source alpha, so that every vector group mixes clear, partial and solid pixels.
    const ChannelPairs colours[] = {{{255, 0}, {0, 255}, {255, 255}}, {{1, 254}, {127, 128}, {0, 0}}};
    for (const ChannelPairs& c : colours)
        for (uint32_t m255 : {255u, 254u, 128u, 1u}) {
            std::vector<uint32_t> src, dst;
            for (uint32_t sa = 0; sa < 256; ++sa) {
                src.push_back(c.source(sa));
                dst.push_back(c.target(255));
            }
            for (BlendPath path : {BlendPath::Scalar, BlendPath::Vector128, BlendPath::Vector256}) {
                if (!blendPathAvailable(path)) continue;
                auto o = dst;
                blendRowOntoOpaqueWith(path, o.data(), src.data(), src.size(), m255);
                for (uint32_t sa = 0; sa < 256; ++sa) {
                    const uint32_t scaled = testsupport::Fraction(sa * m255, 255).rounded();
                    ASSERT_EQ(o[sa], exactOver(dst[sa], src[sa], scaled, true))
                        << "alpha " << sa << " m=" << m255 << " path " << int(path);
                }
            }
        }
}

TEST(PixelBlend, TransparentRowsAreExactOnEveryPathAndMultiplier) {
    // Every pair of source and target alpha in one row, so that vector groups mix clear, partial
    // and solid pixels over clear, partial and solid targets.
    const ChannelPairs colours[] = {{{255, 255}, {255, 0}, {0, 255}}, {{1, 254}, {127, 128}, {200, 3}}};
    for (const ChannelPairs& c : colours)
        for (uint32_t m255 : {255u, 254u, 128u, 1u}) {
            std::vector<uint32_t> src, dst;
            for (uint32_t sa = 0; sa < 256; ++sa)
                for (uint32_t da = 0; da < 256; ++da) {
                    src.push_back(c.source(sa));
                    dst.push_back(c.target(da));
                }
            for (BlendPath path : {BlendPath::Scalar, BlendPath::Vector128, BlendPath::Vector256}) {
                if (!blendPathAvailable(path)) continue;
                auto t = dst;
                blendRowOntoTransparentWith(path, t.data(), src.data(), src.size(), m255);
                for (size_t i = 0; i < src.size(); ++i) {
                    const uint32_t scaled = testsupport::Fraction((src[i] >> 24) * m255, 255).rounded();
                    ASSERT_EQ(t[i], exactOver(dst[i], src[i], scaled))
                        << std::hex << src[i] << " over " << dst[i] << std::dec << " m=" << m255 << " path "
                        << int(path);
                }
            }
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
            auto tp = dstT;
            blendRowOntoTransparentWith(path, tp.data(), src.data(), src.size(), m255);
            for (size_t i = 0; i < src.size(); ++i)
                EXPECT_EQ(tp[i], overTransparent(dstT[i], src[i], scaleAlpha(src[i] >> 24, m255)))
                    << i << " m=" << m255 << " path " << int(path);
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
