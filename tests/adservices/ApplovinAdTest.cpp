/*
 * Drives the AppLovin adapter through a scripted vendor extension and checks its interstitial and
 * its rewarded side. Apart from the missing-extension test, each test builds the adapter with
 * begin() and then feeds it vendor reports through status(). Both status() and request() clear the
 * debug lines first, so a check on lines covers only what came after the latest of them, while the
 * vendor's recorded calls and the tracked events add up over the whole test.
 */
#include <ostream>

#include "adservices/ApplovinAd.h"
#include "tests/adservices/RewardedAdapterFixture.h"

namespace adservices::testing {
namespace {

const char* const kSdkKey = "Xw3LkQ9zRt7bN2mPv8JhYd4sFc6GnA1eKu5WqTo0iBlZyMxSgVrHjEpUaOfDnCkLtIb7Pe3Rw9QmVs2XyN4Ja6";

class Applovin : public RewardedAdapterFixture {
protected:
    std::shared_ptr<rt::FakeExtension> begin() {
        use({{"lov", kSdkKey}});
        auto fake = vendor("ads.applovin");
        // start() makes the manager before the adapter, which registers with it during
        // construction, and the reply "{}" then sends requests to this adapter.
        adapter = start<ApplovinAd>();
        return fake;
    }
    void status(rt::FakeExtension& fake, const std::string& code, const std::string& level) {
        debug.clear();
        fake.raiseStatus(code, level);
        // The adapter sees the report only once frames have run, so checks made before this would
        // look too early.
        frames();
    }
    // Every request the adapter put to the interstitial manager, answered or not.
    size_t backupAsks() const {
        size_t n = 0;
        // The prefix has no full stop, unlike the one in backups(), so it also matches "showing
        // backup ad: no ad was requested yet", the line for an ask that had nothing to back up.
        for (const auto& line : debug) n += line.rfind("showing backup ad", 0) == 0;
        return n;
    }
    size_t availabilityTracked() const {
        return std::count(tracked->events.begin(), tracked->events.end(), "isRewardVideoAvailable-applovin");
    }
    bool available() { return adapter->isRewardedVideoAvailable("achievement", "replace", "replace", "replace"); }

    std::shared_ptr<ApplovinAd> adapter;
};

TEST_F(Applovin, ConstructionSetsTheKeyUpPreloadsAndJoinsInterstitialsFirst) {
    // A value no real count gives here: if the join callback never ran, 99 would remain and the
    // check for 1 would fail.
    size_t interstitialsAtJoin = 99;
    // Samples the manager at the moment of the rewarded join; a count of 1 means the adapter was
    // already registered for interstitials by then.
    rewards->onJoin = [&] { interstitialsAtJoin = manager ? manager->adProviders().size() : 0; };
    auto fake = begin();
    EXPECT_EQ(callsOf(*fake), (Lines{"setSdkKey(" + std::string(kSdkKey) + ")", "setVerboseLogging(true)", "initialize()",
                                     "preloadRewarded()"}));
    ASSERT_EQ(manager->adProviders().size(), 1u);
    EXPECT_EQ(manager->adProviders()[0]->networkName, "applovin");
    EXPECT_EQ(rewards->log, (Lines{"join applovin"}));
    EXPECT_EQ(interstitialsAtJoin, 1u);
    EXPECT_TRUE(adapter->supportsRewardedVideo);
    EXPECT_FALSE(adapter->rewardVideoAvailable);
    EXPECT_FALSE(adapter->adRequested);
}

TEST_F(Applovin, AMissingExtensionFailsConstructionAndNothingJoins) {
    use({{"lov", kSdkKey}});
    server.reply("{}");
    makeManager();
    // The steps of start() are written out because creation has to sit inside EXPECT_THROW, with
    // the manager already there to show that no half-built adapter stays registered.
    EXPECT_THROW(AdNetworkBase::create<ApplovinAd>(), std::exception);
    settle();
    EXPECT_TRUE(manager->adProviders().empty());
    EXPECT_TRUE(rewards->log.empty());
}

TEST_F(Applovin, EveryAvailabilityCheckIsTrackedAndFollowsTheRewardedPreload) {
    auto fake = begin();
    EXPECT_FALSE(available());
    status(*fake, "loadSucceeded", "interstitial");
    EXPECT_FALSE(available());
    status(*fake, "loadSucceeded", "rewarded");
    EXPECT_TRUE(available());
    EXPECT_TRUE(wrote("AppLovin isRewardVideoAvailable:true"));
    // Interstitial requests leave the preloaded video alone; showing it spends it.
    request("menu");
    EXPECT_TRUE(available());
    adapter->showRewardedVideo();
    EXPECT_EQ(fake->callsOf("showRewarded").size(), 1u);
    EXPECT_FALSE(available());
    // One event for each available() call above, whatever it returned: false, false, true, true,
    // false.
    EXPECT_EQ(availabilityTracked(), 5u);
}

struct RewardRow {
    const char* report;  // description, error code
    const char* line;    // "" for none
    const char* outcome;
    // An accepted reward gives 2, construction plus one reload; the other reports leave it at 1.
    size_t preloads;  // in all, the one at construction included
};
void PrintTo(const RewardRow& row, std::ostream* os) { *os << row.report; }

class ApplovinReward : public Applovin, public ::testing::WithParamInterface<RewardRow> {};

TEST_P(ApplovinReward, EachReportHasItsLineAndOutcomeAndOnlyAcceptancePreloadsAgain) {
    auto fake = begin();
    // The video is loaded and shown first, so the report arrives for a show that has been started.
    status(*fake, "loadSucceeded", "rewarded");
    adapter->showRewardedVideo();
    status(*fake, "rewardReport", GetParam().report);
    EXPECT_EQ(outcomes(), (Lines{GetParam().outcome}));
    // Failure lines are collected by prefix rather than looked up with wrote(), so an extra or
    // different failure line also fails the test. An empty expected line means that there must be
    // none.
    Lines failures;
    for (const auto& line : debug)
        if (line.rfind("AppLovin Ad Failed", 0) == 0) failures.push_back(line);
    EXPECT_EQ(failures, *GetParam().line ? Lines{GetParam().line} : Lines{});
    EXPECT_EQ(fake->callsOf("preloadRewarded").size(), GetParam().preloads);
    // The outcome names no backup either.
    EXPECT_EQ(backupAsks(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ApplovinReward,
    ::testing::Values(RewardRow{"ACCEPTED,0", "", "success", 2},
                      RewardRow{"QUOTA_EXCEEDED,0", "AppLovin Ad Failed, over quota", "fail", 1},
                      RewardRow{"REJECTED,0", "AppLovin Ad Failed, reward rejected by server", "fail", 1},
                      RewardRow{"DECLINED_TO_VIEW,0", "AppLovin Ad Failed, user declined", "fail", 1},
                      RewardRow{"NETWORK_TIMEOUT,-500", "AppLovin Ad Failed, with error:-500", "fail", 1}));

TEST_F(Applovin, ADeclinedVideoLeavesNoneAvailableForTheRestOfTheRun) {
    auto fake = begin();
    status(*fake, "loadSucceeded", "rewarded");
    adapter->showRewardedVideo();
    status(*fake, "rewardReport", "DECLINED_TO_VIEW,0");
    // Showing spent the loaded video and a declined report starts no new preload, so nothing can
    // become available again.
    EXPECT_FALSE(available());
    EXPECT_EQ(fake->callsOf("preloadRewarded").size(), 1u);
}

TEST_F(Applovin, NoFillAndOtherLoadFailuresHaveTheirLines) {
    auto fake = begin();
    status(*fake, "loadFailed", "interstitial,204");
    EXPECT_TRUE(wrote("AppLovin Ad Failed, no fill."));
    // Codes other than 204 appear in the line themselves, here as "-102".
    status(*fake, "loadFailed", "rewarded,-102");
    EXPECT_TRUE(wrote("AppLovin Ad Failed, for someting else:-102"));
    // Holds because status() dropped the line of the earlier report, so this looks at the second
    // failure alone.
    EXPECT_FALSE(wrote("AppLovin Ad Failed, no fill."));
}

TEST_F(Applovin, OnlyInterstitialLoadFailuresAfterTheFirstRequestAskForABackup) {
    auto fake = begin();
    status(*fake, "loadFailed", "interstitial,204");
    status(*fake, "loadFailed", "rewarded,204");
    EXPECT_EQ(backupAsks(), 0u);

    request("level_end");
    // The request raises this flag, and from then on an interstitial load failure leads to a
    // backup.
    EXPECT_TRUE(adapter->adRequested);
    EXPECT_EQ(fake->callsOf("loadAndShowInterstitial").size(), 1u);
    EXPECT_TRUE(wrote("Showing ad in location:level_end using provider:applovin"));
    status(*fake, "loadFailed", "interstitial,-1009");
    EXPECT_EQ(backupAsks(), 1u);
    // A rewarded preload failing later brings up no interstitial nobody asked for.
    status(*fake, "loadFailed", "rewarded,204");
    EXPECT_EQ(backupAsks(), 0u);
    // The flag stays up: a later interstitial failure still backs up.
    status(*fake, "loadFailed", "interstitial,204");
    EXPECT_EQ(backupAsks(), 1u);
}

TEST_F(Applovin, AFailingVendorCallAtShowCountsAsNothingToShow) {
    auto fake = begin();
    fake->fail("loadAndShowInterstitial", "gone");
    fake->fail("showRewarded", "gone");
    request("menu");
    // The failed call is answered within the request itself, with no status report or frame
    // needed, and asks for exactly one backup.
    EXPECT_EQ(count("showing backup ad. provider count:0"), 1u);
    adapter->showRewardedVideo();
    EXPECT_EQ(outcomes(), (Lines{"fail"}));
}

}  // namespace
}  // namespace adservices::testing
