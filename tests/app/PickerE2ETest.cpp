// The packaged application in combo mode end to end, headless: the packaged picker in front of
// the shipped game, its advert box fed by a stand-in for the publisher's site on 127.0.0.1, a
// game-data service recording the statistics, the player's name typed in and kept, a game
// played and quit back to the picker, and a restart on the same storage.
#include <gtest/gtest.h>

#include "qvgamewrapper/AdvertRotator.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/InGameAd.h"
#include "qvgamewrapper/MultiAppController.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/Loader.h"
#include "runtime/net/HttpClient.h"
#include "runtime/render/WindowInput.h"
#include "runtime/text/TextField.h"
#include "tests/app/AdvertPictures.h"
#include "tests/app/HostRunFixture.h"
#include "tests/game/ScreenMatch.h"
#include "tests/qvgamewrapper/houseads/AdServer.h"
#include "tests/support/PumpFrames.h"

namespace wob::hostrun {
namespace {

using qvgamewrapper::MultiAppController;
using qvgamewrapper::QVGameWrapper;

constexpr int kFrameCap = rt::test::PUMP_FRAME_CAP;
// The packaged picker's slot (300 x 250 at (620, 146)), its play card and its name field.
constexpr double kSlotX = 620, kSlotY = 146;
constexpr double kSlotMiddleX = kSlotX + 150, kSlotMiddleY = kSlotY + 125;
constexpr double kPlayX = 230, kPlayY = 271;
constexpr double kNameX = 300, kNameY = 430;
constexpr double kNextAdX = 964, kNextAdY = 271;
// Where the shipped game's main menu has its quit button.
constexpr double kGameQuitX = 960, kGameQuitY = 64;
constexpr int kBackspace = 8;

struct PickerRun : HostRun {
    qvgamewrapper::testing::AdServer site;
    std::unique_ptr<GameDataServer> data = std::make_unique<GameDataServer>();
    std::vector<std::string> lines;

    void SetUp() override {
        HostRun::SetUp();
        serveThreeAdverts(site);
    }
    void TearDown() override {
        rt::Trace::setTraceSink(nullptr);
        HostRun::TearDown();
        data.reset();
    }

    void start() {
        run(write("multi.xml", "<application><description><text lang=\"ctx\">desktop</text>"
                               "<text lang=\"mod\">multi</text></description><services><publisherSite>" +
                                   site.base() + "</publisherSite><gameData>" + data->base() +
                                   "</gameData></services></application>"));
        rt::Trace::setTraceSink([this](std::string_view text) { lines.emplace_back(text); });
    }
    // Ends the run and starts the application again on the same storage folder.
    void restart() {
        rt::Trace::setTraceSink(nullptr);
        app->finish();
        app->loop().runFrame();
        app.reset();
        resetHost();
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        start();
    }

    MultiAppController* picker() const { return dynamic_cast<MultiAppController*>(QVGameWrapper::appController.get()); }
    qvgamewrapper::InGameAd* box() const {
        auto* c = picker();
        return c ? dynamic_cast<qvgamewrapper::InGameAd*>(c->pickerAd().get()) : nullptr;
    }
    std::shared_ptr<rt::TextField> nameField() const {
        auto* c = picker();
        return c ? c->playerNameField() : nullptr;
    }
    void click(double x, double y) {
        app->stage().pointerMove(x, y);
        app->stage().pointerDown(x, y);
        app->stage().pointerUp(x, y);
    }
    uint32_t slotColour() const { return frame().getPixel(static_cast<int>(kSlotMiddleX), static_cast<int>(kSlotMiddleY)); }
    bool slotShows(const Picture& p) {
        return framesUntil([&] { return slotColour() == (p.colour & 0xFFFFFF); }, kFrameCap);
    }
    size_t stats(int stat) { return data->stats(stat); }
    bool traced(const std::string& text) const { return std::find(lines.begin(), lines.end(), text) != lines.end(); }
};

TEST_F(PickerRun, ThePickerStartsAGameTakesItBackAndKeepsThePlayersName) {
    start();
    ASSERT_TRUE(framesUntil([&] { return picker() != nullptr; }, kFrameCap));
    const double created = app->loop().nowMs();
    ASSERT_TRUE(framesUntil([&] { return picker()->comboPicker() != nullptr; }, kFrameCap));
    EXPECT_GE(app->loop().nowMs() - created, MultiAppController::START_DELAY_MS);

    // The first advert covers the slot; one selector request for the slot's id.
    ASSERT_TRUE(slotShows(kPictures[0])) << std::hex << slotColour();
    const auto selector = site.requestsUnder("/selector/ads/");
    ASSERT_EQ(selector.size(), 1u);
    EXPECT_NE(selector[0].query.find("g=com.quorvane.wobbletonstables"), std::string::npos) << selector[0].query;
    ASSERT_TRUE(box());
    EXPECT_DOUBLE_EQ(box()->box()->x(), kSlotX);
    EXPECT_DOUBLE_EQ(box()->box()->y(), kSlotY);
    EXPECT_TRUE(framesUntil([&] { return site.requestsUnder("/pics/").size() == 3; }, kFrameCap));
    app->step();
    EXPECT_EQ(gametest::matchExpected(frame(), "picker-first-page"), "");

    // The arrow beside the slot turns to the next advert.
    click(kNextAdX, kNextAdY);
    EXPECT_TRUE(slotShows(kPictures[1])) << std::hex << slotColour();

    // A name typed into the greeting and a click elsewhere.
    ASSERT_TRUE(nameField());
    EXPECT_EQ(nameField()->text(), "Welcome Player");
    click(kNameX, kNameY);
    EXPECT_EQ(nameField()->text(), "Player");
    for (int i = 0; i < 6; ++i) rt::WindowInput::keyDown(app->stage(), kBackspace, 0);
    app->stage().textInput("Kim");
    click(700, 470);
    EXPECT_EQ(nameField()->text(), "Welcome Kim");

    // Play: the splash, then the game's main menu, counted as a combo game's load.
    const std::string scaleMode = app->stage().scaleMode();
    click(kPlayX, kPlayY);
    EXPECT_FALSE(picker()->pickerOnStage());
    EXPECT_TRUE(framesUntil([&] { return picker()->gameWrapper().showingSplash; }, kFrameCap));
    ASSERT_TRUE(framesUntil([&] { return traced("Game state is:main_menu"); }, kFrameCap * 4));
    EXPECT_TRUE(framesUntil([&] { return stats(31) == 1; }, kFrameCap)) << ::testing::PrintToString(data->requests());

    // The game's quit button: the game goes (stat 32), the picker comes back with its scale mode
    // and the box on its next advert, and the application runs on.
    for (int i = 0; i < 10; ++i) app->step();
    click(kGameQuitX, kGameQuitY);
    ASSERT_TRUE(framesUntil([&] { return picker()->pickerOnStage(); }, kFrameCap));
    EXPECT_FALSE(picker()->gameWrapper().apiProxy);
    EXPECT_EQ(app->stage().scaleMode(), scaleMode);
    EXPECT_TRUE(framesUntil([&] { return stats(32) == 1; }, kFrameCap)) << ::testing::PrintToString(data->requests());
    EXPECT_TRUE(slotShows(kPictures[2])) << std::hex << slotColour();
    EXPECT_TRUE(app->step()) << "the application keeps running";

    // A restart on the same storage greets the typed name.
    EXPECT_TRUE(framesUntil([] { return rt::HttpClient::current()->activeCount() == 0; }, kFrameCap));
    restart();
    ASSERT_TRUE(framesUntil([&] { return nameField() != nullptr; }, kFrameCap));
    EXPECT_EQ(nameField()->text(), "Welcome Kim");
    EXPECT_TRUE(framesUntil([] { return rt::HttpClient::current()->activeCount() == 0; }, kFrameCap));
    app->step();
}

}  // namespace
}  // namespace wob::hostrun
