// The app controller: focus, tap to resume, the back key, more games, quitting, context switches
// and the testing console.
#include <gtest/gtest.h>

#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/LocalLoader.h"
#include "qvgamewrapper/SingleAppController.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/modules/LoaderInfo.h"
#include "runtime/render/Renderer.h"
#include "runtime/text/TextField.h"
#include "tests/qvgamewrapper/controller/ControllerFixture.h"

namespace qvgamewrapper::testing {
namespace {

using ControllerTest = ControllerFixture;
using Lines = std::vector<std::string>;

// These are transcript lines as the fixture records them when the game is told to pause or resume.
// Several tables below build on them.
const std::string kPausing = "message qvwGamePausing [0]";
const std::string kResumed = "message qvwGameResumed [0]";

// ---- Focus ----

// One step of a focus script: the application loses or regains the focus, or time passes (the
// clock moves on by that many milliseconds and one frame runs).
struct FocusStep {
    // Deactivate and Activate leave ms at zero; Wait alone uses it.
    enum Kind { Deactivate, Activate, Wait } kind;
    double ms = 0;
};
constexpr FocusStep kDeactivate{FocusStep::Deactivate};
constexpr FocusStep kActivate{FocusStep::Activate};
constexpr FocusStep wait(double ms) { return {FocusStep::Wait, ms}; }

struct FocusRow {
    // The expected list has one string for each step: empty when the step added nothing, otherwise
    // its new transcript lines joined by a comma and a space.
    const char* name;
    std::vector<FocusStep> steps;
    Lines expected;  // after each step, what was new, joined as "| " lines per step
};

TEST_F(ControllerTest, FocusPausesAtOnceAndResumesAQuarterSecondAfterItComesBack) {
    // Waits of 249 and then 1 ms put the 250 ms limit between two steps. Losing the focus again
    // cancels the pending resume: in the third row 100 + 150 ms pass in silence. The fourth row
    // shows that the delay starts afresh at the second return, so the 200 ms already waited do not
    // count. Repeated losses or returns without a change add nothing.
    const FocusRow rows[] = {
        {"lost and regained",
         {kDeactivate, kActivate, wait(249), wait(1), wait(1000)},
         {"track GameDeactivate, " + kPausing, "", "", kResumed + ", overlays onActivate", ""}},
        {"lost twice, regained twice",
         {kDeactivate, kDeactivate, kActivate, kActivate, wait(250), wait(250)},
         {"track GameDeactivate, " + kPausing, "", "", "", kResumed + ", overlays onActivate", ""}},
        {"lost again before the resume",
         {kDeactivate, kActivate, wait(100), kDeactivate, wait(150), wait(1000)},
         {"track GameDeactivate, " + kPausing, "", "", "track GameDeactivate, " + kPausing, "", ""}},
        {"lost again before the resume, then regained",
         {kDeactivate, kActivate, wait(200), kDeactivate, kActivate, wait(249), wait(1)},
         {"track GameDeactivate, " + kPausing, "", "", "track GameDeactivate, " + kPausing, "", "",
          kResumed + ", overlays onActivate"}},
        {"regained without losing it", {kActivate, wait(250)}, {"", ""}},
    };
    settings();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new controller for each row keeps a pending resume or a pause from reaching the next
        // one.
        makeController();
        loadAndBind();
        Lines got;
        for (const FocusStep& step : row.steps) {
            // Clearing before each step makes the transcript hold what this step alone caused.
            transcript().clear();
            if (step.kind == FocusStep::Deactivate)
                app->setActive(false);
            else if (step.kind == FocusStep::Activate)
                app->setActive(true);
            else
                advance(step.ms);
            std::string line;
            for (const auto& t : transcript()) line += (line.empty() ? "" : ", ") + t;
            got.push_back(line);
        }
        EXPECT_EQ(got, row.expected);
        // Every row ends with the application in the focus.
        app->setActive(true);
        dropController();
    }
}

TEST_F(ControllerTest, PauseAsksForTheInstalledPackagesAgainAndLogsWhatItSends) {
    settings();
    auto& c = makeController();
    std::vector<std::string> log;
    c.log = [&log](const std::string& text, int) { log.push_back(text); };
    loadAndBind();
    // Lowered by hand, so that finding it raised afterwards can be due to the pause alone.
    c.gameWrapper().wrapperAPI().checkForPackages = false;
    app->setActive(false);
    EXPECT_TRUE(c.gameWrapper().wrapperAPI().checkForPackages);
    EXPECT_FALSE(c.isStageActive());
    EXPECT_EQ(log, (Lines{"sending pause command to game"}));
}

TEST_F(ControllerTest, ResumeGameTracksKeepsAwakeAndSends) {
    settings();
    auto& c = makeController();
    loadAndBind();
    // Starting from NORMAL makes sure that the KEEP_AWAKE below was set by resumeGame.
    app->setSystemIdleMode(rt::NativeApplication::NORMAL);
    c.resumeGame();
    EXPECT_EQ(app->systemIdleMode(), rt::NativeApplication::KEEP_AWAKE);
    // A direct resume tracks GameReactivate and leaves the overlays alone. The delayed resume of
    // the focus rows does the opposite: no tracking, but the overlays get onActivate.
    EXPECT_EQ(transcript(), (Lines{"track GameReactivate", kResumed}));
}

// ---- Tap to resume ----

struct TapRow {
    const char* name;
    int width, height;
    const char* stg;  // null: absent
    bool frame;       // the tap-to-resume frame shows
    // Expected place of the 150 wide label. x is (width - 150) / 2: 600 gives 225, 1024 gives 437.
    // y is half the height less 10: 1024 gives 502, 600 gives 290. The row without a frame does
    // not use them.
    double textX, textY;
};

TEST_F(ControllerTest, TapToResumeShowsTheFrameAndATapResumesWithoutTheOverlays) {
    const TapRow rows[] = {
        {"portrait", 600, 1024, nullptr, true, 225, 502},
        {"landscape", 1024, 600, nullptr, true, 437, 290},
        {"noScale", 1024, 600, "noScale", true, 437, 290},
        {"noScaleForced takes the timer", 1024, 600, "noScaleForced", false, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<std::string, std::string> values;
        // A null entry leaves the setting out altogether instead of storing an empty text.
        if (row.stg) values["stg"] = row.stg;
        settings(values);
        auto context = quickContext();
        // With this flag the controller waits for a tap where it would otherwise resume by timer.
        // The last row shows that "noScaleForced" overrides it, while "noScale" does not.
        context->wrapperTapToResume = true;
        auto& c = makeController(context, row.width, row.height);
        std::vector<std::string> log;
        c.log = [&log](const std::string& text, int) { log.push_back(text); };
        loadAndBind();

        app->setActive(false);
        app->setActive(true);
        advance(250);
        // The first wait reaches the 250 ms of the timer; this longer one shows that no resume
        // comes late either.
        advance(1000);
        if (!row.frame) {
            EXPECT_FALSE(c.resumeOverlaySprite());
            EXPECT_EQ(transcript(), (Lines{"track GameDeactivate", kPausing, kResumed, "overlays onActivate"}));
            // The rest of the row is about the frame, so the controller is dropped here before
            // going on.
            dropController();
            continue;
        }
        // Paused until the tap: no resume after the delay.
        EXPECT_EQ(transcript(), (Lines{"track GameDeactivate", kPausing}));
        const auto& frame = c.resumeOverlaySprite();
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->parent(), stage.get());
        EXPECT_EQ(stage->getChildIndex(frame.get()), stage->numChildren() - 1) << "the frame is on top";
        const rt::Rectangle bounds = frame->graphics().bounds();
        // The frame covers the whole stage, so a tap far from the label, such as the one at (5, 5)
        // below, still lands on it.
        EXPECT_EQ(bounds, (rt::Rectangle{0, 0, static_cast<double>(row.width), static_cast<double>(row.height)}));
        ASSERT_EQ(frame->numChildren(), 1);
        auto text = std::dynamic_pointer_cast<rt::TextField>(frame->getChildAt(0));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), "Tap to resume");
        EXPECT_EQ(text->x(), row.textX);
        EXPECT_EQ(text->y(), row.textY);
        EXPECT_EQ(text->width(), 150);
        rt::TextFormat format = text->defaultTextFormat();
        EXPECT_EQ(format.font, "Arial");
        EXPECT_EQ(format.size, 18);
        // White at 0.9 over a black stage: 0.9 of 255 is 229.5, so 229 or 230 in each channel.
        stage->setColor(0x000000);
        rt::Renderer renderer(*stage);
        renderer.render();
        const uint32_t pixel = renderer.frame().getPixel32(5, 5);
        // The shifts pick the blue, green and red bytes of the pixel; the alpha byte above them is
        // not checked.
        for (int shift : {0, 8, 16}) {
            const uint32_t channel = (pixel >> shift) & 0xFF;
            EXPECT_TRUE(channel == 229 || channel == 230) << std::hex << pixel;
        }

        transcript().clear();
        // Moving to the point first and then pressing and releasing there makes up one complete
        // tap.
        stage->pointerMove(5, 5);
        stage->pointerDown(5, 5);
        stage->pointerUp(5, 5);
        // A tap sends the resume message and nothing more: no tracking line and no onActivate for
        // the overlays.
        EXPECT_EQ(transcript(), (Lines{kResumed}));
        // The tap takes the frame off the stage, but the controller keeps it for the next return.
        EXPECT_EQ(frame->parent(), nullptr);
        EXPECT_EQ(log, (Lines{"sending pause command to game", "showing 'tap to resume' overlay",
                              "sending resume commmand to game"}));

        // The frame is made once and shown again on the next return.
        app->setActive(false);
        // The clock is not advanced here: the frame appears as soon as the focus is back, without
        // the delay of the timed resume.
        app->setActive(true);
        EXPECT_EQ(c.resumeOverlaySprite(), frame);
        EXPECT_EQ(frame->parent(), stage.get());
        dropController();
    }
}

// ---- Back key ----

struct BackKeyRow {
    const char* name;
    int keyCode;
    // Empty means that no game is loaded, Bound that one is loaded, and MoreGamesOpen that the
    // more games screen is also open over it.
    enum Slot { Empty, Bound, MoreGamesOpen } slot;
    const char* flag;  // "true", "false" or null: the bridge has no such member
    // A consumed key stops at the controller: listeners added later do not hear it and the
    // application does not exit.
    bool consumed;
    Lines transcript;     // what the game and the system saw
    const char* idleMode;  // after the key
};

TEST_F(ControllerTest, BackKeyTable) {
    // The rows give the order of decisions: an open more games screen takes the key first, then a
    // game whose flag is true, and otherwise the system exits. Passing the key on with a game
    // bound also returns the idle mode to normal; without a game it stays at keepAwake.
    const BackKeyRow rows[] = {
        {"another key", 65, BackKeyRow::Bound, "true", false, {}, "keepAwake"},
        {"more games open", rt::KeyboardEvent::BACK, BackKeyRow::MoreGamesOpen, "true", true,
         {"message qvwMoreGamesDismissed [0]", "overlays location main_menu"}, "keepAwake"},
        {"the game handles it", rt::KeyboardEvent::BACK, BackKeyRow::Bound, "true", true,
         {"message qvUserPressedBackButton [0]"}, "keepAwake"},
        {"the game leaves it to the system", rt::KeyboardEvent::BACK, BackKeyRow::Bound, "false", false, {"exit 0"},
         "normal"},
        {"the bridge has no flag", rt::KeyboardEvent::BACK, BackKeyRow::Bound, nullptr, false, {"exit 0"}, "normal"},
        {"no game bound", rt::KeyboardEvent::BACK, BackKeyRow::Empty, "true", false, {"exit 0"}, "keepAwake"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        settings();
        // Some rows end the application, so each row gets a new one, and its exit handler turns
        // the exit into a transcript line.
        app = std::make_shared<rt::NativeApplication>();
        app->setExitHandler([](int code) { note("exit " + std::to_string(code)); });
        rt::NativeApplication::setInstance(app);
        app->setSystemIdleMode(rt::NativeApplication::KEEP_AWAKE);
        // This decides whether the fake game's bridge has the member at all, so it is set before
        // the game is loaded.
        seen().hasBackButtonFlag = row.flag != nullptr;
        auto& c = makeController();
        // A listener after the controller's hears only the keys the controller leaves alone.
        int laterListener = 0;
        app->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event&) { ++laterListener; });
        if (row.slot != BackKeyRow::Empty) {
            loadAndBind();
            // Comparing through std::string compares the text; two plain char pointers would be
            // compared by address.
            if (row.flag) c.gameWrapper().apiProxy->apiClass->set("gameHandlesBackButton", rt::Value(row.flag == std::string("true")));
        }
        if (row.slot == BackKeyRow::MoreGamesOpen) c.showMoreGames();
        // Loading the game and opening the screen write lines of their own, which are not part of
        // what the key does.
        transcript().clear();
        debug.clear();

        // A back key that nobody consumes goes on to end the application, as the "exit 0" rows
        // show; key 65 has no such effect.
        const bool consumed = row.keyCode == rt::KeyboardEvent::BACK ? app->backKey() : app->keyDown(row.keyCode);
        EXPECT_EQ(consumed, row.consumed);
        EXPECT_EQ(laterListener, row.consumed ? 0 : 1);
        EXPECT_EQ(transcript(), row.transcript);
        EXPECT_EQ(app->systemIdleMode(), row.idleMode);
        // This holds for all rows, including the one that opened the screen: there the back key
        // closed it.
        EXPECT_FALSE(c.showingMoreGames());
        // The debug line belongs to the back key alone, whatever the controller then decides; key
        // 65 must not write it.
        EXPECT_EQ(debugHas("Back Button Pressed:16777238"), row.keyCode == rt::KeyboardEvent::BACK);
        dropController();
    }
}

TEST_F(ControllerTest, SimulatedBackButtonTakesTheBackKeyPathWithoutReachingTheSystem) {
    settings();
    auto& c = makeController();
    std::vector<std::string> log;
    c.log = [&log](const std::string& text, int) { log.push_back(text); };
    loadAndBind();
    c.simulateBackButton();
    // The game gets the same message as from the real key, because its flag is true at this point.
    EXPECT_EQ(transcript(), (Lines{"message qvUserPressedBackButton [0]"}));
    EXPECT_EQ(log, (Lines{"Simulating Device Back Button.  Your game must set a flag in the API in order to get "
                          "this event."}));

    // With the flag false the simulated key is no real key: nothing ends the application.
    c.gameWrapper().apiProxy->apiClass->set("gameHandlesBackButton", rt::Value(false));
    transcript().clear();
    c.simulateBackButton();
    EXPECT_EQ(transcript(), Lines{});
    EXPECT_FALSE(app->exiting());
}

// ---- More games ----

TEST_F(ControllerTest, MoreGamesOpensTheHualePageWhenItWorksElseTheOwnScreen) {
    struct Row {
        const char* name;
        bool hua;
        // None installs no page service, Working installs one that opens its page, and Failing one
        // that is asked but does not open it.
        enum { None, Working, Failing } page;
        Lines transcript;
        bool ownScreen;
    };
    // The order is part of the check: the screen is made first, then the game is told, then the
    // overlays.
    const Lines own = {"shim created", "message qvwMoreGamesShowing [0]", "overlays location more_games"};
    const Row rows[] = {
        {"Huale page working", true, Row::Working, {"huale page"}, false},
        {"Huale page failing", true, Row::Failing, {"huale page", own[0], own[1], own[2]}, true},
        {"Huale service absent", true, Row::None, own, true},
        {"no hua setting", false, Row::Working, own, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<std::string, std::string> values;
        if (row.hua) values["hua"] = "1";
        settings(values);
        auto page = std::make_shared<RecordingHualePage>();
        page->fails = row.page == Row::Failing;
        // Installing null stands for the service being absent, which must lead to the controller's
        // own screen.
        seams::HualePageSeam::install(row.page == Row::None ? nullptr : page);
        auto shims = std::make_shared<RecordingShimFactory>();
        seams::MoreGamesShimSeam::install(shims);
        auto& c = makeController();
        loadAndBind();
        debug.clear();

        // The request comes from the game's side here, so the way from the command to the
        // controller is tested too.
        sendCommand("qvRequestShowMoreGames");
        EXPECT_EQ(transcript(), row.transcript);
        // The Huale page does not count as showing more games; this state belongs to the own
        // screen.
        EXPECT_EQ(c.showingMoreGames(), row.ownScreen);
        // The fallback is reported when the setting asked for the Huale page and it did not open.
        // Without the setting the page is not tried and nothing is reported.
        EXPECT_EQ(debugHas("Hua not active.  Showing regular more games."), row.hua && row.page != Row::Working);
        if (row.ownScreen) {
            // The screen is given the whole stage, which is 1024 x 600 when makeController gets no
            // size.
            EXPECT_EQ(shims->area, (rt::Rectangle{0, 0, 1024, 600}));
            EXPECT_EQ(shims->close.label, "Close");
            EXPECT_EQ(shims->context, c.context());
            EXPECT_EQ(shims->gameId, "com.quorvane.test");
            // The game's request carries no address, so the screen is made with an empty one.
            EXPECT_EQ(shims->baseUrl, "");
            ASSERT_TRUE(shims->shim);
            EXPECT_EQ(shims->shim->parent(), stage.get());
            // The last child index puts the screen above everything else on the stage.
            EXPECT_EQ(stage->getChildIndex(shims->shim.get()), stage->numChildren() - 1);

            // The screen's close command closes it; a second close finds nothing open.
            transcript().clear();
            shims->close.run();
            EXPECT_EQ(transcript(), (Lines{"message qvwMoreGamesDismissed [0]", "overlays location main_menu"}));
            EXPECT_EQ(shims->shim->parent(), nullptr);
            EXPECT_FALSE(c.showingMoreGames());
            transcript().clear();
            // Closing again must not send the dismissed message a second time.
            c.closeMoreGames();
            EXPECT_EQ(transcript(), Lines{});
        }
        dropController();
    }
}

TEST_F(ControllerTest, OwnMoreGamesScreenWithoutAScreenMakerStillSendsAndReports) {
    settings();
    auto& c = makeController();
    loadAndBind();
    // No factory is installed, so the "shim created" line is missing, yet the state changes and
    // both the game and the overlays are told as usual.
    c.showMoreGames("puzzles", "http://127.0.0.1/other/");
    EXPECT_TRUE(c.showingMoreGames());
    EXPECT_EQ(transcript(), (Lines{"message qvwMoreGamesShowing [0]", "overlays location more_games"}));
    EXPECT_TRUE(debugHas("Game state is:more_games"));
}

TEST_F(ControllerTest, GameEventsOtherThanMoreGamesAndQuitAreIgnored) {
    settings();
    auto& c = makeController();
    loadAndBind();
    // The names go straight to the handler instead of through the game, which lets a made-up one
    // be tried as well.
    for (const char* name : {"qvRequestPauseGame", "qvLog", "qvGameReady", "somethingElse"}) c.onGameEvent(name);
    EXPECT_EQ(transcript(), Lines{});
    EXPECT_FALSE(c.showingMoreGames());
    EXPECT_FALSE(app->exiting());
}

// ---- Quitting ----

TEST_F(ControllerTest, QuitRequestUnloadsTheGameThenEndsTheApplication) {
    settings();
    package(GameWrapper::GAME_URL, fakeGame());
    auto& c = makeController<SingleAppController>();
    // This controller loads the game from GAME_URL by itself once started, so loadAndBind is not
    // used.
    c.start();
    // Loading takes several frames. The loop stops once the game is bound, and after six frames
    // the check below ends the test.
    for (int i = 0; i < 6 && !bound(); ++i) loop.runFrame();
    ASSERT_TRUE(bound());
    // The listener puts the unloading into the transcript, where its place among the other lines
    // can be compared.
    c.gameWrapper().gameLoader->contentLoaderInfo()->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { note("unload"); });
    transcript().clear();
    debug.clear();

    sendCommand("qvRequestQuitGame");
    // The game is told first, then disposed and unloaded. The quit is tracked before the session
    // ends, and the exit comes last, when nothing is left to do.
    EXPECT_EQ(transcript(), (Lines{"message qvwGameQuitting [0]", "call __dispose", "unload", "track GameQuit",
                                   "endSession", "exit 0"}));
    EXPECT_TRUE(debugHas("quitGame"));
    EXPECT_EQ(app->exitCode(), 0);
    EXPECT_FALSE(c.gameWrapper().gameLoader);
    frames(2);
    // Two more frames give a second stop the chance to happen; the game must be stopped exactly
    // once.
    EXPECT_EQ(seen().stops, 1);
}

TEST_F(ControllerTest, BaseControllerQuitsTheGameButNotTheApplication) {
    settings();
    auto& c = makeController();
    loadAndBind();
    sendCommand("qvRequestQuitGame");
    // The base controller ends the game in the same way but then stops: no tracking, no end of
    // session and no exit. Nobody listens for the unload here, so that line is missing as well.
    EXPECT_EQ(transcript(), (Lines{"message qvwGameQuitting [0]", "call __dispose"}));
    EXPECT_FALSE(app->exiting());
    EXPECT_FALSE(c.gameWrapper().gameLoader);
}

// ---- Context switches ----

TEST_F(ControllerTest, ContextSwitchWithNoGameBoundSendsNothingAndTheNextBindingSendsIt) {
    settings();
    auto& c = makeController();
    // With no game to tell, the switch still replaces the controller's context and the global one,
    // but must send nothing.
    EXPECT_NO_THROW(c.setNookContext());
    EXPECT_EQ(c.context()->platform, 0);
    EXPECT_EQ(QVGameWrapper::ctx, c.context());
    EXPECT_EQ(transcript(), Lines{});

    // The game is loaded step by step here because the lines written during the binding are what
    // this test checks.
    controller->loadGame(package("game.mod", fakeGame()));
    for (int i = 0; i < 6 && !bound(); ++i) loop.runFrame();
    ASSERT_TRUE(bound());
    // Searching for the one line leaves open what else the binding sends and in which order.
    EXPECT_NE(std::find(transcript().begin(), transcript().end(), "set platform=nook"), transcript().end());
}

TEST_F(ControllerTest, ContextSwitchWithAGameBoundSendsTheNewPlatform) {
    struct Row {
        const char* name;
        // A pointer to member lets each row name the switch it calls on the one shared controller.
        void (Exposed<AppController>::*switchTo)();
        int platform;
        const char* platformName;
    };
    const Row rows[] = {
        {"nook", &Exposed<AppController>::setNookContext, 0, "nook"},
        {"amazon", &Exposed<AppController>::setAmazonContext, 1, "amazon"},
        {"desktop", &Exposed<AppController>::setDesktopContext, 2, "desktop"},
    };
    settings();
    auto& c = makeController();
    // One game serves all rows, so each switch starts from the platform the row before has set.
    loadAndBind();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        transcript().clear();
        (c.*row.switchTo)();
        EXPECT_EQ(c.context()->platform, row.platform);
        EXPECT_EQ(QVGameWrapper::ctx, c.context());
        // The property is set before the message goes out, so a game that reads it on receiving
        // the message finds the new platform.
        EXPECT_EQ(transcript(), (Lines{std::string("set platform=") + row.platformName, "message qvSetPlatform [0]"}));
    }
}

// ---- Testing console ----

TEST_F(ControllerTest, TestingContextGetsAConsoleThatTakesBothLogsAndSimulatesTheBackKey) {
    settings();
    auto factory = std::make_shared<RecordingHarnessFactory>();
    // The factory is installed before the controller is made, because the console is already there
    // right after makeController.
    seams::TestHarnessSeam::install(factory);
    auto& c = makeController(quickContext(AppContext::desktopContext()));
    ASSERT_TRUE(factory->harness);
    auto harness = factory->harness;
    ASSERT_EQ(harness->commands.size(), 1u);
    EXPECT_EQ(harness->commands[0].label, "Simulate Back Button");

    loadAndBind();
    // Loading may have written lines of its own; clearing them lets front() below be the first
    // line of the simulated key.
    harness->lines.clear();
    harness->commands[0].run();
    EXPECT_EQ(transcript(), (Lines{"message qvUserPressedBackButton [0]"}));
    ASSERT_FALSE(harness->lines.empty());
    EXPECT_EQ(harness->lines.front().first,
              "Simulating Device Back Button.  Your game must set a flag in the API in order to get this event.");

    // The game host's lines go to the console too.
    harness->lines.clear();
    c.gameWrapper().log("from the host", 2);
    // The text and its number both arrive at the console unchanged.
    EXPECT_EQ(harness->lines, (std::vector<std::pair<std::string, int>>{{"from the host", 2}}));
    dropController();
    // The local pointer keeps the console alive after the controller is gone, so its disposed flag
    // can still be read.
    EXPECT_TRUE(harness->disposed);
}

TEST_F(ControllerTest, OtherContextsGetNoConsole) {
    settings();
    auto factory = std::make_shared<RecordingHarnessFactory>();
    seams::TestHarnessSeam::install(factory);
    makeController(quickContext(AppContext::googlePlayContext()));
    // A factory is installed, so the missing console is due to the context and not to the lack of
    // a maker.
    EXPECT_FALSE(factory->harness);
}

}  // namespace
}  // namespace qvgamewrapper::testing
