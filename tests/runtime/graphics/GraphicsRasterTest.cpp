// A shape's rasterised picture is kept between renders; every change that shows must still show.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/Graphics.h"

namespace rt {
namespace {

TEST(GraphicsRaster, RenderingAgainAfterAChangeShowsTheChange) {
    // A solid square on whole pixels: inside it every pixel is its colour exactly.
    struct Case {
        const char* name;
        std::function<void(Graphics&)> change;
        Matrix second;
        std::optional<Rectangle> secondClip;
        uint32_t at22, at62;  // pixels (2, 2) and (6, 2) after the second render
    };
    const Matrix still{};
    const Case cases[] = {
        {"nothing changed", [](Graphics&) {}, still, std::nullopt, 0xFF102030, 0xFF000000},
        {"another fill colour", [](Graphics& g) {
             g.clear();
             g.beginFill(0x405060);
             g.drawRect(0, 0, 4, 4);
         }, still, std::nullopt, 0xFF405060, 0xFF000000},
        {"a second square", [](Graphics& g) { g.drawRect(5, 0, 3, 4); }, still, std::nullopt, 0xFF102030, 0xFF102030},
        {"moved by whole pixels", [](Graphics&) {}, Matrix::translation(4, 0), std::nullopt, 0xFF000000, 0xFF102030},
        {"scaled", [](Graphics&) {}, Matrix::scaling(2, 1), std::nullopt, 0xFF102030, 0xFF102030},
        {"clipped", [](Graphics&) {}, still, Rectangle{0, 0, 2, 8}, 0xFF000000, 0xFF000000},
    };
    for (const auto& c : cases) {
        Graphics g;
        g.beginFill(0x102030);
        g.drawRect(0, 0, 4, 4);
        auto first = BitmapData::create(8, 4, false, 0xFF000000);
        g.render(*first, still);
        ASSERT_EQ(first->getPixel32(2, 2), 0xFF102030u) << c.name;
        c.change(g);
        auto second = BitmapData::create(8, 4, false, 0xFF000000);
        const Rectangle* clip = c.secondClip ? &*c.secondClip : nullptr;
        g.render(*second, c.second, 1.0, clip);
        EXPECT_EQ(second->getPixel32(2, 2), c.at22) << c.name << std::hex << " got " << second->getPixel32(2, 2);
        EXPECT_EQ(second->getPixel32(6, 2), c.at62) << c.name << std::hex << " got " << second->getPixel32(6, 2);
    }
}

TEST(GraphicsRaster, AKeptPictureBlendsLikeAFreshOne) {
    // Soft edges, partial alpha and an alpha multiplier onto both kinds of picture: the second
    // render of the same shape gives the pixels a new shape would.
    auto paint = [](Graphics& g) {
        g.beginFill(0xCC3311, 0.7);
        g.drawCircle(10.3, 9.6, 7.2);
        g.endFill();
        g.lineStyle(1.5, 0x22EE44, 0.5);
        g.moveTo(1, 1);
        g.lineTo(18, 15);
    };
    const Matrix m{1.2, 0.3, -0.2, 0.9, 0.5, 1.25};
    for (bool transparent : {true, false}) {
        Graphics kept;
        paint(kept);
        auto warm = BitmapData::create(24, 20, transparent, 0x80406080);
        kept.render(*warm, m, 0.8);
        auto again = BitmapData::create(24, 20, transparent, 0x80406080);
        kept.render(*again, m, 0.8);
        Graphics fresh;
        paint(fresh);
        auto expected = BitmapData::create(24, 20, transparent, 0x80406080);
        fresh.render(*expected, m, 0.8);
        EXPECT_TRUE(*again == *expected) << "transparent " << transparent;
        EXPECT_FALSE(*again == *BitmapData::create(24, 20, transparent, 0x80406080)) << "something was drawn";
    }
}

}  // namespace
}  // namespace rt
