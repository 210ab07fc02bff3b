/*
 * Checks what the doll canvas holds after drawing, pixel by pixel, for stacking order, blending,
 * underlays, recoloured masks and copies of a doll. Each test sets a doll file and its pictures
 * first, then starts the plugin, then makes the display, and reads single pixels from its bitmap.
 * Changes made straight to the worn items or the underlay need a call to render(), while the
 * category methods redraw by themselves. Blended colours are compared with values from the exact
 * helpers instead of fixed numbers.
 */
#include "plugins/DurerArEdovur4/DollDisplay.h"
#include "tests/plugins/DurerArEdovur4/DressUpFixture.h"
#include "tests/plugins/DurerArEdovur4/PixelMath.h"

namespace lumora::dressup::testing {
namespace {

using RenderTest = DressUpTest;

TEST_F(RenderTest, FirstItemOfTheFileLiesOnTop) {
    useShippedDoll();
    startPlugin();
    MainGameDisplay* doll = makeDoll("1");
    // Pixel (0, 0) lies inside each item listed here, so its colour tells which of the worn items
    // was drawn last.
    struct Case {
        std::set<int> worn;
        uint32_t atOrigin;
    } cases[] = {
        {{2, 9, 14, 15, 30, 35, 36}, itemColor(2)},  // the face over everything
        {{9, 14, 15, 30, 35, 36}, itemColor(9)},
        {{14, 15, 30}, itemColor(14)},  // item 14, a bottom, lies above the worn top
        {{15, 22, 30}, itemColor(15)},  // any other bottom lies under it
        {{35, 36}, itemColor(35)},      // body over the background
        {{}, MainGameDisplay::kFill},
    };
    for (const auto& c : cases) {
        // The same display serves all rows, so each row replaces the worn set of the row before.
        wear(*doll, c.worn);
        doll->render();
        EXPECT_EQ(doll->bmd->getPixel32(0, 0), c.atOrigin);
        EXPECT_EQ(doll->bmd->getPixel32(5, 5), MainGameDisplay::kFill) << "outside every 4 x 4 item";
    }
    wear(*doll, {36});
    doll->render();
    // Only pictures of worn items are built: one drawn before and taken off has let go of its
    // picture, one never worn has none.
    EXPECT_TRUE(doll->itemsInOrder[36]->cachedBMD);
    EXPECT_FALSE(doll->itemsInOrder[2]->cachedBMD);
    EXPECT_FALSE(doll->itemsInOrder[0]->cachedBMD);
    EXPECT_FALSE(doll->itemsInOrder[37]->cachedBMD);
    // Taking the item off redraws without a render() call and also lets go of its picture.
    doll->removeItemInCategory(6);
    EXPECT_EQ(doll->bmd->getPixel32(0, 0), MainGameDisplay::kFill);
    EXPECT_FALSE(doll->itemsInOrder[36]->cachedBMD);
}

TEST_F(RenderTest, TransparentItemsBlendOverTheCanvasAndAnUnderlayHidesBackgroundCategories) {
    // Category 7 is used by an item but not declared, so that item does not count as background
    // and stays when an underlay is set.
    setDollFile(R"(<xml><doll id="3">
        <category id="0"/><category id="1" background="true"/>
        <dollItem categoryId="0" bitmap="half" width="2" height="1" on="true"/>
        <dollItem categoryId="1" bitmap="back" width="2" height="1" on="true"/>
        <dollItem categoryId="7" bitmap="free" width="2" height="2" on="true"/>
      </doll></xml>)");
    // The picture is 1 x 1 while its item is 2 x 1, so pixel (1, 0) shows what lies below it.
    Library::setBitmapData("half", rt::BitmapData::create(1, 1, true, 0x80FFFFFF));
    Library::setBitmapData("back", rt::BitmapData::create(2, 1, false, 0xFF0000FF));
    Library::setBitmapData("free", rt::BitmapData::create(2, 2, true, 0x40FF0000));
    startPlugin();
    // The canvas is one column wider than the widest item, which leaves column 2 for the bare fill
    // or the underlay.
    MainGameDisplay* doll = makeDoll("3", 100, 3, 2);

    doll->render();
    // Drawn from the last item up: "free", then the opaque "back" over it, then "half" on top.
    EXPECT_EQ(doll->bmd->getPixel32(0, 0), overOpaque(0xFF0000FF, 0x80FFFFFF));
    EXPECT_EQ(doll->bmd->getPixel32(1, 0), 0xFF0000FFu) << "the 1 x 1 picture leaves the rest of its item clear";
    EXPECT_EQ(doll->bmd->getPixel32(0, 1), overOpaque(MainGameDisplay::kFill, 0x40FF0000));
    EXPECT_EQ(doll->bmd->getPixel32(2, 0), MainGameDisplay::kFill);

    // One pixel of the underlay is half transparent, to show that it is blended onto the fill and
    // does not replace it.
    auto underlay = rt::BitmapData::create(3, 2, true, 0xFF00FF00);
    underlay->setPixel32(2, 1, 0x8000FF00);
    doll->sceneMakerBMD = underlay;
    doll->render();
    // With the background left out, "free" lies directly on the underlay: red 64 and green 191, so
    // 0xFF40BF00.
    const uint32_t withUnderlay = overOpaque(0xFF00FF00, 0x40FF0000);
    EXPECT_EQ(doll->bmd->getPixel32(1, 0), withUnderlay) << "the background item is left out";
    EXPECT_EQ(doll->bmd->getPixel32(0, 0), overOpaque(withUnderlay, 0x80FFFFFF));
    EXPECT_EQ(doll->bmd->getPixel32(2, 1), overOpaque(MainGameDisplay::kFill, 0x8000FF00));
}

TEST_F(RenderTest, UnderlayLeavesTheShippedBackgroundsBecauseNoCategoryIsMarked) {
    useShippedDoll();
    startPlugin();
    MainGameDisplay* doll = makeDoll("1");
    auto underlay = rt::BitmapData::create(8, 8, false, 0xFF00FF00);
    doll->sceneMakerBMD = underlay;
    // Item 36 is a background of the shipped doll, but what leaves an item out is the mark on its
    // category, not its place in the stack.
    wear(*doll, {36});
    doll->render();
    EXPECT_EQ(doll->bmd->getPixel32(0, 0), itemColor(36)) << "the background item still covers the underlay";
    EXPECT_EQ(doll->bmd->getPixel32(6, 6), 0xFF00FF00u) << "the underlay shows where no item lies";
}

TEST_F(RenderTest, ChangeColourRebuildsOnlyTheWornMaskItemsColourZero) {
    setDollFile(R"(<xml><doll id="4">
        <category id="0"/>
        <dollItem categoryId="0" mask="true" bitmap="strip" width="1" height="1" maskCount="2" maskColors="0x0000FF;0x00FF00" on="true"/>
        <dollItem categoryId="0" mask="true" bitmap="strip" width="1" height="1" maskCount="1" maskColors="0x0000FF" on="true"/>
      </doll></xml>)");
    // The strip is three item widths long: column 0 stays clear, and each further column holds the
    // strength of one colour in its lowest byte.
    auto strip = rt::BitmapData::create(3, 1, true, 0);
    strip->setPixel32(1, 0, 0x000000FF);  // colour 0 shows fully
    strip->setPixel32(2, 0, 0x00000080);  // colour 1 half over it
    Library::setBitmapData("strip", strip);
    startPlugin();
    MainGameDisplay* doll = makeDoll("4", 100, 1, 1);
    doll->render();
    // Half green over full blue gives green 128 and blue 127. Item 0 is opaque here and covers
    // item 1.
    EXPECT_EQ(doll->bmd->getPixel32(0, 0), over(0xFF0000FF, 0x8000FF00));

    // Both items are in category 0 and marked as on, yet only entry 0 of the first item's list is
    // replaced. The pixel could not show a change to the hidden second item, so the lists are
    // compared too.
    doll->changeColorOfCurrentItemCategory(0, "0xFF0000");
    EXPECT_EQ(doll->itemsInOrder[0]->bitmapMask->colors, (std::vector<std::string>{"0xFF0000", "0x00FF00"}));
    EXPECT_EQ(doll->itemsInOrder[1]->bitmapMask->colors, (std::vector<std::string>{"0x0000FF"}));
    EXPECT_EQ(doll->bmd->getPixel32(0, 0), over(0xFFFF0000, 0x8000FF00)) << "recoloured and redrawn at once";
}

TEST_F(RenderTest, DollDisplayCopiesTheDollWhenUpdatedOnly) {
    useShippedDoll();
    startPlugin();
    MainGameDisplay* doll = makeDoll("1");
    // The copy is wider and lower than the doll's 8 x 8 canvas, so column 9 has no source pixel.
    // The second display names a doll that does not exist.
    auto* copy = Variables::make<DollDisplay>(
        element(R"(<item id="200" type="plugin-sorrelbyDurerArEdovur4-dollDisplay" width="10" height="3" dollId="1"/>)"));
    auto* lost = Variables::make<DollDisplay>(
        element(R"(<item id="201" type="plugin-sorrelbyDurerArEdovur4-dollDisplay" width="2" height="2" dollId="9"/>)"));
    EXPECT_EQ(copy->bmd->getPixel32(0, 0), DollDisplay::kFill);

    doll->nextItemInCategory(0);
    copy->update();
    EXPECT_EQ(copy->bmd->getPixel32(0, 0), itemColor(3));
    EXPECT_EQ(copy->bmd->getPixel32(9, 2), DollDisplay::kFill) << "beyond the 8 x 8 doll canvas";
    // The doll moves on from face 3, but the copy keeps the pixels of its last update.
    doll->nextItemInCategory(0);
    EXPECT_EQ(copy->bmd->getPixel32(0, 0), itemColor(3)) << "no update, no change";

    lost->update();
    EXPECT_EQ(lost->bmd->getPixel32(0, 0), DollDisplay::kFill);
}

TEST_F(RenderTest, DisplaysWithoutASizeHaveNoCanvasAndDoNotFail) {
    useShippedDoll();
    startPlugin();
    // Width 0 with a valid height is enough to leave the display without a bitmap. Dressing must
    // still change the worn items, so methods that redraw have to cope with a null canvas.
    MainGameDisplay* doll = makeDoll("1", 100, 0, 8);
    EXPECT_EQ(doll->bmd, nullptr);
    doll->nextItemInCategory(0);
    EXPECT_EQ(wornItems(*doll).count(3), 1u);
}

}  // namespace
}  // namespace lumora::dressup::testing
