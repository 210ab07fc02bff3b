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
#include "engine/menus/Menus.h"
#include "runtime/clips/MovieClip.h"
#include "engine/menus/Items.h"
#include "engine/menus/Menu.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/SystemVariables.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/ImageCodec.h"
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

std::string png(int w, int h, uint32_t argb) {
    auto picture = rt::BitmapData::create(w, h, true, argb);
    std::vector<uint8_t> bytes = rt::encodePng(*picture);
    return std::string(bytes.begin(), bytes.end());
}

const char* kDefinition = R"(<xml>
  <systemVariables>
    <systemVariable id="1" label="width" initialValue="1024"/>
    <systemVariable id="2" label="height" initialValue="600"/>
    <systemVariable id="3" label="name" initialValue="Module Game"/>
    <systemVariable id="4" label="gameLoadedPercent" initialValue="0" type="REAL"/>
  </systemVariables>
  <menus>
    <menu id="1" label="Preloader" startup="true">
      <item id="1" type="image" src="assets/images/LOADING.png"/>
      <item id="2" type="preloader" width="366" height="20" fillColor="0x99ffffff"/>
    </menu>
    <menu id="2" label="Main Game">
      <item id="3" type="movieClip" src="assets/swfs/buttons.swf" instanceChildInfo="0" scaleX="1" scaleY="1"/>
    </menu>
  </menus>
  <triggers/>
</xml>)";

// A clip file of our own format held as bytes in the module: its root holds one button clip.
const char* kButtons = R"(<clips version="1" root="Buttons">
  <symbol name="Buttons"><layer kind="clip" symbol="Back" name="back" x="20" y="520"/></symbol>
  <symbol name="Back"><layer kind="shape"><rect width="40" height="30" color="#ff0000"/></layer></symbol>
</clips>)";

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
    void loadGame(const std::string& definition) {
        Entries entries{{"module.xml", R"(<module width="1024" height="600" frameRate="30" rootClass="game" bundle="game"/>)"},
                        {"definition.xml", definition},
                        {"assets/images/LOADING.png", png(3, 2, 0xFF112233)},
                        {"assets/swfs/buttons.swf", kButtons}};
        loader = std::make_shared<rt::Loader>();
        stage->addChild(loader);
        loader->loadBytes(archive(entries, folder));
    }

    rt::ManualClock clock;
    rt::EventLoop loop{clock};
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Loader> loader;
    std::filesystem::path folder;
};

TEST_F(GameBundleTest, ModuleBootsToItsStartupMenuAndEndsWithItsLoad) {
    loadGame(kDefinition);
    frames(8);
    GameSettingsState& s = GameSettings::get();
    ASSERT_TRUE(s.currentMenu);
    EXPECT_EQ(s.currentMenu->label, "%1 Preloader");
    EXPECT_EQ(s.name, "Module Game");
    EXPECT_TRUE(LumoraPlayer::reference());
    EXPECT_EQ(SystemVariables::getSystemVariableByLabel("gameLoadedPercent")->currentValue, "1");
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
    loadGame(kDefinition);
    frames(8);
    EXPECT_EQ(GameSettings::get().name, "Module Game");
    EXPECT_EQ(SystemVariables::systemVariablesInOrder().size(), 5u);  // four declared and 11
}

}  // namespace
}  // namespace lumora
