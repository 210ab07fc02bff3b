/*
 * Checks how one doll item turns its attributes into a picture and copies it onto a target. The
 * first draw builds the picture from a clip part, a mask strip or a plain library bitmap and keeps
 * it in cachedBMD; later draws copy from there until letGoOfPicture drops it. Drawing with a null
 * target only builds the picture, which lets tests look at it alone. Art that is named but cannot
 * be found gives a red placeholder, except for a mask, and an item without art or a usable size
 * gives no picture at all. The library must be filled before the first draw.
 */
#include "plugins/DurerArEdovur4/DollItem.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "tests/plugins/DurerArEdovur4/DressUpFixture.h"
#include "tests/plugins/DurerArEdovur4/PixelMath.h"

namespace lumora::dressup::testing {
namespace {

constexpr uint32_t kRed = DollItem::kPlaceholderColor;

class DollItemTest : public DressUpTest {
protected:
    // The element stays owned by the fixture, so it outlives the item made from it.
    DollItem item(const std::string& attributes) { return DollItem(element("<dollItem " + attributes + "/>")); }

    // Counts the pixels of `color` and checks they fill exactly [0, w) x [0, h).
    static void expectBlock(const rt::BitmapData& b, uint32_t color, int w, int h, const char* name) {
        // Outside the block the pixels must be fully clear, so a width and height of 0 ask for an
        // empty picture. A failed ASSERT leaves only this helper, not the test that called it.
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                ASSERT_EQ(b.getPixel32(x, y), (x < w && y < h) ? color : 0u) << name << " at " << x << "," << y;
    }
};

TEST_F(DollItemTest, MissingArtGivesThePlaceholderCutToTheItem) {
    // The placeholder is 100 x 100 and is cut, never stretched: a 30 x 120 item shows 30 x 100 red
    // with clear rows below, and a 200 x 200.9 item becomes 200 x 200 with red in its top left
    // quarter.
    struct Case {
        const char* name;
        std::string attributes;
        int width, height, redW, redH;
    } cases[] = {
        {"missing picture, small item", "bitmap=\"nowhere.png\" width=\"60\" height=\"40\"", 60, 40, 60, 40},
        {"missing picture, large item", "bitmap=\"nowhere.png\" width=\"200\" height=\"200.9\"", 200, 200, 100, 100},
        {"missing clip", "swf=\"noclip\" bitmap=\"x.png\" width=\"30\" height=\"120\"", 30, 120, 30, 100},
        {"missing mask strip is invisible", "mask=\"true\" bitmap=\"nostrip\" maskCount=\"1\" width=\"5\" height=\"5\"", 5, 5, 0, 0},
    };
    for (const auto& c : cases) {
        DollItem it = item(c.attributes);
        it.draw(nullptr);
        ASSERT_TRUE(it.cachedBMD) << c.name;
        EXPECT_EQ(it.cachedBMD->width(), c.width) << c.name;
        EXPECT_EQ(it.cachedBMD->height(), c.height) << c.name;
        expectBlock(*it.cachedBMD, kRed, c.redW, c.redH, c.name);
    }
}

TEST_F(DollItemTest, ItemsWithoutArtOrSizeDrawNothing) {
    Library::setBitmapData("p.png", rt::BitmapData::create(4, 4, false, 0xFF123456));
    // One reason per entry: no art named, zero width, negative height, a width of 0.5 that drops
    // to 0, and a width too large for a picture. The size is decisive even for missing art, since
    // the 0.5 entry gets no placeholder.
    for (std::string attributes : {"width=\"4\" height=\"4\"", "bitmap=\"p.png\" width=\"0\" height=\"4\"",
                                   "bitmap=\"p.png\" width=\"4\" height=\"-3\"", "bitmap=\"nowhere\" width=\"0.5\" height=\"4\"",
                                   "bitmap=\"p.png\" width=\"9000\" height=\"4\""}) {
        auto target = rt::BitmapData::create(4, 4, false, 0xFF000000);
        DollItem it = item(attributes);
        it.draw(target.get());
        EXPECT_FALSE(it.cachedBMD) << attributes;
        EXPECT_EQ(target->getPixel32(0, 0), 0xFF000000u) << attributes;
    }
}

TEST_F(DollItemTest, PictureIsCutToTheItemAndCopiedByTheTargetsRules) {
    // 2 x 2 source: a half-transparent blue pixel and three opaque ones.
    auto source = rt::BitmapData::create(3, 2, true, 0xFF00FF00);
    // The only pixel that is not opaque, so the only one where blending and replacing give
    // different results.
    source->setPixel32(0, 0, 0x800000FF);
    Library::setBitmapData("p.png", source);
    // A red ground shows up in any blend with blue. The clear variant has alpha 0x40, so a blend
    // there must also combine the two alphas.
    const uint32_t under = 0xFFFF0000, underClear = 0x40FF0000;

    struct Case {
        const char* name;
        bool transparentTarget;
        bool blend;
        uint32_t expectedAt11;  // where the half-blue pixel lands
    } cases[] = {
        {"opaque target always blends", false, false, overOpaque(under, 0x800000FF)},
        {"opaque target, blend asked", false, true, overOpaque(under, 0x800000FF)},
        {"transparent target replaces", true, false, 0x800000FF},
        {"transparent target blends when asked", true, true, over(underClear, 0x800000FF)},
    };
    for (const auto& c : cases) {
        // The x of 1.7 drops to 1. The item then covers columns 1 and 2 and rows 1 to 3 of the
        // target, so the third source column is cut and column 3 keeps its ground.
        DollItem it = item("bitmap=\"p.png\" x=\"1.7\" y=\"1\" width=\"2\" height=\"3\"");
        auto target = rt::BitmapData::create(4, 5, c.transparentTarget, c.transparentTarget ? underClear : under);
        it.draw(target.get(), c.blend);
        EXPECT_EQ(target->getPixel32(1, 1), c.expectedAt11) << c.name;
        EXPECT_EQ(target->getPixel32(2, 1), 0xFF00FF00u) << c.name;
        // The next check looks at target row 3, which has no source pixels. Replacing writes 0
        // there; blending leaves the ground, which is read from column 0, where the item never
        // reaches.
        EXPECT_EQ(target->getPixel32(3, 1), c.transparentTarget ? underClear : under) << c.name << ": source cut at width 2";
        // Row 3 of the item lies below the 2-row source: transparent, so it replaces or keeps.
        EXPECT_EQ(target->getPixel32(1, 3), c.transparentTarget && !c.blend ? 0u : target->getPixel32(0, 3)) << c.name;
    }
}

TEST_F(DollItemTest, OffsetMovesTheCopyAndPartsOutsideAreCut) {
    Library::setBitmapData("p.png", rt::BitmapData::create(2, 2, false, 0xFF00FF00));
    DollItem it = item("bitmap=\"p.png\" x=\"3\" y=\"3\" width=\"2\" height=\"2\"");
    auto target = rt::BitmapData::create(4, 4, false, 0xFF000000);
    // The offset is subtracted from the item's position: 3 - 2 puts the corner at (1, 1), and the
    // 2 x 2 picture ends at (2, 2), so (3, 3) stays black.
    it.draw(target.get(), false, rt::Point{2, 2});
    EXPECT_EQ(target->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(3, 3), 0xFF000000u);
    auto corner = rt::BitmapData::create(4, 4, false, 0xFF000000);
    it.draw(corner.get());
    EXPECT_EQ(corner->getPixel32(3, 3), 0xFF00FF00u) << "only the pixel inside the target is drawn";
}

TEST_F(DollItemTest, PictureIsBuiltOnceAndReplacedArtIsNotSeen) {
    Library::setBitmapData("p.png", rt::BitmapData::create(2, 2, false, 0xFF00FF00));
    DollItem it = item("bitmap=\"p.png\" width=\"2\" height=\"2\"");
    // Builds the green picture before the library entry is swapped for a blue one. The kept
    // picture is not tied to the entry, so the second draw still paints green.
    it.draw(nullptr);
    auto first = it.cachedBMD;
    Library::setBitmapData("p.png", rt::BitmapData::create(2, 2, false, 0xFF0000FF));
    auto target = rt::BitmapData::create(2, 2, false, 0xFF000000);
    it.draw(target.get());
    EXPECT_EQ(it.cachedBMD, first);
    EXPECT_EQ(target->getPixel32(0, 0), 0xFF00FF00u);
}

// A picture of the item's own size is drawn from the library's picture itself; any other is
// copied onto a canvas of the item's size. Letting go drops only
// plain pictures, and the next draw builds the picture again.
TEST_F(DollItemTest, WholeCanvasLayersShareTheLibrarysPictureAndLetItGoWhenAsked) {
    auto whole = rt::BitmapData::create(3, 2, true, 0x80FF0000);
    auto opaque = rt::BitmapData::create(3, 2, false, 0xFF0000FF);
    Library::setBitmapData("whole.png", whole);
    Library::setBitmapData("small.png", rt::BitmapData::create(2, 2, true, 0x80FF0000));
    Library::setBitmapData("opaque.jpg", opaque);
    struct Case {
        const char* attributes;
        std::shared_ptr<rt::BitmapData> shared;  // none: a copy of its own
    } cases[] = {
        {"bitmap=\"whole.png\" width=\"3\" height=\"2\"", whole},
        {"bitmap=\"whole.png\" width=\"3.7\" height=\"2\"", whole},  // fractions are dropped
        {"bitmap=\"whole.png\" width=\"4\" height=\"2\"", nullptr},
        {"bitmap=\"small.png\" width=\"3\" height=\"2\"", nullptr},
        {"bitmap=\"opaque.jpg\" width=\"3\" height=\"2\"", opaque},
    };
    for (const auto& c : cases) {
        DollItem it = item(c.attributes);
        auto target = rt::BitmapData::create(4, 2, true, 0);
        it.draw(target.get());
        ASSERT_TRUE(it.cachedBMD) << c.attributes;
        // Sharing is proved by pointer, not by pixels. It also means that painting into the
        // cachedBMD of such an item would change the library's own picture for everyone who uses
        // it.
        if (c.shared)
            EXPECT_EQ(it.cachedBMD, c.shared) << c.attributes;
        else
            EXPECT_TRUE(it.cachedBMD != whole && it.cachedBMD != opaque) << c.attributes;
        // The pixel (1, 1) lies inside all the pictures, even the 2 x 2 one, so it shows that
        // shared and copied pictures both reach the target.
        EXPECT_NE(target->getPixel32(1, 1), 0u) << c.attributes;
        it.letGoOfPicture();
        EXPECT_FALSE(it.cachedBMD) << c.attributes;
        it.draw(nullptr);
        EXPECT_TRUE(it.cachedBMD) << "built again: " << c.attributes;
    }
    // A missing picture's placeholder is a plain picture's too; a mask keeps its colour choice.
    DollItem mask = item("mask=\"true\" bitmap=\"nostrip\" maskCount=\"1\" width=\"5\" height=\"5\"");
    mask.draw(nullptr);
    auto kept = mask.cachedBMD;
    mask.letGoOfPicture();
    EXPECT_EQ(mask.cachedBMD, kept);
}

// Gives the clip tests a small display tree in which the holder and the part have different
// positions, so a result tells which of them was counted.
class ClipItemTest : public DollItemTest {
protected:
    void SetUp() override {
        // The base step starts a fresh engine, so the clip is put into the library after it.
        DollItemTest::SetUp();
        // clip > [0] holder at (1, 0) > [0] part at (2, 1), scaled x2 > [0] 1 x 1 green picture
        clip = std::make_shared<rt::Sprite>();
        holder = std::make_shared<rt::Sprite>();
        holder->setX(1);
        part = std::make_shared<rt::Sprite>();
        part->setX(2);
        part->setY(1);
        part->setScaleX(2);
        part->addChild(std::make_shared<rt::Bitmap>(rt::BitmapData::create(1, 1, false, 0xFF00FF00)));
        holder->addChild(part);
        // An empty second child, so that a part taken out and put back at the end would have index
        // 1 rather than 0 when the order is checked.
        holder->addChild(std::make_shared<rt::Sprite>());
        clip->addChild(holder);
        Library::setSWF("doll.clip", clip);
    }
    std::shared_ptr<rt::Sprite> clip, holder, part;
};

// Only the part's own place in its parent counts: green starts at x 2, not at 3, because the
// holder's x of 1 is left out. Offsets of -1 and 2 move it from (2, 1) to (1, 3). With a clip
// named, the mask attributes are passed over.
TEST_F(ClipItemTest, PartIsDrawnAsItSitsInItsParentShiftedByTheOffsets) {
    struct Case {
        const char* name;
        std::string attributes;
        int greenX, greenY;  // left of the 2 x 1 green run
    } cases[] = {
        {"no offset", "childInfo=\"0,0\"", 2, 1},
        {"offsets shift the part", "childInfo=\"0,0\" offsetX=\"-1\" offsetY=\"2\"", 1, 3},
        {"mask attributes play no part", "childInfo=\"0,0\" mask=\"true\" bitmap=\"strip\" maskCount=\"1\"", 2, 1},
    };
    for (const auto& c : cases) {
        DollItem it = item("swf=\"doll.clip\" width=\"6\" height=\"5\" " + c.attributes);
        it.draw(nullptr);
        ASSERT_TRUE(it.cachedBMD) << c.name;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                // The 1 x 1 picture is two pixels wide because of the part's horizontal scale of
                // 2.
                bool green = y == c.greenY && (x == c.greenX || x == c.greenX + 1);
                ASSERT_EQ(it.cachedBMD->getPixel32(x, y), green ? 0xFF00FF00u : 0u) << c.name << " at " << x << "," << y;
            }
    }
    // The shared clip is left exactly as found.
    EXPECT_EQ(part->x(), 2);
    EXPECT_EQ(part->y(), 1);
    // The clip belongs to the library and can serve other items, so drawing must leave the
    // position and child order of its parts unchanged.
    EXPECT_EQ(holder->getChildIndex(part.get()), 0);
}

TEST_F(ClipItemTest, BrokenPathsGiveThePlaceholder) {
    // In turn: the clip has one child, the holder has two, the third step reaches a bitmap that
    // has no children, and a negative index. One bad step spoils the whole path; the parts already
    // reached are not drawn instead.
    for (std::string path : {"5", "0,7", "0,0,0,0", "-1"}) {
        DollItem it = item("swf=\"doll.clip\" width=\"3\" height=\"3\" childInfo=\"" + path + "\"");
        it.draw(nullptr);
        ASSERT_TRUE(it.cachedBMD) << path;
        EXPECT_EQ(it.cachedBMD->getPixel32(2, 2), kRed) << path;
    }
    // An empty path steps into child 0: the holder, whose part shows at (1 + 2, 1).
    DollItem it = item("swf=\"doll.clip\" width=\"6\" height=\"3\"");
    it.draw(nullptr);
    // Here the holder is the part being drawn, so its own x of 1 does count, unlike with the path
    // "0,0".
    EXPECT_EQ(it.cachedBMD->getPixel32(3, 1), 0xFF00FF00u);
    // A clear corner rules out the placeholder, which would cover the whole 6 x 3 picture.
    EXPECT_EQ(it.cachedBMD->getPixel32(0, 0), 0u);
}

}  // namespace
}  // namespace lumora::dressup::testing
