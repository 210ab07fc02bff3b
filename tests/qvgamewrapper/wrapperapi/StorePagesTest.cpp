/*
 * Checks two things the wrapper API does for a game: opening another app's store page, and
 * answering whether a package is installed. The purchase tests set links on the host's context,
 * call the API and compare the shared call log, the request trace and the log lines. The package
 * tests put a fake extension in place of the device and change its answer between queries, which
 * shows when the list is read again. Table rows drive the cases with one right answer per input,
 * and the single tests cover caching and log text. The package list is held between queries, so
 * the order of calls within a test matters.
 */
#include <utility>

#include "tests/qvgamewrapper/wrapperapi/WrapperAPIFixture.h"

namespace qvgamewrapper::testing {
namespace {

// The id is put straight after this text, so it has to end in "id=".
const char* const kDefaultStoreLink = "https://play.example/store/apps/details?id=";

// The game-data client set up with an address where nothing answers: each statistic writes
// its request's trace line and fails, which is all these tests look at.
class AppPurchasePageTest : public WrapperAPIFixture {
protected:
    // The base fixture's constructor has already reset the services, so the address is loaded
    // first and the client is set up after it. EXPECT is used because a fatal ASSERT cannot return
    // from a constructor.
    AppPurchasePageTest() {
        EXPECT_TRUE(ServiceAddresses::load(
            "<application><services><gameData>http://127.0.0.1:1</gameData></services></application>"));
        services::QVGameDataAPI::init(kApplicationId, "device-1", "googleplay");
        // The id cool.saddles is listed twice on purpose: the market link comes first and must win
        // over the second entry.
        host.context->directLinks = {{"com.quorvane.hoofbeats", "https://store.example/hoofbeats"},
                                     {"cool.saddles", "market://details?id=cool.saddles"},
                                     {"cool.saddles", "https://second.example/saddles"}};
    }
    // This is a substring search with the id unescaped, so an id that is the beginning of the one
    // sent would match as well.
    bool statSent(const std::string& id) const { return trace.contains("&stat=7&data=" + id); }
};

// One purchase request: the context's settings, the id asked for, the whole call log expected and
// whether a statistic must have been written.
struct PurchaseCase {
    const char* name;
    bool useMoreGames;
    const char* defaultLink;
    // Passed to the API as it stands; any prefix or escaping has to come from the code under test.
    std::string id;
    Lines calls;
    bool stat;
};

// The rows follow the choice of page. With useMoreGames false the more-games page opens, even for
// cool.saddles, which has a direct link. Otherwise a direct link wins and sends the statistic.
// Failing that, the default link is used without one: com.quorvane.mane becomes
// air.com.quorvane.mane, while org.trots stays as it is. The default "NA" opens nothing. In the
// last row & = # and space become %26 %3D %23 %20, so the id remains a single field.
const PurchaseCase kPurchases[] = {
    {"FirstDirectLinkWinsWithStat", true, kDefaultStoreLink, "cool.saddles",
     {"link market | details?id=cool.saddles"}, true},
    {"IdStartingWithCGetsAirPrefix", true, kDefaultStoreLink, "com.quorvane.mane",
     {"link https | play.example/store/apps/details?id=air.com.quorvane.mane&referrer=utm_source%3D"
      "com.quorvane.wobbletonstables"},
     false},
    {"OtherIdsKeepTheirForm", true, kDefaultStoreLink, "org.trots",
     {"link https | play.example/store/apps/details?id=org.trots&referrer=utm_source%3D"
      "com.quorvane.wobbletonstables"},
     false},
    {"NoDefaultLinkOpensNothing", true, "NA", "com.quorvane.mane", {}, false},
    {"NoMoreGamesServiceOpensMoreGames", false, kDefaultStoreLink, "cool.saddles",
     {"controller.showMoreGames |"}, false},
    {"IdCannotAddFieldsToTheLink", true, kDefaultStoreLink, "com.x&id=evil#y z",
     {"link https | play.example/store/apps/details?id=air.com.x%26id%3Devil%23y%20z&referrer=utm_source%3D"
      "com.quorvane.wobbletonstables"},
     false},
};

class AppPurchasePageCases : public AppPurchasePageTest, public ::testing::WithParamInterface<PurchaseCase> {};

// The context is changed after the API was built, which works because the host hands out the same
// context object on each call.
TEST_P(AppPurchasePageCases, OpensTheRightPage) {
    const PurchaseCase& c = GetParam();
    host.context->useMoreGames = c.useMoreGames;
    host.context->defaultDirectLink = c.defaultLink;
    // Goes through the member table, so the name and the argument conversion are tested along with
    // the page choice.
    byName("onOpenAppPurchasePage", {rt::Value(c.id)});
    EXPECT_EQ(log.calls, c.calls);
    EXPECT_EQ(statSent(c.id), c.stat) << trace.traceText();
}

// The row's name becomes part of the test's name, so it must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Links, AppPurchasePageCases, ::testing::ValuesIn(kPurchases),
                         [](const auto& info) { return std::string(info.param.name); });

// One id with a direct link and one without, to compare what reaches the debug observer with what
// reaches the host's log.
TEST_F(AppPurchasePageTest, WritesWhatItOpens) {
    host.context->defaultDirectLink = kDefaultStoreLink;
    api.onOpenAppPurchasePage("com.quorvane.hoofbeats");
    api.onOpenAppPurchasePage("org.trots");
    EXPECT_EQ(debugLines, (Lines{"open app purchase with:com.quorvane.hoofbeats", "uri:https://store.example/hoofbeats",
                                 "open app purchase with:org.trots",
                                 "Unable to determine link URL when trying to open app purchase page for: org.trots"}));
    // The "uri:" line is absent here: the resolved address goes to the debug observer but not to
    // the host's log. The missing "[n]" prefix shows that these lines are written at level 0.
    EXPECT_EQ(host.logLines, (Lines{"open app purchase with:com.quorvane.hoofbeats", "open app purchase with:org.trots",
                                    "Unable to determine link URL when trying to open app purchase page for: "
                                    "org.trots"}));
}

TEST_F(AppPurchasePageTest, AStatThatCannotBeSentStillOpensThePage) {
    services::QVGameDataAPI::reset();  // logStat now refuses: not initialised
    api.onOpenAppPurchasePage("cool.saddles");
    EXPECT_EQ(log.calls, (Lines{"link market | details?id=cool.saddles"}));
}

// What the device reports, and the queries asked in turn with their answers.
struct PackageCase {
    const char* name;
    // NoExtension installs no fake at all, Failing makes the read report an error, and Listing
    // makes it return the text below.
    enum { NoExtension, Failing, Listing } device;
    // One package per line, as id, tab, title. The last line may lack its newline.
    const char* listing;
    // Asked in this order of one API object, so later queries can depend on the list read by an
    // earlier one.
    std::vector<std::pair<std::string, bool>> queries;
};

// The air. form is accepted for a plain id but not the reverse: with com.quorvane.tail installed,
// asking for air.com.quorvane.tail gives false. Part of an id, such as quorvane.tail, is no match.
// The id gleefulotter also finds the spelling gleefullotter. When the read fails, lists nothing or
// has no extension to go to, the internal list answers, and it holds "empty".
const PackageCase kPackages[] = {
    {"OnlyAirFormInstalled", PackageCase::Listing, "air.com.quorvane.mane\tMane\n",
     {{"com.quorvane.mane", true}, {"air.com.quorvane.mane", true}, {"com.quorvane.tail", false}}},
    {"PlainFormInstalled", PackageCase::Listing, "com.quorvane.tail\tTail",
     {{"com.quorvane.tail", true}, {"air.com.quorvane.tail", false}, {"quorvane.tail", false}}},
    {"AliasOfTheOlderSpelling", PackageCase::Listing, "air.com.quorvane.gleefullotter\tOtter",
     {{"com.quorvane.gleefulotter", true}, {"com.quorvane.gleefullotter", true}, {"empty", false}}},
    {"FailedReadFallsBackOnTheInternalList", PackageCase::Failing, "",
     {{"empty", true}, {"com.quorvane.mane", false}, {"empty", true}}},
    {"DesktopHasOnlyTheInternalList", PackageCase::NoExtension, "", {{"empty", true}, {"com.quorvane.mane", false}}},
    {"EmptyListingFallsBackToo", PackageCase::Listing, "", {{"empty", true}}},
};

class PackageCheckCases : public WrapperAPIFixture, public ::testing::WithParamInterface<PackageCase> {};

// The fake and its answer are in place before the first query, because that query reads the device
// and later ones reuse the result.
TEST_P(PackageCheckCases, AnswersFromTheRightList) {
    const PackageCase& c = GetParam();
    std::shared_ptr<rt::FakeExtension> fake;
    if (c.device != PackageCase::NoExtension) {
        fake = install(services::WrapperTools::EXTENSION_ID, services::WrapperTools::CONTEXT_TYPE);
        if (c.device == PackageCase::Failing)
            fake->fail("getInstalledPackages", "no permission");
        else
            fake->answer("getInstalledPackages", rt::Value(c.listing));
    }
    // The answer comes back as a runtime value, so it is compared as the text "true" or "false".
    for (const auto& [id, found] : c.queries)
        EXPECT_EQ(byName("isPackageInstalled", {rt::Value(id)}).toText(), found ? "true" : "false") << id;
}

INSTANTIATE_TEST_SUITE_P(Devices, PackageCheckCases, ::testing::ValuesIn(kPackages),
                         [](const auto& info) { return std::string(info.param.name); });

class PackageCheckTest : public WrapperAPIFixture {};

// The fake's listing is swapped between queries. The old answer must hold until the flag is set,
// and the call count shows that the device was asked once for each of the two periods.
TEST_F(PackageCheckTest, ReadsTheDeviceOncePerPause) {
    auto fake = install(services::WrapperTools::EXTENSION_ID, services::WrapperTools::CONTEXT_TYPE);
    fake->answer("getInstalledPackages", rt::Value("com.quorvane.mane\tMane"));
    EXPECT_TRUE(api.isPackageInstalled("com.quorvane.mane"));
    // From here the device and the held list disagree; the next two answers must still come from
    // the held one.
    fake->answer("getInstalledPackages", rt::Value("com.quorvane.tail\tTail"));
    EXPECT_TRUE(api.isPackageInstalled("com.quorvane.mane"));
    EXPECT_FALSE(api.isPackageInstalled("com.quorvane.tail"));
    EXPECT_EQ(fake->callsOf("getInstalledPackages").size(), 1u);

    api.checkForPackages = true;  // what a pause does
    EXPECT_FALSE(api.isPackageInstalled("com.quorvane.mane"));
    EXPECT_TRUE(api.isPackageInstalled("com.quorvane.tail"));
    EXPECT_EQ(fake->callsOf("getInstalledPackages").size(), 2u);
    // The query that reads the device again also clears the flag; otherwise each query would go
    // back to the extension.
    EXPECT_FALSE(api.checkForPackages);
}

// A failed read is held like a good one: the internal list goes on answering although the
// extension would now succeed.
TEST_F(PackageCheckTest, AFailedReadHoldsUntilThePause) {
    auto fake = install(services::WrapperTools::EXTENSION_ID, services::WrapperTools::CONTEXT_TYPE);
    fake->fail("getInstalledPackages", "no permission");
    EXPECT_TRUE(api.isPackageInstalled("empty"));
    fake->answer("getInstalledPackages", rt::Value("com.quorvane.mane\tMane"));
    EXPECT_FALSE(api.isPackageInstalled("com.quorvane.mane"));
    // "error getting package" appears once, under the first query, so the second query made no new
    // attempt.
    EXPECT_EQ(debugLines, (Lines{"Looking for package:empty", "error getting package", "found it",
                                 "Looking for package:com.quorvane.mane", "not found"}));

    api.checkForPackages = true;
    EXPECT_TRUE(api.isPackageInstalled("com.quorvane.mane"));
    EXPECT_FALSE(api.isPackageInstalled("empty"));  // the device's list is the answer now
}

// Ids added by hand join the internal list, which is a fallback and is not merged with what the
// device reports.
TEST_F(PackageCheckTest, FakeIdsCountOnlyWhenTheDeviceListsNothing) {
    byName("addFakePackageId", {rt::Value("com.test.fake")});
    EXPECT_EQ(api.internalPackageList(), (Lines{"empty", "com.test.fake"}));
    // No extension is installed yet, so this answer comes from the internal list.
    EXPECT_TRUE(api.isPackageInstalled("com.test.fake"));

    services::WrapperTools::reset();  // the extension arrives: the facade looks again
    auto fake = install(services::WrapperTools::EXTENSION_ID, services::WrapperTools::CONTEXT_TYPE);
    fake->answer("getInstalledPackages", rt::Value("com.quorvane.mane\tMane"));
    // Requests a fresh read, as a pause does, so that the query below sees the fake's listing.
    api.checkForPackages = true;
    EXPECT_FALSE(api.isPackageInstalled("com.test.fake"));
}

}  // namespace
}  // namespace qvgamewrapper::testing
