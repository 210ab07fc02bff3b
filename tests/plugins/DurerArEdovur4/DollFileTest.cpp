/*
 * Checks how a display binds to a doll element of the XML doll file and how the doll registry
 * answers for it. Binding happens while the display is made, so the tests put the file in the
 * library, start the plug-in and only then make displays. The element is matched by the text of
 * its id, while the registry is keyed by the id as a number, so two different elements can compete
 * for one entry. Items and worn flags belong to the display, and the registry is shared state that
 * an engine reset empties.
 */
#include "plugins/DurerArEdovur4/DollSystem.h"
#include "tests/plugins/DurerArEdovur4/DressUpFixture.h"

namespace lumora::dressup::testing {
namespace {

using DollFileTest = DressUpTest;

TEST_F(DollFileTest, ShippedShapeReadsCategoriesItemsAndMembership) {
    useShippedDoll();
    startPlugin();
    MainGameDisplay* doll = makeDoll("1");

    EXPECT_EQ(doll->dollId, 1);
    // The shipped doll has no saveHandle attribute, so the handle falls back to its id.
    EXPECT_EQ(doll->saveHandle, "1");
    EXPECT_EQ(doll->label, "maindoll");
    EXPECT_EQ(DollSystem::getDoll(1), doll);
    ASSERT_EQ(doll->itemsInOrder.size(), 40u);
    // Members per category id 0 to 6; they add up to the 40 items.
    const size_t counts[] = {7, 7, 7, 7, 7, 1, 4};
    for (int c = 0; c < 7; ++c) {
        ASSERT_NE(doll->getCategory(c), nullptr) << c;
        EXPECT_EQ(doll->getCategory(c)->itemsInOrder.size(), counts[c]) << c;
        EXPECT_FALSE(doll->getCategory(c)->background);
    }
    // Item 14 stands among the tops in the file but belongs to the bottoms, and is their first.
    EXPECT_EQ(doll->getCategory(3)->itemsInOrder.front(), doll->itemsInOrder[14]);
    // Membership follows categoryId and keeps file order: category 3 holds 14, then 22 to 27,
    // because 15 to 21 belong to category 2.
    EXPECT_EQ(doll->getCategory(3)->itemsInOrder[1], doll->itemsInOrder[22]);
    EXPECT_EQ(doll->getCategory(2)->itemsInOrder.front(), doll->itemsInOrder[15]);
    EXPECT_EQ(wornItems(*doll), (std::set<int>{2, 9, 14, 15, 30, 35, 36}));
    EXPECT_EQ(doll->getCategory(7), nullptr);
}

TEST_F(DollFileTest, DollIdsMatchAsTextAndTheLastMatchWins) {
    setDollFile(R"(<xml>
        <doll id="01" saveHandle="first"><category id="0"/><dollItem categoryId="0"/></doll>
        <doll id="1" label="late"><category id="0"/><dollItem/><dollItem/></doll>
        <doll><dollItem/></doll>
        <doll id="7" saveHandle="shared"/>
      </xml>)");
    startPlugin();

    // The second argument is the item id of the display itself and has no part in choosing the
    // doll.
    MainGameDisplay* one = makeDoll("1", 1);
    EXPECT_EQ(one->itemsInOrder.size(), 2u) << "\"01\" is not \"1\"; the later doll \"1\" wins";
    EXPECT_EQ(one->label, "late");
    MainGameDisplay* zeroOne = makeDoll("01", 2);
    // As a number "01" is 1 too, so this display takes registry entry 1 from the one before,
    // though the two were read from different elements.
    EXPECT_EQ(zeroOne->dollId, 1);
    EXPECT_EQ(zeroOne->saveHandle, "first");
    EXPECT_EQ(DollSystem::getDoll(1), zeroOne) << "the display made last takes the entry";

    // A display without dollId binds only to the doll without an id: doll id 0, empty handle.
    MainGameDisplay* noId = Variables::make<MainGameDisplay>(
        element(R"(<item id="3" type="plugin-sorrelbyDurerArEdovur4-mainGameDisplay" width="4" height="4"/>)"));
    EXPECT_EQ(noId->dollId, 0);
    EXPECT_EQ(noId->saveHandle, "");
    EXPECT_EQ(noId->itemsInOrder.size(), 1u);

    MainGameDisplay* unbound = makeDoll("nothing", 4);
    EXPECT_EQ(unbound->dollId, -1);
    EXPECT_TRUE(unbound->itemsInOrder.empty());

    EXPECT_EQ(DollSystem::getDoll(5), nullptr) << "a gap";
    EXPECT_EQ(DollSystem::getDoll(1000), nullptr) << "beyond the registry";
    EXPECT_EQ(DollSystem::getDollSpecial(3), -1);
}

TEST_F(DollFileTest, CategoryAndDollIdsOutsideTheirRangesAreLeftOut) {
    setDollFile(R"(<xml>
        <doll id="2">
          <dollItem categoryId="4"/>
          <category id="4" background="false"/>
          <category id="4" background="true"/>
          <category id="1000"/><category id="-1"/><category id="999"/>
          <dollItem categoryId="4"/><dollItem categoryId="1000"/><dollItem categoryId="-1"/>
          <dollItem categoryId="999"/><dollItem categoryId="12"/>
        </doll>
        <doll id="-3"><category id="0"/><dollItem/></doll>
      </xml>)");
    startPlugin();
    MainGameDisplay* doll = makeDoll("2");

    // Items keep their place in the list even when their category is out of range or has no
    // element: two of category 4 and one each of 1000, -1, 999 and 12.
    ASSERT_EQ(doll->itemsInOrder.size(), 6u);
    ASSERT_NE(doll->getCategory(4), nullptr);
    EXPECT_TRUE(doll->getCategory(4)->background) << "the later category of an id replaces the earlier";
    EXPECT_EQ(doll->getCategory(4)->itemsInOrder.size(), 2u) << "items before their category element count too";
    EXPECT_EQ(doll->getCategory(999)->itemsInOrder.size(), 1u);
    // Usable ids run from 0 to 999. Id 12 is in range but has no category element. The last value
    // is the smallest int, written as a subtraction because 2147483648 does not fit in an int.
    for (int id : {1000, -1, 12, 5000, -2147483647 - 1}) EXPECT_EQ(doll->getCategory(id), nullptr) << id;

    MainGameDisplay* negative = makeDoll("-3", 101);
    EXPECT_EQ(negative->itemsInOrder.size(), 1u) << "the doll is read for its own display";
    EXPECT_EQ(DollSystem::getDoll(-3), nullptr) << "but a negative id is never registered";
}

TEST_F(DollFileTest, TwoDisplaysOfOneDollKeepTheirOwnItemsAndWornState) {
    useShippedDoll();
    startPlugin();
    MainGameDisplay* first = makeDoll("1", 100);
    MainGameDisplay* second = makeDoll("1", 101);
    EXPECT_EQ(DollSystem::getDoll(1), second) << "the display made last takes the entry";
    ASSERT_EQ(second->itemsInOrder.size(), first->itemsInOrder.size());
    EXPECT_NE(second->itemsInOrder[2], first->itemsInOrder[2]) << "items are read anew for each display";
    EXPECT_NE(second->getCategory(0), first->getCategory(0));

    first->nextItemInCategory(0);
    EXPECT_EQ(wornItems(*first).count(3), 1u);
    EXPECT_EQ(wornItems(*second), (std::set<int>{2, 9, 14, 15, 30, 35, 36})) << "the other display is not dressed";
    first->render();
    second->render();
    // Both displays also wear item 36, and every picture covers this pixel, so the lowest worn
    // index is the one on top: item 3 here (0xFF040C14), item 2 in the other display (0xFF03090F).
    EXPECT_EQ(first->bmd->getPixel32(0, 0), itemColor(3));
    EXPECT_EQ(second->bmd->getPixel32(0, 0), itemColor(2));
}

TEST_F(DollFileTest, WithoutDollFileDisplaysStayUnboundAndThePluginHasNoDocument) {
    dressup::Setup* plugin = startPlugin();
    EXPECT_EQ(plugin->xml, nullptr);
    MainGameDisplay* doll = makeDoll("1");
    EXPECT_EQ(doll->dollId, -1);
    EXPECT_EQ(DollSystem::getDoll(1), nullptr);
    doll->render();
    // An unbound display can still be rendered and shows just its fill colour.
    EXPECT_EQ(doll->bmd->getPixel32(3, 3), MainGameDisplay::kFill);
}

TEST_F(DollFileTest, ResettingTheEngineEmptiesTheRegistry) {
    useShippedDoll();
    startPlugin();
    makeDoll("1");
    ASSERT_NE(DollSystem::getDoll(1), nullptr);
    EngineContext::reset();
    // The registry is reached through static calls, so an entry that outlived the reset would leak
    // into the next test.
    EXPECT_EQ(DollSystem::getDoll(1), nullptr);
}

}  // namespace
}  // namespace lumora::dressup::testing
