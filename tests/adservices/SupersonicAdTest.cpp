/*
 * Checks the Supersonic rewarded-video adapter against a fake extension: its set-up, the reports
 * that make it ready or not, and the outcome the game gets for a video. A usable adapter needs
 * three steps in order: creation with the extension installed, the arrival of the advertising id,
 * and a success report with an offer count above zero. Reports raised on the fake change the
 * adapter's readiness or its bCompleted flag, and the results are read from reward outcomes,
 * tracked events and debug lines.
 */
#include "adservices/SupersonicAd.h"
#include "tests/adservices/AdvertisingIdFixture.h"

namespace adservices::testing {
namespace {

class Supersonic : public AdvertisingIdFixture {
protected:
    // Leaves the adapter started but not ready, as no init report has come yet. The fake goes in
    // before create, which throws without it.
    std::shared_ptr<rt::FakeExtension> begin() {
        use({{"ssa", "applicationKey,SK-9;currencyType,gems"}});
        auto fake = vendor("ads.supersonic");
        adapter = AdNetworkBase::create<SupersonicAd>();
        advertisingId("ad-id-1");
        return fake;
    }
    // The code names the report and the level carries its payload, such as the offer count "3" or
    // an error text.
    void status(rt::FakeExtension& fake, const std::string& code, const std::string& level = "") {
        fake.raiseStatus(code, level);
        frames();
    }
    bool offered() { return adapter->isRewardedVideoAvailable("standard", "replace", "replace", "replace"); }
    // Starts a video that Supersonic has ready.
    void ready(rt::FakeExtension& fake) {
        status(fake, "onRVInitSuccess", "2");
        // Reading the outcomes also empties them, so nothing from set-up counts toward the test.
        outcomes();
    }

    std::shared_ptr<SupersonicAd> adapter;
};

TEST_F(Supersonic, SetUpInitialisesThenStartsWithTheKeyAndUserIdOnceTheIdCame) {
    use({{"ssa", "applicationKey,SK-9"}});
    auto fake = vendor("ads.supersonic");
    adapter = AdNetworkBase::create<SupersonicAd>();
    // The start call is held back at this point, because it needs the advertising id as its user
    // id.
    EXPECT_EQ(callsOf(*fake), (Lines{"initManager()"}));
    EXPECT_TRUE(wrote("Creating Supersonic Manager"));
    EXPECT_TRUE(wrote("Supersonic Manager(SK-9) - get the Ad Id"));
    advertisingId("ad-id-1");
    EXPECT_EQ(callsOf(*fake), (Lines{"initManager()", "startRewardedVideo(SK-9,ad-id-1)"}));
    EXPECT_EQ(adapter->userId, "ad-id-1");
    EXPECT_EQ(rewards->log, (Lines{"join supersonic"}));
}

// The user id is the device's identity: the debug output never shows it.
TEST_F(Supersonic, TheInitLineNamesTheUserIdOnlyAsTheDevice) {
    begin();
    EXPECT_TRUE(wrote("Supersonic Init - SK-9 / (device)"));
    for (const auto& line : debug) EXPECT_EQ(line.find("ad-id-1"), std::string::npos) << line;
}

TEST_F(Supersonic, AMissingExtensionFailsConstruction) {
    use({{"ssa", "applicationKey,SK-9"}});
    EXPECT_THROW(AdNetworkBase::create<SupersonicAd>(), std::exception);
    // An id that arrives after the failed construction must find no adapter that would still join
    // the rewards manager.
    advertisingId("ad-id-1");
    EXPECT_TRUE(rewards->log.empty());
}

TEST_F(Supersonic, InitReportsSetReadiness) {
    auto fake = begin();
    EXPECT_FALSE(offered());
    status(*fake, "onRVInitSuccess", "3");
    EXPECT_TRUE(offered());
    EXPECT_TRUE(trackedAndWritten("onOffersAvailable-supersonic"));
    EXPECT_TRUE(wrote("offerCount-3"));

    // The same report takes readiness away when its count is 0, and no count line is written then.
    status(*fake, "onRVInitSuccess", "0");
    EXPECT_FALSE(offered());
    EXPECT_TRUE(trackedAndWritten("onNoOffersAvailable-supersonic"));
    EXPECT_FALSE(wrote("offerCount-0"));

    // Readiness is raised again before each negative report, so the refusal that follows can come
    // from that report alone.
    status(*fake, "onRVInitSuccess", "3");
    status(*fake, "onRVNoMoreOffers");
    EXPECT_FALSE(offered());

    status(*fake, "onRVInitSuccess", "3");
    status(*fake, "onRVInitFail", "no connection");
    EXPECT_FALSE(offered());
    EXPECT_TRUE(trackedAndWritten("onError-supersonic"));
    EXPECT_TRUE(trackedAndWritten("errorDetails-no connection"));
    EXPECT_TRUE(outcomes().empty());
}

TEST_F(Supersonic, ACreditThenItsCloseSucceedsOnceAndACloseAloneFails) {
    auto fake = begin();
    ready(*fake);
    adapter->showRewardedVideo();
    EXPECT_TRUE(wasTracked("showingRewardVideo-supersonic"));
    EXPECT_EQ(fake->callsOf("showRewardedVideo").size(), 1u);
    status(*fake, "onRVAdCredited", "10 gems");
    EXPECT_TRUE(wasTracked("rewardComplete-supersonic"));
    EXPECT_TRUE(wrote("rewardComplete-supersonic (10 gems)"));
    status(*fake, "onRVDidClose");
    EXPECT_EQ(outcomes(), (Lines{"success"}));
    // Success already went out with the credit; the close only lowers the flag and adds no second
    // outcome.
    EXPECT_FALSE(adapter->bCompleted);

    adapter->showRewardedVideo();
    status(*fake, "onRVDidClose");
    EXPECT_EQ(outcomes(), (Lines{"fail"}));
    EXPECT_TRUE(trackedAndWritten("rewardFail-supersonic"));
}

TEST_F(Supersonic, ACreditWhoseCloseWasLostDoesNotSwallowTheNextVideosFailure) {
    auto fake = begin();
    ready(*fake);
    adapter->showRewardedVideo();
    status(*fake, "onRVAdCredited", "10 gems");
    EXPECT_EQ(outcomes(), (Lines{"success"}));
    // No close came; the next video closes without a credit.
    adapter->showRewardedVideo();
    // The new show lowers the flag that the lost close left up. Were it still up, the next close
    // would pass for that of a credited video and the game would hear of no failure.
    EXPECT_FALSE(adapter->bCompleted);
    status(*fake, "onRVDidClose");
    EXPECT_EQ(outcomes(), (Lines{"fail"}));
}

TEST_F(Supersonic, AShowWhileNotReadyTracksTheAttemptThenFails) {
    auto fake = begin();
    adapter->showRewardedVideo();
    EXPECT_TRUE(trackedAndWritten("showAttemptFail-supersonic"));
    EXPECT_EQ(outcomes(), (Lines{"fail"}));
    EXPECT_TRUE(fake->callsOf("showRewardedVideo").empty());
    EXPECT_FALSE(wasTracked("showingRewardVideo-supersonic"));
}

TEST_F(Supersonic, AFailingShowCallFails) {
    auto fake = begin();
    ready(*fake);
    // The adapter is ready here, so the failure comes from the extension call and not from the
    // readiness test. The game still gets exactly one outcome.
    fake->fail("showRewardedVideo", "gone");
    adapter->showRewardedVideo();
    EXPECT_EQ(outcomes(), (Lines{"fail"}));
}

}  // namespace
}  // namespace adservices::testing
