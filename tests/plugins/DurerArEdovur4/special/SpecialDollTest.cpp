/*
 * Builds special dolls from small XML item lists and checks that frame, colour and visibility
 * changes reach both the clip part on screen and the item's XML element. Items are bound to parts
 * by their childInfo path. A change starts from a direct call, a script action, a mouse event on a
 * part or a menu button, and passes on to child items through parentItemId. The item file must be
 * set with dollFile before display is called, because a display built earlier is not registered
 * and shows a grey rectangle. The reader of colour texts is tested by itself first.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/EngineHooks.h"
#include "engine/complexcodes/Action.h"
#include "plugins/DurerArEdovur4/DollSystem.h"
#include "plugins/DurerArEdovur4/special/ColorReader.h"
#include "tests/plugins/DurerArEdovur4/special/SpecialFixture.h"

namespace lumora::dressup::testing {
namespace {

// The result is plain RGB without alpha; 16711680 is 255 * 65536, which is 0xFF0000. Three digits
// after # are doubled, so #f00 equals #ff0000, while four give 0. Unreadable text, a missing value
// and real black all come out as 0, so a caller can't tell a failure from black.
TEST(ColorReaderTest, ReadsHexDecimalAndKeywordsAndGivesBlackOtherwise) {
    const std::pair<std::optional<std::string>, uint32_t> cases[] = {
        {"red", 0xFF0000},      {"RED", 0xFF0000},      {"#f00", 0xFF0000},      {"#ff0000", 0xFF0000},
        {"0xff0000", 0xFF0000}, {"16711680", 0xFF0000}, {" #FF0000 ", 0xFF0000}, {"CornflowerBlue", 0x6495ED},
        {"0x0000ff", 0x0000FF}, {"255", 0x0000FF},      {"notacolour", 0},      {"", 0},
        {std::nullopt, 0},      {"#ff00", 0},           {"#gg0000", 0},          {"-5", 0},
    };
    for (const auto& [text, rgb] : cases) EXPECT_EQ(ColorReader::read(text), rgb) << text.value_or("<missing>");
}

// A path is walked from the doll's clip, one child index at a time. Text that is no number counts
// as 0. Only a clip can be stepped into: in "1,0" child 1 is a shape, so the walk stays on the
// doll and 0 then finds "top"; in "2,0" it stays on "paint" in the same way. A path that ends past
// the last child, or on the shape by itself as "1" does, leaves the item unbound.
TEST_F(SpecialTest, ChildIndexPathsBindTheClipPartsTheyReach) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "top"},      {"", "top"},       {"abc", "top"},   {"1,0", "top"},  // a shape keeps the walk on the doll
        {"1", ""},         {"2", "paint"},    {"2,0", "paint"}, {"2,1", "inner"},
        {"6", ""},         {"-1", ""},        {"2,5", ""},      {"5", "second"},
    };
    std::string items;
    // The parent id -1 matches no item here, so no item is another's child and each path is tested
    // alone.
    for (size_t i = 0; i < std::size(cases); ++i)
        items += "<dollItem id=\"" + std::to_string(100 + i) + "\" parentItemId=\"-1\" childInfo=\"" + cases[i].first +
                 "\" visible=\"true\"/>";
    dollFile(items);
    MainGameDisplaySpecial* doll = display();
    ASSERT_TRUE(doll);
    // The loop below indexes the items by case number. That works because an item keeps its place
    // in file order even when its path finds no part.
    ASSERT_EQ(doll->itemsInOrder.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& mc = doll->itemsInOrder[i]->itemMC;
        EXPECT_EQ(mc ? mc->name() : std::string(), cases[i].second) << "childInfo \"" << cases[i].first << "\"";
    }
    EXPECT_EQ(doll->label, "Fancy");
    EXPECT_EQ(doll->dollMC->parent(), doll->display.get());
}

// A frame outside 1 to 3 is ignored, and the element keeps the last accepted number. It is not
// moved to the nearest valid frame: 0 and -1 would then show 1, but the part stays on 3.
TEST_F(SpecialTest, FramesStayWithinTheLoadedFramesAndAreWrittenBack) {
    // The type is in lower case here and in upper case in other tests; both work, unlike the words
    // of click actions, where letter case counts.
    dollFile(R"(<dollItem id="1" parentItemId="-1" childInfo="0" type="frames" visible="true"/>)");
    MainGameDisplaySpecial* doll = display();
    DollItemSpecial& item = *doll->itemsInOrder[0];
    EXPECT_EQ(part("top")->currentFrame(), 1);  // without currentFrame it keeps its frame
    // The order matters. Frame 3 comes first so that the refused values are tried on a part that
    // is not on its starting frame.
    const std::pair<int, int> cases[] = {{3, 3}, {0, 3}, {4, 3}, {-1, 3}, {2, 2}, {1, 1}};
    for (auto [frame, shown] : cases) {
        doll->changeCurrentFrameOfItem(1, frame);
        EXPECT_EQ(part("top")->currentFrame(), shown) << frame;
        EXPECT_EQ(item.currentFrame(), shown) << frame;
    }
}

// A change visits the item and then its children by id, and no item twice; without that rule item
// 0, its own child, and the pair 3 and 4 would never end. The item's type decides only whether its
// own part changes, not whether its children are visited.
TEST_F(SpecialTest, ChangesPassToChildrenOnceAndParentLoopsEnd) {
    // 0 has no parentItemId, so it is its own child; 1 is a child of 0; 5 is a COLOR child of 1
    // and 6 a FRAMES child of 5; 3 and 4 name each other.
    dollFile(R"(
      <dollItem id="0" childInfo="0" type="FRAMES"/>
      <dollItem id="1" parentItemId="0" childInfo="5" type="FRAMES"/>
      <dollItem id="5" parentItemId="1" childInfo="4" type="COLOR" currentColorArea="0;0;2;2"/>
      <dollItem id="6" parentItemId="5" childInfo="2,1" type="FRAMES"/>
      <dollItem id="3" parentItemId="4" childInfo="3" type="FRAMES"/>
      <dollItem id="4" parentItemId="3" childInfo="0" type="FRAMES"/>)");
    MainGameDisplaySpecial* doll = display();
    // Item 6 is fourth in the file. It must be bound to "inner", or the check that the change gets
    // past the COLOR item would prove nothing.
    ASSERT_TRUE(doll->itemsInOrder[3]->itemMC);
    // The path is 0, 1, 5, 6: "top" and "second" go to frame 2, item 5 skips its own part, and
    // item 6 sets "inner".
    doll->changeCurrentFrameOfItem(0, 2);
    EXPECT_EQ(part("top")->currentFrame(), 2);
    EXPECT_EQ(part("second")->currentFrame(), 2);
    EXPECT_EQ(part("button2")->currentFrame(), 1);  // the COLOR item keeps its look
    EXPECT_EQ(part("inner")->currentFrame(), 2);    // but passes the change on
    // Item 3 sets "button3", then its child 4 sets "top", and the way back to 3 is cut. Items 0
    // and 4 share the part "top", but children are found by item id and not by part, so item 1 and
    // "second" are left alone.
    doll->changeCurrentFrameOfItem(3, 3);
    EXPECT_EQ(part("button3")->currentFrame(), 3);
    EXPECT_EQ(part("top")->currentFrame(), 3);
    EXPECT_EQ(part("second")->currentFrame(), 2);  // 0 is no child of 4
}

// Without a part, an item also leaves its own element untouched: no currentFrame is written, and
// visible stays "true" after setVisible(false). Its element therefore doesn't show the last change
// it passed on, while the bound child does change.
TEST_F(SpecialTest, AnUnboundItemChangesNothingItselfButPassesChangesOn) {
    // Item 1's path leads past the doll's children; item 2, its child, is bound to "top".
    dollFile(R"(
      <dollItem id="1" parentItemId="-1" childInfo="6" type="FRAMES" visible="true"/>
      <dollItem id="2" parentItemId="1" childInfo="0" type="FRAMES" visible="true"/>)");
    MainGameDisplaySpecial* doll = display();
    DollItemSpecial& unbound = *doll->itemsInOrder[0];
    ASSERT_FALSE(unbound.itemMC);
    doll->changeCurrentFrameOfItem(1, 2);
    EXPECT_EQ(part("top")->currentFrame(), 2);
    EXPECT_FALSE(unbound.element.attribute("currentFrame"));
    unbound.setVisible(false);
    EXPECT_FALSE(part("top")->visible());
    EXPECT_EQ(GameDocument::attr(unbound.element, "visible"), "true");
}

// An id need not be unique, and the way in decides how many items change. The three steps use
// frames 2, 3 and 1 in turn, so each one leaves a result that the step before it could not have
// left.
TEST_F(SpecialTest, TwoItemsOfOneIdActionsChangeTheFirstClicksAndButtonsChangeBoth) {
    dollFile(R"(
      <dollItem id="2" parentItemId="-1" childInfo="0" type="FRAMES" visible="true"/>
      <dollItem id="2" parentItemId="-1" childInfo="5" type="FRAMES" visible="true"/>
      <dollItem id="9" parentItemId="-1" childInfo="3" visible="true" action0="CHANGE_FRAME" actionItemId0="2" actionValue0="3"/>)");
    display();
    FunctionBase* frame = Actions::findActionFunction("sorrelbyDurerArEdovur4-changeSpecialItemFrame");
    EXPECT_TRUE(frame->execute(nullptr, {lit("50"), lit("2"), lit("2")}));
    EXPECT_EQ(part("top")->currentFrame(), 2);
    EXPECT_EQ(part("second")->currentFrame(), 1);
    send(part("button3"), rt::MouseEvent::CLICK);
    EXPECT_EQ(part("top")->currentFrame(), 3);
    EXPECT_EQ(part("second")->currentFrame(), 3);
    MenuButtonDisplaySpecial* b = button(R"(dollId="50" itemId="2" action="CHANGE_FRAME" actionValue="1")");
    ASSERT_TRUE(b);
    rt::MouseEvent click(rt::MouseEvent::CLICK);
    b->display->dispatchEvent(click);
    EXPECT_EQ(part("top")->currentFrame(), 1);
    EXPECT_EQ(part("second")->currentFrame(), 1);
}

// The area is x;y;width;height, so 2;2;3;3 covers 2 to 4 both ways. If the attribute is there at
// all, the artwork goes, even when its text gives no rectangle and nothing is painted, which
// leaves the white ground. Without the attribute the artwork stays, yet the colour remains in the
// element. The colour is kept as written: "nonsense" paints black but is still stored as
// "nonsense".
TEST_F(SpecialTest, PaintingReplacesTheArtworkWithTheColourArea) {
    struct Case {
        const char* attributes;
        uint32_t at3_3;     // inside the area, in the part's coordinates 2..4
        bool artworkGone;   // the blue shape and the inner clip removed
        const char* written;
    };
    const Case cases[] = {
        {R"(currentColorArea="2;2;3;3" currentColor="red")", 0xFFFF0000, true, "red"},
        {R"(currentColorArea="2;2;3;3")", 0xFF000000, true, nullptr},  // no colour paints black
        {R"(currentColorArea="2;2;3;3" currentColor="nonsense")", 0xFF000000, true, "nonsense"},
        {R"(currentColorArea="2;2;3" currentColor="red")", 0xFFFFFFFF, true, "red"},  // no rectangle
        {R"(currentColorArea="2;x;3;3" currentColor="red")", 0xFFFFFFFF, true, "red"},
        {R"(currentColor="red")", 0xFF888888, false, "red"},  // no area: never painted (the inner clip shows)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Painting takes the children out of the clip, so each case needs a newly built fixture.
        // The test framework's own SetUp and TearDown still run round the whole loop, so both run
        // more often than once in this test.
        SetUp();
        dollFile(std::string(R"(<dollItem id="1" parentItemId="-1" childInfo="2" type="COLOR" visible="true" )") +
                 c.attributes + "/>");
        MainGameDisplaySpecial* doll = display();
        // The part sits 10 pixels to the right in the picture, so 13,3 is its point 3,3.
        EXPECT_EQ(picture()->getPixel32(13, 3), c.at3_3);
        EXPECT_EQ(part("paint")->numChildren() == 0, c.artworkGone);
        auto written = doll->itemsInOrder[0]->currentColor();
        // The marker text keeps an attribute that was never written apart from an empty one; the
        // case without a colour paints black but adds no currentColor.
        EXPECT_EQ(written.value_or("<absent>"), c.written ? c.written : "<absent>");
        TearDown();
    }
}

TEST_F(SpecialTest, EveryRedSpellingPaintsTheSameRed) {
    dollFile(R"(<dollItem id="1" parentItemId="-1" childInfo="2" type="color" visible="true" currentColorArea="0;0;4;4"/>)");
    MainGameDisplaySpecial* doll = display();
    FunctionBase* colour = Actions::findActionFunction("sorrelbyDurerArEdovur4-changeSpecialItemColor");
    for (const char* red : {"red", "RED", "#f00", "#ff0000", "0xff0000", "16711680"}) {
        // Blue comes first in each round, so a spelling that changed nothing would show blue and
        // not the red left by the round before.
        doll->changeColorOfItem(1, "blue");
        EXPECT_TRUE(colour->execute(nullptr, {lit("50"), lit("1"), lit(red)}));
        EXPECT_EQ(picture()->getPixel32(11, 1), 0xFFFF0000u) << red;
        // The element keeps the spelling it was given, not a normalised colour, so whoever reads
        // it later must be ready for all these forms.
        EXPECT_EQ(doll->itemsInOrder[0]->currentColor().value_or(""), red);
    }
}

// "True" and a missing attribute both hide the part, and a missing one reads "false" once the doll
// is built. Item 4 then runs two actions from one click: the first has no value and hides item 1,
// the second has "true" and shows item 3.
TEST_F(SpecialTest, VisibleOnlyForTheExactTextTrue) {
    dollFile(R"(
      <dollItem id="1" parentItemId="-1" childInfo="0" visible="true"/>
      <dollItem id="2" parentItemId="-1" childInfo="3" visible="True"/>
      <dollItem id="3" parentItemId="-1" childInfo="5"/>
      <dollItem id="4" parentItemId="-1" childInfo="4" visible="true" action0="CHANGE_VISIBLE" actionItemId0="1"
                action1="CHANGE_VISIBLE" actionItemId1="3" actionValue1="true"/>)");
    MainGameDisplaySpecial* doll = display();
    EXPECT_TRUE(part("top")->visible());
    EXPECT_FALSE(part("button3")->visible());
    EXPECT_FALSE(part("second")->visible());
    EXPECT_EQ(GameDocument::attr(doll->itemsInOrder[2]->element, "visible"), "false");
    send(part("button2"), rt::MouseEvent::CLICK);
    EXPECT_FALSE(part("top")->visible());  // an empty value hides
    EXPECT_TRUE(part("second")->visible());
}

// Numbering must start at 0 and have no gaps. Here action2 is missing, so action3 is not read and
// the list has two entries. A missing target becomes 0, which can also be the id of a real item,
// and a missing value becomes empty text. Whether an element has click actions is decided by
// action0 alone: with "NONE" there, an action1 doesn't count.
TEST_F(SpecialTest, ClickActionListsAreReadUntilTheFirstGapAndNeedAnAction0) {
    auto parse = [this](const std::string& attributes) {
        return DollItemSpecial::getActions(element("<dollItem " + attributes + "/>"));
    };
    auto list = parse(R"(action0="CHANGE_COLOR" actionItemId0="4" actionValue0="red" action1="CHANGE_FRAME" action3="X")");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].word, "CHANGE_COLOR");
    EXPECT_EQ(list[0].target, 4);
    EXPECT_EQ(list[0].value, "red");
    EXPECT_EQ(list[1].target, 0);
    EXPECT_EQ(list[1].value, "");
    EXPECT_TRUE(DollItemSpecial::hasClickActions(element(R"(<dollItem action0="CHANGE_FRAME"/>)")));
    EXPECT_FALSE(DollItemSpecial::hasClickActions(element(R"(<dollItem action1="CHANGE_FRAME"/>)")));
    EXPECT_FALSE(DollItemSpecial::hasClickActions(element(R"(<dollItem action0="NONE" action1="CHANGE_FRAME"/>)")));
}

// The order follows the nesting of the parts, not the file: item 3 comes last in the file but is
// bound to "inner", so it acts first. It sets frame 2, and its lower case action, which would have
// set 1, is skipped. The click then reaches "paint", whose item sets 3. In the opposite order
// "top" would end on 2.
TEST_F(SpecialTest, AClickRunsTheInnerPartsActionsThenTheOuterOnesThenTheDisplaysEvent) {
    dollFile(R"(
      <dollItem id="1" parentItemId="-1" childInfo="0" type="FRAMES" visible="true"/>
      <dollItem id="2" parentItemId="-1" childInfo="2" visible="true" action0="CHANGE_FRAME" actionItemId0="1" actionValue0="3"/>
      <dollItem id="3" parentItemId="-1" childInfo="2,1" visible="true" action0="CHANGE_FRAME" actionItemId0="1" actionValue0="2"
                action1="change_frame" actionItemId1="1" actionValue1="1"/>)");
    MainGameDisplaySpecial* doll = display();
    int frameSeenByDisplay = 0;
    // The frame is noted while the click is being handled, since its value after the call would
    // not show whether the display's listener ran before or after the parts' actions.
    doll->display->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { frameSeenByDisplay = part("top")->currentFrame(); });
    send(part("inner"), rt::MouseEvent::CLICK);
    EXPECT_EQ(part("top")->currentFrame(), 3);  // inner's 2 first, then outer's 3; lower case words do nothing
    EXPECT_EQ(frameSeenByDisplay, 3);
}

// Pointing shows frame 2, pressing 3 and leaving 1, and only with buttonMode set. The clip of
// "button2" has no frame 3 to go to, so a press leaves it on 2.
TEST_F(SpecialTest, ButtonFramesFollowThePointer) {
    dollFile(R"(
      <dollItem id="1" parentItemId="-1" childInfo="3" type="ACTION" buttonMode="true" visible="true"/>
      <dollItem id="2" parentItemId="-1" childInfo="4" type="ACTION" buttonMode="true" visible="true"/>
      <dollItem id="3" parentItemId="-1" childInfo="5" type="ACTION" visible="true"/>)");
    display();
    struct Step {
        const char* event;
        int button3, button2;
    };
    // The steps build on each other: the 3 expected at MOUSE_UP is what MOUSE_DOWN left, and the 1
    // after MOUSE_OUT shows that leaving resets a pressed button.
    const Step steps[] = {{rt::MouseEvent::MOUSE_OVER, 2, 2},
                          {rt::MouseEvent::MOUSE_DOWN, 3, 2},
                          {rt::MouseEvent::MOUSE_UP, 3, 2},  // releasing changes nothing
                          {rt::MouseEvent::MOUSE_OUT, 1, 1}};
    for (const Step& s : steps) {
        send(part("button3"), s.event);
        send(part("button2"), s.event);
        send(part("second"), s.event);
        EXPECT_EQ(part("button3")->currentFrame(), s.button3) << s.event;
        EXPECT_EQ(part("button2")->currentFrame(), s.button2) << s.event;
        EXPECT_EQ(part("second")->currentFrame(), 1) << s.event;  // no buttonMode
    }
}

// A button does nothing if its doll id is missing or unknown, its item id is negative or its
// action word is in lower case. A missing value differs by action: for a colour it reads as black,
// for a frame the change is skipped.
TEST_F(SpecialTest, SpecialButtonsActOnlyWithUpperCaseActionsAndNonNegativeIds) {
    dollFile(R"(<dollItem id="1" parentItemId="-1" childInfo="2" type="COLOR" visible="true" currentColorArea="0;0;4;4" currentColor="red"/>
                <dollItem id="2" parentItemId="-1" childInfo="0" type="FRAMES" visible="true"/>)");
    display();
    struct Case {
        const char* attributes;
        uint32_t paint;
        int topFrame;
    };
    const Case cases[] = {
        {R"(dollId="50" itemId="1" action="CHANGE_COLOR" actionValue="#00ff00")", 0xFF00FF00, 1},
        {R"(dollId="50" itemId="1" action="CHANGE_COLOR")", 0xFF000000, 1},  // no value paints black
        {R"(dollId="50" itemId="2" action="CHANGE_FRAME" actionValue="3")", 0xFFFF0000, 3},
        {R"(dollId="50" itemId="2" action="CHANGE_FRAME")", 0xFFFF0000, 1},  // no value, no frame change
        {R"(dollId="50" itemId="1" action="change_color" actionValue="#00ff00")", 0xFFFF0000, 1},
        {R"(itemId="1" action="CHANGE_COLOR" actionValue="#00ff00")", 0xFFFF0000, 1},
        {R"(dollId="50" itemId="-1" action="CHANGE_COLOR" actionValue="#00ff00")", 0xFFFF0000, 1},
        {R"(dollId="51" itemId="1" action="CHANGE_COLOR" actionValue="#00ff00")", 0xFFFF0000, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from frame 1 and red paint, so 0xFFFF0000 together with frame 1 in the
        // table means that the button did nothing. Without this reset an earlier case's green or
        // frame 3 would carry over.
        part("top")->gotoAndStop(1);
        MainGameDisplaySpecial::find(50)->changeColorOfItem(1, "red");
        MenuButtonDisplaySpecial* b = button(c.attributes);
        ASSERT_TRUE(b);
        rt::MouseEvent click(rt::MouseEvent::CLICK);
        b->display->dispatchEvent(click);
        EXPECT_EQ(picture()->getPixel32(11, 1), c.paint) << c.attributes;
        EXPECT_EQ(part("top")->currentFrame(), c.topFrame) << c.attributes;
    }
}

// Notes the frame of the doll's top part each time the engine raises its mouse-click event.
class ClickRecorder : public EngineHooks {
public:
    // The log is only borrowed, so it must live as long as clicks can arrive. The frame comes
    // through a function because it has to be read at the moment of each event.
    explicit ClickRecorder(std::function<int()> frame, std::vector<std::string>* log) : frame_(std::move(frame)), log_(log) {}
    // An entry is the id of the clicked thing, an @ and the frame at that moment: "60@1" is thing
    // 60 clicked while "top" was on frame 1. Events with other names are dropped.
    void runEvent(const std::string& name, VariableBase* thing) override {
        if (name == "MOUSECLICK") log_->push_back(std::to_string(thing->id) + "@" + std::to_string(frame_()));
    }

private:
    std::function<int()> frame_;
    std::vector<std::string>* log_;
};

// Scripts tied to a click see different states depending on what was clicked. For the button, the
// engine event is raised on frame 1 and the change to 3 follows. For the part, its action first
// turns 3 into 2 and the display's event comes after.
TEST_F(SpecialTest, EngineClickComesBeforeAButtonsChangeAndAfterAPartsClickActions) {
    dollFile(R"(
      <dollItem id="1" parentItemId="-1" childInfo="0" type="FRAMES" visible="true"/>
      <dollItem id="2" parentItemId="-1" childInfo="2" visible="true" action0="CHANGE_FRAME" actionItemId0="1" actionValue0="2"/>)");
    display();
    MenuButtonDisplaySpecial* b = button(R"(dollId="50" itemId="1" action="CHANGE_FRAME" actionValue="3")");
    std::vector<std::string> log;
    EngineContext::current().setHooks(std::make_unique<ClickRecorder>([this] { return part("top")->currentFrame(); }, &log));
    rt::MouseEvent click(rt::MouseEvent::CLICK, true);
    b->display->dispatchEvent(click);
    EXPECT_EQ(part("top")->currentFrame(), 3);
    send(part("paint"), rt::MouseEvent::CLICK);
    EXPECT_EQ(part("top")->currentFrame(), 2);
    // The button's event sees the frame before its change; the display's sees the part's change.
    EXPECT_EQ(log, (std::vector<std::string>{"60@1", "50@2"}));
}

// The square is 40 by 40 about the button's origin. With the origin drawn at 30,30 it fills 10 to
// 49 both ways, so 9,9 is still white and 10,10 and 49,49 are its opposite corners.
TEST_F(SpecialTest, SpecialButtonSquareIsCentredAndDarkensUnderThePointer) {
    dollFile("");
    MenuButtonDisplaySpecial* b = button(R"(x="30" y="25")");
    EXPECT_EQ(b->display->x(), 30);
    EXPECT_EQ(b->display->y(), 25);
    auto shot = [&] {
        auto out = rt::BitmapData::create(60, 60, false, 0xFFFFFFFF);
        // The matrix stands in for the button's own position. If x 30 and y 25 were added as well,
        // the square would start at 40,35 and miss the pixels tested.
        rt::drawDisplayObject(*out, *b->display, rt::Matrix::translation(30, 30), nullptr, false);
        return out;
    };
    EXPECT_EQ(shot()->getPixel32(9, 9), 0xFFFFFFFFu);  // outside the square
    const uint32_t rest = shot()->getPixel32(10, 10);
    EXPECT_EQ(rest, shot()->getPixel32(49, 49));
    rt::MouseEvent over(rt::MouseEvent::MOUSE_OVER);
    b->display->dispatchEvent(over);
    // Only the lowest byte, blue, is compared: a smaller value is darker, and no exact shade is
    // fixed.
    EXPECT_LT(shot()->getPixel32(30, 30) & 0xFF, rest & 0xFF);
    rt::MouseEvent out(rt::MouseEvent::MOUSE_OUT);
    b->display->dispatchEvent(out);
    EXPECT_EQ(shot()->getPixel32(30, 30), rest);
}

// The result tells whether the doll was found, not whether anything changed: item 8 doesn't exist,
// yet the call returns true. An unknown id, an empty text or no arguments at all give false.
TEST_F(SpecialTest, TheSpecialDollArgumentIsAnIdTextOrTheDisplayItself) {
    dollFile(R"(<dollItem id="1" parentItemId="-1" childInfo="0" type="FRAMES" visible="true"/>)");
    MainGameDisplaySpecial* doll = display();
    FunctionBase* frame = Actions::findActionFunction("sorrelbyDurerArEdovur4-changeSpecialItemFrame");
    EXPECT_TRUE(frame->execute(nullptr, {doll, lit("1"), lit("2")}));
    EXPECT_EQ(part("top")->currentFrame(), 2);
    EXPECT_TRUE(frame->execute(nullptr, {lit("50"), lit("8"), lit("3")}));  // no such item: nothing
    EXPECT_EQ(part("top")->currentFrame(), 2);
    EXPECT_FALSE(frame->execute(nullptr, {lit("51"), lit("1"), lit("3")}));
    EXPECT_FALSE(frame->execute(nullptr, {lit(""), lit("1"), lit("3")}));
    EXPECT_FALSE(frame->execute(nullptr, {}));
    // Decoded from a script, by menu item reference and by id text.
    for (const char* code : {"action[sorrelbyDurerArEdovur4-changeSpecialItemFrame, !50, 1, 3]",
                             "action[sorrelbyDurerArEdovur4-changeSpecialItemFrame, 50, 1, 1]"}) {
        auto* node = Variables::make<Action>(pugi::xml_node(), code);
        node->setup();
        ASSERT_TRUE(node->decifered) << code;
        // Read anew for each script, as each must change the frame: the first goes from 2 to 3,
        // the second from 3 to 1. A script that asked for the current frame would fail the check
        // even if it worked.
        const int before = part("top")->currentFrame();
        node->run(0);
        EXPECT_NE(part("top")->currentFrame(), before) << code;
    }
}

// Three stages can fail, and each leaves a different state: with no item file the display can't be
// found by id, with no matching doll or no clip it has no dollMC. Callers must therefore expect a
// doll that is found but has no clip.
TEST_F(SpecialTest, MissingDefinitionsLeaveAGreyRectangle) {
    // No doll file: not registered.
    MainGameDisplaySpecial* alone = display(50);
    ASSERT_TRUE(alone);
    EXPECT_FALSE(MainGameDisplaySpecial::find(50));
    // No matching "dollSpecial": registered, nothing built; the actions find it and change nothing.
    dollFile(R"(<dollItem id="1" childInfo="0" type="FRAMES"/>)");
    MainGameDisplaySpecial* unmatched = display(51, "8");
    EXPECT_EQ(MainGameDisplaySpecial::find(51), unmatched);
    EXPECT_FALSE(unmatched->dollMC);
    FunctionBase* frame = Actions::findActionFunction("sorrelbyDurerArEdovur4-changeSpecialItemFrame");
    // True here means only that display 51 was found; it has no items to change.
    EXPECT_TRUE(frame->execute(nullptr, {lit("51"), lit("1"), lit("2")}));
    // A clip path the library does not hold.
    dollFile(R"(<dollItem id="1" childInfo="0" type="FRAMES"/>)", "assets/none.swf");
    MainGameDisplaySpecial* noClip = display(52);
    EXPECT_FALSE(noClip->dollMC);
    EXPECT_TRUE(noClip->itemsInOrder.empty());
    auto grey = rt::BitmapData::create(60, 40, false, 0xFFFFFFFF);
    rt::drawDisplayObject(*grey, *noClip->display, rt::Matrix(), nullptr, false);
    // This is the last pixel of the 60 by 40 picture, so the grey reaches the far corner.
    EXPECT_EQ(grey->getPixel32(59, 39), 0xFFEEEEEEu);
}

// Displays built from one item file share its elements and also the clip itself. As a clip has one
// parent at a time, building the second display takes it away from the first.
TEST_F(SpecialTest, StateLivesInTheSharedDocumentAndTheLastBuiltDisplayShowsTheClip) {
    dollFile(R"(<dollItem id="1" parentItemId="-1" childInfo="0" type="FRAMES" visible="true"/>)");
    MainGameDisplaySpecial* first = display(50);
    first->changeCurrentFrameOfItem(1, 3);
    // This moves the clip alone and leaves currentFrame at 3 in the element. Frame 3 after the
    // second build must therefore come from the document and not from the clip's earlier state.
    part("top")->gotoAndStop(1);
    MainGameDisplaySpecial* second = display(51);  // built from the same element: starts on frame 3
    EXPECT_EQ(part("top")->currentFrame(), 3);
    EXPECT_EQ(second->dollMC, first->dollMC);
    EXPECT_EQ(second->dollMC->parent(), second->display.get());
}

}  // namespace
}  // namespace lumora::dressup::testing
