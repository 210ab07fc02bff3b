// Scaled and rotated drawing onto an opaque picture against pixman's own OVER of the same pixels,
// premultiplied here by exact rounding.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "runtime/graphics/BitmapData.h"
#include "tests/support/TestPictures.h"

namespace rt {
namespace {

// pixman drawing src over a copy of dst through m, with the alpha multiplier as a solid mask.
std::vector<uint32_t> pixmanDraw(const BitmapData& src, const BitmapData& dst, const Matrix& m, double alpha,
                                 bool pad, const IntRect& area, pixman_filter_t filter = PIXMAN_FILTER_BILINEAR) {
    // pixman reads this format as premultiplied, while getPixel32() gives plain colours, so the
    // source is converted pixel by pixel.
    std::vector<uint32_t> s(size_t(src.width()) * src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const uint32_t p = src.getPixel32(x, y), a = p >> 24;
            // Adding 127 before the division rounds to nearest: channel 1 at alpha 128 gives 255 /
            // 255 = 1, at alpha 127 it gives 254 / 255 = 0.
            auto pm = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
            s[size_t(y) * src.width() + x] = (a << 24) | pm(16) | pm(8) | pm(0);
        }
    // pixman draws into this copy, which leaves dst untouched and becomes the result. Both images
    // borrow the vectors' memory, so the vectors must outlive them.
    std::vector<uint32_t> d(dst.constData(), dst.constData() + size_t(dst.width()) * dst.height());
    pixman_image_t* si = pixman_image_create_bits(PIXMAN_a8r8g8b8, src.width(), src.height(), s.data(), src.width() * 4);
    pixman_image_t* di = pixman_image_create_bits(PIXMAN_a8r8g8b8, dst.width(), dst.height(), d.data(), dst.width() * 4);
    pixman_f_transform ft;
    pixman_f_transform_init_identity(&ft);
    // pixman's matrix is laid out by rows, x' = a * x + c * y + tx and y' = b * x + d * y + ty, so
    // b and c change places against the order of Matrix's fields.
    ft.m[0][0] = m.a, ft.m[0][1] = m.c, ft.m[0][2] = m.tx;
    ft.m[1][0] = m.b, ft.m[1][1] = m.d, ft.m[1][2] = m.ty;
    pixman_f_transform inv;
    // pixman wants the transform from target to source, the opposite of what draw() takes, so the
    // matrix is inverted. This is done in floating point, before the conversion to 16.16 fixed
    // point, to lose less precision.
    EXPECT_TRUE(pixman_f_transform_invert(&inv, &ft));
    pixman_transform_t t;
    EXPECT_TRUE(pixman_transform_from_pixman_f_transform(&t, &inv));
    pixman_image_set_transform(si, &t);
    pixman_image_set_filter(si, filter, nullptr, 0);
    // Padding repeats the edge pixels outwards; without it, samples outside the source are clear,
    // so a smoothed edge fades out.
    pixman_image_set_repeat(si, pad ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    // Multiplying by 257 widens 8 bits to 16 exactly, 255 becoming 65535. An alpha of 0.6 gives
    // 153 and then 39321.
    const pixman_color_t c{0, 0, 0, uint16_t(std::lround(alpha * 255) * 257)};
    pixman_image_t* mask = alpha < 1 ? pixman_image_create_solid_fill(&c) : nullptr;
    // The area's corner is passed as both source and target position, because the transform
    // expects target coordinates. A solid mask is the same everywhere, so its offset can stay 0.
    pixman_image_composite32(PIXMAN_OP_OVER, si, mask, di, area.x, area.y, 0, 0, area.x, area.y, area.width,
                             area.height);
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(si);
    pixman_image_unref(di);
    return d;
}

// Gives the largest difference in any of the four bytes, alpha included: 0xFF800000 against
// 0xFF7F0002 gives 2.
int worstChannelStep(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// The turn is about the origin and the move comes after it, so (tx, ty) is where the source's top
// left corner lands.
Matrix turned(double degrees, double tx, double ty) {
    Matrix m = Matrix::rotation(degrees * std::numbers::pi / 180);
    m.translate(tx, ty);
    return m;
}

TEST(TransformedDrawing, SmoothedDrawingOntoOpaqueMatchesPixmanWithinOneStep) {
    struct Case {
        const char* name;
        Matrix m;
        double alpha;
        bool scaledOnly;  // pixman clamps at the edges of scaled pictures, mixes with clear when turned
    };
    const Case cases[] = {
        {"enlarged", Matrix{2.37, 0, 0, 1.61, 3.3, 2.8}, 1.0, true},
        {"reduced", Matrix{0.45, 0, 0, 0.6, 1.5, 0.25}, 1.0, true},
        {"mirrored", Matrix{-1.5, 0, 0, 1.25, 50, 1}, 1.0, true},
        {"slightly enlarged, faded", Matrix{1.01, 0, 0, 1.01, 0, 0}, 0.6, true},
        {"turned", turned(30, 20, -4), 1.0, false},
        {"turned and enlarged, faded", turned(-75, 5, 40) * Matrix::scaling(1.3, 1.3), 0.35, false},
    };
    auto src = test::partialAlphaPicture(33, 27);
    for (const auto& c : cases) {
        auto dst = test::opaqueBackground(64, 48);
        const auto before = dst->clone();
        dst->draw(*src, c.m, c.alpha, nullptr, true);
        // pixman may paint only the pixels whose centres the transformed picture's bounds cover.
        // With padding it would otherwise spread the edge colours over the whole background.
        const Rectangle reach = c.m.transformRect({0, 0, 33, 27}).intersection({0, 0, 64, 48});
        const auto want = pixmanDraw(*src, *before, c.m, c.alpha, c.scaledOnly, pixelsWithCentresIn(reach, dst->rect()));
        int worst = 0, changed = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint32_t got = dst->getPixel32(x, y), w = want[size_t(y) * 64 + x];
                worst = std::max(worst, worstChannelStep(got, w));
                changed += got != before->getPixel32(x, y);
                ASSERT_LE(worstChannelStep(got, w), 1)
                    << c.name << " at " << x << "," << y << std::hex << " got " << got << " pixman " << w;
            }
        // Two untouched backgrounds would also agree, so the comparison proves something only if
        // enough pixels differ from the clone.
        EXPECT_GT(changed, 100) << c.name << ": the picture must have been drawn";
    }
}

TEST(TransformedDrawing, RotatedDrawingOntoOpaqueMatchesPixmanNearest) {
    // Turns by angles whose sample points never fall on a pixel edge.
    const Matrix cases[] = {turned(30, 20, -4), turned(-75, 5, 40) * Matrix::scaling(1.3, 1.3),
                            Matrix{1.1, 0.4, -0.3, 0.9, 6.5, -2.25}};
    auto src = test::partialAlphaPicture(33, 27);
    for (const Matrix& m : cases)
        for (double alpha : {1.0, 0.7}) {
            auto dst = test::opaqueBackground(64, 48);
            const auto before = dst->clone();
            dst->draw(*src, m, alpha);
            const Rectangle reach = m.transformRect({0, 0, 33, 27}).intersection({0, 0, 64, 48});
            // No case here is a plain scaling, so samples outside the source count as clear for
            // all of them, and pixels in the corners of the bounds keep the background.
            const auto want =
                pixmanDraw(*src, *before, m, alpha, false, pixelsWithCentresIn(reach, dst->rect()), PIXMAN_FILTER_NEAREST);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    ASSERT_LE(worstChannelStep(dst->getPixel32(x, y), want[size_t(y) * 64 + x]), 1)
                        << "b " << m.b << " alpha " << alpha << " at " << x << "," << y;
        }
}

TEST(TransformedDrawing, QuarterTurnsOntoOpaqueMoveEveryPixelExactly) {
    // A 2x3 source of distinct solid pixels; each case says which source pixel lands on (x, y).
    struct Case {
        Matrix m;
        int w, h;
        IntPoint (*from)(int x, int y);
    };
    // Turning by 90 degrees takes (x, y) to (-y, x). With the move by 3, the source centre (0.5,
    // 2.5) lands on (0.5, 0.5), so target (0, 0) comes from source (0, 2). Odd quarter turns also
    // swap width and height.
    const Case cases[] = {
        {turned(90, 3, 0), 3, 2, [](int x, int y) { return IntPoint{y, 2 - x}; }},
        {turned(180, 2, 3), 2, 3, [](int x, int y) { return IntPoint{1 - x, 2 - y}; }},
        {turned(270, 0, 2), 3, 2, [](int x, int y) { return IntPoint{1 - y, x}; }},
    };
    auto src = BitmapData::create(2, 3, true, 0);
    // The largest colour, 6 * 0x102030 = 0x60C120, stays below 24 bits, so no multiple reaches the
    // alpha byte.
    for (int i = 0; i < 6; ++i) src->setPixel32(i % 2, i / 2, 0xFF000000u | uint32_t(i + 1) * 0x102030u);
    // Samples fall on source pixel centres here, so smoothing has nothing to mix and must give the
    // same exact colours.
    for (const auto& c : cases)
        for (bool smoothing : {false, true}) {
            auto dst = BitmapData::create(c.w, c.h, false, 0xFF000000);
            dst->draw(*src, c.m, 1.0, nullptr, smoothing);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const IntPoint p = c.from(x, y);
                    EXPECT_EQ(dst->getPixel32(x, y), src->getPixel32(p.x, p.y))
                        << "turn " << c.m.b << " smoothing " << smoothing << " at " << x << "," << y;
                }
        }
}

TEST(TransformedDrawing, SmoothedDrawingOntoOpaqueFollowsChangesToThePicture) {
    // The premultiplied copy pixman reads is made again after every change of the picture.
    auto src = BitmapData::create(2, 2, true, 0x80FF0000);
    auto dst = BitmapData::create(4, 4, false, 0xFF000000);
    dst->draw(*src, Matrix::scaling(2, 2), 1.0, nullptr, true);
    // Half red over black is 255 * 128 / 255 = 128, or 0x80, with one step allowed for rounding.
    EXPECT_LE(worstChannelStep(dst->getPixel32(1, 1), 0xFF800000), 1);
    src->fillRect(src->rect(), 0xFF0000FF);
    dst->draw(*src, Matrix::scaling(2, 2), 1.0, nullptr, true);
    EXPECT_EQ(dst->getPixel32(1, 1), 0xFF0000FFu);
    // This changes a single pixel, where the step before refilled the whole picture; both kinds of
    // change must reach the next draw.
    src->setPixel32(0, 0, 0xFF00FF00);
    dst->draw(*src, Matrix::scaling(2, 2), 1.0, nullptr, true);
    // Target (0, 0) samples the source at 0.25, outside the first pixel's centre, so clamping
    // gives pure green. Target (1, 1) samples at 0.75 and would mix in its blue neighbours.
    EXPECT_EQ(dst->getPixel32(0, 0), 0xFF00FF00u);
}

}  // namespace
}  // namespace rt
