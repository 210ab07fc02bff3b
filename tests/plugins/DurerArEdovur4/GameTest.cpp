/*
 * Plays one small game from its XML definition through to a click, to check that plugin, menu,
 * items and trigger work together. The plugin is created before the definition is parsed, and the
 * triggers are loaded by hand once the game runs. The click on item 6 reaches the doll in item 5
 * through the trigger, and the result is read from the worn items and from the canvas.
 */
#include "engine/GameSettings.h"
#include "engine/menus/ItemBase.h"
#include "engine/menus/Items.h"
#include "plugins/DurerArEdovur4/Debug.h"
#include "plugins/DurerArEdovur4/SingleClickMenu.h"
#include "tests/plugins/DurerArEdovur4/DressUpFixture.h"

namespace lumora::dressup::testing {
namespace {

// A whole game: a menu with the doll and a square whose click puts on the next face.
const char* kGame = R"(<game>
  <systemVariables>
    <systemVariable id="1" label="gameLoadedPercent" type="NUMBER" initialValue="0"/>
    <systemVariable id="2" label="width" type="INT" initialValue="320"/>
    <systemVariable id="3" label="height" type="INT" initialValue="200"/>
  </systemVariables>
  <customVariables/>
  <menus><menu id="1" startup="true">
    <item id="5" type="plugin-sorrelbyDurerArEdovur4-mainGameDisplay" width="8" height="8" dollId="1"/>
    <item id="6" type="plugin-sorrelbyDurerArEdovur4-singleClickMenu" dollId="1"/>
  </menu></menus>
  <triggers>
    <trigger id="1"><event complexCode="event[mouseClick, !6]"/>
      <action complexCode="action[sorrelbyDurerArEdovur4-nextCategoryItem, !5, 0]"/></trigger>
  </triggers>
</game>)";

using GameTest = DressUpTest;

TEST_F(GameTest, MenuShowsTheDollAndAClickTriggerDressesIt) {
    useShippedDoll();
    std::vector<rt::Value> diagnostics;
    // The lambda refers to the local vector, so the sink is set back to null once the click has
    // been handled.
    Debug::doActionWithMessage() = [&](const rt::Value& v) { diagnostics.push_back(v); };
    PlayerPluginInterfacer::create<dressup::Setup>();
    GameSettings::parseDefinition(kGame);
    GameSettings::initiate(true);
    GameSettings::run();
    EngineContext::current().hooks().loadTriggers(GameSettings::get().xml->document_element().child("triggers"), false);

    auto* doll = dynamic_cast<MainGameDisplay*>(Items::getItem(5));
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->bmd->getPixel32(0, 0), itemColor(2)) << "drawn when its menu was shown";
    // Messages from the start-up are dropped here, so the count at the end covers the click alone.
    diagnostics.clear();
    rt::MouseEvent click(rt::MouseEvent::CLICK);
    Items::getItem(6)->display->dispatchEvent(click);
    // The doll starts with face 2, and one step forward in category 0 gives face 3.
    EXPECT_EQ(wornItems(*doll).count(3), 1u);
    EXPECT_EQ(doll->bmd->getPixel32(0, 0), itemColor(3));
    Debug::doActionWithMessage() = nullptr;
    EXPECT_EQ(diagnostics.size(), 1u) << "the square only sends a diagnostic";
}

}  // namespace
}  // namespace lumora::dressup::testing
