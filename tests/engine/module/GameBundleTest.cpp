#include "engine/module/GameBundle.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/EngineContext.h"
#include "engine/GameSettings.h"
#include "engine/LumoraPlayer.h"
#include "engine/Library.h"
#include "engine/menus/ItemImage.h"
#include "engine/menus/ItemMovieClip.h"
#include "engine/menus/ItemText.h"
#include "runtime/render/Renderer.h"
#include "runtime/text/TextField.h"
#include "engine/menus/Menus.h"
#include "runtime/clips/MovieClip.h"
#include "engine/menus/Items.h"
#include "engine/menus/Menu.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/SystemVariables.h"
#include "engine/functions/ScriptEnvironment.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Random.h"
#include "runtime/core/Trace.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/ModuleScope.h"

namespace lumora {
namespace {

using Entries = std::map<std::string, std::string>;

// A module archive written with libzip in a scratch folder.
rt::Bytes archive(const Entries& entries, const std::filesystem::path& folder) {
    std::filesystem::path file = folder / "game.mod";
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_TRUE(z);
    for (const auto& [name, content] : entries) {
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        EXPECT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    EXPECT_EQ(zip_close(z), 0);
    std::ifstream in(file, std::ios::binary);
    return rt::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file of the test game's folder, by its path inside the module.
Entries testGame() {
    Entries entries;
    const std::filesystem::path folder = std::filesystem::path(WOB_TEST_DATA_DIR) / "test-game";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        entries[std::filesystem::relative(entry.path(), folder).generic_string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return entries;
}

class GameBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameBundle::registerBundle();
        std::string pattern = (std::filesystem::temp_directory_path() / "wob-engine-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        rt::EventLoop::setCurrent(&loop);
        stage = std::make_shared<rt::Stage>();
        stage->setWindowSize(2048, 1200);
        stage->attachTo(loop);
    }
    void TearDown() override {
        if (loader) loader->unloadAndStop();
        frames(2);
        stage->detach();
        stage.reset();
        rt::EventLoop::setCurrent(nullptr);
        EngineContext::reset();
        std::filesystem::remove_all(folder);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop.runFrame();
    }
    void loadGame() {
        Entries entries = testGame();
        loader = std::make_shared<rt::Loader>();
        stage->addChild(loader);
        loader->loadBytes(archive(entries, folder));
    }

    rt::ManualClock clock;
    rt::SequenceRandom runRandom{{0.375}};  // lives as long as the loop that may draw from it
    rt::EventLoop loop{clock};
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Loader> loader;
    std::filesystem::path folder;
};

TEST_F(GameBundleTest, ModuleBootsToItsStartupMenuAndEndsWithItsLoad) {
    loadGame();
    frames(8);
    GameSettingsState& s = GameSettings::get();
    ASSERT_TRUE(s.currentMenu);
    EXPECT_EQ(s.currentMenu->label, "%1 Preloader");
    EXPECT_EQ(s.name, "Module Game");
    EXPECT_TRUE(LumoraPlayer::reference());
    EXPECT_EQ(SystemVariables::getSystemVariableByLabel("gameLoadedPercent")->currentValue, "1");
    // The startup menu's trigger missed the preloader's switch (no trigger was loaded yet) and
    // saw the player's; the start-up trigger saw the end of loading.
    EXPECT_EQ(CustomVariables::getCustomVariable(2)->currentValue, "1");
    EXPECT_EQ(CustomVariables::getCustomVariable(3)->currentValue, "yes");

    // What the stage shows: the picture at the top-left corner, the full bar, both scaled by 2.
    rt::Renderer renderer(*stage);
    renderer.render();
    const rt::BitmapData& shown = renderer.frame();
    EXPECT_EQ(shown.getPixel32(1, 1), 0xFF112233u);
    EXPECT_EQ(shown.getPixel32(2 * 100 + 10, 2 * 300 + 10), 0xFF00FF00u);
    EXPECT_EQ(shown.getPixel32(1500, 1100), 0xFF203040u);
    auto* text = dynamic_cast<ItemText*>(Items::getItem(4));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->field->text(), "Loading the game");

    auto* image = dynamic_cast<ItemImage*>(Items::getItem(1));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getColor(2, 1), 0xFF112233u);  // the picture came from the module's files
    ASSERT_TRUE(loader->content());
    EXPECT_DOUBLE_EQ(loader->content()->scaleX(), 2);

    // The clip file was re-loaded from its bytes by the second initiation; the clip item finds
    // its button at the next show of its menu.
    auto* clip = dynamic_cast<ItemMovieClip*>(Items::getItem(3));
    ASSERT_TRUE(clip);
    EXPECT_TRUE(Library::getSWF("assets/swfs/buttons.swf"));
    s.previousMenu = s.currentMenu;
    s.currentMenu = Menus::getMenu(2);
    GameSettings::menuChange();
    ASSERT_TRUE(clip->mc);
    EXPECT_TRUE(dynamic_cast<rt::MovieClip*>(clip->mc.get()));
    EXPECT_EQ(clip->display->numChildren(), 1);
    EXPECT_NE(clip->mc, Library::getSWF("assets/swfs/buttons.swf"));

    // Stopping the load ends its engine; the next load starts a fresh one.
    loader->unloadAndStop();
    frames(2);
    EXPECT_EQ(EngineContext::peek(), nullptr);
    loadGame();
    frames(8);
    EXPECT_EQ(GameSettings::get().name, "Module Game");
    EXPECT_EQ(SystemVariables::systemVariablesInOrder().size(), 5u);  // four declared and 11
    EXPECT_EQ(CustomVariables::customVariablesInOrder().size(), 3u);
}

// The engine a load starts belongs to the run: its reports reach the debug output and its
// random draws come from the loop's source.
TEST_F(GameBundleTest, TheEngineReportsToTheDebugOutputAndDrawsFromTheRunsRandomSource) {
    loop.setRandom(runRandom);
    rt::TraceCapture trace;
    loadGame();
    frames(8);
    ASSERT_TRUE(GameSettings::get().currentMenu);
    EXPECT_EQ(ScriptEnvironment::random().next(), 0.375);
    GameSettings::trackError("---Decifer Error---: What do we do with this?: x");
    EXPECT_NE(trace.debugText().find("---Decifer Error---: What do we do with this?: x"), std::string::npos);
    EXPECT_EQ(trace.errorText(), "") << "the test game's files are all well-formed";
}

}  // namespace
}  // namespace lumora
