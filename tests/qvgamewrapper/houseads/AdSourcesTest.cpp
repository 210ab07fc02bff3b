// Where a house advert box gets its list: the selector, the packaged list, the one fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "qvgamewrapper/AdvertList.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "tests/qvgamewrapper/houseads/HouseAdFixture.h"

namespace qvgamewrapper::testing {
namespace {

using Context = std::shared_ptr<AppContext> (*)();
using Reply = AdServer::Reply;

constexpr const char* kFallbackLine = "[ERROR] could not load ad from server. We will load local version.:";

// One row of the table: context, site, selector and packagedList set the scene, and the remaining
// fields are what must be seen once loading has settled.
struct SourceCase {
    std::string name;
    Context context;             // nook and ark read "ads/adverts-nook.xml" and "ads/adverts-ark.xml"
    HouseAdFixture::Site site;
    std::vector<Reply> selector;
    std::optional<std::string> packagedList;  // none: no packaged list
    size_t selectorRequests;
    // Counts lists that were read successfully, even those without adverts, so an empty selector
    // list followed by a packaged one makes 2.
    int listsArrived;    // "Ad Loaded successfully." lines
    // Counts failed loads that led to a second try. An empty list also leads to a second try but
    // does not write this line.
    int fallbackLines;   // the load-error line
    std::vector<std::string> adverts;
    bool viewStat;       // stat 9 at the server
};

const std::string kTwo = HouseAdFixture::listOf({"s1", "s2"});
const std::string kPackaged = HouseAdFixture::listOf({"p1"});
// Cut off inside a tag, so the text arrives with a good status but cannot be parsed.
const std::string kNotWellFormed = "<adverts><advert id=\"1\"";

using Site = HouseAdFixture::Site;

// Rows cover both first sources and each way they can end. In EmptyThenPackaged the selector's
// document parses but has no advert child, so the packaged list is read too: 1 request, 2 lists, 0
// error lines, advert p1. In RefusedThenMissing both tries fail, yet the error line appears once,
// because the second failure starts nothing new. A malformed list ends the load without a second
// try, unlike an empty one.
const std::vector<SourceCase> kSources = {
    {"SelectorList", &AppContext::nookContext, Site::Served, {{kTwo}}, kPackaged, 1, 1, 0, {"s1", "s2"}, true},
    {"NoOnlinePagesReadsThePackagedListOnly", &AppContext::arkContext, Site::Served, {{kTwo}}, kPackaged, 0, 1, 0,
     {"p1"}, true},
    {"EmptyThenEmpty", &AppContext::nookContext, Site::Served, {{"<adverts/>"}}, "<adverts></adverts>", 1, 2, 0, {},
     false},
    {"EmptyThenPackaged", &AppContext::nookContext, Site::Served, {{"<list><other/></list>"}}, kPackaged, 1, 2, 0,
     {"p1"}, true},
    {"RefusedThenMissing", &AppContext::nookContext, Site::Refused, {}, std::nullopt, 0, 0, 1, {}, false},
    {"ServerErrorThenPackaged", &AppContext::nookContext, Site::Served, {{"", 500}}, kPackaged, 1, 1, 1, {"p1"}, true},
    {"NoAddressThenPackaged", &AppContext::nookContext, Site::Empty, {}, kPackaged, 0, 1, 1, {"p1"}, true},
    {"NotWellFormedMakesNoFallback", &AppContext::nookContext, Site::Served, {{kNotWellFormed}}, kPackaged, 1, 1, 0,
     {}, false},
    // The packaged list as first source is read at most twice.
    {"PackagedEmptyTwice", &AppContext::arkContext, Site::Served, {}, "<adverts/>", 0, 2, 0, {}, false},
    {"PackagedMissingTwice", &AppContext::arkContext, Site::Served, {}, std::nullopt, 0, 0, 1, {}, false},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class AdSources : public HouseAdFixture, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(AdSources, LoadsFallsBackAtMostOnceAndShows) {
    const SourceCase& c = GetParam();
    // SetUp has already described a served site; this replaces that description and must come
    // before the box starts loading.
    describe("", c.site);
    // Rows without replies keep the server's initial answer, an empty "<adverts/>" list.
    if (!c.selector.empty()) server.selectorReplies(c.selector);
    auto ctx = c.context();
    // The list is written to the path that the context itself names, so each store's box finds its
    // own file.
    if (c.packagedList) packaged(ctx->localAdURL, *c.packagedList);
    makeBox(ctx).loadAndShowAd(10, 20);
    // settle() also waits for transfers that begin after loading ends, so the view statistic has
    // reached the server before it is counted below.
    settle();

    EXPECT_EQ(server.requestsUnder("/selector/").size(), c.selectorRequests);
    EXPECT_EQ(logged("Ad Loaded successfully."), c.listsArrived);
    EXPECT_EQ(loggedStarting(kFallbackLine), c.fallbackLines);
    EXPECT_EQ(advertIds(), c.adverts);
    EXPECT_FALSE(box->loading());
    const std::vector<std::string> stats = server.stats();
    // Matches the whole line, so a stat 9 sent with data ("9:...") would not count here.
    EXPECT_EQ(std::count(stats.begin(), stats.end(), "9"), c.viewStat ? 1 : 0) << ::testing::PrintToString(stats);
    // A box with adverts stands on the stage showing the first one.
    EXPECT_EQ(box->box()->parent() == stage.get(), !c.adverts.empty());
    // Without adverts shownId() gives "", and front() on an empty vector is undefined, hence the
    // guard.
    if (!c.adverts.empty()) {
        EXPECT_EQ(shownId(), c.adverts.front());
    }
}

// The row names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Lists, AdSources, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return info.param.name; });

using AdSourceDetails = HouseAdFixture;

TEST_F(AdSourceDetails, PackagedSourceIsAnnouncedAndNeverAsksTheSelector) {
    packaged("ads/adverts-ark.xml", listOf({"a"}));
    makeBox(AppContext::arkContext()).loadAndShowAd(0, 0);
    settle();
    // debugged() looks at the wrapper's debug observer and logged() at the box's own log; the line
    // must reach both, and the log exactly once.
    EXPECT_TRUE(debugged("loading:ads/adverts-ark.xml"));
    EXPECT_EQ(logged("loading:ads/adverts-ark.xml"), 1);
    EXPECT_TRUE(server.requestsUnder("/selector/").empty());
    EXPECT_EQ(logged("Creating ad rotator.."), 1);
}

TEST_F(AdSourceDetails, SelectorIsAskedWithThePlatformAndTheEncodedGameId) {
    struct Case {
        Context context;
        std::string gameId;
        std::string query;
    };
    // Letters, digits and "-_.~" pass unchanged, while other characters become "%XX" for each
    // UTF-8 byte: "/" turns into %2F, and the two bytes C3 A9 into %C3%A9.
    const std::vector<Case> cases = {
        {&AppContext::nookContext, "com.quorvane.wobbletonstables", "d=nook&g=com.quorvane.wobbletonstables"},
        {&AppContext::mobirooContext, "Ab-9_.~", "d=ark&g=Ab-9_.~"},
        {&AppContext::mobil8Context, "x", ""},  // no online pages: no query at all
        {&AppContext::googlePlayContext, "a b&c=d/\xC3\xA9", "d=googleplay&g=a%20b%26c%3Dd%2F%C3%A9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameId);
        // The server's log spans all cases in this loop, so each case checks how far the count
        // grew, not its total.
        const size_t before = server.requestsUnder("/selector/").size();
        makeBox(c.context(), c.gameId).loadAndShowAd(0, 0);
        settle();
        const auto requests = server.requestsUnder("/selector/");
        if (c.query.empty()) {
            EXPECT_EQ(requests.size(), before);
        } else {
            ASSERT_EQ(requests.size(), before + 1);
            EXPECT_EQ(requests.back().path, "/selector/ads/");
            EXPECT_EQ(requests.back().query, c.query);
            EXPECT_TRUE(debugged("Loading Ad InGameAd: " + server.base() + "/selector/ads/?" + c.query));
        }
        // makeBox() replaces the fixture's box, so the old one is shut down first.
        box->shutdownAd();
    }
}

TEST_F(AdSourceDetails, NotWellFormedAnswerIsLoggedAsAnError) {
    server.selectorReplies({{kNotWellFormed}});
    // A good packaged list is available on purpose: the checks below show that it is left unread
    // after a parse error.
    packaged("ads/adverts-nook.xml", kPackaged);
    makeBox(AppContext::nookContext()).loadAndShowAd(0, 0);
    settle();
    // errorsLogged() counts lines whose level is not 0, whatever their text.
    EXPECT_EQ(errorsLogged(), 1);
    EXPECT_FALSE(box->localFallbackMade());
    EXPECT_FALSE(box->adRotator());
    EXPECT_TRUE(server.stats().empty());
}

TEST_F(AdSourceDetails, MissingSelectorAddressFailsOnALaterFrame) {
    describe("", Site::Empty);
    packaged("ads/adverts-nook.xml", kPackaged);
    makeBox(AppContext::nookContext()).loadAndShowAd(0, 0);
    // The failure must not be reported inside loadAndShowAd() itself; it arrives with the next
    // frame, as a failed transfer's would.
    EXPECT_EQ(loggedStarting(kFallbackLine), 0);
    loop.runFrame();
    // The reason is appended directly to the prefix, so the whole line can be compared.
    EXPECT_EQ(logged(std::string(kFallbackLine) + InGameAd::kNoAddress), 1);
    settle();
    EXPECT_EQ(advertIds(), (std::vector<std::string>{"p1"}));
}

// The list document's own rules.
TEST(AdvertListDocument, ReadsTheRootsAdvertChildrenInOrder) {
    // An empty vector means a valid document without adverts, while nullopt means that the text
    // could not be read. The loading rules depend on this difference.
    struct Case {
        std::string text;
        std::optional<std::vector<AdvertEntry>> adverts;
    };
    const std::vector<Case> cases = {
        {"<adverts><advert id=\"1\" imageUrl=\"a.png\" link=\"https://x/1\"/><advert id=\"2\" imageUrl=\"b\" "
         "link=\"nookdetails://2\"/></adverts>",
         std::vector<AdvertEntry>{{"1", "a.png", "https://x/1"}, {"2", "b", "nookdetails://2"}}},
        // Any root name; other elements and nested adverts do not count; missing attributes are empty.
        {"<anything><note/><advert id=\"7\"/><group><advert id=\"8\"/></group></anything>",
         std::vector<AdvertEntry>{{"7", "", ""}}},
        {"\xEF\xBB\xBF<adverts><advert link=\"l\"/></adverts>", std::vector<AdvertEntry>{{"", "", "l"}}},
        {"<adverts/>", std::vector<AdvertEntry>{}},
        {"<adverts><advert id=\"1\"", std::nullopt},
        {"", std::nullopt},
        {"not xml at all", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(AdvertList::parse(c.text, &error), c.adverts);
        // The error text is filled exactly when parsing fails; an empty but valid list leaves it
        // empty.
        EXPECT_EQ(error.empty(), c.adverts.has_value());
    }
}

// The two limits act differently: surplus adverts are dropped and the first ones kept, whereas a
// document over the byte limit is refused whole.
TEST(AdvertListDocument, SizesHaveBudgets) {
    std::string many = "<adverts>";
    for (size_t i = 0; i < AdvertList::kMaxAdverts + 5; ++i) many += "<advert id=\"" + std::to_string(i) + "\"/>";
    many += "</adverts>";
    auto adverts = AdvertList::parse(many);
    ASSERT_TRUE(adverts);
    EXPECT_EQ(adverts->size(), AdvertList::kMaxAdverts);
    // Ids count from 0, so the last one kept is kMaxAdverts - 1, which shows that the cut falls at
    // the end.
    EXPECT_EQ(adverts->back().id, std::to_string(AdvertList::kMaxAdverts - 1));

    // The padding alone fills the limit and the two tags add 19 bytes; the document is otherwise
    // well formed, so only its size can make it fail.
    std::string huge = "<adverts>" + std::string(AdvertList::kMaxListBytes, ' ') + "</adverts>";
    std::string error;
    EXPECT_FALSE(AdvertList::parse(huge, &error));
    EXPECT_FALSE(error.empty());
}

// The lists and the picture the application ships.
TEST(ShippedAdverts, OneAdvertEachOnTheInnPicture) {
    const std::filesystem::path folder = std::filesystem::path(WOB_BUILD_DIR) / "packaged" / "ads";
    // A file that cannot be opened reads as "", which the list parser rejects, so a missing list
    // fails its assertion. Binary mode keeps the JPEG's bytes unchanged.
    auto read = [&](const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        std::string file;
        std::string linkStart;
    };
    for (const Case& c : std::vector<Case>{{"adverts-nook.xml", "nookdetails://"},
                                           {"adverts-appworld.xml", "https://"},
                                           {"adverts-kindle.xml", "https://"}}) {
        SCOPED_TRACE(c.file);
        auto adverts = AdvertList::parse(read(c.file));
        ASSERT_TRUE(adverts);
        ASSERT_EQ(adverts->size(), 1u);
        EXPECT_EQ(adverts->front().imageUrl, "ads/glimmerinn.jpg");
        // rfind() with position 0 can only match at the start, which makes this a prefix test.
        EXPECT_EQ(adverts->front().link.rfind(c.linkStart, 0), 0u) << adverts->front().link;
    }
    // No list for the desktop or the amazon store.
    EXPECT_FALSE(std::filesystem::exists(folder / "adverts-desktop.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder / "adverts-amazon.xml"));

    const std::string jpeg = read("glimmerinn.jpg");
    std::string error;
    auto picture = rt::decodeImage(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), 300);
    EXPECT_EQ(picture->height(), 250);
}

}  // namespace
}  // namespace qvgamewrapper::testing
