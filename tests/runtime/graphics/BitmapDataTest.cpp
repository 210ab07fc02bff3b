/*
 * Covers BitmapData apart from the details of drawing: size limits, pixel access, copying pixels
 * and channels, cloning, disposal and extreme arguments. Pixels are written as ARGB, and most
 * tests make tiny pictures, run one operation and compare the result with values worked out by
 * hand. Two rules recur: an opaque picture keeps alpha at 255 whatever is written, and work that
 * falls outside a picture is cut away without an error. The version counter is checked too, since
 * it has to rise on a real change and stay put otherwise.
 */
#include "runtime/graphics/BitmapData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace rt {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::shared_ptr<BitmapData> make(int w, int h, bool transparent, uint32_t fill) {
    return BitmapData::create(w, h, transparent, fill);
}

// Pixel (x, y) of a picture written as ARGB; checks every pixel of the picture.
void expectPixels(const BitmapData& b, std::initializer_list<uint32_t> rows) {
    // Guards the iterator below, which would run past a list that is too short. A failed ASSERT
    // leaves only this helper, so the calling test goes on.
    ASSERT_EQ(rows.size(), size_t(b.width() * b.height()));
    auto it = rows.begin();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x, ++it)
            EXPECT_EQ(b.getPixel32(x, y), *it) << "at " << x << "," << y << std::hex << " got " << b.getPixel32(x, y);
}

TEST(BitmapData, SizesAreChecked) {
    struct Case {
        int w, h;
        bool ok;
    };
    // A side may be at most 8192 and the area at most 4096 * 4096 = 16777216 pixels. 8192 x 2048
    // meets that area exactly and passes, while 8192 x 2049 is one row too many.
    const Case cases[] = {{1, 1, true},      {0, 5, false},       {5, 0, false},      {-3, 4, false},
                          {8192, 1, true},   {8193, 1, false},    {1, 8193, false},   {4096, 4096, true},
                          {8192, 8192, false}, {8192, 2048, true}, {8192, 2049, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(BitmapData::validSize(c.w, c.h), c.ok) << c.w << "x" << c.h;
        // Large accepted sizes are checked through validSize alone, which spares the test from
        // allocating millions of pixels.
        if (!c.ok || c.w * c.h <= 8192) {
            EXPECT_EQ(BitmapData::tryCreate(c.w, c.h) != nullptr, c.ok) << c.w << "x" << c.h;
        }
        if (!c.ok) {
            EXPECT_THROW(BitmapData::create(c.w, c.h), std::invalid_argument);
        }
    }
    try {
        BitmapData::create(0, 7);
        FAIL();
    } catch (const std::invalid_argument& e) {
        // The message has to name the refused size, so a caller can see which numbers were wrong.
        EXPECT_NE(std::string(e.what()).find("0 x 7"), std::string::npos) << e.what();
    }
}

TEST(BitmapData, OpaquePicturesIgnoreAlphaAndPixelAccessClips) {
    auto o = make(2, 2, false, 0x00123456);
    EXPECT_EQ(o->getPixel32(0, 0), 0xFF123456u);
    o->setPixel32(1, 0, 0x10ABCDEF);
    // Reaches beyond the 2x2 picture and is cut to the bottom row; the alpha of 0 in the colour is
    // stored as 0xFF.
    o->fillRect({0, 1, 5, 5}, 0x00000001);
    expectPixels(*o, {0xFF123456, 0xFFABCDEF, 0xFF000001, 0xFF000001});

    // A transparent picture keeps the colour of a pixel even at alpha 0, so it reads back
    // unchanged and not as 0.
    auto t = make(2, 1, true, 0x00123456);
    EXPECT_EQ(t->getPixel32(0, 0), 0x00123456u);
    t->setPixel(0, 0, 0xFFAABBCC);  // colour only: alpha is kept
    EXPECT_EQ(t->getPixel32(0, 0), 0x00AABBCCu);
    EXPECT_EQ(t->getPixel(0, 0), 0xAABBCCu);

    uint64_t v = t->version();
    // The four positions lie just past each edge of the 2x1 picture. Reads there give 0 and writes
    // are ignored.
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 1}}) {
        EXPECT_EQ(t->getPixel32(x, y), 0u);
        t->setPixel32(x, y, 0xFFFFFFFF);
    }
    t->fillRect({5, 5, 2, 2}, 0xFFFFFFFF);
    EXPECT_EQ(t->version(), v) << "changes outside the picture count as no change";
    t->setPixel32(1, 0, 1);
    // Only a rise is required, not a step of one.
    EXPECT_GT(t->version(), v);
}

struct CopyCase {
    const char* name;
    bool targetTransparent;
    bool merge;
    uint32_t dst, src, expected;
};

TEST(BitmapData, CopyPixelsRules) {
    // The blends round to the nearest value. In the last case the target's share of alpha is 128 *
    // 127 / 255 = 63.75, so the result has 191.75, stored as 0xC0. Red is 128 / 191.75 of full, or
    // 0xAA, and blue is 63.75 / 191.75, or 0x55. Colours are divided by the resulting alpha, so
    // they do not darken.
    const CopyCase cases[] = {
        {"opaque target blends by source alpha", false, false, 0xFF000000, 0x80FFFFFF, 0xFF808080},
        {"opaque target keeps pixel under clear source", false, false, 0xFF112233, 0x00FFFFFF, 0xFF112233},
        {"opaque target takes solid source", false, false, 0xFF112233, 0xFF445566, 0xFF445566},
        {"opaque target blends with merge too", false, true, 0xFF000000, 0x80FFFFFF, 0xFF808080},
        {"transparent target is replaced", true, false, 0xFF0000FF, 0x80FF0000, 0x80FF0000},
        {"transparent target replaced by clear", true, false, 0xFF0000FF, 0x00000000, 0x00000000},
        {"transparent target merges", true, true, 0xFF0000FF, 0x80FF0000, 0xFF80007F},
        {"merge onto clear takes source", true, true, 0x00000000, 0x80FF0000, 0x80FF0000},
        {"merge of half over half", true, true, 0x800000FF, 0x80FF0000, 0xC0AA0055},
    };
    for (const auto& c : cases) {
        auto dst = make(1, 1, c.targetTransparent, c.dst);
        auto src = make(1, 1, true, c.src);
        dst->copyPixels(*src, src->rect(), {0, 0}, c.merge);
        EXPECT_EQ(dst->getPixel32(0, 0), c.expected) << c.name << std::hex << " got " << dst->getPixel32(0, 0);
    }
    // An opaque source replaces the target whatever its kind.
    auto dst = make(1, 1, true, 0x11223344);
    // The fill's alpha of 0 becomes 0xFF because the picture is opaque. With full alpha there is
    // nothing left to blend, even with merge on.
    dst->copyPixels(*make(1, 1, false, 0x00ABCDEF), {0, 0, 1, 1}, {0, 0}, true);
    EXPECT_EQ(dst->getPixel32(0, 0), 0xFFABCDEFu);
}

TEST(BitmapData, CopyPixelsClipsAtEveryEdge) {
    // A 2x2 source of distinct pixels copied to a 3x3 target at positions that cut each edge.
    struct Case {
        IntRect srcRect;
        Point dest;
        std::initializer_list<uint32_t> expected;
    };
    // Four distinct opaque pixels in reading order and one clear value, so each table row below
    // reads as a picture of the 3x3 target.
    const uint32_t A = 0xFF0000A0, B = 0xFF0000B0, C = 0xFF0000C0, D = 0xFF0000D0, _ = 0;
    // Cutting the source rectangle on the left or top moves the landing place by the same amount.
    // With {-1, -1, 3, 3} at (0, 0), source pixel (0, 0) is one step into the rectangle and lands
    // at (1, 1), not at (0, 0).
    const Case cases[] = {
        {{0, 0, 2, 2}, {0, 0}, {A, B, _, C, D, _, _, _, _}},
        {{0, 0, 2, 2}, {-1, -1}, {D, _, _, _, _, _, _, _, _}},
        {{0, 0, 2, 2}, {2, 2}, {_, _, _, _, _, _, _, _, A}},
        {{0, 0, 2, 2}, {-0.5, 1.9}, {_, _, _, B, _, _, D, _, _}},  // rounded down to (-1, 1)
        {{-1, -1, 3, 3}, {0, 0}, {_, _, _, _, A, B, _, C, D}},   // source rect outside the source is cut
        {{1, 0, 5, 1}, {1, 1}, {_, _, _, _, B, _, _, _, _}},
        {{0, 0, 2, 2}, {3, 0}, {_, _, _, _, _, _, _, _, _}},
        {{0, 0, 0, 2}, {0, 0}, {_, _, _, _, _, _, _, _, _}},
    };
    auto src = make(2, 2, true, 0);
    src->setPixel32(0, 0, A);
    src->setPixel32(1, 0, B);
    src->setPixel32(0, 1, C);
    src->setPixel32(1, 1, D);
    for (const auto& c : cases) {
        auto dst = make(3, 3, true, 0);
        dst->copyPixels(*src, c.srcRect, c.dest);
        SCOPED_TRACE(testing::Message() << "dest " << c.dest.x << "," << c.dest.y);
        expectPixels(*dst, c.expected);
    }
}

TEST(BitmapData, CopyPixelsWithinOnePictureReadsTheSourceFirst) {
    auto b = make(4, 1, true, 0);
    for (int x = 0; x < 4; ++x) b->setPixel32(x, 0, 0xFF000000u | uint32_t(x + 1));
    // Source and target overlap by two pixels. A plain left-to-right copy would read pixels it had
    // just written and fill the row with 1; the right answer is 1, 1, 2, 3.
    b->copyPixels(*b, {0, 0, 3, 1}, {1, 0});
    expectPixels(*b, {0xFF000001, 0xFF000001, 0xFF000002, 0xFF000003});
}

TEST(BitmapData, CopyChannel) {
    struct Case {
        const char* name;
        bool srcTransparent, dstTransparent;
        BitmapDataChannel from, to;
        uint32_t expected;
    };
    const uint32_t src = 0x40AABBCC, dst = 0x80112233;
    // Channels are read from the stored pixel. An opaque source holds alpha 0xFF, not the 0x40 it
    // was filled with, and an opaque target shows 0xFF and refuses a write to alpha. A value that
    // is not one single channel leaves the target as it was.
    const Case cases[] = {
        {"blue into alpha", true, true, BitmapDataChannel::Blue, BitmapDataChannel::Alpha, 0xCC112233},
        {"red into green", true, true, BitmapDataChannel::Red, BitmapDataChannel::Green, 0x8011AA33},
        {"alpha into red", true, true, BitmapDataChannel::Alpha, BitmapDataChannel::Red, 0x80402233},
        {"opaque source alpha reads 255", false, true, BitmapDataChannel::Alpha, BitmapDataChannel::Blue, 0x801122FF},
        {"alpha of an opaque target stays", true, false, BitmapDataChannel::Blue, BitmapDataChannel::Alpha, 0xFF112233},
        {"not a single channel", true, true, BitmapDataChannel(3), BitmapDataChannel::Alpha, 0x80112233},
    };
    for (const auto& c : cases) {
        auto s = make(1, 1, c.srcTransparent, src);
        auto d = make(1, 1, c.dstTransparent, dst);
        d->copyChannel(*s, s->rect(), {0, 0}, c.from, c.to);
        EXPECT_EQ(d->getPixel32(0, 0), c.expected) << c.name << std::hex << " got " << d->getPixel32(0, 0);
    }
    // Clipping follows copyPixels: a 2x1 strip at (-1, 0) lands its second pixel at (0, 0).
    auto s = make(2, 1, true, 0);
    s->setPixel32(1, 0, 0x000000FF);
    auto d = make(2, 1, true, 0x00FFFFFF);
    d->copyChannel(*s, s->rect(), {-1, 0}, BitmapDataChannel::Blue, BitmapDataChannel::Alpha);
    // The first pixel gets alpha 0xFF from the strip's blue and keeps its white colour. No source
    // pixel reaches the second, so it does not change.
    expectPixels(*d, {0xFFFFFFFF, 0x00FFFFFF});
}

TEST(BitmapData, CloneDisposeAndCompare) {
    auto a = make(2, 2, true, 0x12345678);
    auto b = a->clone();
    EXPECT_TRUE(*a == *b);
    b->setPixel32(1, 1, 0);
    EXPECT_FALSE(*a == *b);
    EXPECT_EQ(a->getPixel32(1, 1), 0x12345678u) << "a clone shares no pixels";
    // Both pictures hold the same pixel values, so the transparent flag alone must make them
    // unequal.
    EXPECT_FALSE(*make(2, 2, false, 0xFF000000) == *make(2, 2, true, 0xFF000000));

    uint64_t v = a->version();
    a->dispose();
    EXPECT_TRUE(a->disposed());
    EXPECT_EQ(a->width(), 0);
    EXPECT_EQ(a->height(), 0);
    // Disposal counts as a change, so anyone comparing versions notices that the pixels are gone.
    EXPECT_GT(a->version(), v);
    EXPECT_EQ(a->getPixel32(0, 0), 0u);
    EXPECT_EQ(a->clone(), nullptr);
    // Every operation on or from a disposed picture does nothing.
    a->setPixel32(0, 0, 1);
    a->fillRect({0, 0, 9, 9}, 1);
    a->copyPixels(*b, b->rect(), {0, 0});
    a->draw(*b, Matrix{});
    // Taken before b becomes the target of operations that read from the disposed picture, to
    // prove that they leave b alone.
    auto c = b->clone();
    b->copyPixels(*a, {0, 0, 2, 2}, {0, 0});
    b->draw(*a, Matrix{});
    b->copyChannel(*a, {0, 0, 2, 2}, {0, 0}, BitmapDataChannel::Red, BitmapDataChannel::Blue);
    EXPECT_TRUE(*b == *c);
}

TEST(BitmapData, RectanglesNearIntLimitsDoNotOverflow) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    auto src = make(2, 2, true, 0xFF00FF00);
    auto dst = make(2, 2, true, 0);
    // Adding left edge and width in int would overflow here, so the edges need a wider type or a
    // check before the sum.
    dst->fillRect({kMax - 1, 0, kMax, 1}, 0xFFFFFFFF);
    // The right edge is kMin + kMax = -1, so the rectangle ends left of the source and nothing is
    // copied.
    dst->copyPixels(*src, {kMin, kMin, kMax, kMax}, {0, 0});
    dst->copyPixels(*src, {1, 1, kMax, kMax}, {1e9, -1e9});
    // The right edge works out to exactly 0. It is exclusive, so not even column 0 is taken.
    dst->copyChannel(*src, {kMin + 1, 0, kMax, 2}, {0, 0}, BitmapDataChannel::Green, BitmapDataChannel::Red);
    expectPixels(*dst, {0, 0, 0, 0});
    // A source rectangle starting far left still copies its part that lies inside the source.
    dst->copyPixels(*src, {-1000000, 0, 1000001, 1}, {-1000000, 0});
    expectPixels(*dst, {0xFF00FF00, 0, 0, 0});
}

TEST(BitmapData, NotANumberIsRefusedQuietly) {
    auto src = make(1, 1, true, 0xFFFFFFFF);
    auto dst = make(2, 2, true, 0);
    const Rectangle badClip{0, 0, kNaN, 2};
    dst->copyPixels(*src, src->rect(), {kNaN, 0});
    dst->copyPixels(*src, src->rect(), {0, std::numeric_limits<double>::infinity()});
    dst->copyChannel(*src, src->rect(), {kNaN, kNaN}, BitmapDataChannel::Red, BitmapDataChannel::Alpha);
    dst->draw(*src, Matrix{kNaN, 0, 0, 1, 0, 0});
    dst->draw(*src, Matrix::translation(0, kNaN));
    // Unlike a multiplier that is merely out of range, NaN has no nearer limit, so nothing is
    // drawn.
    dst->draw(*src, Matrix{}, kNaN);
    dst->draw(*src, Matrix{}, 1.0, &badClip);
    // A zero scale cannot be inverted, so no target pixel can be traced back to the source.
    dst->draw(*src, Matrix::scaling(0, 0));
    // The entries are finite, but the determinant, near 2e600, overflows a double to infinity.
    // This must draw nothing, just like NaN.
    dst->draw(*src, Matrix{1e300, 1e300, -1e300, 1e300, -1e308, 1e308}, 1.0, nullptr, true);
    expectPixels(*dst, {0, 0, 0, 0});
    // A huge scale covers everything with the one source pixel.
    dst->draw(*src, Matrix{1e100, 0, 0, 1e100, -1e99, -1e99});
    expectPixels(*dst, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
}

}  // namespace
}  // namespace rt
