/*
 * Checks how ActionManager turns an action string into callback runs: it splits the text at ';'
 * into steps and at ',' into a verb with its arguments, then hands each step to the callbacks
 * registered for its verb. The registry is static, so the fixture resets it before and after each
 * test. Callback runs, debug lines and trace lines go to three vectors, which the tests compare
 * after doAction, so order and absence are checked along with content. The table tests also reset
 * the registry for each row.
 */
#include "qvgamewrapper/assets/ActionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/core/Trace.h"

namespace qvgamewrapper::assets {
namespace {

class ActionManagerTest : public ::testing::Test {
protected:
    ActionManagerTest() {
        ActionManager::resetForTesting();
        QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        rt::Trace::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    }
    ~ActionManagerTest() override {
        // Both hooks capture this object, so they are removed before its vectors are destroyed; a
        // line sent later would be written through a dangling pointer.
        rt::Trace::setTraceSink(nullptr);
        QVGameWrapper::setDebugObserver(nullptr);
        ActionManager::resetForTesting();
    }

    // A callback that writes "verb(first|second...)" to the calls.
    ActionManager::Callback recorder(const std::string& verb) {
        // The verb is captured by value because the callback outlives this call. Joining with '|'
        // keeps empty arguments visible: "b" and "" for verb a give "a(b|)". No arguments and one
        // empty argument both print as "a()".
        return [this, verb](const ActionManager::Arguments& args) {
            std::string line = verb + "(";
            for (size_t i = 0; i < args.size(); ++i) line += (i ? "|" : "") + args[i];
            calls.push_back(line + ")");
        };
    }
    void record(std::initializer_list<const char*> verbs) {
        for (const char* verb : verbs) ActionManager::registerAction(verb, recorder(verb));
    }
    size_t tracesWith(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : traces) n += line == text;
        return n;
    }

    std::vector<std::string> calls, debug, traces;
};

TEST_F(ActionManagerTest, StepsAndArgumentsSplitAtEverySeparator) {
    struct Case {
        std::string action;
        std::vector<std::string> calls;
        std::vector<std::string> unhandled;  // verbs traced as unhandled, in order
    };
    // Splitting drops no empty piece. The empty action is one step with an empty verb, "x;;y" has
    // such a step in the middle, and "a,," is verb a with two empty arguments, written "a(|)".
    const std::vector<Case> cases = {
        {"", {}, {""}},
        {"a,b,", {"a(b|)"}, {}},
        {"a;b", {"a()", "b()"}, {}},
        {"x;;y", {"x()", "y()"}, {""}},
        {"a,1;nobody,2;b,3", {"a(1)", "b(3)"}, {"nobody"}},
        {"a,,", {"a(|)"}, {}},
        {" a", {}, {" a"}},  // verbs are not trimmed
        {"A", {}, {"A"}},    // nor folded
        {"showMenunotifyDynamic,102;setVar,notifyChannel,false",
         {"showMenunotifyDynamic(102)", "setVar(notifyChannel|false)"}, {}},
        {"closeOverlay,notifyDynamic;close,notifyDynamic", {"closeOverlay(notifyDynamic)", "close(notifyDynamic)"}, {}},
    };
    for (const auto& c : cases) {
        ActionManager::resetForTesting();
        // The verbs "nobody", " a" and "A" stay unregistered, so their rows can only end as
        // unhandled traces.
        record({"a", "b", "x", "y", "setVar", "showMenunotifyDynamic", "closeOverlay", "close"});
        calls.clear();
        traces.clear();
        ActionManager::doAction(c.action);
        EXPECT_EQ(calls, c.calls) << '"' << c.action << '"';
        std::vector<std::string> expectedTraces;
        for (const auto& verb : c.unhandled) expectedTraces.push_back("Unhandled action: " + verb);
        EXPECT_EQ(traces, expectedTraces) << '"' << c.action << '"';
    }
    // Debug lines are not cleared between rows, so this covers the whole table: no row may count
    // as short of arguments.
    EXPECT_TRUE(debug.empty());
}

TEST_F(ActionManagerTest, AVerbsCallbacksRunInRegistrationOrder) {
    ActionManager::registerAction("a", [this](const ActionManager::Arguments& args) { calls.push_back("first " + args[0]); });
    ActionManager::registerAction("a", [this](const ActionManager::Arguments& args) { calls.push_back("second " + args[0]); });
    // Both callbacks finish the first step before the second begins; running callback by callback
    // would give "first 1", "first 2" instead.
    ActionManager::doAction("a,1;a,2");
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2", "second 2"}));
}

TEST_F(ActionManagerTest, TheDefaultCallbacksGetWholeUnhandledStepsOnlyOnceRegistered) {
    record({"a"});
    ActionManager::doAction("nobody,1,2");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tracesWith("Unhandled action: nobody"), 1u);
    EXPECT_EQ(tracesWith("Passing to the default handler: nobody,1,2"), 0u);

    ActionManager::registerAction(ActionManager::kDefaultVerb, recorder("DEFAULT"));
    traces.clear();
    // The default callback gets the step unsplit, as one argument: the commas survive where the
    // recorder would have put '|'. The empty step between the two semicolons reaches it too, as
    // "DEFAULT()".
    ActionManager::doAction("nobody,1,2;a,3;;other");
    EXPECT_EQ(calls, (std::vector<std::string>{"DEFAULT(nobody,1,2)", "a(3)", "DEFAULT()", "DEFAULT(other)"}));
    EXPECT_EQ(tracesWith("Unhandled action: nobody"), 1u);
    EXPECT_EQ(tracesWith("Passing to the default handler: nobody,1,2"), 1u);

    // Clearing drops the callbacks but not the knowledge that a default was registered.
    ActionManager::clear();
    calls.clear();
    traces.clear();
    ActionManager::doAction("a,4");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tracesWith("Passing to the default handler: a,4"), 1u);
}

TEST_F(ActionManagerTest, StepsShortOfTheirVerbsArgumentsAreSkippedAndExtrasDropped) {
    struct Case {
        std::string step;
        std::string call;  // empty: skipped with one debug line
    };
    // The rows fix the counts: two arguments for setVar, one for openApp, closeOverlay, close and
    // showMenunotifyDynamic, none for the rewardedVideo verbs and showQuickLaunchSettings. With
    // too few the step is skipped, with too many the tail is cut.
    const Case cases[] = {
        {"setVar", ""},
        {"setVar,a", ""},
        {"setVar,a,b", "setVar(a|b)"},
        {"setVar,a,b,c", "setVar(a|b)"},
        {"setVar,,", "setVar(|)"},  // empty texts are arguments too
        {"openApp", ""},
        {"openApp,com.example.game,extra", "openApp(com.example.game)"},
        {"closeOverlay", ""},
        {"closeOverlay,notifyDynamic,x", "closeOverlay(notifyDynamic)"},
        {"close", ""},
        {"close,notifyDynamic", "close(notifyDynamic)"},
        {"showMenunotifyDynamic", ""},
        {"showMenunotifyDynamic,101,x", "showMenunotifyDynamic(101)"},
        {"rewardedVideoSuccess,x", "rewardedVideoSuccess()"},
        {"rewardedVideoFail", "rewardedVideoFail()"},
        {"showQuickLaunchSettings,x", "showQuickLaunchSettings()"},
        {"custom,1,2,3", "custom(1|2|3)"},  // a verb of no fixed count gets everything
    };
    for (const auto& c : cases) {
        ActionManager::resetForTesting();
        record({"setVar", "openApp", "closeOverlay", "close", "showMenunotifyDynamic", "rewardedVideoSuccess",
                "rewardedVideoFail", "showQuickLaunchSettings", "custom"});
        calls.clear();
        debug.clear();
        ActionManager::doAction(c.step + ";custom,after");
        std::vector<std::string> expected;
        if (!c.call.empty()) expected.push_back(c.call);
        expected.push_back("custom(after)");  // the next step runs either way
        EXPECT_EQ(calls, expected) << c.step;
        EXPECT_EQ(debug.size(), c.call.empty() ? 1u : 0u) << c.step;
        // The size check above does not end the test, so this guard keeps debug[0] from reading an
        // empty vector.
        if (c.call.empty() && !debug.empty()) {
            EXPECT_NE(debug[0].find('"' + c.step + '"'), std::string::npos) << debug[0];
        }
    }
}

TEST_F(ActionManagerTest, CallbacksMayRegisterAndClearWhileTheirStepRuns) {
    bool added = false;
    ActionManager::registerAction("a", [&](const ActionManager::Arguments&) {
        calls.push_back("a1");
        // Without this flag each run of a1 would register one more a2.
        if (added) return;
        added = true;
        ActionManager::registerAction("a", [this](const ActionManager::Arguments&) { calls.push_back("a2"); });
    });
    ActionManager::doAction("a;a");
    // A callback added while its verb runs joins from the next step on: the first "a" runs a1
    // alone, the second a1 and a2.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a1", "a2"}));

    ActionManager::resetForTesting();
    calls.clear();
    ActionManager::registerAction("c", [this](const ActionManager::Arguments&) {
        calls.push_back("c1");
        ActionManager::clear();
    });
    ActionManager::registerAction("c", recorder("c2"));
    record({"b"});
    ActionManager::doAction("c;b;c");
    // The running step keeps the callbacks it started with, so c2 still runs after c1 has cleared
    // the registry. The later b and c steps find nothing and are traced as unhandled, once each.
    EXPECT_EQ(calls, (std::vector<std::string>{"c1", "c2()"}));
    EXPECT_EQ(tracesWith("Unhandled action: b"), 1u);
    EXPECT_EQ(tracesWith("Unhandled action: c"), 1u);
}

}  // namespace
}  // namespace qvgamewrapper::assets
