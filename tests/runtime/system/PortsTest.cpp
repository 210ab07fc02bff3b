#include <gtest/gtest.h>

#include "runtime/core/Clock.h"
#include "runtime/display/Stage.h"
#include "runtime/system/SystemPorts.h"
#include "runtime/system/UserFolders.h"

namespace rt {
namespace {

TEST(SystemPorts, StandInsReportNotSupported) {
    SystemPorts::reset();
    EXPECT_FALSE(SystemPorts::shareSheet().supported());
    EXPECT_FALSE(SystemPorts::shareSheet().shareText("t", "m"));
    EXPECT_FALSE(SystemPorts::ratingPrompt().supported());
    EXPECT_FALSE(SystemPorts::ratingPrompt().create({}));
    EXPECT_FALSE(SystemPorts::ratingPrompt().conditionsMet());
    EXPECT_FALSE(SystemPorts::localNotifications().supported());
    EXPECT_FALSE(SystemPorts::localNotifications().schedule({}));
    EXPECT_FALSE(SystemPorts::photoLibrary().supported());
    EXPECT_FALSE(SystemPorts::networkInfo().supported());
    EXPECT_TRUE(SystemPorts::networkInfo().interfaces().empty());
    EXPECT_FALSE(SystemPorts::dolbyAudio().supported());
    EXPECT_FALSE(SystemPorts::webViews().supported());
    // An unsupported web view port gives a null view, which callers have to check for.
    EXPECT_EQ(SystemPorts::webViews().create(), nullptr);
}

TEST(SystemPorts, FakesRecordWhatTheyAreGiven) {
    // The test keeps its own pointers, since the accessors return only the general port and not
    // the lists the fakes record into.
    auto share = std::make_shared<RecordingShareSheet>();
    auto rating = std::make_shared<RecordingRatingPrompt>();
    SystemPorts::setShareSheet(share);
    SystemPorts::setRatingPrompt(rating);

    SystemPorts::shareSheet().shareText("Title", "Message");
    SystemPorts::shareSheet().shareFile("/docs/image_for_share.jpg", "T", " Play for free - link");
    // Plain text is recorded with an empty file path, which tells it apart from a shared file.
    EXPECT_EQ(share->shares, (std::vector<RecordingShareSheet::Share>{
                                 {"", "Title", "Message"}, {"/docs/image_for_share.jpg", "T", " Play for free - link"}}));

    RatingPromptSettings settings{"", "Rate This Game", "msg", "Rate Now", "Not Now", "Don't ask again", {0, 5, 0, 1}};
    EXPECT_TRUE(SystemPorts::ratingPrompt().create(settings));
    SystemPorts::ratingPrompt().incrementEvent();
    SystemPorts::ratingPrompt().incrementEvent();
    // The answer of conditionsMet() is set by hand here; the fake also counts the two events,
    // which are checked separately.
    rating->met = true;
    EXPECT_TRUE(SystemPorts::ratingPrompt().conditionsMet());
    EXPECT_EQ(rating->created, (std::vector<RatingPromptSettings>{settings}));
    EXPECT_EQ(rating->events, 2);

    SystemPorts::reset();
    EXPECT_FALSE(SystemPorts::shareSheet().supported());
}

TEST(SystemPorts, DesktopHasLinksAndPicturesOnly) {
    ManualClock clock;
    EventLoop loop(clock);
    SystemPorts::installDesktop(loop, "/store");
    // Casting a pointer gives null for another implementation, where casting the reference would
    // throw.
    EXPECT_NE(dynamic_cast<DesktopLinkOpener*>(&SystemPorts::linkOpener()), nullptr);
    auto* photos = dynamic_cast<FolderPhotoLibrary*>(&SystemPorts::photoLibrary());
    ASSERT_NE(photos, nullptr);
    // The pictures folder must be derived from the same store root by both the port and
    // UserFolders.
    EXPECT_EQ(photos->folder(), UserFolders("/store").pictures());
    EXPECT_FALSE(SystemPorts::shareSheet().supported());
    EXPECT_FALSE(SystemPorts::localNotifications().supported());
    EXPECT_FALSE(SystemPorts::networkInfo().supported());
    EXPECT_FALSE(SystemPorts::dolbyAudio().supported());
    EXPECT_FALSE(SystemPorts::webViews().supported());
    // The desktop ports were set up with the local loop, so they are dropped before it goes out of
    // scope.
    SystemPorts::reset();
}

// The scripted view keeps the port's promises: no location change for its own loads, a
// cancelled change leaves it where it was, and nothing arrives after dispose().
TEST(WebViewPort, ScriptedViewReportsWhatItWasToldAndCancellations) {
    auto port = std::make_shared<ScriptedWebViewPort>();
    SystemPorts::setWebViews(port);
    // The cast reaches the scripting calls such as navigate(), complete() and fail(), which play
    // the part of the page.
    auto view = std::dynamic_pointer_cast<ScriptedWebView>(SystemPorts::webViews().create());
    ASSERT_TRUE(view);
    EXPECT_EQ(port->last(), view);
    std::vector<std::string> heard;
    view->addEventListener(LocationChangeEvent::LOCATION_CHANGING, [&](Event& e) {
        const std::string& to = e.as<LocationChangeEvent>()->location;
        heard.push_back("changing " + to);
        // Cancels each change of address except those containing "stay", so one listener covers
        // both outcomes below.
        if (to.find("stay") == std::string::npos) e.preventDefault();
    });
    view->addEventListener(WebViewEvent::COMPLETE, [&](Event& e) {
        auto* page = e.as<WebViewEvent>();
        heard.push_back("complete " + page->title + " " + page->location);
    });
    view->addEventListener(ErrorEvent::ERROR, [&](Event& e) { heard.push_back("error " + e.as<ErrorEvent>()->text); });

    // A load asked for by the program moves the location directly. It sends no changing event,
    // which is why heard starts with the b.example navigation.
    view->loadURL("https://a.example/");
    EXPECT_EQ(view->location(), "https://a.example/");
    EXPECT_FALSE(view->navigate("https://b.example/"));
    EXPECT_EQ(view->location(), "https://a.example/");
    EXPECT_TRUE(view->navigate("https://a.example/stay"));
    EXPECT_EQ(view->location(), "https://a.example/stay");
    view->complete("Title", "https://a.example/stay");
    view->fail("offline");
    // The flag says whether the change was cancelled: true for b.example, false for the page that
    // was allowed.
    EXPECT_EQ(view->changes, (std::vector<ScriptedWebView::Change>{{"https://b.example/", true},
                                                                  {"https://a.example/stay", false}}));

    Stage stage;
    view->attach(stage);
    EXPECT_EQ(view->attachedStage(), &stage);
    // Disposing also detaches the view from the stage. The four calls after it must leave no
    // trace: heard keeps its four entries, loads keeps its single address, and navigate() returns
    // false.
    view->dispose();
    EXPECT_FALSE(view->attached());
    view->complete("Late", "x");
    view->fail("late");
    EXPECT_FALSE(view->navigate("https://a.example/stay"));
    view->loadURL("https://c.example/");
    EXPECT_EQ(heard, (std::vector<std::string>{"changing https://b.example/", "changing https://a.example/stay",
                                               "complete Title https://a.example/stay", "error offline"}));
    EXPECT_EQ(view->loads, (std::vector<std::string>{"https://a.example/"}));

    // Support is looked at on each create(), so switching it off affects the port already
    // installed.
    port->isSupported = false;
    EXPECT_EQ(SystemPorts::webViews().create(), nullptr);
    SystemPorts::reset();
}

TEST(LocalNotifications, ScheduleReplaceCancelAndDeliver) {
    ManualClock clock;
    EventLoop loop(clock);
    auto notes = std::make_shared<RecordingLocalNotifications>(loop);
    std::vector<std::string> heard;
    for (const char* type : {LocalNotificationEvent::NOTIFICATION, LocalNotificationEvent::RESUMED}) {
        notes->addEventListener(type, [&](Event& e) {
            auto* n = e.as<LocalNotificationEvent>();
            heard.push_back(e.type() + ":" + n->notification.title + ":" + n->notification.extraData.toText());
        });
    }
    EXPECT_TRUE(notes->schedule({100, 30'000, "Come back!", "msg", "Play now", Value("coins")}));
    // The same id replaces the waiting notification. After three calls two remain, 100 and 7, and
    // delivering 100 later gives "Again" with "x", not "Come back!" with "coins".
    EXPECT_TRUE(notes->schedule({100, 60'000, "Again", "msg", "Play now", Value("x")}));
    EXPECT_TRUE(notes->schedule({7, 1, "Seven", "", "", Value()}));
    ASSERT_EQ(notes->scheduled.size(), 2u);
    notes->cancel(7);
    // A cancelled id is no longer known, so delivery returns false and queues nothing.
    EXPECT_FALSE(notes->deliver(7));
    // The second argument chooses the resumed event instead of the plain notification. True means
    // the delivery was queued; listeners hear it when the loop runs.
    EXPECT_TRUE(notes->deliver(100, true));
    EXPECT_TRUE(heard.empty()) << "delivered on the loop";
    loop.runFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"localNotificationResumed:Again:x"}));
    // Delivery uses up the entry, so with 7 cancelled and 100 delivered nothing is left waiting.
    EXPECT_TRUE(notes->scheduled.empty());

    notes->isSupported = false;
    EXPECT_FALSE(notes->schedule({1, 0, "", "", "", Value()}));
}

}  // namespace
}  // namespace rt
