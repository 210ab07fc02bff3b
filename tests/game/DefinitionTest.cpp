// The shipped definition as the engine reads it: every item is built and every script decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>

#include "engine/EngineContext.h"
#include "engine/complexcodes/ECA.h"
#include "engine/menus/Items.h"
#include "engine/menus/Menus.h"
#include "engine/variables/VariableBase.h"
#include "tests/game/GameSession.h"
#include "tests/game/ScratchFolder.h"

namespace wob::gametest {
namespace {

namespace fs = std::filesystem;

struct LoadedDefinition : ::testing::Test {
    fs::path storage = scratchFolder("wob_game_definition_");
    pugi::xml_document definition;
    void SetUp() override {
        fs::remove_all(storage);
        ASSERT_TRUE(definition.load_file(WOB_GAME_DEFINITION)) << WOB_GAME_DEFINITION;
    }
    void TearDown() override { fs::remove_all(storage); }
};

// A misspelt kind word drops an item without a word; a misspelt function key or reference
// leaves a script undecoded, and it silently does nothing. Both are caught here.
TEST_F(LoadedDefinition, EveryItemExistsAndEveryScriptDecodesOnceLoaded) {
    GameSession game(storage);
    ASSERT_TRUE(game.started()) << game.messages();
    game.frames(15);
    lumora::EngineContext* engine = lumora::EngineContext::peek();
    ASSERT_NE(engine, nullptr);

    for (pugi::xml_node menu : definition.child("xml").child("menus").children("menu")) {
        EXPECT_NE(lumora::Menus::getMenu(menu.attribute("id").as_int()), nullptr) << menu.attribute("label").value();
        for (pugi::xml_node item : menu.children("item"))
            EXPECT_NE(lumora::Items::getItem(item.attribute("id").as_int()), nullptr)
                << "item " << item.attribute("id").value() << " (" << item.attribute("type").value() << ")";
    }
    int scripts = 0;
    for (lumora::VariableBase* node : engine->variables) {
        // Nested copies that a later decode replaced stay in the list but sit in no script.
        auto* content = dynamic_cast<lumora::ECA*>(node);
        if (!content || content->superseded()) continue;
        ++scripts;
        EXPECT_TRUE(node->decifered) << node->debugText;
        EXPECT_NE(node->chosenFunction, nullptr) << node->debugText;
    }
    EXPECT_GT(scripts, 100);
}

}  // namespace
}  // namespace wob::gametest
