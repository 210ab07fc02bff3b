#include <functional>
#include <ostream>
#include <stdexcept>

#include "adservices/AdMobAd.h"
#include "adservices/ChartBoostAd.h"
#include "adservices/HeyzapAd.h"
#include "adservices/AppSponsorAd.h"
#include "adservices/FuseBoxAd.h"
#include "adservices/GameHouseAd.h"
#include "adservices/HualeAd.h"
#include "adservices/LoopMeAd.h"
#include "adservices/MobileCoreAd.h"
#include "qvgamewrapper/seams/IHualePage.h"
#include "runtime/events/Event.h"
#include "runtime/system/NativeApplication.h"
#include "tests/adservices/AdapterFixture.h"

namespace adservices::testing {
namespace {

// Written when a request fails over for the first time. Retries in the same chain do not write it
// again: an AdMob without support fails repeatedly, yet this line is counted once.
const char* const kFirstBackup = "showing backup ad. provider count:0";

// The adapters that ask their vendor whether an ad is ready and back up at once when not.
struct ReadyRow {
    const char* label;
    const char* extensionId;
    Settings settings;
    // A function and not a finished adapter, because the adapter may be made only after settings,
    // fake and manager are in place. Returning the base type lets one table hold different
    // adapters.
    std::function<std::shared_ptr<AdNetworkBase>()> create;
    const char* networkName;
    // The exact calls the fake must have seen once the adapter is made, in order.
    Lines construction;
    // The extension method that presents the ad, which differs between the two vendors.
    const char* showCall;
};
// GoogleTest finds this overload through the namespace of its argument and prints the label for a
// parameter, where it would otherwise dump the bytes of the struct.
void PrintTo(const ReadyRow& row, std::ostream* os) { *os << row.label; }

const std::vector<ReadyRow>& readyRows() {
    // Built on first use, so the table is complete whenever the parameter generator asks for it,
    // whatever order file-scope objects are set up in.
    static const std::vector<ReadyRow> table{
        {"AppSponsor", "ads.appsponsor", {{"aps", "ZONE-4"}}, [] { return AdNetworkBase::create<AppSponsorAd>(); },
         "appsponsor", {"createUnit(ZONE-4)", "load()"}, "present"},
        // LoopMe goes by AppNext's name.
        {"LoopMe", "ads.loopme", {{"loo", "KEY-8"}}, [] { return AdNetworkBase::create<LoopMeAd>(); }, "appnext",
         {"createInterstitial(KEY-8)", "load()"}, "show"},
    };
    return table;
}

class ReadyAdapters : public AdapterFixture, public ::testing::WithParamInterface<ReadyRow> {
protected:
    // The readiness answer is fixed before the adapter is made, and settle() lets construction
    // finish before the test looks at the calls.
    std::shared_ptr<rt::FakeExtension> begin(bool ready) {
        const ReadyRow& row = GetParam();
        use(row.settings);
        auto fake = vendor(row.extensionId);
        fake->answer("isReady", rt::Value(ready));
        server.reply("{}");
        makeManager();
        row.create();
        settle();
        return fake;
    }
};

TEST_P(ReadyAdapters, ConstructionMakesTheAdAndLoadsItOnce) {
    auto fake = begin(true);
    EXPECT_EQ(callsOf(*fake), GetParam().construction);
    ASSERT_EQ(manager->adProviders().size(), 1u);
    EXPECT_EQ(manager->adProviders()[0]->networkName, GetParam().networkName);
}

TEST_P(ReadyAdapters, AReadyAdShowsWithTheBaseLine) {
    auto fake = begin(true);
    request("menu");
    EXPECT_EQ(fake->callsOf(GetParam().showCall).size(), 1u);
    EXPECT_TRUE(wrote(std::string("Showing ad in location:menu using provider:") + GetParam().networkName));
    EXPECT_EQ(count(kFirstBackup), 0u);
    // No further load is asked for.
    EXPECT_EQ(fake->callsOf("load").size(), 1u);
}

// No report is raised here: the vendor's refusal alone starts the backup, and the show call is not
// made at all.
TEST_P(ReadyAdapters, AnAdNotReadyBacksUpInsideTheShow) {
    auto fake = begin(false);
    request("menu");
    EXPECT_TRUE(fake->callsOf(GetParam().showCall).empty());
    EXPECT_EQ(count(kFirstBackup), 1u);
}

TEST_P(ReadyAdapters, AFailingReadinessTestBacksUp) {
    auto fake = begin(true);
    // Replaces the true answer given in begin(). The error must end as a debug line that carries
    // its message, followed by one backup, and must not reach the caller of the request.
    fake->fail("isReady", "gone");
    EXPECT_NO_THROW(request("menu"));
    EXPECT_TRUE(wrote(std::string(GetParam().networkName) + " could not show an ad: gone"));
    EXPECT_EQ(count(kFirstBackup), 1u);
}

TEST_P(ReadyAdapters, AMissingExtensionFailsConstruction) {
    use(GetParam().settings);
    makeManager();
    // No fake was installed, so creation throws. It has to do so before the adapter joins, or the
    // manager would keep an entry that cannot show anything.
    EXPECT_THROW(GetParam().create(), std::runtime_error);
    EXPECT_TRUE(manager->adProviders().empty());
}

// The label becomes the end of the test name, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Adapters, ReadyAdapters, ::testing::ValuesIn(readyRows()),
                         [](const auto& info) { return std::string(info.param.label); });

// AdMob: every failure to receive an ad is tracked twice, then backs up.
class AdMob : public AdapterFixture {
protected:
    // Filters by prefix, so events from elsewhere do not upset the comparisons. Both
    // "adFailed-admob" and "adFailed-admob-not supported" pass.
    Lines admobEvents() const {
        Lines kept;
        for (const auto& e : tracked->events)
            if (e.rfind("adFailed-admob", 0) == 0) kept.push_back(e);
        return kept;
    }
};

TEST_F(AdMob, SupportedInitialisesAndLoadsWithShowOnLoad) {
    use({{"adm", "ca-app-77"}});
    auto fake = vendor("ads.admob");
    fake->answer("isSupported", rt::Value(true));
    start<AdMobAd>();
    request("level_end");
    // Nothing is loaded ahead of time: the load comes with the request and asks for the ad to be
    // shown when it arrives. The usual "Showing ad" line is therefore not written.
    EXPECT_EQ(callsOf(*fake), (Lines{"isSupported()", "init(ca-app-77)", "loadInterstitial(ca-app-77,true)"}));
    EXPECT_FALSE(wrote("Showing ad in location:level_end using provider:admob"));
    EXPECT_FALSE(wrote("admob is not supported."));
    EXPECT_TRUE(admobEvents().empty());
    EXPECT_EQ(count(kFirstBackup), 0u);
}

TEST_F(AdMob, AFailureToReceiveTracksTwiceThenBacksUp) {
    use({{"adm", "ca-app-77"}});
    auto fake = vendor("ads.admob");
    fake->answer("isSupported", rt::Value(true));
    start<AdMobAd>();
    request();
    // Marks the end of the events so far, so that only the two caused by the report are compared:
    // the plain one first, then the one with the vendor's text.
    size_t before = tracked->events.size();
    fake->raiseStatus("failedToReceiveAd", "No fill");
    frames();
    EXPECT_EQ(Lines(tracked->events.begin() + static_cast<long>(before), tracked->events.end()),
              (Lines{"adFailed-admob", "adFailed-admob-No fill"}));
    EXPECT_EQ(count(kFirstBackup), 1u);
}

// Without support (the vendor says so, or is not there at all) the adapter still joins, and a
// request counts as a failure to receive an ad.
TEST_F(AdMob, WithoutSupportARequestFailsOverAtOnce) {
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "unsupported" : "not installed");
        // Without this the second pass would still find the fake of the first, and "not installed"
        // would be tested with an extension present.
        rt::ExtensionRegistry::instance().clear();
        tracked->events.clear();
        use({{"adm", "ca-app-77"}});
        std::shared_ptr<rt::FakeExtension> fake;
        if (installed) {
            fake = vendor("ads.admob");
            fake->answer("isSupported", rt::Value(false));
        }
        start<AdMobAd>();
        EXPECT_EQ(manager->adProviders().size(), 1u);
        request();
        // The manager, with no other network, retries this one until its chain ends.
        if (fake) {
            // After a refusal init is left out and the load follows the support question directly.
            const Lines made = callsOf(*fake);
            // Retries add further calls and events, so only the first two are compared. The size
            // assertion keeps begin() + 2 inside the list.
            ASSERT_GE(made.size(), 2u);
            EXPECT_EQ(Lines(made.begin(), made.begin() + 2), (Lines{"isSupported()", "loadInterstitial(ca-app-77,true)"}));
        }
        const Lines events = admobEvents();
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(Lines(events.begin(), events.begin() + 2), (Lines{"adFailed-admob", "adFailed-admob-not supported"}));
        EXPECT_EQ(count(kFirstBackup), 1u);
    }
}

TEST_F(AdMob, TheNotSupportedLineIsWrittenAtConstruction) {
    use({{"adm", "x"}});
    makeManager();
    // No extension is installed and no request is made, so creation alone has to write the line.
    AdNetworkBase::create<AdMobAd>();
    EXPECT_TRUE(wrote("admob is not supported."));
}

// GameHouse: the presentation result decides, at once.
TEST_F(AdapterFixture, GameHouseBacksUpForEveryResultButPresented) {
    // The number is how many backups the result must cause: 0 for Presented and 1 for each of the
    // other three.
    const std::vector<std::pair<std::string, size_t>> results{
        {"Presented", 0}, {"NotPresented", 1}, {"NotPresentedForbidsPosition", 1}, {"Failed", 1}};
    for (const auto& [result, expectedBackups] : results) {
        SCOPED_TRACE(result);
        rt::ExtensionRegistry::instance().clear();
        use({{"gho", "GH-2"}});
        auto fake = vendor("ads.gamehouse");
        fake->answer("isSupported", rt::Value(true));
        // The fake answers this when the request comes, so the adapter learns the result from the
        // call itself and no report is needed.
        fake->answer("present", rt::Value(result));
        start<GameHouseAd>();
        EXPECT_EQ(callsOf(*fake), (Lines{"isSupported()", "create(GH-2)", "beginRequestingInterstitials()"}));
        request("pause");
        EXPECT_EQ(callsOf(*fake).back(), "present(interstitial)");
        // This line is written for the failing results too; only the result line after it tells
        // them apart.
        EXPECT_TRUE(wrote("Showing ad in location:pause using provider:gamehouse"));
        EXPECT_TRUE(wrote("gamehouse present result:" + result));
        EXPECT_EQ(count(kFirstBackup), expectedBackups);
    }
}

TEST_F(AdapterFixture, GameHouseWithoutSupportIsMadeButNeverJoins) {
    // A vendor that gives no support answer and a vendor that is absent must end alike: creation
    // does not throw and the manager's list stays empty.
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "unsupported" : "not installed");
        rt::ExtensionRegistry::instance().clear();
        use({{"gho", "GH-2"}});
        std::shared_ptr<rt::FakeExtension> fake;
        if (installed) fake = vendor("ads.gamehouse");  // isSupported answers undefined
        makeManager();
        EXPECT_NO_THROW(AdNetworkBase::create<GameHouseAd>());
        EXPECT_TRUE(manager->adProviders().empty());
        if (fake) {
            // Creating the vendor's ad object and requesting interstitials both depend on support,
            // so the question is the only call made.
            EXPECT_EQ(callsOf(*fake), (Lines{"isSupported()"}));
        }
    }
}

// MobileCore: the offer wall, its error level and the Stickeez.
TEST_F(AdapterFixture, MobileCoreShowsTheOfferWallAndBacksUpOnItsErrorLevel) {
    use({{"mco", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012"}});
    auto fake = vendor("ads.mobilecore");
    start<MobileCoreAd>();
    // The whole key must reach init unchanged; the two numbers after it come from the adapter and
    // not from the setting.
    EXPECT_EQ(callsOf(*fake), (Lines{"init(ABCDEFGHIJKLMNOPQRSTUVWXYZ012,0,10)"}));
    request("level_end");
    EXPECT_EQ(callsOf(*fake).back(), "showOfferWall()");
    EXPECT_TRUE(wrote("Showing ad in location:level_end using provider:mobilecore"));
    // Only the level of a report counts. The error text sent as a code with the level "info"
    // changes nothing, nor does another offer wall level; the same text as the level backs up
    // once.
    fake->raiseStatus("OFFERWALL_SHOW_ERROR", "info");
    fake->raiseStatus("anything", "OFFERWALL_SHOWN");
    frames();
    EXPECT_EQ(count(kFirstBackup), 0u);
    fake->raiseStatus("anything", "OFFERWALL_SHOW_ERROR");
    frames();
    EXPECT_EQ(count(kFirstBackup), 1u);
}

TEST_F(AdapterFixture, MobileCoreShowsStickeezAtGameEndAndHidesThemAtTheNextState) {
    use({{"mco", "H"}});
    auto fake = vendor("ads.mobilecore");
    // The three answers share this flag, so the fake acts like a vendor whose Stickeez stay up
    // until they are hidden. They capture it by reference, so it has to outlive the adapter calls
    // below.
    bool showing = false;
    fake->answer("showStickeez", [&](const rt::ValueList&) { showing = true; return rt::Value(); });
    fake->answer("hideStickeez", [&](const rt::ValueList&) { showing = false; return rt::Value(); });
    fake->answer("areStickeezShowing", [&](const rt::ValueList&) { return rt::Value(showing); });
    auto mobileCore = start<MobileCoreAd>();
    mobileCore->receiveGameState("level_start");
    // The adapter asks whether any are showing before it hides them, and at this point the answer
    // is no.
    EXPECT_TRUE(fake->callsOf("hideStickeez").empty());
    mobileCore->receiveGameState("game_end");
    EXPECT_EQ(fake->callsOf("showStickeez").size(), 1u);
    mobileCore->receiveGameState("level_end");
    EXPECT_EQ(fake->callsOf("hideStickeez").size(), 1u);
    // They are already hidden, so a further state causes no second hide call and the count stays
    // at 1.
    mobileCore->receiveGameState("menu");
    EXPECT_EQ(fake->callsOf("hideStickeez").size(), 1u);
    // A vendor error during a state change must stay inside the adapter, as the game only
    // announces its state and expects no failure.
    fake->fail("areStickeezShowing", "gone");
    EXPECT_NO_THROW(mobileCore->receiveGameState("menu"));
}

// Fuse: the session start, the availability answer and the pairing of its two reports. A
// manager that only counts backups stands in, so no retry of Fuse muddles the count.
class CountingManager final : public IInterstitialAdManager {
public:
    void showAd(const std::string&, bool) override {}
    void receiveGameState(const std::string&) override {}
    void gameEnd() override {}
    void showBackupAd() override { ++backups; }
    int backups = 0;
};

class Fuse : public AdapterFixture {
protected:
    // Passing false leaves the session unopened. The debug lines are cleared at the end, so later
    // exact comparisons hold only what the test itself caused.
    std::shared_ptr<FuseBoxAd> begin(bool started = true) {
        use({{"fus", "GAME-KEY"}});
        fake = vendor("ads.fuse");
        counting = std::make_shared<CountingManager>();
        // Set in place of makeManager() and before the adapter is created, so its backups go to
        // the counter.
        qvgamewrapper::QVGameWrapper::interstitialAdManager = counting;
        auto fuse = AdNetworkBase::create<FuseBoxAd>();
        if (started) {
            fake->raiseStatus("SessionStartReceived", "");
            frames();
        }
        debug.clear();
        return fuse;
    }
    // Both are replaced by each begin(), so every pass of a loop has a fresh call list and a count
    // that starts at 0.
    std::shared_ptr<rt::FakeExtension> fake;
    std::shared_ptr<CountingManager> counting;
};

TEST_F(Fuse, StartsWithItsKeyAndFlagsDown) {
    auto fuse = begin(false);
    EXPECT_EQ(callsOf(*fake), (Lines{"start(GAME-KEY)"}));
    EXPECT_FALSE(fuse->isReady);
    EXPECT_FALSE(fuse->adRequested);
}

TEST_F(Fuse, ARequestBeforeTheSessionStartBacksUpAndAsksNothing) {
    auto fuse = begin(false);
    fuse->showAd("level_end");
    EXPECT_TRUE(fake->callsOf("checkAdAvailable").empty());
    // The flag must stay down when nothing was asked, or a later not-available report would count
    // as the answer and back up a second time.
    EXPECT_FALSE(fuse->adRequested);
    EXPECT_EQ(counting->backups, 1);
}

TEST_F(Fuse, AnAvailableAdShowsUnderTheCallBackLocation) {
    auto fuse = begin();
    fuse->showAd("level_end");
    EXPECT_EQ(fake->callsOf("checkAdAvailable").size(), 1u);
    EXPECT_TRUE(fuse->adRequested);
    // The answer holds the availability and a number. It takes "true" together with 0 to show the
    // ad; the next test sends "true,5", which counts as unavailable.
    fake->raiseStatus("adAvailableAnswer", "true,0");
    frames();
    EXPECT_EQ(fake->callsOf("showAd").size(), 1u);
    // The ad is shown from the answer and not from the request, so the location level_end that was
    // asked for does not appear.
    EXPECT_EQ(debug, (Lines{"Showing ad in location:fuseCallBack using provider:fusebox"}));
    // The flag stays up until the next request raises it again.
    EXPECT_TRUE(fuse->adRequested);
    EXPECT_EQ(counting->backups, 0);
}

TEST_F(Fuse, AnUnavailableAdReportedTwiceBacksUpOnce) {
    for (const char* answer : {"false,0", "false,3", "true,5"}) {
        SCOPED_TRACE(answer);
        rt::ExtensionRegistry::instance().clear();
        auto fuse = begin();
        fuse->showAd("level_end");
        fake->raiseStatus("adAvailableAnswer", answer);
        // A second report of the same miss. The answer before it has lowered adRequested, so this
        // one finds no open request and adds no backup.
        fake->raiseStatus("AdAvailabilityRequestAdNotAvialable", "");
        frames();
        EXPECT_TRUE(fake->callsOf("showAd").empty());
        EXPECT_EQ(counting->backups, 1);
        EXPECT_FALSE(fuse->adRequested);
    }
}

TEST_F(Fuse, ANotAvailableReportWithoutARequestBacksUpNothing) {
    auto fuse = begin();
    // The session is open but no request raised the flag, so the report is only noted in the debug
    // output.
    fake->raiseStatus("AdAvailabilityRequestAdNotAvialable", "");
    frames();
    EXPECT_EQ(counting->backups, 0);
    EXPECT_TRUE(wrote("fusebox has no open request"));
}

TEST_F(Fuse, AFailingAvailabilityCallBacksUpOnce) {
    auto fuse = begin();
    // The call fails inside showAd, so no answer will follow. The adapter has to back up at once
    // and lower the flag, which keeps a stray report from counting again.
    fake->fail("checkAdAvailable", "gone");
    EXPECT_NO_THROW(fuse->showAd("level_end"));
    EXPECT_TRUE(wrote("fusebox could not show an ad: gone"));
    EXPECT_EQ(counting->backups, 1);
    EXPECT_FALSE(fuse->adRequested);
}

TEST_F(Fuse, LoggingReportsWriteTheirLevel) {
    auto fuse = begin();
    fake->raiseStatus("LOGGING", "fuse says hello");
    fake->raiseStatus("SomethingElse", "not written");
    frames();
    // A LOGGING report is written as its bare text, without the network's name, and a code the
    // adapter does not know leaves no line.
    EXPECT_EQ(debug, (Lines{"fuse says hello"}));
}

// Huale: the back key, the interstitial request and the Huale page.
class Huale : public AdapterFixture {
protected:
    // Key listeners stay with the application object, so each test gets its own; the destructor
    // drops it together with the page seam, which is static as well.
    Huale() { rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>()); }
    ~Huale() override {
        qvgamewrapper::seams::HualePageSeam::reset();
        rt::NativeApplication::setInstance(nullptr);
    }
};

TEST_F(Huale, TheBackKeyGoesToHualeAndNoLaterListener) {
    use({{"hua", ""}});
    auto fake = vendor("ads.huale");
    start<HualeAd>();
    auto app = rt::NativeApplication::instance();
    int laterListener = 0;
    // Added after the adapter, so it stands behind Huale's listener and stays at 0 only if that
    // listener stops the event.
    app->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event&) { ++laterListener; });
    bool defaultBack = false;
    app->setDefaultBackAction([&] { defaultBack = true; });
    // True means the key was taken, and the default back action is then not run.
    EXPECT_TRUE(app->backKey());
    EXPECT_EQ(laterListener, 0);
    EXPECT_FALSE(defaultBack);
    EXPECT_EQ(fake->callsOf("userQuits").size(), 1u);
    // Other keys pass.
    EXPECT_FALSE(app->keyDown(rt::KeyboardEvent::MENU));
    EXPECT_EQ(laterListener, 1);
    EXPECT_EQ(fake->callsOf("userQuits").size(), 1u);
}

TEST_F(Huale, ARequestAsksForAnInterstitialAtThePassLevelPosition) {
    use({{"hua", ""}});
    auto fake = vendor("ads.huale");
    start<HualeAd>();
    request("level_end");
    // The game's location appears in the debug line only; the vendor receives the adapter's own
    // two numbers.
    EXPECT_EQ(callsOf(*fake), (Lines{"requestAd(2,102)"}));
    EXPECT_TRUE(wrote("Showing ad in location:level_end using provider:huale"));
    // A failing request is swallowed without a backup, unlike in the adapters that test readiness
    // first.
    fake->fail("requestAd", "gone");
    EXPECT_NO_THROW(request("level_end"));
    EXPECT_EQ(backups(), 0u);
}

TEST_F(Huale, TheHualePageOpensThroughHualeAndFailsWhenItCannot) {
    use({{"hua", ""}});
    auto fake = vendor("ads.huale");
    start<HualeAd>();
    // Making the adapter is what sets the page, so it can be fetched only after start.
    auto page = qvgamewrapper::seams::HualePageSeam::get();
    ASSERT_TRUE(page);
    page->showMoreGames();
    EXPECT_EQ(fake->callsOf("showMoreGames").size(), 1u);
    fake->fail("showMoreGames", "service not there");
    // Here the error is passed on, where requestAd swallows it, so whoever opens the page learns
    // that it did not open.
    EXPECT_THROW(page->showMoreGames(), std::exception);
}

TEST_F(Huale, WithoutItsExtensionNothingIsInstalled) {
    makeManager();
    EXPECT_THROW(AdNetworkBase::create<HualeAd>(), std::runtime_error);
    // The throw has to come before the page is set and before the adapter joins, so that nothing
    // is left pointing at a failed adapter.
    EXPECT_FALSE(qvgamewrapper::seams::HualePageSeam::get());
    EXPECT_FALSE(rt::NativeApplication::instance()->keyDown(rt::KeyboardEvent::MENU));
    EXPECT_TRUE(manager->adProviders().empty());
}

}  // namespace
}  // namespace adservices::testing

namespace adservices::testing {
namespace {

// Reports that only write a line: every row one report of one vendor and the line it writes.
TEST_F(AdapterFixture, InformationalReportsOnlyWriteALine) {
    struct Row {
        const char* extensionId;
        std::function<std::shared_ptr<AdNetworkBase>()> create;
        const char* code;
        const char* level;
        const char* line;
    };
    // The lines use the vendor's own name: LoopMe writes "loopme" although it joins the manager as
    // appnext. Where a level matters, as in GameHouse's "no inventory", it is carried into the
    // line.
    const std::vector<Row> rows{
        {"ads.appsponsor", [] { return AdNetworkBase::create<AppSponsorAd>(); }, "willAppear", "", "appsponsor event:willAppear"},
        {"ads.appsponsor", [] { return AdNetworkBase::create<AppSponsorAd>(); }, "loadFailed", "", "appsponsor event:loadFailed"},
        {"ads.loopme", [] { return AdNetworkBase::create<LoopMeAd>(); }, "expired", "", "loopme event:expired"},
        {"ads.loopme", [] { return AdNetworkBase::create<LoopMeAd>(); }, "loadFail", "", "loopme event:loadFail"},
        {"ads.gamehouse", [] { return AdNetworkBase::create<GameHouseAd>(); }, "adFailed", "no inventory",
         "gamehouse adFailed:no inventory"},
        {"ads.admob", [] { return AdNetworkBase::create<AdMobAd>(); }, "screenDismissed", "", "admob event:screenDismissed"},
        {"ads.chartboost", [] { return AdNetworkBase::create<ChartBoostAd>(); }, "didShowInterstitial", "Default",
         "chartboost showed an interstitial in location:Default"},
        {"ads.heyzap", [] { return AdNetworkBase::create<HeyzapAd>(); }, "fetch_failed", "", "heyzap ad fetch failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.extensionId) + " " + row.code);
        rt::ExtensionRegistry::instance().clear();
        // No settings are given, since these adapters can be made without their keys and only
        // their reports matter here.
        use({});
        auto fake = vendor(row.extensionId);
        // Needed by two of the vendors: without it GameHouse would not join, and AdMob would fail
        // over on the request.
        fake->answer("isSupported", rt::Value(true));
        server.reply("{}");
        makeManager();
        auto adapter = row.create();
        settle();
        // The request comes before the report, so the adapter is tested in the state where a
        // report taken for a failed show could cause a backup.
        request();
        debug.clear();  // only what the report does counts
        fake->raiseStatus(row.code, row.level);
        frames();
        EXPECT_TRUE(wrote(row.line));
        EXPECT_EQ(backups(), 0u);
    }
}

}  // namespace
}  // namespace adservices::testing
