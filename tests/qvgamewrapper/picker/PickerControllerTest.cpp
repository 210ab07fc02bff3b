// The combo picker controller: the player's name, placement on the stage, the back key, game
// starts and returns, the store page and the daily-level download before the picker.
#include <gtest/gtest.h>

#include <poll.h>

#include "qvgamewrapper/ApiProxy.h"
#include "qvgamewrapper/FileStorage.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/StartGameCommand.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/modules/Loader.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/text/TextField.h"
#include "services/wrappertools/ZEMO.h"
#include "tests/qvgamewrapper/houseads/AdServer.h"
#include "tests/services/apis/GameDataServer.h"
#include "tests/qvgamewrapper/picker/PickerFixture.h"

namespace qvgamewrapper::testing {
namespace {

using PickerController = PickerFixture;
using Lines = std::vector<std::string>;

const std::string kNamePicker = pickerDocument(clip("first", 0, 0, "Empty") + nameField() + deviceIdField());

std::string storedName() {
    return rt::SharedObject::getLocal(MultiAppController::NAME_STORAGE)->data()->get("name").toText();
}

TEST_F(PickerController, ThePlayersNameIsGreetedKeptAndRevealsTheDeviceId) {
    settings();
    writePicker(kNamePicker);
    Picker& c = startPicker();
    load();
    auto field = c.playerNameField();
    auto deviceId = c.deviceIdField();
    ASSERT_TRUE(field && deviceId);
    // First run: the default name is stored and greeted; the device id waits hidden.
    EXPECT_EQ(field->text(), "Welcome Player");
    EXPECT_EQ(storedName(), "Player");
    EXPECT_FALSE(deviceId->visible());
    EXPECT_EQ(deviceId->text(), services::ZEMO::getZEMO());

    // Focus in shows the bare name, ready for editing.
    stage->setFocus(field);
    EXPECT_EQ(field->text(), "Player");
    // The reveal code typed in capitals shows the device id while typing; one more letter hides it.
    field->setText("");
    std::string code = WOB_PICKER_REVEAL_CODE;
    for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    stage->textInput(code);
    EXPECT_TRUE(deviceId->visible());
    stage->textInput("x");
    EXPECT_FALSE(deviceId->visible());

    // An empty name on focus out stores "Player".
    field->setText("");
    stage->setFocus(nullptr);
    EXPECT_EQ(field->text(), "Welcome Player");
    EXPECT_EQ(storedName(), "Player");

    // A typed name, and a press elsewhere on the stage ends the editing; the name is kept
    // across a restart on the same storage.
    stage->setFocus(field);
    field->setText("");
    stage->textInput("Kim");
    stage->pointerDown(900, 300);
    stage->pointerUp(900, 300);
    EXPECT_EQ(field->text(), "Welcome Kim");
    EXPECT_EQ(c.playerName(), "Kim");
    dropController();
    Picker& again = startPicker();
    load();
    ASSERT_TRUE(again.playerNameField());
    EXPECT_EQ(again.playerNameField()->text(), "Welcome Kim");
}

TEST_F(PickerController, PlacementCentresOnTheDesignFrameScalesWhenForcedAndElseFitsExactly) {
    const struct Row {
        const char* name;
        int startWidth, startHeight, width, height;
        std::map<std::string, std::string> settings;
        double x, y, scaleX, scaleY;
        int yOffset;
        const char* scaleMode;
    } rows[] = {
        {"590 high, started 600 high", 1024, 600, 1024, 590, {}, 0, -5, 1, 1, -5, "noScale"},
        {"unchanged design frame", 1024, 600, 1024, 600, {}, 0, 0, 1, 1, 0, "noScale"},
        {"portrait frame", 600, 1024, 600, 1004, {}, 0, -10, 1, 1, -10, "noScale"},
        {"forced, scaled to the stage", 1280, 720, 1280, 720, {{"stg", "noScaleForced"}, {"csc", "true"}}, 0, 0, 1.25, 1.2,
         99, "noScale"},
        {"forced without csc keeps cox and coy", 1280, 720, 1280, 720,
         {{"stg", "noScaleForced"}, {"cox", "0.5"}, {"coy", "2"}}, 0, 0, 0.5, 2, 99, "noScale"},
        {"another size", 800, 480, 800, 480, {}, 0, 0, 1, 1, 99, "exactFit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings(row.settings);
        writePicker(pickerDocument(clip("first", 0, 0, "Empty")));
        auto context = quickContext();
        context->yOffset = 99;  // untouched unless the picker centres
        Picker& c = startPicker(context, row.startWidth, row.startHeight);
        stage->setWindowSize(row.width, row.height);
        load();
        ASSERT_TRUE(c.comboPicker());
        const auto& loader = c.comboPickerLoader();
        EXPECT_EQ(loader->x(), row.x);
        EXPECT_EQ(loader->y(), row.y);
        EXPECT_EQ(loader->scaleX(), row.scaleX);
        EXPECT_EQ(loader->scaleY(), row.scaleY);
        EXPECT_EQ(context->yOffset, row.yOffset);
        EXPECT_EQ(stage->scaleMode(), row.scaleMode);
        EXPECT_EQ(c.combiPickerStageState(), row.scaleMode);
        dropController();
        stage->setScaleMode("noScale");
    }
}

// A picker with one load-game button, its game packaged, and the game bound after a tap.
class PickerWithGame : public PickerFixture {
protected:
    void startWithGame(const std::string& extraLayers = "") {
        settings();
        writePicker(pickerDocument(clip("first", 0, 0, "Empty") + clip("btn_loadgame_game", 100, 100) +
                                   clip("content_ad300x250_A", 600, 100) + extraLayers));
        package("game.mod", fakeGame());
        startPicker();
        load();
    }
    void playGame() {
        click("btn_loadgame_game");
        for (int i = 0; i < 6 && !bound(); ++i) loop.runFrame();
        ASSERT_TRUE(bound());
    }
    bool pressBack() { return app->backKey(); }
    int exits() const { return static_cast<int>(std::count(transcript().begin(), transcript().end(), "exit 0")); }
};

TEST_F(PickerWithGame, TheBackKeyFollowsThePickersState) {
    settings({{"dup", "1"}});
    writePicker(pickerDocument(clip("first", 0, 0, "Empty") + clip("btn_loadgame_game", 100, 100)));
    package("game.mod", fakeGame());
    std::function<void()> finishDownload;
    MultiAppController::setDailyLevelDownload(
        [&finishDownload](rt::Stage&, const std::string& game, std::function<void()> done) {
            note("download " + game);
            finishDownload = std::move(done);
        });
    Picker& c = startPicker();
    // Waiting, then downloading: the key is the platform's.
    EXPECT_FALSE(pressBack());
    advance(499);
    EXPECT_FALSE(pressBack());
    advance(1);
    ASSERT_TRUE(finishDownload);
    EXPECT_FALSE(c.comboPickerLoader()) << "the picker waits for the download";
    EXPECT_FALSE(pressBack());
    finishDownload();
    frames(3);
    ASSERT_TRUE(c.comboPicker());
    // The picker with no game: not consumed.
    EXPECT_FALSE(pressBack());
    // A game whose bridge says false: back to the picker, consumed; then the picker's default.
    playGame();
    EXPECT_FALSE(c.pickerOnStage());
    c.gameWrapper().apiProxy->apiClass->set("gameHandlesBackButton", rt::Value(false));
    transcript().clear();
    EXPECT_TRUE(pressBack());
    EXPECT_TRUE(c.pickerOnStage());
    EXPECT_FALSE(bound());
    EXPECT_FALSE(pressBack());
    // A game that handles the key hears of it.
    playGame();
    transcript().clear();
    EXPECT_TRUE(pressBack());
    EXPECT_EQ(transcript(), (std::vector<std::string>{"message qvUserPressedBackButton [0]"}));
    EXPECT_FALSE(c.pickerOnStage());
    // More games open: closed, consumed.
    auto shims = std::make_shared<RecordingShimFactory>();
    seams::MoreGamesShimSeam::install(shims);
    c.showMoreGames();
    EXPECT_TRUE(pressBack());
    EXPECT_FALSE(c.showingMoreGames());
    EXPECT_FALSE(shims->shim->parent());
}

TEST_F(PickerWithGame, TheBackKeyWhileTheGameLoadsReturnsToThePicker) {
    startWithGame();
    Picker& c = picker();
    // The slot is taken by a game that has not bound yet.
    click("btn_loadgame_game");
    EXPECT_FALSE(bound());
    EXPECT_TRUE(pressBack());
    EXPECT_TRUE(c.pickerOnStage());
}

TEST_F(PickerWithGame, AGameStartsFromTheWalkedAddressAndItsQuitBringsThePickerBack) {
    startWithGame();
    Picker& c = picker();
    const std::string scaleMode = stage->scaleMode();
    // A copy stored after the walk does not change the button's address.
    const std::filesystem::path storage = FileStorage::getStorageDirectory().root();
    std::filesystem::create_directories(storage);
    writeModule(storage / "game.mod", fakeGame(), storage);
    ASSERT_NE(FileStorage::getFilePath("game.mod"), "game.mod");
    StartGameCommand command(c, "game.mod");
    EXPECT_EQ(command.getLabel(), "StartGameCommand: game.mod");
    transcript().clear();
    playGame();
    EXPECT_EQ(c.gameWrapper().gameURL, "game.mod");
    EXPECT_FALSE(c.pickerOnStage());
    EXPECT_EQ(std::count(transcript().begin(), transcript().end(), "ad A hide"), 1);
    EXPECT_EQ(logged("hiding picker"), 1);

    // The game changes the scale mode; its quit unloads it and restores the picker's.
    stage->setScaleMode("showAll");
    transcript().clear();
    sendCommand(GameWrapper::CMD_QUIT_GAME);
    frames(2);
    EXPECT_FALSE(bound());
    EXPECT_TRUE(c.pickerOnStage());
    EXPECT_EQ(stage->getChildIndex(c.comboPickerLoader().get()), 0);
    EXPECT_EQ(stage->scaleMode(), scaleMode);
    Lines adCalls;
    for (const auto& line : transcript())
        if (line.rfind("ad ", 0) == 0) adCalls.push_back(line);
    EXPECT_EQ(adCalls, (Lines{"ad A next", "ad A show"}));
    EXPECT_EQ(exits(), 0) << "the application keeps running";
    // And a second game starts as the first did.
    playGame();
    EXPECT_FALSE(c.pickerOnStage());
}

// A direct link for "com.x.pony": stat 7 reaches the game-data service and the link the handler;
// an id without a link only logs.
class RecordingHandler final : public urlHandlers::IURLHandler {
public:
    void handleURL(const urlHandlers::SimpleURL& url) override { links.push_back(url.toString()); }
    std::string_view ownScheme() const override { return ""; }
    std::vector<std::string> links;
};

TEST_F(PickerController, TheStorePageOpensADirectLinkAndCountsIt) {
    AdServer server;
    rt::HttpClient client{loop};
    rt::HttpClient::setCurrent(&client);
    const std::string xml = "<application><id>com.quorvane.test</id><description><text lang=\"flr\">k</text></description>"
                            "<services><gameData>" + server.base() + "</gameData></services></application>";
    ASSERT_TRUE(ALSettings::loadXML(xml));
    ServiceAddresses::load(xml);
    services::QVGameDataAPI::init("G", "D", "C");
    writePicker(pickerDocument(clip("first", 0, 0, "Empty") + clip("btn_openapppurchasepage_com.x.pony", 0, 100) +
                               clip("btn_openapppurchasepage_com.x.none", 100, 100)));
    auto context = quickContext();
    auto handler = std::make_shared<RecordingHandler>();
    context->urlHandler = handler;
    context->directLinks.push_back({"com.x.pony", "https://store.example/pony"});
    startPicker(context);
    load();
    click("btn_openapppurchasepage_com.x.pony");
    EXPECT_EQ(handler->links, (std::vector<std::string>{"https://store.example/pony"}));
    for (int i = 0; i < 5000 && server.stats().empty(); ++i) {
        loop.runFrame();
        ::poll(nullptr, 0, 1);
    }
    EXPECT_EQ(server.stats(), (std::vector<std::string>{"7:com.x.pony"}));
    EXPECT_TRUE(debugHas("open app purchase:com.x.pony"));

    click("btn_openapppurchasepage_com.x.none");
    EXPECT_EQ(handler->links.size(), 1u);
    EXPECT_EQ(logged("Unable to determine link URL when trying to open app purchase page for: com.x.none"), 1);
    for (int i = 0; i < 5000 && client.activeCount() > 0; ++i) {
        loop.runFrame();
        ::poll(nullptr, 0, 1);
    }
    EXPECT_EQ(server.stats().size(), 1u);
    dropController();
    rt::HttpClient::setCurrent(nullptr);
}

TEST_F(PickerController, WithDupTheDownloadForMurnRunsFirstAndThePickerStartsWhateverItEnds) {
    settings({{"dup", ""}});
    writePicker(pickerDocument(clip("first", 0, 0, "Empty")));
    std::function<void()> finish;
    MultiAppController::setDailyLevelDownload([&finish](rt::Stage&, const std::string& game, std::function<void()> done) {
        note("download " + game);
        finish = std::move(done);
    });
    Picker& c = startPicker();
    EXPECT_TRUE(debugHas("starting wait timer"));
    advance(500);
    EXPECT_EQ(transcript(), (std::vector<std::string>{"download murn"}));
    frames(3);
    EXPECT_FALSE(c.comboPickerLoader());
    finish();
    frames(3);
    EXPECT_TRUE(c.comboPicker());
    dropController();

    // Without "dup" no download runs.
    settings();
    transcript().clear();
    Picker& plain = startPicker();
    load();
    EXPECT_TRUE(plain.comboPicker());
    EXPECT_TRUE(transcript().empty());
}

TEST_F(PickerController, ADailyLevelListThatCannotBeFetchedStillEndsInThePicker) {
    rt::HttpClient client{loop};
    rt::HttpClient::setCurrent(&client);
    settings({{"dup", "1"}});
    ServiceAddresses::load("<application><services><gameData>" + services::testing::GameDataServer::refusedBase() +
                           "</gameData></services></application>");
    writePicker(pickerDocument(clip("first", 0, 0, "Empty")));
    Picker& c = startPicker();
    advance(500);
    for (int i = 0; i < 5000 && !c.comboPicker(); ++i) {
        loop.runFrame();
        ::poll(nullptr, 0, 1);
    }
    EXPECT_TRUE(c.comboPicker());
    dropController();
    rt::HttpClient::setCurrent(nullptr);
}

}  // namespace
}  // namespace qvgamewrapper::testing
