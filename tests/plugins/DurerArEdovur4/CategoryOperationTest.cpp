/*
 * Runs the next, previous, random, remove and change-colour calls of a doll display from a table
 * and checks two results per row: which items are worn and whether the picture was drawn again.
 * The redraw is read from the version counter of the display's bitmap, apart from the worn set,
 * because removing from an empty category redraws while changing nothing. Items are named by their
 * index in file order, not by their place in a category. Draws come from a scripted random source
 * handed over before the operation, and a second test uses it to walk through the draws of a
 * seven-item category.
 */
#include "runtime/core/Random.h"
#include "tests/plugins/DurerArEdovur4/DressUpFixture.h"

namespace lumora::dressup::testing {
namespace {

enum class Op { Next, Previous, Random, Remove, Color };

// The worn sets cover the whole doll, so a row also proves that items of other categories stay as
// they were: next in category 0 turns {2, 36} into {3, 36}.
struct Case {
    const char* name;
    std::set<int> wornBefore;
    Op op;
    int category;
    std::set<int> wornAfter;
    bool redraws;
    std::vector<double> random = {};
};

// A doll beside the shipped one: category 0 with two items, 1 with one, 2 with none, and an
// item (index 3) of a category that has no element.
const char* kSmallDoll = R"(<doll id="2">
    <category id="0"/><category id="1"/><category id="2"/>
    <dollItem categoryId="0" width="1" height="1"/><dollItem categoryId="0" width="1" height="1"/>
    <dollItem categoryId="1" width="1" height="1"/><dollItem categoryId="9" width="1" height="1"/>
  </doll>)";

// The first half of the parameter is the doll id: 1 for the shipped shape, 2 for the small doll.
class CategoryOperationTest : public DressUpTest, public ::testing::WithParamInterface<std::pair<int, Case>> {};

TEST_P(CategoryOperationTest, ChangesWornItemsAndRedraws) {
    std::string file = shippedDollFile();
    // The small doll has to go inside the root element, so it is inserted before the last closing
    // tag. The file must be in place before makeDoll, since the display takes its items from it
    // while being made.
    file.insert(file.rfind("</xml>"), kSmallDoll);
    setDollFile(file);
    startPlugin();
    const auto& [dollId, c] = GetParam();
    MainGameDisplay* doll = makeDoll(std::to_string(dollId));
    // The source is a local whose address is handed over, so it must stay alive while the
    // operation draws. Rows without numbers draw 0.0.
    rt::SequenceRandom random(c.random.empty() ? std::vector<double>{0.0} : c.random);
    DollServices::setRandom(&random);

    wear(*doll, c.wornBefore);
    // Taken after wear(), which writes the flags directly, so that a later difference can only
    // come from the operation.
    const uint64_t version = doll->bmd->version();
    switch (c.op) {
        case Op::Next: doll->nextItemInCategory(c.category); break;
        case Op::Previous: doll->previousItemInCategory(c.category); break;
        case Op::Random: doll->randomItemInCategory(c.category); break;
        case Op::Remove: doll->removeItemInCategory(c.category); break;
        case Op::Color: doll->changeColorOfCurrentItemCategory(c.category, "0xFFFFFF"); break;
    }
    EXPECT_EQ(wornItems(*doll), c.wornAfter);
    EXPECT_EQ(doll->bmd->version() != version, c.redraws);
}

// A draw r picks index floor(r * n) among the n items of the category. With item 2 of seven worn,
// 2.5 / 7 gives 2 and is drawn again, then 0.99 gives 6. With item 0 of two worn, 0.0 and 0.2 both
// give 0 and 0.7 gives 1.
const std::pair<int, Case> kCases[] = {
    {1, {"next", {2, 36}, Op::Next, 0, {3, 36}, true}},
    {1, {"previous", {2}, Op::Previous, 0, {1}, true}},
    {1, {"next wraps to the first", {6}, Op::Next, 0, {0}, true}},
    {1, {"previous wraps to the last", {0}, Op::Previous, 0, {6}, true}},
    {1, {"next with nothing worn wears the first", {}, Op::Next, 0, {0}, true}},
    {1, {"previous with nothing worn wears the last", {}, Op::Previous, 0, {6}, true}},
    {1, {"next from item 14 wears item 22", {14}, Op::Next, 3, {22}, true}},
    {1, {"previous from item 14 wears the category's last", {14}, Op::Previous, 3, {27}, true}},
    {1, {"next with two worn moves only the first", {1, 4}, Op::Next, 0, {2, 4}, true}},
    {1, {"remove turns every worn item off", {1, 4, 9}, Op::Remove, 0, {9}, true}},
    {1, {"remove backgrounds", {36}, Op::Remove, 6, {}, true}},
    {1, {"random never repeats the worn item", {2}, Op::Random, 0, {6}, true, {2.5 / 7, 0.99}}},
    {1, {"random with nothing worn", {}, Op::Random, 0, {3}, true, {3.2 / 7}}},
    {1, {"change colour without a mask only redraws", {2}, Op::Color, 0, {2}, true}},
    {1, {"change colour with nothing worn only redraws", {}, Op::Color, 0, {}, true}},
    {1, {"category id outside the table", {2}, Op::Next, 1000, {2}, false}},
    {1, {"negative category id", {2}, Op::Remove, -1, {2}, false}},
    {1, {"category slot without a category", {2}, Op::Color, 7, {2}, false}},
    {2, {"random on two items with item 0 worn", {0}, Op::Random, 0, {1}, true, {0.0, 0.2, 0.7}}},
    {2, {"random on one worn item leaves it bare", {2}, Op::Random, 1, {}, true}},
    {2, {"random on one bare item brings it back", {}, Op::Random, 1, {2}, true}},
    {2, {"next on a one-item category", {2}, Op::Next, 1, {2}, true}},
    {2, {"empty category: next does not redraw", {0}, Op::Next, 2, {0}, false}},
    {2, {"empty category: random does not redraw", {0}, Op::Random, 2, {0}, false}},
    {2, {"empty category: remove redraws", {0}, Op::Remove, 2, {0}, true}},
    {2, {"empty category: change colour redraws", {0}, Op::Color, 2, {0}, true}},
    {2, {"an item without category element is out of reach", {3}, Op::Remove, 9, {3}, false}},
};

INSTANTIATE_TEST_SUITE_P(Operations, CategoryOperationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.second.name;
                             // Test names may hold only letters, digits and underscores, and must
                             // stay distinct after the change. The cast keeps a negative char from
                             // reaching isalnum, which is undefined.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

using RandomItemTest = DressUpTest;

TEST_F(RandomItemTest, EveryOtherItemCanComeUpTheLastOneIncluded) {
    useShippedDoll();
    startPlugin();
    MainGameDisplay* doll = makeDoll("1");
    std::set<int> seen;
    for (int i = 0; i < 7; ++i) {
        // The middle of each seventh keeps rounding away from the borders: i = 6 draws 6.5 / 7,
        // which is index 6.
        rt::SequenceRandom random({(i + 0.5) / 7});
        DollServices::setRandom(&random);
        wear(*doll, {3});
        doll->randomItemInCategory(0);
        auto worn = wornItems(*doll);
        if (i == 3) {
            // The draw hit the worn item; the stuck source keeps hitting it, and after many
            // draws the next item is taken rather than hanging.
            EXPECT_EQ(worn, (std::set<int>{4}));
            // Left out of the set, so that item 4 counts only if its own draw at i = 4 brings it
            // up.
            continue;
        }
        ASSERT_EQ(worn.size(), 1u);
        seen.insert(*worn.begin());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 4, 5, 6}));
}

}  // namespace
}  // namespace lumora::dressup::testing
