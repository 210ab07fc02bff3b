// A picture drawn again the same way onto an opaque picture is blended from its kept samples:
// the pixels must be exactly those of drawing it afresh, whatever the transform, the alpha, the
// place and the changes to the picture in between.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/graphics/BitmapData.h"
#include "tests/support/TestPictures.h"

namespace rt {
namespace {

Matrix turned(double angle, double x, double y, double scale) {
    return Matrix::scaling(scale, scale) * Matrix::rotation(angle) * Matrix::translation(x, y);
}

// The pixels of drawing `picture` through m onto a fresh background by a picture that was never
// drawn before (so nothing of it is kept).
std::shared_ptr<BitmapData> drawnAfresh(const BitmapData& picture, const Matrix& m, double alpha, bool smoothing) {
    auto target = test::opaqueBackground(90, 70);
    target->draw(*picture.clone(), m, alpha, nullptr, smoothing);
    return target;
}

struct Case {
    const char* name;
    Matrix m;
    double alpha;
    bool smoothing;
};

TEST(KeptDrawings, DrawingAgainGivesTheSamePixelsAsDrawingAfresh) {
    const Case cases[] = {
        {"enlarged, smoothed", Matrix::scaling(1.25, 1.2666667) * Matrix::translation(10.5, 7.4), 1.0, true},
        {"shrunk, smoothed", Matrix::scaling(0.875, 0.8866667) * Matrix::translation(3.75, 49.4 - 40), 1.0, true},
        {"shrunk, smoothed, faded", Matrix::scaling(0.7, 0.7) * Matrix::translation(12, 9), 0.5, true},
        {"partly beyond the target", Matrix::scaling(1.5, 1.5) * Matrix::translation(50.25, 40.5), 1.0, true},
        {"rotated, smoothed", turned(std::numbers::pi / 7, 40, 5, 1.1), 1.0, true},
        {"rotated, not smoothed, faded", turned(-std::numbers::pi / 5, 20, 40, 0.9), 0.3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = test::partialAlphaPicture(40, 30, 11);
        const auto expected = drawnAfresh(*picture, c.m, c.alpha, c.smoothing);
        const int64_t before = KeptDrawings::bytesInUse();
        for (int time = 0; time < 3; ++time) {
            auto target = test::opaqueBackground(90, 70);
            target->draw(*picture, c.m, c.alpha, nullptr, c.smoothing);
            EXPECT_TRUE(target->compare(*expected)) << "drawing " << time + 1;
        }
        // The second drawing kept the samples that the third one blended.
        EXPECT_GT(KeptDrawings::bytesInUse(), before);
        picture.reset();
        EXPECT_EQ(KeptDrawings::bytesInUse(), before);
    }
}

TEST(KeptDrawings, AChangedPictureIsResampled) {
    auto picture = test::partialAlphaPicture(40, 30, 5);
    const Matrix m = Matrix::scaling(1.3, 1.3) * Matrix::translation(4.5, 2.25);
    for (int time = 0; time < 3; ++time) test::opaqueBackground(90, 70)->draw(*picture, m, 1.0, nullptr, true);
    picture->fillRect({0, 0, 20, 30}, 0x80FF0000u);
    const auto expected = drawnAfresh(*picture, m, 1.0, true);
    auto target = test::opaqueBackground(90, 70);
    target->draw(*picture, m, 1.0, nullptr, true);
    EXPECT_TRUE(target->compare(*expected));
}

TEST(KeptDrawings, OnePictureAtManyPlacesAndMovingBack) {
    // More places than a picture keeps, visited twice over: each drawing is still exact, and the
    // picture never holds more than its number of placements.
    auto picture = test::partialAlphaPicture(20, 20, 3);
    const int places = int(KeptDrawings::kPlacements) + 3;
    const int64_t before = KeptDrawings::bytesInUse();
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < places; ++i) {
            const Matrix m = Matrix::scaling(0.875, 0.875) * Matrix::translation(2.5 + 4.25 * i, 3.4 + 2.6 * i);
            const auto expected = drawnAfresh(*picture, m, 1.0, true);
            auto target = test::opaqueBackground(90, 70);
            target->draw(*picture, m, 1.0, nullptr, true);
            ASSERT_TRUE(target->compare(*expected)) << "round " << round << ", place " << i;
            // 18 x 18 covered pixels at most per placement.
            EXPECT_LE(KeptDrawings::bytesInUse() - before, int64_t(KeptDrawings::kPlacements) * 18 * 18 * 4);
        }
}

TEST(KeptDrawings, LargeDrawingsAndDisposedPicturesHoldNothing) {
    const int64_t before = KeptDrawings::bytesInUse();
    // 300 x 300 covered pixels: more than one kept drawing may hold.
    auto large = test::partialAlphaPicture(200, 200, 9);
    auto target = test::opaqueBackground(300, 300);
    for (int time = 0; time < 3; ++time) target->draw(*large, Matrix::scaling(1.5, 1.5), 1.0, nullptr, true);
    EXPECT_EQ(KeptDrawings::bytesInUse(), before);

    auto small = test::partialAlphaPicture(20, 20, 9);
    for (int time = 0; time < 2; ++time) target->draw(*small, Matrix::scaling(1.5, 1.5), 1.0, nullptr, true);
    EXPECT_GT(KeptDrawings::bytesInUse(), before);
    small->dispose();
    EXPECT_EQ(KeptDrawings::bytesInUse(), before);
}

}  // namespace
}  // namespace rt
