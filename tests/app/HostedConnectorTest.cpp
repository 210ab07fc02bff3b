// The packaged host end to end with the ad connector: headless, on the "googleplay" context with
// the game-start advert on and setting vnx, a scripted connector extension that answers as the
// real one would (a success ad ready once the set-up is complete, every interstitial dismissed
// once shown). First the shipped game driven through its menus by an input script, then the small
// rewarded test game asking for an achievement video; and the same test game without the
// connector.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adservices/airconnector/NullAdManagers.h"
#include "adservices/airconnector/Plexar.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/extensions/ExtensionRegistry.h"
#include "runtime/extensions/FakeExtension.h"
#include "runtime/storage/AppFolders.h"
#include "tests/app/HostRunFixture.h"
#include "tests/app/support/RewardTestGame.h"

namespace wob::hostrun {
namespace {

using Lines = std::vector<std::string>;
using adservices::airconnector::Plexar;
using apptest::RewardTestGame;

constexpr int kFrameCap = 2000;
const char* kVnx = "includeSuccess,true;successTitle,T";

std::string text(const std::string& key, const std::string& value) {
    return "<text lang=\"" + key + "\">" + value + "</text>";
}

struct HostedConnector : HostRun {
    std::shared_ptr<rt::FakeExtension> connector = rt::FakeExtension::create();
    std::unique_ptr<GameDataServer> data;
    Lines debug;
    Lines traces;

    void SetUp() override {
        HostRun::SetUp();
        rt::ExtensionRegistry::instance().clear();
        data = std::make_unique<GameDataServer>();
        qvgamewrapper::QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        rt::Trace::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    }
    void TearDown() override {
        rt::Trace::setTraceSink(nullptr);
        HostRun::TearDown();
        data.reset();
        rt::ExtensionRegistry::instance().clear();
    }
    void installConnector() {
        std::weak_ptr<rt::FakeExtension> weak = connector;
        connector->answer("rewardedAdSetupComplete", [weak](const rt::ValueList&) {
            if (auto fake = weak.lock()) fake->raiseStatus("onSuccessRewardedAdReady", "");
            return rt::Value();
        });
        connector->answer("showInterstitialAd", [weak](const rt::ValueList&) {
            if (auto fake = weak.lock()) fake->raiseStatus("onInterstitialAdDismissed", "");
            return rt::Value();
        });
        connector->install(Plexar::EXTENSION_ID);
    }
    // The test descriptor; with `gameData` the game-data service's address.
    std::string descriptor(bool gameData = true) {
        const std::string services = gameData ? "<gameData>" + data->base() + "</gameData>" : "";
        return write("connector.xml", "<application><description>" + text("ctx", "googleplay") + text("gsa", "true") +
                                          text("vnx", kVnx) + "</description><services>" + services +
                                          "</services></application>");
    }
    size_t count(const Lines& lines, const std::string& line) const {
        return std::count(lines.begin(), lines.end(), line);
    }
    // The index of the first line of this text, or the end.
    static size_t indexOf(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    }
    // The game states the host was told, in order.
    Lines reportedStates() const {
        Lines states;
        const std::string prefix = "Game state is:";
        for (const auto& line : debug)
            if (line.rfind(prefix, 0) == 0) states.push_back(line.substr(prefix.size()));
        return states;
    }
};

TEST_F(HostedConnector, TheShippedGamesStartAdvertAndItsScreensReachTheConnector) {
    installConnector();
    run(descriptor(), "",
        write("input.txt", "180 click 512 475\n"  // more games
                           "190 key 16777238\n"   // the back key closes it
                           "200 click 512 355\n"),  // play
        260);
    while (app->step()) {
    }

    // The set-up, then the game-start advert once the game was bound.
    const auto calls = connector->calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "initialize");
    EXPECT_EQ(calls[1].name, "setSuccessAdsAutoMode");
    EXPECT_EQ(calls[2].name, "rewardedAdSetupComplete");
    const size_t gameStart = indexOf(debug, "show advertisement:gameStart");
    ASSERT_LT(gameStart, debug.size());
    EXPECT_EQ(indexOf(debug, "InterstitialAdManagerPlexar:: showAd"), gameStart + 1);
    // Every advert shown was dismissed, and the game heard each dismissal.
    const size_t shows = connector->callsOf("showInterstitialAd").size();
    EXPECT_GE(shows, 1u);
    EXPECT_EQ(count(traces, "on container message:interstitialDismissed/1"), shows);
    EXPECT_EQ(count(debug, "InterstitialAdManagerPlexar:: onInterstitialAdDismissed"), shows);

    // Every state the game reported became a screen of the connector, in order, overlays allowed.
    const Lines states = reportedStates();
    EXPECT_EQ(states, (Lines{"main_menu", "more_games", "main_menu", "playing"}));
    Lines screens;
    for (const auto& call : connector->callsOf("enterGameScreen")) {
        ASSERT_EQ(call.args.size(), 2u);
        EXPECT_EQ(call.args[1], rt::Value(true));
        screens.push_back(call.args[0].toText());
    }
    EXPECT_EQ(screens, states);
    EXPECT_FALSE(count(debug, "Error initializing ad managers!!"));
    EXPECT_EQ(messages.str(), "");
}

// The small rewarded test game in place of the shipped one.
struct HostedConnectorRewards : HostedConnector {
    std::optional<rt::AppFolders> savedFolders;

    void SetUp() override {
        HostedConnector::SetUp();
        RewardTestGame::install();
        const fs::path packaged = dir / "packaged";
        savedFolders = usePackagedWithoutGame(packaged);
        RewardTestGame::write(packaged / "game.mod");
    }
    void TearDown() override {
        HostedConnector::TearDown();
        if (savedFolders) rt::AppFolders::setCurrent(*savedFolders);
        RewardTestGame::uninstall();
    }
    // The host on the test descriptor, run until the game is bound and its platform sent. The
    // run is cut short, so no game-data request may still be under way at its end.
    void start() {
        run(descriptor(false));
        ASSERT_TRUE(framesUntil([] {
            const auto& m = RewardTestGame::messages();
            return std::find(m.begin(), m.end(), "qvSetPlatform") != m.end();
        }, kFrameCap)) << messages.str();
        steps(5);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) app->step();
    }
    void clickGame() {
        RewardTestGame::messages().clear();
        RewardTestGame::calls().clear();
        app->stage().pointerMove(512, 300);
        app->stage().pointerDown(512, 300);
        app->stage().pointerUp(512, 300);
        steps(2);
    }
};

TEST_F(HostedConnectorRewards, AnAchievementVideoIsShownAndItsGrantAndCloseReachTheGame) {
    installConnector();
    start();
    clickGame();
    EXPECT_EQ(RewardTestGame::calls(), (Lines{"available:true", "requested"}));
    const auto shows = connector->callsOf("showSuccessAd");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].args, (rt::ValueList{rt::Value("success"), rt::Value::null()}));
    EXPECT_TRUE(RewardTestGame::messages().empty());

    connector->raiseStatus("onSuccessRewardGranted", "");
    connector->raiseStatus("onSuccessRewardedAdDismissed", "");
    steps(2);
    EXPECT_EQ(RewardTestGame::messages(), (Lines{"rewardVideoComplete", "rewardVideoDismissed"}));
    EXPECT_EQ(messages.str(), "");
}

TEST_F(HostedConnectorRewards, WithoutTheConnectorTheGameRunsAndItsRequestFails) {
    start();
    const size_t failed = indexOf(debug, "Error initializing ad managers!!");
    ASSERT_LT(failed + 1, debug.size());
    EXPECT_EQ(debug[failed - 1], "InterstitialAdManagerPlexar:: constructor");
    EXPECT_EQ(debug[failed + 1], "The connector extension com.vnx.airconnector is not installed");
    EXPECT_TRUE(std::dynamic_pointer_cast<adservices::airconnector::NullRewardAdManager>(
        qvgamewrapper::QVGameWrapper::rewardAdManager));

    clickGame();
    EXPECT_EQ(RewardTestGame::calls(), (Lines{"available:false", "requested"}));
    EXPECT_EQ(RewardTestGame::messages(), Lines{"rewardVideoFail"});
    EXPECT_EQ(messages.str(), "");
}

}  // namespace
}  // namespace wob::hostrun
