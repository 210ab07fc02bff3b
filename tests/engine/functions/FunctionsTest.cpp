/*
 * Checks how a function's template text yields its arity and slot fields, and how the finders
 * choose between built-in tables and plug-in tables. The template test builds its functions
 * directly, while the fixture tests read the registries through static find functions. Plug-ins
 * created inside a test join that search, so the order in which they are created and filled
 * decides which function answers. The last tests run the base class's execute on a hand-made
 * argument list and refill the preset lists.
 */
#include <gtest/gtest.h>

#include "engine/complexcodes/SimpleValue.h"
#include "engine/functions/Actions.h"
#include "engine/functions/Conditions.h"
#include "engine/functions/Values.h"
#include "tests/engine/events/ScriptFixture.h"

namespace lumora::testing {
namespace {

class FunctionTables : public ScriptFixture {};

TEST(FunctionBaseTemplate, CountsBraceGroupsAndReadsTheirFields) {
    struct Case {
        const char* englishCode;
        int arity;
    } cases[] = {
        {"Do nothing", 0},
        {"Set {0, null, variable, VARIABLEBASED, CUSTOMVARIABLE} = {1, 0, value, VARIABLEBASED, TYPEBASED}", 2},
        {"a {b", 1},
        {"{}{}{}", 3},
        {"}x{", 1},  // cut at each brace: "", "x", ""
    };
    // The expected arity is half the number of pieces left by cutting at every brace, rounded
    // down. "a {b" gives two pieces and so one slot although the brace is never closed; "{}{}{}"
    // gives seven pieces and three slots.
    for (const auto& c : cases) {
        TableFunction f("ACTION", "k", "", c.englishCode, "ACTION");
        EXPECT_EQ(f.amountOfVariables(), c.arity) << c.englishCode;
    }
    TableFunction set("ACTION", "setVariable", "", cases[1].englishCode, "ACTION");
    EXPECT_EQ(set.complexFunctionPre, "action[setVariable");
    // Slots count from zero, so slot 1 is the second brace group and comes back without its
    // braces.
    EXPECT_EQ(set.builderEnglishCode_variableCode(1), "1, 0, value, VARIABLEBASED, TYPEBASED");
    // Slot 2 is one past the end: the raw group reads as an empty string there, while the
    // permitted types below answer nullopt.
    EXPECT_EQ(set.builderEnglishCode_variableCode(2), "");
    // Each getter picks one comma-separated field of a slot's group. For slot 1 the first field is
    // the number 1, the second is "0" and the fifth is "TYPEBASED".
    EXPECT_EQ(set.bec_modifiesThisVariable(1), 1);
    EXPECT_EQ(set.bec_interestedIn(1), "0");
    EXPECT_EQ(set.bec_beforeSettingText(0), "variable");
    EXPECT_EQ(set.bec_permittedValueTypes(1), "TYPEBASED");
    EXPECT_EQ(set.bec_permittedValueTypes(5), std::nullopt);
    // The arity is counted once: a template changed later does not change it.
    EXPECT_EQ(set.amountOfVariables(), 2);
    // The new text has no braces, so a fresh count would give 0 instead of 2.
    set.newBuilderEnglishCode = "none";
    EXPECT_EQ(set.amountOfVariables(), 2);
}

TEST_F(FunctionTables, HoldEveryBuiltInKeyAsWritten) {
    // These are exact sizes, so adding or removing a built-in function means changing the count
    // here too.
    EXPECT_EQ(Actions::actionFunctions().size(), 23u);
    EXPECT_EQ(Conditions::conditionFunctions().size(), 8u);
    EXPECT_EQ(Values::valueFunctions().size(), 18u);
    EXPECT_EQ(Events::eventFunctions().size(), 4u);
    // The finders share one signature, so a plain function pointer lets a single loop cover all
    // four tables.
    struct Case {
        FunctionBase* (*find)(const std::string&);
        const char* key;
        int arity;  // -1: not found
    } cases[] = {
        {Actions::findActionFunction, "doNothig", 0},
        {Actions::findActionFunction, "doNothing", -1},
        {Actions::findActionFunction, "ifAndThenElse", 4},
        {Actions::findActionFunction, "saveTempArrayNumber", 3},
        {Actions::findActionFunction, "SetVariable", -1},
        {Conditions::findConditionFunction, "numberCompare", 3},
        {Conditions::findConditionFunction, "saveStateExists", 1},
        {Values::findValueFunction, "stageX", 0},
        {Values::findValueFunction, "loadTempArrayInt", 2},
        {Events::findEventFunction, "gameLoaded", 0},
        {Events::findEventFunction, "mouseClick", 1},
        {Events::findEventFunction, "setVariable", -1},
    };
    // Keys match exactly, letter case included: "SetVariable" finds nothing. A key is also looked
    // up only in its own kind's table, so "setVariable" is unknown among the events.
    for (const auto& c : cases) {
        FunctionBase* f = c.find(c.key);
        // A null result is mapped to -1 because 0 is a real arity; otherwise a missing key would
        // look like a function without slots.
        EXPECT_EQ(f ? f->amountOfVariables() : -1, c.arity) << c.key;
    }
    EXPECT_EQ(Actions::findActionFunction("doNothig")->complexFunctionPre, "action[doNothig");
    EXPECT_EQ(Values::findValueFunction("realMath")->returnType, "NUMBER");
    // Constructing a registry again adds nothing.
    size_t before = Functions::functions().size();
    Actions again;
    Events();
    EXPECT_EQ(Functions::functions().size(), before);
}

TEST_F(FunctionTables, LookUpPrefersLaterPluginsAndSystemActions) {
    FunctionBase* builtin = Actions::findActionFunction("setVariable");
    // Each call creates a separate function under the same key, so comparing pointers shows which
    // table gave the answer.
    auto make = [] { return Functions::create<TableFunction>("ACTION", "setVariable", "", "{0}", "ACTION"); };
    auto* first = PlayerPluginInterfacer::create<TestPlugin>();
    auto* second = PlayerPluginInterfacer::create<TestPlugin>();
    // Two plug-ins with empty tables leave the built-in function in force.
    EXPECT_EQ(Actions::findActionFunction("setVariable"), builtin);

    FunctionBase* fromSecond = make();
    second->actionFunctions["setVariable"] = fromSecond;
    EXPECT_EQ(Actions::findActionFunction("setVariable"), fromSecond);
    // An earlier plug-in does not beat a later one.
    first->actionFunctions["setVariable"] = make();
    EXPECT_EQ(Actions::findActionFunction("setVariable"), fromSecond);
    // Within one plug-in a system action beats its action of the same key.
    FunctionBase* system = make();
    second->systemActionFunctions["setVariable"] = system;
    EXPECT_EQ(Actions::findActionFunction("setVariable"), system);
    // System actions are found only as actions; tables of other kinds stay apart.
    second->valueFunctions["doNothig"] = make();
    EXPECT_NE(Actions::findActionFunction("doNothig"), second->valueFunctions["doNothig"]);
    EXPECT_EQ(Conditions::findConditionFunction("setVariable"), nullptr);

    // A node keeps the function its decode found.
    auto* node = decoded<Action>("action[setVariable, @1, 2]");
    // With the system entry gone, a new search falls back to the same plug-in's ordinary action,
    // while the node still points to the function it was decoded with.
    second->systemActionFunctions.erase("setVariable");
    EXPECT_EQ(node->chosenFunction, system);
    EXPECT_EQ(Actions::findActionFunction("setVariable"), fromSecond);
}

TEST_F(FunctionTables, BaseExecuteWritesEachConditionArgumentsOutcome) {
    auto* node = decoded<Action>("action[ifThen, condition[test-holds, no], action[doNothig]]");
    auto* holds = decoded<Condition>("condition[test-holds, yes]");
    auto* unknown = decoded<Condition>("condition[noSuch]");
    // The list mixes a condition that fails, one that holds, one whose key names no function, a
    // plain value and a null slot.
    FunctionBase::Arguments args{node->chosenVariables[0], holds, unknown, Variables::make<SimpleValue>("x"), nullptr};
    FunctionBase base;
    // The result is true even though two of the conditions come out false: outcomes are written
    // into the arguments, not returned. The plain value keeps its text and the null slot is
    // tolerated.
    EXPECT_TRUE(base.execute(node, args));
    EXPECT_EQ(args[0]->currentValue, "false");
    EXPECT_EQ(holds->currentValue, "true");
    EXPECT_EQ(unknown->currentValue, "false");
    EXPECT_EQ(args[3]->currentValue, "x");
    // Index 3 lies beyond a list of two, and the accessor answers null instead of reading past the
    // end.
    EXPECT_EQ(FunctionBase::getVariable(3, {holds, unknown}), nullptr);
}

TEST_F(FunctionTables, PresetsAreSetAgainOnEveryPass) {
    auto& presets = Functions::presets();
    // One built-in list is emptied and one foreign list added, so the checks can tell refilling
    // from leaving alone: the built-in list returns to two entries and the foreign one keeps its
    // single pair.
    presets["BOOLEAN"].clear();
    presets["plugin-x"] = {{"a", "b"}};
    Functions::ParseVariablePresets();
    EXPECT_EQ(presets["BOOLEAN"].size(), 2u);
    // The first half of the pair is the plain sign and the second its escaped form for markup.
    EXPECT_EQ(presets["NUMBERCOMPARISON"][0], (std::pair<std::string, std::string>{">", "&gt;"}));
    EXPECT_EQ(presets["MATHSYMBOLS"].back().second, "x");
    EXPECT_EQ(presets["plugin-x"].size(), 1u);
}

}  // namespace
}  // namespace lumora::testing
