/*
 * Calls the built-in conditions directly with hand-made nodes and, in the later tests, against
 * small booted definitions. A condition can answer in two ways: through the bool that execute
 * returns and through text written into the node passed as caller. The first three tests need no
 * definition, since args() makes a literal node for each text; the other three call boot() first,
 * because the menus, system variables and triggers they use come from the definition.
 */
#include <gtest/gtest.h>

#include "engine/menus/Menu.h"
#include "engine/menus/Menus.h"
#include "engine/variables/CustomVariables.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/SystemVariables.h"
#include "engine/variables/SystemVariable.h"
#include "tests/engine/functions/BuiltinFixture.h"

namespace lumora::testing {
namespace {

class BuiltinConditions : public BuiltinFixture {};

TEST_F(BuiltinConditions, NumberCompareReadsRealsAndRecordsItsAnswer) {
    // Operators come both plain and in their XML-escaped spelling, and the two must agree: 10
    // against 9 holds either way. A spelling outside the known set, such as "=" or "=>", makes the
    // answer false even when both sides are equal.
    struct Case {
        const char *left, *op, *right;
        bool answer;
    } cases[] = {
        {"10", ">", "9", true},  // numeric order, not text order
        {"10", "&gt;", "9", true},
        {"9", ">=", "9", true},
        {"9", "&gt;=", "10", false},
        {"1", "<", "2", true},
        {"2", "&lt;", "1", false},
        {"2", "<=", "2", true},
        {"3", "&lt;=", "2", false},
        {"", "==", "0", true},  // the empty text reads 0
        {"<absent>", "==", "0", true},
        {"1e3", "==", "1000", true},
        {" 0x10 ", "==", "16", true},
        {"abc", "==", "abc", false},  // not-a-number: all false but "!="
        {"abc", "!=", "abc", true},
        {"abc", "<", "1", false},
        {"1", "=", "1", false},
        {"1", "=>", "1", false},
        {"1", "<>", "2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.op + " " + c.right);
        // The caller starts as "before", so the text check below shows that a false answer is
        // recorded too, not just left unwritten.
        VariableBase* caller = lit("before");
        EXPECT_EQ(condition("numberCompare")->execute(caller, args({c.left, c.op, c.right})), c.answer);
        EXPECT_EQ(caller->currentValue, c.answer ? "true" : "false");
    }
}

TEST_F(BuiltinConditions, MissingArgumentsAreFalseAndWriteNothing) {
    struct Case {
        const char* key;
        // The rows cover two kinds of gap: a list that is too short, and a list of full length
        // with a null slot in it.
        std::vector<std::string> texts;
    } cases[] = {
        {"numberCompare", {"1", "=="}},
        {"numberCompare", {"1", "<none>", "1"}},
        {"compareBooleans", {"true", "=="}},
        {"textComparison", {"a"}},
        {"textComparison", {"<none>", "a"}},
        {"not", {}},
        {"is", {"<none>"}},
        {"isCurrentMenu", {}},
        {"isNotCurrentMenu", {}},
        {"saveStateExists", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        VariableBase* caller = lit("before");
        EXPECT_FALSE(condition(c.key)->execute(caller, args(c.texts)));
        // The untouched text tells a missing argument from an ordinary false answer, which
        // numberCompare records as "false".
        EXPECT_EQ(caller->currentValue, "before");
    }
}

TEST_F(BuiltinConditions, TextTestsCompareExactlyAndTellAbsentFromEmpty) {
    // An absent text equals another absent text but not an empty one, although numberCompare reads
    // both as 0. "not" holds for the exact text "false" and "is" for the exact text "true", so an
    // empty text fails both and neither is the negation of the other.
    struct Case {
        const char* key;
        std::vector<std::string> texts;
        bool answer;
    } cases[] = {
        {"compareBooleans", {"true", "==", "True"}, false},
        {"compareBooleans", {"", "==", ""}, true},
        {"compareBooleans", {"true", "!=", "false"}, true},
        {"compareBooleans", {"true", "<>", "false"}, false},
        {"compareBooleans", {"<absent>", "==", ""}, false},
        {"textComparison", {"a b", "a b"}, true},
        {"textComparison", {"a", "a "}, false},  // no trimming
        {"textComparison", {"<absent>", ""}, false},
        {"textComparison", {"<absent>", "<absent>"}, true},
        {"not", {"false"}, true},
        {"not", {"FALSE"}, false},
        {"not", {""}, false},
        {"not", {"<absent>"}, false},
        {"is", {"true"}, true},
        {"is", {"1"}, false},
        {"is", {""}, false},
    };
    for (const auto& c : cases) {
        // Several rows share a key, so the trace prints the texts as well to identify the failing
        // row.
        SCOPED_TRACE(std::string(c.key) + " " + ::testing::PrintToString(c.texts));
        EXPECT_EQ(condition(c.key)->execute(lit("caller"), args(c.texts)), c.answer);
    }
}

TEST_F(BuiltinConditions, NotFollowsWhatAVariableStandsForWhileIsKeepsTheCopy) {
    boot(R"(<game><systemVariables><systemVariable id="3" label="flag" type="BOOLEAN" initialValue="true"/></systemVariables>
      <menus><menu id="1" startup="true"/></menus></game>)");
    CustomVariable* copy = CustomVariables::getCustomVariable(1);
    SystemVariable* flag = SystemVariables::getSystemVariable(3);
    ASSERT_TRUE(action("setVariable")->execute(nullptr, {copy, flag}));
    // After setVariable the copy holds the text "true" and also stands for the flag. Once the flag
    // turns "false", "not" follows the link and holds, while "is" still reads the copied "true"
    // and holds as well. textComparison reads the copy too, so comparing it with "false" fails.
    flag->currentValue = "false";
    EXPECT_TRUE(condition("not")->execute(nullptr, {copy}));
    EXPECT_TRUE(condition("is")->execute(nullptr, {copy}));
    EXPECT_FALSE(condition("textComparison")->execute(nullptr, {copy, lit("false")}));
}

TEST_F(BuiltinConditions, MenuTestsCompareIdentityAndFollowVariables) {
    boot(R"(<game><menus><menu id="1" label="title" startup="true"/><menu id="2" label="play"/></menus></game>)");
    Menu* title = Menus::getMenu(1);
    Menu* play = Menus::getMenu(2);
    CustomVariable* pointer = CustomVariables::getCustomVariable(4);
    action("setVariable")->execute(nullptr, {pointer, play});
    struct Case {
        VariableBase* slot;
        bool current, notCurrent;
    };
    auto check = [&](std::vector<Case> cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.slot->label);
            EXPECT_EQ(condition("isCurrentMenu")->execute(nullptr, {c.slot}), c.current);
            EXPECT_EQ(condition("isNotCurrentMenu")->execute(nullptr, {c.slot}), c.notCurrent);
        }
    };
    // The literal "1" has the current menu's id as its text but is not a menu node, so both
    // conditions are false for it. isNotCurrentMenu is therefore not a plain negation of
    // isCurrentMenu.
    check({{title, true, false}, {play, false, true}, {pointer, false, true}, {lit("1"), false, false}});
    action("changeMenu")->execute(nullptr, {pointer});  // the variable stands for "play"
    check({{title, false, true}, {play, true, false}, {pointer, true, false}});
}

TEST_F(BuiltinConditions, NestedConditionsAreSeenThroughTheTextTheyRecord) {
    boot(R"(<game><menus><menu id="1" startup="true"/></menus><triggers>
      <trigger id="1"><condition complexCode="condition[is, condition[numberCompare, 2, &gt;, 1]]"/>
        <action complexCode="action[test-log, compare held]"/></trigger>
      <trigger id="2"><condition complexCode="condition[is, condition[textComparison, a, a]]"/>
        <action complexCode="action[test-log, text held]"/></trigger>
      </triggers></game>)");
    // The triggers have no event elements, so no raise would reach them; they are run directly.
    Triggers::getTrigger(1)->runEvent();
    Triggers::getTrigger(2)->runEvent();
    // The outer "is" reads the text left by the inner condition, not its returned bool.
    // numberCompare records "true", so trigger 1 logs; textComparison holds for equal texts but
    // leaves no "true" to read, so trigger 2 stays silent.
    EXPECT_EQ(log, std::vector<std::string>{"compare held"});
    // The streamed front() is evaluated only when the expectation fails, which is when the list
    // has an entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace lumora::testing
