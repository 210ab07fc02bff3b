/*
 * Checks how links are split into scheme and rest, what each URL handler does with them, and which
 * links the allow list lets through to a handler. The fixture replaces every outlet a handler can
 * use with a recorder, so a test hands over a link and then compares the records. Those outlets
 * are process-wide, so they are installed before each fixture test and cleared after it. Two
 * tables carry most of the cases: one calls the handlers directly, the other goes through the
 * allow list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/urlHandlers/LinkAllowList.h"
#include "qvgamewrapper/urlHandlers/LinkStats.h"
#include "qvgamewrapper/urlHandlers/NabiURLHandler.h"
#include "qvgamewrapper/urlHandlers/NookShop.h"
#include "qvgamewrapper/urlHandlers/NookURLHandler.h"
#include "qvgamewrapper/urlHandlers/SimpleURL.h"
#include "qvgamewrapper/urlHandlers/SnappCloudURLHandler.h"
#include "qvgamewrapper/urlHandlers/StandardURLHandler.h"
#include "qvgamewrapper/urlHandlers/iOSURLHandler.h"
#include "runtime/core/Trace.h"
#include "runtime/extensions/ExtensionRegistry.h"
#include "runtime/extensions/FakeExtension.h"
#include "runtime/system/SystemPorts.h"
#include "services/wrappertools/AndroidOS.h"
#include "services/wrappertools/WrapperTools.h"

namespace qvgamewrapper::urlHandlers {
namespace {

using Strings = std::vector<std::string>;

// Keeps the product ids in call order instead of showing a page.
class RecordingNookShop final : public NookShop {
public:
    void showDetails(const std::string& productId) override { shown.push_back(productId); }
    Strings shown;
};

// Everything a handler can do, recorded: statistics, links given to the system's opener, Nook
// shop pages, the Nabi store and view intents through fake extensions, and debug lines.
class LinkTest : public ::testing::Test {
protected:
    // Old extensions and wrapper state go first, then the fakes are installed, so each test starts
    // with these two fakes only.
    LinkTest() {
        rt::ExtensionRegistry::instance().clear();
        services::WrapperTools::reset();
        services::AndroidOS::reset();
        wrapperTools->acceptOnly({services::WrapperTools::CONTEXT_TYPE});
        wrapperTools->install(services::WrapperTools::EXTENSION_ID);
        androidOS->acceptOnly({services::AndroidOS::CONTEXT_TYPE});
        androidOS->install(services::AndroidOS::EXTENSION_ID);
        rt::SystemPorts::setLinkOpener(opener);
        NookShop::setCurrent(shop);
        // Takes the place of the real statistic sender. Number and data are joined into one
        // string, so a logged link reads "6 store.example/p".
        LinkStats::setLogger([this](int stat, const std::string& data) { stats.push_back(std::to_string(stat) + " " + data); });
        QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
    }
    // The logger and the debug observer capture this fixture, so they must be removed before its
    // members go away.
    ~LinkTest() override {
        QVGameWrapper::setDebugObserver(nullptr);
        LinkStats::setLogger(nullptr);
        NookShop::setCurrent(nullptr);
        rt::SystemPorts::reset();
        rt::ExtensionRegistry::instance().clear();
        services::WrapperTools::reset();
        services::AndroidOS::reset();
    }

    // A call with no arguments, or whose first one is not text, is listed as "?". It then shows up
    // as a mismatch in the comparison instead of reading a value that is not there.
    static Strings firstArguments(const rt::FakeExtension& fake, const std::string& call) {
        Strings out;
        for (const auto& c : fake.callsOf(call)) out.push_back(c.args.empty() || !c.args[0].text() ? "?" : *c.args[0].text());
        return out;
    }

    std::shared_ptr<rt::FakeExtension> wrapperTools = rt::FakeExtension::create();
    std::shared_ptr<rt::FakeExtension> androidOS = rt::FakeExtension::create();
    std::shared_ptr<rt::RecordingLinkOpener> opener = std::make_shared<rt::RecordingLinkOpener>();
    std::shared_ptr<RecordingNookShop> shop = std::make_shared<RecordingNookShop>();
    Strings stats;
    Strings debug;
};

// The split is at the first "://", so a second one inside the query stays in the rest. Without it
// there is no protocol and the whole text is the rest, as for "mailto:". An empty protocol differs
// from a missing one: "://only-rest" must get its separator back in toString, while "no scheme
// here" must not gain one.
TEST(SimpleURLTest, ParseStringAndReassembly) {
    struct Case {
        std::string link;
        std::optional<std::string> protocol;
        std::string rest;
    };
    const std::vector<Case> cases = {
        {"https://store.example/a?b=1", "https", "store.example/a?b=1"},
        {"nookdetails://2940043518271", "nookdetails", "2940043518271"},
        {"http://a.example/go?to=http://b.example/", "http", "a.example/go?to=http://b.example/"},
        {"no scheme here", std::nullopt, "no scheme here"},
        {"mailto:someone@example.org", std::nullopt, "mailto:someone@example.org"},
        {"://only-rest", "", "only-rest"},
        {"scheme://", "scheme", ""},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const SimpleURL url = SimpleURL::parseString(c.link);
        EXPECT_EQ(url.protocol, c.protocol) << c.link;
        EXPECT_EQ(url.rest, c.rest) << c.link;
        EXPECT_EQ(url.toString(), c.link) << c.link;
    }
    EXPECT_EQ(SimpleURL("samsungapps", "ProductDetail/x").toString(), "samsungapps://ProductDetail/x");
    EXPECT_EQ(SimpleURL(std::nullopt, "plain").toString(), "plain");
}

// Lets the tables below name a handler as plain data; makeHandler builds a new one for each case.
enum class H { Standard, Nook, Nabi, SnappCloud, IOS };

std::shared_ptr<IURLHandler> makeHandler(H h) {
    switch (h) {
        case H::Nook: return std::make_shared<NookURLHandler>();
        case H::Nabi: return std::make_shared<NabiURLHandler>();
        case H::SnappCloud: return std::make_shared<SnappCloudURLHandler>();
        case H::IOS: return std::make_shared<iOSURLHandler>();
        // Leaves the switch for the return below. An enumerator added without its own case would
        // also end there and be tested as the standard handler.
        case H::Standard: break;
    }
    return std::make_shared<StandardURLHandler>();
}

TEST_F(LinkTest, HandlerByLinkMatrix) {
    struct Case {
        H handler;
        std::string link;
        Strings stats, opened, shopPages, nabiPackages, viewIntents, debug;
    };
    const std::string twoSchemes = "http://a.example/go?to=http://b.example/";
    const std::vector<Case> cases = {
        {H::Standard, "https://store.example/p", {"6 store.example/p"}, {"https://store.example/p"}, {}, {}, {}, {}},
        {H::Standard, twoSchemes, {"6 a.example/go?to=http://b.example/"}, {twoSchemes}, {}, {}, {}, {}},
        {H::Standard, "nookdetails://2940", {"6 2940"}, {"nookdetails://2940"}, {}, {}, {}, {}},
        {H::Standard, "no scheme", {"6 no scheme"}, {"no scheme"}, {}, {}, {}, {}},
        {H::Nook, "nookdetails://2940", {"6 2940"}, {}, {"2940"}, {}, {}, {}},
        {H::Nook, "NOOKDETAILS://2940", {"6 2940"}, {"NOOKDETAILS://2940"}, {}, {}, {}, {}},
        {H::Nook, "https://store.example/p", {"6 store.example/p"}, {"https://store.example/p"}, {}, {}, {}, {}},
        {H::Nabi, "nabidetails://com.quorvane.ponypicnic", {"6 com.quorvane.ponypicnic"}, {}, {}, {"com.quorvane.ponypicnic"},
         {}, {"opening package:com.quorvane.ponypicnic"}},
        {H::Nabi, "Nabidetails://x", {"6 x"}, {"Nabidetails://x"}, {}, {}, {}, {}},
        {H::SnappCloud, "appplace://app=42", {}, {}, {}, {}, {"appplace://app=42"}, {"appplace://app=42"}},
        {H::SnappCloud, "https://store.example/p", {}, {"https://store.example/p"}, {}, {}, {}, {}},
        {H::IOS, "something://dropped", {}, {}, {}, {}, {}, {}},
        {H::IOS, "https://store.example/p", {}, {"https://store.example/p"}, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        // New fakes start with no recorded calls, so one case's calls cannot count for the next.
        // The wrappers are reset after the install so that they begin with the new pair.
        wrapperTools = rt::FakeExtension::create();
        androidOS = rt::FakeExtension::create();
        wrapperTools->install(services::WrapperTools::EXTENSION_ID);
        androidOS->install(services::AndroidOS::EXTENSION_ID);
        services::WrapperTools::reset();
        services::AndroidOS::reset();
        // These records are emptied in place, not replaced, because the logger, observer, link
        // opener and shop installed by the fixture keep writing to the same objects.
        stats.clear();
        debug.clear();
        opener->opened.clear();
        shop->shown.clear();

        makeHandler(c.handler)->handleURL(SimpleURL::parseString(c.link));
        EXPECT_EQ(stats, c.stats) << c.link;
        EXPECT_EQ(opener->opened, c.opened) << c.link;
        EXPECT_EQ(shop->shown, c.shopPages) << c.link;
        EXPECT_EQ(firstArguments(*wrapperTools, "launchNabiStore"), c.nabiPackages) << c.link;
        EXPECT_EQ(firstArguments(*androidOS, "launchViewIntent"), c.viewIntents) << c.link;
        EXPECT_EQ(debug, c.debug) << c.link;
    }
}

// Undoes the fixture's setup so that each handler meets a missing target. The links must not fall
// back to the system's opener; for Nabi and SnappCloud, returning normally is the rest of the
// check.
TEST_F(LinkTest, WithoutExtensionsAndShopNothingFails) {
    rt::ExtensionRegistry::instance().clear();
    services::WrapperTools::reset();
    services::AndroidOS::reset();
    NookShop::setCurrent(nullptr);
    // Has to exist before the handlers run, since the Nook handler's trace text is read from it.
    rt::TraceCapture capture;
    NabiURLHandler().handleURL(SimpleURL::parseString("nabidetails://p"));
    SnappCloudURLHandler().handleURL(SimpleURL::parseString("appplace://p"));
    NookURLHandler().handleURL(SimpleURL::parseString("nookdetails://2940"));
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_NE(capture.traceText().find("2940"), std::string::npos) << "the shop stand-in says what it did not show";
}

// What is allowed depends on the handler as well as the link: "nookdetails" is refused for the
// standard handler and accepted for the Nook one. Schemes are compared without regard to case,
// unlike in the Nook and Nabi handlers themselves. The comparison covers the whole scheme, so
// "httpx" and " http" with a leading space are both refused, as is a link with no scheme or an
// empty one.
TEST_F(LinkTest, AllowListTable) {
    struct Case {
        H handler;
        std::string link;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {H::Standard, "http://a.example/", true},
        {H::Standard, "https://a.example/", true},
        {H::Standard, "HTTPS://a.example/", true},
        {H::Standard, "meepstore://details?id=1", true},
        {H::Standard, "SamsungApps://ProductDetail/x", true},
        {H::Standard, "nookdetails://2940", false},
        {H::Nook, "nookdetails://2940", true},
        {H::Nook, "NookDetails://2940", true},
        {H::Nabi, "nabidetails://p", true},
        {H::SnappCloud, "appplace://p", true},
        {H::IOS, "something://x", true},
        {H::Standard, "something://x", false},
        {H::Standard, "file:///etc/passwd", false},
        {H::Standard, "javascript://%0Aalert(1)", false},
        {H::Standard, "ftp://a.example/", false},
        {H::Standard, "intent://scan/#Intent;end", false},
        {H::Standard, "httpx://a.example/", false},
        {H::Standard, " http://a.example/", false},
        {H::Standard, "mailto:someone@example.org", false},
        {H::Standard, "a.example/page", false},
        {H::Standard, "://a.example/", false},
        {H::Standard, "", false},
        // Only the text before the first "://" counts.
        {H::Standard, "evil://x?next=https://a.example/", false},
        {H::Standard, "https://a.example/?next=evil://x", true},
    };
    for (const auto& c : cases) {
        stats.clear();
        debug.clear();
        opener->opened.clear();
        auto handler = makeHandler(c.handler);
        EXPECT_EQ(LinkAllowList::allows(c.link, *handler), c.allowed) << c.link;
        EXPECT_EQ(LinkAllowList::open(*handler, c.link, "house advert"), c.allowed) << c.link;
        if (c.allowed) {
            // Handlers may write debug lines of their own, such as "opening package:", so the list
            // need not be empty. Only a refusal line, which starts with the caller's place name,
            // must be absent; rfind with position 0 is a prefix test.
            for (const auto& line : debug) EXPECT_NE(line.rfind("house advert", 0), 0u) << c.link << ": " << line;
            continue;
        }
        EXPECT_TRUE(stats.empty()) << c.link << ": a refused link logs no statistic";
        EXPECT_TRUE(opener->opened.empty()) << c.link;
        // Exactly one line per refusal. The assertion is fatal because the next check reads the
        // first element.
        ASSERT_EQ(debug.size(), 1u) << c.link;
        EXPECT_EQ(debug[0].rfind("house advert", 0), 0u) << debug[0];
    }
}

// Going through the allow list must have the same effects as calling the handler directly: the
// statistic is logged, and the link reaches the opener or the shop.
TEST_F(LinkTest, AllowedLinksReachTheHandlerWithItsStatistic) {
    StandardURLHandler standard;
    EXPECT_TRUE(LinkAllowList::open(standard, "https://store.example/p", "more games"));
    EXPECT_EQ(stats, (Strings{"6 store.example/p"}));
    EXPECT_EQ(opener->opened, (Strings{"https://store.example/p"}));

    NookURLHandler nook;
    // The Nook handler also logs a statistic, so the exact check of stats has to stay above this
    // call.
    EXPECT_TRUE(LinkAllowList::open(nook, "nookdetails://2940", "push"));
    EXPECT_EQ(shop->shown, (Strings{"2940"}));
}

}  // namespace
}  // namespace qvgamewrapper::urlHandlers
