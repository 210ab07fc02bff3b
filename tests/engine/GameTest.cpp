/*
 * Boots the game on a fake module and drives it frame by frame, checking start-up order, stage
 * scaling, author shortcuts and the statistics call. boot() stores a definition in the module,
 * creates the game and adds it to a stage, which raises the first events at once; later steps wait
 * for frame() to broadcast ENTER_FRAME. Progress comes from the byte counts set on the fake, and
 * raised events collect in the inherited events list. Settings and variables are reached through
 * global engine state, so a test that boots twice runs TearDown and SetUp in between.
 */
#include "engine/Game.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/GameDocument.h"
#include "engine/LumoraPlayer.h"
#include "engine/ModuleEnvironment.h"
#include "engine/ViewPort.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/SystemVariables.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/text/Clipboard.h"
#include "tests/engine/EngineTestSupport.h"

namespace lumora {
namespace {

// A module load as the start-up sees it: files by path, progress set by the test.
class FakeModule : public ModuleEnvironment {
public:
    std::map<std::string, std::string> files;
    // Equal counts mean fully loaded, so a test that needs a partial load must lower loaded before
    // its first frame.
    double loaded = 100, total = 100;
    int playersMade = 0;

    std::shared_ptr<const rt::Bytes> file(const std::string& path) const override {
        auto it = files.find(path);
        if (it == files.end()) return nullptr;
        return std::make_shared<rt::Bytes>(it->second.begin(), it->second.end());
    }
    double bytesLoaded() const override { return loaded; }
    double bytesTotal() const override { return total; }
    std::string loaderURL() const override { return "file:///host.mod"; }
    std::shared_ptr<rt::DisplayObject> createInstance(const std::string& name) override {
        // Any other class name gives null, so playersMade counts player creations alone.
        if (name != LumoraPlayer::kClassName) return nullptr;
        ++playersMade;
        return std::make_shared<LumoraPlayer>(*this);
    }
};

class FakeStats : public GameStatsClient {
public:
    std::vector<std::string> calls;
    void initialise(const Settings& s) override { calls.push_back("init " + s.publicKey + " " + s.baseAddress); }
    void saveScore(const std::string& table, const Record& r) override {
        // Pairs are joined in the record's own iteration order, and the expected text in
        // StatsCallOnlyWithEverySetting depends on that order.
        std::string line = "save " + table;
        for (auto& [k, v] : r) line += " " + k + "=" + v;
        calls.push_back(line);
    }
};

// The three texts are spliced unescaped into XML attributes, so they must not contain quotes or
// markup. They may be unusable as numbers, which the scaling cases need.
std::string definition(const std::string& width, const std::string& height, const std::string& percent) {
    return R"(<xml><systemVariables>
      <systemVariable id="1" label="width" initialValue=")" + width + R"("/>
      <systemVariable id="2" label="height" initialValue=")" + height + R"("/>
      <systemVariable id="3" label="name" initialValue="Test Game"/>
      <systemVariable id="4" label="gameLoadedPercent" initialValue=")" + percent + R"(" type="REAL"/>
      <systemVariable id="5" label="id" initialValue="42"/>
    </systemVariables>
    <menus><menu id="1" label="Preloader" startup="true"><item id="1" type="rectangle"/></menu></menus>
    <triggers/></xml>)";
}

class GameTest : public testing::EngineTest {
protected:
    // The definition must be in the module before the game is created, and the stage gets its size
    // before the game is added, so the first scaling already has real dimensions. Stats and
    // settings are passed as they stand, so a test sets them before calling this.
    void boot(const std::string& def, int stageWidth = 1024, int stageHeight = 600) {
        module = std::make_shared<FakeModule>();
        module->files[ModuleEnvironment::kDefinitionPath] = def;
        stage = std::make_shared<rt::Stage>();
        stage->setWindowSize(stageWidth, stageHeight);
        game = Game::create(module, stats, statsSettings);
        stage->addChild(game);
    }
    void frame() {
        rt::Event e(rt::Event::ENTER_FRAME);
        rt::EventDispatcher::broadcast(e);
    }
    // The stage is null when a test tears down before its first boot, as RootIsScaledToTheStage
    // does. The game leaves the stage and both are released before the base class tears the engine
    // down.
    void TearDown() override {
        if (stage) stage->removeChildren();
        game.reset();
        stage.reset();
        testing::EngineTest::TearDown();
    }
    std::string percent() { return SystemVariables::getSystemVariableByLabel("gameLoadedPercent")->currentValue; }

    std::shared_ptr<FakeModule> module;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<Game> game;
    // Stays null unless a test assigns a fake, so most boots here run without a statistics client.
    std::shared_ptr<FakeStats> stats;
    GameStatsClient::Settings statsSettings;
};

TEST_F(GameTest, BootRaisesItsEventsInOrder) {
    boot(definition("1024", "600", "0"));
    const std::vector<std::string> onStage = {"MENUSHOW %1 Preloader", "MENUCHANGE %1 Preloader", "TRIGGERS startup"};
    EXPECT_EQ(events, onStage);  // no trigger is loaded at the first switch
    EXPECT_EQ(stage->scaleMode(), "noScale");
    EXPECT_EQ(GameSettings::get().stage, stage.get());
    EXPECT_EQ(GameSettings::get().gameWidth, 1024);
    EXPECT_EQ(GameSettings::get().id, 42);

    module->loaded = 50;
    frame();  // the view port appears
    EXPECT_EQ(GameSettings::get().gameViewPort->parent(), game.get());
    frame();  // every trigger loads
    EXPECT_EQ(events.back(), "TRIGGERS all");
    events.clear();
    frame();
    // 50 of 100 bytes gives the fraction 0.5; the variable holds a share of 1, not a percentage up
    // to 100.
    EXPECT_EQ(percent(), "0.5");
    frame();  // written every frame, changed or not
    EXPECT_EQ(events, (std::vector<std::string>{"SYSTEMVARIABLECHANGE gameLoadedPercent",
                                                "SYSTEMVARIABLECHANGE gameLoadedPercent"}));
    EXPECT_EQ(module->playersMade, 0);

    events.clear();
    module->loaded = 100;
    frame();
    // The frame that sees 100 of 100 bytes finishes the start-up: the share is written, the
    // startup menu is switched to a second time, the share is written again, and GAMELOADED comes
    // last.
    EXPECT_EQ(events, (std::vector<std::string>{"SYSTEMVARIABLECHANGE gameLoadedPercent", "MENUSHOW %1 Preloader",
                                                "MENUCHANGE %1 Preloader", "SYSTEMVARIABLECHANGE gameLoadedPercent",
                                                "GAMELOADED"}));
    EXPECT_EQ(percent(), "1");
    EXPECT_TRUE(game->alreadyStarted);
    ASSERT_TRUE(LumoraPlayer::reference());
    EXPECT_EQ(game->getChildIndex(LumoraPlayer::reference()), 1);  // above the view port
    events.clear();
    // Once started, a further frame writes no share and creates no second player.
    frame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(module->playersMade, 1);
}

TEST_F(GameTest, LoadedFromTheStartRaisesGameLoadedTwice) {
    // The variable's initial 1 and the fake's default 100 of 100 bytes both say loaded before the
    // first frame.
    boot(definition("1024", "600", "1"));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(std::count(events.begin(), events.end(), "GAMELOADED"), 2);
}

TEST_F(GameTest, ZeroBytesInTotalCountsAsLoaded) {
    boot(definition("1024", "600", "0"));
    module->loaded = 0;
    // Dividing 0 by 0 would not give a number, so a total of zero needs its own answer, and
    // without it the game would not get past loading.
    module->total = 0;
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(percent(), "1");
    EXPECT_TRUE(game->alreadyStarted);
}

TEST_F(GameTest, RootIsScaledToTheStage) {
    struct Case {
        const char *width, *height;
        int stageWidth, stageHeight;
        double scaleX, scaleY;
    };
    // The factor is stage size over game size on each axis: 2048 / 1024 = 2, and 768 / 600 = 1.28.
    // A zero, negative or unreadable size gives 1, so -5 on a stage of 100 does not become -20.
    for (const Case& c : {Case{"1024", "600", 2048, 1200, 2, 2}, Case{"1024", "600", 1024, 768, 1, 1.28},
                          Case{"0", "600", 1024, 600, 1, 1}, Case{"1024", "abc", 1024, 300, 1, 1},
                          Case{"-5", "-5", 100, 100, 1, 1}}) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        // Each case needs a fresh engine because boot() starts another game. The framework still
        // runs its own TearDown after the body, so TearDown has to bear being called repeatedly.
        TearDown();
        SetUp();
        boot(definition(c.width, c.height, "0"), c.stageWidth, c.stageHeight);
        EXPECT_DOUBLE_EQ(game->scaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(game->scaleY(), c.scaleY);
    }
    stage->setWindowSize(2048, 1200);  // follows resizes of the stage
    // The last case, with its width of -5, is still booted, so even a stage 2048 wide leaves the
    // factor at 1.
    EXPECT_DOUBLE_EQ(game->scaleX(), 1);
    TearDown();
    SetUp();
    boot(definition("1024", "600", "0"));
    stage->setWindowSize(2048, 300);
    // With a usable size the same kind of resize takes effect at once, without a frame: 2048 /
    // 1024 = 2 and 300 / 600 = 0.5.
    EXPECT_DOUBLE_EQ(game->scaleX(), 2);
    EXPECT_DOUBLE_EQ(game->scaleY(), 0.5);
}

TEST_F(GameTest, AuthorShortcuts) {
    auto clipboard = std::make_shared<rt::MemoryClipboard>();
    // The system clipboard is process-wide, so the in-memory one is installed for this test and
    // taken out again at its end.
    rt::Clipboard::setSystem(clipboard);
    boot(definition("1024", "600", "0"));
    frame();  // the view port is on the stage now
    const int C = 67, D = 68;
    // Ctrl+C copies nothing until Ctrl+D has turned edit mode on; a second Ctrl+D turns it off
    // again.
    stage->keyDown(C, 'c', true);
    EXPECT_EQ(clipboard->text(), "");
    stage->keyDown(D, 'd', true);
    EXPECT_TRUE(GameSettings::get().editMode);
    stage->keyDown(C, 'c', false);  // without Ctrl nothing happens
    EXPECT_EQ(clipboard->text(), "");
    stage->keyDown(C, 'c', true);
    EXPECT_NE(clipboard->text().find("versionRandomHash"), std::string::npos);  // run-time additions included
    stage->keyDown(D, 'd', true);
    EXPECT_FALSE(GameSettings::get().editMode);
    rt::Clipboard::setSystem(nullptr);
}

TEST_F(GameTest, StatsCallOnlyWithEverySetting) {
    stats = std::make_shared<FakeStats>();
    boot(definition("1024", "600", "0"));
    EXPECT_TRUE(stats->calls.empty());  // no settings given

    TearDown();
    SetUp();
    stats = std::make_shared<FakeStats>();
    statsSettings = {"pub", "priv", "http://127.0.0.1:1/"};
    boot(definition("1024", "600", "0"));
    // The record is gathered from several places: playername and points come from the name and id
    // variables of the definition, and source is the module's loader URL.
    EXPECT_EQ(stats->calls, (std::vector<std::string>{
                                "init pub http://127.0.0.1:1/",
                                "save gamePlayedInfo allowduplicates=true playername=Test Game points=42 "
                                "source=file:///host.mod table=gamePlayedInfo"}));
    EXPECT_TRUE(GameStatsClient::buildSettings().publicKey.empty());
}

TEST_F(GameTest, MissingDefinitionStillBoots) {
    // boot() is bypassed because it would store a definition; here file() gives null for that
    // path. Three frames still complete the start-up, but there is no menu to make current.
    module = std::make_shared<FakeModule>();
    stage = std::make_shared<rt::Stage>();
    game = Game::create(module);
    stage->addChild(game);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(game->alreadyStarted);
    EXPECT_EQ(GameSettings::get().currentMenu, nullptr);
}

}  // namespace
}  // namespace lumora
