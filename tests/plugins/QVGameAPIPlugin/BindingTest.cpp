/*
 * Follows the bridge from its construction to the completed handshake. Functions and the preset
 * are registered on construction, the first initiation creates the API with an id made from the
 * game's name, and the host's handshake then makes it ready. Further initiations must not repeat
 * or repair that step. API calls are made through game() so that they run as the module.
 */
#include "tests/plugins/QVGameAPIPlugin/BridgeFixture.h"

#include "engine/functions/Functions.h"
#include "engine/variables/SystemVariables.h"
#include "qvgameapi/QVGameAPI.h"
#include "qvgameapi/QVGameAPIInstance.h"

namespace lumora::bridge::testing {
namespace {

class BindingTest : public BridgeFixture {};

// Only white space is removed: hyphens and underscores stay, and an empty name still gives the
// bare prefix.
TEST(GameIdTest, NameIsLowerCasedWithoutWhiteSpace) {
    const std::pair<const char*, const char*> cases[] = {
        {"Wobbleton Stables", "com.quorvane.wobbletonstables"},
        {"", "com.quorvane."},
        {" A\tb\r\nC  d ", "com.quorvane.abcd"},
        {"Pony-Club_2", "com.quorvane.pony-club_2"},
    };
    for (const auto& [name, id] : cases) EXPECT_EQ(bridge::Setup::gameIdFor(name), id) << name;
}

TEST_F(BindingTest, FirstInitiationBindsOnceWithTheNamedGameAndReportsReady) {
    // Set before start(), because the first initiation takes the name into the game id.
    SystemVariables::setSystemVariable(1, "name", "STRING", "Wobbleton Stables");
    start();
    // Being set up and being ready are separate states; the second has to wait for the host.
    EXPECT_TRUE(bridge->alreadySetup());
    EXPECT_FALSE(bridge->apiReady());
    game([] { EXPECT_TRUE(qvgameapi::QVGameAPI::gameHandlesBackButton()); });

    // Later initiations change nothing: no second create, no second set of listeners.
    game([this] { bridge->afterPreloader(); });
    ASSERT_TRUE(host.bind(module.domain()));
    // A second create would show up as a second ready command. The size is asserted first because
    // the next lines read element 0.
    ASSERT_EQ(host.commands().size(), 1u);
    EXPECT_EQ(host.commands()[0].command, "qvGameReady");
    EXPECT_EQ(host.commands()[0].gameId, "com.quorvane.wobbletonstables");
    EXPECT_TRUE(bridge->apiReady());
    // Registering the listeners again would raise this number above six.
    EXPECT_EQ(game([] { return qvgameapi::QVGameAPI::getInstance()->activeListeners().size(); }), 6u);
}

TEST_F(BindingTest, HandshakeRaisesTheReadyEventAndTheValueFollowsIt) {
    start(trigger(1, "sorrelbyQVGameAPI-onApiReady", {"test-log, ready"}));
    VariableBase* out = text("");
    // The function gives its answer twice, as the return value and as text written into the node.
    EXPECT_FALSE(run("isAPILoaded", {}, out));
    EXPECT_EQ(out->currentValue, "false");
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(host.bind(module.domain()));
    // Nothing runs between the bind and this check, so the event is raised during the handshake
    // itself.
    EXPECT_EQ(log, (Lines{"ready"}));
    EXPECT_TRUE(run("isAPILoaded", {}, out));
    EXPECT_EQ(out->currentValue, "true");
}

TEST_F(BindingTest, WithoutAStageTheBridgeNeverBinds) {
    // The first initiation must find no stage. Giving the stage back afterwards shows that the
    // bridge does not try again.
    GameSettings::get().stage = nullptr;
    start();
    GameSettings::get().stage = stage.get();
    game([this] { bridge->afterPreloader(); });  // too late: it gave up for good
    EXPECT_THROW(game([] { qvgameapi::QVGameAPI::getInstance(); }), rt::ScriptError);

    VariableBase* out = text("");
    EXPECT_FALSE(run("isAPILoaded", {}, out));
    EXPECT_EQ(out->currentValue, "false");
    // Leaving the game still reports success without an API, just as it does before a handshake.
    EXPECT_TRUE(run("exitGame"));
    // Actions that reach the API unguarded meet its error, but only they fail.
    EXPECT_FALSE(run("show3rdPartyAd"));
    EXPECT_FALSE(run("morePocketChangeGames"));
    EXPECT_TRUE(trace.contains("sorrelbyQVGameAPI-show3rdPartyAd: QVGameAPI Not initialized"));
    EXPECT_TRUE(host.commands().empty());
}

// There is no start() here: the fixture only constructs the bridge, and that must be enough.
TEST_F(BindingTest, RegistersItsFunctionsAndPresetWhenConstructed) {
    const char* actions[] = {"exitGame", "moreGames", "morePocketChangeGames", "showShopScreen", "showAd", "hideAd",
                             "nextAd", "openApp", "gameStateChange", "show3rdPartyAd", "show3rdPartyAdEveryXSeconds"};
    for (const char* key : actions) EXPECT_EQ(bridge->actionFunctions.count(std::string("sorrelbyQVGameAPI-") + key), 1u) << key;
    // Together with the loop this fixes the exact set, so a new action has to be added to the list
    // above.
    EXPECT_EQ(bridge->actionFunctions.size(), std::size(actions));
    EXPECT_EQ(bridge->eventFunctions.size(), 4u);
    EXPECT_EQ(bridge->actionFunctions.at("sorrelbyQVGameAPI-openApp")->amountOfVariables(), 1);
    EXPECT_EQ(bridge->actionFunctions.at("sorrelbyQVGameAPI-exitGame")->amountOfVariables(), 0);
    EXPECT_EQ(bridge->conditionFunctions.at("sorrelbyQVGameAPI-moreGamesOpen")->complexFunctionPre,
              "condition[sorrelbyQVGameAPI-moreGamesOpen");
    // Each pair holds the label shown for a state and the value it stands for; the order counts
    // too.
    EXPECT_EQ(Functions::presets().at(bridge::Setup::kGameStatesPreset),
              (PresetChoices{{"Main Menu *required*", "main_menu"},
                             {"Playing Game *required*", "playing"},
                             {"Game End *required*", "game_end"},
                             {"Level Select", "level_select"},
                             {"Level End", "level_end"}}));
}

TEST_F(BindingTest, InstalledFactoryMakesTheBridgeWhenTheEngineAsks) {
    // Drops the plug-ins the fixture made, so the count of one below can only be the bridge
    // created here. The fixture's own pointer must not be used after this.
    EngineContext::reset();
    ScriptHooks::install();
    bridge::Setup::install();
    EngineContext::current().hooks().createPlugin(EngineHooks::Plugin::Bridge);
    // The factory is taken out before the assertions, so a failing one cannot leave it behind for
    // later tests.
    ScriptHooks::setPluginFactory(EngineHooks::Plugin::Bridge, nullptr);
    ASSERT_NE(bridge::Setup::reference(), nullptr);
    EXPECT_EQ(PlayerPluginInterfacer::pluginsLoaded().size(), 1u);
}

}  // namespace
}  // namespace lumora::bridge::testing
