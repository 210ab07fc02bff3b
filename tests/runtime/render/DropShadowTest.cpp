/*
 * Draws small red pictures with drop shadow filters onto a white 6 x 6 stage and compares every
 * pixel of the frame with rows of letters. Most tests build a filter from a sharp black shadow,
 * change the fields of interest, give it to an object with setFilters, render, and pass the frame
 * to the pixel comparison. Between them they cover the shadow's position, its inner, knockout and
 * hidden-object forms, blur, strength, alpha, scaling and clipping. Other tests check that a
 * change of filters causes a redraw and that out-of-range values are corrected when the filters
 * are set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DropShadowFilter.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace rt {
namespace {

// Expected pixels by letter. Values worked out by hand from the pixel rules:
//   'b' blue at alpha 0.5 over white: the alpha step is round(0.5 * 255) = 128, so red and
//       green are (255 * 127 + 127) / 255 = 127 and blue stays 255;
//   'g' a one-pixel black glow (blur 3, one pass, strength 2) beside its centre: a ninth of the
//       pixel's alpha, twice, round(255 * 2 / 9) = 57, so white under it keeps
//       (255 * 198 + 127) / 255 = 198;
//   'e', 'g' a one-pixel black shadow blurred along one axis by two passes of blur 3: the
//       passes spread the alpha as 1, 2, 3, 2, 1 ninths, so two pixels out round(255 / 9) = 28
//       and white under it keeps 255 - 28 = 227, one pixel out round(510 / 9) = 57 as 'g';
//   'h' black at alpha 0.5 over white: 127 in every channel; also a third of the alpha at
//       strength 1.5, round(127.5) = 128;
//   'p' red at alpha 0.5 over white: red 255, green and blue 127.
const std::map<char, uint32_t> kColours = {
    {'.', 0xFFFFFFFF}, {'R', 0xFFFF0000}, {'K', 0xFF000000}, {'b', 0xFF7F7FFF},
    {'g', 0xFFC6C6C6}, {'h', 0xFF7F7F7F}, {'p', 0xFFFF7F7F}, {'_', 0x00000000}, {'e', 0xFFE3E3E3},
};

// A sharp, full-strength black shadow unless a case says otherwise.
DropShadowFilter sharp(double distance, double angle) {
    // Colour and alpha keep the filter's default values. Blur is 0 and strength 1, so each shadow
    // pixel is as solid as the object pixel that casts it.
    DropShadowFilter f;
    f.distance = distance;
    f.angle = angle;
    f.blurX = f.blurY = 0;
    f.quality = 1;
    f.strength = 1;
    return f;
}

// The rows run from top to bottom with one letter per pixel, so pixel (x, y) is compared with
// rows[y][x]. A letter missing from the colour table makes at() throw. A size mismatch leaves only
// this helper, not the calling test.
void expectPixels(const BitmapData& picture, const std::vector<std::string>& rows, const std::string& what) {
    ASSERT_EQ(picture.height(), static_cast<int>(rows.size())) << what;
    for (int y = 0; y < picture.height(); ++y) {
        ASSERT_EQ(picture.width(), static_cast<int>(rows[y].size())) << what;
        for (int x = 0; x < picture.width(); ++x)
            EXPECT_EQ(picture.getPixel32(x, y), kColours.at(rows[y][x])) << what << ": pixel " << x << "," << y;
    }
}

// The tables fill these fields by position, so a new field belongs at the end or every table needs
// changing.
struct Case {
    std::string what;
    DropShadowFilter filter;
    double x = 2, y = 2;  // where a 2 x 1 red picture stands
    std::vector<std::string> frame;
};

// Works on its own copy, so the filter passed in is unchanged. The change is a plain function
// pointer, so only lambdas that capture nothing can be passed.
DropShadowFilter with(DropShadowFilter f, void (*change)(DropShadowFilter&)) {
    change(f);
    return f;
}

// The renderer is built from the stage, so the stage must stay declared before it.
struct DropShadow : ::testing::Test {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    Renderer renderer{*stage};

    void SetUp() override {
        // One stage unit falls on one frame pixel at this size, which is what lets positions be
        // read straight off the letter rows.
        stage->setWindowSize(6, 6);
        stage->setColor(0xFFFFFF);
    }
    // The bitmap has an alpha channel but is filled with solid red, so its shape, and with it the
    // shadow, is the full rectangle.
    std::shared_ptr<Bitmap> red(int width, int height, double x, double y) {
        auto b = std::make_shared<Bitmap>(BitmapData::create(width, height, true, 0xFFFF0000));
        b->setX(x);
        b->setY(y);
        return b;
    }
};

TEST_F(DropShadow, PixelsOfEachKind) {
    // The object covers columns 2 and 3 of row 2, so distance 2 at 0 degrees puts the shadow in
    // columns 4 and 5. Angles turn clockwise: 90 is down and -90 is up. At 45 degrees, 2.83 times
    // the cosine gives 2 on each axis, hence columns 4 and 5 of row 4. With knockout at distance 1
    // the shadow covers columns 3 and 4, and only column 4 lies outside the object. An object at x
    // = -2 is invisible, yet its shadow lands in columns 0 and 1.
    const std::vector<Case> cases = {
        {"distance 2 at 0 degrees", sharp(2, 0), 2, 2, {"......", "......", "..RRKK", "......", "......", "......"}},
        {"distance 2 at 90 degrees", sharp(2, 90), 2, 2, {"......", "......", "..RR..", "......", "..KK..", "......"}},
        {"distance 2 at 180 degrees", sharp(2, 180), 2, 2, {"......", "......", "KKRR..", "......", "......", "......"}},
        {"distance 2.83 at 45 degrees", sharp(2 * std::sqrt(2.0), 45), 2, 2,
         {"......", "......", "..RR..", "......", "....KK", "......"}},
        {"distance 1 at -90 degrees", sharp(1, -90), 2, 2, {"......", "..KK..", "..RR..", "......", "......", "......"}},
        {"distance 0 lies under the object", sharp(0, 45), 2, 2,
         {"......", "......", "..RR..", "......", "......", "......"}},
        {"knockout leaves the shadow outside the object",
         with(sharp(1, 0), [](DropShadowFilter& f) { f.knockout = true; }), 2, 2,
         {"......", "......", "....K.", "......", "......", "......"}},
        {"hideObject leaves the whole shadow", with(sharp(1, 0), [](DropShadowFilter& f) { f.hideObject = true; }), 2,
         2, {"......", "......", "...KK.", "......", "......", "......"}},
        {"inner shadow from the left edge", with(sharp(1, 0), [](DropShadowFilter& f) { f.inner = true; }), 2, 2,
         {"......", "......", "..KR..", "......", "......", "......"}},
        {"inner knockout keeps only the inner shadow", with(sharp(1, 0), [](DropShadowFilter& f) {
             // The inner shadow at distance 1 darkens column 2 only. Knockout then removes the
             // object's own red from column 3, leaving a single black pixel.
             f.inner = true;
             f.knockout = true;
         }),
         2, 2, {"......", "......", "..K...", "......", "......", "......"}},
        {"colour and alpha", with(sharp(2, 0), [](DropShadowFilter& f) {
             // The colour carries no opacity of its own here; the half strength of the two blue
             // pixels comes from alpha. The object itself stays solid red.
             f.color = 0x0000FF;
             f.alpha = 0.5;
         }),
         2, 2, {"......", "......", "..RRbb", "......", "......", "......"}},
        {"an object outside the frame casts its shadow into it", sharp(2, 0), -2, 2,
         {"......", "......", "KK....", "......", "......", "......"}},
        {"a shadow beyond the frame is cut", sharp(3, 0), 3, 0, {"...RR.", "......", "......", "......", "......", "......"}},
        {"strength 0 casts nothing", with(sharp(2, 0), [](DropShadowFilter& f) { f.strength = 0; }), 2, 2,
         {"......", "......", "..RR..", "......", "......", "......"}},
        {"quality 0 leaves a blur sharp", with(sharp(2, 0), [](DropShadowFilter& f) {
             // Quality is the number of blur passes, so with none the blur of 3 has no effect and
             // the frame equals that of the first case.
             f.blurX = f.blurY = 3;
             f.quality = 0;
         }),
         2, 2, {"......", "......", "..RRKK", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        // All cases share one stage, so the previous object has to go before the next is drawn.
        stage->removeChildren();
        auto object = red(2, 1, c.x, c.y);
        object->setFilters({c.filter});
        stage->addChild(object);
        renderer.render();
        expectPixels(renderer.frame(), c.frame, c.what);
    }
}

TEST_F(DropShadow, BlurAndStrengthSoftenAGlow) {
    DropShadowFilter glow = sharp(0, 45);
    // One pass of blur 3 on both axes spreads the pixel at (2, 2) evenly over columns and rows 1
    // to 3. The object covers the centre, so the ring of eight equal greys is what remains
    // visible. With distance 0 the angle plays no part.
    glow.blurX = glow.blurY = 3;
    glow.strength = 2;
    auto object = red(1, 1, 2, 2);
    object->setFilters({glow});
    stage->addChild(object);
    renderer.render();
    expectPixels(renderer.frame(), {"......", ".ggg..", ".gRg..", ".ggg..", "......", "......"}, "glow");
}

TEST_F(DropShadow, TheObjectsAlphaFadesObjectAndShadow) {
    auto object = red(2, 1, 2, 2);
    object->setFilters({sharp(2, 0)});
    // The alpha is applied once to the object and once to its shadow. The two don't overlap at
    // distance 2, so each is blended with white alone and the letters can be checked separately.
    object->setAlpha(0.5);
    stage->addChild(object);
    renderer.render();
    expectPixels(renderer.frame(), {"......", "......", "..pphh", "......", "......", "......"}, "half alpha");
}

TEST_F(DropShadow, DistanceScalesWithTheObject) {
    // A 1 x 1 picture at (1, 1) inside a container scaled by 2 covers [2, 4) x [2, 4); its
    // shadow of distance 1 moves 2 pixels.
    auto group = std::make_shared<Sprite>();
    group->setScaleX(2);
    group->setScaleY(2);
    auto object = red(1, 1, 1, 1);
    object->setFilters({sharp(1, 0)});
    group->addChild(object);
    stage->addChild(group);
    renderer.render();
    expectPixels(renderer.frame(), {"......", "......", "..RRKK", "..RRKK", "......", "......"}, "scaled");
}

TEST_F(DropShadow, ASnapshotCutsTheShadowToItsClip) {
    auto group = std::make_shared<Sprite>();
    auto object = red(2, 1, 2, 2);
    object->setFilters({sharp(2, 0)});
    group->addChild(object);
    // Starts fully transparent, so '_' marks pixels the drawing did not touch.
    auto picture = BitmapData::create(6, 4, true, 0);
    // The picture is 6 columns wide but the clip ends after column 4. The shadow would fill
    // columns 4 and 5, so the empty column 5 is the clip's doing, not the picture edge's.
    const Rectangle clip{0, 0, 5, 4};
    drawDisplayObject(*picture, *group, Matrix{}, &clip, false);
    expectPixels(*picture, {"______", "______", "__RRK_", "______"}, "clipped snapshot");
}

TEST_F(DropShadow, ChangingTheFiltersRedraws) {
    auto object = red(2, 1, 2, 2);
    stage->addChild(object);
    // Draws the unfiltered object first, so that the redraws reported below can only come from the
    // filter changes.
    renderer.render();
    object->setFilters({sharp(2, 0)});
    EXPECT_TRUE(renderer.renderIfChanged());
    EXPECT_EQ(renderer.frame().getPixel32(4, 2), kColours.at('K'));
    // An empty list takes the shadow away. The pixel checked lies outside the object itself, so
    // the redraw has to restore the area the shadow covered as well.
    object->setFilters({});
    EXPECT_TRUE(renderer.renderIfChanged());
    EXPECT_EQ(renderer.frame().getPixel32(4, 2), kColours.at('.'));
}

TEST(DropShadowFilterValues, AreHeldToTheirRanges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Finite values beyond a limit move to that limit: quality 99 becomes 15 and blur -4 becomes
    // 0. Values that are not finite become 0 instead, so an infinite distance does not turn into a
    // very large one.
    DropShadowFilter wild;
    wild.quality = 99;
    wild.blurX = 1e9;
    wild.blurY = -4;
    wild.strength = 300;
    wild.alpha = nan;
    wild.distance = inf;
    wild.angle = nan;
    // The top byte is dropped, leaving 0x123456.
    wild.color = 0xFF123456;
    DropShadowFilter low;
    low.quality = -3;
    low.strength = -1;
    low.alpha = 2;
    low.blurX = nan;

    Bitmap object;
    // The correction happens here: the fields above accept anything, and the checks read the
    // values back from the object.
    object.setFilters({wild, low});
    ASSERT_EQ(object.filters().size(), 2u);
    const DropShadowFilter& a = object.filters()[0];
    EXPECT_EQ(a.quality, 15);
    EXPECT_EQ(a.blurX, 255);
    EXPECT_EQ(a.blurY, 0);
    EXPECT_EQ(a.strength, 255);
    EXPECT_EQ(a.alpha, 0);
    EXPECT_EQ(a.distance, 0);
    EXPECT_EQ(a.angle, 0);
    EXPECT_EQ(a.color, 0x123456u);
    const DropShadowFilter& b = object.filters()[1];
    EXPECT_EQ(b.quality, 0);
    EXPECT_EQ(b.strength, 0);
    EXPECT_EQ(b.alpha, 1);
    EXPECT_EQ(b.blurX, 0);

    // A list longer than the limit is cut to the limit, not refused.
    object.setFilters(std::vector<DropShadowFilter>(40, DropShadowFilter{}));
    EXPECT_EQ(object.filters().size(), DisplayObject::kMaxFilters);
}

TEST_F(DropShadow, EachAxisBlursOnItsOwnPassByPass) {
    auto blurred = [](double blurX, double blurY, int quality, double strength) {
        DropShadowFilter f = sharp(0, 0);
        f.blurX = blurX;
        f.blurY = blurY;
        f.quality = quality;
        f.strength = strength;
        return f;
    };
    // With blur on one axis only, the neighbours along the other axis stay white. Two passes of
    // blur 3 reach two pixels each way, from row 0 to row 4 around the object in row 2. The object
    // hides the darkest pixel of the shadow, the one in the middle.
    const std::vector<Case> cases = {
        {"down only, two passes", blurred(0, 3, 2, 1), 2, 2, {"..e...", "..g...", "..R...", "..g...", "..e...", "......"}},
        {"across only, two passes", blurred(3, 0, 2, 1), 2, 2, {"......", "......", "egRge.", "......", "......", "......"}},
        {"a strength that is not whole", blurred(0, 3, 1, 1.5), 2, 2,
         {"......", "..h...", "..R...", "..h...", "......", "......"}},
    };
    for (const Case& c : cases) {
        auto object = red(1, 1, c.x, c.y);
        object->setFilters({c.filter});
        stage->addChild(object);
        renderer.render();
        expectPixels(renderer.frame(), c.frame, c.what);
        // Takes the object off the shared stage again, so the next case starts from an empty one.
        stage->removeChild(object.get());
    }
}

TEST_F(DropShadow, TheLargestBlurStillDraws) {
    // Quality, blur and strength all sit at the upper limits that setFilters allows. The blur
    // spreads twelve pixels of alpha very thin, so a visible result at (0, 0) depends on those
    // small amounts lasting until strength multiplies them.
    DropShadowFilter huge;
    huge.quality = 15;
    huge.blurX = huge.blurY = 255;
    huge.strength = 255;
    auto object = red(6, 2, 0, 2);
    object->setFilters({huge});
    stage->addChild(object);
    renderer.render();
    // This pixel lies inside the object, which must stay pure red however strong the shadow
    // beneath it is.
    EXPECT_EQ(renderer.frame().getPixel32(2, 2), kColours.at('R'));
    // The wide, strong shadow darkens the pixels around the object.
    EXPECT_NE(renderer.frame().getPixel32(0, 0), kColours.at('.'));
}

}  // namespace
}  // namespace rt
