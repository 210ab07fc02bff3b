// Frames of a stage whose window is not its own size: drawn at the window's size through the
// stage's transform, each window pixel taking the stage pixel under its centre.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/FrameBlend.h"
#include "runtime/render/Renderer.h"
#include "tests/support/TestPictures.h"

namespace rt {
namespace {

std::shared_ptr<Bitmap> bitmapAt(std::shared_ptr<BitmapData> data, double x, double y) {
    auto b = std::make_shared<Bitmap>(std::move(data));
    b->setX(x);
    b->setY(y);
    return b;
}

// A scene on a stage of 151 x 95 pixels: pictures at whole stage pixels, one cut by the stage
// edge, one inside a half-transparent sprite, one opaque.
std::shared_ptr<Stage> scene(const std::string& scaleMode, int windowWidth, int windowHeight) {
    auto stage = std::make_shared<Stage>();
    stage->setContentSize(151, 95);
    stage->setScaleMode(scaleMode);
    stage->setWindowSize(windowWidth, windowHeight);
    stage->setColor(0x203040);
    stage->addChild(bitmapAt(BitmapData::create(40, 30, false, 0xFF70A0C0), 3, 50));
    stage->addChild(bitmapAt(test::partialAlphaPicture(90, 60, 1), 7, 5));
    stage->addChild(bitmapAt(test::partialAlphaPicture(70, 50, 2), 110, 60));
    auto faded = std::make_shared<Sprite>();
    faded->setAlpha(0.5);
    faded->addChild(bitmapAt(test::partialAlphaPicture(33, 41, 3), 60, 20));
    stage->addChild(faded);
    return stage;
}

// Window sizes and the stage pixel under each window pixel's centre, in exact integers: column
// floor((2x + 1) * 151 / (2 * window width)), and the same down. With an odd stage size no centre
// falls on a stage pixel's edge, so no rounding can move a sample.
struct SizeCase {
    const char* scaleMode;
    int width, height;
};

TEST(StretchedStage, EachWindowPixelShowsTheStagePixelUnderItsCentre) {
    auto design = scene("showAll", 151, 95);
    Renderer designRenderer(*design);
    designRenderer.render();
    const BitmapData& at1 = designRenderer.frame();
    ASSERT_EQ(at1.width(), 151);

    for (const SizeCase& c : {SizeCase{"showAll", 302, 190}, SizeCase{"showAll", 453, 285},
                              SizeCase{"exactFit", 160, 104}, SizeCase{"exactFit", 200, 95},
                              SizeCase{"exactFit", 1000, 613}, SizeCase{"exactFit", 120, 70}}) {
        auto stage = scene(c.scaleMode, c.width, c.height);
        Renderer renderer(*stage);
        renderer.render();
        const BitmapData& frame = renderer.frame();
        ASSERT_EQ(frame.width(), c.width);
        ASSERT_EQ(frame.height(), c.height);
        int wrong = 0;
        for (int y = 0; y < c.height && wrong < 5; ++y)
            for (int x = 0; x < c.width && wrong < 5; ++x) {
                const int sx = (2 * x + 1) * 151 / (2 * c.width), sy = (2 * y + 1) * 95 / (2 * c.height);
                if (frame.getPixel32(x, y) != at1.getPixel32(sx, sy)) {
                    ++wrong;
                    ADD_FAILURE() << c.width << " x " << c.height << ": pixel (" << x << ", " << y << ") shows "
                                  << std::hex << frame.getPixel32(x, y) << " instead of stage pixel (" << std::dec
                                  << sx << ", " << sy << ") " << std::hex << at1.getPixel32(sx, sy);
                }
            }
    }
}

// The renderer's one-pass scaled blend gives the pixels of the pictures' own drawing without
// smoothing: enlarged, reduced, mirrored, moved by fractions, cut by the target's edges, at
// several alphas, over row lengths that leave tails of every size.
TEST(StretchedStage, ScaledBlendMatchesThePicturesOwnDrawing) {
    struct MatrixCase {
        double a, d, tx, ty;
    };
    const MatrixCase matrices[] = {{1.074, 1, 3.25, 2},  {2, 2, -5, -3},   {1.25, 1.27, 0.5, 0.4}, {7.3, 3.1, -20.6, -11},
                                   {0.5, 0.75, 1, 1},    {0.13, 0.3, 2, 3}, {0.85, 1, 0, 0},        {-1.5, 1, 60, 0},
                                   {1.1, -2, 4, 50},     {1, 1, 0.5, 0},    {3, 1, 40, 4}};
    // Transparent, and opaque (which replaces what it covers at full alpha).
    const auto speckles = test::partialAlphaPicture(37, 23, 4);
    auto solid = BitmapData::create(37, 23, false, 0xFF000000);
    solid->copyPixels(*speckles, speckles->rect(), {0, 0});
    for (const auto& src : {speckles, solid})
        for (const MatrixCase& m : matrices)
            for (uint32_t m255 : {255u, 128u, 1u}) {
                const double alpha = m255 / 255.0;
                auto background = test::partialAlphaPicture(61, 47, 5);
                auto ours = BitmapData::create(61, 47, false, 0xFF000000);
                ours->draw(*background, Matrix{}, 1.0, nullptr, false);
                auto theirs = ours->clone();
                const Matrix matrix{m.a, 0, 0, m.d, m.tx, m.ty};
                FrameBlend::scaledOverOpaque(*ours, *src, matrix, FrameBlend::alphaFactor(alpha));
                theirs->draw(*src, matrix, alpha, nullptr, false);
                for (int y = 0; y < 47; ++y)
                    for (int x = 0; x < 61; ++x)
                        ASSERT_EQ(ours->getPixel32(x, y), theirs->getPixel32(x, y))
                            << (src->transparent() ? "transparent" : "opaque") << " matrix " << m.a << " " << m.d
                            << " " << m.tx << " " << m.ty << " m255 " << m255 << " at (" << x << ", " << y << ")";
            }
}

}  // namespace
}  // namespace rt
