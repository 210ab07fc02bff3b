/*
 * Checks how menus are built from a definition and how switching between them hides, shows and
 * updates their items. Most tests compare the order of entries in one shared event log, into which
 * engine events and the hooks of a logging item both write. A switch records the previous menu,
 * sets the current one and then calls menuChange(), which works from those two settings. Overlay
 * items place a second menu inside the first, so the parent of a menu's display tells who holds
 * it.
 */
#include <gtest/gtest.h>

#include "engine/GameSettings.h"
#include "engine/ViewPort.h"
#include "engine/menus/ItemBase.h"
#include "engine/menus/ItemRectangle.h"
#include "engine/menus/Items.h"
#include "engine/menus/MenuItems.h"
#include "engine/menus/Menu.h"
#include "engine/menus/Menus.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "engine/variables/Variables.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "tests/engine/EngineTestSupport.h"

namespace lumora {
namespace {

// Wraps the given menus in the smallest definition these tests load; the menus text must be
// well-formed XML, as it is inserted unchanged.
std::string definition(const std::string& menus) {
    return R"(<xml><systemVariables>
      <systemVariable id="1" label="width" initialValue="1024"/>
      <systemVariable id="2" label="height" initialValue="600"/>
      <systemVariable id="3" label="name" initialValue="Test Game"/>
      <systemVariable id="4" label="gameLoadedPercent" initialValue="0"/>
    </systemVariables><menus>)" +
           menus + "</menus><triggers/></xml>";
}

class MenusTest : public testing::EngineTest {
protected:
    // The labels of the items whose displays the menu's display holds, in display order.
    static std::vector<int> shownIds(Menu* menu) {
        // Each child is matched to its item by comparing display pointers, so the result follows
        // the display's order and not the order of the item list. A child that belongs to no item
        // is left out.
        std::vector<int> ids;
        for (auto& child : menu->display->children())
            for (ItemBase* item : MenuItems::menuItemsInOrder())
                if (item->display == child) ids.push_back(item->id);
        return ids;
    }
    // Initiating and showing also write to the log, so a test empties it just before the step it
    // wants to observe.
    void clearEvents() { events.clear(); }
};

TEST_F(MenusTest, ItemsOfUnknownKindsAreSkippedAndPluginItemsArriveInPlace) {
    load(definition(R"(<menu id="1" label="Main" startup="true">
        <item id="10" type="rectangle"/>
        <item id="11" type="nothingKnowsThis"/>
        <item id="12" type="plugin-test-thing"/>
        <item id="13" type="rectangle"/>
      </menu>)"));
    bool pluginLoaded = false;
    // The hook receives what the engine built for the element, and its return value is what enters
    // the menu. Passing null on means the element is skipped. The flag is captured by reference,
    // so changing it later affects the next initiation.
    hooks->pluginItems = [&](pugi::xml_node e, ItemBase* builtin) -> ItemBase* {
        if (pluginLoaded && std::string(e.attribute("type").value()) == "plugin-test-thing")
            return Variables::make<ItemRectangle>(e);
        return builtin;
    };
    GameSettings::initiate(true);
    Menu* menu = Menus::getMenu(1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(shownIds(menu), (std::vector<int>{10, 13}));
    EXPECT_EQ(Items::getItem(11), nullptr);
    EXPECT_EQ(Items::getItem(12), nullptr);

    pluginLoaded = true;
    // A second initiation retries the element that was skipped. The new item lands between 10 and
    // 13, where the definition has it, and the two existing items are not added again.
    GameSettings::initiate(false);
    EXPECT_EQ(shownIds(menu), (std::vector<int>{10, 12, 13}));
    ASSERT_TRUE(Items::getItem(12));
    EXPECT_EQ(Items::getItem(12)->inMenu, menu);
    EXPECT_EQ(menu->itemsInOrder.size(), 3u);
}

TEST_F(MenusTest, LastStartupMenuWinsAndCommonAttributesApply) {
    load(definition(R"(<menu id="1" label="A" startup="true"/>
      <menu id="-3" label="Negative"/>
      <menu id="2" label="B" startup="true">
        <item id="5" type="rectangle" initiallyVisible="false" initiallyMouseEnabled="false"
              visibilityGroup="@9"/>
        <item id="6" type="rectangle" label="named"/>
      </menu>)"));
    GameSettings::initiate(true);
    EXPECT_EQ(GameSettings::get().startupMenu, Menus::getMenu(2));
    // Initiating again must not let the first startup menu take over.
    GameSettings::initiate(false);
    EXPECT_EQ(GameSettings::get().startupMenu, Menus::getMenu(2));
    // The working label is a percent sign, the id and the given label; the text from the
    // definition is kept separately.
    EXPECT_EQ(Menus::getMenu(2)->label, "%2 B");
    EXPECT_EQ(Menus::getMenu(2)->labelFromXML, "B");
    EXPECT_EQ(Menus::getMenu(-3), nullptr);  // negative ids name no menu

    ItemBase* hidden = Items::getItem(5);
    // Without a label the item gets its id and type; the trailing space stays because a rectangle
    // has nothing to add after it.
    EXPECT_EQ(hidden->label, "!5 rectangle ");
    EXPECT_EQ(Items::getItem(6)->label, "named");
    EXPECT_FALSE(hidden->display->visible());
    EXPECT_FALSE(hidden->display->mouseEnabled());
    // The definition declares no custom variable 9, yet the reference yields one, and it is the
    // same object that a lookup by id finds.
    ASSERT_TRUE(hidden->visibilityGroup);
    EXPECT_EQ(hidden->visibilityGroup, CustomVariables::findCustomVariable(9));

    GameSettings::run();  // showing the menu does not reveal the hidden item
    EXPECT_FALSE(hidden->display->visible());
}

TEST_F(MenusTest, ClickRaisesMouseClickOnce) {
    load(definition(R"(<menu id="1" startup="true"><item id="5" type="rectangle"/></menu>)"));
    GameSettings::initiate(true);
    auto stage = std::make_shared<rt::Stage>();
    auto field = std::make_shared<rt::Sprite>();
    stage->addChild(field);
    stage->setFocus(field);
    // The settings hold a raw pointer to a stage owned by this test, so it is cleared at the end
    // before the stage is destroyed.
    GameSettings::get().stage = stage.get();
    // Drops what initiation logged, so that the comparison proves a single entry for a single
    // click.
    clearEvents();
    rt::MouseEvent click(rt::MouseEvent::CLICK, true);
    Items::getItem(5)->display->dispatchEvent(click);
    EXPECT_EQ(events, (std::vector<std::string>{"MOUSECLICK !5 rectangle "}));
    EXPECT_EQ(stage->focus(), nullptr);  // the keyboard focus went back to the stage
    GameSettings::get().stage = nullptr;
}

// An item kind that logs its hooks, for the order of menu switching.
class HookedItem : public ItemRectangle {
public:
    // The hooks capture the log pointer and a copy of the id text, not the item. The log must
    // outlive the item, since the hooks write to it unchecked.
    HookedItem(pugi::xml_node e, std::vector<std::string>* log) : ItemRectangle(e) {
        std::string me = std::to_string(id);
        onShow = [log, me] { log->push_back("onShow " + me); };
        onHide = [log, me] { log->push_back("onHide " + me); };
        tick = [log, me] { log->push_back("tick " + me); };
    }
    void update() override { events_->push_back("update " + std::to_string(id)); }
    // Has to be set right after construction: update() uses it without a null check, and the
    // constructor fills only the hooks.
    std::vector<std::string>* events_ = nullptr;
};

class MenuSwitchTest : public MenusTest {
protected:
    // The hook is installed before initiating, because that is when items are created; set later,
    // the "hooked" elements would be skipped. Menu 2 has an overlay that holds menu 3, and the
    // overlay in menu 4 points back to menu 4 itself.
    void SetUp() override {
        MenusTest::SetUp();
        load(definition(R"(<menu id="1" label="One" startup="true">
            <item id="10" type="hooked"/><item id="11" type="hooked"/></menu>
          <menu id="2" label="Two"><item id="20" type="hooked"/>
            <item id="21" type="menuOverlay" menuId="3"/></menu>
          <menu id="3" label="Inner"><item id="30" type="hooked"/></menu>
          <menu id="4" label="Self"><item id="40" type="menuOverlay" menuId="4"/></menu>)"));
        hooks->pluginItems = [this](pugi::xml_node e, ItemBase* builtin) -> ItemBase* {
            if (std::string(e.attribute("type").value()) != "hooked") return builtin;
            auto* item = Variables::make<HookedItem>(e, &events);
            item->events_ = &events;
            return item;
        };
        GameSettings::initiate(true);
    }
    void switchTo(int id) {
        GameSettingsState& s = GameSettings::get();
        // The old menu must be saved before the current one is overwritten, otherwise menuChange()
        // would have nothing left to hide.
        s.previousMenu = s.currentMenu;
        s.currentMenu = Menus::getMenu(id);
        GameSettings::menuChange();
    }
};

TEST_F(MenuSwitchTest, RunShowsTheStartupMenuWithUpdatesAndHooks) {
    clearEvents();
    GameSettings::run();
    // All updates come before the first onShow, so an onShow hook finds every item of the menu
    // already updated. MENUCHANGE closes the sequence.
    EXPECT_EQ(events, (std::vector<std::string>{"MENUSHOW %1 One", "update 10", "update 11", "onShow 10",
                                                "onShow 11", "MENUCHANGE %1 One"}));
    EXPECT_TRUE(GameSettings::get().gameLoaded);
    EXPECT_EQ(GameSettings::get().gameViewPort->mainDisplay->numChildren(), 1);
}

TEST_F(MenuSwitchTest, SwitchingToTheCurrentMenuHidesAndShowsIt) {
    GameSettings::run();
    clearEvents();
    // Previous and current are both menu 1 here, and there is no shortcut for that case: the full
    // hide runs first, then the full show.
    switchTo(1);
    EXPECT_EQ(events, (std::vector<std::string>{"onHide 10", "onHide 11", "MENUHIDE %1 One", "MENUSHOW %1 One",
                                                "update 10", "update 11", "onShow 10", "onShow 11",
                                                "MENUCHANGE %1 One"}));
}

TEST_F(MenuSwitchTest, MenuChangeWithoutSwitchHidesThePreviousMenuAgain) {
    GameSettings::run();
    switchTo(2);
    clearEvents();
    // The earlier switch left menu 1 as the previous menu, and menuChange() does not clear it.
    // Each bare call therefore hides menu 1 once more, hooks included.
    GameSettings::menuChange();
    GameSettings::menuChange();
    int hides = 0;
    for (auto& e : events) hides += e == "MENUHIDE %1 One";
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "onHide 10"), 2);
}

TEST_F(MenuSwitchTest, NoCurrentMenuShowsNothing) {
    // Running takes its first menu from this setting; with none, it raises no event and leaves the
    // main display empty.
    GameSettings::get().startupMenu = nullptr;
    clearEvents();
    GameSettings::run();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(GameSettings::get().gameViewPort->mainDisplay->numChildren(), 0);
}

TEST_F(MenuSwitchTest, OverlayShowsItsMenuOnceAndIsRefusedWhileItHoldsIt) {
    GameSettings::run();
    switchTo(2);
    Menu* inner = Menus::getMenu(3);
    ItemBase* overlay = Items::getItem(21);
    // The parent pointer shows that the inner menu hangs in the overlay's display and not directly
    // in the view port.
    EXPECT_EQ(inner->display->parent(), overlay->display.get());

    // Ticks reach the current menu's own items only, not the overlay's menu.
    clearEvents();
    // The frame event is broadcast to listeners, not sent to one display. Item 30 is visible at
    // this moment but still gets no tick.
    rt::Event frame(rt::Event::ENTER_FRAME);
    rt::EventDispatcher::broadcast(frame);
    EXPECT_EQ(events, (std::vector<std::string>{"tick 20"}));

    // Hiding the outer menu leaves the inner one in the overlay; the next show is refused after
    // its MENUSHOW, so the inner items get no update or onShow.
    switchTo(1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "onHide 30"), 0);
    clearEvents();
    switchTo(2);
    // The inner MENUSHOW comes after "onShow 20", so the overlay acts once the outer items have
    // been updated and not during their update.
    EXPECT_EQ(events, (std::vector<std::string>{"onHide 10", "onHide 11", "MENUHIDE %1 One", "MENUSHOW %2 Two",
                                                "update 20", "onShow 20", "MENUSHOW %3 Inner", "MENUCHANGE %2 Two"}));
    EXPECT_EQ(inner->display->parent(), overlay->display.get());

    // Made current elsewhere, it is re-attached by the overlay at the next show.
    switchTo(3);
    switchTo(2);
    // Making menu 3 current moved its display out of the overlay, so the overlay no longer held it
    // and the next show could attach it again.
    EXPECT_EQ(inner->display->parent(), overlay->display.get());
}

TEST_F(MenuSwitchTest, OverlayOfItsOwnMenuIsAlwaysRefused) {
    clearEvents();
    switchTo(4);
    switchTo(4);
    EXPECT_EQ(std::count(events.begin(), events.end(), "MENUSHOW %4 Self"), 4);  // two by switching, two refused
    Menu* self = Menus::getMenu(4);
    // The display stays in the view port. Attached to its own overlay, it would have become its
    // own ancestor.
    EXPECT_EQ(self->display->parent(), GameSettings::get().gameViewPort->mainDisplay.get());
}

}  // namespace
}  // namespace lumora
