/*
 * Pins down the text format of input scripts: one action per line, made of a frame number, an
 * action word and its arguments. Good lines become actions, and bad ones become errors with their
 * line number without stopping the parse. The last test covers the order of the result, on which
 * playing a script frame by frame relies.
 */
#include "runtime/backends/headless/InputScript.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

using Kind = InputAction::Kind;

// The expected action lists frame, kind, x, y, key code and text; fields that an action does not
// use stay zero or empty.
struct GoodLine {
    const char* line;
    InputAction expected;
};

TEST(InputScript, ReadsEveryActionForm) {
    // Some rows test spacing: tabs and leading blanks separate fields, a trailing carriage return
    // is dropped, and text keeps its inner double space but loses the trailing one. Coordinates
    // may be fractional or negative.
    const GoodLine cases[] = {
        {"30 click 512 300", {30, Kind::Click, 512, 300, 0, ""}},
        {"45 key 16777238", {45, Kind::Key, 0, 0, 16777238, ""}},
        {"50 down 10.5 20", {50, Kind::Down, 10.5, 20, 0, ""}},
        {"51 up -1 0", {51, Kind::Up, -1, 0, 0, ""}},
        {"52 move 11 21", {52, Kind::Move, 11, 21, 0, ""}},
        {"53 text abc", {53, Kind::Text, 0, 0, 0, "abc"}},
        {"54 text two  words ", {54, Kind::Text, 0, 0, 0, "two  words"}},
        {"  7\tclick\t1 2\r", {7, Kind::Click, 1, 2, 0, ""}},
        {"60 deactivate", {60, Kind::Deactivate, 0, 0, 0, ""}},
        {"68 activate ", {68, Kind::Activate, 0, 0, 0, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        InputScript s = InputScript::parse(c.line);
        // The message after << is evaluated just on failure, when the list has an entry, so
        // front() is not called on an empty list.
        EXPECT_TRUE(s.errors().empty()) << s.errors().front().message;
        ASSERT_EQ(s.actions().size(), 1u);
        EXPECT_EQ(s.actions()[0], c.expected);
    }
}

TEST(InputScript, ReportsMalformedLinesByNumberAndKeepsTheRest) {
    // Comments and blank lines yield no error but still count as lines, so the first bad line is
    // number 4.
    const char* text =
        "# a comment\n"
        "\n"
        "   \n"
        "x click 1 2\n"       // 4: no frame number
        "0 click 1 2\n"       // 5: frames count from 1
        "3 jump 1 2\n"        // 6: unknown action
        "3 click 1\n"         // 7: one coordinate
        "3 click 1 2 3\n"     // 8: too many arguments
        "3 key\n"             // 9: no key code
        "3 key 12abc\n"       // 10: not a number
        "3 text\n"            // 11: no text
        "3 move nan 2\n"      // 12: not a finite number
        "2 click 5 6\n"       // 13: good
        "   # indented comment\n"
        "4 deactivate now\n"; // 15: focus changes take no arguments
    InputScript s = InputScript::parse(text);
    ASSERT_EQ(s.actions().size(), 1u);
    EXPECT_EQ(s.actions()[0], (InputAction{2, Kind::Click, 5, 6, 0, ""}));
    std::vector<int> lines;
    for (const auto& e : s.errors()) {
        lines.push_back(e.line);
        EXPECT_FALSE(e.message.empty());
    }
    EXPECT_EQ(lines, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 15}));
    EXPECT_NE(s.errors()[2].message.find("jump"), std::string::npos);
}

TEST(InputScript, SortsByFrameKeepingScriptOrderWithinAFrame) {
    // Frames 5, 2, 5, 1 become 1, 2, 5, 5. Within frame 5 the down must stay before the up, or the
    // press would be released before it began.
    InputScript s = InputScript::parse("5 down 1 1\n2 key 65\n5 up 1 1\n1 move 0 0\n");
    ASSERT_EQ(s.actions().size(), 4u);
    EXPECT_EQ(s.actions()[0].kind, Kind::Move);
    EXPECT_EQ(s.actions()[1].kind, Kind::Key);
    EXPECT_EQ(s.actions()[2].kind, Kind::Down);
    EXPECT_EQ(s.actions()[3].kind, Kind::Up);
    EXPECT_EQ(s.lastFrame(), 5);
    // Frames count from 1, so 0 cannot be mistaken for a real last frame.
    EXPECT_EQ(InputScript::parse("").lastFrame(), 0);
}

}  // namespace
}  // namespace rt
