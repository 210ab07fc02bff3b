/*
 * Drives the AdColony adapter against a fake vendor extension and checks the calls it makes, the
 * lines it writes and the outcomes it reports. Each test sets the configuration, starts the
 * adapter and then asks for availability, shows a video or raises a status. The cases run from a
 * supported vendor through an unsupported and a missing one to calls that fail.
 */
#include <ostream>

#include "adservices/AdColonyAd.h"
#include "tests/adservices/RewardedAdapterFixture.h"

namespace adservices::testing {
namespace {

class AdColony : public RewardedAdapterFixture {
protected:
    std::shared_ptr<rt::FakeExtension> begin(bool supported = true) {
        use({{"adc", "appID,app-77;rewardZone,vz-3"}});
        auto fake = vendor("ads.adcolony");
        // The answers are set before the adapter starts, because starting it already calls
        // isSupported, and configure follows only when that is true.
        fake->answer("isSupported", rt::Value(supported));
        // The function reads the member at call time, so a test can change availability after the
        // adapter has started.
        fake->answer("isV4VCAvailable", [this](const rt::ValueList&) { return rt::Value(available); });
        adapter = start<AdColonyAd>();
        return fake;
    }
    bool offered() { return adapter->isRewardedVideoAvailable("achievement", "replace", "replace", "replace"); }

    bool available = true;
    std::shared_ptr<AdColonyAd> adapter;
};

TEST_F(AdColony, SupportedItConfiguresWithItsAppIdAndZoneAndJoinsTheRewardsOnly) {
    auto fake = begin();
    EXPECT_EQ(callsOf(*fake), (Lines{"isSupported()", "configure(1.0,app-77,vz-3)"}));
    EXPECT_TRUE(wrote("Creating AdColony Manager"));
    EXPECT_TRUE(wrote("Adcolony Configure complete.  Using appID:app-77 and zoneID:vz-3"));
    EXPECT_EQ(rewards->log, (Lines{"join adcolony"}));
    EXPECT_TRUE(manager->adProviders().empty());
    EXPECT_TRUE(adapter->supportsRewardedVideo);

    EXPECT_TRUE(offered());
    EXPECT_EQ(fake->callsOf("isV4VCAvailable").back().args.at(0).toText(), "vz-3");
    EXPECT_TRUE(wrote("AdColony isRewardVideoAvailable:true"));
    adapter->showRewardedVideo();
    EXPECT_EQ(callsOf(*fake).back(), "showV4VC(false,vz-3)");
    // A successful show call reports nothing by itself; the outcome comes with a later status
    // event.
    EXPECT_TRUE(outcomes().empty());
}

struct StatusRow {
    const char* code;
    const char* outcome;  // "" for none
};
// Lets GoogleTest show a failing row by its code instead of as raw bytes.
void PrintTo(const StatusRow& row, std::ostream* os) { *os << row.code; }

class AdColonyStatus : public AdColony, public ::testing::WithParamInterface<StatusRow> {};

TEST_P(AdColonyStatus, OnlyRewardCodesReportAndOnlyATrueSecondFieldSucceeds) {
    auto fake = begin();
    fake->raiseStatus(GetParam().code, "");
    frames();
    EXPECT_TRUE(wrote(std::string("AdColony: StatusEvent:") + GetParam().code));
    // The first character of "" is the terminating zero, so such a row expects an empty list, not
    // a list holding an empty line.
    EXPECT_EQ(outcomes(), *GetParam().outcome ? Lines{GetParam().outcome} : Lines{});
}

// The rows cover the reward code with and without its prefix, extra fields that are ignored, and a
// second field that is false, missing or in the wrong case. The last two carry other codes, one of
// them with "true", and must report nothing.
INSTANTIATE_TEST_SUITE_P(Codes, AdColonyStatus,
                         ::testing::Values(StatusRow{"AdColony.V4VCReward|true|coins|5", "success"},
                                           StatusRow{"V4VCReward|true", "success"},
                                           StatusRow{"AdColony.V4VCReward|false", "fail"},
                                           StatusRow{"AdColony.V4VCReward", "fail"},
                                           StatusRow{"AdColony.V4VCReward|TRUE", "fail"},
                                           StatusRow{"AdColony.AdStarted|true", ""},
                                           StatusRow{"AdColony.AdFinished", ""}));

TEST_F(AdColony, NotAvailableAtShowWritesItsLineThenFails) {
    auto fake = begin();
    available = false;
    EXPECT_FALSE(offered());
    adapter->showRewardedVideo();
    EXPECT_TRUE(wrote("AdColony reward video not available"));
    EXPECT_EQ(outcomes(), (Lines{"fail"}));
    // The vendor's show call is not reached, so the failure comes from the adapter itself.
    EXPECT_TRUE(fake->callsOf("showV4VC").empty());
}

TEST_F(AdColony, WithoutSupportItJoinsYetNeverOffersAndHearsNoStatus) {
    auto fake = begin(false);
    EXPECT_EQ(callsOf(*fake), (Lines{"isSupported()"}));
    EXPECT_EQ(rewards->log, (Lines{"join adcolony"}));
    EXPECT_FALSE(offered());
    EXPECT_TRUE(wrote("AdColony isRewardVideoAvailable:false"));
    // The same code gives success with a supported vendor, so the empty outcomes show that the
    // event is not heard here.
    fake->raiseStatus("AdColony.V4VCReward|true", "");
    frames();
    EXPECT_TRUE(outcomes().empty());
    adapter->showRewardedVideo();
    EXPECT_EQ(outcomes(), (Lines{"fail"}));
}

TEST_F(AdColony, NotInstalledItStillJoinsAndAnswersNo) {
    use({{"adc", "appID,app-77;rewardZone,vz-3"}});
    adapter = start<AdColonyAd>();
    EXPECT_EQ(rewards->log, (Lines{"join adcolony"}));
    EXPECT_FALSE(offered());
}

TEST_F(AdColony, FailingVendorCallsAnswerNoWithoutRaising) {
    auto fake = begin();
    fake->fail("isV4VCAvailable", "gone");
    // Starts as true so that the false expected below can only come from the call.
    bool answer = true;
    EXPECT_NO_THROW(answer = offered());
    EXPECT_FALSE(answer);
    available = true;
    // Availability answers again, which leaves the show call as the only one that fails.
    fake->answer("isV4VCAvailable", rt::Value(true));
    fake->fail("showV4VC", "gone");
    EXPECT_NO_THROW(adapter->showRewardedVideo());
    EXPECT_EQ(outcomes(), (Lines{"fail"}));
}

}  // namespace
}  // namespace adservices::testing
