/*
 * Checks the pixels that text fields draw. Fields are painted into a BitmapData with a matrix, an
 * alpha and an optional clip, or drawn from a Stage by a Renderer, and the pixels are read back.
 * One test compares a whole picture with a stored one; the others look at single pixels or at the
 * bounding box that inkOf finds, which do not depend on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

const std::string kExpected = std::string(WOB_TEST_DATA_DIR) + "/text-render.png";

// The default format comes before the markup because the markup is laid over it: "Wobble" takes
// its colour from the tag but its font and size from here.
std::shared_ptr<TextField> sampleField() {
    auto field = std::make_shared<TextField>();
    TextFormat f;
    f.font = "Arial";
    f.size = 20;
    f.color = 0x202020;
    field->setDefaultTextFormat(f);
    field->setWidth(150);
    field->setHeight(60);
    field->setHtmlText("<font color=\"#CC0000\"><b>Wobble</b></font> <i>42</i><br><u>stables</u>");
    return field;
}

// The bounds start inverted so that the first dark pixel sets all four. With no dark pixel, count
// stays 0 and the bounds mean nothing.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};

// Pixels that differ clearly from the white background.
Ink inkOf(const BitmapData& b) {
    // Only the blue byte is tested, which suits text with little blue, such as black or dark grey,
    // on white.
    Ink ink;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if ((b.getPixel(x, y) & 0xFF) < 0xC0) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ++ink.count;
            }
    return ink;
}

TEST(TextRender, MatchesTheStoredPicture) {
    auto target = BitmapData::create(160, 64, false, 0xFFFFFFFF);
    sampleField()->paint(*target, Matrix::translation(5, 2), 1.0, nullptr);
    // With this variable set, the current drawing replaces the stored picture first, and the
    // comparison below then runs against the new file.
    if (std::getenv("WOB_UPDATE_EXPECTED")) {
        auto png = encodePng(*target);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is opened for reading.
        std::ofstream(kExpected, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    }
    std::ifstream in(kExpected, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    auto expected = decodeImage(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(expected) << kExpected << ": " << error;
    // The loop below reads both pictures at the target's coordinates, so the sizes must agree
    // first.
    ASSERT_EQ(expected->width(), target->width());
    ASSERT_EQ(expected->height(), target->height());
    // Small differences from a FreeType release to the next are allowed; a moved or missing
    // glyph is not.
    long total = 0;
    int worst = 0;
    for (int y = 0; y < target->height(); ++y)
        for (int x = 0; x < target->width(); ++x) {
            uint32_t a = target->getPixel(x, y), b = expected->getPixel(x, y);
            // Blue, green and red in turn; alpha is left out.
            for (int shift : {0, 8, 16}) {
                int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                total += d;
                worst = std::max(worst, d);
            }
        }
    // Averages over 160 * 64 * 3 = 30720 channel values. The mean catches differences spread over
    // the picture, the worst value a few strong ones that the mean would hide.
    double mean = double(total) / (target->width() * target->height() * 3);
    EXPECT_LT(mean, 1.0);
    EXPECT_LT(worst, 96);
}

TEST(TextRender, ScaleRenderGlyphsLargerAndRotationTurnsThem) {
    auto field = sampleField();
    field->setText("Wide");
    auto plain = BitmapData::create(400, 400, false, 0xFFFFFFFF);
    field->paint(*plain, Matrix::translation(10, 10), 1.0, nullptr);
    Ink one = inkOf(*plain);
    // Makes sure there is enough ink for the extents compared below to mean something.
    ASSERT_GT(one.count, 20);

    auto scaled = BitmapData::create(400, 400, false, 0xFFFFFFFF);
    field->paint(*scaled, Matrix{2, 0, 0, 2, 10, 10}, 1.0, nullptr);
    Ink two = inkOf(*scaled);
    EXPECT_NEAR(two.maxX - two.minX, 2 * (one.maxX - one.minX), 4);
    EXPECT_NEAR(two.maxY - two.minY, 2 * (one.maxY - one.minY), 4);

    auto turned = BitmapData::create(400, 400, false, 0xFFFFFFFF);
    // acos(0) is a quarter turn. It sends a point x,y to -y,x, so the text would lie left of the
    // picture; the move by 200 brings it back in, and the ink must then stay left of column 200.
    Matrix quarter = Matrix::rotation(std::acos(0.0));
    quarter.translate(200, 10);
    field->paint(*turned, quarter, 1.0, nullptr);
    Ink rot = inkOf(*turned);
    EXPECT_NEAR(rot.maxY - rot.minY, one.maxX - one.minX, 3) << "the text runs downwards";
    EXPECT_NEAR(rot.maxX - rot.minX, one.maxY - one.minY, 3);
    EXPECT_LT(rot.maxX, 200);
}

TEST(TextRender, BackgroundBorderAlphaAndClip) {
    TextField field;
    field.setWidth(20);
    field.setHeight(10);
    field.setBackground(true);
    field.setBackgroundColor(0x0000FF);
    field.setBorder(true);
    field.setBorderColor(0x00FF00);
    auto target = BitmapData::create(40, 20, false, 0xFFFFFFFF);
    // The 20 by 10 box covers columns 10 to 29 and rows 5 to 14. The border takes its outermost
    // pixels, and columns 9 and 30 keep the white.
    field.paint(*target, Matrix::translation(10, 5), 1.0, nullptr);
    EXPECT_EQ(target->getPixel(10, 5), 0x00FF00u);
    EXPECT_EQ(target->getPixel(29, 14), 0x00FF00u);
    EXPECT_EQ(target->getPixel(15, 8), 0x0000FFu);
    EXPECT_EQ(target->getPixel(9, 5), 0xFFFFFFu);
    EXPECT_EQ(target->getPixel(30, 5), 0xFFFFFFu);

    field.setBorder(false);
    auto half = BitmapData::create(40, 20, false, 0xFFFFFFFF);
    Rectangle clip{0, 0, 15, 20};
    // Half blue over white leaves blue at 255 and brings red from 255 down to about 127. The clip
    // ends at column 15, so column 16 stays white although the box reaches 29.
    field.paint(*half, Matrix::translation(10, 5), 0.5, &clip);
    EXPECT_NEAR(double(half->getPixel(12, 8) & 0xFF), 255.0, 1.0);
    EXPECT_NEAR(double((half->getPixel(12, 8) >> 16) & 0xFF), 127.0, 2.0);
    EXPECT_EQ(half->getPixel(16, 8), 0xFFFFFFu) << "outside the clip";

    // Text never spills outside the box.
    field.setBackground(false);
    // Size 40 is far too big for the box, so the ink must be cut off at column 29 and row 19.
    TextFormat big;
    big.size = 40;
    field.setDefaultTextFormat(big);
    field.setText("WWWW");
    auto cut = BitmapData::create(60, 60, false, 0xFFFFFFFF);
    field.paint(*cut, Matrix::translation(10, 10), 1.0, nullptr);
    Ink ink = inkOf(*cut);
    EXPECT_GE(ink.minX, 10);
    EXPECT_LE(ink.maxX, 29);
    EXPECT_LE(ink.maxY, 19);
}

TEST(TextRender, GlyphEdgesOnATransparentPictureKeepSaturatedChannels) {
    // Red text over a half-clear pixel whose red is also 255: whatever a glyph's coverage, red
    // stays 255 and green 0; only blue and alpha move.
    TextField field;
    field.setWidth(80);
    field.setHeight(30);
    TextFormat f;
    f.font = "Arial";
    f.size = 20;
    f.color = 0xFF0000;
    field.setDefaultTextFormat(f);
    field.setText("Wobble");
    auto target = BitmapData::create(90, 40, true, 0x64FF0066);
    field.paint(*target, Matrix::translation(5, 5), 1.0, nullptr);
    // Counts pixels whose alpha lies strictly between the starting 0x64 and full, which proves
    // that the loop met partly covered ones.
    int edges = 0;
    for (int y = 0; y < target->height(); ++y)
        for (int x = 0; x < target->width(); ++x) {
            const uint32_t p = target->getPixel32(x, y);
            ASSERT_EQ(p & 0x00FFFF00u, 0x00FF0000u) << x << "," << y << std::hex << " got " << p;
            ASSERT_GE(p >> 24, 0x64u) << x << "," << y;
            if ((p >> 24) > 0x64 && (p >> 24) < 0xFF) ++edges;
        }
    EXPECT_GT(edges, 20) << "the glyphs have partly covered pixels";
}

}  // namespace
}  // namespace rt

#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace rt {
namespace {

TEST(TextRender, FieldsOnTheStageAreDrawnByTheRendererAndTheCaretFollowsTheFocus) {
    Stage stage;
    stage.setScaleMode("noScale");
    stage.setWindowSize(200, 100);
    auto field = std::make_shared<TextField>();
    field->setX(50);
    field->setY(20);
    field->setWidth(60);
    field->setHeight(30);
    field->setBackground(true);
    field->setBackgroundColor(0x00FFFF);
    field->setType(TextFieldType::Input);
    stage.addChild(field);
    Renderer renderer(stage);
    renderer.render();
    EXPECT_EQ(renderer.frame().getPixel(51, 21), 0x00FFFFu);
    EXPECT_EQ(renderer.frame().getPixel(49, 21), 0xFFFFFFu);
    // Counts dark pixels in column 52, two in from the field's left edge, over its 30 rows. The
    // field has no text and its background has full blue, so only the caret can make this column
    // dark.
    auto caretColumn = [&] {
        int dark = 0;
        for (int y = 20; y < 50; ++y) dark += (renderer.frame().getPixel(52, y) & 0xFF) < 0x80;
        return dark;
    };
    EXPECT_EQ(caretColumn(), 0);
    stage.setFocus(field);
    // Nothing but the focus has changed since the last frame, so the result also shows that a
    // focus change alone causes a redraw.
    EXPECT_TRUE(renderer.renderIfChanged()) << "gaining the focus shows the caret";
    EXPECT_GT(caretColumn(), 5);
}

}  // namespace
}  // namespace rt
