/*
 * Checks what each kind of menu item draws: filled bitmaps, styled text, library images, loading
 * bars and clips picked out of a loaded tree. Each test writes items into a one-menu definition,
 * which the fixture loads, initiates and shows. Later changes take effect at a further step:
 * another show picks up new library content, and a tick redraws the loading bars. Pictures and
 * clips that the first show needs must therefore be in the library before the definition is
 * started.
 */
#include <gtest/gtest.h>

#include "engine/EngineContext.h"
#include "engine/GameSettings.h"
#include "engine/Library.h"
#include "engine/menus/ItemBitmap.h"
#include "engine/menus/ItemImage.h"
#include "engine/menus/ItemMovieClip.h"
#include "engine/menus/ItemPreloader.h"
#include "engine/menus/ItemText.h"
#include "engine/menus/Items.h"
#include "engine/menus/Menus.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/SystemVariables.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/text/TextField.h"
#include "tests/engine/EngineTestSupport.h"

namespace lumora {
namespace {

class ItemKindsTest : public testing::EngineTest {
protected:
    // Loads one startup menu holding the given items (and a style sheet) and shows it.
    void start(const std::string& items, const std::string& css = "") {
        // The css text is pasted into the style element unescaped, so it must be valid as XML
        // text. The gameLoadedPercent variable has to be present because setPercent() uses the
        // lookup result without a null check.
        load(R"(<xml><systemVariables>
          <systemVariable id="1" label="width" initialValue="1024"/>
          <systemVariable id="2" label="height" initialValue="600"/>
          <systemVariable id="4" label="gameLoadedPercent" initialValue="0"/>
        </systemVariables><style>)" + css +
             R"(</style><menus><menu id="1" startup="true">)" + items + "</menu></menus><triggers/></xml>");
        // Initiating creates the items and running shows the startup menu; items such as bitmaps
        // have their picture only after both.
        GameSettings::initiate(true);
        GameSettings::run();
    }
    // Takes text, not a number, so that tests can also feed values that do not parse. Nothing is
    // redrawn until the next tick.
    static void setPercent(const std::string& text) {
        SystemVariables::getSystemVariableByLabel("gameLoadedPercent")->currentValue = text;
    }
    // Gives null both for an id that does not exist and for an item of another class, so a test
    // that asserts the pointer also checks the kind.
    template <class T>
    static T* item(int id) {
        return dynamic_cast<T*>(Items::getItem(id));
    }
    static std::shared_ptr<rt::BitmapData> picture(int w, int h, uint32_t argb) {
        // The picture is created with transparency on, so the alpha byte of the colour is kept.
        return rt::BitmapData::create(w, h, true, argb);
    }
};

TEST_F(ItemKindsTest, BitmapSizesFillAndEditMode) {
    start(R"(<item id="1" type="bitmap" width="0" height="7" fillColor="0x99ffffff"/>
             <item id="2" type="bitmap" width="-5" height="abc" transparent="true" fillColor="0x99ffffff"/>
             <item id="3" type="bitmap" width="3" height="2" x="4" y="5"/>)");
    struct Case {
        int id, width, height;
        uint32_t pixel;
    };
    // Item 1 has width 0 and falls back to 100; without the transparent flag its alpha 0x99
    // becomes 0xFF. Item 2 has a negative width and an unreadable height, so both become 100, and
    // its alpha stays. Item 3 names no colour and comes out opaque black.
    for (const Case& c : {Case{1, 100, 7, 0xFFFFFFFF}, Case{2, 100, 100, 0x99FFFFFF}, Case{3, 3, 2, 0xFF000000}}) {
        SCOPED_TRACE(c.id);
        ItemBitmap* b = item<ItemBitmap>(c.id);
        ASSERT_TRUE(b && b->bmd);
        EXPECT_EQ(b->bmd->width(), c.width);
        EXPECT_EQ(b->bmd->height(), c.height);
        EXPECT_EQ(b->bmd->getPixel32(0, 0), c.pixel);
        EXPECT_EQ(b->display->numChildren(), 1);
    }
    EXPECT_EQ(item<ItemBitmap>(3)->display->x(), 4);

    // An action set the width to 0: the rebuilt bitmap is 1 wide.
    ItemBitmap* b = item<ItemBitmap>(3);
    b->width = 0;
    // Setting up again replaces the old picture, so the display still has one child. A width of 0
    // set at run time becomes 1, not the 100 used for a bad attribute.
    b->setup();
    EXPECT_EQ(b->bmd->width(), 1);
    EXPECT_EQ(b->display->numChildren(), 1);

    // The flag alone repaints nothing. The next show rebuilds both pictures with the edit fill in
    // place of their own colour.
    GameSettings::get().editMode = true;
    GameSettings::run();  // shown again
    EXPECT_EQ(item<ItemBitmap>(2)->bmd->getPixel32(5, 5), ItemBitmap::kEditModeFill);
    EXPECT_EQ(item<ItemBitmap>(1)->bmd->getPixel32(5, 5), 0xFFFF0000u);  // no alpha: plain red
}

TEST_F(ItemKindsTest, PicturesTooLargeToMakeAreLeftOutWithAMessage) {
    // Capturing must begin before start(), because the message is written while the menu is shown.
    rt::TraceCapture trace;
    // 100000 by 100000 is ten thousand million pixels, more than a 32-bit count can hold.
    start(R"(<item id="1" type="bitmap" width="100000" height="100000"/>
             <item id="2" type="preloader" width="100000" height="100000"/>)");
    // A bar's width follows the loaded fraction, so only a value of 1 asks for the full oversized
    // picture, and it takes a tick to build it.
    setPercent("1");
    GameSettings::tick();
    EXPECT_FALSE(item<ItemBitmap>(1)->bmd);
    EXPECT_EQ(item<ItemBitmap>(1)->display->numChildren(), 0);
    EXPECT_TRUE(trace.contains("Bitmap item 1"));
    EXPECT_FALSE(item<ItemPreloader>(2)->bar());
}

TEST_F(ItemKindsTest, TextTakesChildTextClassFamilyAndHover) {
    start(R"(<item id="1" type="text" x="10" y="20" width="200" height="50" styleClass="title"
                   text="attribute"><text><![CDATA[<b>child</b>]]></text></item>
             <item id="2" type="text" styleClass="plain" text="plain" label="mine"/>)",
          ".title { color: #ff0000; } .title:hover { cursor: pointer; } .plain { font-family: Other; }");
    // The first item has both a text attribute and a text child; the child wins and, with no label
    // given, also becomes the label. The second item's own label is kept.
    ItemText* t = item<ItemText>(1);
    ASSERT_TRUE(t && t->field);
    EXPECT_EQ(t->text, "<b>child</b>");
    EXPECT_EQ(t->label, "<b>child</b>");
    EXPECT_EQ(item<ItemText>(2)->label, "mine");
    // The field parses the markup, so its plain text has no tags, while the item keeps the source
    // string.
    EXPECT_EQ(t->field->text(), "child");
    EXPECT_EQ(t->field->width(), 200);
    // The inner field ignores the mouse, which leaves the item's display to receive it. The hand
    // cursor is switched on by the pointer cursor in the class's hover rule; the second item has
    // no such rule.
    EXPECT_FALSE(t->field->mouseEnabled());
    EXPECT_TRUE(t->display->buttonMode());
    EXPECT_FALSE(item<ItemText>(2)->display->buttonMode());

    // The class without a family now names "Timeless" in the sheet; one with a family keeps it.
    auto& sheet = *GameSettings::get().styleSheet;
    EXPECT_EQ(sheet.getStyle(".title")["fontFamily"], "Timeless");
    EXPECT_EQ(sheet.getStyle(".title")["color"], "#ff0000");
    EXPECT_EQ(sheet.getStyle(".plain")["fontFamily"], "Other");

    // Hovering swaps the class name in the field's markup to the hover variant, and leaving swaps
    // it back. The events go to the display because that is where the item listens.
    rt::MouseEvent over(rt::MouseEvent::MOUSE_OVER, true);
    t->display->dispatchEvent(over);
    EXPECT_NE(t->field->htmlText().find("title:hover"), std::string::npos) << t->field->htmlText();
    rt::MouseEvent out(rt::MouseEvent::MOUSE_OUT, true);
    t->display->dispatchEvent(out);
    EXPECT_EQ(t->field->htmlText().find("title:hover"), std::string::npos);

    // Moved by an action, put back at its definition position by the next initiation.
    t->display->setX(500);
    // Initiating with false keeps the existing items, so the pointer taken earlier stays valid and
    // only the position is reset.
    GameSettings::initiate(false);
    EXPECT_EQ(t->display->x(), 10);
    EXPECT_EQ(t->display->y(), 20);
}

TEST_F(ItemKindsTest, ImageCopiesOnceAndAnswersColours) {
    start(R"(<item id="1" type="image" src="pics/a.png" x="3"/>)");
    ItemImage* image = item<ItemImage>(1);
    // An image without a label gets one built from its id, its type and its source path.
    EXPECT_EQ(image->label, "!1 image pics/a.png");
    EXPECT_FALSE(image->alreadyUpdated);  // not in the library yet: retried at the next show
    EXPECT_EQ(image->getColor(0, 0), 0u);

    // A half-transparent fill shows whether pixels are copied or blended, and the single white
    // pixel shows that coordinates are not swapped or shifted.
    auto pic = picture(4, 2, 0x80123456);
    pic->setPixel32(1, 1, 0xFFFFFFFF);
    Library::setBitmapData("pics/a.png", pic);
    // Storing the picture does not alter an item already shown; the next show looks in the library
    // again and also takes over the picture's size.
    GameSettings::run();
    ASSERT_TRUE(image->alreadyUpdated);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->getColor(0, 0), 0x80123456u);  // copied, not blended
    EXPECT_EQ(image->getColor(1, 1), 0xFFFFFFFFu);
    // Valid columns are 0 to 3 for a width of 4. One step outside on either side answers 0 and
    // reads no pixel.
    EXPECT_EQ(image->getColor(-1, 0), 0u);
    EXPECT_EQ(image->getColor(4, 0), 0u);
    // Colours are asked for in picture coordinates, so stretching the display does not move the
    // white pixel away from (1, 1).
    image->display->setScaleX(3);
    EXPECT_EQ(image->getColor(1, 1), 0xFFFFFFFFu);

    // Fixed once made: a new library picture and another show change nothing.
    Library::setBitmapData("pics/a.png", picture(9, 9, 0xFF00FF00));
    GameSettings::run();
    EXPECT_EQ(image->getColor(0, 0), 0x80123456u);
    EXPECT_EQ(image->display->numChildren(), 1);
}

TEST_F(ItemKindsTest, PreloaderRectangleFollowsTheLoadedFraction) {
    start(R"(<item id="1" type="preloader" width="366" height="20" fillColor="0x99ffffff"/>
             <item id="2" type="preloader" width="-10" height="0"/>)");
    struct Case {
        const char* percent;
        int width;
    };
    // The width is the fraction times 366, held to at least one column: 0.5 gives 183, while 0.001
    // gives 0.366 and is raised to 1. Negative and unreadable values count as nothing loaded and
    // also end at 1.
    for (const Case& c : {Case{"0.5", 183}, Case{"0", 1}, Case{"1", 366}, Case{"-0.5", 1}, Case{"abc", 1},
                          Case{"0.001", 1}}) {
        SCOPED_TRACE(c.percent);
        setPercent(c.percent);
        GameSettings::tick();
        // The bar is fetched after every tick, because its size belongs to the percentage set just
        // before.
        auto bar = item<ItemPreloader>(1)->bar();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->width(), c.width);
        EXPECT_EQ(bar->height(), 20);
        // The fill keeps its alpha here without any transparent attribute, unlike a bitmap item.
        EXPECT_EQ(bar->getPixel32(0, 0), 0x99FFFFFFu);
        // A bar with a bad width and height is still a valid picture of one pixel.
        auto bad = item<ItemPreloader>(2)->bar();
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->width(), 1);
        EXPECT_EQ(bad->height(), 1);
    }
}

TEST_F(ItemKindsTest, PreloaderPicturesSplitAtTheLoadedColumn) {
    // The two pictures have different solid colours, so a single pixel tells which of them a
    // column came from.
    Library::setBitmapData("full.png", picture(400, 30, 0xFF00FF00));
    Library::setBitmapData("empty.png", picture(400, 30, 0xFF0000FF));
    start(R"(<item id="1" type="preloader" src="full.png" src2="empty.png" width="5" height="5"/>
             <item id="2" type="preloader" src="full.png" width="5" height="5"/>)");
    setPercent("0.25");
    GameSettings::tick();
    auto bar = item<ItemPreloader>(1)->bar();
    ASSERT_TRUE(bar);
    // The source picture's size overrides the width and height of 5 in the definition.
    EXPECT_EQ(bar->width(), 400);
    EXPECT_EQ(bar->height(), 30);
    // A quarter of 400 is 100, so columns 0 to 99 come from the full picture and 100 to 399 from
    // the empty one. These two checks sit on either side of the border.
    EXPECT_EQ(bar->getPixel32(99, 29), 0xFF00FF00u);
    EXPECT_EQ(bar->getPixel32(100, 0), 0xFF0000FFu);
    EXPECT_EQ(bar->getPixel32(399, 0), 0xFF0000FFu);
    // Without the empty picture the rest stays clear.
    EXPECT_EQ(item<ItemPreloader>(2)->bar()->getPixel32(100, 0), ItemPreloader::kClear);

    setPercent("0");
    GameSettings::tick();
    EXPECT_EQ(item<ItemPreloader>(1)->bar()->getPixel32(0, 0), 0xFF00FF00u);  // at least one column
    EXPECT_EQ(item<ItemPreloader>(1)->bar()->getPixel32(1, 0), 0xFF0000FFu);
}

// Clips for the walks: any FakeClip is a clip; a fresh instance copies its name.
class FakeClip : public rt::Sprite {};

// Replaces the engine's access to clips. A child that is no FakeClip yields null, which is how a
// walk tells clips from other children. The "copy of" prefix lets a test see whether an item shows
// a new instance or the library's own object.
class FakeClips : public ClipAccess {
public:
    rt::DisplayObjectContainer* asClip(rt::DisplayObject* o) const override { return dynamic_cast<FakeClip*>(o); }
    std::shared_ptr<rt::DisplayObject> freshInstance(rt::DisplayObjectContainer& clip) const override {
        auto copy = std::make_shared<FakeClip>();
        copy->setName("copy of " + clip.name());
        return copy;
    }
};

// The plain child sits in the middle of the list, so the position among all children differs from
// the position among clips alone from child 4 onwards.
std::shared_ptr<FakeClip> clipTree() {
    // root has 10 children: clips "c0".."c9" except child 3, a plain shape; c8 has clips "c8.0", "c8.1".
    auto root = std::make_shared<FakeClip>();
    root->setName("root");
    for (int i = 0; i < 10; ++i) {
        std::shared_ptr<rt::DisplayObject> child;
        if (i == 3)
            child = std::make_shared<rt::Sprite>();
        else
            child = std::make_shared<FakeClip>();
        child->setName("c" + std::to_string(i));
        root->addChild(child);
    }
    // The static cast is valid because child 8 was created as a FakeClip; only child 3 was not.
    auto c8 = std::static_pointer_cast<FakeClip>(root->getChildAt(8));
    for (int i = 0; i < 2; ++i) {
        auto g = std::make_shared<FakeClip>();
        g->setName("c8." + std::to_string(i));
        c8->addChild(g);
    }
    return root;
}

TEST_F(ItemKindsTest, ClipWalksByIndexAndName) {
    // The replacement has to be in place before start(), since the walk happens when the menu is
    // shown.
    EngineContext::current().clips = std::make_unique<FakeClips>();
    auto root = clipTree();
    Library::setSWF("buttons.swf", root);
    start(R"(<item id="1" type="movieClip" src="buttons.swf" instanceChildInfo="8,1" scaleX="1" scaleY="2"/>
             <item id="2" type="movieClip" src="buttons.swf" instanceChildInfo="3,8,0"/>
             <item id="3" type="movieClip" src="buttons.swf" instanceChildInfo="99"/>
             <item id="4" type="movieClip" src="buttons.swf" instanceChildInfo="-1"/>
             <item id="5" type="movieClip" src="buttons.swf" instanceChildInfo="unknown"/>
             <item id="6" type="movieClip" src="buttons.swf" instanceChildInfo="parent"/>
             <item id="7" type="movieClip" src="buttons.swf" instanceNameInfo="c8,nope,c8.0"/>
             <item id="8" type="movieClip" src="buttons.swf"/>)");
    struct Case {
        int id;
        const char* shown;  // name of the display's child, "" when nothing is shown
        bool clicks;
    };
    // Item 1 goes from the root to c8 and on to its child 1. Item 2 meets the plain child 3, stays
    // at the root, then follows 8 and 0. Indexes out of range, unreadable text and missing info
    // show nothing, while "parent" shows the root itself and not a copy. In item 7 the unknown
    // name is passed over and the walk goes on from c8.
    for (const Case& c : {Case{1, "copy of c8.1", true}, Case{2, "copy of c8.0", true}, Case{3, "", false},
                          Case{4, "", false}, Case{5, "", false}, Case{6, "root", true},
                          Case{7, "copy of c8.0", true}, Case{8, "", false}}) {
        SCOPED_TRACE(c.id);
        ItemMovieClip* clip = item<ItemMovieClip>(c.id);
        ASSERT_TRUE(clip);
        auto child = clip->display->getChildAt(0);
        // The display has no child when a walk fails, so a null first child is turned into an
        // empty name.
        EXPECT_EQ(child ? child->name() : "", c.shown);
        EXPECT_EQ(clip->display->hasEventListener(rt::MouseEvent::CLICK), c.clicks);
    }
    EXPECT_EQ(item<ItemMovieClip>(1)->display->scaleY(), 2);
    // A display object has one parent at a time, so showing c8 itself would have pulled it out of
    // the library's tree; copies leave the tree whole for other items.
    EXPECT_EQ(root->getChildAt(8)->parent(), root.get());  // the library's clip stays in place
    // A bad index is final: later shows do not try again.
    GameSettings::run();
    EXPECT_EQ(item<ItemMovieClip>(3)->display->numChildren(), 0);
}

TEST_F(ItemKindsTest, ClipAppearsOnceTheLibraryHoldsIt) {
    EngineContext::current().clips = std::make_unique<FakeClips>();
    // Raw bytes under the right name are not enough: the item needs the loaded clip tree stored by
    // setSWF().
    Library::setByteArray("buttons.swf", std::make_shared<rt::Bytes>(rt::Bytes{1, 2, 3}));
    start(R"(<item id="1" type="movieClip" src="buttons.swf" instanceChildInfo="0"/>)");
    ItemMovieClip* clip = item<ItemMovieClip>(1);
    EXPECT_FALSE(clip->mc);
    EXPECT_EQ(clip->display->scaleX(), 0);  // no scaleX attribute: drawn at scale 0

    Library::setSWF("buttons.swf", clipTree());
    // A source that was not there yet is tried again at each show, in contrast to a bad index,
    // which is given up for good.
    GameSettings::run();
    ASSERT_TRUE(clip->mc);
    EXPECT_EQ(clip->mc->name(), "copy of c0");
}

}  // namespace
}  // namespace lumora
