// The test reward adapter in front of the rewarded-video manager, and its start-up row.
#include <gtest/gtest.h>

#include "adservices/InterstitialAdManager.h"
#include "adservices/RewardAdManager.h"
#include "adservices/TestRewardVideoAd.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/overlays/OverlayManager.h"
#include "tests/adservices/RewardFixture.h"
#include "tests/qvgamewrapper/startup/StartupFixture.h"

namespace adservices::testing {
namespace {

// The overlay and action managers keep static state, so both are reset before and after each test:
// first to drop what earlier tests left, then to keep overlays and verbs registered here from
// reaching later ones.
class TestRewardVideoAdTest : public RewardFixture {
protected:
    TestRewardVideoAdTest() {
        qvgamewrapper::overlays::OverlayManager::resetForTesting();
        qvgamewrapper::assets::ActionManager::resetForTesting();
    }
    ~TestRewardVideoAdTest() override {
        qvgamewrapper::overlays::OverlayManager::resetForTesting();
        qvgamewrapper::assets::ActionManager::resetForTesting();
    }
};

TEST_F(TestRewardVideoAdTest, AlwaysAvailableAndTriedLast) {
    makeRewards();
    // Drops whatever making the manager wrote, so the exact comparison below sees the adapter's
    // two lines alone.
    debug.clear();
    // The manager has to exist by now, because creating the adapter is what puts it into the
    // manager's list.
    auto test = AdNetworkBase::create<TestRewardVideoAd>();
    EXPECT_EQ(debug, (Lines{"Created Ad Provider:testRewardVideoAd", "Created Test Reward Video Ad"}));
    EXPECT_TRUE(test->supportsRewardedVideo);
    EXPECT_FALSE(test->includesRewardUI());
    EXPECT_EQ(rewards->adProviders(), (std::vector<std::shared_ptr<AdNetworkBase>>{test}));

    for (const char* type : {"achievement", "help", "standard", "replace", "anything"}) {
        EXPECT_TRUE(ask(type, "", "", "")) << type;
        EXPECT_EQ(rewards->rewardedVideoProvider(), test);
    }
    // A ready network listed before it wins; one that is not ready leaves it to the test adapter.
    auto mediabrix = addReward("mediabrix");
    // mediabrix joined after the test adapter and still wins, so the order of joining does not
    // decide.
    EXPECT_TRUE(ask());
    EXPECT_EQ(rewards->rewardedVideoProvider(), mediabrix);
    mediabrix->ready = false;
    EXPECT_TRUE(ask());
    EXPECT_EQ(rewards->rewardedVideoProvider(), test);
}

TEST_F(TestRewardVideoAdTest, WithoutATestOverlayTheOptInWaitsForTheCancel) {
    makeRewards();
    AdNetworkBase::create<TestRewardVideoAd>();
    ask("achievement");
    rewards->requestRewardedVideo();
    ASSERT_TRUE(onStage(rewards->optInOverlay()));
    debug.clear();
    // Claiming makes the adapter look for an overlay at its own location. None is there, so no
    // button can report an outcome and the opt-in stays up.
    click(rewards->optInOverlay(), "btn_claimReward");
    EXPECT_EQ(count("Check overlay with location of:rewardedVideoTesting"), 1u);
    EXPECT_TRUE(onStage(rewards->optInOverlay()));
    // Lets the delay pass after which a result overlay would close; the silence shows that
    // claiming alone sends the game nothing.
    advance(RewardAdManager::kCloseDelayMs);
    EXPECT_TRUE(takeMessages().empty());
    click(rewards->optInOverlay(), "btn_cancel");
    EXPECT_FALSE(onStage(rewards->optInOverlay()));
    // The game is told of a plain failure, while the tracking keeps the cancel apart from a video
    // that failed.
    EXPECT_EQ(takeMessages(), Lines{"rewardVideoFail"});
    EXPECT_EQ(takeTracked().back(), "rewardStats-userCancel-testRewardVideoAd");
}

// The test overlay's buttons run these verbs; they report to the manager as a network would.
TEST_F(TestRewardVideoAdTest, TheOverlayVerbsReportTheOutcome) {
    makeRewards();
    AdNetworkBase::create<TestRewardVideoAd>();
    qvgamewrapper::overlays::OverlayManager::checkOverlaysWithGameLocation("main_menu");  // registers the verbs
    // The third element is a pointer to a member function, which lets one loop body look at the
    // success overlay for the first verb and the failure overlay for the second.
    for (const auto& [verb, message, overlay] :
         {std::tuple{"rewardedVideoSuccess", "rewardVideoComplete", &RewardAdManager::rewardSuccessOverlay},
          std::tuple{"rewardedVideoFail", "rewardVideoFail", &RewardAdManager::rewardFailureOverlay}}) {
        SCOPED_TRACE(verb);
        // Asking picks the provider for the request that follows, so it is repeated for each verb.
        ask();
        rewards->requestRewardedVideo();
        click(rewards->optInOverlay(), "btn_claimReward");
        qvgamewrapper::assets::ActionManager::doAction(verb);
        EXPECT_FALSE(onStage(rewards->optInOverlay()));
        EXPECT_EQ(takeMessages(), Lines{message});
        // The outcome swaps the opt-in for a result overlay, which leaves by itself once
        // kCloseDelayMs has passed.
        EXPECT_TRUE(onStage(((*rewards).*overlay)()));
        advance(RewardAdManager::kCloseDelayMs);
        EXPECT_FALSE(onStage(((*rewards).*overlay)()));
    }
}

}  // namespace
}  // namespace adservices::testing

namespace qvgamewrapper::testing {
namespace {

class RewardStartup : public StartupFixture {};

TEST_F(RewardStartup, MakesTheRewardedVideoManagerAndTheTestRewardRow) {
    startAndFinish(text("trv", "1"));
    // The cast is needed to reach adProviders and gives null if start-up put no such manager
    // there, so the test stops at the assertion before using it.
    auto rewards = std::dynamic_pointer_cast<adservices::RewardAdManager>(QVGameWrapper::rewardAdManager);
    ASSERT_TRUE(rewards);
    ASSERT_EQ(rewards->adProviders().size(), 1u);
    EXPECT_EQ(rewards->adProviders()[0]->networkName, "testRewardVideoAd");
    EXPECT_TRUE(logged("debug Reward Ad Manager Created"));
    EXPECT_TRUE(logged("debug Created Test Reward Video Ad"));
    EXPECT_FALSE(logged("debug Error setting up testRewardVideoManager"));
    // Every query of the game is answered yes.
    EXPECT_TRUE(QVGameWrapper::rewardAdManager->isRewardedVideoAvailable("help", "replace", "replace", "replace"));

    // The trv row joins the reward manager only; the interstitial manager is made beside it and
    // its list stays empty.
    auto interstitials = std::dynamic_pointer_cast<adservices::InterstitialAdManager>(QVGameWrapper::interstitialAdManager);
    ASSERT_TRUE(interstitials);
    EXPECT_TRUE(interstitials->adProviders().empty());
}

}  // namespace
}  // namespace qvgamewrapper::testing
