/*
 * Builds small menus from XML, moves and presses a pointer on the stage, and checks what the
 * buttons under it do. An action is a list of pieces separated by ";", each a verb with
 * comma-separated arguments; verbs registered by the tests note what ran and in which order. The
 * checks cover menu switches in the middle of an action, rollover looks, and how press and release
 * reach a button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/events/Event.h"
#include "tests/qvgamewrapper/menu/MenuFixture.h"

namespace qvgamewrapper::menu::testing {
namespace {

using Buttons = MenuFixture;

// Two menus of the notifyDynamic kind: a panel button that flips between them and stores the
// choice, and a text button.
const std::string kToggle = document(R"(
    <menu id="101">
      <item type="static" medium="text" x="39" y="47" width="249" height="66" text="Yes!"/>
      <item type="button" medium="rect" x="0" y="1" width="450" height="145"
            action="showMenu,102;setVar,{notifyChannel},false"/>
    </menu>
    <menu id="102">
      <item type="static" medium="text" x="39" y="47" width="249" height="66" text="No"/>
      <item type="button" medium="rect" x="0" y="1" width="450" height="145"
            action="showMenu,101;setVar,{notifyChannel},true"/>
    </menu>)");

// Collects setVar calls and menu switches in one list, so that their relative order can be
// compared.
class ButtonSteps : public Buttons {
public:
    void SetUp() override {
        Buttons::SetUp();
        // Notes every step in the order the verbs see them.
        assets::ActionManager::registerAction("setVar", [this](const assets::ActionManager::Arguments& a) {
            steps.push_back("setVar " + a[0] + "=" + a[1]);
        });
    }
    // Call this after show(). The note gives both the requested id and the id of the menu on
    // screen at that moment, so "menu 102 shown as 102" proves that the switch came first.
    void noteMenus() {
        assets::ActionManager::registerAction("showMenunotifyDynamic", [this](const assets::ActionManager::Arguments& a) {
            steps.push_back("menu " + a[0] + " shown as " + screen().menu().attribute("id").value());
        });
    }
    Strings steps;
};

TEST_F(ButtonSteps, ThePanelShowsTheOtherMenuThenStoresTheChoice) {
    GameConfig::set("notifyChannel", "lanternNews");
    show(kToggle);
    noteMenus();
    // Both menus place their button over the same area, x 0 to 450 and y 1 to 146, so the same tap
    // later flips back.
    tap(200, 60);
    // The switch is complete (the new menu built) before the second piece runs.
    EXPECT_EQ(steps, (Strings{"menu 102 shown as 102", "setVar lanternNews=false"}));
    EXPECT_EQ(item(0)->textField()->text(), "No");
    tap(200, 60);
    EXPECT_EQ(screen().menu().attribute("id").value(), std::string("101"));
    EXPECT_EQ(steps.back(), "setVar lanternNews=true");
}

// The verb is rewritten by plain text replacement, which does not look at argument borders. In
// "myshowMenushowMenu" the first match gains the suffix and the second stays; the next piece
// starts afresh, so its own "showMenu" changes too.
TEST_F(ButtonSteps, OnlyTheFirstShowMenuOfAPieceIsRewritten) {
    show(oneMenu(R"(<item type="button" medium="rect" width="50" height="50"
                      action="setVar,myshowMenushowMenu,true;record,{x},showMenu"/>)"));
    tap(10, 10);
    EXPECT_EQ(steps, Strings{"setVar myshowMenunotifyDynamicshowMenu=true"});
    // An unset variable reads "null".
    EXPECT_EQ(recorded, Strings{"null|showMenunotifyDynamic"});
}

TEST_F(ButtonSteps, AButtonThatSwitchesMenusRunsItsRemainingPiecesAfterItsMenuIsGone) {
    show(document(R"(<menu id="101"><item type="button" medium="rect" width="50" height="50"
                                        action="showMenu,102;record,after {channel}"/></menu>
                     <menu id="102"/>)"));
    // The variable is set after the menu was built, so "{channel}" must be filled in when the
    // button runs, not when it is made.
    GameConfig::set("channel", "news");
    // A weak pointer lets the test see the button's end without prolonging its life.
    std::weak_ptr<rt::DisplayObject> pressed = holder(0).item();
    tap(10, 10);
    EXPECT_EQ(recorded, Strings{"after news"});
    EXPECT_TRUE(screen().items().empty());
    // Nothing holds the old button once its release has been handled.
    EXPECT_TRUE(pressed.expired());

    // Run directly, with no one else holding it, the button still sees its pieces through.
    switcher->renderMenu("101");
    // A raw pointer adds no owner. The first piece replaces the menu that holds the button, so the
    // button must keep itself alive until its last piece has run.
    CustomButton* raw = button(0);
    raw->runAction();
    EXPECT_EQ(recorded, (Strings{"after news", "after news"}));
}

TEST_F(Buttons, ARollOverChangesFiltersAndTextColourOnlyWhileOver) {
    show(oneMenu(R"(<item type="button" medium="text" width="200" height="40" color="0x000000" rollover="0x00FF00"
                          text="Tap to toggle">
                      <filter type="dropShadow" distance="0" color="16777215">
                        <rollover distance="4" color="0xFF0000"/>
                      </filter>
                    </item>
                    <item type="static" medium="rect" x="300" width="100" height="40">
                      <filter type="dropShadow"><rollover distance="9"/></filter>
                    </item>)"));
    CustomButton& b = *button(0);
    // The item writes its colour in decimal: 16777215 is 0xFFFFFF.
    EXPECT_EQ(b.filters().at(0).distance, 0);
    EXPECT_EQ(b.filters().at(0).color, 0xFFFFFFu);
    EXPECT_FALSE(b.pointerOver());

    moveTo(20, 20);
    EXPECT_TRUE(b.pointerOver());
    EXPECT_EQ(b.filters().at(0).distance, 4);
    EXPECT_EQ(b.filters().at(0).color, 0xFF0000u);
    // The rollover element gives only distance and colour, so the blur keeps its value.
    EXPECT_EQ(b.filters().at(0).blurX, 5);
    EXPECT_EQ(b.textField()->getTextFormat().color, 0x00FF00u);
    // Both the present text and the format for text set later must take the rollover colour.
    EXPECT_EQ(b.textField()->defaultTextFormat().color, 0x00FF00u);

    // This point is off the button, which ends at x 200, and on the static item, which spans 300
    // to 400, so one move tests leaving the first and entering the second.
    moveTo(320, 20);
    EXPECT_FALSE(b.pointerOver());
    EXPECT_EQ(b.filters().at(0).distance, 0);
    EXPECT_EQ(b.filters().at(0).color, 0xFFFFFFu);
    EXPECT_EQ(b.textField()->getTextFormat().color, 0x000000u);
    // A static item keeps its filters under the pointer.
    EXPECT_EQ(item(1)->filters().at(0).distance, 0);
}

TEST_F(Buttons, AButtonShowsTheHandAndStaysOutOfTheFocusOrder) {
    show(oneMenu(R"(<item type="button" medium="rect" width="50" height="50"/>)"));
    CustomButton& b = *button(0);
    EXPECT_TRUE(b.buttonMode());
    EXPECT_TRUE(b.useHandCursor());
    // Neither the button nor its children may take keyboard focus.
    EXPECT_FALSE(b.tabEnabled());
    EXPECT_FALSE(b.tabChildren());
    moveTo(10, 10);
    EXPECT_TRUE(stage->wantsHandCursor());
}

TEST_F(Buttons, TheReleaseGoesNoFurther) {
    show(oneMenu(R"(<item type="button" medium="rect" width="50" height="50" action="record,pressed"/>)"));
    Strings heard;
    auto listen = [&](rt::EventDispatcher& d, const std::string& who) {
        d.addEventListener(rt::MouseEvent::MOUSE_UP, [&heard, who](rt::Event&) { heard.push_back(who); });
    };
    // A listener on the button itself must stay silent too, so the button has to stop the event at
    // once, not merely keep it from bubbling to holder and stage.
    listen(*button(0), "button");
    listen(holder(0), "holder");
    listen(*stage, "stage");
    tap(10, 10);
    EXPECT_EQ(recorded, Strings{"pressed"});
    EXPECT_TRUE(heard.empty());
}

TEST_F(Buttons, APressBegunElsewhereRunsTheActionOnRelease) {
    show(oneMenu(R"(<item type="button" medium="rect" x="100" width="50" height="50" action="record,released"/>)"));
    moveTo(500, 500);
    // The press lands on empty stage and the release inside the button, x 100 to 150: the release
    // alone triggers the action.
    stage->pointerDown(500, 500);
    moveTo(110, 10);
    stage->pointerUp(110, 10);
    EXPECT_EQ(recorded, Strings{"released"});
}

TEST_F(Buttons, AStaticItemNeverRunsItsAction) {
    show(oneMenu(R"(<item type="static" medium="rect" width="50" height="50" action="record,static"/>)"));
    tap(10, 10);
    EXPECT_TRUE(recorded.empty());
}

// A missing action attribute reads as the text "undefined", which then runs like a verb. With no
// handler of that name it goes to the default verb, which receives the unknown name as its first
// argument.
TEST_F(Buttons, AButtonWithoutActionRunsTheUnhandledUndefined) {
    show(oneMenu(R"(<item type="button" medium="rect" width="50" height="50"/>)"));
    EXPECT_EQ(button(0)->action(), "undefined");
    std::string unhandled;
    assets::ActionManager::registerAction(assets::ActionManager::kDefaultVerb,
                                          [&](const assets::ActionManager::Arguments& a) { unhandled = a.at(0); });
    tap(10, 10);
    EXPECT_EQ(unhandled, "undefined");
}

}  // namespace
}  // namespace qvgamewrapper::menu::testing
