// The combo picker's news view: when it is put over the stage, its links, its error text and
// a device without a web view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvgamewrapper/WebViewReviews.h"
#include "qvgamewrapper/urlHandlers/StandardURLHandler.h"
#include "runtime/text/TextField.h"
#include "tests/qvgamewrapper/moregames/ScreenFixture.h"

namespace qvgamewrapper {
namespace {

using testing::Lines;

// Drives a WebViewReviews over the stage by hand: make() builds it, and webViews->last() then
// gives the scripted web view it created, so make() has to come first. Calls to complete, fail and
// navigate play the part of the page. The cases check what that does to the stage, the link opener
// and the debug lines. No case runs the loop, so every effect has to happen within the call that
// causes it.
class WebViewReviewsTest : public testing::ScreenFixture {
protected:
    static constexpr const char* kFeed = "https://data.example/newsfeed/googleplay/news";
    const rt::Rectangle area{40, 112, 300, 200};

    std::unique_ptr<WebViewReviews> make() {
        return std::make_unique<WebViewReviews>(*stage, area, std::make_shared<urlHandlers::StandardURLHandler>(), kFeed);
    }
};

TEST_F(WebViewReviewsTest, LoadsAtOnceAndShowsOnceTheFirstLoadCompleted) {
    auto news = make();
    auto view = webViews->last();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->loads, (Lines{kFeed}));
    EXPECT_EQ(view->viewPort(), area);
    // Building the view starts the load but leaves the page off the stage; the first completion is
    // what attaches it.
    EXPECT_FALSE(view->attached());
    view->complete("News", kFeed);
    EXPECT_EQ(view->attachedStage(), stage.get());
    EXPECT_TRUE(news->webViewLoaded());
    news->hide();
    EXPECT_FALSE(view->attached());
    news->show();
    EXPECT_TRUE(view->attached());
    EXPECT_EQ(view->loads.size(), 1u) << "the page is never reloaded";
}

// Completion and visibility are kept apart: a completion while hidden sets the loaded flag only,
// and the later show() does the attaching.
TEST_F(WebViewReviewsTest, HiddenBeforeTheFirstCompletionStaysDetachedUntilShown) {
    auto news = make();
    auto view = webViews->last();
    news->hide();
    view->complete("News", kFeed);
    EXPECT_TRUE(news->webViewLoaded());
    EXPECT_FALSE(view->attached());
    news->show();
    EXPECT_EQ(view->attachedStage(), stage.get());
}

TEST_F(WebViewReviewsTest, LinksLeaveThroughTheHandlerAndOwnAddressStays) {
    auto news = make();
    auto view = webViews->last();
    EXPECT_TRUE(view->navigate(kFeed));
    EXPECT_FALSE(view->navigate("https://store.example/app"));
    EXPECT_FALSE(view->navigate("javascript:alert(1)"));
    EXPECT_FALSE(view->navigate("wrapper://close/")) << "the news view knows no close address";
    // Comparing the whole list also shows that the feed's own address, the javascript link and the
    // wrapper address never reached the opener.
    EXPECT_EQ(opener->opened, (Lines{"https://store.example/app"}));
    EXPECT_TRUE(heard("WebViewReviews: link not opened, its scheme is not allowed: javascript:alert(1)"));
}

TEST_F(WebViewReviewsTest, LoadErrorShowsTheTextInsteadOfThePage) {
    auto news = make();
    auto view = webViews->last();
    view->fail("offline");
    ASSERT_TRUE(news->statusText());
    EXPECT_EQ(news->statusText()->text(), "Please check your internet connection.");
    EXPECT_EQ(news->statusText()->parent(), stage.get());
    // Centred horizontally in the view's rectangle, its top at the rectangle's middle.
    EXPECT_EQ(news->statusText()->x(), 40);
    EXPECT_EQ(news->statusText()->width(), 300);
    // From the area {40, 112, 300, 200}: 112 + 200 / 2 = 212.
    EXPECT_EQ(news->statusText()->y(), 212);
    EXPECT_EQ(news->statusText()->defaultTextFormat().align, rt::TextAlign::Center);
    // An error is final: a completion arriving after it must not bring the page over the text.
    view->complete("late", kFeed);
    EXPECT_FALSE(view->attached());
    // The text hides and shows with the view; the page never comes.
    news->hide();
    // Hiding takes the text off the stage but keeps the object, so statusText() can still be
    // followed here.
    EXPECT_FALSE(news->statusText()->parent());
    news->show();
    EXPECT_EQ(news->statusText()->parent(), stage.get());
    EXPECT_FALSE(view->attached());
}

TEST_F(WebViewReviewsTest, ErrorAfterThePageShowedTakesThePageAway) {
    auto news = make();
    auto view = webViews->last();
    view->complete("News", kFeed);
    ASSERT_TRUE(view->attached());
    view->fail("connection lost");
    EXPECT_FALSE(view->attached());
    news->hide();
    news->show();
    EXPECT_FALSE(view->attached());
    EXPECT_EQ(news->statusText()->parent(), stage.get());
}

TEST_F(WebViewReviewsTest, WithoutAWebViewNothingLoadsAndOnlyTheFlagChanges) {
    // Has to come before make(), because the missing port is noticed and reported while the view
    // is being built.
    rt::SystemPorts::setWebViews(nullptr);
    auto news = make();
    EXPECT_EQ(debug, (Lines{std::string("No web view on this device: the news feed ") + kFeed + " is not shown"}));
    news->hide();
    EXPECT_TRUE(news->hidden());
    news->show();
    EXPECT_FALSE(news->hidden());
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(WebViewReviewsTest, DroppedViewLeavesNoListenerOnTheWebView) {
    auto news = make();
    auto view = webViews->last();
    // Failing first puts the error text on the stage, so the child count of 0 at the end shows
    // that destruction removes the text too, not just the listeners.
    view->fail("offline");
    news.reset();
    EXPECT_FALSE(view->hasListeners());
    EXPECT_TRUE(view->disposed());
    EXPECT_EQ(stage->numChildren(), 0);
}

}  // namespace
}  // namespace qvgamewrapper
