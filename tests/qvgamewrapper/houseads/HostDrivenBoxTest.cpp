// The game host drives real house advert boxes through its seam on the game's commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "qvgamewrapper/Advert.h"
#include "qvgamewrapper/AdvertRotator.h"
#include "qvgamewrapper/InGameAd.h"
#include "qvgamewrapper/InGameAdFactory.h"
#include "tests/qvgamewrapper/gamehost/GameHostFixture.h"

namespace qvgamewrapper::testing {
namespace {

// Runs the host with the real advert box in place of a fake one, so commands sent by the game are
// followed through to the stage.
class HostDrivenBox : public GameHostFixture {
protected:
    void SetUp() override {
        GameHostFixture::SetUp();
        // The factory must be in place before the game asks for an advert, and the packaged list
        // must exist before the box reads it.
        InGameAdFactory::install();
        settings({});
        // A store without the publisher's online pages reads its packaged list.
        std::ofstream(packagedAds() / "adverts-ark.xml")
            << "<adverts><advert id=\"1\" imageUrl=\"ads/1.png\" link=\"https://store.example/1\"/>"
               "<advert id=\"2\" imageUrl=\"ads/2.png\" link=\"https://store.example/2\"/></adverts>";
        auto context = AppContext::arkContext();
        context->skipSplash = true;
        makeHost(1024, 585, context, std::make_pair(1024, 600));  // the game stands at (0, -7.5)
        host->loadGame(package("game.mod", fakeGame()));
        ASSERT_TRUE(bindWithin());
    }
    void TearDown() override {
        // The test may already have released the host, so it is checked first. The two frames let
        // posted work finish before the seam is reset.
        if (host) host->shutdownGame();
        frames(2);
        seams::InGameAdSeam::reset();
        GameHostFixture::TearDown();
    }
    static std::filesystem::path packagedAds() {
        std::filesystem::path folder = rt::AppFolders::current().packaged() / "ads";
        std::filesystem::create_directories(folder);
        return folder;
    }
    InGameAd& box() {
        // The host only knows the box by its interface; the rotator and sprite checked here belong
        // to InGameAd.
        auto* real = dynamic_cast<InGameAd*>(host->inGameAd().get());
        EXPECT_TRUE(real);
        return *real;
    }
    std::string shownId() {
        const auto& rotator = box().adRotator();
        return rotator && rotator->currentAdvert() ? rotator->currentAdvert()->id() : "";
    }
};

TEST_F(HostDrivenBox, ShowNextRemoveAndShutdown) {
    sendCommand("qvShowAd", {rt::Value(140), rt::Value(125)});
    frames(3);
    InGameAd& ad = box();
    ASSERT_TRUE(ad.adRotator());
    EXPECT_EQ(ad.gameId(), "com.quorvane.test");
    // Game coordinates become stage coordinates; the box stands directly above the game.
    EXPECT_DOUBLE_EQ(ad.box()->x(), 140);
    // The game's y of 125 lies at 125 - 7.5 = 117.5 on the stage, and the box is expected on the
    // whole pixel 118.
    EXPECT_DOUBLE_EQ(ad.box()->y(), 118);
    EXPECT_EQ(stage->getChildAt(0), host->gameLoader);
    EXPECT_EQ(stage->getChildAt(1), ad.box());
    // The box writes to the host's log.
    EXPECT_TRUE(logged("Ad Loaded successfully."));

    sendCommand("qvShowNextAd");
    EXPECT_EQ(shownId(), "2");

    // Holding the sprite lets the test look at its parent after the host has let the box go.
    const std::shared_ptr<rt::Sprite> first = ad.box();
    sendCommand("qvShowAd", {rt::Value(10), rt::Value(20)});
    // The old box leaves the stage within the command, before any frame runs.
    EXPECT_EQ(first->parent(), nullptr);
    frames(3);
    ASSERT_TRUE(box().adRotator());
    // The new box begins at its first advert, although the previous one had moved on to "2".
    EXPECT_EQ(shownId(), "1");

    const std::shared_ptr<rt::Sprite> second = box().box();
    sendCommand("qvRemoveAd");
    EXPECT_FALSE(host->inGameAd());
    EXPECT_EQ(second->parent(), nullptr);

    sendCommand("qvShowAd", {rt::Value(0), rt::Value(0)});
    frames(3);
    const std::shared_ptr<rt::Sprite> third = box().box();
    ASSERT_EQ(third->parent(), stage.get());
    host->shutdownGame();
    EXPECT_EQ(third->parent(), nullptr);
    // Leaves TearDown without a host, so it does not shut the game down again.
    host.reset();
}

}  // namespace
}  // namespace qvgamewrapper::testing
