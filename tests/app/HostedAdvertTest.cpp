// The packaged host end to end with a small game of the test's own in place of the shipped one:
// the game asks for a house advert box, the next advert and the box's removal through the
// container protocol, headless, while a stand-in for the publisher's site on 127.0.0.1 answers
// the advert selector and serves the pictures, and a game-data service records the statistics.
#include <gtest/gtest.h>

#include <optional>

#include "qvgameapi/QVGameAPI.h"
#include "qvgameapi/QVGameAPIClass.h"
#include "qvgameapi/QVGameAPIInstance.h"
#include "qvgamewrapper/AdvertRotator.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/InGameAd.h"
#include "qvgamewrapper/LocalLoader.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/events/Event.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/net/HttpClient.h"
#include "runtime/render/WindowInput.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/LinkOpener.h"
#include "runtime/system/SystemPorts.h"
#include "tests/app/AdvertPictures.h"
#include "tests/app/HostRunFixture.h"
#include "tests/qvgamewrapper/houseads/AdServer.h"
#include "tests/support/PumpFrames.h"

namespace wob::hostrun {
namespace {

using qvgamewrapper::QVGameWrapper;

// The keys the test game answers with a command to its host.
constexpr int kShowAdKey = 'A';
constexpr int kNextAdKey = 'N';
constexpr int kRemoveAdKey = 'R';
constexpr int kFrameCap = rt::test::PUMP_FRAME_CAP;

// The test game's root: once on the stage it creates the game API, says it is ready, and turns
// its keys into the house advert commands, the box at (140, 125) of the game.
class AdvertGameRoot : public rt::Sprite {
public:
    AdvertGameRoot() {
        addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { start(); });
    }

private:
    void start() {
        if (started_) return;
        started_ = true;
        // The API's state keeps its instance for the module's life; the game holds it weakly.
        std::weak_ptr<qvgameapi::QVGameAPIInstance> api = qvgameapi::QVGameAPI::create(shared(), "com.test.advertgame");
        api.lock()->gameReady();
        stage()->addEventListener(rt::KeyboardEvent::KEY_DOWN, [api](rt::Event& e) {
            auto game = api.lock();
            if (!game) return;
            const int key = static_cast<rt::KeyboardEvent&>(e).keyCode;
            if (key == kShowAdKey) game->showAd(140, 125);
            if (key == kNextAdKey) game->showNextAd();
            if (key == kRemoveAdKey) game->removeAd();
        });
    }
    bool started_ = false;
};

void installAdvertGame(rt::ModuleScope& scope) {
    qvgameapi::registerQVGameAPIClass(scope);
    scope.domain()->define(std::make_shared<rt::ClassObject>(
        "AdvertGame", [](const rt::ValueList&) { return rt::Instance{nullptr, std::make_shared<AdvertGameRoot>()}; }));
}

struct HostedAdvert : HostRun {
    qvgamewrapper::testing::AdServer site;
    std::unique_ptr<GameDataServer> data = std::make_unique<GameDataServer>();
    std::optional<rt::AppFolders> savedFolders;

    void SetUp() override {
        HostRun::SetUp();
        static const bool registered = [] {
            rt::CodeBundleRegistry::add("test-advert-game", installAdvertGame);
            return true;
        }();
        (void)registered;
        // The shipped package with the test's game in place of the shipped one.
        const fs::path shipped = fs::path(WOB_GAME_MODULE).parent_path();
        fs::copy(shipped, dir / "packaged", fs::copy_options::recursive);
        apptest::writeModule(dir / "packaged" / "game.mod",
                             {{"module.xml", "<module width=\"1024\" height=\"600\" frameRate=\"24\" "
                                             "rootClass=\"AdvertGame\" bundle=\"test-advert-game\"/>"}});
        savedFolders = apptest::useFoldersIn(dir);

        serveThreeAdverts(site);
    }
    void TearDown() override {
        HostRun::TearDown();
        data.reset();
        if (savedFolders) rt::AppFolders::setCurrent(*savedFolders);
    }

    qvgamewrapper::GameWrapper& host() { return QVGameWrapper::appController->gameWrapper(); }
    qvgamewrapper::InGameAd* box() { return dynamic_cast<qvgamewrapper::InGameAd*>(host().inGameAd().get()); }
    void press(int key) { rt::WindowInput::keyDown(app->stage(), key, 0); }
    // The colour drawn in the middle of the box's place, 300 x 250 at (140, 125).
    uint32_t middleOfTheBox() const { return frame().getPixel(290, 250); }
    bool shows(const Picture& p) {
        return framesUntil([&] { return middleOfTheBox() == (p.colour & 0xFFFFFF); }, kFrameCap);
    }
    size_t stats(int stat, const std::string& value = "") { return data->stats(stat, value); }
};

TEST_F(HostedAdvert, TheGameShowsRotatesFollowsAndRemovesAHouseAdvertBox) {
    run(write("adverts.xml", "<application><description><text lang=\"ctx\">desktop</text></description><services>"
                             "<publisherSite>" + site.base() + "</publisherSite><gameData>" + data->base() +
                                 "</gameData></services></application>"));
    ASSERT_TRUE(framesUntil([&] { return QVGameWrapper::appController && host().apiProxy; }, kFrameCap));
    const uint32_t before = middleOfTheBox();
    EXPECT_TRUE(site.requestsUnder("/selector/ads/").empty());

    // "qvShowAd" at (140, 125): one selector call for this store and game, every picture asked
    // for at once, the first advert drawn directly above the game.
    press(kShowAdKey);
    ASSERT_TRUE(shows(kPictures[0])) << std::hex << middleOfTheBox();
    const auto selector = site.requestsUnder("/selector/ads/");
    ASSERT_EQ(selector.size(), 1u);
    EXPECT_EQ(selector[0].query, "d=desktop&g=" + qvgamewrapper::ALSettings::applicationId());
    // The other two requests may still be on their way to the server.
    EXPECT_TRUE(framesUntil([&] { return site.requestsUnder("/pics/").size() == 3; }, kFrameCap));
    ASSERT_TRUE(box());
    EXPECT_DOUBLE_EQ(box()->box()->x(), 140);
    EXPECT_DOUBLE_EQ(box()->box()->y(), 125);
    EXPECT_EQ(app->stage().getChildAt(0), host().gameLoader);
    EXPECT_EQ(app->stage().getChildAt(1), box()->box());
    EXPECT_TRUE(framesUntil([&] { return stats(9) == 1; }, kFrameCap)) << ::testing::PrintToString(data->requests());

    // "qvShowNextAd" three times: 2, 3, and round to 1; no picture is asked for again.
    for (const Picture& next : {kPictures[1], kPictures[2], kPictures[0]}) {
        press(kNextAdKey);
        EXPECT_TRUE(shows(next)) << next.id;
    }
    EXPECT_EQ(site.requestsUnder("/pics/").size(), 3u);

    // A tap on the advert: stat 5 with its id, and its store page opened outside.
    app->stage().pointerMove(290, 250);
    app->stage().pointerDown(290, 250);
    app->stage().pointerUp(290, 250);
    EXPECT_TRUE(framesUntil([&] { return stats(5, "1") == 1; }, kFrameCap)) << ::testing::PrintToString(data->requests());
    auto* opener = dynamic_cast<rt::RecordingLinkOpener*>(&rt::SystemPorts::linkOpener());
    ASSERT_TRUE(opener);
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://store.example/1"});

    // "qvRemoveAd": the box leaves the stage and the game shows through again.
    press(kRemoveAdKey);
    EXPECT_FALSE(box());
    EXPECT_TRUE(framesUntil([&] { return middleOfTheBox() == before; }, kFrameCap)) << std::hex << middleOfTheBox();
    EXPECT_EQ(site.requestsUnder("/selector/ads/").size(), 1u);
    EXPECT_EQ(stats(9), 1u);
    EXPECT_EQ(messages.str(), "");
    // The statistics' replies are taken in before the run ends.
    EXPECT_TRUE(framesUntil([] { return rt::HttpClient::current()->activeCount() == 0; }, kFrameCap));
    app->step();
}

}  // namespace
}  // namespace wob::hostrun
