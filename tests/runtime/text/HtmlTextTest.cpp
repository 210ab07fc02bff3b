/*
 * Checks HtmlText::parse, which turns markup into characters with one format per character, and
 * HtmlText::write, which turns them back into markup. The parsing tests are tables: a row's markup
 * is parsed over a base format, the characters are compared as UTF-8, and formats go through
 * expectFormat. The round trip test compares two parses instead, and the last test hands parse a
 * StyleSheet so that tag and class rules take part.
 */
#include "runtime/text/HtmlText.h"

#include <gtest/gtest.h>

#include "runtime/text/StyleSheet.h"
#include "tests/runtime/text/FormatPrinter.h"
#include "runtime/text/Utf8.h"

namespace rt {
namespace {

// The fields `expect` sets must match the character's format; others are not looked at.
void expectFormat(const TextFormat& actual, const TextFormat& expect, const std::string& where) {
    if (expect.font) { EXPECT_EQ(actual.font, expect.font) << where; }
    if (expect.size) { EXPECT_EQ(actual.size, expect.size) << where; }
    if (expect.color) { EXPECT_EQ(actual.color, expect.color) << where; }
    // This asks whether the optional holds a value, not whether bold is true, so a row that
    // expects bold = false is still compared.
    if (expect.bold) { EXPECT_EQ(actual.bold, expect.bold) << where; }
    if (expect.italic) { EXPECT_EQ(actual.italic, expect.italic) << where; }
    if (expect.underline) { EXPECT_EQ(actual.underline, expect.underline) << where; }
    if (expect.url) { EXPECT_EQ(actual.url, expect.url) << where; }
    if (expect.align) { EXPECT_EQ(actual.align, expect.align) << where; }
    if (expect.leading) { EXPECT_EQ(actual.leading, expect.leading) << where; }
}

// Starts with no field set and lets the lambda fill in what a row cares about, so an expectation
// can be built inside the table.
TextFormat fmt(auto&& set) {
    TextFormat f;
    set(f);
    return f;
}

struct MarkupCase {
    const char* html;
    const char* text;
    // Counts parsed characters, not bytes of markup: in "x\ny" index 2 is the y, because the break
    // between the two paragraphs takes index 1.
    int index;  // -1: only the text is checked
    TextFormat expect;
};

TEST(HtmlText, ParsesTheSubsetToTextAndFormats) {
    // A signed size adds to the current one, so '+4' over the default 12 gives 16, and a
    // three-digit colour doubles its digits, so #0f0 becomes 00FF00. Values that cannot be used,
    // such as "nan" or "nonsense", end as the defaults 12 and 0.
    const MarkupCase cases[] = {
        {"<b>bold</b> plain", "bold plain", 0, fmt([](auto& f) { f.bold = true; })},
        {"<b>bold</b> plain", "bold plain", 5, fmt([](auto& f) { f.bold = false; })},
        {"<i>a<b>b</b>c</i>d", "abcd", 1, fmt([](auto& f) { f.bold = true; f.italic = true; })},
        {"<i>a<b>b</b>c</i>d", "abcd", 2, fmt([](auto& f) { f.bold = false; f.italic = true; })},
        {"<i>a<b>b</b>c</i>d", "abcd", 3, fmt([](auto& f) { f.italic = false; })},
        {"<u>u</u>", "u", 0, fmt([](auto& f) { f.underline = true; })},
        {"<FONT FACE=\"Arial\" SIZE=\"20\" COLOR=\"#FF0000\">r</FONT>", "r", 0,
         fmt([](auto& f) { f.font = "Arial"; f.size = 20.0; f.color = 0xFF0000u; })},
        {"<font size='+4' color=#0f0>s</font>", "s", 0, fmt([](auto& f) { f.size = 16.0; f.color = 0x00FF00u; })},
        {"<font color=\"nonsense\">s</font>", "s", 0, fmt([](auto& f) { f.color = 0x000000u; })},
        {"<font size=\"nan\">s</font>", "s", 0, fmt([](auto& f) { f.size = 12.0; })},
        {"<textformat leading=\"inf\">s</textformat>", "s", 0, fmt([](auto& f) { f.leading = 0.0; })},
        {"<a href=\"http://x/y\">link</a>", "link", 0, fmt([](auto& f) { f.url = std::string("http://x/y"); })},
        {"<p align=\"center\">x</p><p>y</p>", "x\ny", 0, fmt([](auto& f) { f.align = TextAlign::Center; })},
        {"<p align=\"center\">x</p><p>y</p>", "x\ny", 2, fmt([](auto& f) { f.align = TextAlign::Left; })},
        {"<p align=\"right\">r</p>", "r", 0, fmt([](auto& f) { f.align = TextAlign::Right; })},
        {"a<br>b<BR/>c", "a\nb\nc", -1, {}},
        {"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#X43;", "&<>\"'ABC", -1, {}},
        {"a&nbsp;b", "a\xC2\xA0" "b", -1, {}},
        {"<blink>hi</blink><img src='x.png'/>!<!-- note -->", "hi!", -1, {}},
        {"</b>stray close<b>", "stray close", -1, {}},
        {"1 < 2 & 3 > 0 &bogus; &#;", "1 < 2 & 3 > 0 &bogus; &#;", -1, {}},
        {"<b unterminated", "<b unterminated", -1, {}},
        {"line\r\nbreak\rs", "line\nbreak\ns", -1, {}},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", -1, {}},
    };
    TextFormat base = TextFormat::defaults();
    for (const auto& c : cases) {
        StyledText t = HtmlText::parse(c.html, base);
        // ASSERT leaves the test at once, because the format lookup below uses an index that is
        // only valid when the text came out as expected.
        ASSERT_EQ(u32ToUtf8(t.chars), c.text) << c.html;
        ASSERT_EQ(t.formats.size(), t.chars.size());
        if (c.index >= 0) expectFormat(t.formats[c.index], c.expect, c.html);
    }
}

TEST(HtmlText, UnclosedMarkupStaysTextStrayClosingTagsAreDroppedAndTagsHaveABoundedLength) {
    const std::string longUrl = "http://x/" + std::string(3000, 'a');
    std::string manyOpen, strayClosing;
    // Nothing in these 390,000 characters (30,000 times 13) closes a tag, comment or quote, so a
    // parser that searched to the end from each '<' would take quadratic time.
    for (int i = 0; i < 30000; ++i) manyOpen += "<a <!-- <!x '";
    for (int i = 0; i < 30000; ++i) strayClosing += "<b>";
    // These 60,000 closing tags match none of the 30,000 open ones; walking the whole stack for
    // each would come to 1.8 billion steps.
    for (int i = 0; i < 30000; ++i) strayClosing += "</i></x>";
    const std::string overLong = "<a href=\"" + std::string(5000, 'b') + "\">x</a>";
    struct Case {
        std::string html;
        std::string text;
    };
    // An unclosed comment opener stays as text while the tags after it are still read. The two
    // long addresses bracket the length limit: a tag holding 3009 characters of address is
    // accepted, one holding 5000 is not.
    const Case cases[] = {
        {"<!-- open <b>x</b>", "<!-- open x"},
        {"<!-- a --> b <!-- c", " b <!-- c"},
        {"<a href=\"" + longUrl + "\">link</a>", "link"},
        {overLong, overLong.substr(0, overLong.size() - 4)},  // the closing tag is still read
        // Text full of markup that never closes is read in one pass and kept as it is.
        {manyOpen, manyOpen},
        {"<i><b>a</i>b</b>c", "abc"},
        {strayClosing + "x", "x"},
    };
    for (const auto& c : cases) {
        StyledText t = HtmlText::parse(c.html, TextFormat::defaults());
        EXPECT_EQ(u32ToUtf8(t.chars), c.text) << c.html.substr(0, 60);
    }
    // Rows are picked by position, the long address here and the stray closing tags as 6 below, so
    // inserting a row above them means changing these numbers.
    EXPECT_EQ(HtmlText::parse(cases[2].html, TextFormat::defaults()).formats[0].url, longUrl);
    // Closing an outer tag closes what was opened inside it.
    StyledText crossed = HtmlText::parse("<i><b>a</i>b</b>c", TextFormat::defaults());
    expectFormat(crossed.formats[0], fmt([](auto& f) { f.bold = true; f.italic = true; }), "a");
    expectFormat(crossed.formats[1], fmt([](auto& f) { f.bold = false; f.italic = false; }), "b");
    // Stray closing tags under many open ones change nothing.
    EXPECT_EQ(HtmlText::parse(cases[6].html, TextFormat::defaults()).formats[0].bold, true);
}

TEST(HtmlText, WrittenMarkupParsesBackToTheSameText) {
    // 2222222 and 10.123456789 need more than the six digits that default stream formatting
    // prints, so a writer that rounded would fail the format comparison.
    const char* sources[] = {
        ("<p align=\"center\"><font face=\"Arial\" size=\"14\" color=\"#123456\">Title &amp; <b>bold</b></font></p>"
         "<p>second <i>line</i> <a href=\"u?a=1&amp;b=2\">link</a></p>"),
        "plain<br><br>after two breaks <u>under</u>",
        "ends with a break<br>",
        "<textformat leading=\"6\">spaced <b>lines</b></textformat> and not",
        "<textformat leading=\"2222222\">far</textformat><font size=\"10.123456789\">exact sizes</font>",
    };
    TextFormat base = TextFormat::defaults();
    for (const char* src : sources) {
        StyledText first = HtmlText::parse(src, base);
        // The written markup itself is not compared, only what it parses to, so write may choose
        // its own tags as long as the result is the same.
        StyledText second = HtmlText::parse(HtmlText::write(first), base);
        ASSERT_EQ(u32ToUtf8(second.chars), u32ToUtf8(first.chars)) << src;
        for (size_t i = 0; i < first.size(); ++i)
            if (first.chars[i] != U'\n') { EXPECT_EQ(second.formats[i], first.formats[i]) << src << " at " << i; }
    }
}

TEST(HtmlText, StyleSheetStylesTagsAndClassesIncludingHover) {
    StyleSheet sheet;
    ASSERT_TRUE(sheet.parseCSS(".title { color: #FF0000; font-family: Hobo; font-size: 30px }"
                               "title:hover { color: #0000FF }"
                               ".big:hover { font-weight: bold }"
                               "a { text-decoration: underline }"
                               "p { text-align: right }")
                    .empty());
    // The class is looked up together with its ":hover" part, and the rule is found whether the
    // sheet writes it without a dot (title:hover) or with one (.big:hover).
    struct Case {
        const char* html;
        TextFormat expect;
    } cases[] = {
        {"<span class=\"title\">x</span>", fmt([](auto& f) { f.color = 0xFF0000u; f.font = std::string("Hobo"); f.size = 30.0; })},
        {"<span class=\"title:hover\">x</span>", fmt([](auto& f) { f.color = 0x0000FFu; })},
        {"<span class=\"big:hover\">x</span>", fmt([](auto& f) { f.bold = true; })},
        {"<span class=\"unknown\">x</span>", fmt([](auto& f) { f.color = 0x000000u; f.bold = false; })},
        {"<a href=\"#\">x</a>", fmt([](auto& f) { f.underline = true; })},
        {"<p>x</p>", fmt([](auto& f) { f.align = TextAlign::Right; })},
        // Markup inside the styled span still wins over the class.
        {"<span class=\"title\"><font color=\"#00FF00\">x</font></span>", fmt([](auto& f) { f.color = 0x00FF00u; f.size = 30.0; })},
    };
    for (const auto& c : cases) {
        StyledText t = HtmlText::parse(c.html, TextFormat::defaults(), &sheet);
        // Holds for <p>x</p> too: the end of the last paragraph adds no line break.
        ASSERT_EQ(t.size(), 1u) << c.html;
        expectFormat(t.formats[0], c.expect, c.html);
    }
}

}  // namespace
}  // namespace rt
