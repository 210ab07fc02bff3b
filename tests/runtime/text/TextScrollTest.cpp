#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/graphics/BitmapData.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

TextFormat sized(double size) {
    TextFormat f;
    f.font = "Arial";
    f.size = size;
    return f;
}

// The layout a field keeps up to date piece by piece must be the one a fresh build of the
// same text gives.
void expectSameLayout(const TextLayout& kept, const TextLayout& fresh, const std::string& what) {
    ASSERT_EQ(kept.lines().size(), fresh.lines().size()) << what;
    EXPECT_DOUBLE_EQ(kept.textWidth(), fresh.textWidth()) << what;
    EXPECT_DOUBLE_EQ(kept.textHeight(), fresh.textHeight()) << what;
    for (size_t i = 0; i < kept.lines().size(); ++i) {
        const LaidLine& a = kept.lines()[i];
        const LaidLine& b = fresh.lines()[i];
        EXPECT_EQ(a.begin, b.begin) << what << " line " << i;
        EXPECT_EQ(a.end, b.end) << what << " line " << i;
        EXPECT_DOUBLE_EQ(a.top, b.top) << what << " line " << i;
        EXPECT_DOUBLE_EQ(a.ascent, b.ascent) << what << " line " << i;
        EXPECT_DOUBLE_EQ(a.leading, b.leading) << what << " line " << i;
        ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << what << " line " << i;
        for (size_t g = 0; g < a.glyphs.size(); ++g) {
            EXPECT_DOUBLE_EQ(a.glyphs[g].x, b.glyphs[g].x) << what << " line " << i << " glyph " << g;
            EXPECT_EQ(a.glyphs[g].color, b.glyphs[g].color) << what << " line " << i << " glyph " << g;
        }
    }
}

TEST(TextFieldLayout, EditsAfterALayoutGiveTheLayoutOfAFreshBuild) {
    struct Case {
        const char* what;
        bool wrap;
        std::function<void(TextField&)> edit;
    };
    TextFormat red;
    red.color = 0xFF0000;
    red.size = 16;
    red.bold = true;
    TextFormat centred;
    centred.align = TextAlign::Center;
    centred.leading = 3;
    const Case cases[] = {
        {"a new line appended", false, [](TextField& f) { f.appendText("\nanother line"); }},
        {"the last line continued until it wraps", true,
         [](TextField& f) { f.appendText(" and some more words that wrap past the width"); }},
        {"an appended line made red and larger", false,
         [&](TextField& f) {
             int at = f.length();
             f.appendText("\nerror line");
             f.setTextFormat(red, at, f.length());
         }},
        {"a middle paragraph changed", true, [&](TextField& f) { f.setTextFormat(red, 20, 26); }},
        {"a paragraph's first character centred with leading", false,
         [&](TextField& f) { f.setTextFormat(centred, 16, 17); }},
        {"the break before an empty paragraph made larger", false,
         [&](TextField& f) {
             f.appendText("\n\n");
             f.setTextFormat(red, f.length() - 2, f.length() - 1);
         }},
        {"text replaced in the middle", true, [](TextField& f) { f.replaceText(5, 17, "X\nY"); }},
        {"everything replaced from the start", false, [](TextField& f) { f.replaceText(0, f.length(), "new"); }},
    };
    for (const Case& c : cases) {
        TextField field;
        field.setDefaultTextFormat(sized(10));
        field.setWordWrap(c.wrap);
        field.setMultiline(true);
        field.setWidth(120);
        field.setText("[Sandbox Start]\nfirst line of the log\nsecond line");
        field.layout();  // laid out once before the edit
        c.edit(field);
        const TextLayout& kept = field.layout();
        TextLayout fresh = TextLayout::build(field.styledText(), FontRegistry::shared(), false, 120, c.wrap);
        expectSameLayout(kept, fresh, c.what);
    }
}

// A field of `lines` lines, "line 1" to "line N", with room for `fit` of them.
std::shared_ptr<TextField> logField(int lines, int fit) {
    auto field = std::make_shared<TextField>();
    field->setDefaultTextFormat(sized(10));
    field->setMultiline(true);
    field->setWidth(200);
    std::string text;
    for (int i = 1; i <= lines; ++i) text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    field->setText(text);
    const LaidLine& first = field->layout().lines().front();
    const double lineStep = first.ascent + first.descent + first.leading;
    // Room for `fit` lines and a little, not enough for one more.
    field->setHeight(2 * TextLayout::kGutter + fit * lineStep + lineStep / 2);
    return field;
}

TEST(TextFieldScroll, ScrollPositionsStayWithinTheLinesThatCanShow) {
    struct Case {
        int lines, fit, set;
        int scrollV, maxScrollV, bottomScrollV;
    };
    const Case cases[] = {
        {10, 4, 1, 1, 7, 4},      // the top of the text
        {10, 4, 3, 3, 7, 6},      // somewhere in the middle
        {10, 4, 99, 7, 7, 10},    // past the end: the last line at the bottom
        {10, 4, 0, 1, 7, 4},      // before the start
        {10, 4, -5, 1, 7, 4},     // far before the start
        {3, 4, 2, 1, 1, 3},       // everything fits: no scrolling
        {1, 4, 1, 1, 1, 1},       // one line
        {20000, 56, 99999, 19945, 19945, 20000},
    };
    for (const Case& c : cases) {
        auto field = logField(c.lines, c.fit);
        field->setScrollV(c.set);
        EXPECT_EQ(field->scrollV(), c.scrollV) << c.lines << " lines, set " << c.set;
        EXPECT_EQ(field->maxScrollV(), c.maxScrollV) << c.lines << " lines, set " << c.set;
        EXPECT_EQ(field->bottomScrollV(), c.bottomScrollV) << c.lines << " lines, set " << c.set;
    }
}

TEST(TextFieldScroll, ATextThatShrinksBringsTheScrollPositionBack) {
    auto field = logField(10, 4);
    field->setScrollV(7);
    field->setText("line 1\nline 2\nline 3\nline 4\nline 5\nline 6");
    EXPECT_EQ(field->maxScrollV(), 3);
    EXPECT_EQ(field->scrollV(), 3);
    field->setText("short");
    EXPECT_EQ(field->scrollV(), 1);
    // Appending keeps the position: the field does not follow the new text by itself.
    field->appendText("\na\nb\nc\nd\ne\nf");
    EXPECT_EQ(field->scrollV(), 1);
}

// Rows of the picture with ink of the given colour (red or black text on white).
std::vector<int> rowsWith(const BitmapData& b, bool red) {
    std::vector<int> rows;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            uint32_t p = b.getPixel(x, y);
            int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
            if (red ? (r > 0xC0 && g < 0x60) : (r < 0x60 && g < 0x60)) {
                rows.push_back(y);
                break;
            }
        }
    return rows;
}

TEST(TextFieldScroll, OnlyTheLinesInViewAreDrawnFromTheTopOfTheBox) {
    auto field = logField(10, 4);
    // Line 6 in red: it shows second from the top once line 5 is the top line.
    const LaidLine& six = field->layout().lines()[5];
    TextFormat red;
    red.color = 0xFF0000;
    field->setTextFormat(red, static_cast<int>(six.begin), static_cast<int>(six.end));
    const double step = six.top - field->layout().lines()[4].top;

    auto top = BitmapData::create(200, 200, false, 0xFFFFFFFF);
    field->paint(*top, Matrix(), 1.0, nullptr);
    EXPECT_TRUE(rowsWith(*top, true).empty()) << "line 6 is out of view at the top of the text";

    field->setScrollV(5);
    auto scrolled = BitmapData::create(200, 200, false, 0xFFFFFFFF);
    field->paint(*scrolled, Matrix(), 1.0, nullptr);
    std::vector<int> redRows = rowsWith(*scrolled, true);
    ASSERT_FALSE(redRows.empty());
    // The red line is the second line of the box: between one and two line steps from the top.
    EXPECT_GE(redRows.front(), TextLayout::kGutter + step);
    EXPECT_LT(redRows.back(), TextLayout::kGutter + 2 * step);
    // Nothing is drawn below the box.
    for (int y : rowsWith(*scrolled, false)) EXPECT_LT(y, field->height()) << "ink below the box";
}

}  // namespace
}  // namespace rt
