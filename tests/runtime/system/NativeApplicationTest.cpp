/*
 * Drives the shared application object through its public calls and records what comes back:
 * events go into a log and exit codes into a list. The fixture starts each test with a new
 * instance and drops it afterwards, so state such as a finished exit or a changed idle mode does
 * not reach the next test. Most checks compare a whole recorded sequence, which catches extra
 * events as well as missing ones. Cases that need other handlers or listeners install their own on
 * top of the fixture's.
 */
#include "runtime/system/NativeApplication.h"

#include <gtest/gtest.h>

#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"

namespace rt {
namespace {

class NativeApplicationTest : public ::testing::Test {
protected:
    NativeApplicationTest() {
        // Clearing the instance first makes the next instance() build a new application, so
        // whatever an earlier test left behind is gone.
        NativeApplication::setInstance(nullptr);
        app = NativeApplication::instance();
        for (const char* type : {Event::ACTIVATE, Event::DEACTIVATE, Event::EXITING})
            app->addEventListener(type, [this](Event& e) { log.push_back(e.type()); });
        // With a handler installed, exit() reports its code here. Without one it asks the current
        // event loop to stop, which ExitWithoutHandlerStopsTheLoop covers.
        app->setExitHandler([this](int code) { exitCodes.push_back(code); });
    }
    ~NativeApplicationTest() override { NativeApplication::setInstance(nullptr); }

    // Shared ownership keeps this application alive even after the singleton is cleared or
    // replaced within a test.
    std::shared_ptr<NativeApplication> app;
    std::vector<std::string> log;
    std::vector<int> exitCodes;
};

TEST_F(NativeApplicationTest, InstanceIsOnePerApplication) {
    EXPECT_EQ(NativeApplication::instance(), app);
    NativeApplication::setInstance(nullptr);
    // The old application is still held by app, so the new one cannot sit at the same address and
    // the comparison is reliable.
    EXPECT_NE(NativeApplication::instance(), app);
}

TEST_F(NativeApplicationTest, FocusChangesAreSentOnlyOnTransitions) {
    // Another dispatcher hears them too, as the stage does.
    auto other = std::make_shared<EventDispatcher>();
    int otherHeard = 0;
    other->addEventListener(Event::DEACTIVATE, [&](Event&) { ++otherHeard; });

    EXPECT_TRUE(app->active());
    // The application starts active, so the first true is no change. Then false sends deactivate,
    // the second false nothing, true sends activate, the second true nothing, and the last false
    // sends deactivate: three events, two of them deactivate.
    for (bool active : {true, false, false, true, true, false}) app->setActive(active);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "deactivate"}));
    EXPECT_EQ(otherHeard, 2);
    EXPECT_FALSE(app->active());
}

TEST_F(NativeApplicationTest, BackKeyConsumedOrDefault) {
    // A listener that prevents the default makes backKey() return true and suppresses any default
    // action. Otherwise it returns false and runs either the custom default or, when none is set,
    // an exit with code 0.
    struct Case {
        bool consume;
        bool customDefault;
        bool expectConsumed;
        std::vector<int> expectExit;
        int expectDefaults;
    };
    const std::vector<Case> cases = {
        {true, false, true, {}, 0},
        {false, false, false, {0}, 0},  // the default back action leaves the application
        {false, true, false, {}, 1},
    };
    for (const auto& c : cases) {
        // Each case needs its own application, because the handlers and listeners capture locals
        // of this loop pass by reference and a custom default must not carry over.
        NativeApplication::setInstance(nullptr);
        auto a = NativeApplication::instance();
        std::vector<int> exits;
        int defaults = 0;
        int keyCode = 0;
        a->setExitHandler([&](int code) { exits.push_back(code); });
        if (c.customDefault) a->setDefaultBackAction([&] { ++defaults; });
        a->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
            keyCode = e.as<KeyboardEvent>()->keyCode;
            if (c.consume) e.preventDefault();
        });
        EXPECT_EQ(a->backKey(), c.expectConsumed);
        EXPECT_EQ(keyCode, KeyboardEvent::BACK);
        EXPECT_EQ(exits, c.expectExit);
        EXPECT_EQ(defaults, c.expectDefaults);
    }
}

TEST_F(NativeApplicationTest, OtherKeysHaveNoDefault) {
    int heard = 0;
    app->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event&) { ++heard; });
    // A key other than back is still dispatched to listeners, but with no default behind it the
    // call returns false and nothing exits.
    EXPECT_FALSE(app->keyDown(KeyboardEvent::MENU));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(NativeApplicationTest, ExitSendsExitingOnceAndRunsTheHandler) {
    app->exit(3);
    // The second exit is ignored completely: no event, no handler call, and the code stays 3.
    app->exit(4);
    EXPECT_EQ(log, (std::vector<std::string>{"exiting"}));
    EXPECT_EQ(exitCodes, (std::vector<int>{3}));
    EXPECT_TRUE(app->exiting());
    EXPECT_EQ(app->exitCode(), 3);
    // After exit, focus changes are no longer reported.
    app->setActive(false);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(NativeApplicationTest, ExitWithoutHandlerStopsTheLoop) {
    ManualClock clock;
    EventLoop loop(clock);
    EventLoop::setCurrent(&loop);
    app->setExitHandler(nullptr);
    app->exit(0);
    EXPECT_TRUE(loop.stopRequested());
    // The loop is a local, so the current-loop pointer has to be cleared before it goes out of
    // scope.
    EventLoop::setCurrent(nullptr);
}

TEST_F(NativeApplicationTest, WindowCloseCanBeRefused) {
    auto listener = app->addEventListener(Event::EXITING, [](Event& e) { e.preventDefault(); });
    EXPECT_FALSE(app->requestClose());
    // A refused close must leave the application running normally, or the second request below
    // could not succeed.
    EXPECT_FALSE(app->exiting());
    EXPECT_TRUE(exitCodes.empty());
    app->removeEventListener(Event::EXITING, listener);
    EXPECT_TRUE(app->requestClose());
    EXPECT_EQ(exitCodes, (std::vector<int>{0}));
    // One "exiting" comes from the refused request and one from the accepted request. The accepted
    // close therefore does not send the event a second time when it goes on to exit.
    EXPECT_EQ(log, (std::vector<std::string>{"exiting", "exiting"}));
}

TEST_F(NativeApplicationTest, IdleMode) {
    std::vector<bool> applied;
    app->setIdleModeHandler([&](bool keepAwake) { applied.push_back(keepAwake); });
    EXPECT_EQ(app->systemIdleMode(), "normal");
    app->setSystemIdleMode("keepAwake");
    // An unknown mode is dropped without a handler call, so the mode set before it stays in force.
    app->setSystemIdleMode("sleepy");
    EXPECT_EQ(app->systemIdleMode(), "keepAwake");
    app->setSystemIdleMode("normal");
    // The handler hears the mode when installed and at each valid change.
    EXPECT_EQ(applied, (std::vector<bool>{false, true, false}));
}

TEST_F(NativeApplicationTest, FirstWindowSizeResizesTheOpenWindowUntilTheFirstFrameIsShown) {
    std::vector<NativeApplication::WindowSize> resized;
    app->setWindowResizeHandler([&](int w, int h) { resized.push_back({w, h}); });
    // Zero by zero stands for a size that has not been set yet. Sizes with a zero or negative side
    // are refused, so they cannot be confused with it.
    EXPECT_EQ(app->initialWindowSize(), (NativeApplication::WindowSize{0, 0}));
    EXPECT_FALSE(app->setInitialWindowSize(0, 600));
    EXPECT_FALSE(app->setInitialWindowSize(800, -1));
    // Before the window opens the size is only kept for it.
    EXPECT_TRUE(app->setInitialWindowSize(1024, 600));
    EXPECT_TRUE(resized.empty());
    app->markWindowOpened();
    EXPECT_TRUE(app->setInitialWindowSize(800, 480));
    app->markFirstFramePresented();
    // Once the first frame has been shown the call returns false and changes neither the stored
    // size nor the window.
    EXPECT_FALSE(app->setInitialWindowSize(640, 480));
    EXPECT_EQ(app->initialWindowSize(), (NativeApplication::WindowSize{800, 480}));
    // Only 800x480 reaches the handler: 1024x600 came before the window opened and 640x480 after
    // the first frame.
    EXPECT_EQ(resized, (std::vector<NativeApplication::WindowSize>{{800, 480}}));
}

TEST_F(NativeApplicationTest, EachInvokeCarriesItsLaunchArgumentsInOrder) {
    std::vector<std::vector<std::string>> heard;
    app->addEventListener(InvokeEvent::INVOKE, [&](Event& e) {
        auto* invoke = e.as<InvokeEvent>();
        // ASSERT leaves only this listener, not the test. The missing entry in heard then makes
        // the final comparison fail.
        ASSERT_NE(invoke, nullptr);
        EXPECT_EQ(invoke->target(), app.get());
        EXPECT_FALSE(invoke->bubbles());
        std::vector<std::string> texts;
        for (const auto& argument : invoke->arguments) texts.push_back(argument.toText());
        heard.push_back(texts);
    });
    app->invoke({});
    app->invoke({Value("onOfferCompleted"), Value(7)});
    // An invoke without arguments is still sent and is heard as an empty list. The number 7
    // arrives as the text "7".
    EXPECT_EQ(heard, (std::vector<std::vector<std::string>>{{}, {"onOfferCompleted", "7"}}));
    // Invokes are no focus or exit events.
    EXPECT_TRUE(log.empty());
}

TEST_F(NativeApplicationTest, OrientationFromTheStageShape) {
    struct Case {
        double w, h;
        std::string expected;
    };
    // Landscape needs a width greater than the height, so the 700x700 square counts as portrait.
    for (const auto& c : std::vector<Case>{{1024, 600, "landscape"}, {600, 1024, "portrait"}, {700, 700, "portrait"}})
        EXPECT_EQ(NativeApplication::orientationFor(c.w, c.h), c.expected) << c.w << "x" << c.h;
    EXPECT_FALSE(app->supportsOrientationChange());
}

}  // namespace
}  // namespace rt
