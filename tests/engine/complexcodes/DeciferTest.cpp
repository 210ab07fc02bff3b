/*
 * Checks how the text of a complex code becomes a tree of nodes: how its pieces resolve to
 * variables, triggers, plug-in nodes, literals or nested values, and which failures leave a node
 * undecoded. The tests decode a string through the fixture, then inspect the decifered flag, the
 * chosen variables and the collected errors. References resolve against tables shared by the whole
 * engine, so for most kinds the target has to exist before the decode. The last tests add the
 * function afterwards and call setup again, which is how an undecoded node recovers.
 */
#include <gtest/gtest.h>

#include "engine/complexcodes/Event.h"
#include "engine/complexcodes/SimpleValue.h"
#include "engine/complexcodes/Value.h"
#include "engine/events/SystemVariableChange.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/SystemVariables.h"
#include "tests/engine/events/ScriptFixture.h"

namespace lumora::testing {
namespace {

class Decifer : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // Declares system variable 3 alone, so #3 resolves while #4, #98 and #99 in the tests
        // below find nothing.
        pugi::xml_document doc;
        doc.load_string(R"(<systemVariable id="3" label="score" type="INT" initialValue="5"/>)");
        SystemVariables::loadSystemVariable(doc.first_child());
    }
};

struct ReferenceCase {
    const char* piece;
    bool resolves;
    // Expected when reports are on; during a first try the same failure must stay silent.
    const char* report;  // "" for none
};

// The signs differ in what they demand. @ and $ accept an id that was not declared, as @9 and $12
// show, while #, %, ! and ^ need an existing target. A negative id after @ or $ fails too, but
// without a report in either mode.
TEST_F(Decifer, ResolvesEachReferenceSignOrReportsTheMissingTarget) {
    Variables::make<PluginNode>("SORRELBYAUDIOMANAGER_AUDIO", 2);
    const ReferenceCase cases[] = {
        {"@9", true, ""},
        {"#3", true, ""},
        {"#4", false, "---Error---: Cant find the \"system variable\": #4 anywhere"},
        {"$12", true, ""},
        {"%2", false, "---Error---: Cant find the \"menu\": %2 anywhere"},
        {"!22", false, "---Error---: Cant find the \"menu item\": !22 anywhere"},
        // a literal cannot start with a sign: "!=" is the menu item with id 0
        {"!=", false, "---Error---: Cant find the \"menu item\": != anywhere"},
        {"^SORRELBYAUDIOMANAGER_AUDIO@2", true, ""},
        {"^SORRELBYAUDIOMANAGER_AUDIO@3", false, "---Error---: Cant find the \"variable\": ^SORRELBYAUDIOMANAGER_AUDIO@3 anywhere"},
        {"@-1", false, ""},
        {"$-1", false, ""},
        {"plain text", true, ""},
    };
    for (bool quiet : {false, true}) {
        // The flag stays set between decodes, so each pass sets it explicitly. It must change the
        // reports and nothing else: the decoded result is the same in both passes.
        ComplexCodes::setFirstTry(quiet);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.piece) + (quiet ? " (first try)" : ""));
            errors.clear();
            // runTrigger serves as a carrier for one argument. Decoding does not check that the
            // argument is a trigger, which is why the plain text row resolves.
            auto* node = decoded<Action>(std::string("action[runTrigger, ") + c.piece + "]");
            EXPECT_EQ(node->decifered, c.resolves);
            EXPECT_EQ(node->chosenVariables.size(), c.resolves ? 1u : 0u);
            std::vector<std::string> expected;
            if (*c.report && !quiet) expected.push_back(c.report);
            EXPECT_EQ(errors, expected);
        }
    }
}

TEST_F(Decifer, ReferencesLandOnTheirNodes) {
    auto* node = decoded<Action>("action[test-log, @9, #3, $12, ^T@1, text, 7]");
    auto* plugin1 = Variables::make<PluginNode>("T", 1);
    // A second node with the same type and id, there to show that this notation picks the first;
    // the element form picks the last.
    Variables::make<PluginNode>("T", 1);
    auto* again = decoded<Action>("action[test-log, @9, #3, $12, ^T@1, text, 7]");
    ASSERT_EQ(again->chosenVariables.size(), 6u);
    EXPECT_FALSE(node->decifered);  // ^T@1 did not exist yet
    CustomVariable* nine = CustomVariables::getCustomVariable(9);
    EXPECT_EQ(again->chosenVariables[0], nine);
    EXPECT_EQ(nine->label, "@9");  // an undeclared variable takes the piece as its label
    EXPECT_EQ(again->chosenVariables[1], SystemVariables::getSystemVariable(3));
    EXPECT_EQ(again->chosenVariables[2], Triggers::getTrigger(12));
    EXPECT_EQ(again->chosenVariables[3], plugin1);  // the first node of that type and id
    EXPECT_EQ(again->chosenVariables[4]->type, "SIMPLEVALUE");
    EXPECT_EQ(again->chosenVariables[4]->currentValue, "text");
    EXPECT_EQ(again->chosenVariables[5]->currentValue, "7");
}

TEST_F(Decifer, BuildsNestedNodesAndCountsDecodedOnlyWhenEverythingResolved) {
    auto* set = decoded<Action>("action[setVariable, @1, value[realMath, @1, +, 1]]");
    EXPECT_TRUE(set->decifered);
    ASSERT_EQ(set->chosenVariables.size(), 2u);
    auto* value = dynamic_cast<Value*>(set->chosenVariables[1]);
    ASSERT_NE(value, nullptr);
    // The type follows the chosen function's result: realMath makes the node a NUMBER, where
    // concatString would make it a STRING.
    EXPECT_EQ(value->type, "NUMBER");
    EXPECT_EQ(value->parentECA, set);
    ASSERT_EQ(value->chosenVariables.size(), 3u);
    // Both mentions of @1, the outer and the nested one, lead to the same variable node, so the
    // action writes the variable that the sum reads.
    EXPECT_EQ(value->chosenVariables[0], set->chosenVariables[0]);
    EXPECT_EQ(value->chosenVariables[1]->currentValue, "+");

    // Too few arguments for the arity, or a nested node that failed, keep a node undecoded.
    EXPECT_FALSE(decoded<Action>("action[setVariable, @1]")->decifered);
    auto* failedNested = decoded<Action>("action[setVariable, @1, value[noSuchValue, 1]]");
    EXPECT_FALSE(failedNested->decifered);
    // @1 keeps its place; the failed nested value came last and left no position behind.
    EXPECT_EQ(failedNested->chosenVariables.size(), 1u);
    // Arguments beyond the arity stay.
    auto* extra = decoded<Action>("action[changeMenu, $1, $2]");
    EXPECT_TRUE(extra->decifered);
    EXPECT_EQ(extra->chosenVariables.size(), 2u);
}

// A failure in the middle must not shift later arguments. Of the three pieces, #99 leaves a null
// at index 0, @1 stays at index 1, and #98 at the end adds nothing, so the list has two entries.
TEST_F(Decifer, FailedPiecesLeaveTheirPositionEmpty) {
    auto* node = decoded<Action>("action[test-log, #99, @1, #98]");
    EXPECT_FALSE(node->decifered);
    ASSERT_EQ(node->chosenVariables.size(), 2u);  // the failed last piece leaves the list shorter
    EXPECT_EQ(node->chosenVariables[0], nullptr);
    EXPECT_EQ(node->chosenVariables[1], CustomVariables::getCustomVariable(1));
    // Found function, failed argument: it still runs, with that position empty.
    node->run(0);
    EXPECT_EQ(log, (std::vector<std::string>{"<none>"}));
}

// An event as an argument, an argument of an unknown kind and a whole code of an unknown kind each
// give one report of their own. In the second row the text splits into "a" and "b[c]", and the
// report names the second piece alone.
TEST_F(Decifer, ReportsPiecesOfKindsThatCannotBeArguments) {
    struct Case {
        const char* code;
        const char* report;
    } cases[] = {
        {"action[test-log, event[gameLoaded]]",
         "---Decifer Error---: \"Events\" should never be IN a complex code, something is wrong!: event[gameLoaded]"},
        {"action[test-log, a b[c]]", "---Decifer Error---: What do we do with this?: b[c]"},
        {"thing[x, 1]", "--UNKNOWN FUNCTION TYPE--: thing[x coming from: thing[x, 1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        errors.clear();
        auto* node = decoded<Action>(c.code);
        EXPECT_FALSE(node->decifered);
        EXPECT_EQ(errors, std::vector<std::string>{c.report});
    }
    // The unknown kind word is recorded, and stays quiet on a first try.
    auto* unknown = decoded<Action>("thing[x, 1]");
    EXPECT_TRUE(unknown->shouldHaveFunction);
    EXPECT_EQ(unknown->shouldHaveFunctionType, "thing");
    EXPECT_EQ(unknown->shouldHaveFunctionFunction, "x");
    errors.clear();
    ComplexCodes::setFirstTry(true);
    decoded<Action>("thing[x, 1]");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Decifer, KeepsTheNotationsDocumentedLimits) {
    // The last character is dropped whatever it is: a trailing space keeps "]" in the last piece,
    // which then reads as menu 0.
    auto* spaced = decoded<Action>("action[changeMenu, %2] ");
    EXPECT_EQ(errors, std::vector<std::string>{"---Error---: Cant find the \"menu\": %2] anywhere"});
    EXPECT_FALSE(spaced->decifered);
    // Without a comma there are no arguments.
    auto* loaded = decoded<Event>("event[gameLoaded]");
    EXPECT_TRUE(loaded->decifered);
    EXPECT_EQ(loaded->eventName, "GAMELOADED");
    EXPECT_EQ(loaded->triggeringThing, nullptr);
}

TEST_F(Decifer, RetriesUndecodedNodesAfreshAndLeavesDecodedOnesAlone) {
    auto* node = decoded<Action>("action[later-do, @1, ^LATER@2]");
    EXPECT_FALSE(node->decifered);
    EXPECT_EQ(node->shouldHaveFunctionFunction, "later-do");
    ASSERT_EQ(node->chosenVariables.size(), 1u);
    // Kept to compare after the retry, which must find the same variable again rather than create
    // another.
    VariableBase* variableSlot = node->chosenVariables[0];

    // The plug-in that brings the function and the node arrives; the next pass decodes.
    auto* later = PlayerPluginInterfacer::create<TestPlugin>();
    later->actionFunctions["later-do"] = Functions::create<TableFunction>("ACTION", "later-do", "", "{0} {1}", "ACTION");
    auto* piece = Variables::make<PluginNode>("LATER", 2);
    // The retry starts from an empty list. Had it appended to the one entry left by the failed
    // decode, there would be three positions instead of two.
    node->setup();
    EXPECT_TRUE(node->decifered);
    ASSERT_EQ(node->chosenVariables.size(), 2u);
    EXPECT_EQ(node->chosenVariables[0], variableSlot);  // the same custom variable
    EXPECT_EQ(node->chosenVariables[1], piece);
    EXPECT_EQ(node->chosenFunction, later->actionFunctions["later-do"]);

    // Decoding a decoded node again changes nothing, even after the tables change.
    later->actionFunctions.erase("later-do");
    node->setup();
    EXPECT_NE(node->chosenFunction, nullptr);
    EXPECT_EQ(node->chosenVariables[1], piece);
}

TEST_F(Decifer, AnEventNodeDecodedAgainTakesItsNameAndThingAgain) {
    auto* event = decoded<Event>("event[later-event, @5]");
    EXPECT_EQ(event->eventName, "");
    auto* later = PlayerPluginInterfacer::create<TestPlugin>();
    later->eventFunctions["later-event"] = Functions::create<SystemVariableChange>();
    event->setup();
    // The name comes from the function found, not from the key in the text: "later-event" yields
    // SYSTEMVARIABLECHANGE. Until a function is found the name stays empty, so such an event has
    // no name to match.
    EXPECT_EQ(event->eventName, "SYSTEMVARIABLECHANGE");
    EXPECT_EQ(event->triggeringThing, CustomVariables::getCustomVariable(5));
}

}  // namespace
}  // namespace lumora::testing
