// The game host's splash, module load, placement, load errors, uncaught errors and shutdown.
#include <gtest/gtest.h>

#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/PlatformType.h"
#include "qvgamewrapper/SplashAnimation.h"
#include "qvgamewrapper/WrapperBundle.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/LoaderInfo.h"
#include "tests/qvgamewrapper/gamehost/GameHostFixture.h"

namespace qvgamewrapper::testing {
namespace {

using GameHostTest = GameHostFixture;

// A context passed to makeHost is used as given, while a null one gets skipSplash set to true.
// Tests that need the splash therefore have to pass this one.
std::shared_ptr<AppContext> splashingContext() {
    auto context = AppContext::googlePlayContext();
    context->skipSplash = false;
    return context;
}

// ---- Placement ----

struct PlacementRow {
    // Shown through SCOPED_TRACE, so a failed expectation inside the loop names its row.
    const char* name;
    int width, height;          // the stage at load
    int startWidth, startHeight;  // the stage recorded at start-up
    // Descriptor settings for the row, keyed by the lang attribute. An empty map gives a
    // descriptor without any text entries, which exercises the defaults.
    std::map<std::string, std::string> settings;
    // Expected position of the game's loader on the stage, fractions included.
    double x, y;
    // Whole-number form of y as kept in the context. The fraction is cut towards zero, so a y of
    // -7.5 is expected here as -7.
    int yOffset;
    // Expected mode of the stage after loadGame. Each row starts from "noScale", so "exactFit" can
    // only come from the load itself.
    const char* scaleMode;
    bool exactScale;
    const char* debugLine;  // the offset line, or null for none
};

// A stage slightly shorter than its start-up height keeps its scale and moves the game up by half
// the shortfall: (590 - 600) / 2 = -5. With "aln" set to "top" the whole shortfall is used, 580 -
// 600 = -20. A stage of 800 by 480 is stretched instead, and plain "noScale" does not prevent
// that. "noScaleForced" and "noScaleBottomAlign" keep the scale and leave the offset at 0.
TEST_F(GameHostTest, PlacesTheModuleOnTheDesignFramesOrStretchesIt) {
    const PlacementRow rows[] = {
        {"landscape 10 short", 1024, 590, 1024, 600, {}, 0, -5, -5, "noScale", false, "Y offset to center content:-5"},
        {"landscape 15 short", 1024, 585, 1024, 600, {}, 0, -7.5, -7, "noScale", false, "Y offset to center content:-7.5"},
        {"aligned to the top", 1024, 580, 1024, 600, {{"aln", "top"}}, 0, -20, -20, "noScale", false,
         "Y offset to center content:-20"},
        {"portrait", 600, 1004, 600, 1024, {}, 0, -10, -10, "noScale", false, "Y offset to center content:-10"},
        {"no design frame", 800, 480, 1024, 600, {}, 0, 0, 0, "exactFit", true, nullptr},
        {"no design frame, noScale", 800, 480, 1024, 600, {{"stg", "noScale"}}, 0, 0, 0, "exactFit", true, nullptr},
        {"forced, no design frame", 800, 480, 1024, 600, {{"stg", "noScaleForced"}}, 0, 0, 0, "noScale", false, nullptr},
        {"forced, design frame", 1024, 590, 1024, 600, {{"stg", "noScaleForced"}}, 0, 0, 0, "noScale", false, nullptr},
        {"bottom aligned", 1024, 590, 1024, 600, {{"stg", "noScaleBottomAlign"}}, 0, 0, 0, "noScale", false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The captured lines pile up over the whole test, so an offset line from an earlier row
        // would otherwise satisfy or spoil this one.
        debug.clear();
        settings(row.settings);
        // The stage is shared by all rows, and one that ended in "exactFit" would pass that mode
        // on to the next.
        stage->setScaleMode("noScale");
        makeHost(row.width, row.height, nullptr, std::make_pair(row.startWidth, row.startHeight));
        host->loadGame(package("game.mod", fakeGame()));
        ASSERT_TRUE(host->gameLoader);
        EXPECT_EQ(host->gameLoader->x(), row.x);
        EXPECT_EQ(host->gameLoader->y(), row.y);
        EXPECT_EQ(QVGameWrapper::ctx->yOffset, row.yOffset);
        EXPECT_EQ(stage->scaleMode(), row.scaleMode);
        EXPECT_EQ(hostRoot->useExactScale, row.exactScale);
        bool offsetLine = false;
        // Matches on the prefix alone, so a row that expects no offset fails whatever number the
        // line carries.
        for (const auto& line : debug) offsetLine |= line.rfind("Y offset to center content:", 0) == 0;
        if (row.debugLine)
            EXPECT_TRUE(debugHas(row.debugLine));
        else
            EXPECT_FALSE(offsetLine);
        // Beneath everything, hidden until bound.
        EXPECT_EQ(stage->getChildAt(0), host->gameLoader);
        EXPECT_FALSE(host->gameLoader->visible());
        host->shutdownGame();
        // makeHost builds the new host before its assignment destroys the old one. Resetting here
        // keeps two hosts from being alive on the same stage.
        host.reset();
        ALSettings::reset();
    }
}

// ---- Splash ----

TEST_F(GameHostTest, SplashShowsCentredForThreeSecondsAfterItLoadedThenTheGameLoads) {
    package(GameWrapper::SPLASH_URL, splash(200, 100));
    package("game.mod", fakeGame());
    makeHost(1024, 600, splashingContext());
    // Only the splash starts here. The game's address has to be held until the splash is over,
    // which is why gameLoader is still empty below.
    host->loadGame("game.mod");
    EXPECT_TRUE(debugHas("Loading game:game.mod"));
    EXPECT_TRUE(logged("Init Container."));
    EXPECT_TRUE(host->showingSplash);
    EXPECT_FALSE(host->gameLoader);
    ASSERT_TRUE(host->splashLoader());
    // The background and then the splash, on top of what the stage holds.
    ASSERT_EQ(stage->numChildren(), 2);
    EXPECT_EQ(stage->getChildAt(0), host->splashBackground());
    EXPECT_EQ(stage->getChildAt(1), host->splashLoader());

    // frames() runs the loop without moving the clock, so the three seconds are counted from the
    // time at which the splash completed.
    frames(2);  // read and installed, then complete: the timer starts now
    ASSERT_TRUE(host->splashLoader()->content());
    EXPECT_EQ(host->splashLoader()->x(), 412);  // 1024 / 2 - 200 / 2
    EXPECT_EQ(host->splashLoader()->y(), 250);  // 600 / 2 - 100 / 2
    // One millisecond before the end nothing may have changed. The next advance brings the total
    // to exactly 3000 and must both remove the splash and start the game's load within that single
    // frame.
    advance(2999);
    EXPECT_FALSE(host->gameLoader);
    EXPECT_TRUE(host->showingSplash);
    EXPECT_FALSE(host->splashComplete);
    advance(1);
    EXPECT_TRUE(host->splashComplete);
    EXPECT_FALSE(host->showingSplash);
    EXPECT_FALSE(host->splashLoader());
    EXPECT_FALSE(host->splashBackground());
    ASSERT_TRUE(host->gameLoader);
    EXPECT_EQ(stage->numChildren(), 1);  // only the game's loader is left
    EXPECT_TRUE(bindWithin());
    host->shutdownGame();
}

// The splash module is packaged all the same, so its absence from the stage is due to the
// context's flag and not to a missing file.
TEST_F(GameHostTest, SkippingContextLoadsAtOnceWithoutSplash) {
    package(GameWrapper::SPLASH_URL, splash(200, 100));
    makeHost();  // its context skips the splash, as start-up makes it for "spl" "false"
    host->loadGame(package("game.mod", fakeGame()));
    EXPECT_FALSE(host->showingSplash);
    EXPECT_FALSE(host->splashLoader());
    // This line belongs to the splash path, as the splash test above expects it, so its absence
    // shows that the path was not entered.
    EXPECT_FALSE(logged("Init Container."));
    ASSERT_TRUE(host->gameLoader);
    EXPECT_TRUE(bindWithin());
    host->shutdownGame();
}

// No splash module is packaged here. The failed load must count as a finished splash, otherwise
// the game would wait for a timer that never starts.
TEST_F(GameHostTest, MissingSplashStillLoadsTheGameAtOnce) {
    package("game.mod", fakeGame());
    makeHost(1024, 600, splashingContext());
    host->loadGame("game.mod");
    // The clock stays where it is, so the game's load below cannot be the result of the splash
    // time running out.
    frames(1);  // the splash file is missing
    EXPECT_FALSE(host->showingSplash);
    EXPECT_TRUE(host->splashComplete);
    EXPECT_EQ(stage->numChildren(), 1);
    ASSERT_TRUE(host->gameLoader);
    bool told = false;
    // Only the start of the line is compared, which leaves the rest of the message free to carry
    // details of the failure.
    for (const auto& line : debug) told |= line.rfind("Splash could not be loaded", 0) == 0;
    EXPECT_TRUE(told);
    EXPECT_TRUE(bindWithin());
    host->shutdownGame();
}

TEST_F(GameHostTest, ShutdownDuringTheSplashLoadsNothing) {
    package(GameWrapper::SPLASH_URL, splash(200, 100));
    package("game.mod", fakeGame());
    // With 0 frames the splash's load is still pending. With 2 it has completed and its timer is
    // running, so shutdown has to cancel a different thing in each pass.
    for (int loadedFrames : {0, 2}) {  // while the splash loads, and while it shows
        SCOPED_TRACE(loadedFrames);
        makeHost(1024, 600, splashingContext());
        host->loadGame("game.mod");
        frames(loadedFrames);
        host->shutdownGame();
        EXPECT_FALSE(host->showingSplash);
        EXPECT_EQ(stage->numChildren(), 0);
        // Five steps of 1000 ms go well past the 3000 ms splash time, so a timer left running
        // would have fired and created a loader.
        for (int i = 0; i < 5; ++i) advance(1000);
        EXPECT_FALSE(host->gameLoader);
        // The record is not cleared between the passes, so a game made in either of them would
        // show up here.
        EXPECT_EQ(seen().rootsMade, 0);
        EXPECT_TRUE(seen().transcript.empty());  // nothing reached a game
        host.reset();
    }
}

TEST_F(GameHostTest, SplashBackgroundTakesItsColourFromTheSetting) {
    package(GameWrapper::SPLASH_URL, splash(200, 100));
    // Decimal and 0x forms give the same colour: "16777215" is 0xFFFFFF. A missing value, a word
    // or a number with trailing text gives black, so "12px" is not read as 12.
    const std::pair<std::optional<std::string>, uint32_t> rows[] = {
        {std::nullopt, 0x000000}, {"16777215", 0xFFFFFF}, {"0xFFFFFF", 0xFFFFFF},
        {"0x00ff00", 0x00FF00},   {"white", 0x000000},    {"12px", 0x000000},
    };
    for (const auto& [value, rgb] : rows) {
        SCOPED_TRACE(value.value_or("(absent)"));
        settings(value ? std::map<std::string, std::string>{{"bgc", *value}} : std::map<std::string, std::string>{});
        makeHost(800, 480, splashingContext());
        // No frame is run before the checks, so the background has to be drawn within loadGame
        // itself. The game's module is never reached and is therefore not packaged.
        host->loadGame("game.mod");
        ASSERT_TRUE(host->splashBackground());
        const auto& commands = host->splashBackground()->graphics().commands();
        // Stops the test before the two indexed reads below could run past the end of the list.
        ASSERT_GE(commands.size(), 2u);
        EXPECT_EQ(commands[0].kind, rt::Graphics::Command::Kind::BeginFill);
        EXPECT_EQ(commands[0].rgb, rgb);
        EXPECT_EQ(commands[0].alpha, 1.0);
        EXPECT_EQ(commands[1].kind, rt::Graphics::Command::Kind::Rect);
        // The rectangle covers the whole 800 by 480 stage, not the smaller area of the splash.
        EXPECT_EQ(commands[1].w, 800);
        EXPECT_EQ(commands[1].h, 480);
        host->shutdownGame();
        host.reset();
        ALSettings::reset();
    }
}

TEST_F(GameHostTest, SplashThatCannotBeUnloadedIsStoppedByName) {
    // The splash module's stop fails when its load is stopped: the host calls its own stop, at
    // the end of the splash and when the splash is shut down early alike.
    package(GameWrapper::SPLASH_URL, splash(200, 100));
    package("game.mod", fakeGame());
    for (bool shutDownEarly : {false, true}) {
        SCOPED_TRACE(shutDownEarly ? "shut down during the splash" : "the splash ran out");
        // Clears splashCalls, so the single "stop" expected below belongs to this pass alone.
        seen() = {};
        debug.clear();
        makeHost(1024, 600, splashingContext());
        host->loadGame("game.mod");
        frames(2);
        // The scope is reached through the loaded content, which is there only after the two
        // frames that complete the load.
        auto scope = host->splashLoader()->contentLoaderInfo()->scope();
        ASSERT_TRUE(scope);
        // The throwing handler makes the ordinary unload fail, which forces the host onto its
        // fallback. The error must not escape from shutdownGame or from the timer's frame.
        scope->onStop([] { throw std::runtime_error("the curtain is stuck"); });
        if (shutDownEarly)
            EXPECT_NO_THROW(host->shutdownGame());
        else
            advance(GameWrapper::SPLASH_DURATION);
        EXPECT_TRUE(debugHas("unable to shut down the splash"));
        // Exactly one call is expected: the fallback may neither be left out nor repeated.
        EXPECT_EQ(seen().splashCalls, std::vector<std::string>{"stop"});
        EXPECT_FALSE(host->showingSplash);
        EXPECT_FALSE(host->splashLoader());
        if (shutDownEarly) {
            EXPECT_EQ(stage->numChildren(), 0);
            // Moves past the moment at which the cancelled timer would have fired, to show that no
            // game is loaded afterwards.
            advance(GameWrapper::SPLASH_DURATION);
            EXPECT_FALSE(host->gameLoader);
        } else {
            EXPECT_TRUE(host->gameLoader);
            EXPECT_TRUE(bindWithin());
        }
        // In the early pass this is a second shutdown with nothing loaded, which must be harmless.
        // In the other pass it ends the game that was just bound.
        host->shutdownGame();
        host.reset();
    }
}

TEST_F(GameHostTest, PackagedSplashShowsTheLogoCentredByItsDeclaredSize) {
    WrapperBundle::registerBundle();
    // copy_file fails if its target already exists. The temporary folder is fresh for each test,
    // so the name is free.
    std::filesystem::copy_file(WOB_SPLASH_MODULE, rt::AppFolders::current().packaged() / GameWrapper::SPLASH_URL);
    makeHost(1024, 600, splashingContext());
    host->loadGame("game.mod");
    frames(2);
    auto info = host->splashLoader()->contentLoaderInfo();
    ASSERT_TRUE(info->complete());
    auto root = std::dynamic_pointer_cast<SplashAnimation>(info->content());
    ASSERT_TRUE(root);
    // Same centring as for the small test splash, 1024 / 2 = 512 and 600 / 2 = 300, but with the
    // size taken from the loaded module.
    EXPECT_EQ(host->splashLoader()->x(), 512 - info->width() / 2);
    EXPECT_EQ(host->splashLoader()->y(), 300 - info->height() / 2);
    // The logo fills the declared size.
    ASSERT_EQ(root->numChildren(), 1);
    auto logo = std::dynamic_pointer_cast<rt::Bitmap>(root->getChildAt(0));
    ASSERT_TRUE(logo && logo->bitmapData());
    EXPECT_EQ(logo->bitmapData()->width(), info->width());
    EXPECT_EQ(logo->bitmapData()->height(), info->height());
    // It fades in, and its own stop shows it whole at once.
    EXPECT_GT(root->alpha(), 0);
    EXPECT_LT(root->alpha(), 1);
    // Called by name on the content object, the way the host's fallback does it. No time passes
    // between the checks, so the jump to full alpha comes from this call and not from the fade.
    info->contentObject()->call("stop", {});
    EXPECT_EQ(root->alpha(), 1);
    host->shutdownGame();
}

// ---- Load context ----

TEST_F(GameHostTest, TheStoreThatSharesDefinitionsLoadsIntoTheHostsOwnOthersIntoFreshOnes) {
    // The iOS context shares the host's definitions with the game. The Google Play one gives the
    // game a domain of its own whose parent is the system domain, so the host's classes stay out
    // of its sight.
    for (bool ios : {true, false}) {
        SCOPED_TRACE(ios ? "ios" : "google play");
        // The host runs as a module of its own, with a class the game must not see unless it
        // shares the host's definitions.
        auto hostScope = rt::ModuleScope::create("wrapper.mod", nullptr, nullptr);
        // Defined only in the host's domain, so whether the game finds this class tells which
        // domain it was loaded into.
        hostScope->domain()->define(std::make_shared<rt::ClassObject>(kHostOnlyClass));
        auto context = ios ? AppContext::iOSContext() : AppContext::googlePlayContext();
        context->skipSplash = true;
        {
            // Host and load are created under the host module's owner, so that the host's own
            // definitions are those of hostScope and not those of the test program.
            rt::OwnerScope asHost(hostScope->owner());
            makeHost(1024, 600, context);
            host->loadGame(package("game.mod", fakeGame()));
        }
        EXPECT_TRUE(bindWithin());
        auto domain = host->gameLoader->contentLoaderInfo()->applicationDomain();
        if (ios) {
            EXPECT_EQ(domain, hostScope->domain());
        } else {
            EXPECT_NE(domain, hostScope->domain());
            EXPECT_EQ(domain->parent(), rt::ApplicationDomain::system());
        }
        EXPECT_EQ(seen().sawHostClass, ios);
        {
            // Shutdown runs under the same owner as the load did.
            rt::OwnerScope asHost(hostScope->owner());
            host->shutdownGame();
        }
        host.reset();
        frames(1);
        // The game's classes leave the host's definitions with the game.
        EXPECT_FALSE(hostScope->domain()->hasDefinition(GameWrapper::API_CLASS_NAME));
        // The test made this scope itself and has to stop it, because TearDown expects the number
        // of live scopes to be back at its starting value.
        hostScope->stop();
        frames(1);
    }
}

TEST_F(GameHostTest, ModulesLoadFromStorageAddressesToo) {
    makeHost();
    host->loadGame(storageUrl("downloaded.mod", fakeGame()));
    EXPECT_TRUE(bindWithin());
    EXPECT_EQ(seen().rootsMade, 1);
    host->shutdownGame();
}

// ---- Load errors ----

TEST_F(GameHostTest, GameThatCannotBeLoadedIsLoggedAsAnErrorAndTheSlotKeepsItsEmptyLoader) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the load reads it.
    std::ofstream(rt::AppFolders::current().packaged() / "junk.mod") << "not a module at all";
    // The first address has no file behind it, and the second has a file whose content is no
    // module. Both failures must end in the same state.
    for (const char* address : {"missing.mod", "junk.mod"}) {
        SCOPED_TRACE(address);
        logs.clear();
        makeHost();
        host->loadGame(address);
        frames(4);
        std::vector<std::pair<std::string, int>> errors;
        for (const auto& entry : logs)
            if (entry.first.rfind("[ERROR] could not load game:", 0) == 0) errors.push_back(entry);
        // One failure gives one error line, even though more frames run after it.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].second, GameWrapper::ERROR_LEVEL);
        EXPECT_NE(errors[0].first.find(address), std::string::npos) << errors[0].first;
        // The loader stays in the slot, hidden and without content, until shutdownGame removes it.
        ASSERT_TRUE(host->gameLoader);
        EXPECT_FALSE(host->gameLoader->visible());
        EXPECT_FALSE(host->gameLoader->content());
        EXPECT_FALSE(host->apiProxy);
        host->shutdownGame();
        host.reset();
    }
}

TEST_F(GameHostTest, DefaultLogWritesErrorsToTheErrorOutputAndEverythingToTheTrace) {
    rt::TraceCapture capture;
    // Without the recording function the host keeps the log function it was built with, which is
    // the one under test.
    makeHost(1024, 600, nullptr, std::nullopt, /*recordLog=*/false);
    host->loadGame("missing.mod");
    frames(2);
    // The error must appear in both outputs and the plain progress line only in the trace, so the
    // four checks together pin the routing by level.
    EXPECT_NE(capture.traceText().find("[ERROR] could not load game:"), std::string::npos);
    EXPECT_NE(capture.errorText().find("[ERROR] could not load game:"), std::string::npos);
    EXPECT_NE(capture.traceText().find("Load game..."), std::string::npos);
    EXPECT_EQ(capture.errorText().find("Load game..."), std::string::npos);
    host->shutdownGame();
}

// ---- Uncaught errors ----

TEST_F(GameHostTest, ErrorsTheGameDoesNotCatchAreWrittenAndLeftUnhandled) {
    rt::TraceCapture capture;
    // Set before the load, so that the value is in place when the game is made.
    seen().throwAfterMs = 10;
    makeHost();
    host->loadGame(package("game.mod", fakeGame()));
    ASSERT_TRUE(bindWithin());
    // Drops what loading and binding wrote, so the exact comparisons below see only the uncaught
    // error.
    debug.clear();
    logs.clear();
    // Binding ran frames without moving the clock, so 10 ms is exactly the delay given to the game
    // and its error is thrown in this frame.
    advance(10);
    // Two lines of text held in one string: the observer and the log each receive the stack as a
    // single entry.
    const std::string stack = "Error #1009: the horse bolted\n\tat callback (game.mod)";
    const std::string first =
        "1009 the horse bolted [UncaughtErrorEvent type=\"uncaughtError\" errorID=1009 text=\"the horse bolted\"]";
    // The summary with the event comes first and the stack second. In the log the summary has
    // level 0 and only the stack has the error level.
    EXPECT_EQ(debug, (std::vector<std::string>{first, stack}));
    EXPECT_EQ(logs, (std::vector<std::pair<std::string, int>>{{first, 0}, {stack, GameWrapper::ERROR_LEVEL}}));
    // Not marked handled: the runtime writes it as well.
    EXPECT_NE(capture.traceText().find("Uncaught error: " + stack), std::string::npos);
    host->shutdownGame();
}

// ---- Shutdown ----

TEST_F(GameHostTest, ShutdownTellsABoundGameThenUnloadsAndEmptiesTheSlot) {
    makeHost();
    host->loadGame(package("game.mod", fakeGame()));
    ASSERT_TRUE(bindWithin());
    seen().transcript.clear();
    debug.clear();
    host->shutdownGame();
    // The quitting message has to come before __dispose, so the game still hears of the shutdown
    // while it is intact.
    EXPECT_EQ(seen().transcript, (std::vector<std::string>{"message qvwGameQuitting [0]", "call __dispose"}));
    EXPECT_EQ(debug, (std::vector<std::string>{"shutting down game", "ad is shut down", "events and variables cleared"}));
    EXPECT_EQ(seen().stops, 1);
    EXPECT_FALSE(host->gameLoader);
    EXPECT_FALSE(host->apiProxy);
    EXPECT_FALSE(host->gameURL);
    EXPECT_EQ(stage->numChildren(), 0);
    host->notifyGame(GameWrapper::CONTAINER_GAME_PAUSING);  // dropped: nothing is bound
    EXPECT_EQ(seen().transcript.size(), 2u);
}

// Covers shutdown at each stage of a load. Only a bound game is told that it is quitting, but the
// debug lines appear for any occupied slot. An empty slot does nothing at all.
TEST_F(GameHostTest, ShutdownTable) {
    struct Row {
        const char* name;
        int framesBefore;  // frames run after loadGame; -1: no load at all
        bool hasDispose;
        // Makes the game's stop fail. The stop is still counted once, and the lines after the
        // failure show that the rest of the clean-up goes on.
        bool failOnStop;
        std::vector<std::string> transcript;
        std::vector<std::string> debugLines;
        // How often the game's module was stopped. It is 0 while the file is still being fetched,
        // because nothing has been made yet, and 1 once a root exists, bound or not.
        int stops;
    };
    const std::vector<std::string> full{"shutting down game", "ad is shut down", "events and variables cleared"};
    const Row rows[] = {
        {"bound", 4, true, false, {"message qvwGameQuitting [0]", "call __dispose"}, full, 1},
        {"bound, no __dispose", 4, false, false, {"message qvwGameQuitting [0]"}, full, 1},
        {"still fetching", 0, true, false, {}, full, 0},
        {"made, not yet complete", 2, true, false, {}, full, 1},
        {"empty slot", -1, true, false, {}, {}, 0},
        {"unload fails", 4, true, true, {"message qvwGameQuitting [0]", "call __dispose"},
         {"shutting down game", "unable to shut down game", "ad is shut down", "events and variables cleared"}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        seen() = {};
        seen().hasDispose = row.hasDispose;
        seen().failOnStop = row.failOnStop;
        makeHost();
        if (row.framesBefore >= 0) {
            host->loadGame(package("game.mod", fakeGame()));
            frames(row.framesBefore);
        }
        const bool bound = host->apiProxy != nullptr;
        // Checks the row itself: its frame count must lead to the state that its expected
        // transcript implies. Four frames bind the game, two make its root but do not bind it.
        EXPECT_EQ(bound, !row.transcript.empty());
        seen().transcript.clear();
        debug.clear();
        host->shutdownGame();
        EXPECT_EQ(seen().transcript, row.transcript);
        EXPECT_EQ(debug, row.debugLines);
        EXPECT_EQ(seen().stops, row.stops);
        EXPECT_FALSE(host->gameLoader);
        EXPECT_FALSE(host->apiProxy);
        EXPECT_EQ(stage->numChildren(), 0);
        // Nothing of the torn-down load turns up later.
        frames(4);
        // With 2 or 4 frames the root was made before the shutdown and the count stays at 1. With
        // 0 frames a load that was not cancelled would raise it to 1 during the four frames above.
        EXPECT_EQ(seen().rootsMade, row.framesBefore >= 2 ? 1 : 0);
        EXPECT_FALSE(host->apiProxy);
        host.reset();
    }
}

TEST_F(GameHostTest, LoadBindUnloadAndLoadAgainInOneProcess) {
    seen().realReadyFirst = true;
    makeHost();
    // Written once and loaded three times by the same host, so each round depends on the shutdown
    // before it having left the slot and the domain fit for reuse.
    const std::string url = package("game.mod", realGame());
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // Only the transcript is cleared. The count of roots keeps running, which the check at the
        // end of the round relies on.
        seen().transcript.clear();
        host->loadGame(url);
        ASSERT_TRUE(bindWithin());
        EXPECT_TRUE(host->gameLoader->visible());
        // The order is part of the contract: the game hears that the container is ready before it
        // is given the platform.
        EXPECT_EQ(seen().transcript, (std::vector<std::string>{"event:qvwContainerReady", "event:qvwSetPlatform"}));
        host->notifyGame(GameWrapper::CONTAINER_GAME_PAUSING);
        EXPECT_EQ(seen().transcript.back(), "event:qvwGamePausing");
        host->shutdownGame();
        EXPECT_EQ(seen().transcript.back(), "event:qvwGameQuitting");
        frames(2);
        // The count must equal the round number: 1, 2 and 3. A higher value would mean that a load
        // made its game twice, a lower one that an old game was used again.
        EXPECT_EQ(seen().rootsMade, round);
    }
}

}  // namespace
}  // namespace qvgamewrapper::testing
