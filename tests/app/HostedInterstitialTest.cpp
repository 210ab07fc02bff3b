// The packaged application end to end with two interstitial networks: headless, the shipped
// game bound to the host and driven by an input script, scripted vendor extensions for
// Chartboost and AppSponsor, and a game-data service on 127.0.0.1 whose weights name Chartboost.
#include <poll.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "adservices/InterstitialAdManager.h"
#include "runtime/extensions/ExtensionRegistry.h"
#include "runtime/extensions/FakeExtension.h"
#include "tests/app/HostRunFixture.h"

namespace wob::hostrun {
namespace {

using Lines = std::vector<std::string>;

constexpr long kFrameLimit = 240;
constexpr int kClickFrame = 200;
const char* kPlay = "512 355";
const char* kWeights = R"({"network":"chartboost","packageNetworkWeights":[{"network":"chartboost","weight":100}]})";

struct HostedInterstitial : HostRun {
    std::unique_ptr<GameDataServer> data;
    std::shared_ptr<rt::FakeExtension> chartboost = rt::FakeExtension::create();
    std::shared_ptr<rt::FakeExtension> appsponsor = rt::FakeExtension::create();
    Lines debug;
    size_t debugAtClick = 0;
    bool weightsBeforeClick = false;

    void SetUp() override {
        HostRun::SetUp();
        rt::ExtensionRegistry::instance().clear();
        // The weights for "/api/network", the usual answer for the other calls.
        data = std::make_unique<GameDataServer>(
            [](const std::string& path) { return path == "/api/network" ? std::string(kWeights) : std::string(); });
    }
    // Chartboost takes the request and then reports that it has nothing to show; AppSponsor's
    // unit is always ready.
    void installVendors() {
        std::weak_ptr<rt::FakeExtension> weak = chartboost;
        chartboost->answer("showInterstitial", [weak](const rt::ValueList&) {
            if (auto fake = weak.lock()) fake->raiseStatus("didFailToLoadInterstitial", "");
            return rt::Value();
        });
        chartboost->install("ads.chartboost");
        appsponsor->answer("isReady", rt::Value(true));
        appsponsor->install("ads.appsponsor");
    }
    void TearDown() override {
        HostRun::TearDown();
        data.reset();
        rt::ExtensionRegistry::instance().clear();
    }

    // A run on the desktop context with these settings and service addresses; the start button
    // is clicked on kClickFrame.
    void play(const std::string& settings, const std::string& services) {
        qvgamewrapper::QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        run(write("ads.xml", "<application><description><text lang=\"ctx\">desktop</text>" + settings +
                                 "</description><services>" + services + "</services></application>"),
            "", write("input.txt", std::to_string(kClickFrame) + " click " + kPlay + "\n"), kFrameLimit);
        int frameNo = 0;
        bool more = true;
        while (more) {
            ++frameNo;
            if (frameNo == kClickFrame) {
                debugAtClick = debug.size();
                weightsBeforeClick = weightsRead();
            }
            more = app->step();
            ::poll(nullptr, 0, 1);
        }
    }
    static bool weightsRead() {
        auto manager = std::dynamic_pointer_cast<adservices::InterstitialAdManager>(
            qvgamewrapper::QVGameWrapper::interstitialAdManager);
        return manager && manager->weightsReady();
    }
    // The debug lines from the click on that tell what the ad mediation did.
    Lines mediation() const {
        Lines kept;
        for (size_t i = debugAtClick; i < debug.size(); ++i) {
            const std::string& line = debug[i];
            for (const char* prefix : {"IntersitialAdManager::receiveGameState", "ShowAd Request", "TrackingManager: AdCalled",
                                       "Showing ad in location:", "chartboost ", "showing backup ad", "Network:",
                                       "selected:", "This the primary", "Unable to show", "no more backup",
                                       "TrackingManager: adFailed"})
                if (line.rfind(prefix, 0) == 0) {
                    kept.push_back(line);
                    break;
                }
        }
        return kept;
    }
};

std::string text(const std::string& key, const std::string& value) {
    return "<text lang=\"" + key + "\">" + value + "</text>";
}

TEST_F(HostedInterstitial, ChartboostFailsAndThePositionalFallBackReachesAppSponsor) {
    installVendors();
    play(text("aps", "ZONE-1") + text("cbi", "CB-APP") + text("cbs", "CB-SIGNATURE") + text("gta", "playing"),
         "<gameData>" + data->base() + "</gameData>");
    ASSERT_TRUE(weightsBeforeClick) << "the weights reply had not been read when the game started";
    const Lines paths = data->paths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/api/network"), 1) << ::testing::PrintToString(paths);
    const Lines seen = mediation();

    Lines expected{"IntersitialAdManager::receiveGameState : playing", "ShowAd Request. Ad Number:1",
                   "TrackingManager: AdCalled-chartboost",
                   "Showing ad in location:playing_autoAd using provider:chartboost",
                   "chartboost failed to load an interstitial", "showing backup ad. provider count:0"};
    // Every redraw by weight names the network that failed.
    expected.insert(expected.end(), 100, "Network:chartboost has already failed.  Trying for another.");
    expected.push_back("selected:appsponsor");
    expected.push_back("Showing ad in location:playing_autoAd using provider:appsponsor");
    EXPECT_EQ(seen, expected) << ::testing::PrintToString(seen);

    // Each network was set up from its settings; Chartboost was asked once, AppSponsor's ready
    // unit presented once.
    EXPECT_EQ(chartboost->callsOf("init").size(), 1u);
    EXPECT_EQ(chartboost->callsOf("showInterstitial").size(), 1u);
    ASSERT_EQ(appsponsor->callsOf("createUnit").size(), 1u);
    EXPECT_EQ(appsponsor->callsOf("createUnit")[0].args[0].toText(), "ZONE-1");
    EXPECT_EQ(appsponsor->callsOf("present").size(), 1u);
    EXPECT_EQ(messages.str(), "");
}

// The desktop has no vendor extension: with every ad key set, each row that needs its vendor
// writes its failure line, start-up goes on to its end and the game runs. AdMob joins without
// support, so the game's automatic ad fails over at once and the chain runs out.
TEST_F(HostedInterstitial, EveryAdKeyOnTheDesktopLeavesTheGameRunning) {
    std::string settings = text("gta", "playing");
    for (const char* key : {"pmp", "adm", "mbr", "aps", "apn", "loo", "trv", "hua", "xpl", "adb", "fus", "gho", "cbi",
                            "cbs", "zap", "mco"})
        settings += text(key, std::string(key) == "xpl" ? "appHandle,H;appSecret,S" : "KEY-1");
    play(settings, "");

    Lines failures;
    for (const auto& line : debug)
        if (line.rfind("Error setting up", 0) == 0) failures.push_back(line);
    EXPECT_EQ(failures, (Lines{"Error setting up MoPub Poststitial", "Error setting up mediaBrix newtork",
                               "Error setting up AppSponsor Network", "Error setting up appnext ad",
                               "Error setting up LoopMe newtork", "Error setting up HualeAd newtork",
                               "Error setting up Xplode newtork", "Error setting up adbuddiz newtork",
                               "Error setting up fuseboxAd", "Error setting up chartboost ad newtork",
                               "Error setting up heyzapad newtork", "Error setting up mobilecore newtork"}));
    auto at = [&](const std::string& line) { return std::find(debug.begin(), debug.end(), line) - debug.begin(); };
    EXPECT_LT(at("admob is not supported."), at("Fully Initialized."));
    EXPECT_LT(at("Fully Initialized."), at("Game Loaded successfully."));
    EXPECT_LT(at("Game Loaded successfully."), static_cast<long>(debug.size()));

    Lines expected{"IntersitialAdManager::receiveGameState : playing", "ShowAd Request. Ad Number:1",
                   "TrackingManager: AdCalled-admob", "TrackingManager: adFailed-admob",
                   "TrackingManager: adFailed-admob-not supported", "showing backup ad. provider count:0"};
    expected.insert(expected.end(), 100, "Network:admob has already failed.  Trying for another.");
    expected.push_back("no more backup ad providers.");
    EXPECT_EQ(mediation(), expected) << ::testing::PrintToString(mediation());
    EXPECT_EQ(messages.str(), "");
}

}  // namespace
}  // namespace wob::hostrun
