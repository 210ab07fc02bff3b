#include "plugins/DurerArEdovur4/BitmapMask.h"

#include "tests/plugins/DurerArEdovur4/DressUpFixture.h"
#include "tests/plugins/DurerArEdovur4/PixelMath.h"

namespace lumora::dressup::testing {
namespace {

TEST(BitmapMaskColor, ReadsNumbersLimitedAndOpaque) {
    struct Case {
        const char* text;
        uint32_t color;
    } cases[] = {
        {"0xFF0066", 0xFFFF0066}, {"", 0xFF000000},         {"16711680", 0xFFFF0000}, {" 0x12 ", 0xFF000012},
        {"0x80FFFFFF", 0xFFFFFFFF} /* alpha byte: above the limit, white */,
        {"-5", 0xFF000000},       {"12.9", 0xFF00000C},     {"#FF0000", 0},           {"red", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(BitmapMask::readColor(c.text), c.color) << c.text;
}

class BitmapMaskTest : public DressUpTest {
protected:
    // A 2 x 1 item with a strip of `tiles` tiles: tile 0 is the base, tile k+1 the mask of
    // colour k (blue channel only).
    BitmapMask mask(const std::string& attributes) {
        return BitmapMask(element("<dollItem mask=\"true\" bitmap=\"strip\" width=\"2\" height=\"1\" " + attributes + "/>"));
    }
    void strip(std::vector<uint32_t> pixels) {
        auto picture = rt::BitmapData::create(int(pixels.size()), 1, true, 0);
        for (size_t x = 0; x < pixels.size(); ++x) picture->setPixel32(int(x), 0, pixels[x]);
        Library::setBitmapData("strip", picture);
    }
    static std::vector<uint32_t> pixelsOf(const rt::BitmapData& b) {
        std::vector<uint32_t> out;
        for (int x = 0; x < b.width(); ++x) out.push_back(b.getPixel32(x, 0));
        return out;
    }
};

TEST_F(BitmapMaskTest, ColoursStackInOrderUnderTheBaseTile) {
    const uint32_t base1 = 0x80FFFFFF;
    // Tile 1 (colour 0) shows fully at x 0 and half at x 1; tile 2 (colour 1) only at x 1. The
    // red and green channels of the mask tiles must play no part.
    strip({0x00000000, base1, 0x00FF00FF, 0xFFFFFF80, 0xFFFFFF00, 0x000000FF});
    auto picture = mask("maskCount=\"2\" maskColors=\"0x0000FF;0x00FF00\"").render();
    ASSERT_TRUE(picture && picture->transparent());
    const uint32_t x1 = over(over(over(0, 0x800000FF), 0xFF00FF00), base1);
    EXPECT_EQ(pixelsOf(*picture), (std::vector<uint32_t>{0xFF0000FF, x1}));
}

TEST_F(BitmapMaskTest, ColoursSharingASaturatedChannelKeepIt) {
    // Two partly shown colours with a red of 255 each, under a clear and a half-white base: red
    // must stay 255 wherever the layers meet.
    strip({0x00000000, 0x40FFFFFF, 0x00000064, 0x000000C8, 0x0000001E, 0x00000080});
    auto picture = mask("maskCount=\"2\" maskColors=\"0xFF0066;0xFF0000\"").render();
    ASSERT_TRUE(picture);
    const uint32_t x0 = over(over(0, 0x64FF0066), 0x1EFF0000);
    const uint32_t x1 = over(over(over(0, 0xC8FF0066), 0x80FF0000), 0x40FFFFFF);
    EXPECT_EQ(x0, 0x76FF004Cu);
    EXPECT_EQ(pixelsOf(*picture), (std::vector<uint32_t>{x0, x1}));
}

TEST_F(BitmapMaskTest, ColourEntriesAndStripEdgeCases) {
    struct Case {
        const char* name;
        std::vector<uint32_t> strip;
        std::string attributes;
        std::vector<uint32_t> expected;
    } cases[] = {
        // Colour 1 has no entry: opaque red, over colour 0.
        {"missing entry is red", {0, 0, 0xFF, 0xFF, 0, 0xFF}, "maskCount=\"2\" maskColors=\"0xFF0066\"", {0xFFFF0066, 0xFFFF0000}},
        // No maskColors: colour 0 reads the empty text as black.
        {"no colours is black", {0, 0, 0xFF, 0xFF}, "maskCount=\"1\"", {0xFF000000, 0xFF000000}},
        // A colour that is not a number is fully transparent; the mask's alpha makes it black.
        {"unreadable colours are black", {0, 0, 0x80, 0xFF, 0xFF, 0}, "maskCount=\"2\" maskColors=\"#FF0000;red\"",
         {0xFF000000, 0xFF000000}},
        // Tile 2 lies outside a 4-pixel strip: colour 1 is a solid layer.
        {"narrow strip gives solid colour", {0, 0, 0xFF, 0}, "maskCount=\"2\" maskColors=\"0x0000FF;0x00FF00\"",
         {0xFF00FF00, 0xFF00FF00}},
        // The strip ends half-way through tile 1: x 1 of colour 0 is solid.
        {"strip ends inside a tile", {0, 0, 0x00}, "maskCount=\"1\" maskColors=\"0x0000FF\"", {0, 0xFF0000FF}},
        {"count 0 is the base alone", {0x11223344, 0xFF445566, 0xFF, 0xFF}, "maskCount=\"0\" maskColors=\"0xFFFFFF\"",
         {0x11223344, 0xFF445566}},
        // Past the colour list every layer is opaque red; a huge count must not take long.
        {"huge count ends red", {0, 0, 0xFF, 0xFF}, "maskCount=\"1e15\" maskColors=\"0x00FF00\"", {0xFFFF0000, 0xFFFF0000}},
    };
    for (const auto& c : cases) {
        strip(c.strip);
        auto picture = mask(c.attributes).render();
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(pixelsOf(*picture), c.expected) << c.name;
    }
}

TEST_F(BitmapMaskTest, MissingStripIsTransparentAndSetColorOnlyReplacesExistingEntries) {
    BitmapMask m = mask("maskCount=\"1\" maskColors=\"0x0000FF\"");
    auto picture = m.render();
    ASSERT_TRUE(picture);
    EXPECT_EQ(pixelsOf(*picture), (std::vector<uint32_t>{0, 0}));

    m.setColor(0, "0x00FF00");
    m.setColor(3, "0xFFFFFF");
    EXPECT_EQ(m.colors, (std::vector<std::string>{"0x00FF00"}));

    BitmapMask none(element("<dollItem bitmap=\"strip\" width=\"2\" height=\"1\" maskCount=\"1\"/>"));
    EXPECT_TRUE(none.bitmap.empty()) << "without mask=\"true\" nothing is read";
    EXPECT_EQ(mask("maskColors=\"\"").colors, (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace lumora::dressup::testing
