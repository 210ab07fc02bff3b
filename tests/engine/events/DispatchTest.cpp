/*
 * Checks how a raised event finds its triggers and how their conditions and actions then run. Each
 * test loads trigger elements from text, raises an event or runs a trigger directly, and reads the
 * order of calls from log and the refused runs from errors. Dispatch is synchronous: a raise made
 * inside an action runs its triggers before it returns, so a trigger that raises its own event
 * nests deeper each time, and the limits on depth and on runs per dispatch end this. Both lists
 * accumulate during a test, so they are cleared between phases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "tests/engine/events/ScriptFixture.h"

namespace lumora::testing {
namespace {

class Dispatch : public ScriptFixture {
protected:
    // A definition whose triggers element holds the given text.
    void loadTriggers(const std::string& triggers, bool startupOnly = false) {
        loadDefinition("<game><triggers>" + triggers + "</triggers></game>");
        // Constructing the object does the loading from the current document, so the definition
        // has to be in place first. The object is not needed afterwards, as the triggers are
        // reached through static calls.
        Triggers walk(startupOnly);
    }
};

TEST_F(Dispatch, RunsMatchingTriggersInAscendingIdNotLoadOrder) {
    loadTriggers(R"(
        <trigger id="7"><event complexCode="event[gameLoaded]"/><action complexCode="action[test-log, seven]"/></trigger>
        <trigger id="2"><event complexCode="event[gameLoaded]"/><action complexCode="action[test-log, two]"/></trigger>
        <trigger id="4"><event complexCode="event[systemVariableChange, @1]"/><action complexCode="action[test-log, four]"/></trigger>)");
    // The elements stand in the order 7, 2, 4, yet 2 logs before 7. Trigger 4 listens for another
    // event and stays silent. The raise uses capitals where the complex code writes gameLoaded.
    Events::runEvent("GAMELOADED");
    EXPECT_EQ(log, (std::vector<std::string>{"two", "seven"}));

    // "GAMELOADED" raised with a node matches no event node; an unknown name matches nothing.
    log.clear();
    Events::runEvent("GAMELOADED", CustomVariables::getCustomVariable(1));
    Events::runEvent("MENUSHOW");
    EXPECT_TRUE(log.empty());
}

TEST_F(Dispatch, MatchesTheTriggeringNodeByIdentityAndRunsOncePerMatchingEventNode) {
    loadTriggers(R"(
        <trigger id="1">
          <event complexCode="event[systemVariableChange, @22]"/>
          <event complexCode="event[systemVariableChange, @22]"/>
          <event complexCode="event[systemVariableChange, @23]"/>
          <action complexCode="action[test-log, ran]"/>
        </trigger>)");
    // Two of the three event nodes name variable 22, so this single raise runs the trigger twice.
    // Variable 23 matches one node and brings the log from 2 to 3.
    Events::runEvent("SYSTEMVARIABLECHANGE", CustomVariables::getCustomVariable(22));
    EXPECT_EQ(log.size(), 2u);
    Events::runEvent("SYSTEMVARIABLECHANGE", CustomVariables::getCustomVariable(23));
    EXPECT_EQ(log.size(), 3u);
    // Neither raise matches: variable 24 is named by no event node, and variable 22 comes with the
    // wrong event name.
    Events::runEvent("SYSTEMVARIABLECHANGE", CustomVariables::getCustomVariable(24));
    Events::runEvent("MENUCHANGE", CustomVariables::getCustomVariable(22));
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Dispatch, StopsAtTheFirstFalseConditionAndRunsEveryActionOtherwise) {
    // test-holds logs before it answers, so the log shows which conditions were tested as well as
    // which actions ran.
    loadTriggers(R"(
        <trigger id="1"><event complexCode="event[gameLoaded]"/>
          <condition complexCode="condition[test-holds, yes]"/>
          <condition complexCode="condition[test-holds, no]"/>
          <condition complexCode="condition[test-holds, yes]"/>
          <action complexCode="action[test-log, blocked]"/></trigger>
        <trigger id="2"><event complexCode="event[gameLoaded]"/>
          <condition/>
          <condition complexCode="condition[test-holds, yes]"/>
          <action complexCode="action[test-log, a]"/>
          <action complexCode="action[test-log, b]"/></trigger>
        <trigger id="3"><event complexCode="event[gameLoaded]"/>
          <condition complexCode="condition[noSuchCondition]"/>
          <action complexCode="action[test-log, unreached]"/></trigger>)");
    Events::runEvent("GAMELOADED");
    // Trigger 1: the third condition is never tested. Trigger 2: the condition element without a
    // complex code was skipped. Trigger 3: a condition without a function counts as false.
    EXPECT_EQ(log, (std::vector<std::string>{"test yes", "test no", "test yes", "a", "b"}));
}

TEST_F(Dispatch, ARaiseInsideAnActionCompletesBeforeTheNextAction) {
    loadTriggers(R"(
        <trigger id="1"><event complexCode="event[gameLoaded]"/>
          <action complexCode="action[test-log, first]"/>
          <action complexCode="action[test-raise, SYSTEMVARIABLECHANGE, @4]"/>
          <action complexCode="action[test-log, last]"/></trigger>
        <trigger id="9"><event complexCode="event[systemVariableChange, @4]"/>
          <action complexCode="action[test-log, nested 1]"/>
          <action complexCode="action[test-log, nested 2]"/></trigger>)");
    // The second action of trigger 1 raises the event of trigger 9. If raises were queued instead
    // of run in place, "last" would come before both nested entries.
    Events::runEvent("GAMELOADED");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "nested 1", "nested 2", "last"}));
}

TEST_F(Dispatch, EndlessRaisingStopsAtTheDepthLimitAndIsReported) {
    loadTriggers(R"(
        <trigger id="1"><event complexCode="event[systemVariableChange, @1]"/>
          <action complexCode="action[test-log, in]"/>
          <action complexCode="action[test-raise, SYSTEMVARIABLECHANGE, @1]"/>
          <action complexCode="action[test-log, out]"/></trigger>)");
    // Trigger 1 raises the very event it listens for, so each run starts another one inside itself
    // until the limit refuses a run.
    Events::runEvent("SYSTEMVARIABLECHANGE", CustomVariables::getCustomVariable(1));
    // Every run below the limit completes; only the innermost one is refused.
    EXPECT_EQ(std::count(log.begin(), log.end(), "in"), Trigger::MAX_RUN_DEPTH);
    // "out" is logged after the raise returns, so a count equal to that of "in" shows that each
    // started run went on to its last action.
    EXPECT_EQ(std::count(log.begin(), log.end(), "out"), Trigger::MAX_RUN_DEPTH);
    // This must be an ASSERT, since errors[0] below would be out of range on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("trigger 1"), std::string::npos) << errors[0];
    // The depth is back to zero: the next raise behaves the same.
    log.clear();
    errors.clear();
    Events::runEvent("SYSTEMVARIABLECHANGE", CustomVariables::getCustomVariable(1));
    EXPECT_EQ(std::count(log.begin(), log.end(), "in"), Trigger::MAX_RUN_DEPTH);
    EXPECT_EQ(errors.size(), 1u);
}

// A trigger that raises its own event twice per run would make 2^200 runs within the depth limit.
// Started by an event or run directly (as a timer runs a trigger), the dispatch ends after its
// budget of 100 000 runs, each refusal reported once; the next dispatch has a budget of its own.
TEST_F(Dispatch, BranchingRunawayEndsWithinTheBudgetAndLaterTriggersStillRun) {
    // Two raises per run double the runs at each level: 1, 2, 4, 8 and so on. The depth limit
    // alone would not end this in any useful time, so the number of runs per dispatch is limited
    // as well.
    loadTriggers(R"(
        <trigger id="1"><event complexCode="event[systemVariableChange, @1]"/>
          <action complexCode="action[test-log, in]"/>
          <action complexCode="action[test-raise, SYSTEMVARIABLECHANGE, @1]"/>
          <action complexCode="action[test-raise, SYSTEMVARIABLECHANGE, @1]"/></trigger>
        <trigger id="2"><event complexCode="event[gameLoaded]"/>
          <action complexCode="action[test-log, later]"/></trigger>)");
    const struct {
        const char* name;
        std::function<void()> start;
    } starts[] = {
        {"raised", [] { Events::runEvent("SYSTEMVARIABLECHANGE", CustomVariables::getCustomVariable(1)); }},
        {"run directly", [] { Triggers::getTrigger(1)->runEvent(); }},
        {"raised again", [] { Events::runEvent("SYSTEMVARIABLECHANGE", CustomVariables::getCustomVariable(1)); }},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.name);
        log.clear();
        errors.clear();
        s.start();
        EXPECT_EQ(std::count(log.begin(), log.end(), "in"), 100000);
        // Many raises are refused, yet each reason appears once. The depth message comes first,
        // because the first descent reaches 200 nested runs long before the 100000th run starts.
        EXPECT_EQ(errors, (std::vector<std::string>{
                              "---Trigger Error---: trigger 1 not run: triggers nested deeper than 200 runs",
                              "---Trigger Error---: trigger 1 not run: one event or timer started 100000 trigger "
                              "runs; the rest of its runs are refused"}));
        // The log is emptied of the runaway's entries, so the check sees only what the next
        // dispatch adds.
        log.clear();
        Events::runEvent("GAMELOADED");
        EXPECT_EQ(log, std::vector<std::string>{"later"});
    }
}

TEST_F(Dispatch, TerminatingNestedRunsBelowTheLimitAreUntouched) {
    // A chain 1 -> 2 -> ... -> 20 of raises, each trigger raising the next variable's change.
    std::string triggers;
    for (int i = 1; i <= 20; ++i) {
        triggers += "<trigger id=\"" + std::to_string(i) + "\"><event complexCode=\"event[systemVariableChange, @" +
                    std::to_string(i) + "]\"/><action complexCode=\"action[test-raise, SYSTEMVARIABLECHANGE, @" +
                    std::to_string(i + 1) + "]\"/><action complexCode=\"action[test-log, " + std::to_string(i) +
                    "]\"/></trigger>";
    }
    loadTriggers(triggers);
    // Each trigger raises before it logs, so the log fills from the innermost run outwards, with
    // 20 first and 1 last. Trigger 20 raises the change of variable 21, for which no trigger
    // listens, and the chain ends there.
    Events::runEvent("SYSTEMVARIABLECHANGE", CustomVariables::getCustomVariable(1));
    // front() and back() need a log that is not empty, so a wrong size ends the test here.
    ASSERT_EQ(log.size(), 20u);
    EXPECT_EQ(log.front(), "20");
    EXPECT_EQ(log.back(), "1");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Dispatch, ReadsGroupedContentBeforeDirectContentOfEachKind) {
    loadTriggers(R"(
        <trigger id="1">
          <action complexCode="action[test-log, direct]"/>
          <events><event complexCode="event[gameLoaded]"/></events>
          <actions><action complexCode="action[test-log, grouped 1]"/></actions>
          <actions><action complexCode="action[test-log, grouped 2]"/></actions>
        </trigger>)");
    // The direct action stands first in the text but runs last, after both groups in their own
    // order. The event is found although it sits inside a group.
    Events::runEvent("GAMELOADED");
    EXPECT_EQ(log, (std::vector<std::string>{"grouped 1", "grouped 2", "direct"}));
}

}  // namespace
}  // namespace lumora::testing
