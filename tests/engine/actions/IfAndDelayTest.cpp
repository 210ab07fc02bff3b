/*
 * Drives the if actions and the delayed trigger run, partly through decoded action text and partly
 * by calling the action functions directly with hand-built arguments. The fixture installs an
 * event loop on a manual clock, so time moves when a test steps a frame and a delay can be checked
 * to the millisecond without waiting. Actions that ran leave their trace in the shared log, which
 * test-log fills, and an empty log is the proof that nothing ran. The delay tests first load a
 * definition, then run a trigger that schedules another, then step frames and compare the log.
 */
#include <gtest/gtest.h>

#include "engine/complexcodes/Action.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "tests/engine/functions/BuiltinFixture.h"

namespace lumora::testing {
namespace {

// The if-family run from trigger content, and delayed trigger runs on a hand-stepped loop.
class BranchesAndDelays : public BuiltinFixture {
protected:
    void SetUp() override {
        BuiltinFixture::SetUp();
        // runTriggerAfterTime is given no loop as an argument; it relies on the one installed
        // here, and reports an error when there is none.
        rt::EventLoop::setCurrent(&loop);
    }
    void TearDown() override {
        // The loop is a member of the fixture and dies with it, so the global pointer is cleared
        // first; otherwise it would be left pointing at a destroyed object.
        rt::EventLoop::setCurrent(nullptr);
        BuiltinFixture::TearDown();
    }
    // Advances the clock and runs one frame.
    void frameAfter(double ms) {
        // The clock moves before the frame runs, so a timer due exactly at the new time fires in
        // this frame rather than the next.
        clock.advance(ms);
        loop.runFrame();
    }
    // Must stay declared above the loop: members are constructed in declaration order, and the
    // loop is built from the clock.
    rt::ManualClock clock;
    rt::EventLoop loop{clock};
};

// A test passes on the exact text "true" or on a condition that holds. "TRUE" and 1 both fail,
// whether written directly or read from a variable. With ifThenElse the else-action may be left
// out, and a failed test then runs nothing.
TEST_F(BranchesAndDelays, IfFamilyChoosesItsBranchByExactlyTrue) {
    struct Case {
        const char* code;
        std::vector<std::string> log;
    } cases[] = {
        {"action[ifThen, true, action[test-log, then]]", {"then"}},
        {"action[ifThen, TRUE, action[test-log, then]]", {}},
        {"action[ifThen, @5, action[test-log, then]]", {}},  // a variable holding TRUE
        {"action[ifThen, condition[numberCompare, 2, &gt;, 1], action[test-log, then]]", {"then"}},
        {"action[ifThen, condition[textComparison, a, b], action[test-log, then]]", {}},
        {"action[ifThenElse, false, action[test-log, then], action[test-log, else]]", {"else"}},
        {"action[ifThenElse, true, action[test-log, then], action[test-log, else]]", {"then"}},
        {"action[ifThenElse, false, action[test-log, then]]", {}},
        {"action[ifAndThen, true, true, action[test-log, both]]", {"both"}},
        {"action[ifAndThen, true, 1, action[test-log, both]]", {}},
        {"action[ifAndThenElse, true, true, action[test-log, both], action[test-log, else]]", {"both"}},
        {"action[ifAndThenElse, true, false, action[test-log, both], action[test-log, else]]", {"else"}},
        // nesting: an inner if refreshes its own conditions
        {"action[ifThen, true, action[ifThen, condition[textComparison, x, x], action[test-log, inner]]]", {"inner"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // @5 decodes to this same variable, so its value has to be in place before the action
        // runs.
        CustomVariables::getCustomVariable(5)->currentValue = "TRUE";
        log.clear();
        decoded<Action>(c.code)->run(0);
        EXPECT_EQ(log, c.log);
    }
}

// Passes null and wrongly typed arguments straight to execute. ifThen refuses when its action is
// absent, has no function or is no action at all, and the ifAnd forms also refuse a null calling
// node. ifThenElse is the exception and returns true even with no arguments. ifAndThenElse needs
// its fourth argument: with three it refuses, although both tests pass.
TEST_F(BranchesAndDelays, IfFamilyGuardsRefuseWithFalse) {
    auto* then = decoded<Action>("action[test-log, then]");
    auto* unknown = decoded<Action>("action[no-such-action]");
    VariableBase* caller = lit("caller");
    struct Case {
        const char* key;
        VariableBase* node;
        Arguments arguments;
        bool result;
    } cases[] = {
        {"ifThen", caller, {lit("true")}, false},
        {"ifThen", caller, {nullptr, then}, false},
        {"ifThen", caller, {lit("true"), unknown}, false},
        {"ifThen", caller, {lit("true"), lit("not an action")}, false},
        {"ifThenElse", caller, {}, true},
        {"ifAndThen", nullptr, {lit("true"), lit("true"), then}, false},
        {"ifAndThen", caller, {lit("true"), nullptr, then}, false},
        {"ifAndThenElse", nullptr, {lit("true"), lit("true"), then, then}, false},
        {"ifAndThenElse", caller, {lit("true"), lit("true"), then}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(action(c.key)->execute(c.node, c.arguments), c.result);
    }
    // Covers the row that returned true as well: neither branch may have run there.
    EXPECT_TRUE(log.empty());
    // Both tests pass but the then-action has no function: the else-action runs.
    auto* otherwise = decoded<Action>("action[test-log, else]");
    EXPECT_TRUE(action("ifAndThenElse")->execute(caller, {lit("true"), lit("true"), unknown, otherwise}));
    EXPECT_EQ(log, std::vector<std::string>{"else"});
}

TEST_F(BranchesAndDelays, DelayedRunsFireOnceEachBetweenFrames) {
    loadDefinition(R"(<game><triggers>
      <trigger id="1"><action complexCode="action[test-log, fired]"/></trigger>
      <trigger id="2"><action complexCode="action[runTriggerAfterTime, $1]"/></trigger>
      <trigger id="3"><action complexCode="action[runTriggerAfterTime, $1, @7]"/>
        <action complexCode="action[test-log, scheduled]"/></trigger>
      <trigger id="4"><action complexCode="action[runTriggerAfterTime, $1, 0.5]"/>
        <action complexCode="action[runTriggerAfterTime, $1, 0.5]"/></trigger>
      </triggers></game>)");
    Triggers all;
    // Default delay: 10 seconds.
    Triggers::getTrigger(2)->runEvent();
    // 9999 ms is one short of the default 10000, so nothing may fire yet; the next step of 1 ms
    // reaches it exactly.
    frameAfter(9999);
    EXPECT_TRUE(log.empty());
    frameAfter(1);
    EXPECT_EQ(log, std::vector<std::string>{"fired"});
    frameAfter(20000);
    EXPECT_EQ(log.size(), 1u);  // once only

    // An empty seconds text is a delay of 0: the next timer phase, never inside the run.
    log.clear();
    // Variable 7 is not given a value here, which makes the seconds text empty. The log then holds
    // "scheduled" alone, which shows that a zero delay still waits for the loop instead of running
    // trigger 1 in the middle of trigger 3.
    Triggers::getTrigger(3)->runEvent();
    EXPECT_EQ(log, std::vector<std::string>{"scheduled"});
    frameAfter(0);
    EXPECT_EQ(log, (std::vector<std::string>{"scheduled", "fired"}));

    // Two calls make two independent runs.
    log.clear();
    Triggers::getTrigger(4)->runEvent();
    // 0.5 seconds is 500 ms, so fractions count. Both actions name trigger 1, and the second call
    // must not replace the first.
    frameAfter(500);
    EXPECT_EQ(log, (std::vector<std::string>{"fired", "fired"}));
}

TEST_F(BranchesAndDelays, APendingRunOfAnEngineThatIsGoneDoesNothing) {
    loadDefinition(R"(<game><triggers>
      <trigger id="1"><action complexCode="action[test-log, fired]"/></trigger>
      <trigger id="2"><action complexCode="action[runTriggerAfterTime, $1, 1]"/></trigger>
      </triggers></game>)");
    Triggers all;
    Triggers::getTrigger(2)->runEvent();
    // The loop belongs to the fixture and survives the reset, so the frame below reaches the due
    // time of a run whose engine no longer exists.
    EngineContext::reset();
    frameAfter(1000);
    EXPECT_TRUE(log.empty());
}

TEST_F(BranchesAndDelays, WithoutALoopADelayedRunIsReported) {
    rt::EventLoop::setCurrent(nullptr);
    auto* trigger = Triggers::getTrigger(1);
    EXPECT_FALSE(action("runTriggerAfterTime")->execute(nullptr, {trigger, lit("1")}));
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace lumora::testing
