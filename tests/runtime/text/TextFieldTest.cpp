/*
 * Checks TextField: formats over character ranges, measured sizes and line layout, and typing. The
 * format and metric tests use a field on its own, usually setting the default format before the
 * text because new text takes it, and read back through getTextFormat, textWidth and layout. The
 * input tests put a field on a Stage and send pointer, key and text input to the stage, which
 * passes it to the field with the focus; listeners record the events that come out. The last test
 * feeds in sizes that are out of range or not numbers.
 */
#include "runtime/text/TextField.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/display/Stage.h"
#include "tests/runtime/text/FormatPrinter.h"

namespace rt {
namespace {

// Font and size stay unset, so applying this to a range leaves those two as they were.
TextFormat redBold() {
    TextFormat f;
    f.color = 0xFF0000;
    f.bold = true;
    return f;
}

TEST(TextFieldFormats, ARangeTurnsRedAndBoldAndTheRestStaysAsItWas) {
    TextField field;
    TextFormat base;
    base.font = "Arial";
    base.size = 14;
    field.setDefaultTextFormat(base);
    field.setText("Hello World");
    // The end is exclusive: 0 to 5 covers "Hello", and the space at index 5 keeps the base format.
    field.setTextFormat(redBold(), 0, 5);

    TextFormat inside = field.getTextFormat(0, 5);
    EXPECT_EQ(inside.color, 0xFF0000u);
    EXPECT_EQ(inside.bold, true);
    EXPECT_EQ(inside.font, "Arial");
    // Compares whole formats, so fields the base never set, such as colour, must still be unset
    // here and not filled with defaults.
    EXPECT_EQ(field.getTextFormat(5, 11), base);
    // Over a range, a field is reported only where its characters agree. Colour and bold differ
    // between "Hello" and the rest, while size is 14 throughout.
    TextFormat whole = field.getTextFormat();
    EXPECT_FALSE(whole.color.has_value()) << "differs inside the range";
    EXPECT_FALSE(whole.bold.has_value());
    EXPECT_EQ(whole.size, 14.0);
}

TEST(TextFieldFormats, RangeConventionsAndCutting) {
    struct Case {
        int begin, end;
        std::vector<bool> bold;  // per character of "abcd"
    };
    // Both ends at -1 mean the whole text, and an end of -1 alone means the single character at
    // begin. An end past the text is cut to its length, so 2 to 99 covers "cd". A begin after the
    // end, or beyond the text, changes nothing.
    const Case cases[] = {
        {-1, -1, {true, true, true, true}}, {2, -1, {false, false, true, false}}, {1, 3, {false, true, true, false}},
        {2, 99, {false, false, true, true}}, {3, 1, {false, false, false, false}}, {9, 12, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        TextField field;
        field.setText("abcd");
        TextFormat b;
        b.bold = true;
        field.setTextFormat(b, c.begin, c.end);
        // Read one character at a time, since a range with mixed bold would report it as unset.
        // Untouched characters have no bold value either, hence the fallback to false.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(field.getTextFormat(i, i + 1).bold.value_or(false), c.bold[i]) << c.begin << "," << c.end << " @" << i;
    }
}

TEST(TextFieldFormats, AppendedTextTakesTheDefaultFormatNotTheLastCharacters) {
    TextField log;
    TextFormat plain;
    plain.size = 10;
    log.setDefaultTextFormat(plain);
    log.setText("[start]");
    int before = log.length();
    log.appendText("\nerror line");
    log.setTextFormat(redBold(), before, log.length());
    before = log.length();
    // The text now ends in a red bold character, so an append that copied the format of its
    // neighbour would fail the comparison with plain.
    log.appendText("\ninfo line");
    EXPECT_EQ(log.text(), "[start]\nerror line\ninfo line");
    EXPECT_EQ(log.getTextFormat(before, log.length()), plain);
    // "[start]" fills 0 to 6 and the line break is 7, so "error line" runs from 8 up to 18.
    EXPECT_EQ(log.getTextFormat(8, 18).color, 0xFF0000u);
}

TEST(TextFieldFormats, HtmlTextIsStyledByTheSheetAndKeepsItsSource) {
    auto sheet = std::make_shared<StyleSheet>();
    sheet->parseCSS(".title { font-family: Hobo; color: #00FF00; font-size: 24 } .title:hover { color: #0000FF }");
    TextField field;
    field.setHtmlText("<span class=\"title\">Play</span>");
    EXPECT_EQ(field.getTextFormat(0, 4).color.value_or(0), 0u) << "no sheet yet";
    // The class name is gone from the plain text, so restyling works only because the field keeps
    // the markup it was given.
    field.setStyleSheet(sheet);
    EXPECT_EQ(field.text(), "Play");
    EXPECT_EQ(field.getTextFormat(0, 4).color, 0x00FF00u) << "the sheet restyles the markup already set";
    EXPECT_EQ(field.getTextFormat(0, 4).font, "Hobo");
    EXPECT_EQ(field.htmlText(), "<span class=\"title\">Play</span>");
    field.setHtmlText("<span class=\"title:hover\">Play</span>");
    EXPECT_EQ(field.getTextFormat(0, 4).color, 0x0000FFu);
    EXPECT_FALSE(field.getTextFormat(0, 4).size.has_value()) << "only the hover rule applies to its class";
}

TEST(TextFieldMetrics, TextWidthGrowsWithTheTextAndSize) {
    TextField field;
    TextFormat f;
    f.font = "Arial";
    f.size = 16;
    field.setDefaultTextFormat(f);
    // Starts below zero so that a width of 0 for the empty string still counts as growth.
    double last = -1;
    for (const char* s : {"", "i", "ii", "iiW", "iiW iiW", "iiW iiW iiW"}) {
        field.setText(s);
        EXPECT_GT(field.textWidth(), last) << s;
        last = field.textWidth();
    }
    EXPECT_EQ(field.textHeight() > 16, true);
    double at16 = field.textWidth();
    f.size = 32;
    // Without a range this restyles the text already in the field, so the two widths belong to the
    // same characters.
    field.setTextFormat(f);
    EXPECT_NEAR(field.textWidth(), 2 * at16, 0.01);
}

TEST(TextFieldMetrics, WordWrapBreaksAtSpacesWithinTheWidth) {
    TextField field;
    TextFormat f;
    f.font = "Arial";
    f.size = 14;
    field.setDefaultTextFormat(f);
    field.setWidth(120);
    field.setText("the quick brown fox jumps over the lazy dog");
    EXPECT_EQ(field.numLines(), 1) << "no wrap: one long line";
    // The height of a single line in this font; as the wrapped lines all use the same format,
    // their total must be a multiple of it.
    double oneLine = field.textHeight();
    field.setWordWrap(true);
    EXPECT_GT(field.numLines(), 2);
    EXPECT_NEAR(field.textHeight(), oneLine * field.numLines(), 0.01);
    for (const auto& line : field.layout().lines()) {
        EXPECT_LE(line.width, 120 - 2 * TextLayout::kGutter);
        ASSERT_FALSE(line.glyphs.empty());
        EXPECT_NE(line.glyphs.front().cp, U' ') << "lines start at a word";
    }
    // A word longer than the width is cut where it no longer fits.
    field.setText("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    EXPECT_GT(field.numLines(), 1);
    field.setText("line one\nline two");
    EXPECT_EQ(field.numLines(), 2);
}

TEST(TextFieldMetrics, AutoSizeKeepsTheChosenEdge) {
    struct Case {
        TextFieldAutoSize mode;
        double expectedX;  // for a box that shrinks by `shrink`
        // The part of the shrinkage by which the left edge moves: 0 keeps the left edge in place,
        // 0.5 the centre, 1 the right edge. If the box shrinks by 60 from x = 50, x becomes 50, 80
        // or 110.
        double centreShare;
    };
    const Case cases[] = {{TextFieldAutoSize::Left, 50, 0}, {TextFieldAutoSize::Center, 50, 0.5},
                          {TextFieldAutoSize::Right, 50, 1}};
    for (const auto& c : cases) {
        TextField field;
        field.setX(50);
        field.setText("short");
        double textW = field.textWidth();
        field.setAutoSize(c.mode);
        // A new field is 100 wide, and the fitted box is the text plus 4.
        double shrink = 100 - (textW + 4);
        EXPECT_NEAR(field.width(), textW + 4, 1e-9);
        EXPECT_NEAR(field.height(), field.textHeight() + 4, 1e-9);
        EXPECT_NEAR(field.x(), c.expectedX + shrink * c.centreShare, 1e-9);
    }
    TextField wrapped;
    wrapped.setWordWrap(true);
    wrapped.setAutoSize(TextFieldAutoSize::Left);
    // Here the text arrives after the mode was chosen, so the box must also follow later changes
    // and not only the switch itself.
    wrapped.setText("a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h");
    EXPECT_EQ(wrapped.width(), 100) << "with word wrap only the height follows the text";
    EXPECT_GT(wrapped.height(), wrapped.textHeight());
}

TEST(TextFieldMetrics, SizingThroughTheDisplayObjectChangesTheBoxNotTheScale) {
    auto field = std::make_shared<TextField>();
    // Calls through the base class must still reach the field's own sizing, or the box would be
    // stretched by its scale.
    DisplayObject& asObject = *field;
    asObject.setWidth(240);
    asObject.setHeight(30);
    EXPECT_EQ(field->width(), 240);
    EXPECT_EQ(asObject.height(), 30);
    EXPECT_EQ(field->scaleX(), 1);
    EXPECT_EQ(field->scaleY(), 1);
}

TEST(TextFieldMetrics, CentredAndRightAlignedLinesMoveByTheSpaceLeft) {
    TextField field;
    field.setWidth(200);
    field.setText("mid");
    // The left-aligned position serves as the origin for both shifts below. The usable width is
    // 200 - 4 = 196, so a text 20 wide moves by 88 when centred and by 176 when right-aligned.
    double left = field.layout().lines()[0].glyphs[0].x;
    TextFormat f;
    f.align = TextAlign::Center;
    field.setTextFormat(f);
    double w = field.textWidth();
    EXPECT_NEAR(field.layout().lines()[0].glyphs[0].x, left + (196 - w) / 2, 1e-9);
    f.align = TextAlign::Right;
    field.setTextFormat(f);
    EXPECT_NEAR(field.layout().lines()[0].glyphs[0].x, left + (196 - w), 1e-9);
}

TEST(TextFieldMetrics, JustifiedLinesFillTheWidthExceptAParagraphsLast) {
    TextField field;
    TextFormat f;
    f.font = "Arial";
    f.size = 14;
    f.align = TextAlign::Justify;
    field.setDefaultTextFormat(f);
    field.setWidth(150);
    field.setWordWrap(true);
    field.setText("one two three four five six seven eight nine ten");
    // A reference into the field's layout, so the field must not be changed while the loop runs.
    const auto& lines = field.layout().lines();
    ASSERT_GT(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const LaidLine& line = lines[i];
        // The right edge is taken from the last glyph that is not a space, because a space left at
        // the end of a wrapped line would not show.
        const LaidGlyph* last = nullptr;
        for (const auto& g : line.glyphs)
            if (g.cp != U' ') last = &g;
        ASSERT_TRUE(last);
        double right = last->x + last->advance;
        if (i + 1 < lines.size()) EXPECT_NEAR(right, 150 - TextLayout::kGutter, 0.01) << "line " << i;
        else EXPECT_NEAR(right, TextLayout::kGutter + line.width, 0.01) << "the last line stays as it is";
    }
}

// Puts an input field at 10,10 on a stage and logs focus and change events in one list, so tests
// can compare their order. The fixture is built anew for each test, so the list starts empty.
class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = std::make_shared<Stage>();
        // Without scaling, window positions can be used directly as stage positions, so a click at
        // 20,20 lands inside the field at 10,10.
        stage->setScaleMode("noScale");
        stage->setWindowSize(400, 300);
        field = std::make_shared<TextField>();
        field->setType(TextFieldType::Input);
        field->setX(10);
        field->setY(10);
        stage->addChild(field);
        // Logs the text as it is when the event arrives, which also checks that the change is made
        // before it is announced.
        field->addEventListener(Event::CHANGE, [this](Event&) { events.push_back("change:" + field->text()); });
        field->addEventListener(FocusEvent::FOCUS_IN, [this](Event&) { events.push_back("in"); });
        field->addEventListener(FocusEvent::FOCUS_OUT, [this](Event&) { events.push_back("out"); });
    }
    std::shared_ptr<Stage> stage;
    std::shared_ptr<TextField> field;
    std::vector<std::string> events;
};

TEST_F(InputFieldTest, AClickFocusesAndTypedKeysReachTheText) {
    stage->pointerDown(20, 20);
    stage->pointerUp(20, 20);
    EXPECT_EQ(stage->focus(), field);
    // The text goes "hi", "hi!", then "hi" after the backspace; the left key puts the caret
    // between h and i, so "-" gives "h-i". Text typed in one call sends one change event, while
    // the left and enter keys send none.
    stage->textInput("hi");
    stage->textInput("!");
    stage->keyDown(8, 0);  // backspace
    stage->keyDown(37, 0);  // left
    stage->textInput("-");
    stage->keyDown(13, 13);  // enter: single line, nothing
    stage->setFocus(nullptr);
    EXPECT_EQ(field->text(), "h-i");
    EXPECT_EQ(events, (std::vector<std::string>{"in", "change:hi", "change:hi!", "change:hi", "change:h-i", "out"}));
}

TEST_F(InputFieldTest, CodeChangesSendNoChangeAndDynamicFieldsIgnoreKeys) {
    stage->setFocus(field);
    field->setText("set by code");
    field->appendText(" more");
    // The one event comes from gaining the focus; setText and appendText add nothing to the list.
    EXPECT_EQ(events, (std::vector<std::string>{"in"}));
    field->setType(TextFieldType::Dynamic);
    stage->textInput("x");
    EXPECT_EQ(field->text(), "set by code more");
}

TEST_F(InputFieldTest, MaxCharsRestrictAndMultilineLimitWhatIsTyped) {
    struct Case {
        int maxChars;
        std::optional<std::string> restrict;
        bool multiline;
        const char* typed;
        const char* result;
    };
    // A maxChars of 0 sets no limit. In restrict, characters before '^' are allowed and those
    // after it are taken out: "a-z^x" turns "wxyZ" into "wy", Z being outside a-z. A leading '^'
    // starts from all characters, and a backslash makes the hyphen literal. An empty string allows
    // nothing, unlike no value, which allows everything.
    const Case cases[] = {
        {3, std::nullopt, false, "abcdef", "abc"},
        {0, std::string("0-9"), false, "a1b2", "12"},
        {0, std::string("^0-9"), false, "a1b2", "ab"},
        {0, std::string("a-z^x"), false, "wxyZ", "wy"},
        {0, std::string("\\-a"), false, "-ab-", "-a-"},
        {0, std::string(""), false, "abc", ""},
        {0, std::nullopt, true, "a\nb", "a\nb"},
        {0, std::nullopt, false, "a\nb\t", "ab"},
    };
    stage->setFocus(field);
    for (const auto& c : cases) {
        // The rows share one field, so text, caret and all three limits are set afresh; otherwise
        // a row would inherit them from the row before.
        field->setText("");
        field->setCaretIndex(0);
        field->setMaxChars(c.maxChars);
        field->setRestrict(c.restrict);
        field->setMultiline(c.multiline);
        stage->textInput(c.typed);
        EXPECT_EQ(field->text(), c.result) << c.typed;
    }
}

TEST_F(InputFieldTest, APreventedTextInputChangesNothing) {
    stage->setFocus(field);
    // The event is sent before the text goes in, which is why cancelling it can keep the field
    // empty.
    field->addEventListener(TextEvent::TEXT_INPUT, [](Event& e) { e.preventDefault(); });
    stage->textInput("blocked");
    EXPECT_EQ(field->text(), "");
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

TEST(TextFieldMetrics, SizesThatCannotBeDrawnAreHeldToDrawableOnes) {
    struct Case {
        double size;
        double expected;
    };
    // Finite sizes are clamped to 1 to 2048, but values that are not finite fall back to 12, so
    // infinity gives 12 and not the upper limit.
    const Case cases[] = {{-5, 1}, {0, 1}, {1e9, 2048}, {std::nan(""), 12}, {INFINITY, 12}};
    for (const auto& c : cases) {
        TextFormat f;
        f.size = c.size;
        f.leading = std::nan("");
        EXPECT_EQ(*f.resolved().size, c.expected) << c.size;
        EXPECT_EQ(*f.resolved().leading, 0);
        // The field gets the raw format, not the resolved one, so finite measurements show that
        // layout does the limiting itself. Two lines of text bring the leading into the height.
        TextField field;
        field.setDefaultTextFormat(f);
        field.setText("ab\ncd");
        EXPECT_TRUE(std::isfinite(field.textWidth())) << c.size;
        EXPECT_TRUE(std::isfinite(field.textHeight())) << c.size;
    }
}

}  // namespace
}  // namespace rt
