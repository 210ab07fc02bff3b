// The house advert box on the stage: placement, rotation, taps, hiding and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qvgamewrapper/InGameAdFactory.h"
#include "runtime/display/Bitmap.h"
#include "runtime/events/Event.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/Loader.h"
#include "tests/qvgamewrapper/houseads/HouseAdFixture.h"

namespace qvgamewrapper::testing {
namespace {

using AdBox = HouseAdFixture;

// A box on the nook store whose selector answers these adverts.
InGameAd& boxOf(AdBox& t, const std::string& list, int x = 140, int y = 125) {
    // The selector's answer is set before the box exists, so the list is ready when loadAndShowAd
    // asks for it. The settling after that lets the rotator be built, and callers use adRotator()
    // straight away.
    t.server.selectorReplies({{list}});
    InGameAd& box = t.makeBox(AppContext::nookContext());
    box.loadAndShowAd(x, y);
    t.settle();
    return box;
}

// An opaque PNG picture of that size.
std::vector<uint8_t> png(int width, int height) {
    // The third argument turns transparency off. The tests compare only the size, so any fill
    // colour would do.
    return rt::encodePng(*rt::BitmapData::create(width, height, false, 0xFF3366AA));
}

// Adverts whose pictures are the server's "/pics/<id>.png".
std::string servedList(AdBox& t, const std::vector<std::string>& ids) {
    std::vector<AdvertEntry> adverts;
    for (const std::string& id : ids)
        adverts.push_back({id, t.server.base() + "/pics/" + id + ".png", "https://store.example/" + id});
    return AdBox::list(adverts);
}

// Dispatches straight to the advert, without the stage looking for what lies under the pointer.
// That way adverts which are not in the rotator at the moment can be clicked too.
void click(Advert& advert) {
    rt::MouseEvent event(rt::MouseEvent::CLICK);
    advert.dispatchEvent(event);
}

// The stage starts with the game at index 0 and the host's root at 1. The box must slip in
// between, moving the host's root to 2, so that the host's own display stays above the advert.
TEST_F(AdBox, StandsDirectlyAboveTheGameShowingItsFirstAdvert) {
    InGameAd& ad = boxOf(*this, listOf({"1", "2"}));
    ASSERT_EQ(stage->numChildren(), 3);
    EXPECT_EQ(stage->getChildAt(0), game);
    EXPECT_EQ(stage->getChildAt(1), ad.box());
    EXPECT_EQ(stage->getChildAt(2), hostRoot);
    EXPECT_EQ(ad.box()->x(), 140);
    EXPECT_EQ(ad.box()->y(), 125);
    ASSERT_EQ(ad.box()->numChildren(), 1);
    EXPECT_EQ(ad.box()->getChildAt(0), ad.adRotator());
    // Only the shown advert is in the rotator.
    ASSERT_EQ(ad.adRotator()->numChildren(), 1);
    EXPECT_EQ(ad.adRotator()->getChildAt(0), ad.adRotator()->adverts().at(0));
    EXPECT_EQ(logged("showingAd"), 1);
}

// With no host root to stay below, the place above the game is the top, index 1. Once the game is
// gone too, index 1 would lie past the end of the empty stage, so the box must go in at 0.
TEST_F(AdBox, OnAStageWithOnlyTheGameTheBoxGoesOnTop) {
    stage->removeChild(hostRoot.get());
    InGameAd& ad = boxOf(*this, listOf({"1"}));
    EXPECT_EQ(stage->getChildIndex(ad.box().get()), 1);
    ad.hideAd();
    stage->removeChild(game.get());
    ad.showAd();
    EXPECT_EQ(stage->getChildIndex(ad.box().get()), 0);
}

TEST_F(AdBox, NextAdvertCyclesThroughTheList) {
    InGameAd& ad = boxOf(*this, listOf({"1", "2", "3"}));
    EXPECT_EQ(shownId(), "1");
    std::vector<std::string> shown;
    // Four steps over three adverts: the third wraps from "3" to "1", and the fourth shows that
    // the cycle goes on from there. The child count checks that the advert shown before is taken
    // out each time.
    for (int i = 0; i < 4; ++i) {
        ad.showNextAd();
        shown.push_back(shownId());
        ASSERT_EQ(ad.adRotator()->numChildren(), 1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "3", "1", "2"}));
}

TEST_F(AdBox, RotatorIndexWrapsBothWays) {
    InGameAd& ad = boxOf(*this, listOf({"1", "2", "3"}));
    AdvertRotator& rotator = *ad.adRotator();
    struct Step {
        int index;
        int shown;
    };
    // Wrapping is not a remainder: an index past the end goes to the first advert and one below
    // zero to the last. With three adverts 7 gives 0, where a remainder would give 1, and -5 gives
    // 2, where it would also give 1.
    for (Step s : std::vector<Step>{{-1, 2}, {3, 0}, {1, 1}, {7, 0}, {-5, 2}}) {
        rotator.showAdvert(s.index);
        EXPECT_EQ(rotator.currentIndex(), s.shown) << s.index;
    }
    // Stepping back from index 0 lands on index 2, the advert with id "3".
    rotator.showAdvert(0);
    rotator.previousAdvert();
    EXPECT_EQ(shownId(), "3");
}

TEST_F(AdBox, DesignFrameScalesPositionAndBox) {
    struct Case {
        std::string stg;
        std::string orientation;
        int width, height;
        double x, y, scaleX, scaleY;
    };
    // The expected values fit a design frame of 1024 by 600, turned for portrait. Each axis has
    // its own factor: a 1024 by 1200 window gives 1 and 2, so the place 100, 50 becomes 100, 100.
    // Without "noScaleForced" both place and scale stay as given.
    const std::vector<Case> cases = {
        {"noScaleForced", "landscape", 2048, 1200, 200, 100, 2, 2},
        {"noScaleForced", "portrait", 1200, 2048, 200, 100, 2, 2},
        {"noScaleForced", "landscape", 1024, 1200, 100, 100, 1, 2},
        {"noScale", "landscape", 2048, 1200, 100, 50, 1, 1},
        {"", "landscape", 2048, 1200, 100, 50, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stg + " " + c.orientation + " " + std::to_string(c.width));
        describe(c.stg.empty() ? "" : setting("stg", c.stg));
        QVGameWrapper::ORIENTATION = c.orientation;
        stage->setWindowSize(c.width, c.height);
        InGameAd& ad = boxOf(*this, listOf({"1"}), 100, 50);
        EXPECT_DOUBLE_EQ(ad.box()->x(), c.x);
        EXPECT_DOUBLE_EQ(ad.box()->y(), c.y);
        EXPECT_DOUBLE_EQ(ad.box()->scaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(ad.box()->scaleY(), c.scaleY);
        // The box leaves the stage before the next round makes its own under another setting and
        // window size.
        ad.shutdownAd();
    }
}

TEST_F(AdBox, AdsSettingScalesThePicturesOnly) {
    struct Case {
        std::string setting;  // empty: absent
        double scale;
    };
    // "inf" and "nan" are read as numbers by the usual text conversions, so catching "abc" is not
    // enough: the scale must also be finite, or it falls back to 1.
    for (const Case& c : std::vector<Case>{{"0.5", 0.5}, {"", 1}, {"2", 2}, {"abc", 1}, {"inf", 1}, {"nan", 1}}) {
        SCOPED_TRACE(c.setting);
        describe(c.setting.empty() ? "" : setting("ads", c.setting));
        InGameAd& ad = boxOf(*this, listOf({"1", "2"}), 100, 50);
        // The scale sits on each advert's loader, also for the advert not shown, while advert and
        // box keep 1. Scaling more than one level would multiply the factors.
        for (const auto& advert : ad.adRotator()->adverts()) {
            EXPECT_DOUBLE_EQ(advert->loader()->scaleX(), c.scale);
            EXPECT_DOUBLE_EQ(advert->loader()->scaleY(), c.scale);
            EXPECT_DOUBLE_EQ(advert->scaleX(), 1);
        }
        EXPECT_DOUBLE_EQ(ad.box()->x(), 100);
        EXPECT_DOUBLE_EQ(ad.box()->y(), 50);
        EXPECT_DOUBLE_EQ(ad.box()->scaleX(), 1);
        ad.shutdownAd();
    }
}

TEST_F(AdBox, TapLogsTheFollowStatisticBeforeTheLinkOpens) {
    // The iOS store's handler counts no link of its own, so the one transfer running when the
    // link opens is the follow statistic.
    server.selectorReplies({{list({{"7", "ads/7.png", "https://store.example/inn?ref=a://b"}})}});
    InGameAd& ad = makeBox(AppContext::iOSContext());
    ad.loadAndShowAd(0, 0);
    settle();
    ASSERT_TRUE(ad.adRotator());
    // Counted before the tap because showing the advert may already have sent statistics of its
    // own.
    const size_t statsBefore = server.stats().size();
    click(*ad.adRotator()->currentAdvert());
    // The link must arrive whole, with the second "://" inside its query left alone.
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://store.example/inn?ref=a://b"}));
    EXPECT_EQ(opener->transfersRunning, (std::vector<size_t>{1}));
    settle();
    const std::vector<std::string> stats = server.stats();
    ASSERT_EQ(stats.size(), statsBefore + 1);
    EXPECT_EQ(stats.back(), "5:7");
}

TEST_F(AdBox, LinksFromTheListPassTheOutsideLinkCheck) {
    struct Case {
        std::string link;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://store.example/a", true},
        {"HTTP://store.example/b", true},
        {"samsungapps://ProductDetail/c", true},
        {"javascript://alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://x", false},
        {"no scheme at all", false},
    };
    std::vector<AdvertEntry> entries;
    // The index serves as id, so every tap can be found again in the statistics as "5:0" to "5:6".
    for (size_t i = 0; i < cases.size(); ++i) entries.push_back({std::to_string(i), "", cases[i].link});
    InGameAd& ad = boxOf(*this, list(entries));
    // A link that will be refused does not cost the advert its place in the list; the check comes
    // with the tap.
    ASSERT_EQ(ad.adRotator()->adverts().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].link);
        const size_t opened = opener->opened.size();
        click(*ad.adRotator()->adverts()[i]);
        EXPECT_EQ(opener->opened.size(), opened + (cases[i].opens ? 1 : 0));
    }
    settle();
    // Every tap counted, refused or not; the nook handler adds its own statistic for each link
    // it was handed.
    const std::vector<std::string> stats = server.stats();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(std::count(stats.begin(), stats.end(), "5:" + std::to_string(i)), 1) << cases[i].link;
    // Three of the seven links pass and reach the handler; the other four each leave one debug
    // line instead.
    EXPECT_EQ(std::count_if(stats.begin(), stats.end(), [](const std::string& s) { return s.rfind("6:", 0) == 0; }), 3);
    EXPECT_EQ(std::count_if(debug.begin(), debug.end(),
                            [](const std::string& line) { return line.find("link not opened") != std::string::npos; }),
              4);
}

TEST_F(AdBox, AllPicturesAreRequestedWithTheRotatorAndOnlyThen) {
    server.picture("a.png", png(300, 250));
    server.picture("c.png", png(120, 90));  // "b.png" is missing
    InGameAd& ad = boxOf(*this, servedList(*this, {"a", "b", "c"}));
    ASSERT_TRUE(ad.adRotator());
    // Three requests although one advert is shown, and the missing picture is asked for as well.
    EXPECT_EQ(server.requestsUnder("/pics/").size(), 3u);

    // The shown picture is smoothed; the box is as large as it.
    auto shown = std::dynamic_pointer_cast<rt::Bitmap>(ad.adRotator()->currentAdvert()->loader()->content());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->smoothing());
    EXPECT_DOUBLE_EQ(ad.box()->width(), 300);
    EXPECT_DOUBLE_EQ(ad.box()->height(), 250);

    // A picture that did not load leaves its advert empty, still in the cycle.
    ad.showNextAd();
    EXPECT_EQ(shownId(), "b");
    EXPECT_FALSE(ad.adRotator()->currentAdvert()->loader()->content());
    EXPECT_DOUBLE_EQ(ad.box()->width(), 0);
    ad.showNextAd();
    EXPECT_DOUBLE_EQ(ad.box()->width(), 120);
    ad.showNextAd();
    EXPECT_EQ(shownId(), "a");
    settle();
    // A full round through the adverts, the failed one included, has requested nothing again.
    EXPECT_EQ(server.requestsUnder("/pics/").size(), 3u);
}

TEST_F(AdBox, HalfAdsSettingHalvesThePicturesNotThePlace) {
    describe(setting("ads", "0.5"));
    server.picture("a.png", png(300, 250));
    InGameAd& ad = boxOf(*this, servedList(*this, {"a"}), 140, 125);
    EXPECT_DOUBLE_EQ(ad.box()->width(), 150);
    EXPECT_DOUBLE_EQ(ad.box()->height(), 125);
    EXPECT_DOUBLE_EQ(ad.box()->x(), 140);
    EXPECT_DOUBLE_EQ(ad.box()->y(), 125);
}

TEST_F(AdBox, ATapOnThePictureFollowsTheAdvert) {
    server.picture("7.png", png(300, 250));
    InGameAd& ad = boxOf(*this, servedList(*this, {"7"}), 140, 125);
    // The picture has to be there before the tap: an advert without one has no width, so the
    // pointer would find nothing to hit.
    ASSERT_DOUBLE_EQ(ad.box()->width(), 300);
    auto tap = [this](double x, double y) {
        stage->pointerMove(x, y);
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    };
    // The picture covers 140 to 440 across and 125 to 375 down, so this point misses it, while
    // 150, 135 lies ten pixels inside its corner.
    tap(600, 500);  // beside the picture
    EXPECT_TRUE(opener->opened.empty());
    tap(150, 135);
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://store.example/7"}));
    settle();
    const std::vector<std::string> stats = server.stats();
    EXPECT_EQ(std::count(stats.begin(), stats.end(), "5:7"), 1);
}

TEST_F(AdBox, ShutdownStopsThePicturesStillLoading) {
    server.holdPictures(true);
    server.selectorReplies({{servedList(*this, {"a", "b", "c"})}});
    InGameAd& ad = makeBox(AppContext::nookContext());
    ad.loadAndShowAd(0, 0);
    // The rotator is missing until the list has arrived, so it is tested first.
    ASSERT_TRUE(pumpUntil([&] { return ad.adRotator() && server.requestsUnder("/pics/").size() == 3; }));
    // The view statistic may still be on its way; the three pictures surely are.
    ASSERT_TRUE(pumpUntil([&] { return client.activeCount() == 3; }));
    // Even with the adverts still held elsewhere, their transfers stop.
    const std::vector<std::shared_ptr<Advert>> held = ad.adRotator()->adverts();
    ad.shutdownAd();
    // Checked with no settling in between: the transfers must have ended within shutdownAd itself.
    // The server still holds the pictures, so none can have finished by itself.
    EXPECT_EQ(client.activeCount(), 0u);
    server.holdPictures(false);
}

TEST_F(AdBox, HiddenWhileLoadingStaysHiddenAndShowsItsAdvertsLater) {
    server.selectorReplies({{listOf({"1", "2"})}});
    InGameAd& ad = makeBox(AppContext::nookContext());
    ad.loadAndShowAd(5, 5);
    // Hidden before the list has been handled. Loading goes on and fills the box off the stage, so
    // showing it later needs no new load.
    ad.hideAd();
    settle();
    ASSERT_TRUE(ad.adRotator());
    EXPECT_EQ(ad.box()->parent(), nullptr);
    EXPECT_EQ(stage->numChildren(), 2);
    EXPECT_EQ(ad.adRotator()->parent(), ad.box().get());
    EXPECT_EQ(logged("showingAd"), 0);

    ad.showAd();
    EXPECT_EQ(stage->getChildIndex(ad.box().get()), 1);
    EXPECT_EQ(shownId(), "1");
    ad.showNextAd();
    EXPECT_EQ(shownId(), "2");
    ad.hideAd();
    EXPECT_EQ(ad.box()->parent(), nullptr);
    // One line from hiding during the load, one from just now.
    EXPECT_EQ(logged("hidingAd"), 2);
}

TEST_F(AdBox, AfterShutdownNothingActs) {
    InGameAd& ad = boxOf(*this, listOf({"1", "2"}));
    ad.shutdownAd();
    EXPECT_TRUE(debugged("shutting down ad"));
    EXPECT_TRUE(debugged("disposing ad rotator"));
    EXPECT_EQ(stage->numChildren(), 2);
    EXPECT_TRUE(ad.disposed());
    EXPECT_FALSE(ad.box());
    // Taken after the shutdown has logged its own lines, so any growth comes from the calls below.
    const size_t logLines = logs.size();
    ad.showAd();
    ad.hideAd();
    ad.showNextAd();
    ad.loadAndShowAd(0, 0);
    settle();
    EXPECT_EQ(logs.size(), logLines);
    EXPECT_EQ(stage->numChildren(), 2);
    // The one request is from the first load; the call after shutdown made none.
    EXPECT_EQ(server.requestsUnder("/selector/").size(), 1u);
}

TEST_F(AdBox, ShutdownWhileTheListLoadsDropsTheList) {
    server.selectorReplies({{listOf({"1"})}});
    InGameAd& ad = makeBox(AppContext::nookContext());
    ad.loadAndShowAd(0, 0);
    ad.shutdownAd();
    // Gives a late answer the chance to act; without it the checks below would pass even if the
    // list were still used.
    settle();
    EXPECT_FALSE(ad.adRotator());
    EXPECT_EQ(logged("Ad Loaded successfully."), 0);
    EXPECT_EQ(stage->numChildren(), 2);
    EXPECT_TRUE(server.stats().empty());
}

TEST_F(AdBox, ShutdownOfAnUnstartedBoxIsFinal) {
    server.selectorReplies({{listOf({"1"})}});
    InGameAd& ad = makeBox(AppContext::nookContext());
    // Shut down before any load, the box refuses to start later, so the selector is not even
    // asked.
    ad.shutdownAd();
    ad.loadAndShowAd(0, 0);
    settle();
    EXPECT_FALSE(ad.box());
    EXPECT_TRUE(server.requestsUnder("/selector/").empty());
}

TEST_F(AdBox, FactoryBehindTheSeamMakesBoxes) {
    InGameAdFactory::install();
    auto factory = seams::InGameAdSeam::get();
    ASSERT_TRUE(factory);
    // Without a context the factory answers null instead of a box.
    EXPECT_FALSE(factory->create(*stage, nullptr, "x"));
    auto made = factory->create(*stage, AppContext::nookContext(), "com.example.game");
    auto* real = dynamic_cast<InGameAd*>(made.get());
    ASSERT_TRUE(real);
    EXPECT_EQ(real->gameId(), "com.example.game");
    // The seam is reached through static calls, so a factory left installed could carry over into
    // later tests.
    seams::InGameAdSeam::reset();
}

}  // namespace
}  // namespace qvgamewrapper::testing
