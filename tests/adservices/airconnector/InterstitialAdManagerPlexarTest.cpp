/*
 * Checks the interstitial manager that works through the Plexar connector: requests go out as
 * extension calls, and answers come back as status reports that become game messages. start()
 * forgets the traffic of its own set-up, so the expected lists hold only what a case caused.
 */
#include <stdexcept>

#include "tests/adservices/airconnector/ManagersFixture.h"

namespace adservices::airconnector::testing {
namespace {

using InterstitialAdManagerPlexarTest = ManagersFixture;

TEST_F(InterstitialAdManagerPlexarTest, EveryRequestReachesTheConnectorAndNothingElseDoes) {
    start();
    interstitial->showAd("level_end");
    interstitial->receiveGameState("playing");
    interstitial->showAd("", true);
    interstitial->gameEnd();
    interstitial->receiveGameState("game_end");
    interstitial->includeAdProvider(nullptr);
    interstitial->showBackupAd();
    interstitial->showAd("main_menu", false);
    interstitial->showAd("main_menu", false);
    // Four of the nine calls are showAd(). Neither the location nor the flag reaches the
    // connector, and the repeated "main_menu" is sent again, not merged.
    EXPECT_EQ(callsMade(), Lines(4, "showInterstitialAd()"));
    EXPECT_EQ(ownDebug(), Lines(4, "InterstitialAdManagerPlexar:: showAd"));
    EXPECT_TRUE(messages.empty());  // the connector answers later, by its reports
}

TEST_F(InterstitialAdManagerPlexarTest, EachConnectorOutcomeSendsTheGameOneMessage) {
    start();
    report("onInterstitialAdsAvailable");
    // Availability alone is no outcome, so the game hears nothing yet.
    EXPECT_TRUE(messages.empty());
    report("onInterstitialAdDismissed");
    EXPECT_EQ(messages, Lines{"interstitialDismissed"});
    report("onInterstitialAdFailed");
    EXPECT_EQ(messages, (Lines{"interstitialDismissed", "interstitialFailed"}));
    EXPECT_EQ(ownDebug(), (Lines{"InterstitialAdManagerPlexar:: onInterstitialAdDismissed",
                                 "InterstitialAdManagerPlexar:: onInterstitialAdFailed"}));
    EXPECT_TRUE(callsMade().empty());
}

TEST_F(InterstitialAdManagerPlexarTest, WithoutTheConnectorThereIsNoManager) {
    // The fake is not installed until connector() runs, so construction fails here, after its
    // debug line is written.
    EXPECT_THROW(InterstitialAdManagerPlexar(), std::exception);
    EXPECT_EQ(ownDebug(), Lines{"InterstitialAdManagerPlexar:: constructor"});
    connector();
    // The failed attempt must leave nothing behind that would block this one.
    InterstitialAdManagerPlexar made;  // the connector is tried again
    EXPECT_EQ(callsMade(), Lines{"initialize()"});
}

}  // namespace
}  // namespace adservices::airconnector::testing
