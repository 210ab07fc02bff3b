/*
 * Records shapes with known geometry in a Graphics, renders them through a matrix onto a small
 * BitmapData and compares the pixels read back with values worked out by hand. Shapes whose edges
 * fall on pixel boundaries are compared exactly; gradients and blending get a tolerance per
 * channel, measured by channelDistance. Bounds and hit tests are asked of the Graphics directly
 * and need no target. The tests share no drawing state, so each can run alone and in any order.
 */
#include "runtime/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "runtime/graphics/BitmapData.h"

namespace rt {
namespace {

// The largest difference in one channel, not the sum of all four, so a tolerance of 4 allows 4 in
// each. The casts to int come before the subtraction because unsigned values would wrap when b's
// channel is the larger. 0xFFFF0000 against 0xFFFB0200 differs by 4 in red and 2 in green and
// gives 4.
int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int sh : {24, 16, 8, 0}) worst = std::max(worst, std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)));
    return worst;
}

TEST(Graphics, RectOnPixelBoundariesCoversExactlyItsPixels) {
    struct Case {
        bool transparentTarget;
        uint32_t background;
        double alpha;
        uint32_t inside;
    };
    // Half alpha is 0.5 * 255 = 127.5, stored as 128 (0x80). A transparent target keeps the full
    // red beside that alpha. Over opaque blue the red becomes 0x80, the blue keeps the remaining
    // 127 (0x7F), and the alpha stays 0xFF.
    const Case cases[] = {
        {true, 0x00000000, 1.0, 0xFFFF0000},
        {true, 0x00000000, 0.5, 0x80FF0000},
        {false, 0xFF0000FF, 1.0, 0xFFFF0000},
        {false, 0xFF0000FF, 0.5, 0xFF80007F},
    };
    for (const auto& c : cases) {
        Graphics g;
        g.beginFill(0xFF0000, c.alpha);
        g.drawRect(1, 1, 2, 3);
        g.endFill();
        auto target = BitmapData::create(5, 5, c.transparentTarget, c.background);
        g.render(*target, Matrix{});
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                // The far edges are exclusive: x = 1 with width 2 fills columns 1 and 2, y = 1
                // with height 3 fills rows 1 to 3. A neighbour touched by even a little coverage
                // fails the exact comparison.
                bool in = x >= 1 && x < 3 && y >= 1 && y < 4;
                uint32_t want = in ? c.inside : (c.transparentTarget ? c.background : c.background | 0xFF000000u);
                EXPECT_EQ(target->getPixel32(x, y), want) << x << "," << y << " alpha " << c.alpha << std::hex
                                                          << " got " << target->getPixel32(x, y);
            }
    }
}

TEST(Graphics, RenderFollowsMatrixAlphaAndClip) {
    Graphics g;
    g.beginFill(0x00FF00);
    g.drawRect(0, 0, 2, 2);
    auto target = BitmapData::create(12, 12, true, 0);
    // The scale applies before the move, so the 2 x 2 square becomes 4 x 4 at (5, 4) and spans
    // columns 5 to 8 and rows 4 to 7. The clip is in target pixels and ends at x = 8, which
    // removes column 8 alone. Taken in the shape's own coordinates it would cut nothing.
    Matrix m = Matrix::scaling(2, 2);
    m.translate(5, 4);
    const Rectangle clip{0, 0, 8, 12};
    g.render(*target, m, 0.5, &clip);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            bool in = x >= 5 && x < 8 && y >= 4 && y < 8;
            EXPECT_EQ(target->getPixel32(x, y), in ? 0x8000FF00u : 0u) << x << "," << y;
        }
}

TEST(Graphics, HitTestFindsFilledAreasOnly) {
    Graphics g;
    g.beginFill(0x123456);
    g.drawRoundRect(0, 0, 100, 50, 40);  // corner radius 20
    g.endFill();
    g.beginFill(0x000000);
    g.drawRect(200, 0, 100, 100);
    g.drawRect(225, 25, 50, 50);  // cuts a hole in the same fill
    g.endFill();
    g.lineStyle(4, 0xFF0000);
    g.moveTo(0, 300);
    g.lineTo(100, 300);  // a line fills nothing
    struct Case {
        Point p;
        bool hit;
    };
    // Around the rounded corner centred on (20, 20), the point (2, 2) lies about 25.5 away and
    // misses the radius of 20, while (10, 10) lies about 14.1 away and hits. (250, 50) is in the
    // hole, (210, 10) in the ring around it. A NaN coordinate must miss.
    const Case cases[] = {
        {{50, 25}, true},  {{1, 25}, true},    {{50, 1}, true},    {{2, 2}, false},   {{98, 48}, false},
        {{10, 10}, true},  {{101, 25}, false}, {{-1, 25}, false},  {{210, 10}, true}, {{250, 50}, false},
        {{50, 300}, false}, {{NAN, 25}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(g.hitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
}

TEST(Graphics, RenderedCoverageAgreesWithHitTest) {
    Graphics g;
    g.beginFill(0x3366CC);
    g.drawRoundRect(2, 2, 40, 30, 16, 12);
    g.drawCircle(60, 20, 12);
    g.drawEllipse(30, 10, 50, 5);  // overlaps both: cuts holes where it does
    g.endFill();
    auto target = BitmapData::create(80, 40, true, 0);
    g.render(*target, Matrix{});
    int full = 0, clear = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            // Only fully covered and fully clear pixels are checked. A partly covered pixel lies
            // on an edge, where its centre may fall on either side, so hitTest could rightly
            // answer either way.
            uint32_t a = target->getPixel32(x, y) >> 24;
            if (a == 255) {
                ++full;
                EXPECT_TRUE(g.hitTest({x + 0.5, y + 0.5})) << x << "," << y;
                EXPECT_EQ(target->getPixel(x, y), 0x3366CCu) << x << "," << y;
            } else if (a == 0) {
                ++clear;
                EXPECT_FALSE(g.hitTest({x + 0.5, y + 0.5})) << x << "," << y;
            }
        }
    // Without these counts an empty or completely filled picture would pass, as the loop would
    // only ever take one of its branches.
    EXPECT_GT(full, 1000);
    EXPECT_GT(clear, 1000);
    EXPECT_EQ(target->getPixel32(2, 2) >> 24, 0u) << "the rounded corner is left out";
    EXPECT_EQ(target->getPixel32(35, 12) >> 24, 0u) << "the overlap of two shapes is a hole";
}

TEST(Graphics, LinesCoverTheirWidth) {
    struct Case {
        const char* name;
        double thickness;
        double y;
        int firstRow, lastRow;  // rows fully covered at x = 5
    };
    // The thickness is centred on the path: 2 around y = 5 covers 4 to 6, which is rows 4 and 5.
    // Thickness 0 still paints one pixel, so the hairline runs at 5.5, the middle of row 5, to
    // fill that row alone.
    const Case cases[] = {
        {"two pixels", 2, 5, 4, 5},
        {"four pixels", 4, 6, 4, 7},
        {"hairline", 0, 5.5, 5, 5},
    };
    for (const auto& c : cases) {
        Graphics g;
        g.lineStyle(c.thickness, 0xFF0000);
        g.moveTo(1, c.y);
        g.lineTo(9, c.y);
        auto target = BitmapData::create(12, 12, true, 0);
        g.render(*target, Matrix{});
        for (int y = 0; y < 12; ++y) {
            bool in = y >= c.firstRow && y <= c.lastRow;
            EXPECT_EQ(target->getPixel32(5, y), in ? 0xFFFF0000u : 0u) << c.name << " row " << y;
        }
        // The path stops at x = 9 and its end reaches at most half the thickness further, to 11
        // for the widest line, so column 11 must stay clear.
        EXPECT_EQ(target->getPixel32(11, int(c.y)), 0u) << c.name << ": the line ends";
    }
    // A hairline stays one pixel wide when scaled up.
    Graphics g;
    g.lineStyle(0, 0x0000FF);
    g.moveTo(0, 1.25);
    g.lineTo(5, 1.25);
    auto target = BitmapData::create(12, 12, true, 0);
    // Scaling takes y = 1.25 to 2.5, the middle of row 2. A width that grew with the scale would
    // cover 1.5 to 3.5 and leave colour in rows 1 and 3.
    g.render(*target, Matrix::scaling(2, 2));
    EXPECT_EQ(target->getPixel32(5, 2), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(5, 1), 0u);
    EXPECT_EQ(target->getPixel32(5, 3), 0u);
}

TEST(Graphics, BoundsIncludeLines) {
    struct Case {
        const char* name;
        void (*draw)(Graphics&);
        Rectangle expected;
    };
    // An outline adds half its thickness on every side, line ends included: thickness 4 on a path
    // from 0 to 10 gives x from -2 to 12, a width of 14. The circle of radius 10 with a 2 thick
    // line reaches 11 from its centre.
    const Case cases[] = {
        {"nothing", [](Graphics&) {}, {}},
        {"fill only", [](Graphics& g) {
             g.beginFill(0);
             g.drawRect(10, 20, 30, 40);
         }, {10, 20, 30, 40}},
        {"line of thickness 4", [](Graphics& g) {
             g.lineStyle(4, 0);
             g.moveTo(0, 0);
             g.lineTo(10, 0);
         }, {-2, -2, 14, 4}},
        {"fill and outline", [](Graphics& g) {
             g.lineStyle(2, 0);
             g.beginFill(0);
             g.drawCircle(0, 0, 10);
         }, {-11, -11, 22, 22}},
        {"no line style draws no line", [](Graphics& g) {
             g.moveTo(0, 0);
             g.lineTo(10, 10);
         }, {}},
    };
    for (const auto& c : cases) {
        Graphics g;
        c.draw(g);
        Rectangle b = g.bounds();
        EXPECT_NEAR(b.x, c.expected.x, 0.01) << c.name;
        EXPECT_NEAR(b.y, c.expected.y, 0.01) << c.name;
        EXPECT_NEAR(b.width, c.expected.width, 0.01) << c.name;
        EXPECT_NEAR(b.height, c.expected.height, 0.01) << c.name;
    }
}

TEST(Graphics, GradientReachesItsEndColours) {
    for (GradientType type : {GradientType::Linear, GradientType::Radial}) {
        Graphics g;
        g.beginGradientFill(type, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, Graphics::createGradientBox(100, 100));
        g.drawRect(0, 0, 100, 100);
        auto target = BitmapData::create(100, 100, true, 0);
        g.render(*target, Matrix{});
        if (type == GradientType::Linear) {
            // Pixels sample the ramp at their centres, so the outermost columns sit half a pixel
            // inside the ends, about 1.3 of 255 levels away from the pure colour. The tolerance of
            // 4 covers that.
            EXPECT_LE(channelDistance(target->getPixel32(0, 50), 0xFFFF0000), 4);
            EXPECT_LE(channelDistance(target->getPixel32(99, 50), 0xFF0000FF), 4);
            EXPECT_LE(channelDistance(target->getPixel32(50, 0), 0xFF808080 & 0xFFFF00FF), 8);  // half way
        } else {
            // The radial ramp starts at the box centre and reaches its last colour 50 away. The
            // corner is about 70 away, beyond the ramp, and must keep the last colour instead of
            // turning clear.
            EXPECT_LE(channelDistance(target->getPixel32(50, 50), 0xFFFF0000), 8);
            EXPECT_LE(channelDistance(target->getPixel32(0, 0), 0xFF0000FF), 4);
        }
    }
    // A rotated box turns the ramp: a quarter turn runs it from top to bottom.
    Graphics g;
    g.beginGradientFill(GradientType::Linear, {0x000000, 0xFFFFFF}, {1, 1}, {0, 255},
                        Graphics::createGradientBox(20, 20, M_PI / 2));
    g.drawRect(0, 0, 20, 20);
    auto target = BitmapData::create(20, 20, false, 0);
    g.render(*target, Matrix{});
    // Row 0 is sampled at 0.5 / 20 of the ramp, about level 6, and row 19 at about 249. Equal
    // colours at both ends of row 10 show that nothing of the ramp is left running sideways.
    EXPECT_LT(target->getPixel(10, 0) & 0xFF, 0x20u);
    EXPECT_GT(target->getPixel(10, 19) & 0xFF, 0xE0u);
    EXPECT_EQ(target->getPixel(0, 10), target->getPixel(19, 10));
}

TEST(Graphics, AgreesWithPictureBlendingForPartialAlpha) {
    for (uint32_t colour : {0x336699u, 0xFFFFFFu, 0x010203u})
        for (double alpha : {0.25, 0.5, 0.9}) {
            Graphics g;
            g.beginFill(colour, alpha);
            g.drawRect(0, 0, 1, 1);
            auto drawn = BitmapData::create(1, 1, false, 0xFF808080);
            g.render(*drawn, Matrix{});
            auto copied = BitmapData::create(1, 1, false, 0xFF808080);
            // The picture needs the same alpha as a byte: 0.25 * 255 = 63.75 becomes 64. The two
            // ways of blending may round differently, hence the allowance of 1 per channel.
            uint32_t a = uint32_t(std::lround(alpha * 255));
            copied->copyPixels(*BitmapData::create(1, 1, true, (a << 24) | colour), {0, 0, 1, 1}, {0, 0});
            EXPECT_LE(channelDistance(drawn->getPixel32(0, 0), copied->getPixel32(0, 0)), 1)
                << std::hex << colour << " " << alpha;
        }
}

TEST(Graphics, ClearEmptyAndVersion) {
    Graphics g;
    EXPECT_TRUE(g.empty());
    uint64_t v = g.version();
    g.beginFill(0xFF);
    g.drawRect(0, 0, 4, 4);
    EXPECT_FALSE(g.empty());
    EXPECT_GT(g.version(), v);
    // Bounds and hit tests follow every change, asked for before and after it.
    EXPECT_EQ(g.bounds(), (Rectangle{0, 0, 4, 4}));
    EXPECT_FALSE(g.hitTest({6, 6}));
    // The copy is taken after g has already answered for its bounds and a hit test, so an answer
    // carried over from g would show up here as stale bounds or a missed hit.
    Graphics copy = g;
    copy.drawRect(5, 5, 2, 2);
    EXPECT_EQ(copy.bounds(), (Rectangle{0, 0, 7, 7}));
    EXPECT_TRUE(copy.hitTest({6, 6}));
    EXPECT_EQ(g.bounds(), (Rectangle{0, 0, 4, 4})) << "a copy draws on its own";
    // The two commands counted below are the beginFill and the drawRect from the start; neither of
    // these calls may add a third.
    g.drawRect(NAN, 0, 4, 4);
    g.lineTo(INFINITY, 0);
    EXPECT_EQ(g.commands().size(), 2u) << "commands with bad numbers are not recorded";
    v = g.version();
    // Clearing must raise the version, not set it back: whoever compares versions to notice
    // changes would otherwise take the emptied drawing for the old one.
    g.clear();
    EXPECT_TRUE(g.empty());
    EXPECT_GT(g.version(), v);
    EXPECT_TRUE(g.bounds().isEmpty());
    EXPECT_FALSE(g.hitTest({1, 1}));
    auto target = BitmapData::create(4, 4, true, 0);
    g.render(*target, Matrix{});
    EXPECT_EQ(target->getPixel32(1, 1), 0u);
    // Absurd transforms draw nothing or something, but never misbehave.
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 1, 1);
    // The matrices overflow when multiplied out, squash the square to a point or carry a NaN. No
    // pixels are compared; the test passes when every render returns.
    for (const Matrix& m : {Matrix{1e300, 1e300, -1e300, 1e300, -1e308, 1e308}, Matrix::scaling(0, 0),
                            Matrix{NAN, 0, 0, 1, 0, 0}, Matrix::scaling(1e200, 1e200)})
        g.render(*target, m);
}

}  // namespace
}  // namespace rt
