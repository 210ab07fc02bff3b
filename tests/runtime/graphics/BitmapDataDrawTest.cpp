/*
 * Checks BitmapData::draw pixel by pixel: scaling, turns, smoothing, alpha, clipping and drawing a
 * picture onto itself. The expected values follow from one sampling rule: the centre of a target
 * pixel is mapped back through the matrix, and the source there gives the colour. Some tests
 * compare with colours worked out by hand. Others draw the same picture with two slightly
 * different matrices and require identical results, so a change to one drawing path must be
 * matched in the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/graphics/BitmapData.h"

namespace rt {
namespace {

std::shared_ptr<BitmapData> make(int w, int h, bool transparent, uint32_t fill) {
    return BitmapData::create(w, h, transparent, fill);
}

// A picture whose pixels differ from each other, with alpha running through 0, 255 and between.
std::shared_ptr<BitmapData> pattern(int w, int h) {
    auto b = make(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The index drives both parts of the pixel. Alpha is 0 for i = 0, 255 for i = 1, then
            // 106, 159 and 212 for i = 2, 3 and 4. The colour product wraps in unsigned
            // arithmetic, which is well defined, and keeps its low 24 bits.
            uint32_t i = uint32_t(y * w + x);
            uint32_t a = (i % 5 == 0) ? 0 : (i % 5 == 1) ? 255 : (i * 53) % 256;
            b->setPixel32(x, y, (a << 24) | ((i * 2654435761u) & 0xFFFFFF));
        }
    return b;
}

TEST(BitmapDataDraw, ScaledSinglePixelFillsExactlyItsArea) {
    for (bool smoothing : {false, true}) {
        auto src = make(1, 1, true, 0xFF336699);
        auto dst = make(40, 40, true, 0);
        // Scaling comes first and the shift second, so the unit pixel covers x from 10 to 20 and y
        // from 20 to 25. Smoothing must not soften its edges, as there is no neighbour to mix
        // with.
        Matrix m = Matrix::scaling(10, 5);
        m.translate(10, 20);
        dst->draw(*src, m, 1.0, nullptr, smoothing);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                bool inside = x >= 10 && x < 20 && y >= 20 && y < 25;
                ASSERT_EQ(dst->getPixel32(x, y), inside ? 0xFF336699u : 0u)
                    << x << "," << y << " smoothing " << smoothing;
            }
    }
}

TEST(BitmapDataDraw, TurnsAndMirrorsMoveEveryPixelExactly) {
    // A 2x3 source of distinct solid pixels; each case says which source pixel lands on target (x, y).
    struct Case {
        const char* name;
        Matrix m;
        int w, h;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        IntPoint (*from)(int x, int y);
    };
    // Turns about the origin and then shifts the picture back to non-negative coordinates. A
    // quarter turn sends (x, y) to (-y, x), so a source 3 high needs a shift of 3 in x. Target
    // pixel (0, 0) then shows source pixel (0, 2). The angle is a rounded multiple of pi/2, yet
    // the pixels must match exactly.
    auto turn = [](double quarters, double tx, double ty) {
        Matrix m = Matrix::rotation(quarters * std::numbers::pi / 2);
        m.translate(tx, ty);
        return m;
    };
    const Case cases[] = {
        {"quarter turn", turn(1, 3, 0), 3, 2, [](int x, int y) { return IntPoint{y, 2 - x}; }},
        {"half turn", turn(2, 2, 3), 2, 3, [](int x, int y) { return IntPoint{1 - x, 2 - y}; }},
        {"three quarters", turn(3, 0, 2), 3, 2, [](int x, int y) { return IntPoint{1 - y, x}; }},
        {"mirror across", Matrix{-1, 0, 0, 1, 2, 0}, 2, 3, [](int x, int y) { return IntPoint{1 - x, y}; }},
        {"mirror down", Matrix{1, 0, 0, -1, 0, 3}, 2, 3, [](int x, int y) { return IntPoint{x, 2 - y}; }},
    };
    auto src = make(2, 3, true, 0);
    for (int i = 0; i < 6; ++i) src->setPixel32(i % 2, i / 2, 0xFF000000u | uint32_t(i + 1));
    for (const auto& c : cases)
        for (bool smoothing : {false, true}) {
            auto dst = make(c.w, c.h, true, 0);
            dst->draw(*src, c.m, 1.0, nullptr, smoothing);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    IntPoint p = c.from(x, y);
                    EXPECT_EQ(dst->getPixel32(x, y), src->getPixel32(p.x, p.y))
                        << c.name << " smoothing " << smoothing << " at " << x << "," << y;
                }
        }
}

TEST(BitmapDataDraw, SmoothingMixesNeighboursWithoutDarkFringes) {
    struct Case {
        uint32_t left, right;
        bool smoothing;
        std::vector<uint32_t> expected;
    };
    // Target x reads the source at (x + 0.5) / 4, and the source centres lie at 0.5 and 1.5. For x
    // = 2 that is 0.625, so the right pixel weighs 0.125 and 255 * 0.125 rounds to 32, or 0x20.
    // Positions before 0.5 or after 1.5 take the end pixel unmixed, which is why two values at
    // each end are pure.
    const Case cases[] = {
        {0xFF000000, 0xFFFFFFFF, false,
         {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
        {0xFF000000, 0xFFFFFFFF, true,
         {0xFF000000, 0xFF000000, 0xFF202020, 0xFF606060, 0xFF9F9F9F, 0xFFDFDFDF, 0xFFFFFFFF, 0xFFFFFFFF}},
        // Towards a clear neighbour only the alpha falls; the colour stays red.
        {0xFFFF0000, 0x00000000, true,
         {0xFFFF0000, 0xFFFF0000, 0xDFFF0000, 0x9FFF0000, 0x60FF0000, 0x20FF0000, 0x00000000, 0x00000000}},
    };
    for (const auto& c : cases) {
        auto src = make(2, 1, true, c.left);
        src->setPixel32(1, 0, c.right);
        auto dst = make(8, 1, true, 0);
        dst->draw(*src, Matrix::scaling(4, 1), 1.0, nullptr, c.smoothing);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(dst->getPixel32(x, 0), c.expected[x]) << x << std::hex << " got " << dst->getPixel32(x, 0);
    }
}

TEST(BitmapDataDraw, AlphaMultiplier) {
    struct Case {
        double alpha;
        uint32_t expected;
    };
    // White over opaque black shows the multiplier directly: 0.5 gives 127.5, rounded up to 0x80,
    // and 0.001 gives about 0.26, rounded to 0. Values outside 0 to 1 act like the nearer limit.
    const Case cases[] = {{1.0, 0xFFFFFFFF}, {0.5, 0xFF808080}, {0.0, 0xFF000000},
                          {2.0, 0xFFFFFFFF}, {-1.0, 0xFF000000}, {0.001, 0xFF000000}};
    for (const auto& c : cases)
        for (bool wholePixels : {true, false}) {
            auto dst = make(1, 1, false, 0xFF000000);
            // With the 0.25 shift the target centre 0.5 reads the source at 0.25, still inside its
            // single pixel, so both variants must agree.
            Matrix m = wholePixels ? Matrix{} : Matrix::translation(0.25, 0);
            dst->draw(*make(1, 1, false, 0xFFFFFFFF), m, c.alpha);
            EXPECT_EQ(dst->getPixel32(0, 0), c.expected) << c.alpha << std::hex << " got " << dst->getPixel32(0, 0);
        }
}

TEST(BitmapDataDraw, WholePixelPathAgreesWithGeneralPathAndWithCopy) {
    auto src = pattern(7, 5);
    for (bool transparentTarget : {true, false})
        for (double alpha : {1.0, 0.6}) {
            auto base = pattern(9, 8);
            if (!transparentTarget) {
                // Copying onto an opaque black picture gives an opaque base that still has varied
                // colours.
                auto opaque = make(9, 8, false, 0);
                opaque->copyPixels(*base, base->rect(), {0, 0});
                base = opaque;
            }
            auto fast = base->clone(), general = base->clone();
            // At (3, -1) the 7x5 source loses its top row and its last column on the 9x8 target,
            // so clipping is compared as well.
            fast->draw(*src, Matrix::translation(3, -1), alpha);
            // A quarter-pixel extra shift takes the general path and picks the same source pixels.
            general->draw(*src, Matrix::translation(3.25, -0.75), alpha);
            EXPECT_TRUE(*fast == *general) << "transparent " << transparentTarget << " alpha " << alpha;
            // copyPixels takes no alpha multiplier, so it is comparable only at 1. Its merge flag
            // is needed to blend on a transparent target instead of replacing the pixels.
            if (alpha == 1.0) {
                auto copied = base->clone();
                copied->copyPixels(*src, src->rect(), {3, -1}, true);
                EXPECT_TRUE(*fast == *copied) << "transparent " << transparentTarget;
            }
        }
}

TEST(BitmapDataDraw, ScalingPathAgreesWithGeneralPath) {
    // A shear too small to move any sample sends the same transform down the general path.
    auto src = pattern(6, 5);
    for (bool smoothing : {false, true})
        for (Matrix m : {Matrix{2.5, 0, 0, 1.5, 1.25, -0.5}, Matrix{-1.7, 0, 0, 3, 12, 0.3}}) {
            auto scaled = make(14, 12, true, 0x40102030), general = scaled->clone();
            scaled->draw(*src, m, 0.8, nullptr, smoothing);
            Matrix sheared = m;
            sheared.b = sheared.c = 1e-300;
            general->draw(*src, sheared, 0.8, nullptr, smoothing);
            EXPECT_TRUE(*scaled == *general) << "smoothing " << smoothing << " a " << m.a;
        }
}

TEST(BitmapDataDraw, ClipTakesPixelsWhoseCentresAreInside) {
    struct Case {
        Rectangle clip;
        int x0, x1, y0, y1;  // covered pixels [x0, x1) x [y0, y1)
    };
    // The first clip spans x from 1.5 to 3.5. Centre 1.5 lies on the left edge and counts, centre
    // 3.5 on the right edge does not, so columns 1 and 2 are drawn. The clip from 2.6 to 3.4 holds
    // no centre and draws nothing.
    const Case cases[] = {
        {{1.5, 0, 2, 10}, 1, 3, 0, 4},  {{0, 0, 4, 4}, 0, 4, 0, 4},   {{-5, -5, 6, 6}, 0, 1, 0, 1},
        {{2.6, 2.6, 0.8, 0.8}, 3, 3, 3, 3}, {{3, 3, 100, 100}, 3, 4, 3, 4}, {{1, 1, 0, 2}, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
        for (bool wholePixels : {true, false}) {
            auto dst = make(4, 4, true, 0);
            // Doubling the 4x4 source still covers the whole target, so in both variants the clip
            // alone decides which pixels change.
            Matrix m = wholePixels ? Matrix::scaling(1, 1) : Matrix::scaling(2, 2);
            dst->draw(*make(4, 4, true, 0xFFFFFFFF), m, 1.0, &c.clip);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    bool in = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                    EXPECT_EQ(dst->getPixel32(x, y), in ? 0xFFFFFFFFu : 0u)
                        << "clip " << c.clip.x << "," << c.clip.y << " at " << x << "," << y;
                }
        }
}

TEST(BitmapDataDraw, DrawingIntoItselfReadsThePictureAsItWas) {
    auto b = make(3, 1, true, 0);
    b->setPixel32(0, 0, 0xFF0000FF);
    // Target centres 0.5, 1.5 and 2.5 divided by 3 all fall in source pixel 0, so the one blue
    // pixel spreads over the row although source and target are the same object.
    b->draw(*b, Matrix::scaling(3, 1));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b->getPixel32(x, 0), 0xFF0000FFu) << x;
}

}  // namespace
}  // namespace rt
