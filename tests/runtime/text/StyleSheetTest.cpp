/*
 * Checks how StyleSheet reads CSS text into named property maps, turns properties into TextFormat
 * values and reports malformed text. parseCSS fills a sheet and returns messages, an empty list
 * meaning that all went well; getStyle and setStyle then read and replace a rule by name. The
 * conversion to formats is tested without a sheet through the static transform, and once through
 * formatFor, which starts from a tag and a class.
 */
#include "runtime/text/StyleSheet.h"

#include <gtest/gtest.h>

#include "tests/runtime/text/FormatPrinter.h"

namespace rt {
namespace {

TEST(StyleSheet, ReadsRulesByNameWithCamelCaseProperties) {
    StyleSheet sheet;
    // The first and last rules differ only in the case of their names and end up as one. Quotes,
    // the comment and !important do not reach the stored values.
    auto messages = sheet.parseCSS(R"(
        /* the game's classes */
        .Title { font-family: 'Cooper Black'; font-size: 20px; color: #ff0000 !important; }
        title:hover { cursor: hand; }
        .button:hover { cursor: pointer; text-decoration: underline }
        h1, .note { color: blue }
        .title { font-weight: bold }
    )");
    EXPECT_TRUE(messages.empty());
    CssStyle title = sheet.getStyle(".title");
    EXPECT_EQ(title["fontFamily"], "Cooper Black");
    EXPECT_EQ(title["fontSize"], "20px");
    EXPECT_EQ(title["color"], "#ff0000");
    EXPECT_EQ(title["fontWeight"], "bold") << "a later rule of the same name extends the first";
    EXPECT_EQ(sheet.getStyle("title:hover")["cursor"], "hand");
    EXPECT_EQ(sheet.getStyle(".title:hover")["cursor"], "hand") << "either spelling of a hover rule";
    EXPECT_EQ(sheet.getStyle("button:hover")["cursor"], "pointer");
    EXPECT_EQ(sheet.getStyle(".BUTTON:hover")["cursor"], "pointer");
    EXPECT_EQ(sheet.getStyle("h1")["color"], "blue");
    EXPECT_EQ(sheet.getStyle(".note")["color"], "blue");
    EXPECT_TRUE(sheet.getStyle(".missing").empty());
    // Names come in order of first appearance and in lower case. The second .title rule adds no
    // entry, "h1, .note" adds two, and a hover rule keeps the spelling, dotted or not, that it was
    // written with.
    EXPECT_EQ(sheet.styleNames(), (std::vector<std::string>{".title", "title:hover", ".button:hover", "h1", ".note"}));
}

TEST(StyleSheet, AStyleReadChangedAndWrittenBackIsSeenByLaterReaders) {
    StyleSheet sheet;
    sheet.parseCSS(".label { color: #333333 }");
    CssStyle s = sheet.getStyle(".label");
    s["fontFamily"] = "Timeless";
    EXPECT_FALSE(sheet.getStyle(".label").count("fontFamily")) << "getStyle hands out a copy";
    sheet.setStyle(".label", s);
    EXPECT_EQ(sheet.getStyle(".label")["fontFamily"], "Timeless");
    // The class is given without its dot, as in a class attribute, and still finds ".label".
    EXPECT_EQ(sheet.formatFor("span", "label").font, "Timeless");
    sheet.removeStyle(".label");
    EXPECT_FALSE(sheet.hasStyle(".label"));
}

TEST(StyleSheet, TransformsPropertiesToFormats) {
    struct Case {
        const char* property;
        const char* value;
        TextFormat expect;
    };
    // The format starts empty and whole formats are compared below, so a field the lambda leaves
    // alone must be unset in the result as well.
    auto f = [](auto set) {
        TextFormat t;
        set(t);
        return t;
    };
    // A unit after the number is dropped (12pt gives 12) and #abc widens to AABBCC. "normal" and
    // "none" give false rather than unset, so they can switch off a style set elsewhere. An
    // unreadable value, or a property that text formats lack such as cursor, gives an empty
    // format.
    const Case cases[] = {
        {"fontFamily", "Arial", f([](auto& t) { t.font = std::string("Arial"); })},
        {"fontSize", "18", f([](auto& t) { t.size = 18.0; })},
        {"fontSize", "12pt", f([](auto& t) { t.size = 12.0; })},
        {"fontSize", "large", {}},
        {"color", "#abc", f([](auto& t) { t.color = 0xAABBCCu; })},
        {"color", "Red", f([](auto& t) { t.color = 0xFF0000u; })},
        {"color", "#12345", {}},
        {"fontWeight", "bold", f([](auto& t) { t.bold = true; })},
        {"fontWeight", "700", f([](auto& t) { t.bold = true; })},
        {"fontWeight", "normal", f([](auto& t) { t.bold = false; })},
        {"fontStyle", "italic", f([](auto& t) { t.italic = true; })},
        {"textDecoration", "underline", f([](auto& t) { t.underline = true; })},
        {"textDecoration", "none", f([](auto& t) { t.underline = false; })},
        {"textAlign", "center", f([](auto& t) { t.align = TextAlign::Center; })},
        {"cursor", "hand", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleSheet::transform({{c.property, c.value}}), c.expect) << c.property << ": " << c.value;
}

TEST(StyleSheet, MalformedTextGivesMessagesAndKeepsTheGoodRules) {
    struct Case {
        const char* css;
        const char* message;
        const char* kept;  // a rule that must survive, or null
    };
    const Case cases[] = {
        {".a { color: red", "line 1: the block of \".a\" has no closing '}'", nullptr},
        {".a { color: red }\n.b color: blue; }\n.c { color: green }", "line 2: unexpected '}'", ".c"},
        {"{ color: red } .d { color: red }", "a block without a selector", ".d"},
        {".e { color red; font-size: 3 }", "\"color red\" in \".e\" is not a property: value pair", ".e"},
        {".f { g { color: red } }", "nested blocks", nullptr},
        {".h { color: red } trailing", "\"trailing\" is not followed by a '{' block", ".h"},
        {".i, { color: red }", "an empty selector", ".i"},
    };
    for (const auto& c : cases) {
        StyleSheet sheet;
        auto messages = sheet.parseCSS(c.css);
        ASSERT_FALSE(messages.empty()) << c.css;
        EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
        // A backward search that starts at 0 can match only there, so the result 0 means that the
        // message begins with this prefix.
        EXPECT_EQ(messages[0].rfind("Style sheet error at line ", 0), 0u) << messages[0];
        if (c.kept) { EXPECT_TRUE(sheet.hasStyle(c.kept)) << c.css; }
    }
}

}  // namespace
}  // namespace rt
