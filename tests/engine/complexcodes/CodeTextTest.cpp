#include "engine/complexcodes/CodeText.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

using Pieces = std::vector<std::string>;

struct SplitCase {
    const char* arguments;
    Pieces pieces;
};

class SplitVariables : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitVariables, CutsIntoPieces) {
    EXPECT_EQ(CodeText::splitVariables(GetParam().arguments), GetParam().pieces)
        << "argument text: [" << GetParam().arguments << "]";
}

INSTANTIATE_TEST_SUITE_P(Table, SplitVariables, testing::Values(
    SplitCase{"", {}},
    SplitCase{" %2", {"%2"}},
    SplitCase{"x, , y", {"x", "y"}},
    // a space on both sides: only the leading run goes
    SplitCase{"x, y , z", {"x", "y ", "z"}},
    SplitCase{"x,y  ", {"x", "y"}},
    SplitCase{" @1, value[realMath, @1, +, 1]", {"@1", "value[realMath, @1, +, 1]"}},
    // nested groups keep their commas and spaces
    SplitCase{"condition[not, condition[is, #3]], action[doNothig]",
              {"condition[not, condition[is, #3]]", "action[doNothig]"}},
    // a group is a piece even without a comma next to it
    SplitCase{"a b[c]", {"a", "b[c]"}},
    SplitCase{"value[x]5", {"value[x]", "5"}},
    SplitCase{"5value[x]", {"5value[x]"}},
    SplitCase{"value[x]value[y]", {"value[x]value[y]"}},
    SplitCase{"value[x] value[y]", {"value[x]", "value[y]"}},
    // an unclosed "[" starts no group
    SplitCase{"ab[c, d", {"ab[c", "d"}},
    SplitCase{"ab[c, d]", {"ab[c, d]"}},
    // a stray "]" is plain text
    SplitCase{"%2], 3", {"%2]", "3"}},
    SplitCase{",,,", {}},
    SplitCase{"\t1,\t2\t", {"1", "2\t"}}));

struct CodeCase {
    const char* code;
    const char* command;
    const char* arguments;
    const char* kind;
    const char* key;
};

TEST(CodeText, CommandAndArgumentCut) {
    const CodeCase cases[] = {
        {"event[gameLoaded]", "event[gameLoaded", "", "event", "gameLoaded"},
        {"action[changeMenu, %2]", "action[changeMenu", " %2", "action", "changeMenu"},
        {"action[setVariable, @1, value[realMath, @1, +, 1]]", "action[setVariable",
         " @1, value[realMath, @1, +, 1]", "action", "setVariable"},
        // a trailing space is dropped in place of the "]", which stays with the last piece
        {"action[changeMenu, %2] ", "action[changeMenu", " %2]", "action", "changeMenu"},
        // the last character goes whatever it is
        {"action[changeMenu, %12", "action[changeMenu", " %1", "action", "changeMenu"},
        {"action[x[y, 1]", "action[x[y", " 1", "action", "x"},
        {"garbage", "garbag", "", "garbag", ""},
        {"", "", "", "", ""},
        {"a,", "a", "", "a", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::string command = CodeText::findCommandString(c.code);
        EXPECT_EQ(command, c.command);
        EXPECT_EQ(CodeText::findVariablesString(c.code), c.arguments);
        auto cut = CodeText::splitCommand(command);
        EXPECT_EQ(cut.kind, c.kind);
        EXPECT_EQ(cut.key, c.key);
    }
}

}  // namespace
}  // namespace lumora
