/*
 * Checks how a context word, the service addresses and the packaged link table turn into an
 * AppContext with its platform, URL handler, store link and ad addresses. The fixture loads the
 * descriptor and selects a packaged folder before a context is created, because creation already
 * uses both. Direct links come later: creating a context starts a load that completes when the
 * test steps the event loop by a frame. The debug observer records the lines logged on the way,
 * which is how load and parse failures become visible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/PlatformType.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/urlHandlers/NabiURLHandler.h"
#include "qvgamewrapper/urlHandlers/NookURLHandler.h"
#include "qvgamewrapper/urlHandlers/SnappCloudURLHandler.h"
#include "qvgamewrapper/urlHandlers/StandardURLHandler.h"
#include "qvgamewrapper/urlHandlers/iOSURLHandler.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/AppFolders.h"

namespace qvgamewrapper {
namespace {

using Links = std::vector<AppPurchasePageLinks>;

constexpr const char* kApplicationId = "com.quorvane.wobbletonstables";

std::string descriptor(bool withHosts) {
    std::string services = withHosts ? "<amazonStore>https://amazon.example</amazonStore>"
                                       "<googlePlayStore>https://play.example/</googlePlayStore>"
                                       "<operaStore>https://opera.example</operaStore>"
                                       "<synapsyStore>https://synapsy.example</synapsyStore>"
                                       "<publisherSite>https://site.example</publisherSite>"
                                       "<moreGames>https://more.example</moreGames>"
                                     : "<amazonStore></amazonStore>";
    return std::string("<application><id>") + kApplicationId + "</id><services>" + services + "</services></application>";
}

// A context per test on a loop stepped by hand, reading "directLinks.xml" from a chosen
// packaged folder, with every debug line captured.
class ContextTest : public ::testing::Test {
protected:
    // The loop and folders must be current before a test creates a context, since creation starts
    // the load of the link table. The descriptor goes to both ALSettings and ServiceAddresses,
    // which keep separate data; its id is the one expected in the referrer of the Google Play
    // links.
    ContextTest() : loop(clock), saved(rt::AppFolders::current()) {
        rt::EventLoop::setCurrent(&loop);
        rt::HttpClient::setCurrent(nullptr);
        usePackaged("links-bom");
        ALSettings::loadXML(descriptor(true));
        ServiceAddresses::load(descriptor(true));
        QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
    }
    // These settings are global and would otherwise reach the next test. The observer captures
    // this fixture and the current loop points to a member, so both must be cleared before the
    // members are destroyed.
    ~ContextTest() override {
        QVGameWrapper::setDebugObserver(nullptr);
        ALSettings::reset();
        ServiceAddresses::reset();
        rt::EventLoop::setCurrent(nullptr);
        rt::AppFolders::setCurrent(saved);
    }
    // Starts from the saved paths and changes just the packaged folder, so repeated calls in a
    // test replace each other instead of adding up. It affects contexts created afterwards, so
    // call it first.
    void usePackaged(const std::string& folder) {
        auto paths = saved.paths();
        paths.packaged = std::string(WOB_TEST_DATA_DIR) + "/" + folder;
        rt::AppFolders::setCurrent(rt::AppFolders(paths));
    }

    // The clock must stay declared before the loop: members are constructed in declaration order,
    // and the loop is built from the clock.
    rt::ManualClock clock;
    rt::EventLoop loop;
    rt::AppFolders saved;
    std::vector<std::string> debug;
};

enum class H { Standard, Nook, Nabi, SnappCloud, IOS };

// The switch has no default, so a compiler can warn when a new enumerator is not handled. Standard
// leaves the switch and shares the final return.
const std::type_info& handlerType(H h) {
    switch (h) {
        case H::Nook: return typeid(urlHandlers::NookURLHandler);
        case H::Nabi: return typeid(urlHandlers::NabiURLHandler);
        case H::SnappCloud: return typeid(urlHandlers::SnappCloudURLHandler);
        case H::IOS: return typeid(urlHandlers::iOSURLHandler);
        case H::Standard: break;
    }
    return typeid(urlHandlers::StandardURLHandler);
}

// One row of the word table: the input word, with nullopt for an absent one, and the context
// expected from it. The flag listed tells whether the word is recognised or falls back to desktop.
struct WordCase {
    std::optional<std::string> word;
    int platform;
    std::string platformName;
    H handler;
    std::string defaultDirectLink;  // with the store hosts of descriptor(true)
    bool useMoreGames;
    bool testing;
    bool listed;
};

const std::string kAmazonLink = "https://amazon.example/gp/mas/dl/android?p=";

// Several words share a platform: nookhub gives nook, appebee gives googleplay, and mobiroo gives
// ark's number 7 and name. Mobiroo still differs from ark, as it keeps useMoreGames true. The last
// rows show the fallback: an unknown word, a word in the wrong case, an empty one and an absent
// one all give the desktop context, but with listed false.
const std::vector<WordCase> kWords = {
    {"nook", 0, "nook", H::Nook, "NA", true, false, true},
    {"nookhub", 0, "nook", H::Nook, "NA", true, false, true},
    {"amazon", 1, "amazon", H::Standard, kAmazonLink, true, false, true},
    {"appworld", 4, "appworld", H::Standard, "NA", true, false, true},
    {"nabi", 5, "nabi", H::Nabi, "NA", true, false, true},
    {"googleplay", 6, "googleplay", H::Standard, "https://play.example/store/apps/details?id=", true, false, true},
    {"appebee", 6, "googleplay", H::Standard, "https://play.example/store/apps/details?id=", true, false, true},
    {"tstore", 12, "tstore", H::Standard, "NA", true, false, true},
    {"ark", 7, "ark", H::Standard, "NA", false, false, true},
    {"meep", 10, "meep", H::Standard, "meepstore://details?id=", true, false, true},
    {"mobil8", 15, "mobile8", H::Standard, "NA", false, false, true},
    {"opera", 16, "opera", H::Standard, "https://opera.example/en_ua/?package=", true, false, true},
    {"synapsy", 13, "synapsy", H::Standard, "https://synapsy.example/vnxmobile/apk/", true, false, true},
    {"mobiroo", 7, "ark", H::Standard, "NA", true, false, true},
    {"samsung", 3, "samsung", H::Standard, "samsungapps://ProductDetail/", true, false, true},
    {"desktop", 2, "desktop", H::Standard, kAmazonLink, true, true, true},
    {"snappcloud", 8, "snappcloud", H::SnappCloud, "NA", true, false, true},
    {"ios", 9, "ios", H::IOS, "NA", true, false, true},
    {"kindle", 2, "desktop", H::Standard, kAmazonLink, true, true, false},
    {"Desktop", 2, "desktop", H::Standard, kAmazonLink, true, true, false},
    {"", 2, "desktop", H::Standard, kAmazonLink, true, true, false},
    {std::nullopt, 2, "desktop", H::Standard, kAmazonLink, true, true, false},
};

TEST_F(ContextTest, ContextWordTable) {
    for (const auto& c : kWords) {
        const std::string label = c.word.value_or("(absent)");
        // Starts as the opposite of the expected value, so the check fails if forContextWord
        // leaves the flag untouched.
        bool listed = !c.listed;
        auto ctx = AppContext::forContextWord(c.word, &listed);
        ASSERT_TRUE(ctx) << label;
        EXPECT_EQ(listed, c.listed) << label;
        EXPECT_EQ(ctx->platform, c.platform) << label;
        EXPECT_EQ(ctx->getPlatformName(), c.platformName) << label;
        ASSERT_TRUE(ctx->urlHandler) << label;
        // Applied to a reference to a polymorphic object, typeid yields the dynamic type, so this
        // compares the concrete handler class and not the declared type of the pointer.
        const auto& handler = *ctx->urlHandler;
        EXPECT_EQ(typeid(handler), handlerType(c.handler)) << label;
        EXPECT_EQ(ctx->defaultDirectLink, c.defaultDirectLink) << label;
        EXPECT_EQ(ctx->useMoreGames, c.useMoreGames) << label;
        EXPECT_EQ(ctx->testing, c.testing) << label;
        EXPECT_EQ(ctx->localAdURL, "ads/adverts-" + c.platformName + ".xml") << label;
        EXPECT_EQ(ctx->inGameAdURL, "https://site.example/selector/ads/?d=" + c.platformName) << label;
        EXPECT_EQ(ctx->moreGamesBaseURL, "https://more.example/") << label;
        EXPECT_FALSE(ctx->skipSplash || ctx->wrapperTapToResume || ctx->developer || ctx->yOffset != 0) << label;
    }
}

TEST_F(ContextTest, EmptyHostsGiveNoStoreLinkAndNoServiceAddresses) {
    // Replaces the addresses loaded by the fixture. A store link that needs a host then becomes
    // "NA", while the ad and more-games addresses become empty strings, not a path without a host.
    ServiceAddresses::load(descriptor(false));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"amazon", "NA"}, {"desktop", "NA"}, {"googleplay", "NA"}, {"opera", "NA"}, {"synapsy", "NA"},
        // Links of a store's own scheme need no host.
        {"meep", "meepstore://details?id="}, {"samsung", "samsungapps://ProductDetail/"},
    };
    for (const auto& [word, link] : cases) {
        auto ctx = AppContext::forContextWord(word);
        EXPECT_EQ(ctx->defaultDirectLink, link) << word;
        EXPECT_EQ(ctx->inGameAdURL, "") << word;
        EXPECT_EQ(ctx->moreGamesBaseURL, "") << word;
    }
}

// Covers numbers that no row of the word table produces, such as 11 for mobiroo and 14 for
// appebee, whose words map to platforms 7 and 6. Numbers outside 0 to 16 give "unknown", tested
// with 17 and -1.
TEST_F(ContextTest, PlatformStrings) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "nook"},   {1, "amazon"},  {2, "desktop"},  {3, "samsung"},  {4, "appworld"},   {5, "nabi"},
        {6, "googleplay"}, {7, "ark"}, {8, "snappcloud"}, {9, "ios"},     {10, "meep"},      {11, "mobiroo"},
        {12, "tstore"}, {13, "synapsy"}, {14, "appebee"}, {15, "mobile8"}, {16, "opera"},    {17, "unknown"},
        {-1, "unknown"},
    };
    for (const auto& [number, name] : cases) EXPECT_EQ(PlatformType::platformToString(number), name) << number;
}

TEST_F(ContextTest, DirectLinksArriveOnALaterFrameFromThePlatformsSection) {
    const std::string referrer = std::string("&referrer=utm_source%3D") + kApplicationId;
    struct Case {
        std::string word;
        Links links;
    };
    // Entries keep their order and duplicates stay, as the two ponypicnic rows for amazon show.
    // Google Play links get the referrer appended even when the URL already holds one, so the
    // glimmerinn link carries two. An entry may lack a name or a URL and is kept with an empty
    // string in its place. A platform without links still logs "links loaded".
    const std::vector<Case> cases = {
        {"amazon",
         {{"com.quorvane.ponypicnic", "https://store.example/gp/mas/dl/android?p=com.quorvane.ponypicnic"},
          {"com.quorvane.glimmerinn", "https://store.example/gp/mas/dl/android?p=com.quorvane.glimmerinn"},
          {"com.quorvane.ponypicnic", "https://store.example/second-entry-of-the-same-name"}}},
        {"googleplay",
         {{"com.quorvane.ponypicnic", "https://play.example/store/apps/details?id=air.com.quorvane.ponypicnic" + referrer},
          {"com.quorvane.glimmerinn", "https://play.example/details?id=g&referrer=utm_source%3Dnews" + referrer}}},
        {"appebee",
         {{"com.quorvane.ponypicnic", "https://play.example/store/apps/details?id=air.com.quorvane.ponypicnic" + referrer},
          {"com.quorvane.glimmerinn", "https://play.example/details?id=g&referrer=utm_source%3Dnews" + referrer}}},
        {"mobiroo", {{"arkgame", "https://ark.example/arkgame"}}},
        {"ark", {{"arkgame", "https://ark.example/arkgame"}}},
        {"mobil8", {{"m8game", "https://m8.example/m8game"}, {"", "https://m8.example/nameless"}, {"linkless", ""}}},
        {"tstore", {}},
        {"desktop", {}},
    };
    for (const auto& c : cases) {
        debug.clear();
        auto ctx = AppContext::forContextWord(c.word);
        EXPECT_TRUE(ctx->directLinks.empty()) << c.word << ": nothing before the load completes";
        EXPECT_EQ(ctx->findDirectLink("com.quorvane.ponypicnic"), nullptr) << c.word;
        EXPECT_TRUE(debug.empty()) << c.word;
        // The load completes in this frame. Before it, directLinks is empty and a lookup returns
        // null, so callers must cope with a missing link early on.
        loop.runFrame();
        EXPECT_EQ(ctx->directLinks, c.links) << c.word;
        EXPECT_EQ(debug, (std::vector<std::string>{"links loaded"})) << c.word;
    }
}

// The table holds ponypicnic twice for amazon, and the lookup returns the earlier one. Names are
// compared in full and by case: neither "COM.quorvane.ponypicnic" nor the prefix "com.quorvane"
// matches.
TEST_F(ContextTest, LookupTakesTheFirstEntryOfThatExactName) {
    auto ctx = AppContext::amazonContext();
    loop.runFrame();
    const AppPurchasePageLinks* link = ctx->findDirectLink("com.quorvane.ponypicnic");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->url, "https://store.example/gp/mas/dl/android?p=com.quorvane.ponypicnic");
    EXPECT_EQ(ctx->findDirectLink("COM.quorvane.ponypicnic"), nullptr);
    EXPECT_EQ(ctx->findDirectLink("com.quorvane"), nullptr);
}

TEST_F(ContextTest, UnreadableAndMalformedTables) {
    struct Case {
        std::string folder;
        std::vector<std::string> lines;
    };
    // Reading and parsing are reported separately. A missing file logs one error, while a file
    // that can be read but not parsed logs "links loaded" first and the parse error after it. Both
    // leave the links empty.
    const std::vector<Case> cases = {
        {"no-such-folder", {"Error loading direct link XML."}},
        {"links-malformed", {"links loaded", "Could not parse direct link xml data."}},
    };
    for (const auto& c : cases) {
        usePackaged(c.folder);
        debug.clear();
        auto ctx = AppContext::amazonContext();
        loop.runFrame();
        EXPECT_EQ(debug, c.lines) << c.folder;
        EXPECT_TRUE(ctx->directLinks.empty()) << c.folder;
    }
}

TEST_F(ContextTest, ContextGoneBeforeTheLoadCompletes) {
    // Drops the context while its load is still pending. The frame that follows must neither use
    // the destroyed context nor log a line, not even "links loaded".
    AppContext::googlePlayContext().reset();
    loop.runFrame();
    EXPECT_TRUE(debug.empty());
}

TEST_F(ContextTest, ShippedTableBeginsWithAmazonAndGivesStoreLinks) {
    const std::string wrapper = std::string(WOB_TEST_DATA_DIR) + "/../../../wrapper";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((wrapper + "/directLinks.xml").c_str()));
    EXPECT_STREQ(doc.document_element().name(), "directLinks");
    EXPECT_STREQ(doc.document_element().first_child().name(), "amazon");

    // Resolved against the test data folder, this is the same wrapper folder whose table was
    // parsed directly above, now read through the normal loading path.
    usePackaged("../../../wrapper");
    for (const char* word : {"amazon", "googleplay", "nook", "nabi", "samsung", "meep", "opera", "synapsy", "desktop"}) {
        auto ctx = AppContext::forContextWord(word);
        loop.runFrame();
        EXPECT_GE(ctx->directLinks.size(), 1u) << word;
        for (const auto& link : ctx->directLinks) {
            EXPECT_FALSE(link.packageName.empty()) << word;
            EXPECT_NE(link.url.find("://"), std::string::npos) << word << " " << link.url;
        }
    }
}

}  // namespace
}  // namespace qvgamewrapper
