// The menus as an overlay builds them from its asset module.
#include <gtest/gtest.h>

#include <string>

#include "qvgamewrapper/menu/MenuItem.h"
#include "qvgamewrapper/menu/MenuItemBase.h"
#include "qvgamewrapper/menu/MenuScreen.h"
#include "qvgamewrapper/menu/MenuScreenManager.h"
#include "runtime/display/Stage.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextField.h"
#include "tests/qvgamewrapper/overlays/OverlayFixture.h"

namespace qvgamewrapper::menu::testing {
namespace {

// notifyDynamic's document, its pictures left out: the panel, the question, the answer, the
// panel's button and the close button.
std::string notifyMenu(const std::string& id, const std::string& answer, const std::string& other,
                       const std::string& choice) {
    // The order of the items matters: the close button comes after the panel-wide button and so
    // lies on top of it in its own 48 by 48 corner. The wide button's action is a chain split at
    // the semicolon: it first shows the other menu and then stores the choice, so the rest of the
    // chain has to survive the replacement of the menu that started it.
    return "<menu id=\"" + id + "\">" +
           R"(<item type="static" medium="rectFilled" x="0" y="0" width="450" height="135" color="0x000000" alpha=".8"/>
              <item type="static" medium="text" x="26" y="2" width="297" height="66" fontsize="15" color="0"
                    text="Receive notifications when we\nrelease new {channelName} games?">
                <filter type="dropShadow" distance="0" color="0xFFFFFF"/>
              </item>
              <item type="static" medium="text" x="39" y="47" width="249" height="66" fontsize="50" align="center"
                    color="0" text=")" +
           answer + R"("/>
              <item type="button" medium="rect" x="0" y="1" width="450" height="145" action="showMenu,)" + other +
           ";setVar,{notifyChannel}," + choice + R"("/>
              <item type="button" medium="rect" x="400" y="0" width="48" height="48"
                    action="closeOverlay,notifyDynamic"/></menu>)";
}

// Runs the menus inside a real overlay, from the packaged document through the overlay manager to
// taps on the stage.
class OverlayMenus : public overlays::testing::OverlayFixture {
public:
    void SetUp() override {
        OverlayFixture::SetUp();
        rt::FontRegistry::shared().embedDevice(MenuItemBase::kFont);
        // The menu factory has to be in the environment before the manager is reset with it, and
        // that before an overlay is registered, so that the overlay makes real switchers.
        overlays::XMLOverlay::Environment e = environment();
        e.menus = MenuScreenManager::factory();
        overlays::OverlayManager::resetForTesting(e);
    }
    // Needs an overlay that has already shown a menu, as neither pointer is checked. The reference
    // is good only until the next switch, so fetch it again after a tap.
    MenuScreen& shownMenu() {
        auto* menus = dynamic_cast<MenuScreenManager*>(overlay("notifyDynamic")->menuSwitcher().get());
        return *menus->currentScreen();
    }
    std::string shownId() { return shownMenu().menu().attribute("id").value(); }
    void tap(double x, double y) {
        stage->pointerMove(x, y);
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
};

TEST_F(OverlayMenus, TheNotificationPanelFlipsItsMenusStoresTheChoiceAndCloses) {
    // The channel variable holds the name of another variable: {notifyChannel} becomes chan_news,
    // and the choice is stored under that name.
    GameConfig::set("notifyChannel", "chan_news");
    GameConfig::set("channelName", "News");
    packageOverlay(
        "notifyDynamic",
        overlays::testing::promotion(
            R"(type="overlay" visibleOn="game_end,main_menu" width="450" height="135" alignX="right" alignY="top")",
            R"(<background type="none"/>
               <initialMenu type="determinedByVariable" varName="{notifyChannel}" ifTrue="101" ifFalse="102"/>)",
            notifyMenu("101", "Yes!", "102", "false") + notifyMenu("102", "No", "101", "true")));
    // Registering, loading the module and reporting the location have to come in this order; the
    // overlay appears only at the last step.
    overlays::OverlayManager::registerOverlay("notifyDynamic");
    loadAll();
    overlays::OverlayManager::checkOverlaysWithGameLocation("main_menu");
    ASSERT_TRUE(overlay("notifyDynamic")->showing());
    // Right alignment: 574 + 450 = 1024, the stage's right edge.
    EXPECT_EQ(menusAt("notifyDynamic"), "(574, 0)");
    // Nothing has stored chan_news yet, so the initial menu is the ifFalse one.
    EXPECT_EQ(shownId(), "102");
    // Index 0 is the filled panel, 1 the question, 2 the answer, then the two buttons.
    auto* question = shownMenu().items().at(1)->item().get();
    EXPECT_EQ(question->textField()->text(), "Receive notifications when we\nrelease new News games?");
    EXPECT_EQ(question->filters().size(), 1u);

    // Panel point (200, 100) is inside the wide button and below the close button, which ends at
    // 48. Menu 102 leads to 101 and stores "true".
    tap(574 + 200, 100);
    EXPECT_EQ(shownId(), "101");
    EXPECT_EQ(shownMenu().items().at(2)->item()->textField()->text(), "Yes!");
    EXPECT_EQ(overlays::OverlayVariables::get("chan_news"), "true");

    // Panel point (420, 20) lies in both buttons; the close button on top must win, or the menu
    // would flip back.
    tap(574 + 420, 20);
    EXPECT_FALSE(overlay("notifyDynamic")->showing());
    EXPECT_TRUE(overlay("notifyDynamic")->closedByUser());
    // game_end is in visibleOn, so only the user's closing keeps the overlay away.
    overlays::OverlayManager::checkOverlaysWithGameLocation("game_end");
    EXPECT_FALSE(overlay("notifyDynamic")->showing());
}

}  // namespace
}  // namespace qvgamewrapper::menu::testing
