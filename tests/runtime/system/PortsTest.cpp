#include <gtest/gtest.h>

#include "runtime/core/Clock.h"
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
}

TEST(SystemPorts, FakesRecordWhatTheyAreGiven) {
    auto share = std::make_shared<RecordingShareSheet>();
    auto rating = std::make_shared<RecordingRatingPrompt>();
    SystemPorts::setShareSheet(share);
    SystemPorts::setRatingPrompt(rating);

    SystemPorts::shareSheet().shareText("Title", "Message");
    SystemPorts::shareSheet().shareFile("/docs/image_for_share.jpg", "T", " Play for free - link");
    EXPECT_EQ(share->shares, (std::vector<RecordingShareSheet::Share>{
                                 {"", "Title", "Message"}, {"/docs/image_for_share.jpg", "T", " Play for free - link"}}));

    RatingPromptSettings settings{"", "Rate This Game", "msg", "Rate Now", "Not Now", "Don't ask again", {0, 5, 0, 1}};
    EXPECT_TRUE(SystemPorts::ratingPrompt().create(settings));
    SystemPorts::ratingPrompt().incrementEvent();
    SystemPorts::ratingPrompt().incrementEvent();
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
    EXPECT_NE(dynamic_cast<DesktopLinkOpener*>(&SystemPorts::linkOpener()), nullptr);
    auto* photos = dynamic_cast<FolderPhotoLibrary*>(&SystemPorts::photoLibrary());
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->folder(), UserFolders("/store").pictures());
    EXPECT_FALSE(SystemPorts::shareSheet().supported());
    EXPECT_FALSE(SystemPorts::localNotifications().supported());
    EXPECT_FALSE(SystemPorts::networkInfo().supported());
    EXPECT_FALSE(SystemPorts::dolbyAudio().supported());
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
    EXPECT_TRUE(notes->schedule({100, 60'000, "Again", "msg", "Play now", Value("x")}));
    EXPECT_TRUE(notes->schedule({7, 1, "Seven", "", "", Value()}));
    ASSERT_EQ(notes->scheduled.size(), 2u);
    notes->cancel(7);
    EXPECT_FALSE(notes->deliver(7));
    EXPECT_TRUE(notes->deliver(100, true));
    EXPECT_TRUE(heard.empty()) << "delivered on the loop";
    loop.runFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"localNotificationResumed:Again:x"}));
    EXPECT_TRUE(notes->scheduled.empty());

    notes->isSupported = false;
    EXPECT_FALSE(notes->schedule({1, 0, "", "", "", Value()}));
}

}  // namespace
}  // namespace rt
