/*
 * Runs the built-in actions by name against one small booted game and checks their return value
 * and their effect on variables, menus, items, triggers and links. The game text wires triggers to
 * a test-log action, so a raised event shows up as a line in log. Arguments are passed as nodes:
 * variables, menus, items or literals made with lit(). In the cases here, false means that the
 * action refused its arguments or target.
 */
#include <gtest/gtest.h>

#include "engine/actions/BitmapSize.h"
#include "engine/actions/ItemActions.h"
#include "engine/actions/LinkActions.h"
#include "engine/menus/ItemBitmap.h"
#include "engine/menus/ItemText.h"
#include "engine/menus/Items.h"
#include "engine/menus/Menu.h"
#include "engine/menus/Menus.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "runtime/system/SystemPorts.h"
#include "tests/engine/functions/BuiltinFixture.h"

namespace lumora::testing {
namespace {

// Trigger 1 logs each change of variable 1, trigger 2 logs when menu 1 is shown, and trigger 14
// has no event, so it runs only when called by id. The items cover one of each kind that the
// actions tell apart.
const char* kGame = R"(<game><systemVariables><systemVariable id="9" label="id" type="INT" initialValue="77"/></systemVariables>
  <menus>
    <menu id="1" label="title" startup="true">
      <item id="1" type="text" x="10" y="20" text="Hello" className="t"/>
      <item id="2" type="bitmap" width="30" height="40" fillColor="0xff00ff00"/>
      <item id="3" type="rectangle" x="5" y="6"/>
      <item id="5" type="image" x="40" y="50" src="missing.png"/>
    </menu>
    <menu id="2" label="play"/>
  </menus>
  <triggers>
    <trigger id="1"><event complexCode="event[systemVariableChange, @1]"/>
      <action complexCode="action[test-log, changed]"/></trigger>
    <trigger id="2"><event complexCode="event[menuChange, %1]"/>
      <action complexCode="action[test-log, title shown]"/></trigger>
    <trigger id="14"><action complexCode="action[test-log, fourteen]"/></trigger>
  </triggers></game>)";

class BuiltinActions : public BuiltinFixture {
protected:
    void SetUp() override {
        BuiltinFixture::SetUp();
        boot(kGame);
        // Booting shows the startup menu, which can already fire trigger 2, so the log is emptied
        // to leave only what a test causes.
        log.clear();
    }
    VariableBase* variable(int id) { return CustomVariables::getCustomVariable(id); }
};

TEST_F(BuiltinActions, SetVariableCopiesTextAndStandsForAndAlwaysRaisesTheChange) {
    VariableBase* v = variable(1);
    EXPECT_TRUE(action("setVariable")->execute(nullptr, {v, lit("a")}));
    EXPECT_TRUE(action("setVariable")->execute(nullptr, {v, lit("a")}));  // same text again
    EXPECT_EQ(v->currentValue, "a");
    // Two lines for two calls: the second wrote the same text and still raised the event.
    EXPECT_EQ(log, (std::vector<std::string>{"changed", "changed"}));

    // Set from a menu, the variable stands for it, so a menu change through it works.
    EXPECT_TRUE(action("setVariable")->execute(nullptr, {variable(2), Menus::getMenu(2)}));
    EXPECT_EQ(variable(2)->getVariableBase(), Menus::getMenu(2));
    // The variable is passed in place of a menu and is resolved to menu 2 first, so the menus
    // change as if menu 2 had been given.
    action("changeMenu")->execute(nullptr, {variable(2)});
    EXPECT_EQ(GameSettings::get().currentMenu, Menus::getMenu(2));
    EXPECT_EQ(GameSettings::get().previousMenu, Menus::getMenu(1));

    // A variable set from another one stands for what that one stands for; absent texts copy.
    VariableBase* gone = absent();
    action("setVariable")->execute(nullptr, {variable(3), variable(2)});
    EXPECT_EQ(variable(3)->getVariableBase(), Menus::getMenu(2));
    action("setVariable")->execute(nullptr, {variable(3), gone});
    // Copying from an absent node makes the variable absent too, replacing the menu it stood for.
    EXPECT_TRUE(NodeText::isAbsent(variable(3)));

    log.clear();
    // A missing or null source is refused before anything is written, so no change event is raised
    // either.
    EXPECT_FALSE(action("setVariable")->execute(nullptr, {v}));
    EXPECT_FALSE(action("setVariable")->execute(nullptr, {v, nullptr}));
    EXPECT_TRUE(log.empty());
}

TEST_F(BuiltinActions, ChangeMenuToTheCurrentMenuShowsItAgain) {
    action("changeMenu")->execute(nullptr, {Menus::getMenu(1)});
    // Choosing the menu that is already current is not skipped; its change event is raised again.
    EXPECT_EQ(log, std::vector<std::string>{"title shown"});
    EXPECT_FALSE(action("changeMenu")->execute(nullptr, {lit("1")}));  // a literal is no menu
}

TEST_F(BuiltinActions, SetVisibilityShowsOnlyForVisible) {
    ItemBase* item = Items::getItem(3);
    struct Case {
        const char* option;
        bool shown;
    } cases[] = {{"visible", true}, {"Visible", false}, {"visible", true}, {"true", false}, {"visible", true}, {"", false}};
    for (const auto& c : cases) {
        EXPECT_TRUE(action("setVisibility")->execute(nullptr, {item, lit(c.option)})) << c.option;
        EXPECT_EQ(item->display->visible(), c.shown) << c.option;
    }
    EXPECT_FALSE(action("setVisibility")->execute(nullptr, {item}));
    EXPECT_FALSE(action("setVisibility")->execute(nullptr, {nullptr, lit("visible")}));
    // A menu is a valid node but not an item, so there is no display to change.
    EXPECT_FALSE(action("setVisibility")->execute(nullptr, {Menus::getMenu(2), lit("visible")}));
}

TEST_F(BuiltinActions, MoveAndScaleTheItemsDisplay) {
    ItemBase* item = Items::getItem(3);
    action("moveMenuItem")->execute(nullptr, {item, lit("12.5"), lit("-3")});
    EXPECT_EQ(item->display->x(), 12.5);
    EXPECT_EQ(item->display->y(), -3);
    action("moveMenuItem")->execute(nullptr, {item, lit("abc"), lit("7")});  // no number: x stays
    // Each coordinate is applied on its own: the unreadable x keeps 12.5 while y still moves to 7.
    EXPECT_EQ(item->display->x(), 12.5);
    EXPECT_EQ(item->display->y(), 7);

    // A scale of -1 mirrors the image about its left edge, which stays where it was.
    ItemBase* image = Items::getItem(5);
    EXPECT_TRUE(action("changeImageDimensions")->execute(nullptr, {image, lit("-1"), lit("2.5")}));
    EXPECT_EQ(image->display->scaleX(), -1);
    EXPECT_EQ(image->display->scaleY(), 2.5);
    // The x position is unchanged at 40, so mirroring does not move the image in the layout.
    EXPECT_EQ(image->display->x(), 40);
    EXPECT_FALSE(action("changeImageDimensions")->execute(nullptr, {item, lit("2"), lit("2")}));  // not an image
    EXPECT_EQ(item->display->scaleX(), 1);
}

TEST_F(BuiltinActions, BitmapSizesAreKeptWithinOneAndTheCap) {
    auto* bitmap = dynamic_cast<ItemBitmap*>(Items::getItem(2));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_TRUE(bitmap->bmd);  // shown with the startup menu
    struct Case {
        const char *width, *height;
        int w, h;
    } cases[] = {
        {"64", "32", 64, 32},
        {"0", "-5", 1, 1},
        {"abc", "7.9", 1, 7},
        {"2000000000", "100000", BitmapSize::kMaxSide, BitmapSize::kMaxSide},
        {"1e300", "NaN", 1, 1},  // wraps to 0, not a number reads 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        EXPECT_TRUE(action("changeBitmapDimensions")->execute(nullptr, {bitmap, lit(c.width), lit(c.height)}));
        EXPECT_EQ(bitmap->width, c.w);
        EXPECT_EQ(bitmap->height, c.h);
        ASSERT_TRUE(bitmap->bmd);
        // The pixel buffer has to follow the stored width and height, so both are compared after
        // each change.
        EXPECT_EQ(bitmap->bmd->width(), c.w);
        EXPECT_EQ(bitmap->bmd->height(), c.h);
    }
    // Item 3 is a rectangle and has no pixel buffer to resize.
    EXPECT_FALSE(action("changeBitmapDimensions")->execute(nullptr, {Items::getItem(3), lit("5"), lit("5")}));
}

TEST_F(BuiltinActions, UpdateTextDecodesThreeEscapesInAnyCase) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"A&NBSP;B&#33;", "A B!"},
        {"50&perc; &Perc;", "50% %"},
        {"a&#44;b", "a&#44;b"},
        {"&amp;nbsp;", "&amp;nbsp;"},
        {"&nbsp", "&nbsp"},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdateText::decodeEscapes(c.in), c.out) << c.in;

    auto* text = dynamic_cast<ItemText*>(Items::getItem(1));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(action("updateText")->execute(nullptr, {text, lit("Hi&nbsp;there")}));
    EXPECT_EQ(text->text, "Hi there");
    EXPECT_FALSE(action("updateText")->execute(nullptr, {text}));
    EXPECT_FALSE(action("updateText")->execute(nullptr, {Items::getItem(3), lit("x")}));
    // The refused calls have left the earlier text in place.
    EXPECT_EQ(text->text, "Hi there");
}

TEST_F(BuiltinActions, RunTriggerXReadsAnIntegerIdAndNeverGrowsATable) {
    struct Case {
        std::vector<std::string> id;
        std::vector<std::string> log;
    } cases[] = {
        {{"14.7"}, {"fourteen"}},
        {{"14"}, {"fourteen"}},
        {{"99"}, {}},
        {{"2147483647"}, {}},
        {{"-1"}, {}},
        {{"<none>"}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.id));
        log.clear();
        EXPECT_TRUE(action("runTriggerX")->execute(nullptr, args(c.id)));
        EXPECT_EQ(log, c.log);
    }
    // Each unknown id added one empty trigger, nothing more.
    EXPECT_EQ(Triggers::triggers().count(2147483647), 1u);
    EXPECT_EQ(Triggers::triggers().count(-1), 0u);
    // Five are the authored 1, 2 and 14 plus the asked-for 99 and 2147483647. A negative id adds
    // none, and the largest id costs one entry because the table is keyed by id, not sized by it.
    EXPECT_EQ(Triggers::triggers().size(), 5u);
}

TEST_F(BuiltinActions, LinksGoToTheLinkOpener) {
    auto opener = std::make_shared<rt::RecordingLinkOpener>();
    // The opener is a process-wide port; the recording one keeps addresses instead of opening
    // them, and the reset at the end removes it.
    rt::SystemPorts::setLinkOpener(opener);
    EXPECT_TRUE(action("gotoURL")->execute(nullptr, {lit("market://details?id=a b")}));
    EXPECT_FALSE(action("gotoURL")->execute(nullptr, {}));

    EXPECT_FALSE(action("gotoURLOtherDevices")->execute(nullptr, {}));  // no host set: nothing opened
    ScriptEnvironment::setOtherDevicesHost("games.example.org");
    EXPECT_TRUE(action("gotoURLOtherDevices")->execute(nullptr, {}));
    // The id is read when the action runs, so the first link carries the 77 from the game text and
    // the next one carries -1.
    GameSettings::get().id = -1;
    EXPECT_TRUE(action("gotoURLOtherDevices")->execute(nullptr, {}));
    // A host may not bring its own path or query, since either would change where the id is sent.
    // It is refused, and no link is opened.
    ScriptEnvironment::setOtherDevicesHost("evil.example/x?y=");
    EXPECT_FALSE(action("gotoURLOtherDevices")->execute(nullptr, {}));
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"market://details?id=a b",
                                                        "https://games.example.org/api/otherDevices?id=77",
                                                        "https://games.example.org/api/otherDevices?id=-1"}));
    EXPECT_EQ(errors.size(), 1u);  // the refused host is reported
    EXPECT_TRUE(action("doNothig")->execute(nullptr, {}));
    rt::SystemPorts::reset();
}

}  // namespace
}  // namespace lumora::testing
