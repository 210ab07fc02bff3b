// Frames whose stage colour fill is left out when an opaque picture covers the whole frame: the
// verdict for each kind of scene, and the pixels of a frame drawn over a frame that showed
// something else (what a wrongly left-out fill would let through).
#include "runtime/render/FrameCover.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace rt {
namespace {

constexpr uint32_t kStage = 0xFF102030;
constexpr uint32_t kPicture = 0xFF806040;
constexpr uint32_t kLeftOver = 0xFFFF00FF;

std::shared_ptr<Bitmap> picture(int w, int h, double x, double y, bool transparent = false,
                                uint32_t argb = kPicture) {
    auto b = std::make_shared<Bitmap>(BitmapData::create(w, h, transparent, argb));
    b->setX(x);
    b->setY(y);
    return b;
}

// Half of 0x806040 over 0x102030, each channel (s * 128 + d * 127 + 127) / 255.
constexpr uint32_t kHalfOverStage = 0xFF484038;
// Half of 0x20E0A0 over 0x806040, the same way.
constexpr uint32_t kHalfOverPicture = 0xFF50A070;

struct Case {
    const char* name;
    int windowWidth, windowHeight;  // the stage is 12 x 8, stretched to the window
    std::function<void(Stage&)> build;
    bool covered;
    // Every pixel's colour, or the colour of column 0 and of the others.
    uint32_t firstColumn, rest;
};

TEST(FrameCover, StageColourIsLeftOutOnlyWhenAnOpaquePictureCoversTheFrame) {
    const Case cases[] = {
        {"opaque picture of the stage's size", 12, 8, [](Stage& s) { s.addChild(picture(12, 8, 0, 0)); }, true,
         kPicture, kPicture},
        {"the same on a stretched stage", 18, 12, [](Stage& s) { s.addChild(picture(12, 8, 0, 0)); }, true, kPicture,
         kPicture},
        {"a smaller picture scaled up to cover", 12, 8,
         [](Stage& s) {
             auto p = picture(6, 4, 0, 0);
             p->setScaleX(2);
             p->setScaleY(2);
             s.addChild(p);
         },
         true, kPicture, kPicture},
        {"drawn after another picture and under a half-transparent one", 12, 8,
         [](Stage& s) {
             s.addChild(picture(5, 5, 2, 2, false, 0xFF00FF00));
             s.addChild(picture(12, 8, 0, 0));
             s.addChild(picture(12, 8, 0, 0, true, 0x8020E0A0));
         },
         true, kHalfOverPicture, kHalfOverPicture},
        {"one column short", 12, 8, [](Stage& s) { s.addChild(picture(12, 8, 1, 0)); }, false, kStage, kPicture},
        {"half transparent", 12, 8,
         [](Stage& s) {
             auto p = picture(12, 8, 0, 0);
             p->setAlpha(0.5);
             s.addChild(p);
         },
         false, kHalfOverStage, kHalfOverStage},
        {"inside a half-transparent sprite", 12, 8,
         [](Stage& s) {
             auto sprite = std::make_shared<Sprite>();
             sprite->setAlpha(0.5);
             sprite->addChild(picture(12, 8, 0, 0));
             s.addChild(sprite);
         },
         false, kHalfOverStage, kHalfOverStage},
        {"a transparent picture, though solid", 12, 8,
         [](Stage& s) { s.addChild(picture(12, 8, 0, 0, true, kPicture)); }, false, kPicture, kPicture},
        {"hidden", 12, 8,
         [](Stage& s) {
             auto p = picture(12, 8, 0, 0);
             p->setVisible(false);
             s.addChild(p);
         },
         false, kStage, kStage},
        {"turned a quarter", 12, 8,
         [](Stage& s) {
             auto p = picture(20, 20, 16, -4);
             p->setRotation(90);
             s.addChild(p);
         },
         false, kPicture, kPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = std::make_shared<Stage>();
        stage->setContentSize(12, 8);
        stage->setScaleMode("exactFit");
        stage->setWindowSize(c.windowWidth, c.windowHeight);
        stage->setColor(kStage & 0xFFFFFF);
        Renderer renderer(*stage);
        // A first frame of another colour everywhere, then the scene in the same frame.
        stage->addChild(picture(12, 8, 0, 0, false, kLeftOver));
        renderer.render();
        stage->removeChildren();
        c.build(*stage);
        EXPECT_EQ(FrameCover::coveredByOpaquePicture(*stage, stage->stageToWindow(), c.windowWidth, c.windowHeight),
                  c.covered);
        renderer.render();
        const BitmapData& frame = renderer.frame();
        ASSERT_EQ(frame.width(), c.windowWidth);
        int wrong = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                // Column 0 of the stage is column 0 of the window when it is not stretched.
                const uint32_t expected = x == 0 ? c.firstColumn : c.rest;
                if (frame.getPixel32(x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << frame.getPixel32(x, y)
                                  << " instead of " << expected;
            }
    }
}

}  // namespace
}  // namespace rt
