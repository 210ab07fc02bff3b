#include <gtest/gtest.h>

#include "engine/GameSettings.h"
#include "engine/menus/ItemBase.h"
#include "engine/menus/Items.h"
#include "tests/engine/events/ScriptFixture.h"

namespace lumora::testing {
namespace {

// The engine's two initiations with the script side installed: triggers load in their two
// walks, plug-in functions and nodes that appear in the second initiation decode there, and the
// start-up's events reach the triggers.
class Initiation : public ScriptFixture {};

const char* kDefinition = R"(<game>
  <systemVariables>
    <systemVariable id="1" label="gameLoadedPercent" type="NUMBER" initialValue="0"/>
    <systemVariable id="2" label="width" type="INT" initialValue="320"/>
    <systemVariable id="3" label="height" type="INT" initialValue="200"/>
    <systemVariable id="4" label="name" type="STRING" initialValue="test"/>
  </systemVariables>
  <customVariables/>
  <menus><menu id="1" startup="true"><item id="5" type="rectangle"/></menu></menus>
  <triggers>
    <trigger id="1" runOnStartup="true"><event complexCode="event[menuChange, %1]"/>
      <action complexCode="action[test-log, shown]"/></trigger>
    <trigger id="2"><event complexCode="event[gameLoaded]"/>
      <action complexCode="action[late-log, ^LATE@1]"/></trigger>
    <trigger id="3"><event complexCode="event[mouseClick, !5]"/>
      <action complexCode="action[test-log, clicked]"/></trigger>
  </triggers>
</game>)";

TEST_F(Initiation, PluginContentDecodesInTheSecondInitiationAndStartUpEventsRunTriggers) {
    EngineHooks& hooks = EngineContext::current().hooks();
    hooks.setFirstTry(true);
    GameSettings::parseDefinition(kDefinition);
    pugi::xml_node triggers = GameSettings::get().xml->document_element().child("triggers");

    GameSettings::initiate(true);
    GameSettings::run();  // no trigger is loaded at the first switch
    hooks.loadTriggers(triggers, true);
    EXPECT_EQ(Triggers::triggers().size(), 1u);
    hooks.loadTriggers(triggers, false);
    Action* late = Triggers::getTrigger(2)->actions.at(0);
    EXPECT_FALSE(late->decifered);

    // The game plug-in arrives with the player; it fills its table and makes its node in its hook.
    auto* game = PlayerPluginInterfacer::create<TestPlugin>();
    game->onAfterPreloader = [this, game] {
        game->actionFunctions["late-log"] = Functions::create<CallbackFunction>(
            "ACTION", "{0}", [this](VariableBase*, const auto& args) {
                log.push_back("late " + (args.empty() || !args[0] ? std::string("none") : args[0]->type));
                return true;
            });
        if (!game->hasLoadedIntoSystem) {
            game->hasLoadedIntoSystem = true;
            auto* node = Variables::make<VariableBase>();
            node->type = "LATE";
            node->id = 1;
        }
    };
    GameSettings::initiate(false);
    EXPECT_TRUE(late->decifered);
    GameSettings::run();
    hooks.setFirstTry(false);
    hooks.runEvent("GAMELOADED", nullptr);
    Items::getItem(5)->mouseClick();
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "late LATE", "clicked"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace lumora::testing
