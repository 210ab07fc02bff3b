// The doll file and the doll pictures agree: every item names a generated picture of its size,
// the layers share one canvas at one place, and each kind of clothing covers the body where
// it should.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/art/GameAssets.h"
#include "tools/art/DollGeometry.h"

namespace {

namespace geo = art::doll;
using wobtest::loadPicture;
using wobtest::readAsset;

// One dollItem element of the file. The index counts dollItem elements from 0 in file order,
// leaving out the category elements between them.
struct Item {
    int index;
    int category;
    double x, y, width, height;
    bool on;
    std::string bitmap;
};

class DollFile : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string text = readAsset("plugins/sorrelbyDurerArEdovur4/plugin-data.xml");
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // parsed file.
        ASSERT_TRUE(doc.load_string(text.c_str())) << "the doll file does not parse";
        doll = doc.document_element().child("doll");
        ASSERT_TRUE(doll);
        // A missing categoryId becomes -1, which puts the item in no category, and a missing
        // number reads as 0. Only the exact text "true" counts as on.
        for (pugi::xml_node n : doll.children("dollItem"))
            items.push_back({static_cast<int>(items.size()), n.attribute("categoryId").as_int(-1),
                             n.attribute("x").as_double(), n.attribute("y").as_double(),
                             n.attribute("width").as_double(), n.attribute("height").as_double(),
                             std::string(n.attribute("on").value()) == "true", n.attribute("bitmap").value()});
    }
    // Returns the items in file order. The pointers stay valid because the list does not change
    // after SetUp.
    std::vector<const Item*> inCategory(int c) const {
        std::vector<const Item*> out;
        for (const Item& i : items)
            if (i.category == c) out.push_back(&i);
        return out;
    }
    pugi::xml_document doc;
    pugi::xml_node doll;
    std::vector<Item> items;
};

TEST_F(DollFile, HasOneDollOfSevenCategoriesAndFortyItems) {
    EXPECT_STREQ(doc.document_element().name(), "xml");
    EXPECT_STREQ(doll.attribute("id").value(), "1");
    EXPECT_STREQ(doll.attribute("label").value(), "maindoll");
    // Checks that the attribute is absent, not that its value is false.
    EXPECT_FALSE(doll.attribute("saveHandle"));
    // A category's id is its place in this list, and the other tests use these numbers: 0 for
    // faces, 5 for the body, 6 for backgrounds.
    const char* labels[] = {"FACE", "HAIR", "TOP", "BOTTOM", "SHOES", "BODY", "BACKGROUNDS"};
    int c = 0;
    for (pugi::xml_node cat : doll.children("category")) {
        // Stops at an eighth category before labels[7] would be read past the end.
        ASSERT_LT(c, 7);
        EXPECT_EQ(cat.attribute("id").as_int(-1), c);
        EXPECT_STREQ(cat.attribute("label").value(), labels[c]);
        EXPECT_STRNE(cat.attribute("background").value(), "true");
        ++c;
    }
    EXPECT_EQ(c, 7);
    ASSERT_EQ(items.size(), 40u);
    // Five categories of 7, one body and 4 backgrounds make the 40 items: 35 + 1 + 4.
    const size_t counts[] = {7, 7, 7, 7, 7, 1, 4};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(labels[k]);
        const auto members = inCategory(k);
        EXPECT_EQ(members.size(), counts[k]);
        int worn = 0;
        for (const Item* i : members) worn += i->on;
        // Exactly one piece of each category is on, so the doll starts complete and with no two
        // pieces of a kind.
        EXPECT_EQ(worn, 1);
    }
}

TEST_F(DollFile, TheDungareesAreListedFirstAmongTheTops) {
    ASSERT_EQ(items.size(), 40u);
    // Item 14 belongs to the bottoms but lies above every top, so its bib covers the shirt.
    EXPECT_EQ(items[14].category, 3);
    EXPECT_EQ(items[14].bitmap, "assets/maindoll/BOTTOM/Layer20_bot 2 TOP.png");
    EXPECT_EQ(inCategory(3).front()->index, 14);
    // The next bottom comes only at 22, which leaves places 15 to 21 between them, seven in all,
    // as many as there are tops.
    EXPECT_EQ(inCategory(3)[1]->index, 22);
    // The file's element just before item 14 is the TOP category.
    pugi::xml_node prev = doll.find_child_by_attribute("dollItem", "id", "14").previous_sibling();
    EXPECT_STREQ(prev.name(), "category");
    EXPECT_STREQ(prev.attribute("label").value(), "TOP");
}

TEST_F(DollFile, EveryItemNamesAPictureOfItsSizeAtTheLayerPlace) {
    for (const Item& i : items) {
        SCOPED_TRACE(i.bitmap);
        auto picture = loadPicture(i.bitmap);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), i.width);
        EXPECT_EQ(picture->height(), i.height);
        // Backgrounds fill the whole stage from its corner, while the other layers share the
        // smaller canvas checked below.
        if (i.category == 6) {
            EXPECT_EQ(i.x, 0);
            EXPECT_EQ(i.y, 0);
            EXPECT_EQ(i.width, geo::kStageWidth);
            EXPECT_EQ(i.height, geo::kStageHeight);
        } else {
            // One shared canvas for every doll layer keeps any mix of them lined up.
            EXPECT_EQ(i.x, geo::kStageX);
            EXPECT_EQ(i.y, geo::kStageY);
            EXPECT_EQ(i.width, geo::kLayerWidth);
            EXPECT_EQ(i.height, geo::kLayerHeight);
            EXPECT_LE(i.x + i.width, geo::kStageWidth);
            EXPECT_LE(i.y + i.height, geo::kStageHeight);
        }
    }
}

// Reads the alpha in the top byte of the pixel. Fractions are cut off, so a spot at 99.7 tests
// pixel 99, and 250 out of 255 is enough to count as solid.
bool solidAt(const rt::BitmapData& p, geo::Spot s) {
    return (p.getPixel32(static_cast<int>(s.x), static_cast<int>(s.y)) >> 24) >= 250;
}

// Points that every piece of one category must cover, in pixels of the layer's own canvas and not
// of the stage.
struct Coverage {
    int category;
    std::vector<geo::Spot> spots;
};

// Faces and backgrounds have no row here. The body's row repeats the points of all the clothing
// rows and adds the head's centre, so a point added for clothing belongs there too.
TEST_F(DollFile, EachKindOfLayerCoversItsAnchors) {
    // Every piece of a category must cover these points, and the body must be there under them.
    const std::vector<Coverage> table = {
        {1, {geo::kHairTop}},
        {2, {geo::kChest}},
        {3, {geo::kHip}},
        {4, {geo::kLeftFoot, geo::kRightFoot}},
        {5, {geo::kHairTop, geo::kChest, geo::kHip, geo::kLeftFoot, geo::kRightFoot, geo::kHeadCenter}},
    };
    for (const Coverage& c : table)
        for (const Item* i : inCategory(c.category)) {
            SCOPED_TRACE(i->bitmap);
            auto picture = loadPicture(i->bitmap);
            ASSERT_NE(picture, nullptr);
            for (geo::Spot s : c.spots) EXPECT_TRUE(solidAt(*picture, s)) << "at " << s.x << "," << s.y;
        }
}

TEST_F(DollFile, FacesStayOnTheHeadAndHairLeavesTheEyesFree) {
    // The eyes are taken to lie 26 pixels to either side of the head's centre and 2 below it, so
    // 52 apart.
    const geo::Spot leftEye{geo::kHeadCenter.x - 26, geo::kHeadCenter.y + 2};
    const geo::Spot rightEye{geo::kHeadCenter.x + 26, geo::kHeadCenter.y + 2};
    for (const Item* i : inCategory(0)) {
        SCOPED_TRACE(i->bitmap);
        auto face = loadPicture(i->bitmap);
        ASSERT_NE(face, nullptr);
        int outside = 0, inside = 0;
        for (int y = 0; y < face->height(); ++y)
            for (int x = 0; x < face->width(); ++x) {
                // Any alpha above zero counts as drawn, so a single faint pixel beyond the head's
                // radius fails the test.
                if ((face->getPixel32(x, y) >> 24) == 0) continue;
                const double d = std::hypot(x - geo::kHeadCenter.x, y - geo::kHeadCenter.y);
                (d <= geo::kHeadRadius ? inside : outside) += 1;
            }
        EXPECT_EQ(outside, 0);
        // Without this an empty picture would pass, having nothing outside the head.
        EXPECT_GT(inside, 500);
    }
    for (const Item* i : inCategory(1)) {
        SCOPED_TRACE(i->bitmap);
        auto hair = loadPicture(i->bitmap);
        ASSERT_NE(hair, nullptr);
        // The third point lies 40 pixels below the head's centre. Alpha must be exactly 0 at all
        // three, so even a soft edge of hair fails.
        for (geo::Spot s : {leftEye, rightEye, geo::Spot{geo::kHeadCenter.x, geo::kHeadCenter.y + 40}})
            EXPECT_EQ(hair->getPixel32(static_cast<int>(s.x), static_cast<int>(s.y)) >> 24, 0u)
                << "hair over the face at " << s.x << "," << s.y;
    }
}

TEST_F(DollFile, LayersStayOffTheCanvasEdges) {
    // A layer touching its picture's edge was cut off when drawn.
    for (const Item& i : items) {
        // Backgrounds are as large as the stage and may reach their edges.
        if (i.category == 6) continue;
        SCOPED_TRACE(i.bitmap);
        auto p = loadPicture(i.bitmap);
        ASSERT_NE(p, nullptr);
        int edge = 0;
        // Adds up the alpha along all four edges. Alpha is never negative, so the sum is 0 only
        // when every edge pixel is clear; counting the corners twice does not change that.
        for (int x = 0; x < p->width(); ++x) edge += (p->getPixel32(x, 0) >> 24) + (p->getPixel32(x, p->height() - 1) >> 24);
        for (int y = 0; y < p->height(); ++y) edge += (p->getPixel32(0, y) >> 24) + (p->getPixel32(p->width() - 1, y) >> 24);
        EXPECT_EQ(edge, 0);
    }
}

}  // namespace
