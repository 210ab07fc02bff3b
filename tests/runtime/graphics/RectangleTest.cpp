/*
 * Checks which whole pixels a fractional rectangle covers within given bounds, and how integer and
 * floating-point rectangles intersect and unite, including empty, infinite and NaN input.
 */
#include "runtime/graphics/Rectangle.h"

#include <gtest/gtest.h>

#include <limits>

namespace rt {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Rectangle, PixelsWithCentresIn) {
    struct Case {
        Rectangle r;
        IntRect expected;
    };
    const IntRect within{0, 0, 10, 8};
    // A pixel counts when its centre lies at or past the near edge and before the far one: 0.6 to
    // 1.6 holds 1.5 but not 0.5, giving column 1.
    const Case cases[] = {
        {{0, 0, 10, 8}, {0, 0, 10, 8}},
        {{0.5, 0.5, 1, 1}, {0, 0, 1, 1}},      // centre 0.5 is inside, 1.5 is the far edge
        {{0.6, 0, 1, 1}, {1, 0, 1, 1}},
        {{2.2, 3.2, 0.2, 0.2}, {}},             // no centre inside
        {{-5, -5, 100, 100}, {0, 0, 10, 8}},
        {{-kInf, 2, kInf, 1}, {}},              // right edge is NaN
        {{0, 0, kInf, kInf}, {0, 0, 10, 8}},
        {{kNaN, 0, 4, 4}, {}},
        {{3, 3, -2, 2}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pixelsWithCentresIn(c.r, within), c.expected) << c.r.x << "," << c.r.y << " " << c.r.width;
}

TEST(Rectangle, IntersectionsAndUnions) {
    EXPECT_EQ((IntRect{0, 0, 4, 4}.intersection({2, 3, 5, 5})), (IntRect{2, 3, 2, 1}));
    EXPECT_TRUE((IntRect{0, 0, 4, 4}.intersection({4, 0, 1, 1})).isEmpty());
    EXPECT_EQ((Rectangle{0, 0, 2, 2}.unite({5, 5, 1, 1})), (Rectangle{0, 0, 6, 6}));
    // An empty rectangle adds nothing to a union; counting its origin would give {0, 0, 6, 6} here
    // too.
    EXPECT_EQ((Rectangle{}.unite({5, 5, 1, 1})), (Rectangle{5, 5, 1, 1}));
    EXPECT_TRUE((Rectangle{0, 0, 2, 2}.intersection({3, 3, 1, 1})).isEmpty());
}

}  // namespace
}  // namespace rt
