/*
 * Checks which user id two rewarded adapters hand to their vendor once the AdMob extension reports
 * an advertising id. Each test calls begin() and then raises status events on the AdMob fake;
 * until an id event arrives, the adapter neither joins nor gives its vendor an id. Results are
 * read from the vendor fake's recorded calls, the join log and the debug lines.
 */
#include <functional>
#include <ostream>

#include "adservices/HyprMX.h"
#include "adservices/SupersonicAd.h"
#include "tests/adservices/AdvertisingIdFixture.h"

namespace adservices::testing {
namespace {

// The two adapters that make their user id from the advertising id, and where each hands it on.
struct Adapter {
    const char* label;
    const char* extensionId;
    // Pairs for use(), because settings() cuts its text at each ";":
    // "distributorId,D-1;propertyId,P-2" would end up as two settings instead of one.
    Settings settings;
    std::function<std::shared_ptr<AdNetworkBase>()> create;
    const char* idCall;
    // Zero-based position of the user id among the arguments of idCall.
    size_t idArgument;
    const char* usingLine;
    const char* hackingLine;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the label in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const Adapter& a, std::ostream* os) { *os << a.label; }

const Adapter kHyprMX{"HyprMX",
                      "com.vnx.HyprMX",
                      {{"hyp", "distributorId,D-1;propertyId,P-2"}},
                      [] { return AdNetworkBase::create<HyprMX>(); },
                      "overrideFunctionKey",
                      0,
                      "HyprMX Manager - using Id from Google",
                      "HyprMX Manager - hacking Id"};
const Adapter kSupersonic{"Supersonic",
                          "ads.supersonic",
                          {{"ssa", "applicationKey,SK-9;currencyCount,5"}},
                          [] { return AdNetworkBase::create<SupersonicAd>(); },
                          "startRewardedVideo",
                          1,
                          "Supersonic Manager - using Id from Google",
                          "Supersonic Manager - hacking Id"};

// The parameter comes in through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class UserId : public AdvertisingIdFixture, public ::testing::WithParamInterface<Adapter> {
protected:
    // Settings and extension are in place before the adapter is created. Unlike start(), this
    // makes no interstitial manager.
    std::shared_ptr<rt::FakeExtension> begin() {
        use(GetParam().settings);
        auto fake = vendor(GetParam().extensionId);
        adapter = GetParam().create();
        frames();
        return fake;
    }
    // The user ids handed to the vendor so far.
    Lines idsGiven(const rt::FakeExtension& fake) const {
        Lines ids;
        for (const auto& call : fake.callsOf(GetParam().idCall)) ids.push_back(call.args.at(GetParam().idArgument).toText());
        return ids;
    }
    std::shared_ptr<AdNetworkBase> adapter;
};

TEST_P(UserId, AnAdvertisingIdIsUsedAsItComes) {
    auto fake = begin();
    advertisingId("abc");
    EXPECT_EQ(idsGiven(*fake), (Lines{"abc"}));
    EXPECT_TRUE(wrote(GetParam().usingLine));
    EXPECT_FALSE(wrote(GetParam().hackingLine));
}

TEST_P(UserId, NoAdvertisingIdGivesThePackageAndTheDeviceId) {
    auto fake = begin();
    advertisingId("");
    // Expected here: "air.com.quorvane.wobbletonstables::DEV-5150-ZEMO".
    EXPECT_EQ(idsGiven(*fake), (Lines{std::string(kPackageName) + "::" + kDeviceId}));
    EXPECT_TRUE(wrote(GetParam().hackingLine));
}

// The player opted out of ad tracking: the id is this installation's, kept in the storage
// folder, and never the device's.
TEST_P(UserId, ALimitedIdGivesThePackageAndThePerInstallId) {
    auto fake = begin();
    advertisingId("limited");
    const std::string kept = storage.read(".uniqid");
    // A missing or empty file must stop the test here, or the comparison below would be made
    // against the bare package name and "::".
    ASSERT_GE(kept.size(), services::LocalUniqueId::kMinLength);
    EXPECT_EQ(idsGiven(*fake), (Lines{std::string(kPackageName) + "::" + kept}));
    EXPECT_EQ(idsGiven(*fake)[0].find(kDeviceId), std::string::npos);
    EXPECT_TRUE(wrote(GetParam().hackingLine));

    // The next run, with the same storage folder and other random numbers, gives the same id.
    rewards->log.clear();
    services::WrapperTools::reset();
    // An id generated anew from this other sequence would be expected to differ, so getting the
    // same id again shows that it was read from storage.
    services::LocalUniqueId::setRandomSource(std::make_shared<rt::SequenceRandom>(std::vector<double>{0.75}));
    auto again = GetParam().create();
    frames();
    advertisingId("limited");
    // The first adapter is still held by the fixture, but later ids change nothing for it, so the
    // second event adds just one entry, from the new adapter.
    EXPECT_EQ(idsGiven(*fake), (Lines{std::string(kPackageName) + "::" + kept, std::string(kPackageName) + "::" + kept}));
}

TEST_P(UserId, TheAdapterJoinsOnlyOnTheFirstIdAndLaterOnesChangeNothing) {
    auto fake = begin();
    EXPECT_TRUE(rewards->log.empty());
    EXPECT_TRUE(idsGiven(*fake).empty());
    advertisingId("abc");
    advertisingId("xyz");
    // An empty id after a real one must not bring in the fallback made of package and device id.
    advertisingId("");
    EXPECT_EQ(idsGiven(*fake), (Lines{"abc"}));
    EXPECT_EQ(rewards->log, (Lines{std::string("join ") + adapter->networkName}));
    EXPECT_TRUE(adapter->supportsRewardedVideo);
}

TEST_P(UserId, EachAdapterAsksForTheIdOnceAndWithoutAnIdEventNeverJoins) {
    auto fake = begin();
    EXPECT_EQ(adMob->callsOf("loadAdvertisingId").size(), 1u);
    // A status from the same extension that carries no id; it must not be taken for an empty one.
    adMob->raiseStatus("receivedAd", "");
    frames();
    EXPECT_TRUE(rewards->log.empty());
    EXPECT_FALSE(adapter->supportsRewardedVideo);
}

// The label becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Adapters, UserId, ::testing::Values(kHyprMX, kSupersonic),
                         [](const ::testing::TestParamInfo<Adapter>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace adservices::testing
