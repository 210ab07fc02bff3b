// The combo picker's walk over its display tree, its pages, its state reports and its load
// failure.
#include <gtest/gtest.h>

#include "qvgamewrapper/WebViewReviews.h"
#include "qvgamewrapper/PlatformType.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/modules/Loader.h"
#include "tests/qvgamewrapper/picker/PickerFixture.h"

namespace qvgamewrapper::testing {
namespace {

using PickerWalk = PickerFixture;
using Lines = std::vector<std::string>;

Lines adNotes() {
    Lines out;
    for (const auto& line : seen().transcript)
        if (line.rfind("ad ", 0) == 0) out.push_back(line);
    return out;
}

// The page at index 0 is walked twice (as the first child and as a visible page).
const std::string kFirstPage =
    "<symbol name=\"Page1\">" + clip("btn_quit", 10, 10) + clip("content_ad300x250_A", 100.4, 50.5) +
    clip("content_ad300x250_B", 200.6, 60.2) + clip("content_webview_news", 300, 200) + clip("btn_moregames_sale", 10, 100) +
    clip("btn_showpage_2", 10, 150) + clip("event_reportGameState_mainMenu", 0, 0, "Empty") + "</symbol>";
const std::string kSecondPage =
    "<symbol name=\"Page2\">" + clip("content_ad300x250_C", 5, 6) + clip("btn_showpage_1", 10, 150) +
    clip("btn_showpage_9", 60, 150) + clip("event_reportGameState_levels", 0, 0, "Empty") + "</symbol>";


TEST_F(PickerWalk, AVisiblePageAtIndexZeroIsBoundOnceWithOneBoxAndOneNewsView) {
    settings();
    ServiceAddresses::load("<application><services><gameData>http://127.0.0.1:9</gameData></services></application>");
    writePicker(pickerDocument(clip("page_1", 0, 0, "Page1") + clip("page_2", 0, 0, "Page2", false), kFirstPage + kSecondPage));
    Picker& c = startPicker();
    load();
    ASSERT_TRUE(c.comboPicker());
    EXPECT_EQ(c.currentPage(), c.comboPicker()->getChildByName("page_1"));
    EXPECT_EQ(stage->getChildIndex(c.comboPickerLoader().get()), 0);
    // Two walks of two advert children: each box replaced the one before, the last stands.
    EXPECT_EQ(adNotes(), (Lines{"ad A at 100,51", "ad A shut", "ad B at 201,60", "ad B shut", "ad A at 100,51",
                                "ad A shut", "ad B at 201,60"}));
    EXPECT_EQ(ads->live(), 1);
    EXPECT_TRUE(c.showingAd());
    // The box writes through the controller's log.
    ASSERT_TRUE(ads->boxes.back()->log);
    ads->boxes.back()->log("box line", 2);
    EXPECT_EQ(logs.back(), (std::pair<std::string, int>{"box line", 2}));
    // One news view, made for the first news child met.
    ASSERT_EQ(webViews->created.size(), 1u);
    ASSERT_TRUE(c.webViewReview());
    EXPECT_EQ(c.webViewReview()->remoteURL(), "http://127.0.0.1:9/newsfeed/" + PlatformType::platformToString(c.context()->platform) + "/news");
    EXPECT_EQ(webViews->last()->viewPort(), (rt::Rectangle{300, 200, 40, 30}));
    EXPECT_TRUE(c.showingReview());
    EXPECT_EQ(logged("Opening newsfeed to " + c.webViewReview()->remoteURL()), 2);
    // The marker told the overlays, once per walk of its page.
    EXPECT_EQ(std::count(transcript().begin(), transcript().end(), "overlays location main_menu"), 2);

    // A tap runs its command once although the page was walked twice, and a "_sale" suffix
    // changes nothing.
    transcript().clear();
    click("btn_quit");
    EXPECT_EQ(std::count(transcript().begin(), transcript().end(), "exit 0"), 1);
    auto factory = std::make_shared<RecordingShimFactory>();
    seams::MoreGamesShimSeam::install(factory);
    transcript().clear();
    click("btn_moregames_sale");
    EXPECT_TRUE(c.showingMoreGames());
    EXPECT_EQ(std::count(transcript().begin(), transcript().end(), "shim created"), 1);
    EXPECT_TRUE(c.webViewReview()->hidden()) << "the news view makes way for more games";
    c.closeMoreGames();
    EXPECT_FALSE(c.webViewReview()->hidden());
}

TEST_F(PickerWalk, MalformedNamesGiveTheirErrorLinesAndTheWalkGoesOn) {
    const struct {
        const char* name;
        const char* line;  // null: no line
    } rows[] = {
        {"content", "Error: content is a content type but does not have additional parameters"},
        {"content_ad300x250",
         "Error: content_ad300x250 is an game ad but does not have all the needed information.  Format should be "
         "content_ad300x250_{type}"},
        {"btn", "Error: btn is a btn type but does not have additional parameters"},
        {"btn_showpage",
         "Error: btn_showpage is btn of type showpage but does not have a page number.  Format should be "
         "btn_showpage_[pageNum]"},
        {"btn_moregamescategory",
         "Error: btn_moregamescategory is btn of type moregamescategory but does not have the category name.  Format "
         "should be btn_moregamescategory_[categoryname]"},
        {"btn_openapppurchasepage",
         "Error: btn_openapppurchasepage is btn of type openAppPurchasePage but does not have the app name.  Format "
         "should be btn_openapppurchasepage_[appname]"},
        {"btn_loadgame", "Error: btn_loadgame is btn of type loadgame but does not have the game name."},
        {"content_webview", nullptr},
    };
    settings();
    std::string layers = clip("first", 0, 0, "Empty");
    for (const auto& row : rows) layers += clip(row.name, 0, 0, "Empty");
    layers += clip("btn_quit", 500, 500);
    writePicker(pickerDocument(layers));
    startPicker();
    load();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.line) {
            EXPECT_EQ(logged(row.line), 1);
        }
    }
    for (const auto& [line, level] : logs) EXPECT_EQ(line.find("content_webview"), std::string::npos) << line;
    EXPECT_EQ(webViews->created.size(), 0u);
    // The button after all of them still works.
    click("btn_quit");
    EXPECT_EQ(std::count(transcript().begin(), transcript().end(), "exit 0"), 1);
}

TEST_F(PickerWalk, PageSwitchesClearTheItemsAndWalkTheNewPage) {
    settings();
    writePicker(pickerDocument(clip("page_1", 0, 0, "Page1") + clip("page_2", 0, 0, "Page2", false), kFirstPage + kSecondPage));
    Picker& c = startPicker();
    load();
    auto page1 = c.comboPicker()->getChildByName("page_1");
    auto page2 = c.comboPicker()->getChildByName("page_2");
    transcript().clear();
    click("btn_showpage_2");
    EXPECT_EQ(adNotes(), (Lines{"ad B shut", "ad C at 5,6"}));
    EXPECT_FALSE(c.showingReview());
    EXPECT_TRUE(c.webViewReview()->hidden());
    EXPECT_FALSE(page1->visible());
    EXPECT_TRUE(page2->visible());
    EXPECT_EQ(c.currentPage(), page2);
    // Only the overlays hear of a location the page reports; the game-state fan-out stays out.
    EXPECT_EQ(transcript(), (Lines{"ad B shut", "ad C at 5,6", "overlays location levels"}));

    // To a game and back: the page without news shows no news view.
    package("game.mod", fakeGame());
    c.hidePicker();
    c.showPicker();
    EXPECT_TRUE(c.webViewReview()->hidden());
    EXPECT_FALSE(webViews->last()->attached());

    // A page the picker does not have: the items go, the page hides, nothing is current.
    debug.clear();
    transcript().clear();
    click("btn_showpage_9");
    EXPECT_EQ(adNotes(), (Lines{"ad C shut"}));
    EXPECT_FALSE(page2->visible());
    EXPECT_FALSE(c.currentPage());
    EXPECT_TRUE(debugHas("The combo picker has no page page_9"));
    // A later switch to a page that is there works.
    transcript().clear();
    c.showPageNumber("1");
    EXPECT_EQ(c.currentPage(), page1);
    EXPECT_TRUE(page1->visible());
    EXPECT_EQ(std::count(transcript().begin(), transcript().end(), "overlays location main_menu"), 1);
    EXPECT_EQ(c.pickerAd() ? 1 : 0, 1);
}

TEST_F(PickerWalk, AdvertAndNewsChildrenOfAHiddenContainerMakeNothing) {
    settings();
    writePicker(pickerDocument(clip("first", 0, 0, "Empty") + clip("page_2", 0, 0, "Page2", false) +
                                   clip("hidden", 0, 0, "Hidden", false),
                               kSecondPage + "<symbol name=\"Hidden\">" + clip("content_ad300x250_X", 1, 1) +
                                   clip("content_webview_feed", 1, 1) + "</symbol>"));
    Picker& c = startPicker();
    load();
    // Neither the hidden page nor the hidden clip at index 2 is walked, and no page is current.
    EXPECT_TRUE(adNotes().empty());
    EXPECT_FALSE(c.currentPage());
    EXPECT_FALSE(c.showingAd());
    // A switch with no current page shows the page asked for.
    c.showPageNumber("2");
    EXPECT_EQ(c.currentPage(), c.comboPicker()->getChildByName("page_2"));
    EXPECT_EQ(adNotes(), (Lines{"ad C at 5,6"}));
}

TEST_F(PickerWalk, APickerThatFailsToLoadIsReportedAndTheApplicationGoesOn) {
    settings();
    // No picker module at all, then one whose document is refused.
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "bad document" : "no file");
        if (present) writePicker("<clips><symbol name=\"Picker\"><layer kind=\"nonsense\"/></symbol></clips>");
        logs.clear();
        Picker& c = startPicker();
        load();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].first.rfind("Error: the combo picker could not be loaded: ", 0), 0u) << logs[0].first;
        EXPECT_EQ(logs[0].second, 1);
        EXPECT_FALSE(c.comboPicker());
        EXPECT_EQ(std::count(transcript().begin(), transcript().end(), "exit 0"), 0);
        dropController();
    }
}

}  // namespace
}  // namespace qvgamewrapper::testing
