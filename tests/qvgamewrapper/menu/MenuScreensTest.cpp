/*
 * Checks how the switcher replaces one menu with another: building items, running enter actions,
 * and taking the old screen down. A menu can be opened by calling renderMenu or through the
 * overlay's own verb, which is "showMenu" followed by the overlay's name, and both must lead to
 * the same state. Enter actions run as part of showing a menu, so one that opens another menu
 * nests inside the first call. The "record" verb of the fixture makes the order and number of
 * these actions visible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/qvgamewrapper/menu/MenuFixture.h"

namespace qvgamewrapper::menu::testing {
namespace {

using Screens = MenuFixture;

// Two menus share the id "a" and the first one wins, so "impostor" must not appear. Menu "b" has
// no items, only an enter action with the bare showMenu verb.
const std::string kTwoMenus = document(R"(
    <menu id="a"><item type="static" medium="rect" name="first"/><item type="static" medium="rect" name="second"/>
                 <enterAction action="record,entered a"/><enterAction action="record,{x}"/></menu>
    <menu id="a"><item type="static" medium="rect" name="impostor"/></menu>
    <menu id="b"><enterAction action="showMenu,a"/></menu>)");

TEST_F(Screens, AMenuBuildsItsItemsInOrderThenRunsItsEnterActionsAsWritten) {
    show(kTwoMenus, "a");
    ASSERT_EQ(screen().items().size(), 2u);
    EXPECT_EQ(holder(0).name(), "first");
    EXPECT_EQ(holder(1).name(), "second");
    EXPECT_EQ(screen().getChildIndex(&holder(0)), 0);
    EXPECT_EQ(screen().getChildIndex(&holder(1)), 1);
    EXPECT_TRUE(screen().active());
    // No brace replacement in enter actions.
    EXPECT_EQ(recorded, (Strings{"entered a", "{x}"}));
}

TEST_F(Screens, ShowingTheSameMenuTwiceBuildsItTwice) {
    MenuScreenManager& menus = show(kTwoMenus, "a");
    // The shared pointer keeps the replaced screen alive, so its teardown can be inspected after
    // the switch.
    std::shared_ptr<MenuScreen> first = menus.currentScreen();
    menus.renderMenu("a");
    std::shared_ptr<MenuScreen> second = menus.currentScreen();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->active());
    EXPECT_TRUE(first->items().empty());
    EXPECT_EQ(first->numChildren(), 0);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(menus.numChildren(), 1);
    EXPECT_EQ(menus.getChildAt(0), second);
    // Two showings with two enter actions each.
    EXPECT_EQ(recorded.size(), 4u);
}

// The sprite stands for anything placed over the menus. A new menu added at the end would cover
// it.
TEST_F(Screens, TheNewMenuGoesToTheBottomOfTheSwitcher) {
    MenuScreenManager& menus = show(kTwoMenus, "a");
    auto above = std::make_shared<rt::Sprite>();
    menus.addChild(above);
    menus.renderMenu("a");
    EXPECT_EQ(menus.getChildIndex(menus.currentScreen().get()), 0);
    EXPECT_EQ(menus.getChildIndex(above.get()), 1);
}

TEST_F(Screens, AnUnknownMenuIdShowsAnEmptyMenu) {
    MenuScreenManager& menus = show(kTwoMenus, "a");
    // Showing "a" has already recorded two entries, which would hide whether the unknown menu ran
    // anything.
    recorded.clear();
    // Ids are case-sensitive, so "A" does not find "a".
    menus.renderMenu("A");
    ASSERT_NE(menus.currentScreen(), nullptr);
    EXPECT_FALSE(screen().menu());
    EXPECT_TRUE(screen().items().empty());
    EXPECT_TRUE(screen().active());
    EXPECT_TRUE(recorded.empty());
}

// A button's "showMenu" does switch the overlay's menu, but in an enter action the bare verb gets
// no overlay name added, so "b" stays and the actions of "a" are not run.
TEST_F(Screens, AnEnterActionsShowMenuIsNotRewritten) {
    MenuScreenManager& menus = show(kTwoMenus, "b");
    EXPECT_EQ(menus.currentScreen()->menu().attribute("id").value(), std::string("b"));
    EXPECT_TRUE(recorded.empty());
}

TEST_F(Screens, TheOverlaysVerbShowsItsMenus) {
    MenuScreenManager& menus = show(kTwoMenus, "b");
    assets::ActionManager::doAction("showMenunotifyDynamic,a");
    EXPECT_EQ(menus.currentScreen()->menu().attribute("id").value(), std::string("a"));
    // Another overlay's verb is not this one's.
    assets::ActionManager::doAction("showMenuquickLaunch,b");
    EXPECT_EQ(menus.currentScreen()->menu().attribute("id").value(), std::string("a"));
}

// Each menu's enter action opens the other, so the calls nest until the limit refuses one. Only
// pong records, and it is every second menu: with a limit of 10 that would be 5 entries.
TEST_F(Screens, MenusThatOpenEachOtherStopAfterALimit) {
    MenuScreenManager& menus = show(document(R"(
        <menu id="ping"><item type="static" medium="rect"/><enterAction action="showMenunotifyDynamic,pong"/></menu>
        <menu id="pong"><enterAction action="record,pong"/><enterAction action="showMenunotifyDynamic,ping"/></menu>)"),
                                    "ping");
    EXPECT_EQ(debugCount("not shown"), 1u);
    EXPECT_EQ(recorded.size(), static_cast<size_t>(MenuScreenManager::kMaxNestedMenus / 2));
    // Unwinding the nested calls must leave one active screen and not a pile of half-replaced
    // ones.
    EXPECT_EQ(menus.numChildren(), 1);
    EXPECT_TRUE(menus.currentScreen()->active());
    // Later switches work as before.
    menus.renderMenu("pong");
    EXPECT_EQ(debugCount("not shown"), 2u);
}

// A fresh switcher shows nothing until it is asked to. The name passed to the factory also decides
// which verb it answers to, here showMenuquickLaunch.
TEST_F(Screens, TheFactoryMakesSwitchersForOverlays) {
    auto parsed = overlays::PromotionDocument::parse(kTwoMenus);
    std::shared_ptr<overlays::MenuSwitcher> made = MenuScreenManager::factory()(parsed, "quickLaunch");
    ASSERT_NE(made, nullptr);
    auto* menus = dynamic_cast<MenuScreenManager*>(made->display().get());
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menus->overlayName(), "quickLaunch");
    EXPECT_EQ(menus->currentScreen(), nullptr);
    assets::ActionManager::doAction("showMenuquickLaunch,a");
    EXPECT_EQ(menus->currentScreen()->items().size(), 2u);
}

}  // namespace
}  // namespace qvgamewrapper::menu::testing
