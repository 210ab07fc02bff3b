/*
 * Drives the Vungle adapter against a fake "ads.vungle" extension and checks what it calls, which
 * managers it joins and which outcomes it gives. begin() puts the settings and the fake's answers
 * in place before it starts the adapter; a case then asks for a video or an interstitial and
 * raises "adViewed" through viewed(). That one status serves both kinds of ad, so the cases also
 * watch showingRewardedVideo, which is up while a rewarded video's report is awaited.
 */
#include <ostream>

#include "adservices/VungleAd.h"
#include "tests/adservices/RewardedAdapterFixture.h"

namespace adservices::testing {
namespace {

class Vungle : public RewardedAdapterFixture {
protected:
    std::shared_ptr<rt::FakeExtension> begin(bool adAvailable = true) {
        use({{"vun", "VUN-APP-9"}});
        auto fake = vendor("ads.vungle");
        fake->answer("isSupported", rt::Value(true));
        // The lambda reads the member at each query, so a case can change `available` after
        // begin() and the adapter's next question gets the new answer.
        fake->answer("isAdAvailable", [this](const rt::ValueList&) { return rt::Value(available); });
        available = adAvailable;
        adapter = start<VungleAd>();
        return fake;
    }
    void viewed(rt::FakeExtension& fake, const std::string& report) {
        fake.raiseStatus("adViewed", report);
        frames();
    }

    bool available = true;
    std::shared_ptr<VungleAd> adapter;
};

TEST_F(Vungle, SupportedItIsCreatedWithItsAppIdAndJoinsBothManagersInterstitialFirst) {
    // 99 is no count this case can produce, so if the join callback never ran, the check for 1
    // below would fail.
    size_t interstitialsAtJoin = 99;
    // Counts the interstitial providers at the moment the adapter joins the rewarded side: 1 means
    // it had already joined the interstitial manager, 0 would mean the opposite order.
    rewards->onJoin = [&] { interstitialsAtJoin = manager ? manager->adProviders().size() : 0; };
    auto fake = begin();
    ASSERT_EQ(fake->callsOf("create").size(), 1u);
    const rt::Value ids = fake->callsOf("create")[0].args.at(0);
    ASSERT_TRUE(ids.list());
    ASSERT_EQ(ids.list()->size(), 1u);
    EXPECT_EQ(ids.list()->at(0).toText(), "VUN-APP-9");
    EXPECT_EQ(callsOf(*fake), (Lines{"isSupported()", "create(VUN-APP-9)", "allowBackButtonInIncentivized(true)"}));
    ASSERT_EQ(manager->adProviders().size(), 1u);
    EXPECT_EQ(manager->adProviders()[0]->networkName, "vungle");
    EXPECT_EQ(rewards->log, (Lines{"join vungle"}));
    EXPECT_EQ(interstitialsAtJoin, 1u);
    EXPECT_TRUE(adapter->supportsRewardedVideo);
}

TEST_F(Vungle, WithoutSupportOrWithoutItsExtensionNothingJoins) {
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "reports no support" : "not installed");
        use({{"vun", "VUN-APP-9"}});
        std::shared_ptr<rt::FakeExtension> fake;
        if (installed) {
            fake = vendor("ads.vungle");
            fake->answer("isSupported", rt::Value(false));
        }
        rewards->log.clear();
        auto made = start<VungleAd>();
        EXPECT_TRUE(manager->adProviders().empty());
        EXPECT_TRUE(rewards->log.empty());
        EXPECT_TRUE(wrote("Vungle is not supported."));
        if (fake) {
            // After a refusal the adapter must stop: no create() may follow the question.
            EXPECT_EQ(callsOf(*fake), (Lines{"isSupported()"}));
        }
        // The first round's fake has to go, or the "not installed" round would still find an
        // extension.
        rt::ExtensionRegistry::instance().clear();
    }
}

struct RatioRow {
    const char* report;  // seconds watched, video length
    const char* outcome;
};
// GoogleTest finds this by argument-dependent lookup and prints the report text for a failing row
// instead of the struct's raw bytes.
void PrintTo(const RatioRow& row, std::ostream* os) { *os << row.report; }

class VungleRatio : public Vungle, public ::testing::WithParamInterface<RatioRow> {};

// More than nine tenths watched earns the reward; exactly nine tenths does not.
TEST_P(VungleRatio, TheWatchedShareDecidesTheOutcome) {
    auto fake = begin();
    adapter->showRewardedVideo();
    EXPECT_EQ(callsOf(*fake).back(), "displayIncentivizedAd(,true)");
    EXPECT_TRUE(adapter->showingRewardedVideo);
    viewed(*fake, GetParam().report);
    EXPECT_EQ(outcomes(), (Lines{GetParam().outcome}));
    EXPECT_FALSE(adapter->showingRewardedVideo);
    // The video's one report is spent: a second one is an interstitial's.
    viewed(*fake, GetParam().report);
    // outcomes() has to hand over only what came since its last call, or the first outcome would
    // still be listed here.
    EXPECT_TRUE(outcomes().empty());
}

// 29/30 is about 0.97 and passes, while 27/30 is exactly 0.9 and fails. The zero lengths agree
// with floating-point division: 0/0 is not a number and passes no comparison, 5/0 is infinite and
// passes.
INSTANTIATE_TEST_SUITE_P(Shares, VungleRatio,
                         ::testing::Values(RatioRow{"29,30", "success"}, RatioRow{"27,30", "fail"},
                                           RatioRow{"0,0", "fail"}, RatioRow{"5,0", "success"},
                                           RatioRow{"30,30", "success"}, RatioRow{"3,30", "fail"}));

TEST_F(Vungle, AnInterstitialsViewReportGivesNoOutcome) {
    auto fake = begin();
    request("menu");
    EXPECT_EQ(fake->callsOf("displayAd").size(), 1u);
    EXPECT_TRUE(wrote("Showing ad in location:menu using provider:vungle"));
    // A fully watched report would earn "success" after a rewarded video, so an empty result shows
    // that the kind of ad decides, not the share.
    viewed(*fake, "30,30");
    EXPECT_TRUE(outcomes().empty());
}

TEST_F(Vungle, AnInterstitialShownDuringARewardedVideoClearsItsFlag) {
    auto fake = begin();
    adapter->showRewardedVideo();
    request("menu");
    // The interstitial takes over the next view report, so the full "30,30" below earns nothing
    // although a rewarded video was asked for first.
    EXPECT_FALSE(adapter->showingRewardedVideo);
    viewed(*fake, "30,30");
    EXPECT_TRUE(outcomes().empty());
}

TEST_F(Vungle, WithNoAdARewardedRequestFailsAtOnceAndAnInterstitialBacksUp) {
    auto fake = begin(false);
    EXPECT_FALSE(adapter->isRewardedVideoAvailable("achievement", "replace", "replace", "replace"));
    adapter->showRewardedVideo();
    EXPECT_EQ(outcomes(), (Lines{"fail"}));
    EXPECT_FALSE(adapter->showingRewardedVideo);
    // The failure comes from the availability answer alone; the display call is not even tried.
    EXPECT_TRUE(fake->callsOf("displayIncentivizedAd").empty());

    request("menu");
    EXPECT_TRUE(fake->callsOf("displayAd").empty());
    EXPECT_EQ(count("showing backup ad. provider count:0"), 1u);

    // Availability is asked afresh each time: the earlier refusal must not be remembered.
    available = true;
    EXPECT_TRUE(adapter->isRewardedVideoAvailable("help", "replace", "replace", "replace"));
}

TEST_F(Vungle, AFailingDisplayCountsAsNothingToShow) {
    auto fake = begin();
    // The fake still reports an ad as available, so both requests get as far as the display call
    // and the failure comes from there.
    fake->fail("displayIncentivizedAd", "gone");
    fake->fail("displayAd", "gone");
    adapter->showRewardedVideo();
    EXPECT_EQ(outcomes(), (Lines{"fail"}));
    EXPECT_FALSE(adapter->showingRewardedVideo);
    request("menu");
    EXPECT_EQ(count("showing backup ad. provider count:0"), 1u);
}

}  // namespace
}  // namespace adservices::testing
