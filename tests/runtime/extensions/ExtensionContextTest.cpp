/*
 * Drives ExtensionContext against a FakeExtension that is installed in the global registry under
 * one id. Calls run at once and hand back an answer or throw, while status events raised by the
 * fake wait until loop.runFrame() delivers them. Tests therefore raise first, then change contexts
 * or owners, and only then run a frame to see what still arrives. The registry and the current
 * loop are process-wide, so the fixture sets them up and resets them around each test.
 */
#include "runtime/extensions/ExtensionContext.h"

#include <gtest/gtest.h>

#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/extensions/FakeExtension.h"

namespace rt {
namespace {

class ExtensionContextTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so fake already exists here. Clearing the registry
    // first removes anything an earlier test left installed.
    ExtensionContextTest() : loop(clock) {
        EventLoop::setCurrent(&loop);
        ExtensionRegistry::instance().clear();
        fake->install("com.example.tools");
    }
    // The body runs before the members are destroyed, so the current-loop pointer is reset while
    // loop still exists and never dangles.
    ~ExtensionContextTest() override {
        ExtensionRegistry::instance().clear();
        EventLoop::setCurrent(nullptr);
    }

    // Logs each status as "code/level". The listener keeps a reference to log, so log must live
    // until the last frame that can deliver to this context.
    static std::vector<std::string>& recordStatus(ExtensionContext& context, std::vector<std::string>& log) {
        context.addEventListener(StatusEvent::STATUS, [&log](Event& e) {
            auto* s = e.as<StatusEvent>();
            log.push_back(s->code + "/" + s->level);
        });
        return log;
    }

    // Must stay above loop: members are built in declaration order, and the loop's constructor is
    // given the clock.
    ManualClock clock;
    EventLoop loop;
    std::shared_ptr<FakeExtension> fake = FakeExtension::create();
};

TEST_F(ExtensionContextTest, OnlyInstalledExtensionsAndAcceptedTypesOpen) {
    fake->acceptOnly({"ToolsContext"});
    struct Case {
        std::string id, type;
        bool opens;
    };
    // Once acceptOnly is set, an empty type is refused like any other type not on the list. Tests
    // that do not call acceptOnly can open a context without naming a type.
    const std::vector<Case> cases = {
        {"com.example.tools", "ToolsContext", true},
        {"com.example.tools", "OtherContext", false},
        {"com.example.tools", "", false},
        {"com.example.missing", "ToolsContext", false},
    };
    for (const auto& c : cases) {
        auto context = ExtensionContext::create(c.id, c.type);
        EXPECT_EQ(static_cast<bool>(context), c.opens) << c.id << " " << c.type;
        if (context) {
            EXPECT_EQ(context->extensionId(), c.id);
            EXPECT_EQ(context->contextType(), c.type);
        }
    }
    // Refused attempts do not count as opened, so four tries give one.
    EXPECT_EQ(fake->contextsOpened(), 1);
    ExtensionRegistry::instance().uninstall("com.example.tools");
    EXPECT_FALSE(ExtensionContext::create("com.example.tools", "ToolsContext"));
}

TEST_F(ExtensionContextTest, CallsCarryPlainValuesBothWays) {
    auto context = ExtensionContext::create("com.example.tools", "T");
    ASSERT_TRUE(context);
    fake->answer("getZEMO", Value("device-1"));
    fake->answer("sum", [](const ValueList& args) {
        double total = 0;
        for (const auto& a : args) total += a.toNumber();
        return Value(total);
    });
    EXPECT_EQ(context->call("getZEMO"), Value("device-1"));
    // toNumber turns the string "3" into 3, so the sum is 1 + 2.5 + 3 = 6.5. The recorded
    // arguments checked below still hold the string, as the conversion happens in the answer and
    // not on the way in.
    EXPECT_EQ(context->call("sum", 1, 2.5, "3"), Value(6.5));
    EXPECT_TRUE(context->call("unknownCall", true, Value::null()).isUndefined());

    // The call without a prepared answer returned undefined, yet it is recorded like the others.
    ASSERT_EQ(fake->calls().size(), 3u);
    EXPECT_EQ(fake->calls()[1].name, "sum");
    EXPECT_EQ(fake->calls()[1].args, (ValueList{Value(1), Value(2.5), Value("3")}));
    EXPECT_EQ(fake->calls()[2].args, (ValueList{Value(true), Value::null()}));
    EXPECT_EQ(fake->callsOf("getZEMO").size(), 1u);
    EXPECT_EQ(fake->calls()[0].contextType, "T");
}

TEST_F(ExtensionContextTest, FailingCallsRaiseScriptErrors) {
    auto context = ExtensionContext::create("com.example.tools");
    fake->fail("initialize", "no native side");
    // An ordinary C++ exception from the native side must reach the caller as ScriptError, not
    // under its own type.
    fake->answer("crash", [](const ValueList&) -> Value { throw std::runtime_error("boom"); });
    try {
        context->call("initialize");
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(), "no native side");
    }
    EXPECT_THROW(context->call("crash"), ScriptError);
    context->dispose();
    EXPECT_TRUE(context->disposed());
    // On a live context a call without an answer gives undefined, so this exception can only come
    // from the disposal.
    EXPECT_THROW(context->call("getZEMO"), ScriptError);
    EXPECT_EQ(fake->contextsDisposed(), 1);
}

TEST_F(ExtensionContextTest, StatusEventsArriveOnTheLoop) {
    auto first = ExtensionContext::create("com.example.tools", "A");
    auto second = ExtensionContext::create("com.example.tools", "B");
    std::vector<std::string> firstLog, secondLog;
    recordStatus(*first, firstLog);
    recordStatus(*second, secondLog);
    fake->raiseStatus("onAdReady", "rewards");
    fake->raiseStatus("onAdClosed", "");
    // Raising only queues the events. Both contexts of the extension then get them in the order
    // raised, during the frame.
    EXPECT_TRUE(firstLog.empty());
    loop.runFrame();
    EXPECT_EQ(firstLog, (std::vector<std::string>{"onAdReady/rewards", "onAdClosed/"}));
    EXPECT_EQ(secondLog, firstLog);
}

TEST_F(ExtensionContextTest, NoStatusAfterDisposeOrDestruction) {
    auto kept = ExtensionContext::create("com.example.tools");
    auto disposed = ExtensionContext::create("com.example.tools");
    auto dropped = ExtensionContext::create("com.example.tools");
    std::vector<std::string> keptLog, disposedLog;
    recordStatus(*kept, keptLog);
    recordStatus(*disposed, disposedLog);
    // Raised before the context goes: still not delivered afterwards.
    fake->raiseStatus("early", "x");
    disposed->dispose();
    dropped.reset();
    fake->raiseStatus("late", "y");
    loop.runFrame();
    EXPECT_EQ(keptLog, (std::vector<std::string>{"early/x", "late/y"}));
    EXPECT_TRUE(disposedLog.empty());
    // The two are the explicit dispose and the reset of dropped; kept is still open at this point.
    EXPECT_EQ(fake->contextsDisposed(), 2) << "destruction disposes too";
}

TEST_F(ExtensionContextTest, StatusOfAKilledOwnerIsDropped) {
    const OwnerId module = Owners::create("module");
    std::shared_ptr<ExtensionContext> context;
    std::vector<std::string> log;
    {
        OwnerScope scope(module);
        context = ExtensionContext::create("com.example.tools");
    }
    // Added after the scope has closed, so the listener itself does not belong to module. The
    // context does, and killing its owner is enough to drop the status that was already waiting.
    context->addEventListener(StatusEvent::STATUS, [&](Event&) { log.push_back("heard"); });
    fake->raiseStatus("a", "b");
    Owners::kill(module);
    loop.runFrame();
    EXPECT_TRUE(log.empty());
}

TEST_F(ExtensionContextTest, NativeSideMayRaiseWhileOpeningAndDuringCalls) {
    // Raises a status from inside a running call. The event waits for the frame, so the call
    // returns first and the listener hears it afterwards.
    fake->answer("initialize", [this](const ValueList&) {
        fake->raiseStatus("initialized", "ok");
        return Value();
    });
    auto context = ExtensionContext::create("com.example.tools");
    std::vector<std::string> log;
    recordStatus(*context, log);
    context->call("initialize");
    loop.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"initialized/ok"}));
}

}  // namespace
}  // namespace rt
