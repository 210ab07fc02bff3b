/*
 * Builds one-menu promotion documents from inline XML and checks what each kind of item turns
 * into: its content, position, colours, text, pictures, filters and pointer behaviour. The path is
 * the same throughout: show parses the text, makes a switcher, puts it on the stage and renders
 * menu "101", after which holder(i) gives the placed wrapper and item(i) the thing drawn inside
 * it. Pictures have to be loaded with loadPictures before show, because items look them up while
 * the menu is built. When a test calls show more than once, these accessors follow the latest
 * switcher.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/render/Renderer.h"
#include "tests/qvgamewrapper/menu/MenuFixture.h"

namespace qvgamewrapper::menu::testing {
namespace {

using Items = MenuFixture;

// The type decides whether there is an item at all, the medium only what it contains. An unknown
// or absent type leaves the holder empty and at 0, 0, while a known type with an undrawn medium
// such as "video" still gives a placed item, only without children.
TEST_F(Items, EachTypeAndMediumDrawsItsKind) {
    struct Row {
        std::string type, medium;
        bool drawn, button;
        std::string content;  // "text", "picture", "area" (takes the pointer), "fill" or ""
    };
    const std::vector<Row> rows = {
        {"static", "text", true, false, "text"},     {"button", "text", true, true, "text"},
        {"static", "bitmap", true, false, "picture"}, {"button", "bitmap", true, true, "picture"},
        {"static", "rect", true, false, "area"},     {"button", "rect", true, true, "area"},
        {"static", "rectFilled", true, false, "fill"}, {"button", "rectFilled", true, true, "fill"},
        {"static", "video", true, false, ""},        {"button", "", true, true, ""},
        {"label", "text", false, false, ""},         {"", "rect", false, false, ""},
    };
    // Loaded once before the loop. Every row names this source, so the medium alone decides
    // whether the picture appears.
    loadPictures({{"smallHappy.png", {3, 2}}});
    for (const Row& row : rows) {
        const std::string what = row.type + " " + row.medium;
        std::string attributes = "x=\"40\" y=\"30\" width=\"100\" height=\"50\" source=\"smallHappy.png\"";
        // An empty table entry leaves the attribute out of the document instead of writing it with
        // an empty value.
        if (!row.type.empty()) attributes += " type=\"" + row.type + "\"";
        if (!row.medium.empty()) attributes += " medium=\"" + row.medium + "\"";
        show(oneMenu("<item " + attributes + "/>"));
        MenuItem& h = holder(0);
        // These rows stop here, since the checks below dereference the item and it is null for
        // them.
        if (!row.drawn) {
            EXPECT_EQ(h.item(), nullptr) << what;
            EXPECT_EQ(h.numChildren(), 0) << what;
            EXPECT_EQ(h.x(), 0) << what;
            EXPECT_EQ(h.y(), 0) << what;
            continue;
        }
        ASSERT_NE(h.item(), nullptr) << what;
        EXPECT_EQ(h.getChildIndex(h.item().get()), 0) << what;
        EXPECT_EQ(h.x(), 40) << what;
        EXPECT_EQ(h.y(), 30) << what;
        // button(0) is a dynamic_cast, so it is non-null only when the item really is a
        // CustomButton.
        EXPECT_EQ(button(0) != nullptr, row.button) << what;
        MenuItemBase& drawn = *h.item();
        EXPECT_EQ(drawn.textField() != nullptr, row.content == "text") << what;
        // The child count is tested first, so getChildAt(0) is not reached for an item without
        // children.
        const bool picture = drawn.numChildren() == 1 && dynamic_cast<rt::Bitmap*>(drawn.getChildAt(0).get());
        EXPECT_EQ(picture, row.content == "picture") << what;
        // Stage point (50, 40) lies inside the item's rectangle.
        const bool takesPointer = drawn.hitTestLocal({10, 10});
        // The picture is 3 by 2 and ends well before (10, 10), so it does not take the pointer
        // there, whereas a rectangle of 100 by 50 does, filled or not.
        EXPECT_EQ(takesPointer, row.content == "area" || row.content == "fill") << what;
        if (row.content.empty()) {
            EXPECT_EQ(drawn.numChildren(), 0) << what;
        }
    }
}

// Scale, alpha and filters belong to the item itself and not to its content, so they must be
// applied even when the medium draws nothing.
TEST_F(Items, AnUndrawnMediumIsStillScaledFilteredAndFaded) {
    show(oneMenu(R"(<item type="static" medium="video" scaleX="2" scaleY="3" alpha=".5">
                      <filter type="dropShadow" distance="4"/></item>)"));
    MenuItemBase& drawn = *item(0);
    EXPECT_EQ(drawn.scaleX(), 2);
    EXPECT_EQ(drawn.scaleY(), 3);
    EXPECT_EQ(drawn.alpha(), 0.5);
    ASSERT_EQ(drawn.filters().size(), 1u);
    EXPECT_EQ(drawn.filters()[0].distance, 4);
}

// Values above 24 bits are cut, not refused: 16777217 is 0x1000001 and becomes 0x000001. Text that
// is not a plain decimal or a lower-case 0x number, such as "0X10", "-1" or "12.5", falls back to
// the defaults.
TEST_F(Items, ColoursAreDecimalOrHexadecimalInTheirLow24Bits) {
    struct Row {
        std::string written;
        uint32_t color, rollover;
    };
    const std::vector<Row> rows = {
        {"0x000000", 0x000000, 0x000000}, {"16777215", 0xFFFFFF, 0xFFFFFF}, {"0", 0, 0},
        {"zz", 0x000000, 0xFF0000},       {"0x00ff00", 0x00FF00, 0x00FF00}, {"0x1FFFFFF", 0xFFFFFF, 0xFFFFFF},
        {"16777217", 0x000001, 0x000001}, {"0X10", 0x000000, 0xFF0000},     {"-1", 0x000000, 0xFF0000},
        {"12.5", 0x000000, 0xFF0000},     {"", 0x000000, 0xFF0000},        {"0x", 0x000000, 0xFF0000},
    };
    for (const Row& row : rows) {
        // The same text goes into both attributes because their defaults differ. A black color
        // alone could be either a parsed 0 or the default, but rollover tells them apart: "0"
        // gives 0, "zz" gives 0xFF0000.
        show(oneMenu("<item type=\"button\" medium=\"text\" color=\"" + row.written + "\" rollover=\"" + row.written +
                     "\"/>"));
        EXPECT_EQ(item(0)->color(), row.color) << row.written;
        EXPECT_EQ(item(0)->rollover(), row.rollover) << row.written;
    }
    // Absent attributes end at the same defaults as unreadable ones.
    show(oneMenu(R"(<item type="static" medium="text"/>)"));
    EXPECT_EQ(item(0)->color(), 0x000000u);
    EXPECT_EQ(item(0)->rollover(), 0xFF0000u);
}

TEST_F(Items, AFilledRectangleShowsItsColourAboveTheItemsBeforeIt) {
    // The stage is made black so that a pixel outside both rectangles has a known value.
    stage->setColor(0x000000);
    show(oneMenu(R"(<item type="static" medium="rectFilled" x="0" y="0" width="20" height="20" color="16777215"/>
                    <item type="static" medium="rectFilled" x="10" y="0" width="20" height="20" color="0x0000FF"/>)"));
    rt::Renderer renderer(*stage);
    renderer.render();
    // The rectangles span x from 0 to 20 and from 10 to 30. Pixel 5 lies only in the white one, 15
    // lies in both and must show the later blue one, and 35 lies past both and shows the stage.
    EXPECT_EQ(renderer.frame().getPixel32(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(renderer.frame().getPixel32(15, 5), 0xFF0000FFu);
    EXPECT_EQ(renderer.frame().getPixel32(35, 5), 0xFF000000u);
}

// The comparison is exact and case-sensitive, so "TRUE" hides the item. Only leaving the attribute
// out counts as true without the word being written.
TEST_F(Items, VisibleIsTrueOnlyForTheWordTrue) {
    const std::vector<std::pair<std::optional<std::string>, bool>> rows = {
        {std::nullopt, true}, {"true", true}, {"false", false}, {"abc", false}, {"TRUE", false}, {"", false}};
    for (const auto& [written, shown] : rows) {
        show(oneMenu("<item type=\"static\" medium=\"rect\"" +
                     (written ? " visible=\"" + *written + "\"" : std::string()) + "/>"));
        EXPECT_EQ(holder(0).visible(), shown) << written.value_or("(absent)");
    }
}

// Both buttons cover the same 100 by 100 square, with "cover" on top, so the tap would record
// "cover" if mouseEnabled="false" did not take its whole holder out of the pointer's way.
TEST_F(Items, NameAndMouseEnabledFalseApplyToTheHolder) {
    show(oneMenu(R"(<item type="button" medium="rect" width="100" height="100" name="panel" action="record,under"/>
                    <item type="button" medium="rect" width="100" height="100" name="cover" mouseEnabled="false"
                          action="record,cover"/>)"));
    EXPECT_EQ(holder(0).name(), "panel");
    EXPECT_EQ(holder(1).name(), "cover");
    // The pointer goes through the upper item to the one beneath it.
    tap(50, 50);
    EXPECT_EQ(recorded, Strings{"under"});
}

// In the raw string \n is two characters, a backslash and an n, as an author writes it in the
// document. The expected text holds a real line break, so the item has to convert it as well as
// fill in {channelName}.
TEST_F(Items, TextsTakeConfigVariablesAndLineBreaks) {
    GameConfig::set("channelName", "Lantern");
    show(oneMenu(R"(<item type="static" medium="text" width="297" height="66" fontsize="15"
                      text="Receive notifications when we\nrelease new {channelName} games?"/>)"));
    rt::TextField& field = *item(0)->textField();
    EXPECT_EQ(field.text(), "Receive notifications when we\nrelease new Lantern games?");
    // The field wraps words, so a count of two also shows that neither half is too wide for 297.
    EXPECT_EQ(field.numLines(), 2);
}

// The variable's value is its own placeholder, so replacing until no brace is left would never end
// and show would not return. Both places where replacement happens are covered, the text and the
// button's action.
TEST_F(Items, ASelfReferencingVariableStillBuildsTheMenu) {
    GameConfig::set("loop", "{loop}");
    show(oneMenu(R"(<item type="static" medium="text" width="100" height="40" text="a {loop} b"/>
                    <item type="button" medium="rect" width="50" height="50" x="200" action="record,{loop}"/>)"));
    ASSERT_EQ(screen().items().size(), 2u);
    EXPECT_NE(item(0)->textField(), nullptr);
    // The button spans x from 200 to 250, so this point is inside it.
    tap(210, 10);
    // Only the number of calls is checked; what the placeholder finally becomes is left open.
    EXPECT_EQ(recorded.size(), 1u);
}

// Three items cover a fully specified text, one with the embedded font switched off and selection
// switched on, and one with negative sizes and no text.
TEST_F(Items, TheTextFieldFollowsTheItem) {
    show(oneMenu(R"(<item type="static" medium="text" x="39" y="47" width="249" height="66" fontsize="50"
                      align="center" bold="true" leading="3" font="Arial" text="Yes!" color="16777215"/>
                    <item type="static" medium="text" embedFont="false" selectable="true" text="pick me"/>
                    <item type="static" medium="text" width="-30" height="-10"/>)"));
    rt::TextField& field = *item(0)->textField();
    const rt::TextFormat& format = field.defaultTextFormat();
    // The first item asks for Arial and still gets Cooper Black: its font attribute does not
    // choose the face.
    EXPECT_EQ(format.font, "Cooper Black");
    EXPECT_EQ(format.size, 50);
    EXPECT_EQ(format.color, 0xFFFFFFu);
    EXPECT_EQ(format.align, rt::TextAlign::Center);
    EXPECT_EQ(format.bold, true);
    EXPECT_EQ(format.leading, 3);
    EXPECT_TRUE(field.embedFonts());
    EXPECT_FALSE(field.selectable());
    // mouseChildren follows selectable. With a field that cannot be selected the item takes the
    // pointer itself; with a selectable one the field must be reachable, as the second item shows.
    EXPECT_FALSE(item(0)->mouseChildren());
    EXPECT_TRUE(field.multiline());
    EXPECT_TRUE(field.wordWrap());
    EXPECT_EQ(field.antiAliasType(), "advanced");
    EXPECT_EQ(field.width(), 249);
    EXPECT_EQ(field.height(), 66);
    EXPECT_EQ(field.text(), "Yes!");

    rt::TextField& device = *item(1)->textField();
    EXPECT_FALSE(device.embedFonts());
    EXPECT_TRUE(device.selectable());
    EXPECT_TRUE(item(1)->mouseChildren());
    // No fontsize was written for this item, so 10 is the default.
    EXPECT_EQ(device.defaultTextFormat().size, 10);
    EXPECT_EQ(device.text(), "pick me");

    // Without a text attribute the field shows this placeholder, and negative sizes become 0
    // instead of reaching the field.
    EXPECT_EQ(item(2)->textField()->text(), "default text");
    EXPECT_EQ(item(2)->textField()->width(), 0);
    EXPECT_EQ(item(2)->textField()->height(), 0);
}

// The field's y is (height - textHeight) / 2 - 1. A text 60 high in an item of 66 would sit at 3 -
// 1 = 2, and one taller than the item gets a negative y, so it overflows evenly at both ends apart
// from that one unit.
TEST_F(Items, TextIsCentredInTheItemsHeightOneUnitHigher) {
    show(oneMenu(R"(<item type="static" medium="text" width="249" height="66" fontsize="50" text="Yes!"/>)"));
    MenuItemBase& yes = *item(0);
    rt::TextField& field = *yes.textField();
    const double oneLine = field.textHeight();
    // Guards against a font that did not load: with a text height near zero the formula could hold
    // without proving anything.
    ASSERT_GT(oneLine, 20);
    EXPECT_DOUBLE_EQ(field.y(), (66 - oneLine) / 2 - 1);
    // Set again, the text is placed anew rather than moved further.
    yes.setText("Yes!\\nNo");
    // The doubled backslash in the C++ literal hands setText the same two characters a document
    // would contain, so it converts line breaks too.
    const double twoLines = field.textHeight();
    ASSERT_GT(twoLines, oneLine);
    EXPECT_DOUBLE_EQ(field.y(), (66 - twoLines) / 2 - 1);
    // The same text a second time must give the same y. An offset added to the current position
    // would drift with each call.
    yes.setText("Yes!\\nNo");
    EXPECT_DOUBLE_EQ(field.y(), (66 - twoLines) / 2 - 1);
}

// Two items with one source need two Bitmap objects, because a display object has one parent and a
// shared one would leave the first item for the second.
TEST_F(Items, PicturesComeFreshAndSmoothedFromTheAssetLibrary) {
    loadPictures({{"smallHappy.png", {3, 2}}});
    show(oneMenu(R"(<item type="static" medium="bitmap" x="325" y="2" source="smallHappy.png"/>
                    <item type="static" medium="bitmap" source="smallHappy.png"/>)"));
    auto first = std::dynamic_pointer_cast<rt::Bitmap>(item(0)->getChildAt(0));
    auto second = std::dynamic_pointer_cast<rt::Bitmap>(item(1)->getChildAt(0));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->smoothing());
    EXPECT_EQ(first->bitmapData()->width(), 3);
    EXPECT_EQ(holder(0).x(), 325);
}

// No module is loaded here, so the lookup fails. The item object still exists, just without
// children, one debug line names the source, and the next item is built as usual.
TEST_F(Items, AMissingPictureDrawsNothingAndTheMenuGoesOn) {
    show(oneMenu(R"(<item type="static" medium="bitmap" source="nothere.png"/>
                    <item type="static" medium="text" text="after"/>)"));
    EXPECT_EQ(item(0)->numChildren(), 0);
    EXPECT_EQ(debugCount("nothere.png"), 1u);
    ASSERT_EQ(screen().items().size(), 2u);
    EXPECT_EQ(item(1)->textField()->text(), "after");
}

// Only dropShadow elements become filters. The blur and the glow are skipped, so the first item
// ends with two filters out of three elements.
TEST_F(Items, FiltersTakeTheirDefaults) {
    show(oneMenu(R"(<item type="static" medium="rect" width="10" height="10">
                      <filter type="dropShadow"/>
                      <filter type="blur" distance="9"/>
                      <filter type="dropShadow" distance="3" angle="90" color="0xFFFFFF" alpha=".5" blurX="2"
                              blurY="7" strength="1" quality="2" inner="true" knockout="true"/>
                    </item>
                    <item type="static" medium="rect"><filter type="glow"/></item>
                    <item type="static" medium="rect"/>)"));
    const auto& filters = item(0)->filters();
    ASSERT_EQ(filters.size(), 2u);
    // The eight values a document can leave out are set by hand; inner, knockout and hideObject
    // keep what DropShadowFilter starts with, and the comparison below covers the whole struct.
    rt::DropShadowFilter defaults;
    defaults.distance = 0;
    defaults.angle = 45;
    defaults.color = 0;
    defaults.alpha = 1;
    defaults.blurX = defaults.blurY = 5;
    defaults.strength = 2;
    defaults.quality = 3;
    EXPECT_EQ(filters[0], defaults);
    // The third element lands at index 1, because the skipped blur leaves no gap.
    const rt::DropShadowFilter& given = filters[1];
    EXPECT_EQ(given.distance, 3);
    EXPECT_EQ(given.angle, 90);
    EXPECT_EQ(given.color, 0xFFFFFFu);
    EXPECT_EQ(given.alpha, 0.5);
    EXPECT_EQ(given.blurX, 2);
    EXPECT_EQ(given.blurY, 7);
    EXPECT_EQ(given.strength, 1);
    EXPECT_EQ(given.quality, 2);
    EXPECT_TRUE(given.inner);
    EXPECT_TRUE(given.knockout);
    EXPECT_FALSE(given.hideObject);
    EXPECT_TRUE(item(1)->filters().empty());
    EXPECT_TRUE(item(2)->filters().empty());
}

// Bad input is handled in two ways. Text that is no number counts as absent and is reported, while
// a readable number out of range is clamped without a line.
TEST_F(Items, BadNumbersCountAsAbsentWithOneDebugLineEach) {
    show(oneMenu(R"(<item type="static" medium="rectFilled" x="abc" y="12" width="-5" height="20" fontsize="big"
                      alpha="half">
                      <filter type="dropShadow" quality="99" blurX="1000" blurY="abc" strength="1e6"/>
                    </item>)"));
    EXPECT_EQ(holder(0).x(), 0);
    EXPECT_EQ(holder(0).y(), 12);
    EXPECT_EQ(item(0)->fontSize(), 10);
    EXPECT_EQ(item(0)->alpha(), 1);
    // A negative width counts as none: nothing is filled.
    EXPECT_TRUE(item(0)->getBounds(nullptr).isEmpty());
    const rt::DropShadowFilter& f = item(0)->filters().at(0);
    // 99 is cut to 15 and 1000 to 255. "1e6" is read as a number, so it is clamped to 255 too and
    // does not fall back to the default strength of 2.
    EXPECT_EQ(f.quality, 15);
    EXPECT_EQ(f.blurX, 255);
    EXPECT_EQ(f.blurY, 5);
    EXPECT_EQ(f.strength, 255);
    // The four lines are for x, fontsize, alpha and blurY. The negative width and the three
    // clamped values add none.
    EXPECT_EQ(debugCount("notifyDynamic: "), 4u);
    // The spaces around each name make it match as a whole word, so " x " is not found inside a
    // longer one.
    for (const char* attribute : {" x ", " fontsize ", " alpha ", " blurY "})
        EXPECT_EQ(debugCount(attribute), 1u) << attribute;
}

}  // namespace
}  // namespace qvgamewrapper::menu::testing
