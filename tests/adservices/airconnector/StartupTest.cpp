/*
 * Starts the wrapper with and without the connector extension installed, then checks which advert
 * managers sit in the QVGameWrapper statics and what the game hears from them. A test that wants
 * the extension installs its fake and scripts the answers before startAndFinish, and binds the
 * recording game only afterwards. Events raised on the fake and calls made on the wrapper API both
 * end up as strings in the fixture's one message list.
 */
#include <memory>

#include "adservices/airconnector/InterstitialAdManagerPlexar.h"
#include "adservices/airconnector/NullAdManagers.h"
#include "adservices/airconnector/Plexar.h"
#include "adservices/airconnector/RewardAdManagerPlexar.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/WrapperAPI.h"
#include "tests/adservices/RecordingGame.h"
#include "tests/qvgamewrapper/startup/StartupFixture.h"

namespace qvgamewrapper::testing {
namespace {

using namespace adservices::airconnector;

class ConnectorStartup : public StartupFixture {
protected:
    // The game the controller's host is bound to: records every message it is sent.
    void bindRecordingGame() {
        // The controller is dereferenced next, so call this only after startAndFinish.
        ASSERT_TRUE(QVGameWrapper::appController);
        adservices::testing::bindRecordingGame(*QVGameWrapper::appController,
                                               [this](const std::string& message) { messages.push_back(message); });
    }
    // Gives the names in call order and drops the arguments. It dereferences connector, so it is
    // only for tests that have created one.
    std::vector<std::string> connectorCalls() const {
        std::vector<std::string> names;
        for (const auto& call : connector->calls()) names.push_back(call.name);
        return names;
    }
    // Stays null in a test that runs without the extension.
    std::shared_ptr<rt::FakeExtension> connector;
    std::vector<std::string> messages;
};

TEST_F(ConnectorStartup, WithVnxTheConnectorsManagersAreMadeInterstitialFirst) {
    connector = rt::FakeExtension::create();
    connector->install(Plexar::EXTENSION_ID);
    // The readiness report the set-up causes reaches the manager; the interstitial reports reach
    // the interstitial manager that was in the static when the rewarded-video manager was made.
    connector->answer("rewardedAdSetupComplete", [this](const rt::ValueList&) {
        // Raised from inside the answer, so the report arrives while the set-up call is still in
        // progress. The availability check further down depends on it.
        connector->raiseStatus("onSuccessRewardedAdReady", "");
        return rt::Value();
    });
    startAndFinish(text("vnx", "includeSuccess,true;successTitle,T") + text("ctx", "googleplay") +
                   text("adm", "ca-1"));
    EXPECT_TRUE(std::dynamic_pointer_cast<InterstitialAdManagerPlexar>(QVGameWrapper::interstitialAdManager));
    auto reward = std::dynamic_pointer_cast<RewardAdManagerPlexar>(QVGameWrapper::rewardAdManager);
    ASSERT_TRUE(reward);
    // The whole list is compared, so an extra, missing or reordered call to the extension fails
    // the test.
    EXPECT_EQ(connectorCalls(),
              (std::vector<std::string>{"initialize", "setSuccessAdsAutoMode", "rewardedAdSetupComplete"}));
    EXPECT_FALSE(logged("debug Error initializing ad managers!!"));
    // A configured adapter is still made; it registers to no effect.
    EXPECT_TRUE(logged("debug Created Ad Provider:admob"));
    EXPECT_TRUE(reward->isRewardedVideoAvailable("achievement", "T", "replace", "replace"));

    bindRecordingGame();
    connector->raiseStatus("onInterstitialAdDismissed", "");
    // The message is looked for only after one frame has run.
    loop.runFrame();
    EXPECT_EQ(messages, std::vector<std::string>{"interstitialDismissed"});
}

TEST_F(ConnectorStartup, WithoutTheConnectorTheGuardWritesTwoLinesAndFailingManagersAnswer) {
    startAndFinish(text("vnx", "includeSuccess,true") + text("ctx", "googleplay"));
    const auto lines = callsStartingWith("debug ");
    auto at = std::find(lines.begin(), lines.end(), "InterstitialAdManagerPlexar:: constructor");
    ASSERT_NE(at, lines.end());
    // at[1] and at[2] are read below, so the constructor line and at least two more must remain.
    ASSERT_GE(lines.end() - at, 3);
    EXPECT_EQ(at[1], "Error initializing ad managers!!");
    EXPECT_EQ(at[2], "The connector extension com.vnx.airconnector is not installed");
    EXPECT_TRUE(std::dynamic_pointer_cast<NullInterstitialAdManager>(QVGameWrapper::interstitialAdManager));
    EXPECT_TRUE(std::dynamic_pointer_cast<NullRewardAdManager>(QVGameWrapper::rewardAdManager));

    // The game host's members reach them: states pass, requests fail.
    bindRecordingGame();
    WrapperAPI& api = QVGameWrapper::appController->gameWrapper().wrapperAPI();
    api.reportGameState("playing");
    api.showAdvertisement("level_end");
    EXPECT_FALSE(api.isRewardedVideoAvailable("achievement"));
    api.requestRewardedVideo();
    // Four calls leave two messages: the state report and the availability query add none, while
    // the two requests add one failure each, in the order they were made and without a frame being
    // run.
    EXPECT_EQ(messages, (std::vector<std::string>{"interstitialFailed", "rewardVideoFail"}));
}

}  // namespace
}  // namespace qvgamewrapper::testing
