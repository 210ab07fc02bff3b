// Binding a loaded game, the handshake in both orders, the messages to the game and the
// game's commands.
#include <gtest/gtest.h>

#include "adservices/IRewardAdManager.h"
#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/PlatformType.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "qvgamewrapper/Signaller.h"
#include "qvgamewrapper/seams/IInGameAd.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/system/RatingPrompt.h"
#include "runtime/system/SystemPorts.h"
#include "services/gameservices/IGameServicesAPI.h"
#include "tests/qvgamewrapper/gamehost/GameHostFixture.h"

namespace qvgamewrapper::testing {
namespace {

using Lines = std::vector<std::string>;

// Every house advert box and every call on one, in one list: "box 1 at 140,125", "box 1 next",
// "box 1 shut".
struct AdBoxes final : seams::IInGameAdFactory {
    // Every box writes to the factory's one list, so the order of calls across boxes can be
    // checked. A box refers to its factory, which therefore has to outlive it.
    struct Box final : seams::IInGameAd {
        Box(AdBoxes& all, int n) : all(all), n(n) {}
        // The sink is kept so that a test can log through it as the box would and see where the
        // line ends up.
        void setLog(LogSink sink) override { log = std::move(sink); }
        void loadAndShowAd(int x, int y) override { note("at " + std::to_string(x) + "," + std::to_string(y)); }
        void hideAd() override { note("hide"); }
        void showAd() override { note("show"); }
        void showNextAd() override { note("next"); }
        void shutdownAd() override { note("shut"); }
        void note(const std::string& what) { all.calls.push_back("box " + std::to_string(n) + " " + what); }
        AdBoxes& all;
        int n;
        LogSink log;
    };
    std::shared_ptr<seams::IInGameAd> create(rt::Stage&, std::shared_ptr<AppContext> context,
                                             const std::string& gameId) override {
        // A null context changes the recorded line, so a missing one shows up as a mismatch in the
        // expected list.
        calls.push_back("new box for " + gameId + (context ? "" : " without context"));
        // The number is taken before the box is added, so the first box is 1. Numbers are not
        // reused after a box is shut down, because the factory keeps each box it made.
        auto box = std::make_shared<Box>(*this, static_cast<int>(boxes.size()) + 1);
        boxes.push_back(box);
        return box;
    }
    std::vector<std::shared_ptr<Box>> boxes;
    Lines calls;
};

// Only pause and resume are recorded. No video is ever reported as available and the other calls
// do nothing, so the lists in the tests show just what the pause and resume commands caused.
struct RewardManager final : adservices::IRewardAdManager {
    bool isRewardedVideoAvailable(const std::string&, const std::string&, const std::string&,
                                  const std::string&) override {
        return false;
    }
    bool isRewardedVideoAvailableFiltered(const std::string&, const std::optional<std::string>&) override {
        return false;
    }
    void pause() override { calls.push_back("pause"); }
    void resume() override { calls.push_back("resume"); }
    void requestRewardedVideo() override {}
    void requestRewardedVideoFiltered(const std::string&, const std::optional<std::string>&) override {}
    void supplyRewardUI(const rt::Value&) override {}
    void listenForCurrencyEvent(const rt::Value&) override {}
    void customOptIn(bool) override {}
    void customOptInFiltered(bool, const std::optional<std::string>&) override {}
    void showCurrencyOffer() override {}
    Lines calls;
};

// A game-services object: its name is chosen, every call is noted; it keeps an award timer.
struct GameServices final : services::IGameServicesAPI, GameWrapper::AwardTimer {
    explicit GameServices(std::string name) : name(std::move(name)) {}
    void initialize() override { calls.push_back("initialize"); }
    // The host goes by this name when it decides whether the award timer follows pause and resume;
    // see the test with the name "lootsie".
    std::string getName() override { return name; }
    void openOverlay() override {}
    void displayScoreboard(const std::string& id) override { calls.push_back("displayScoreboard " + id); }
    void hideScoreboard() override {}
    void submitScore(const std::string&, double, const std::string&) override {}
    void displayAchievements() override {}
    void grantAchievement(const std::string&) override {}
    bool hasAchievement(const std::string&) override { return false; }
    void receiveGameState(const std::string&) override {}
    bool disableAds() override { return false; }
    void toggleTimer(bool on) override { calls.push_back(on ? "timer on" : "timer off"); }
    std::string name;
    Lines calls;
};

// Each test makes a host, loads a package and steps frames until the game is bound. What the game
// side saw is in `seen().transcript`, the host's output in `debug` and `logs`, and what the
// controller would hear in `signals`. Separate lists let a test require that one of them stays
// empty.
class BindingTest : public GameHostFixture {
protected:
    void SetUp() override {
        GameHostFixture::SetUp();
        seams::InGameAdSeam::install(boxes);
        // A static pointer, set afresh for each test, so a test that clears it does not affect the
        // next.
        QVGameWrapper::rewardAdManager = rewards;
    }
    // The seams, ports and addresses are shared by the whole process. They are put back before the
    // base teardown so that no later test finds this one's fakes.
    void TearDown() override {
        seams::InGameAdSeam::reset();
        rt::SystemPorts::reset();
        ServiceAddresses::reset();
        GameHostFixture::TearDown();
    }

    // A host with the fake game bound, the transcript cleared.
    void bindFake(int width = 1024, int height = 600) {
        // The last pair stays 1024 by 600 whatever stage size is asked for. A stage of another
        // size therefore shifts the game: at 1024 by 585 it sits at y = (585 - 600) / 2 = -7.5.
        makeHost(width, height, nullptr, std::make_pair(1024, 600));
        // Bound before loading, because the game may report ready from inside the handshake.
        host->signaller.bind([this](const std::string& name) { signals.push_back(name); });
        host->loadGame(package("game.mod", fakeGame()));
        ASSERT_TRUE(bindWithin());
        // Binding itself writes to all of these lists. Clearing them lets a test compare whole
        // lists against what its own commands caused.
        seen().transcript.clear();
        signals.clear();
        debug.clear();
        logs.clear();
    }

    std::shared_ptr<AdBoxes> boxes = std::make_shared<AdBoxes>();
    std::shared_ptr<RewardManager> rewards = std::make_shared<RewardManager>();
    Lines signals;
};

// ---- Binding ----

TEST_F(BindingTest, BindingWritesTheFieldsHandsOverTheCallbackThenSendsThePlatform) {
    // The capture has to exist before binding, since the stat request is read from the trace text.
    // The test does not need an answer from the game data address.
    rt::TraceCapture capture;
    ASSERT_TRUE(ServiceAddresses::load("<application><services><gameData>http://127.0.0.1:9</gameData></services></application>"));
    services::QVGameDataAPI::init("com.quorvane.test", "device", "googleplay");
    makeHost();
    // Signals are noted in the game's own transcript, which shows where in the handshake they were
    // raised.
    host->signaller.bind([](const std::string& name) { note("signal " + name); });
    host->loadGame(package("game.mod", fakeGame(40)));
    frames(2);
    EXPECT_TRUE(seen().transcript.empty());  // made, not complete: nothing is bound yet
    frames(1);
    ASSERT_TRUE(host->apiProxy);
    // The fields come first, then the three button flags, written twice, then the handshake. The
    // platform is set once more afterwards and announced with a message. That message has to
    // follow the handshake, because a game that is not ready yet does not get it.
    EXPECT_EQ(seen().transcript, (Lines{
                                     "set platform=googleplay",
                                     "set playerName=Guest",
                                     "set wrapperAPI",
                                     "config showQuitButtons=true",
                                     "config showMoreGamesButtons=true",
                                     "config showLeaderboardButtons=false",
                                     "config showQuitButtons=true",
                                     "config showMoreGamesButtons=true",
                                     "config showLeaderboardButtons=false",
                                     "call __containerReady",
                                     "signal qvGameReady",  // from inside the handshake
                                     "set platform=googleplay",
                                     "message qvSetPlatform [0]",
                                 }));
    EXPECT_TRUE(debugHas("Game Loaded successfully."));
    // The 40 given to fakeGame: the stage takes over the loaded game's frame rate.
    EXPECT_EQ(stage->frameRate(), 40);
    EXPECT_TRUE(host->gameLoader->visible());
    EXPECT_EQ(host->apiProxy->apiClass->fullName(), GameWrapper::API_CLASS_NAME);
    // The host object is the wrapper API's table.
    EXPECT_EQ(seen().wrapperAPI.object(), std::static_pointer_cast<rt::Object>(host->wrapperAPI().memberTable()));
    // Stat 8 is asked for once.
    const std::string& trace = capture.traceText();
    // The first search finds the request and the last one starts just behind it, so together they
    // require exactly one.
    size_t at = trace.find("/api/logStat?");
    ASSERT_NE(at, std::string::npos) << trace;
    EXPECT_NE(trace.find("stat=8", at), std::string::npos);
    EXPECT_EQ(trace.find("/api/logStat?", at + 1), std::string::npos);
    EXPECT_EQ(hostRoot->displayWidth, 1024);
    EXPECT_EQ(hostRoot->displayHeight, 600);
    EXPECT_FALSE(hostRoot->usesGpuFramework);
    host->shutdownGame();
}

// Each row changes one trait of the game's bridge and checks that binding still completes. No
// listener is bound to the signaller here, so the transcripts hold no signal lines and an early
// and a late ready look the same.
TEST_F(BindingTest, BridgeVariants) {
    struct Row {
        const char* name;
        std::function<void(Seen&)> setUp;
        Lines transcript;  // of binding
        Lines logs;        // of binding
    };
    const Lines flags{"config showQuitButtons=true",  "config showMoreGamesButtons=true",
                      "config showLeaderboardButtons=false", "config showQuitButtons=true",
                      "config showMoreGamesButtons=true",  "config showLeaderboardButtons=false"};
    // Joins three lists. The outer two are taken by value, so the shared lists below can be passed
    // in again for the next row.
    auto with = [](Lines head, const Lines& middle, Lines tail) {
        head.insert(head.end(), middle.begin(), middle.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const Lines start{"set platform=googleplay", "set playerName=Guest", "set wrapperAPI"};
    const Lines handshake{"call __containerReady", "set platform=googleplay", "message qvSetPlatform [0]"};
    const Lines platformLog{"Sending platform to game:googleplay"};
    const Lines noConfig{"This game is not using API v.2 or newer.  Configuration variables are not supported.",
                         "You may also get this error if you are not calling QVGAmeAPI.create within your games "
                         "constructor class.",
                         "Please see documentation for example."};
    // Without a config the six flag lines are missing and three log lines explain why. A game that
    // refuses the wrapper API loses only that one field and adds one log line. The other
    // variations leave both lists as they are for a complete bridge.
    const Row rows[] = {
        {"complete", [](Seen&) {}, with(start, flags, handshake), platformLog},
        {"late ready", [](Seen& s) { s.readyFirst = false; }, with(start, flags, handshake), platformLog},
        {"no back-key flag", [](Seen& s) { s.hasBackButtonFlag = false; }, with(start, flags, handshake), platformLog},
        {"no __dispose", [](Seen& s) { s.hasDispose = false; }, with(start, flags, handshake), platformLog},
        {"no config", [](Seen& s) { s.hasConfig = false; }, with(start, {}, handshake),
         with(noConfig, {}, platformLog)},
        {"refuses the host", [](Seen& s) { s.refuseWrapperAPI = true; },
         with({"set platform=googleplay", "set playerName=Guest"}, flags, handshake),
         with({"Outdated Client API used"}, {}, platformLog)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The record is shared by all rows, so it is cleared before the row's own traits are set
        // on it; the other way round would wipe them out.
        seen() = {};
        row.setUp(seen());
        logs.clear();
        makeHost();
        host->loadGame(package("game.mod", fakeGame()));
        ASSERT_TRUE(bindWithin());
        EXPECT_EQ(seen().transcript, row.transcript);
        std::vector<std::string> texts = logTexts();
        texts.erase(texts.begin());  // "Load game..."
        EXPECT_EQ(texts, row.logs);
        EXPECT_TRUE(host->gameLoader->visible());
        host->shutdownGame();
        host.reset();
    }
}

// Settings are "name,value" pairs parted by a bar, and the defaults are true, true and false. In
// the fifth row "False", "no" and "yes" leave all three flags at those defaults, so other
// spellings do not switch a button.
TEST_F(BindingTest, ButtonFlagsFollowTheConfigVariables) {
    struct Row {
        const char* var;  // the "var" setting
        bool quit, moreGames, leaderboard;
    };
    const Row rows[] = {
        {"", true, true, false},
        {"showQuitButtons,false", false, true, false},
        {"showQuitButtons,false|showLeaderboardButtons,true", false, true, true},
        {"showMoreGamesButtons,false", true, false, false},
        {"showQuitButtons,False|showMoreGamesButtons,no|showLeaderboardButtons,yes", true, true, false},
        {"showLeaderboardButtons,false", true, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.var);
        seen() = {};
        // The variables are static, so they are cleared to keep one row's settings out of the
        // next.
        GameConfig::reset();
        GameConfig::loadVariables(row.var);
        makeHost();
        host->loadGame(package("game.mod", fakeGame()));
        ASSERT_TRUE(bindWithin());
        // Binding writes each flag twice, so the last line is the value the game ends up with.
        // "(unset)" matches neither "true" nor "false", which makes a flag that was never written
        // fail.
        auto last = [](const std::string& flag) {
            std::string value = "(unset)";
            for (const auto& line : seen().transcript)
                if (line.rfind("config " + flag + "=", 0) == 0) value = line.substr(line.find('=') + 1);
            return value;
        };
        EXPECT_EQ(last("showQuitButtons"), row.quit ? "true" : "false");
        EXPECT_EQ(last("showMoreGamesButtons"), row.moreGames ? "true" : "false");
        EXPECT_EQ(last("showLeaderboardButtons"), row.leaderboard ? "true" : "false");
        host->shutdownGame();
        host.reset();
    }
}

TEST_F(BindingTest, ModuleWithoutTheBridgeClassStaysHiddenAndIsNeverTold) {
    rt::TraceCapture capture;
    ASSERT_TRUE(ServiceAddresses::load("<application><services><gameData>http://127.0.0.1:9</gameData></services></application>"));
    services::QVGameDataAPI::init("com.quorvane.test", "device", "googleplay");
    makeHost();
    // Switched on so that the missing advert below can only come from the missing binding; with a
    // bound game the same flag does show one.
    hostRoot->showGameStartAd = true;
    host->loadGame(package("game.mod", splash(1024, 600)));  // a module of another kind
    // More than the three frames a game with the bridge needs to bind in the first test, so
    // binding would have happened by now.
    frames(5);
    EXPECT_TRUE(debugHas("Game Loaded successfully."));
    EXPECT_FALSE(host->apiProxy);
    ASSERT_TRUE(host->gameLoader);
    EXPECT_TRUE(host->gameLoader->content());
    // The module did load and its content is there, but the loader becomes visible only with a
    // binding.
    EXPECT_FALSE(host->gameLoader->visible());
    EXPECT_EQ(capture.traceText().find("/api/logStat?"), std::string::npos);  // no stat 8
    EXPECT_FALSE(debugHas("show advertisement:gameStart"));
    EXPECT_EQ(logTexts(), Lines{"Load game..."});
    // There is no proxy to send through, so the call throws instead of dropping the message.
    EXPECT_THROW(host->sendPlatformToGame(AppContext::amazonContext()), rt::ScriptError);
    host->shutdownGame();
}

TEST_F(BindingTest, GpuFrameworkProbeAndGameStartAdvertAndExactFitAgain) {
    seen().defineGpuFramework = true;
    // The stage is smaller than the 1024 by 600 pair, which makes the host choose "exactFit" when
    // it loads the game.
    makeHost(800, 480, nullptr, std::make_pair(1024, 600));
    hostRoot->showGameStartAd = true;
    host->loadGame(package("game.mod", fakeGame()));
    ASSERT_EQ(stage->scaleMode(), "exactFit");
    frames(2);
    // Changed after loading but before binding, so the final check proves that binding sets the
    // scale mode again and does not merely keep the first one.
    stage->setScaleMode("noScale");  // as the game's root does when it starts
    ASSERT_TRUE(bindWithin());
    EXPECT_TRUE(hostRoot->usesGpuFramework);
    ASSERT_TRUE(hostRoot->gpuFrameworkClass);
    EXPECT_EQ(hostRoot->gpuFrameworkClass->fullName(), GameWrapper::GPU_FRAMEWORK_CLASS_NAME);
    EXPECT_TRUE(debugHas("show advertisement:gameStart"));
    EXPECT_EQ(stage->scaleMode(), "exactFit");
    host->shutdownGame();
}

// ---- Handshake, with the game side's own bridge ----

TEST_F(BindingTest, GameReadyFirstAnswersInsideTheHandshakeAndGetsThePlatform) {
    // The game calls ready before the host's handshake, so the handshake raises the ready signal
    // itself. The platform message sent right after it then finds a game that is listening.
    seen().realReadyFirst = true;
    makeHost();
    host->signaller.bind([](const std::string& name) { note("signal " + name); });
    host->loadGame(package("game.mod", realGame()));
    ASSERT_TRUE(bindWithin());
    EXPECT_EQ(seen().transcript, (Lines{"event:qvwContainerReady", "signal qvGameReady", "event:qvwSetPlatform"}));
    host->shutdownGame();
}

// The host sends the platform once, at binding. A game that becomes ready after that still gets
// the container's ready event, but must not count on being told the platform again.
TEST_F(BindingTest, GameReadyLaterLosesThePlatformAndNothingIsResent) {
    seen().realReadyFirst = false;
    makeHost();
    host->signaller.bind([](const std::string& name) { note("signal " + name); });
    host->loadGame(package("game.mod", realGame()));
    ASSERT_TRUE(bindWithin());
    EXPECT_TRUE(seen().transcript.empty());  // "qvSetPlatform" came before the game was ready
    auto scope = host->gameLoader->contentLoaderInfo()->scope();
    ASSERT_TRUE(scope);
    {
        // The ready call is made under the loaded game's own owner, as if its code had made it.
        // The block ends that scope before the test goes back to the host's side.
        rt::OwnerScope asGame(scope->owner());
        qvgameapi::QVGameAPI::gameReady();
    }
    EXPECT_EQ(seen().transcript, (Lines{"event:qvwContainerReady", "signal qvGameReady"}));
    // Five more seconds pass without a third entry, so no timer sends the platform later on.
    for (int i = 0; i < 5; ++i) advance(1000);
    EXPECT_EQ(seen().transcript.size(), 2u);
    host->shutdownGame();
}

// ---- Messages ----

TEST_F(BindingTest, MessagesReachOnlyABoundGame) {
    // Walks through the four states in turn: nothing loaded, loading, bound and shut down. Only
    // the message sent while bound may reach the game; the others are dropped without an error.
    makeHost();
    host->notifyGame(GameWrapper::CONTAINER_GAME_PAUSING);  // before any load
    host->loadGame(package("game.mod", fakeGame()));
    frames(2);
    host->notifyGame(GameWrapper::CONTAINER_GAME_PAUSING);  // loading, not bound
    EXPECT_TRUE(seen().transcript.empty());
    ASSERT_TRUE(bindWithin());
    seen().transcript.clear();
    host->notifyGame(GameWrapper::CONTAINER_GAME_RESUMED);
    EXPECT_EQ(seen().transcript, Lines{"message qvwGameResumed [0]"});
    host->shutdownGame();
    // Drops whatever shutting down itself noted, so the check below covers only the late message.
    seen().transcript.clear();
    host->notifyGame(GameWrapper::CONTAINER_GAME_PAUSING);  // after shutdown
    EXPECT_TRUE(seen().transcript.empty());
}

// Sending without a bound game throws, but the context has already been changed by then. The next
// binding therefore starts with "amazon", although the call that chose it failed.
TEST_F(BindingTest, PlatformGoesToABoundGameAndWaitsForTheNextBindingOtherwise) {
    makeHost();
    // Caught by hand and not with EXPECT_THROW, because the text of the error is checked as well.
    try {
        host->sendPlatformToGame(AppContext::amazonContext());
        ADD_FAILURE() << "no error";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), "apiProxy is null");
    }
    EXPECT_TRUE(seen().transcript.empty());
    EXPECT_EQ(host->context()->platform, PlatformType::AMAZON);
    host->loadGame(package("game.mod", fakeGame()));
    ASSERT_TRUE(bindWithin());
    EXPECT_EQ(seen().transcript.front(), "set platform=amazon");
    seen().transcript.clear();
    host->sendPlatformToGame(AppContext::nookContext());
    // With a game bound the field is written before the message, so a game that reacts to the
    // message already reads the new platform.
    EXPECT_EQ(seen().transcript, (Lines{"set platform=nook", "message qvSetPlatform [0]"}));
    EXPECT_TRUE(logged("Sending platform to game:nook"));
    host->shutdownGame();
}

// ---- Commands ----

TEST_F(BindingTest, CommandTable) {
    const std::string kNoLink = "Unable to determine link URL when trying to open app purchase page for: com.quorvane.pony";
    // The lists are compared whole, so an empty one means that the command must leave no line
    // there at all.
    struct Row {
        const char* command;
        rt::ValueList args;
        Lines debug;
        Lines logs;
        Lines transcript;
    };
    // An unknown command is part of the table too: it writes nothing and raises no error, but its
    // name still goes to the signaller's listeners like the others.
    const Row rows[] = {
        {"customCommand", {rt::Value("hello")}, {"Log From API:Custom Command:hello"}, {"API log:Custom Command:hello"}, {}},
        {"customCommand",
         {rt::Value("show3rdpartyad")},
         {"Log From API:Custom Command:show3rdpartyad", "show advertisement:gameEndScreen"},
         {"API log:Custom Command:show3rdpartyad", "Calling show advertisment with location: gameEndScreen"},
         {}},
        {"qvLog", {rt::Value("saddle up")}, {"Log From API:saddle up"}, {"API log:saddle up"}, {}},
        {"qvChangeProfile", {}, {}, {"onChangeProfile function"}, {}},
        {"qvShowLeaderBoard", {rt::Value("fastest")}, {}, {"Show leaderboard command received for stat: fastest"}, {}},
        {"qvUnlockAchievement", {rt::Value("first")}, {}, {}, {}},
        // The wrapper API takes the page on from here; this context has no link for it.
        {"openAppPurchasePage",
         {rt::Value("com.quorvane.pony")},
         {"open app purchase with:com.quorvane.pony", kNoLink},
         {"com.quorvane.pony", "open app purchase with:com.quorvane.pony", kNoLink},
         {}},
        {"qvReceiveStat",
         {rt::Value("rosettes"), rt::Value(12), rt::Value(true), rt::Value("max")},
         {},
         {"Stat Received, Name:rosettes value:12 statType:max"},
         {}},
        {"qvRequestPauseGame", {}, {}, {}, {"message qvwGamePausing [0]"}},
        {"qvRequestResumeGame", {}, {}, {}, {"message qvwGameResumed [0]"}},
        {"qvRequestShowMoreGames", {}, {}, {}, {}},
        {"qvGetInstalledApps", {}, {}, {}, {}},
        {"qvGameReady", {}, {}, {}, {}},
        {"qvRequestQuitGame", {}, {}, {"Game Quit."}, {}},
        {"qvSetFrameRate", {rt::Value(60)}, {}, {}, {}},
        {"qvSetStageQuality", {rt::Value("low")}, {}, {}, {}},
        {"noSuchCommand", {rt::Value(1)}, {}, {}, {}},
    };
    // One game serves the whole table, so the lists are cleared for each row to keep the entries
    // of one command out of the next.
    bindFake();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command + (row.args.empty() ? std::string() : " " + row.args[0].toText()));
        seen().transcript.clear();
        signals.clear();
        debug.clear();
        logs.clear();
        sendCommand(row.command, row.args);
        EXPECT_EQ(debug, row.debug);
        EXPECT_EQ(logTexts(), row.logs);
        EXPECT_EQ(seen().transcript, row.transcript);
        EXPECT_EQ(signals, Lines{row.command});  // every name reaches the controller, after the host
        EXPECT_TRUE(controller.moreGames.empty());
        // Checked after every row, the one that asks for 60 frames a second included: the stage
        // stays at 24.
        EXPECT_EQ(stage->frameRate(), 24);
    }
    // This list is not cleared between rows, so it covers the entire table: the pause and resume
    // commands are the only ones that reach the reward manager, once each.
    EXPECT_EQ(rewards->calls, (Lines{"pause", "resume"}));
    host->shutdownGame();
}

TEST_F(BindingTest, ReadyAndQuitCommandsReportTheGameToTheGameDataClient) {
    // In combo mode the game-data client counts each hosted game from its ready command to its
    // quit command (stats 31 and 32), and sends the game's statistics under the game's id.
    rt::TraceCapture capture;
    ASSERT_TRUE(ServiceAddresses::load("<application><services><gameData>http://127.0.0.1:9</gameData></services></application>"));
    services::QVGameDataAPI::init("com.quorvane.test", "device", "googleplay", /*comboGame=*/true);
    // The game becomes ready at 1000 ms and quits at 3500 ms. The 2500 ms between them are
    // reported as 2 whole seconds.
    clock.set(1000);
    bindFake();  // the handshake's "qvGameReady" comes with the fake game's id
    const std::string stat = "http://127.0.0.1:9/api/logStat?game_id=";
    // Held by reference, so the request written by the later quit command is found in the same
    // text.
    const std::string& trace = capture.traceText();
    // The load is counted under the application's own id, with the hosted game's id as the data.
    // The search for stat 8 starts from here, because that request must come later and under the
    // game's id.
    const size_t loaded = trace.find(stat + "com.quorvane.test&device=(device)&context=googleplay&stat=31&data=com.test.fake");
    ASSERT_NE(loaded, std::string::npos) << trace;
    // The game reported ready inside the handshake, so stat 8 already counts for it.
    EXPECT_NE(trace.find(stat + "com.test.fake&device=(device)&context=googleplay&stat=8", loaded), std::string::npos)
        << trace;

    clock.set(3500);
    sendCommand("qvRequestQuitGame");
    // The data is the game's id and the seconds played, joined by a comma that is escaped as %2C
    // in the address.
    EXPECT_NE(trace.find(stat + "com.quorvane.test&device=(device)&context=googleplay&stat=32&data=com.test.fake%2C2"),
              std::string::npos)
        << trace;
    EXPECT_TRUE(logged("Game Quit."));
    host->shutdownGame();
}

// The command counts one event while the prompt is supported. Once support is switched off the
// same command leaves the count at 1.
TEST_F(BindingTest, CustomCommandWritesItsTraceLineAndCountsTheRatingPrompt) {
    auto prompt = std::make_shared<rt::RecordingRatingPrompt>();
    rt::SystemPorts::setRatingPrompt(prompt);
    bindFake();
    // Started after binding, so the text holds only what the commands write.
    rt::TraceCapture capture;
    sendCommand("customCommand", {rt::Value("incrementRateBox")});
    EXPECT_EQ(prompt->events, 1);
    EXPECT_NE(capture.traceText().find("Custom Command:incrementRateBox"), std::string::npos);
    prompt->isSupported = false;
    sendCommand("customCommand", {rt::Value("incrementRateBox")});
    EXPECT_EQ(prompt->events, 1);
    host->shutdownGame();
}

// Switches the bound game to the desktop context between two commands. Both ids reach the same
// services object, so the platform does not decide whether a scoreboard is asked for.
TEST_F(BindingTest, LeaderboardCommandReachesTheGameServicesOnEveryContext) {
    bindFake();
    sendCommand("qvShowLeaderBoard", {rt::Value("fastest")});  // none set: only the log line
    auto services = std::make_shared<GameServices>("Game Service Manager");
    host->gameServicesAPI = services;
    sendCommand("qvShowLeaderBoard", {rt::Value("fastest")});
    host->sendPlatformToGame(AppContext::desktopContext());
    sendCommand("qvShowLeaderBoard", {rt::Value("longest")});
    EXPECT_EQ(services->calls, (Lines{"displayScoreboard fastest", "displayScoreboard longest"}));
    host->shutdownGame();
}

// The pause and resume messages and the reward manager's calls are the same for both names; only
// the award timer differs. The services object is set after binding, so its list holds nothing but
// what the two commands did.
TEST_F(BindingTest, PauseAndResumeStopTheAwardTimerOnlyOfAnObjectNamedLootsie) {
    for (const char* name : {"lootsie", "Game Service Manager"}) {
        SCOPED_TRACE(name);
        seen() = {};
        // The reward manager lives as long as the fixture, so the first name's calls have to be
        // removed before the second run.
        rewards->calls.clear();
        bindFake();
        auto services = std::make_shared<GameServices>(name);
        host->gameServicesAPI = services;
        sendCommand("qvRequestPauseGame");
        sendCommand("qvRequestResumeGame");
        EXPECT_EQ(services->calls, std::string(name) == "lootsie" ? (Lines{"timer off", "timer on"}) : Lines{});
        EXPECT_EQ(seen().transcript, (Lines{"message qvwGamePausing [0]", "message qvwGameResumed [0]"}));
        EXPECT_EQ(rewards->calls, (Lines{"pause", "resume"}));
        host->shutdownGame();
        host.reset();
    }
}

TEST_F(BindingTest, PauseAndResumeWithoutARewardManagerOnlyEcho) {
    // Cleared after SetUp has installed the recorder and before the host is made. The commands
    // must then skip the reward manager and still answer the game.
    QVGameWrapper::rewardAdManager = nullptr;
    bindFake();
    sendCommand("qvRequestPauseGame");
    sendCommand("qvRequestResumeGame");
    EXPECT_EQ(seen().transcript, (Lines{"message qvwGamePausing [0]", "message qvwGameResumed [0]"}));
    host->shutdownGame();
}

TEST_F(BindingTest, HouseAdvertBoxesFollowTheGamesCommandsAtStagePositions) {
    settings({});  // the application id
    bindFake(1024, 585);  // placed at (0, -7.5)
    ASSERT_EQ(host->gameLoader->y(), -7.5);
    // The game sits at y = -7.5, so 125.2 lies at 117.7 on the stage and arrives as 118, and the
    // later 20 lies at 12.5 and arrives as 13. With no shift across, 140.9 arrives as 140.
    sendCommand("qvShowAd", {rt::Value(140.9), rt::Value(125.2)});
    sendCommand("qvShowNextAd");
    // Asking for an advert while one is up shuts the old box first and then makes a new one, so
    // there are never two at a time.
    sendCommand("qvShowAd", {rt::Value(10), rt::Value(20)});
    sendCommand("qvRemoveAd");
    // The box is already gone, so a second removal and a request for the next advert add nothing
    // to the list.
    sendCommand("qvRemoveAd");
    sendCommand("qvShowNextAd");
    EXPECT_EQ(boxes->calls, (Lines{"new box for com.quorvane.test", "box 1 at 140,118", "box 1 next", "box 1 shut",
                                   "new box for com.quorvane.test", "box 2 at 10,13", "box 2 shut"}));
    // A box's log lines are the host's.
    sendCommand("qvShowAd", {rt::Value(0), rt::Value(0)});
    boxes->boxes.back()->log("Ad Loaded successfully.", 0);
    EXPECT_TRUE(logged("Ad Loaded successfully."));
    boxes->calls.clear();
    host->shutdownGame();  // shuts the box down with the game
    EXPECT_EQ(boxes->calls, Lines{"box 3 shut"});
}

// The wait has to be longer than 45 seconds: a request exactly 45 000 ms after the last advert is
// refused and one at 45 001 ms is let through.
TEST_F(BindingTest, SyncedInterstitialAtMostOnceIn45Seconds) {
    struct Row {
        bool withInternal;
        std::vector<double> requestsAtMs;
        int synced;
    };
    const Row rows[] = {
        {true, {0, 10'000}, 1},
        {true, {0, 45'000}, 1},
        {true, {0, 45'001}, 2},
        {true, {1'000, 30'000, 46'000, 90'000}, 2},
        {false, {0, 50'000}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.requestsAtMs));
        seen() = {};
        // Set back before the host is made. The first request may come at time zero and still has
        // to be let through, so zero must not be taken for a recent advert.
        clock.set(0);
        bindFake();
        hostRoot->show3rdPartyWithInternal = row.withInternal;
        int synced = 0, refused = 0;
        for (double at : row.requestsAtMs) {
            clock.set(at);
            // Cleared for each request, so a matching line belongs to that request and adds one at
            // most to either count.
            debug.clear();
            sendCommand("qvShowAd", {rt::Value(140), rt::Value(125)});
            synced += debugHas("show advertisement:synced with internall 300x250");
            refused += debugHas("Ad already shown within the last 45 seconds.");
        }
        EXPECT_EQ(synced, row.synced);
        // With the setting on, each request is either shown or refused. With it off neither line
        // may appear, so the 45-second rule is not even consulted.
        EXPECT_EQ(refused, row.withInternal ? static_cast<int>(row.requestsAtMs.size()) - row.synced : 0);
        host->shutdownGame();
        host.reset();
    }
}

// ---- The parts ----

TEST(SignallerTest, CallsEveryListenerInBindingOrder) {
    // Dispatching with no listeners is allowed and does nothing; the name is not kept for those
    // who bind later.
    Signaller signaller;
    Lines heard;
    signaller.dispatch("before anyone listens");
    signaller.bind([&](const std::string& name) { heard.push_back("a " + name); });
    signaller.bind([&](const std::string& name) {
        heard.push_back("b " + name);
        // Binds a listener while the signaller is going through its list. The new one must not
        // hear the signal being delivered, so "c grow" is missing, and it comes last for the next
        // one.
        if (name == "grow") signaller.bind([&](const std::string& n) { heard.push_back("c " + n); });
    });
    signaller.dispatch("grow");
    signaller.dispatch("again");
    EXPECT_EQ(heard, (Lines{"a grow", "b grow", "a again", "b again", "c again"}));
}

TEST(ApiProxyTest, CallsTheClassByNameAndDisposesOnlyWhenItCan) {
    Lines calls;
    auto cls = std::make_shared<rt::ClassObject>(GameWrapper::API_CLASS_NAME);
    // Adds a method that notes its own call. The name is captured as a pointer, which is fine for
    // the string literals passed here but would not be for a temporary string.
    auto record = [&](const char* name) {
        cls->method(name, [&calls, name](const rt::ValueList& args) {
            std::string line = name;
            // A list is shown by its first item in brackets and a function as "fn", so a line
            // tells the kind of each argument as well as its value. A list must hold at least one
            // item.
            for (const auto& a : args)
                line += " " + (a.isList() ? "[" + (*a.list())[0].toText() + "]" : a.isFunction() ? "fn" : a.toText());
            calls.push_back(line);
            return rt::Value();
        });
    };
    record("__containerReady");
    record("__onContainerMessage");
    ApiProxy proxy(cls, rt::Value::function("cb", [](const rt::ValueList&) { return rt::Value(); }));
    proxy.tellGameAPIReady();
    proxy.notifyGame("qvwGamePausing");
    // Must pass quietly and leave no entry, since games without this method are hosted too.
    proxy.dispose();  // the class has no __dispose
    // Added to the class after the proxy was made. The second dispose() finds it, so the proxy has
    // to look the method up when it is called and not when it is built.
    record("__dispose");
    proxy.dispose();
    EXPECT_EQ(calls, (Lines{"__containerReady fn", "__onContainerMessage qvwGamePausing [0]", "__dispose"}));
}

}  // namespace
}  // namespace qvgamewrapper::testing
