/*
 * Runs five interstitial adapters through the same five checks, then covers Xplode's extra
 * behaviour and the postitial holder on their own. A table row supplies the settings, the
 * extension id and a factory; a fake extension records the vendor calls and raises status reports,
 * while debug lines and the backup count show how the adapter reacted. Settings and fake have to
 * be in place before the adapter is made, because its constructor already calls the vendor.
 */
#include <functional>
#include <ostream>
#include <stdexcept>

#include "adservices/AdBudizAd.h"
#include "adservices/AppNextAd.h"
#include "adservices/ChartBoostAd.h"
#include "adservices/HeyzapAd.h"
#include "adservices/MoPubPostitialAd.h"
#include "adservices/XplodeAd.h"
#include "tests/adservices/AdapterFixture.h"

namespace adservices::testing {
namespace {

// The adapters that show with one vendor call and, where they have one, back up on one
// status report.
struct SimpleRow {
    const char* label;
    const char* extensionId;
    Settings settings;
    std::function<std::shared_ptr<AdNetworkBase>()> create;
    const char* networkName;
    Lines construction;  // the vendor calls of the constructor, in order
    // A bare name without arguments: it selects the recorded calls and names the one to fail, so
    // presentPromotion also matches presentPromotion(intersitial).
    const char* showCall;
    // False demands that the shared "Showing ad in location" line is absent, as for Xplode.
    bool writesBaseLine;
    const char* failureCode;  // the status report that asks for a backup; empty: none
    Lines quietCodes;         // reports that never back up
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SimpleRow; without it a failing row would print as raw bytes.
void PrintTo(const SimpleRow& row, std::ostream* os) { *os << row.label; }

// Defers construction: the table is built before any test body runs, when neither settings nor
// fake extension is in place.
template <class T>
std::function<std::shared_ptr<AdNetworkBase>()> maker() {
    return [] { return AdNetworkBase::create<T>(); };
}

const std::vector<SimpleRow>& rows() {
    // The same code can differ by row: didFailToShowAd backs up AdBuddiz but is quiet for AppNext,
    // and failed backs up Heyzap but is quiet for AdBuddiz.
    static const std::vector<SimpleRow> table{
        {"AppNext", "ads.appnext", {{"apn", "AN-17"}}, maker<AppNextAd>(), "appnext",
         {"init(AN-17)", "setEmailOffer(false)"}, "showPopup", true, "", {"failed", "didFailToShowAd"}},
        {"AdBuddiz", "ads.adbuddiz", {{"adb", "ignored"}}, maker<AdBudizAd>(), "adbudiz",
         {"cacheAds()", "setAndroidPublisherKey(air.com.quorvane.wobbletonstables)"}, "showAd", true,
         "didFailToShowAd", {"failed"}},
        {"Heyzap", "ads.heyzap", {{"zap", "PUB-9"}}, maker<HeyzapAd>(), "heyzap", {"start(PUB-9)"},
         "showInterstitial", true, "failed", {"fetch_failed"}},
        {"Chartboost", "ads.chartboost", {{"cbi", "CB-ID"}, {"cbs", "CB-SIG"}}, maker<ChartBoostAd>(), "chartboost",
         {"init(CB-ID,CB-SIG)"}, "showInterstitial", true, "didFailToLoadInterstitial", {"didShowInterstitial"}},
        {"Xplode", "ads.xplode", {{"xpl", "appHandle,HX1;appSecret,SX2"}}, maker<XplodeAd>(), "xplode",
         {"init(HX1,SX2)"}, "presentPromotion", false, "", {"initComplete"}},
    };
    return table;
}

class SimpleAdapters : public AdapterFixture, public ::testing::WithParamInterface<SimpleRow> {
protected:
    // The row's adapter made on its installed fake, the weights answered and read: ready for a
    // request. Returns the fake.
    std::shared_ptr<rt::FakeExtension> startRow(const SimpleRow& row) {
        use(row.settings);
        auto fake = vendor(row.extensionId);
        server.reply("{}");
        makeManager();
        // The returned pointer is dropped; the manager's provider list keeps the adapter alive.
        row.create();
        settle();
        return fake;
    }
};

TEST_P(SimpleAdapters, ConstructionCallsTheVendorThenJoinsTheInterstitialManager) {
    const SimpleRow& row = GetParam();
    use(row.settings);
    auto fake = vendor(row.extensionId);
    server.reply("{}");
    makeManager();
    auto adapter = row.create();
    EXPECT_EQ(callsOf(*fake), row.construction);
    EXPECT_EQ(adapter->networkName, row.networkName);
    EXPECT_FALSE(adapter->supportsRewardedVideo);
    EXPECT_TRUE(wrote(std::string("Created Ad Provider:") + row.networkName));
    // Asserted, not expected, because the next line indexes the list.
    ASSERT_EQ(manager->adProviders().size(), 1u);
    EXPECT_EQ(manager->adProviders()[0], adapter);
}

TEST_P(SimpleAdapters, AMissingExtensionFailsConstructionAndJoinsNothing) {
    const SimpleRow& row = GetParam();
    use(row.settings);
    makeManager();
    // Caught by hand because the message is checked as well, for example "ads.heyzap is not
    // installed".
    try {
        row.create();
        ADD_FAILURE() << "constructed without its extension";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), std::string(row.extensionId) + " is not installed");
    }
    EXPECT_TRUE(manager->adProviders().empty());
    EXPECT_FALSE(wrote(std::string("Created Ad Provider:") + row.networkName));
}

TEST_P(SimpleAdapters, AShowCallsTheVendorOnce) {
    const SimpleRow& row = GetParam();
    auto fake = startRow(row);
    request("level_end");
    EXPECT_EQ(fake->callsOf(row.showCall).size(), 1u);
    EXPECT_EQ(wrote(std::string("Showing ad in location:level_end using provider:") + row.networkName),
              row.writesBaseLine);
    EXPECT_EQ(backups(), 0u);
}

TEST_P(SimpleAdapters, OnlyTheFailureReportAsksForABackup) {
    const SimpleRow& row = GetParam();
    auto fake = startRow(row);
    request();
    for (const auto& code : row.quietCodes) fake->raiseStatus(code, "x");
    frames();
    EXPECT_EQ(backups(), 0u);
    // AppNext and Xplode end here, having shown that their quiet codes leave the count at 0.
    if (*row.failureCode == '\0') return;
    fake->raiseStatus(row.failureCode, "x");
    frames();
    EXPECT_EQ(backups(), 1u);
    // Reports are not matched against requests: a second one backs up again.
    fake->raiseStatus(row.failureCode, "x");
    frames();
    EXPECT_EQ(backups(), 2u);
}

TEST_P(SimpleAdapters, AFailingVendorCallStaysInsideTheShow) {
    const SimpleRow& row = GetParam();
    auto fake = startRow(row);
    // Set after startRow so that construction succeeds and only the show call fails.
    fake->fail(row.showCall, "native side gone");
    EXPECT_NO_THROW(request());
    EXPECT_TRUE(wrote(std::string(row.networkName) + " could not show an ad: native side gone"));
    // Networks with a failure path back up (the manager, with no other network, then retries
    // this one until its chain ends); the others end the request there.
    EXPECT_EQ(count("showing backup ad. provider count:0"), *row.failureCode == '\0' ? 0u : 1u);
}

// The label becomes the suffix of the test name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Adapters, SimpleAdapters, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AdapterFixture, XplodeAloneOffersMoreGamesAtItsOwnBreakpoint) {
    use({{"xpl", "appHandle,HX1;appSecret,SX2"}});
    auto fake = vendor("ads.xplode");
    auto xplode = start<XplodeAd>();
    EXPECT_TRUE(xplode->isSupportsMoreGames());
    xplode->showMoreGames();
    // back() reads the latest call, so each check has to follow its own trigger before another
    // call is recorded.
    EXPECT_EQ(callsOf(*fake).back(), "presentPromotion(moregames)");
    request();
    EXPECT_EQ(callsOf(*fake).back(), "presentPromotion(intersitial)");
}

TEST_F(AdapterFixture, XplodeNeverWritesItsSecret) {
    use({{"xpl", "appHandle,HX1;appSecret,SX2"}});
    vendor("ads.xplode");
    makeManager();
    AdNetworkBase::create<XplodeAd>();
    // Guards against an empty pass: with no debug lines the secret check would hold without
    // testing anything.
    bool namesHandle = false;
    for (const auto& line : debug) {
        EXPECT_EQ(line.find("SX2"), std::string::npos) << line;
        namesHandle = namesHandle || line.find("HX1") != std::string::npos;
    }
    EXPECT_TRUE(namesHandle);
}

TEST_F(AdapterFixture, ThePostitialHolderStartsItsPackageAndJoinsNoManager) {
    auto fake = vendor("ads.iqzone");
    makeManager();
    MoPubPostitialAd::start();
    EXPECT_EQ(callsOf(*fake), (Lines{"start()"}));
    EXPECT_TRUE(manager->adProviders().empty());
    EXPECT_EQ(fake->contextsDisposed(), 0);
    MoPubPostitialAd::reset();
    // Holder and registry are both emptied, so the next start has to look for the extension again
    // and finds none.
    rt::ExtensionRegistry::instance().clear();
    EXPECT_THROW(MoPubPostitialAd::start(), std::exception);
}

}  // namespace
}  // namespace adservices::testing
