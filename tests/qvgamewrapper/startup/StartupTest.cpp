// The host's start-up: construction, init on the stage, the immediate start-up, the one-second
// wait and the delayed start-up, on a manual clock with fakes for every outside service.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "StartupFixture.h"
#include "adservices/InterstitialAdManager.h"
#include "adservices/RewardAdManager.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/LocalLoader.h"
#include "qvgamewrapper/MultiAppController.h"
#include "qvgamewrapper/SingleAppController.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "runtime/dynamic/DynamicObject.h"
#include "runtime/modules/Loader.h"
#include "runtime/text/TextField.h"

namespace qvgamewrapper::testing {
namespace {

// A rating prompt that writes its calls into the call log and can fail on creation.
class LoggingRatingPrompt final : public rt::RatingPrompt {
public:
    // Only a reference to the log is kept, so the vector must outlive the fake. The tests pass the
    // fixture's `calls`, which puts these lines in one order with debug, native and trace lines.
    explicit LoggingRatingPrompt(std::vector<std::string>& log) : log_(log) {}
    bool supported() const override { return isSupported; }
    // The attempt is logged before the failure check, so a throwing prompt still shows in the call
    // log. The settings are stored only on success, which leaves `created` empty after a failure.
    bool create(const rt::RatingPromptSettings& s) override {
        log_.push_back("rating prompt created");
        if (failure) throw std::runtime_error(failure);
        created.push_back(s);
        return true;
    }
    void incrementEvent() override {}
    bool conditionsMet() const override { return false; }

    bool isSupported = true;
    // Null lets the creation succeed. Any other text becomes the message of the thrown exception,
    // which start-up is expected to repeat in its debug line.
    const char* failure = nullptr;
    std::vector<rt::RatingPromptSettings> created;

private:
    std::vector<std::string>& log_;
};

// Stands in for local notifications where only the order of steps matters. Scheduling succeeds and
// is logged, cancelling does nothing, and no notification is ever delivered.
class LoggingNotifications final : public rt::LocalNotifications {
public:
    explicit LoggingNotifications(std::vector<std::string>& log) : log_(log) {}
    bool supported() const override { return true; }
    // The id goes into the log line, so the test notification with id 100 reads "notification
    // scheduled 100".
    bool schedule(const rt::LocalNotification& n) override {
        log_.push_back("notification scheduled " + std::to_string(n.id));
        scheduled.push_back(n);
        return true;
    }
    void cancel(int) override {}
    std::vector<rt::LocalNotification> scheduled;

private:
    std::vector<std::string>& log_;
};

// A sound port that says it is unsupported. Its creation is logged too, so a start-up that created
// it despite that answer would add a line and break the exact list in the order test.
class LoggingDolby final : public rt::DolbyAudio {
public:
    explicit LoggingDolby(std::vector<std::string>& log) : log_(log) {}
    // The question is logged before the answer or the exception, so the call log shows when
    // start-up asked, even in the failing case.
    bool supported() const override {
        log_.push_back("Dolby audio supported?");
        if (failure) throw std::runtime_error(failure);
        return false;
    }
    void create() override { log_.push_back("Dolby audio created"); }
    const char* failure = nullptr;

private:
    std::vector<std::string>& log_;
};

// Adds one check to the fixture that several cases share; the fixture's state and helpers are used
// as they are.
struct Startup : StartupFixture {
    // The controller's start, the last step of start-up, follows "Fully Initialized.": it
    // loads the game.
    void expectControllerStartedLast() const {
        // The line reaches `nativeLines` only when "dbg" is "true" or "logcat", so a caller must
        // set one of them. The second assertion guards `std::prev`, which must not be used on the
        // first element. A failed ASSERT here leaves only this helper, not the calling test.
        auto load = std::find(nativeLines.begin(), nativeLines.end(), "Loading game:game.mod");
        ASSERT_NE(load, nativeLines.end());
        ASSERT_NE(load, nativeLines.begin());
        EXPECT_EQ(*std::prev(load), "Fully Initialized.");
    }
};

TEST_F(Startup, WithoutSettingsTheDesktopStartsQuietly) {
    // Read before start-up, because the check below is that a missing "stg" leaves the stage's own
    // scale mode alone, whatever that mode is.
    const std::string scaleBefore = stage->scaleMode();
    QVGameWrapper& wrapper = startAndFinish("");
    // These four lines are written straight to the native log, without any "dbg" setting. Debug
    // lines such as the loading of the game reach only the fixture's observer here, so they must
    // not appear in this list.
    EXPECT_EQ(nativeLines, (std::vector<std::string>{"immediateStartup()", "zemo:unknown", "delayedStartup",
                                                     "Fully Initialized."}));
    // Every native line carries the host's tag; nothing else reached the native log.
    EXPECT_EQ(callsStartingWith("native ").size(), 4u);
    ASSERT_TRUE(QVGameWrapper::ctx);
    EXPECT_EQ(QVGameWrapper::ctx->getPlatformName(), "desktop");
    // Without "ctx" the platform name falls back to "desktop", but the window is not sized: 0 x 0
    // means nobody asked for a size. Only the written word "desktop" leads to sizing.
    EXPECT_EQ(rt::NativeApplication::instance()->initialWindowSize(), (rt::NativeApplication::WindowSize{0, 0}));
    EXPECT_EQ(stage->quality(), "low");
    EXPECT_EQ(rt::NativeApplication::instance()->systemIdleMode(), "keepAwake");
    EXPECT_EQ(stage->scaleMode(), scaleBefore);
    EXPECT_FALSE(wrapper.console());
    EXPECT_FALSE(wrapper.useRateBox || wrapper.useExactScale || wrapper.showGameStartAd ||
                 wrapper.show3rdPartyWithInternal);
    EXPECT_TRUE(wrapper.fullyInitialized());
    // The statics of a started host.
    EXPECT_EQ(QVGameWrapper::instance, &wrapper);
    // The orientation follows from the stage the fixture sets up: 1024 is wider than 600, so it is
    // "landscape".
    EXPECT_EQ(QVGameWrapper::ORIENTATION, "landscape");
    EXPECT_EQ(QVGameWrapper::originalScreenRect, (rt::Rectangle{0, 0, 1024, 600}));
    EXPECT_EQ(QVGameWrapper::renderMode, "direct");
    // Without "vnx" the own pair of ad managers.
    EXPECT_TRUE(std::dynamic_pointer_cast<adservices::InterstitialAdManager>(QVGameWrapper::interstitialAdManager));
    EXPECT_TRUE(std::dynamic_pointer_cast<adservices::RewardAdManager>(QVGameWrapper::rewardAdManager));
    // The single-game controller hosts the packaged game, made with the start-up's statics.
    auto controller = std::dynamic_pointer_cast<SingleAppController>(QVGameWrapper::appController);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->gameWrapper().gameURL, "game.mod");
    EXPECT_EQ(controller->gameWrapper().screenRect(), (rt::Rectangle{0, 0, 1024, 600}));
    EXPECT_EQ(controller->context(), QVGameWrapper::ctx);
    EXPECT_FALSE(logged("debug combo picker not available"));
}

// With no server address every request of the device shared object fails on a later frame, so
// it reports offline within the first second; the game host hears it once the controller exists.
TEST_F(Startup, AnOfflineReportOfTheFirstSecondReachesTheGameHostOnce) {
    // No service addresses are given, so the offline report comes at 500 ms at the latest, while
    // the controller is made only at 1000 ms. The report has to be kept in between, or the game
    // host would never hear it.
    start(text("ctx", "googleplay"));
    frameAt(0);
    frameAt(500);
    EXPECT_TRUE(logged("debug DSO is offline.  Dumping values."));
    EXPECT_FALSE(logged("debug GameWrapper::onDSOFailed"));
    frameAt(1000);
    // One frame well after the controller exists, so that a report handed over a second time would
    // show up in the count below.
    frameAt(2000);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "debug GameWrapper::onDSOFailed"), 1);
    // Finding nothing yields `end()`, so a missing creation line fails this check as well. That
    // the offline line exists is already settled by the count above.
    EXPECT_LT(std::find(calls.begin(), calls.end(), "debug Game Wrapper Created."),
              std::find(calls.begin(), calls.end(), "debug GameWrapper::onDSOFailed"));
    auto controller = std::dynamic_pointer_cast<SingleAppController>(QVGameWrapper::appController);
    ASSERT_TRUE(controller);
    // Being offline also counts as ready: the flag is set by the failure report, though no request
    // succeeded.
    EXPECT_TRUE(controller->gameWrapper().wrapperAPI().dsoReady);
}

// The word is compared exactly. "multi" gives the combo picker, while "Multi" differs in one
// capital and gives the single game, just as "single" does.
TEST_F(Startup, MultiMakesTheComboPickerControllerAndAnythingElseTheSingleGame) {
    struct Case {
        const char* mod;
        bool combo;
    } cases[] = {{"multi", true}, {"Multi", false}, {"single", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mod);
        // Each case needs fresh process-wide state, so the fixture is taken down and set up again
        // inside the test. The calls stay balanced: the first TearDown ends the framework's own
        // SetUp, and the framework's last TearDown ends the SetUp of the last case.
        TearDown();
        SetUp();
        startAndFinish(text("mod", c.mod));
        // This flag is static and outlives the host. It is the `QVGameDataAPI::reset()` in the
        // fixture that keeps a "multi" case from leaking into the next one.
        EXPECT_EQ(services::QVGameDataAPI::comboGame(), c.combo) << "the game-data client is told of a combo";
        EXPECT_EQ(std::dynamic_pointer_cast<MultiAppController>(QVGameWrapper::appController) != nullptr, c.combo);
        EXPECT_EQ(std::dynamic_pointer_cast<SingleAppController>(QVGameWrapper::appController) != nullptr, !c.combo);
        // The picker waits before it loads; the single game loads at once.
        EXPECT_EQ(logged("debug starting wait timer"), c.combo);
        // Looks for the "debug " form, because the observer gets each debug line even without a
        // "dbg" setting, while the native log would stay silent here.
        EXPECT_EQ(logged("debug Loading game:game.mod"), !c.combo);
        EXPECT_FALSE(logged("debug combo picker not available"));
    }
}

// The splash is the default, and only the exact word "false" turns it off. "no" and "False" are
// not taken as a refusal.
TEST_F(Startup, OnlySplashFalseLoadsTheGameWithoutTheSplash) {
    struct Case {
        const char* spl;  // null: absent
        bool skipped;
    } cases[] = {{"false", true}, {nullptr, false}, {"False", false}, {"true", false}, {"no", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spl ? c.spl : "(absent)");
        TearDown();
        SetUp();
        startAndFinish(c.spl ? text("spl", c.spl) : "");
        ASSERT_TRUE(QVGameWrapper::appController);
        EXPECT_EQ(QVGameWrapper::ctx->skipSplash, c.skipped);
        // The controller's start asked for the game: at once, or after the splash.
        EXPECT_EQ(std::count(traces.begin(), traces.end(), "Init Container."), c.skipped ? 0 : 1);
        EXPECT_TRUE(QVGameWrapper::appController->gameWrapper().gameURL);
    }
}

TEST_F(Startup, TheDelayedStartupWaitsOneSecond) {
    QVGameWrapper& wrapper = start("");
    // The first frame at time 0 runs init and the immediate start-up and begins the wait; the
    // delayed part is still to come.
    frameAt(0);
    ASSERT_TRUE(wrapper.loadingText());
    EXPECT_EQ(wrapper.loadingText()->parent(), &wrapper);
    EXPECT_EQ(wrapper.loadingText()->text(), "Loading...");
    EXPECT_EQ(wrapper.loadingText()->defaultTextFormat().font, "Cooper Black");
    EXPECT_TRUE(wrapper.loadingText()->embedFonts());
    // "cpu" is the value before start-up has finished. The fixture's descriptor says "direct", so
    // the change at 1000 ms shows that it is read in the delayed part.
    EXPECT_EQ(QVGameWrapper::renderMode, "cpu");
    // One millisecond short of the wait. None of the delayed effects may show yet: no controller,
    // the loading text still in place, the render mode unchanged and the device free to sleep.
    frameAt(999);
    EXPECT_EQ(nativeLines, (std::vector<std::string>{"immediateStartup()", "zemo:unknown"}));
    EXPECT_EQ(wrapper.loadingText()->parent(), &wrapper);
    EXPECT_FALSE(QVGameWrapper::appController);
    EXPECT_EQ(QVGameWrapper::renderMode, "cpu");
    EXPECT_EQ(rt::NativeApplication::instance()->systemIdleMode(), "normal");
    frameAt(1000);
    EXPECT_EQ(nativeLines, (std::vector<std::string>{"immediateStartup()", "zemo:unknown", "delayedStartup",
                                                     "Fully Initialized."}));
    EXPECT_EQ(wrapper.loadingText()->parent(), nullptr);
    EXPECT_TRUE(QVGameWrapper::appController);
    EXPECT_EQ(QVGameWrapper::renderMode, "direct");
    // Start-up runs once.
    frameAt(5000);
    EXPECT_EQ(nativeLines.size(), 4u);
}

TEST_F(Startup, StepsRunInTheirOrder) {
    auto rating = std::make_shared<LoggingRatingPrompt>(calls);
    auto notifications = std::make_shared<LoggingNotifications>(calls);
    // The fakes go in after SetUp, which resets the system ports, and before the host starts, so
    // that each step meets a port that writes into the call log.
    rt::SystemPorts::setRatingPrompt(rating);
    rt::SystemPorts::setLocalNotifications(notifications);
    rt::SystemPorts::setDolbyAudio(std::make_shared<LoggingDolby>(calls));
    auto zemo = rt::FakeExtension::create();
    // The answer is a distinct value on purpose: it comes back as "data=zemo-1" in the request for
    // stat 36, which shows that the device id is asked for before that request is built.
    zemo->answer("getZEMO", [this](const rt::ValueList&) {
        calls.push_back("device id asked");
        return rt::Value("zemo-1");
    });
    zemo->install(services::ZEMO::EXTENSION_ID);
    auto referral = rt::FakeExtension::create();
    referral->answer("getDeviceID", [this](const rt::ValueList&) {
        calls.push_back("referral device id asked");
        return rt::Value("ref-1");
    });
    referral->install(services::ReferralExtension::EXTENSION_ID);
    // The idle mode leaves no line of its own in the log, so the handler adds one. Only the switch
    // to awake is recorded; a return to normal would go unnoticed.
    rt::NativeApplication::instance()->setIdleModeHandler([this](bool awake) {
        if (awake) calls.push_back("kept awake");
    });

    // Nearly every setting is given, so that as many steps as possible leave a trace. "vnx"
    // together with "googleplay" makes the overlays and channels take the branch that announces
    // itself in the log.
    start(text("dbg", "logcat") + text("ctx", "googleplay") + text("vnx", "1") + text("ovr", "a;b") +
              text("not", "one;two") + text("rat", "5") + text("var", "a,1;b,2") + text("loc", "true") +
              text("tap", "true") + text("stg", "noScale") + text("qua", "best"),
          "<gameData>http://127.0.0.1:9</gameData>");
    frameAt(0);
    frameAt(1000);
    // The common start of the stat requests; the stat number and optional data are appended below.
    // The game id is the application id of the fixture's descriptor, and the context is the "ctx"
    // word.
    const std::string stat = "trace [APICall] http://127.0.0.1:9/api/logStat?game_id=com.example.startup&device=(device)"
                             "&context=googleplay&stat=";
    std::vector<std::string> delayed;
    auto at = std::find(calls.begin(), calls.end(), "native [QVGameWrapper] delayedStartup");
    ASSERT_NE(at, calls.end());
    // Up to the controller's start, the last step: it loads the game.
    auto started = std::find(at, calls.end(), "native [QVGameWrapper] Loading game:game.mod");
    ASSERT_NE(started, calls.end());
    delayed.assign(at, started + 1);
    // With "logcat" a debug line appears twice, first from the observer and then in the native
    // log. A line written straight to the native log appears once. "Fully Initialized." goes both
    // ways, so it shows one debug and two native entries. The comparison is exact: an added, lost
    // or swapped call fails it.
    EXPECT_EQ(delayed, (std::vector<std::string>{
                           "native [QVGameWrapper] delayedStartup",
                           "rating prompt created",
                           "debug Adding variable:a with value:1",
                           "native [QVGameWrapper] Adding variable:a with value:1",
                           "debug Adding variable:b with value:2",
                           "native [QVGameWrapper] Adding variable:b with value:2",
                           "notification scheduled 100",
                           // the install referral: one device id per transmitter
                           "referral device id asked",
                           "referral device id asked",
                           "debug Tap to resume: true",
                           "native [QVGameWrapper] Tap to resume: true",
                           "kept awake",
                           "referral device id asked",
                           "device id asked",
                           stat + "36&data=zemo-1",
                           "debug Skipping overlays, using plexar",
                           "native [QVGameWrapper] Skipping overlays, using plexar",
                           "debug Game Wrapper Created.",
                           "native [QVGameWrapper] Game Wrapper Created.",
                           // No server address: the device shared object went offline at once.
                           "debug GameWrapper::onDSOFailed",
                           "native [QVGameWrapper] GameWrapper::onDSOFailed",
                           "Dolby audio supported?",
                           "debug Dolby audio is not supported",
                           "native [QVGameWrapper] Dolby audio is not supported",
                           "debug Push is not supported or is turned off...",
                           "native [QVGameWrapper] Push is not supported or is turned off...",
                           stat + "1",
                           "debug Creating poll service for:one",
                           "native [QVGameWrapper] Creating poll service for:one",
                           "debug Using Plexar to notify channel:one",
                           "native [QVGameWrapper] Using Plexar to notify channel:one",
                           "debug Creating poll service for:two",
                           "native [QVGameWrapper] Creating poll service for:two",
                           "debug Using Plexar to notify channel:two",
                           "native [QVGameWrapper] Using Plexar to notify channel:two",
                           "debug Fully Initialized.",
                           "native [QVGameWrapper] Fully Initialized.",
                           "native [QVGameWrapper] Fully Initialized.",
                           "debug Loading game:game.mod",
                           "native [QVGameWrapper] Loading game:game.mod",
                       }));
    // The immediate start-up came first: its native line, the device shared object's context
    // and the listed context (no "Unkown Context").
    std::vector<std::string> early(calls.begin(), at);
    EXPECT_TRUE(logged("native [QVGameWrapper] immediateStartup()"));
    EXPECT_TRUE(logged("debug Starting DSO with context:googleplay"));
    EXPECT_FALSE(logged("debug Unkown Context"));
    // The orientation is found before the immediate start-up announces itself. Both searches run
    // over the copy `early`, and a missing orientation line gives `end()` and fails the
    // comparison.
    EXPECT_LT(std::find(early.begin(), early.end(), "debug Orientation:landscape"),
              std::find(early.begin(), early.end(), "native [QVGameWrapper] immediateStartup()"));
    // Setting the quality or the platform leaves no line in the list above, so these steps are
    // checked by the state they leave behind.
    EXPECT_EQ(stage->quality(), "best");
    EXPECT_EQ(QVGameWrapper::ctx->getPlatformName(), "googleplay");
    EXPECT_TRUE(QVGameWrapper::ctx->wrapperTapToResume);
}

TEST_F(Startup, DebugSettingChoosesNativeLogAndConsole) {
    // "true" switches on the native log and the console, "logcat" only the native log. Other
    // spellings count as off, including "True", and so does a missing setting.
    struct Case {
        std::string dbg;
        bool native;
        bool console;
    } cases[] = {{text("dbg", "true"), true, true},   {text("dbg", "logcat"), true, false},
                 {text("dbg", "True"), false, false}, {text("dbg", "false"), false, false},
                 {"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dbg);
        TearDown();
        SetUp();
        // The host is built by hand instead of through `start`, because a debug line has to be
        // written between construction and the moment the host joins the stage. The variable "x,1"
        // makes start-up produce a known debug line to look for.
        describe(c.dbg + text("var", "x,1"));
        host = std::make_shared<QVGameWrapper>();
        // Before init the settings are not read: the line is dropped whatever they say.
        QVGameWrapper::textDebug("before init");
        stage->addChild(host);
        frameAt(0);
        frameAt(1000);
        const bool nativeHasLine =
            std::find(nativeLines.begin(), nativeLines.end(), "Adding variable:x with value:1") != nativeLines.end();
        EXPECT_EQ(nativeHasLine, c.native);
        EXPECT_EQ(std::find(nativeLines.begin(), nativeLines.end(), "before init"), nativeLines.end());
        ASSERT_EQ(host->console() != nullptr, c.console);
        if (!c.console) continue;
        // The console ends each line with a line feed, so the searched text includes it.
        EXPECT_NE(host->console()->text().find("Adding variable:x with value:1\n"), std::string::npos);
        EXPECT_EQ(host->console()->text().find("before init"), std::string::npos);
        EXPECT_EQ(host->console()->defaultTextFormat().color, 0xFF0000u);
        EXPECT_EQ(host->console()->width(), 600);
        EXPECT_EQ(host->console()->height(), 600);
        EXPECT_FALSE(host->console()->selectable());
        EXPECT_TRUE(host->console()->wordWrap());
        EXPECT_TRUE(host->console()->background());
        // The console lies above the game, which comes in beneath everything on the stage (the
        // missing splash counts as done, so the load starts on the next frame).
        auto controller = std::dynamic_pointer_cast<SingleAppController>(QVGameWrapper::appController);
        ASSERT_TRUE(controller);
        // At 1000 ms the controller has only asked for the game; the loader is put on the stage
        // one frame later.
        frameAt(1001);
        const auto& loader = controller->gameWrapper().gameLoader;
        ASSERT_TRUE(loader);
        // Index 0 is the bottom of the display list, so the host, and the console inside it, are
        // drawn over the game.
        EXPECT_EQ(stage->getChildIndex(loader.get()), 0);
        EXPECT_GT(stage->getChildIndex(host.get()), 0);
        EXPECT_EQ(host->console()->parent(), host.get());
        // With the console on, the line also goes to the trace, marked with "[DEBUG]".
        EXPECT_NE(std::find(traces.begin(), traces.end(), "[DEBUG] Adding variable:x with value:1"), traces.end());
    }
}

TEST_F(Startup, AConsoleOf1200CharactersNeedsThreeClicks) {
    QVGameWrapper& wrapper = startAndFinish(text("dbg", "true"));
    auto console = wrapper.console();
    ASSERT_TRUE(console);
    // Start-up has already written to the console, so it is clicked empty first. A click removes
    // up to 500 characters and hides the console once nothing is left; the limit of 20 keeps a
    // console that never hides from looping forever.
    for (int i = 0; i < 20 && console->visible(); ++i) click(300, 300);
    ASSERT_FALSE(console->visible());
    ASSERT_EQ(console->length(), 0);
    // Twelve lines of 99 characters and a line feed.
    for (int i = 0; i < 12; ++i) QVGameWrapper::textDebug(std::string(99, char('a' + i)));
    EXPECT_TRUE(console->visible());
    ASSERT_EQ(console->length(), 1200);
    click(300, 300);
    // 1200 - 500 = 700. The oldest text goes first: five lines of 100 characters, "a" to "e", are
    // gone, so what remains begins with "f".
    EXPECT_EQ(console->length(), 700);
    EXPECT_EQ(console->text().substr(0, 3), "fff");
    EXPECT_TRUE(console->visible());
    click(300, 300);
    EXPECT_EQ(console->length(), 200);
    EXPECT_TRUE(console->visible());
    click(300, 300);
    // Only 200 characters, the lines of "k" and "l", were left. That is less than one click
    // removes, so the console ends up empty and hides instead of going below zero.
    EXPECT_EQ(console->length(), 0);
    EXPECT_FALSE(console->visible());
    // The next line shows it again.
    QVGameWrapper::textDebug("again");
    EXPECT_TRUE(console->visible());
    EXPECT_EQ(console->text(), "again\n");
}

// Two words share each of the "noScale" and "exactFit" modes, and the bottom alignment has its
// own. Only the exact-fit words set `useExactScale`, and only the others react to a resize with a
// line. An unknown or missing word changes nothing.
TEST_F(Startup, StageScalingSetting) {
    struct Case {
        std::string stg;
        std::string scaleMode;  // empty: unchanged
        std::string align;      // empty: unchanged
        bool resizeLine;
        bool exactScale;
    } cases[] = {
        {"noScale", "noScale", "TL", true, false},
        {"noScaleForced", "noScale", "TL", true, false},
        {"noScaleBottomAlign", "noBorder", "B", true, false},
        {"exact", "exactFit", "", false, true},
        {"exactFit", "exactFit", "", false, true},
        {"NoScale", "", "", false, false},
        {"", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stg);
        TearDown();
        SetUp();
        // Taken after SetUp and before the host starts, so it describes the fresh stage of this
        // very case.
        const std::string scaleBefore = stage->scaleMode(), alignBefore = stage->align();
        // "logcat" is needed here because the resize line is a debug line and would otherwise not
        // reach `nativeLines`.
        QVGameWrapper& wrapper = startAndFinish(text("dbg", "logcat") + (c.stg.empty() ? "" : text("stg", c.stg)));
        EXPECT_EQ(stage->scaleMode(), c.scaleMode.empty() ? scaleBefore : c.scaleMode);
        EXPECT_EQ(stage->align(), c.align.empty() ? alignBefore : c.align);
        EXPECT_EQ(wrapper.useExactScale, c.exactScale);
        // Cleared so that only lines caused by the new window size are looked at, not those left
        // from start-up.
        nativeLines.clear();
        stage->setWindowSize(800, 480);
        const bool resized =
            std::find_if(nativeLines.begin(), nativeLines.end(), [](const std::string& l) { return l.find(" x ") != std::string::npos; }) !=
            nativeLines.end();
        EXPECT_EQ(resized, c.resizeLine);
        // For the "noScale" mode the text is checked in full: exactly one line with the new size,
        // "800 x 480". The bottom-aligned mode is only required to write some line containing " x
        // ".
        if (c.scaleMode == "noScale") {
            EXPECT_EQ(nativeLines, (std::vector<std::string>{"800 x 480"}));
        }
    }
}

// The four known words are passed on to the stage. Anything else falls back to "low", including
// "Best" with its capital.
TEST_F(Startup, StageQualitySetting) {
    struct Case {
        std::string qua;
        std::string quality;
    } cases[] = {{"best", "best"}, {"high", "high"},   {"medium", "medium"}, {"low", "low"},
                 {"Best", "low"},  {"ultra", "low"}, {"", "low"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qua);
        TearDown();
        SetUp();
        // An empty entry in the table leaves the setting out altogether; it does not write a
        // setting with empty text.
        startAndFinish(c.qua.empty() ? "" : text("qua", c.qua));
        EXPECT_EQ(stage->quality(), c.quality);
    }
}

// Most of these flags are turned on by the exact word "true". "spl" works the other way round: it
// is "false" that sets `skipSplash`.
TEST_F(Startup, FlagSettingsTakeOnlyTheirExactWords) {
    struct Case {
        std::string settings;
        bool orientationChanges;  // the device supports orientation changes
        bool startAd, thirdParty, skipSplash, tapToResume;
        // Absent and empty are different for the developer: no "dev" gives no value, while an
        // empty "dev" gives an empty string. The text is taken over unchanged, without a list of
        // allowed words.
        std::optional<std::string> developer, initialOrientation;
    } cases[] = {
        {"", false, false, false, false, false, std::nullopt, std::nullopt},
        {"", true, false, false, false, false, std::nullopt, "landscape"},
        {text("gsa", "true") + text("gas", "true") + text("spl", "false") + text("tap", "true") + text("dev", "default"),
         false, true, true, true, true, "default", std::nullopt},
        {text("gsa", "True") + text("gas", "yes") + text("spl", "False") + text("tap", "TRUE") + text("dev", ""), false,
         false, false, false, false, "", std::nullopt},
        {text("gsa", "false") + text("spl", "true") + text("dev", "quorvane"), false, false, false, false, false,
         "quorvane", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings + (c.orientationChanges ? " (orientation changes)" : ""));
        TearDown();
        SetUp();
        // This has to come after SetUp, which installs a new application object, and before the
        // start, which asks it. Only with support for orientation changes is the initial
        // orientation remembered; otherwise it stays without a value.
        rt::NativeApplication::instance()->setSupportsOrientationChange(c.orientationChanges);
        QVGameWrapper& wrapper = startAndFinish(c.settings);
        EXPECT_EQ(wrapper.showGameStartAd, c.startAd);
        EXPECT_EQ(wrapper.show3rdPartyWithInternal, c.thirdParty);
        EXPECT_EQ(wrapper.initialOrientation, c.initialOrientation);
        ASSERT_TRUE(QVGameWrapper::ctx);
        EXPECT_EQ(QVGameWrapper::ctx->skipSplash, c.skipSplash);
        EXPECT_EQ(QVGameWrapper::ctx->wrapperTapToResume, c.tapToResume);
        EXPECT_EQ(QVGameWrapper::ctx->developer, c.developer);
        EXPECT_TRUE(logged(std::string("debug Tap to resume: ") + (c.tapToResume ? "true" : "false")));
    }
}

// The connector's branches compare the raw "ctx" word: "appebee" gives the Google Play context
// but still registers overlays and channels as usual.
TEST_F(Startup, PlexarSkipsOverlaysAndChannelsOnlyWithTheWordGoogleplay) {
    // Two conditions must both hold: "vnx" is present, even with empty text, and "ctx" is exactly
    // "googleplay". The rows take away one condition at a time or change only the capitals.
    struct Case {
        std::string settings;
        bool plexar;
    } cases[] = {
        {text("vnx", "1") + text("ctx", "googleplay"), true},
        {text("vnx", "") + text("ctx", "googleplay"), true},
        {text("vnx", "1") + text("ctx", "appebee"), false},
        {text("vnx", "1") + text("ctx", "amazon"), false},
        {text("vnx", "1") + text("ctx", "GooglePlay"), false},
        {text("vnx", "1"), false},
        {text("ctx", "googleplay"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        TearDown();
        SetUp();
        startAndFinish(c.settings + text("ovr", "promo,top,left;other") + text("not", "one;two"));
        EXPECT_EQ(logged("debug Skipping overlays, using plexar"), c.plexar);
        std::vector<std::string> channels;
        // Keeps the two kinds of channel lines in their original order, so the comparison below
        // also shows that each channel is finished before the next one begins.
        for (const auto& line : callsStartingWith("debug "))
            if (line.rfind("Creating poll service", 0) == 0 || line.rfind("Using Plexar", 0) == 0) channels.push_back(line);
        // The poll service is made for each channel in either case; the branch only adds a second
        // line after it. Two channels therefore give four lines with it and two without.
        std::vector<std::string> expected = {"Creating poll service for:one"};
        if (c.plexar) expected.push_back("Using Plexar to notify channel:one");
        expected.push_back("Creating poll service for:two");
        if (c.plexar) expected.push_back("Using Plexar to notify channel:two");
        EXPECT_EQ(channels, expected);
        EXPECT_TRUE(logged("debug Fully Initialized."));
    }
}

TEST_F(Startup, OnlyTheWordDesktopSizesTheWindow) {
    // A width that is missing or not a number becomes 1024 when the height is usable: "abc" with
    // 480 gives 1024 x 480. Exponents and surrounding spaces are accepted, so "1e3" is 1000 and "
    // 640 " is 640. Zero, negative and far too large values leave the window alone, and so does
    // "desktop" without any size.
    struct Case {
        std::string settings;
        rt::NativeApplication::WindowSize size;  // 0 x 0: the window is left alone
        bool unknownContext;
    } cases[] = {
        {text("ctx", "desktop") + text("wid", "800") + text("hei", "480"), {800, 480}, false},
        {text("ctx", "desktop") + text("wid", "abc") + text("hei", "480"), {1024, 480}, false},
        {text("ctx", "desktop") + text("wid", "-5") + text("hei", "-5"), {0, 0}, false},
        {text("ctx", "desktop") + text("wid", "0") + text("hei", "abc"), {0, 0}, false},
        {text("ctx", "desktop") + text("hei", "700"), {1024, 700}, false},
        {text("ctx", "desktop") + text("wid", "1e3") + text("hei", " 640 "), {1000, 640}, false},
        {text("ctx", "desktop") + text("wid", "99999"), {0, 0}, false},
        {text("ctx", "desktop"), {0, 0}, false},
        {text("ctx", "Desktop") + text("wid", "800") + text("hei", "480"), {0, 0}, true},
        {text("ctx", "kindle") + text("wid", "800"), {0, 0}, true},
        {text("ctx", "amazon") + text("wid", "800"), {0, 0}, false},
        {text("wid", "800") + text("hei", "480"), {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        TearDown();
        SetUp();
        start(text("dbg", "logcat") + c.settings);
        // One frame is enough, because the context and the window size are settled in the
        // immediate start-up, before the one-second wait.
        frameAt(0);
        EXPECT_EQ(rt::NativeApplication::instance()->initialWindowSize(), c.size);
        const bool unknown = std::find(nativeLines.begin(), nativeLines.end(), "Unkown Context") != nativeLines.end();
        EXPECT_EQ(unknown, c.unknownContext);
        ASSERT_TRUE(QVGameWrapper::ctx);
        // An unlisted word still gets a working context, with the platform name "desktop". The
        // logged line is what tells it apart from a "desktop" that was really asked for.
        if (c.unknownContext) {
            EXPECT_EQ(QVGameWrapper::ctx->getPlatformName(), "desktop");
        }
    }
}

// The prompt is made only if the setting is there and the port supports it; if either is missing,
// `useRateBox` stays false and nothing is created. A setting that is not a number does not stop
// the creation.
TEST_F(Startup, RatingPromptTextsAndConditions) {
    struct Case {
        std::string settings;
        bool supported;
        bool created;
        double second;  // the second condition
    } cases[] = {
        {text("rat", "5"), true, true, 5},
        {text("rat", "abc"), true, true, std::nan("")},
        {text("rat", "5"), false, false, 0},
        {"", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        TearDown();
        SetUp();
        auto prompt = std::make_shared<LoggingRatingPrompt>(calls);
        prompt->isSupported = c.supported;
        rt::SystemPorts::setRatingPrompt(prompt);
        QVGameWrapper& wrapper = startAndFinish(c.settings);
        EXPECT_EQ(wrapper.useRateBox, c.created);
        // This has to be an ASSERT: `front()` below must not be called on an empty vector.
        ASSERT_EQ(prompt->created.size(), c.created ? 1u : 0u);
        if (!c.created) continue;
        const rt::RatingPromptSettings& s = prompt->created.front();
        EXPECT_EQ(s.applicationId, "");
        EXPECT_EQ(s.title, "Rate This Game");
        EXPECT_EQ(s.message, "If you like this app, please take a moment to rate it.  Thanks!");
        EXPECT_EQ(s.rateLabel, "Rate Now");
        EXPECT_EQ(s.laterLabel, "Not Now");
        EXPECT_EQ(s.neverLabel, "Don't ask again");
        EXPECT_EQ(s.conditions[0], 0);
        // NaN is not equal to itself, so the case "abc" needs its own check. Only this second
        // condition comes from the setting; the other three are fixed at 0, 0 and 1.
        if (std::isnan(c.second))
            EXPECT_TRUE(std::isnan(s.conditions[1]));
        else
            EXPECT_EQ(s.conditions[1], c.second);
        EXPECT_EQ(s.conditions[2], 0);
        EXPECT_EQ(s.conditions[3], 1);
    }
}

TEST_F(Startup, TestNotificationThirtySecondsLater) {
    auto notifications = std::make_shared<rt::RecordingLocalNotifications>(loop);
    rt::SystemPorts::setLocalNotifications(notifications);
    startAndFinish(text("dbg", "logcat") + text("loc", "true"));
    ASSERT_EQ(notifications->scheduled.size(), 1u);
    const rt::LocalNotification& n = notifications->scheduled.front();
    EXPECT_EQ(n.id, 100);
    // The manual clock still stands at 1000 ms from the last frame, so the time can be compared
    // exactly: the present epoch time plus 30,000 ms.
    EXPECT_EQ(n.fireEpochMs, clock.epochMs() + 30'000);
    EXPECT_EQ(n.title, "Come back!");
    EXPECT_EQ(n.message, "Hey, you should come play some more.");
    EXPECT_EQ(n.actionLabel, "Play now");
    // The extra data travels as an object and not as text, so its entries can be read by name. The
    // assertion keeps a failed cast from being dereferenced.
    auto extra = std::dynamic_pointer_cast<rt::DynamicObject>(n.extraData.object());
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->get("coins").toNumber(), 50);
    EXPECT_EQ(extra->get("type").toText(), "ONE_DAY");
    EXPECT_FALSE(extra->get("name").toText().empty());

    // The notification arriving while the application runs.
    nativeLines.clear();
    ASSERT_TRUE(notifications->deliver(100));
    // A frame is run before the log is read, so the check also holds if the arrival is handled on
    // the event loop rather than inside `deliver`.
    loop.runFrame();
    ASSERT_EQ(nativeLines.size(), 2u);
    EXPECT_EQ(nativeLines[0], "OnNotification");
    // Only the start is compared, up to the opening brace of the extra data. One entry is then
    // searched for separately, so the test does not depend on the order in which the entries are
    // written.
    EXPECT_EQ(nativeLines[1].rfind("localNotification: Come back!/ Hey, you should come play some more. /{", 0), 0u)
        << nativeLines[1];
    EXPECT_NE(nativeLines[1].find("\"type\":\"ONE_DAY\""), std::string::npos) << nativeLines[1];
}

TEST_F(Startup, TestNotificationWithoutNotificationsIsAnError) {
    // SetUp has reset the system ports and this case installs no notifications, so scheduling
    // cannot work. The error is reported in the log and the remaining steps go on to the
    // controller.
    startAndFinish(text("dbg", "logcat") + text("loc", "true"));
    EXPECT_NE(std::find(nativeLines.begin(), nativeLines.end(), "Error testing local notification"), nativeLines.end());
    expectControllerStartedLast();
}

TEST_F(Startup, ConfigVariablesAreAddedWithADebugLineEach) {
    // With "|" in the setting the entries are split there, and ";" stays part of a value: "a,1;x"
    // gives `a` the value "1;x". The order test has no "|", and there ";" separates the entries.
    // The entry "b" has no comma, so it is logged with "null" and reads back as no value.
    startAndFinish(text("dbg", "logcat") + text("var", "showQuitButtons,false|a,1;x|b"));
    EXPECT_EQ(callsStartingWith("debug Adding variable:"),
              (std::vector<std::string>{"showQuitButtons with value:false", "a with value:1;x", "b with value:null"}));
    EXPECT_EQ(GameConfig::get("showQuitButtons"), "false");
    EXPECT_EQ(GameConfig::get("a"), "1;x");
    EXPECT_EQ(GameConfig::get("b"), std::nullopt);
}

// Two failures take two ways out. The prompt's exception ends its own step and is reported under
// the step's name, while the sound check has its own message. Neither may keep the later steps
// from running.
TEST_F(Startup, AFailingStepStillEndsFullyInitializedWithTheControllerStarted) {
    auto prompt = std::make_shared<LoggingRatingPrompt>(calls);
    prompt->failure = "the prompt broke";
    rt::SystemPorts::setRatingPrompt(prompt);
    auto dolby = std::make_shared<LoggingDolby>(calls);
    dolby->failure = "no sound processor";
    rt::SystemPorts::setDolbyAudio(dolby);
    QVGameWrapper& wrapper = startAndFinish(text("dbg", "logcat") + text("rat", "3") + text("qua", "high"));
    EXPECT_TRUE(logged("debug Start-up step \"rating prompt\" failed: the prompt broke"));
    // The same failure also goes to the trace. It shows in the call log because the fixture copies
    // over trace lines that begin with "[QVGameWrapper]".
    EXPECT_TRUE(logged("trace [QVGameWrapper] start-up step \"rating prompt\" failed: the prompt broke"));
    EXPECT_TRUE(logged("debug Error checking Dolby audio support: no sound processor"));
    // The steps after the failing ones ran.
    EXPECT_EQ(stage->quality(), "high");
    EXPECT_TRUE(wrapper.fullyInitialized());
    expectControllerStartedLast();
    EXPECT_TRUE(logged("debug Loading game:game.mod"));
    // The flag stays false because the creation threw, although the setting was present and the
    // port said it was supported.
    EXPECT_FALSE(wrapper.useRateBox);
}

TEST_F(Startup, AGameModuleThatCannotBeLoadedIsReportedAndTheApplicationRunsOn) {
    package("game.mod", "not an archive");
    rt::TraceCapture capture;
    // Without the splash the load begins as soon as the controller starts, so the broken module is
    // met within the few frames that follow.
    start(text("spl", "false"));
    frameAt(999);
    frameAt(1000);  // the controller starts the load
    // The load fails over later frames and not within the controller's start, so the loop is run a
    // little further before the error text is read.
    for (int i = 1; i <= 3; ++i) frameAt(1000 + i);
    EXPECT_NE(capture.errorText().find("[ERROR] could not load game:"), std::string::npos) << capture.errorText();
    EXPECT_NE(capture.errorText().find("is not a module"), std::string::npos) << capture.errorText();
    EXPECT_FALSE(rt::NativeApplication::instance()->exiting());
}

TEST_F(Startup, StaticsResetForTheNextRun) {
    startAndFinish(text("ctx", "amazon"));
    ASSERT_TRUE(QVGameWrapper::ctx);
    // The host is still alive and on the stage at this point, so the reset must cope with that.
    // TearDown calls it again through `resetAll`, so a second call must do no harm either.
    QVGameWrapper::resetStatics();
    EXPECT_EQ(QVGameWrapper::instance, nullptr);
    EXPECT_FALSE(QVGameWrapper::ctx);
    EXPECT_FALSE(QVGameWrapper::appController);
    // After a start these three hold "landscape", 1024 x 600 and "direct", so each check would
    // fail if the reset left its value out.
    EXPECT_EQ(QVGameWrapper::ORIENTATION, "unknown");
    EXPECT_EQ(QVGameWrapper::originalScreenRect, rt::Rectangle{});
    EXPECT_EQ(QVGameWrapper::renderMode, "cpu");
}

}  // namespace
}  // namespace qvgamewrapper::testing
