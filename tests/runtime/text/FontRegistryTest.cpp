/*
 * Checks how a family name and style lead to a font face, and what the face then reports about its
 * glyphs. Device fonts are found through a table of names and files, with a last fallback for
 * unknown names, while embedded fonts are found only on request. The face tests resolve a font
 * first and then measure it. Real font files are read, so the faces named in the expectations have
 * to be installed on the machine.
 */
#include "runtime/text/FontRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "runtime/text/DeviceFonts.h"

namespace rt {
namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontRegistry, EveryFamilyTheGameNamesHasAnInstalledFace) {
    struct Case {
        const char* family;
        bool bold, italic;
        const char* faceFamily;
    };
    // Names match without regard to case. A comma-separated list is tried in order with its quotes
    // removed, so "No Such, 'Arial', serif" ends at Arial. An unknown or empty name ends at DejaVu
    // Sans.
    const Case cases[] = {
        {"Arial", false, false, "Liberation Sans"},
        {"arial", true, false, "Liberation Sans"},
        {"Timeless", false, true, "Liberation Serif"},
        {"Cooper Black", false, false, "URW Bookman"},
        {"Hobo", false, false, "Comic Neue"},
        {"GreekHouse", false, false, "URW Gothic"},
        {"No Such Family", false, false, "DejaVu Sans"},
        {"No Such, 'Arial', serif", false, false, "Liberation Sans"},
        {"", false, false, "DejaVu Sans"},
    };
    FontRegistry fonts;
    for (const auto& c : cases) {
        FontChoice choice = fonts.resolve(c.family, c.bold, c.italic);
        ASSERT_TRUE(choice) << c.family;
        EXPECT_EQ(choice.face->familyName(), c.faceFamily) << c.family;
        // Bold and italic requests in the table must be met by real styled faces, not by altering
        // the regular one.
        EXPECT_FALSE(choice.synthBold) << c.family;
        EXPECT_FALSE(choice.synthItalic) << c.family;
    }
    EXPECT_TRUE(fonts.resolve("Arial", true, false).face->isBold());
    EXPECT_TRUE(fonts.resolve("Arial", false, true).face->isItalic());
}

TEST(FontRegistry, MissingStylesAreSynthesisedAndMissingFilesFallBack) {
    FontRegistry fonts;
    // Only a regular file is registered under this name, so the bold and italic request has to be
    // made up from it.
    fonts.registerDevice("OnlyRegular", DeviceFonts::table()[0].regular);
    FontChoice bold = fonts.resolve("OnlyRegular", true, true);
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold.synthBold);
    EXPECT_TRUE(bold.synthItalic);

    // Registering a path does not show whether the file can be read; the missing file is noticed
    // on resolving and the fallback face is used.
    fonts.registerDevice("Gone", "/nonexistent/font.ttf");
    FontChoice gone = fonts.resolve("Gone", false, false);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone.face->familyName(), "DejaVu Sans");
}

TEST(FontRegistry, EmbeddedFontsAreUsedOnlyWhenAskedFor) {
    FontRegistry fonts;
    // Registration returns an error text, and an empty string means success.
    EXPECT_EQ(fonts.registerEmbedded("Wobble Display", fileBytes(DeviceFonts::table()[0].regular)), "");
    EXPECT_TRUE(fonts.isEmbedded("wobble display"));
    EXPECT_EQ(fonts.resolve("Wobble Display", false, false, true).face->familyName(), "Liberation Sans");
    // Without the embedded flag the same name is looked up as a device font, is unknown there, and
    // falls back.
    EXPECT_EQ(fonts.resolve("Wobble Display", false, false, false).face->familyName(), "DejaVu Sans");

    EXPECT_EQ(fonts.embedDevice("Hobo"), "");
    EXPECT_TRUE(fonts.isEmbedded("Hobo"));
    EXPECT_EQ(fonts.resolve("Hobo", false, false, true).face->familyName(), "Comic Neue");
    // Unlike resolve(), embedding does not accept the fallback for an unknown name but reports an
    // error.
    EXPECT_NE(fonts.embedDevice("Nothing Like It"), "");

    std::string error = fonts.registerEmbedded("Broken", {1, 2, 3, 4});
    EXPECT_NE(error.find("font \"Broken\" not registered"), std::string::npos) << error;
    // Failed bytes must not leave the name behind as an embedded font.
    EXPECT_FALSE(fonts.isEmbedded("Broken"));
    EXPECT_NE(fonts.registerEmbedded("", fileBytes(DeviceFonts::table()[0].regular)), "");
}

TEST(FontFace, MetricsAndAdvancesScaleWithSize) {
    FontRegistry fonts;
    auto face = fonts.resolve("Arial", false, false).face;
    FontMetrics small = face->metrics(10), big = face->metrics(20);
    EXPECT_GT(small.ascent, 0);
    EXPECT_NEAR(big.ascent, 2 * small.ascent, 0.01);
    EXPECT_NEAR(face->advance(U'W', 40), 2 * face->advance(U'W', 20), 1.0);
    EXPECT_GT(face->advance(U'W', 20), face->advance(U'i', 20));
    const GlyphImage& g = face->glyph(U'H', 20);
    EXPECT_GT(g.width, 5);
    EXPECT_GT(g.top, 10);
    // Coverage holds one value for each pixel, with no padding at the ends of rows.
    EXPECT_EQ(g.coverage.size(), static_cast<size_t>(g.width * g.height));
}

TEST(FontFace, GlyphCacheStaysBoundedWhenTheSizeKeepsChanging) {
    FontRegistry fonts;
    auto face = fonts.resolve("Arial", false, false).face;
    // A copy, not a reference, because the cache may drop this glyph during the loop below.
    const GlyphImage first = face->glyph(U'H', 20);
    // A text scaled a little more each frame asks for a new size every time.
    for (int step = 0; step < 3000; ++step) {
        // Steps of 1/64 are exact in binary, so this gives 3000 different sizes from 20 to just
        // under 67, and none can be served from an earlier entry.
        const double size = 20 + step / 64.0;
        face->glyph(U'H', size);
        face->advance(U'i', size);
        // Checked after every step, since a cache that is trimmed only now and then could pass a
        // single check at the end.
        ASSERT_LE(face->cachedGlyphs(), FontFace::kMaxCachedGlyphs);
    }
    // What the cache gives after it was emptied is what it gave before.
    const GlyphImage& again = face->glyph(U'H', 20);
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.top, first.top);
    EXPECT_EQ(again.coverage, first.coverage);
}

}  // namespace
}  // namespace rt
