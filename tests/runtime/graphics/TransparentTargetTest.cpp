// Every way of blending onto a picture with an alpha channel follows one exact rule; the pixel
// pair below is one where a rule that divides by the rounded alpha pushes a 255 channel to 256.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/Graphics.h"
#include "tests/support/ExactOver.h"

namespace rt {
namespace {

constexpr uint32_t kUnder = 0x64FF0066;
constexpr uint32_t kRed30 = 0x1EFF0000;

TEST(TransparentTarget, EveryBlendPathKeepsSaturatedChannels) {
    const uint32_t expected = testsupport::exactOver(kUnder, kRed30);
    ASSERT_EQ(expected, 0x76FF004Cu);  // worked by hand: a = 30 + 88.24, b = 102 * 22500 / 30150
    const auto red = [](uint32_t argb) { return BitmapData::create(2, 2, true, argb); };
    struct Case {
        const char* name;
        std::function<void(BitmapData&)> paint;
    } cases[] = {
        {"copyPixels with merge", [&](BitmapData& t) { t.copyPixels(*red(kRed30), {0, 0, 2, 2}, {0, 0}, true); }},
        {"draw, whole pixels", [&](BitmapData& t) { t.draw(*red(kRed30), Matrix{}); }},
        {"draw, scaled", [&](BitmapData& t) { t.draw(*red(kRed30), Matrix{1.5, 0, 0, 1.5, 0, 0}); }},
        {"draw, scaled and smoothed", [&](BitmapData& t) { t.draw(*red(kRed30), Matrix{2, 0, 0, 2, 0, 0}, 1, nullptr, true); }},
        {"draw, turned", [&](BitmapData& t) { t.draw(*red(kRed30), Matrix{0, 1, -1, 0, 2, 0}); }},
        // 60 scaled by 0.5 is 30.
        {"draw with an alpha multiplier", [&](BitmapData& t) { t.draw(*red(0x3CFF0000), Matrix{}, 0.5); }},
        {"vector fill", [&](BitmapData& t) {
             Graphics g;
             g.beginFill(0xFF0000, 30 / 255.0);
             g.drawRect(0, 0, 2, 2);
             g.endFill();
             g.render(t, Matrix{});
         }},
    };
    for (const auto& c : cases) {
        auto target = BitmapData::create(2, 2, true, kUnder);
        c.paint(*target);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(target->getPixel32(x, y), expected)
                    << c.name << " at " << x << "," << y << std::hex << " got " << target->getPixel32(x, y);
    }
}

}  // namespace
}  // namespace rt
