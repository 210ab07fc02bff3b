/*
 * Checks the frames a Renderer makes from a Stage by reading pixels back and comparing them with
 * colours worked out apart from it. Tests on the fixture fill its stage, call render() or
 * renderIfChanged(), and then read frame(); the renderer is bound to its stage at construction, so
 * later changes to the tree show up at the next call. Further tests build stages of their own, to
 * cover scale modes and to see which of two stages needs a new frame. The last ones call
 * drawDisplayObject, which draws a subtree into a bitmap with no stage involved.
 */
#include "runtime/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace rt {
namespace {

// Has no alpha byte, as setColor takes it. Frame pixels are opaque, so comparisons use it with
// 0xFF000000 or-ed in.
constexpr uint32_t kBackground = 0x102030;

// Puts the colour before the transparent flag, the reverse of BitmapData::create, so that the flag
// can have a default.
std::shared_ptr<BitmapData> solid(int w, int h, uint32_t argb, bool transparent = true) {
    return BitmapData::create(w, h, transparent, argb);
}

std::shared_ptr<Bitmap> bitmapAt(std::shared_ptr<BitmapData> data, double x, double y) {
    auto b = std::make_shared<Bitmap>(std::move(data));
    b->setX(x);
    b->setY(y);
    return b;
}

// Straight-alpha source over an opaque pixel, worked out channel by channel with the rounding
// the picture rules promise: c = (s * a + d * (255 - a) + 127) / 255.
uint32_t over(uint32_t src, uint32_t dst, uint32_t a) {
    // The result is opaque whatever the source's alpha byte holds; only the parameter a weighs the
    // source. Green over the background at a = 128 gives red (16 * 127 + 127) / 255 = 8, green
    // (255 * 128 + 32 * 127 + 127) / 255 = 144 and blue 24, so 0xFF089018.
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        // Adding 127, half of the divisor, makes the integer division round to the nearest value
        // instead of down.
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// The stage must stay declared before the renderer, because members are initialised in that order
// and the renderer is built from *stage. Googletest makes a new fixture for each test, so no tree
// or frame count carries over.
struct StageFixture : ::testing::Test {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    Renderer renderer{*stage};

    void SetUp() override { stage->setColor(kBackground); }

    // The frame as rows of expected colours, for messages that show where a pixel went wrong.
    void expectFrame(const std::vector<std::vector<uint32_t>>& rows) {
        const BitmapData& f = renderer.frame();
        // The size checks are fatal because the loops index rows by the frame's own size. An
        // ASSERT here leaves only this helper; the calling test goes on after it.
        ASSERT_EQ(f.height(), static_cast<int>(rows.size()));
        for (int y = 0; y < f.height(); ++y) {
            ASSERT_EQ(f.width(), static_cast<int>(rows[y].size()));
            for (int x = 0; x < f.width(); ++x)
                EXPECT_EQ(f.getPixel32(x, y), rows[y][x]) << "pixel " << x << "," << y;
        }
    }
};

TEST_F(StageFixture, SmallTreeRendersPixelExact) {
    // No content size is set, so one stage unit is one window pixel and the positions below can be
    // read straight off the expected rows.
    stage->setWindowSize(8, 6);
    const uint32_t bg = 0xFF000000u | kBackground;
    // An opaque picture, 2 x 2 at (1, 1).
    stage->addChild(bitmapAt(solid(2, 2, 0xFFFF0000, false), 1, 1));
    // A 1 x 1 picture scaled to 2 x 2 at (4, 0), at half alpha: the multiplier step is
    // round(0.5 * 255) = 128, so the source alpha becomes (255 * 128 + 127) / 255 = 128.
    auto scaled = bitmapAt(solid(1, 1, 0xFF00FF00), 4, 0);
    scaled->setScaleX(2);
    scaled->setScaleY(2);
    scaled->setAlpha(0.5);
    stage->addChild(scaled);
    // A filled rectangle over [0, 3) x [4, 6).
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x0000FF);
    shape->graphics().drawRect(0, 4, 3, 2);
    shape->graphics().endFill();
    stage->addChild(shape);
    // A hidden white picture that must leave the background alone.
    auto hidden = bitmapAt(solid(2, 2, 0xFFFFFFFF), 6, 4);
    hidden->setVisible(false);
    stage->addChild(hidden);
    // Half alpha inside half alpha: a quarter, step round(0.25 * 255) = 64, source alpha 64.
    auto group = std::make_shared<Sprite>();
    group->setAlpha(0.5);
    // Puts the group's origin on the last pixel of the 8 x 6 window, so the inner picture at (0,
    // 0) shows exactly there.
    group->setX(7);
    group->setY(5);
    auto inner = bitmapAt(solid(1, 1, 0xFFFFFF00), 0, 0);
    inner->setAlpha(0.5);
    group->addChild(inner);
    stage->addChild(group);

    renderer.render();

    const uint32_t R = 0xFFFF0000, B = 0xFF0000FF;
    // The second colour comes to 0xFF4C5824: red (255 * 64 + 16 * 191 + 127) / 255 = 76, green 88,
    // and blue (48 * 191 + 127) / 255 = 36.
    const uint32_t g = over(0x00FF00, bg, 128), y = over(0xFFFF00, bg, 64);
    expectFrame({
        {bg, bg, bg, bg, g, g, bg, bg},
        {bg, R, R, bg, g, g, bg, bg},
        {bg, R, R, bg, bg, bg, bg, bg},
        {bg, bg, bg, bg, bg, bg, bg, bg},
        {B, B, B, bg, bg, bg, bg, bg},
        {B, B, B, bg, bg, bg, bg, y},
    });
}

// The three pictures overlap like steps: column 0 is covered once, column 1 twice and column 2
// three times. Each column must show the picture added last among those covering it, and the
// sibling added after the parent must cover the parent's children too.
TEST_F(StageFixture, LaterSiblingsDrawOverEarlierOnesAndChildrenOverTheirParent) {
    stage->setWindowSize(3, 1);
    auto parent = std::make_shared<Sprite>();
    parent->addChild(bitmapAt(solid(3, 1, 0xFFFF0000), 0, 0));
    parent->addChild(bitmapAt(solid(2, 1, 0xFF00FF00), 1, 0));
    stage->addChild(parent);
    stage->addChild(bitmapAt(solid(1, 1, 0xFF0000FF), 2, 0));
    renderer.render();
    expectFrame({{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}});
}

// Nothing can show for two different reasons: an opaque picture under an ancestor of alpha 0, and
// a picture whose own pixels have alpha 0. Both hold white, so any leak would brighten the
// background.
TEST_F(StageFixture, FullyTransparentAndZeroAlphaSubtreesLeaveTheBackground) {
    stage->setWindowSize(2, 1);
    auto faded = std::make_shared<Sprite>();
    faded->setAlpha(0);
    faded->addChild(bitmapAt(solid(1, 1, 0xFFFFFFFF), 0, 0));
    stage->addChild(faded);
    stage->addChild(bitmapAt(solid(1, 1, 0x00FFFFFF), 1, 0));
    renderer.render();
    const uint32_t bg = 0xFF000000u | kBackground;
    expectFrame({{bg, bg}});
}

// The renderer places pictures by its own row blend where it can and through the picture's
// drawing elsewhere; either way the frame must equal drawing the picture through the matrix that
// Bitmap places it with, onto the same background. Every alpha value and a varied background.
struct PlacementCase {
    double x, y;
    // Passed to the Bitmap constructor. For any value but "never" the test rounds the expected
    // position to whole pixels.
    const char* snapping;
    bool smoothing;
    double alpha;
};

TEST_F(StageFixture, FrameAgreesWithDrawingThePictureDirectly) {
    // As large as the window and opaque, so it hides the stage colour and the expected picture can
    // start from a copy of it.
    auto back = BitmapData::create(24, 20, false, 0);
    // The product wraps modulo 2^32 and the shift by 8 leaves 24 bits, so the scattered colour
    // cannot disturb the alpha byte or-ed in beside it.
    for (int i = 0; i < 24 * 20; ++i) back->setPixel32(i % 24, i / 24, 0xFF000000u | (uint32_t(i) * 2654435761u >> 8));
    auto picture = BitmapData::create(16, 16, true, 0);
    // Pixel i has alpha i, so each of the 256 alpha values occurs exactly once: i = 200 lies at
    // (8, 12) with alpha 200.
    for (int i = 0; i < 256; ++i)
        picture->setPixel32(i % 16, i / 16, (uint32_t(i) << 24) | ((uint32_t(i) * 40503u + 12345u) & 0xFFFFFF));
    stage->setWindowSize(24, 20);

    // The cases mix whole and fractional positions, full and partial alpha, and both smoothing
    // settings. At (-5, 9) the 16 x 16 picture is cut by the left and bottom edges of the 24 x 20
    // window, and at (20, 15) by the right and bottom ones.
    const PlacementCase cases[] = {
        {0, 0, "auto", false, 1.0},   {3, 2, "auto", false, 1.0},   {3, 2, "auto", false, 0.6},
        {-5, 9, "auto", true, 0.3},   {3.4, 2.6, "auto", false, 1}, {10.5, 1.5, "always", false, 0.9},
        {1.3, 1.7, "never", false, 1}, {1.5, 2.25, "never", true, 0.75}, {20, 15, "auto", false, 1.0},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + c.snapping + (c.smoothing ? " smooth" : "") +
                     " alpha " + std::to_string(c.alpha));
        // Empties the stage so that the picture of the case before does not stay underneath this
        // one.
        stage->removeChildren();
        stage->addChild(std::make_shared<Bitmap>(back));
        auto b = std::make_shared<Bitmap>(picture, c.snapping, c.smoothing);
        b->setX(c.x);
        b->setY(c.y);
        b->setAlpha(c.alpha);
        stage->addChild(b);
        renderer.render();

        // The bitmap is a direct child of the untransformed stage, so its own matrix is the whole
        // path from picture to frame.
        Matrix placed = b->transformMatrix();
        if (std::string(c.snapping) != "never") {
            // std::round takes halves away from zero, so (10.5, 1.5) becomes (11, 2), while (3.4,
            // 2.6) becomes (3, 3). The frame has to snap the same way.
            placed.tx = std::round(placed.tx);
            placed.ty = std::round(placed.ty);
        }
        // Drawing onto a copy keeps the background unchanged for the cases that follow.
        auto expected = back->clone();
        expected->draw(*picture, placed, c.alpha, nullptr, c.smoothing);
        EXPECT_TRUE(renderer.frame().compare(*expected));
    }
}

// One window shape and the picture expected in it: rows needs windowHeight strings of windowWidth
// letters, since the test indexes it by the frame's rows.
struct ScaleModeCase {
    const char* mode;
    const char* align;
    int windowWidth, windowHeight;
    std::vector<std::string> rows;  // 'R' red, 'G' green, '.' background
};

class ScaleModeTest : public ::testing::TestWithParam<ScaleModeCase> {};

// Content of 2 x 2 (a red row over a green row) placed in windows of other shapes.
TEST_P(ScaleModeTest, PlacesTheContentInTheWindow) {
    const ScaleModeCase& c = GetParam();
    auto stage = std::make_shared<Stage>();
    stage->setColor(kBackground);
    stage->setContentSize(2, 2);
    stage->setScaleMode(c.mode);
    stage->setAlign(c.align);
    stage->setWindowSize(c.windowWidth, c.windowHeight);
    auto data = BitmapData::create(2, 2, false, 0xFFFF0000);
    // The rectangle is x, y, width, height, so only the lower of the two rows turns green.
    data->fillRect({0, 1, 2, 1}, 0xFF00FF00);
    stage->addChild(std::make_shared<Bitmap>(data));
    Renderer renderer(*stage);
    renderer.render();

    const BitmapData& f = renderer.frame();
    // Fatal, because a frame taller than expected would make the loop below read past the end of
    // the case's rows.
    ASSERT_EQ(f.width(), c.windowWidth);
    ASSERT_EQ(f.height(), c.windowHeight);
    for (int y = 0; y < f.height(); ++y) {
        std::string row;
        for (int x = 0; x < f.width(); ++x) {
            uint32_t p = f.getPixel32(x, y);
            // Any colour other than the three pure ones becomes '?', which no case expects, so
            // mixing at the edges of scaled pixels fails as well.
            row += p == 0xFFFF0000 ? 'R' : p == 0xFF00FF00 ? 'G' : p == (0xFF000000u | kBackground) ? '.' : '?';
        }
        EXPECT_EQ(row, c.rows[y]) << "row " << y;
    }
}

// With showAll the smaller ratio decides: in 4 x 2 it is min(4 / 2, 2 / 2) = 1, leaving two
// columns, one on each side, or both on the right when aligned "L". With noBorder the larger one
// does: in 2 x 4 it is 2, so the content grows to 4 x 4 and only two of its columns fit. exactFit
// scales each axis by itself, and noScale keeps the content at its size.
INSTANTIATE_TEST_SUITE_P(Modes, ScaleModeTest,
                         ::testing::Values(ScaleModeCase{"showAll", "", 4, 2, {".RR.", ".GG."}},
                                           ScaleModeCase{"showAll", "", 2, 4, {"..", "RR", "GG", ".."}},
                                           ScaleModeCase{"showAll", "", 4, 4, {"RRRR", "RRRR", "GGGG", "GGGG"}},
                                           ScaleModeCase{"showAll", "L", 4, 2, {"RR..", "GG.."}},
                                           ScaleModeCase{"exactFit", "", 4, 2, {"RRRR", "GGGG"}},
                                           ScaleModeCase{"noBorder", "", 2, 4, {"RR", "RR", "GG", "GG"}},
                                           ScaleModeCase{"noScale", "TL", 3, 3, {"RR.", "GG.", "..."}}),
                         [](const auto& info) {
                             // Test names must be unique and free of punctuation, so the parts are
                             // joined bare. An empty align adds nothing: the two 4 x 2 showAll
                             // cases become showAll4x2 and showAllL4x2.
                             return std::string(info.param.mode) + (*info.param.align ? info.param.align : "") +
                                    std::to_string(info.param.windowWidth) + "x" +
                                    std::to_string(info.param.windowHeight);
                         });

// Each kind of change is followed by a call that must draw, and most also by one that must not.
// Five calls draw in all: the first, the pixel change, the move, the colour and the new window
// size.
TEST_F(StageFixture, RenderIfChangedSkipsUnchangedFramesAndRedrawsAfterAChange) {
    stage->setWindowSize(4, 4);
    auto data = solid(2, 2, 0xFFFF0000);
    auto shown = bitmapAt(data, 0, 0);
    stage->addChild(shown);
    auto hiddenData = solid(1, 1, 0xFFFFFFFF);
    auto hidden = bitmapAt(hiddenData, 3, 3);
    hidden->setVisible(false);
    stage->addChild(hidden);

    EXPECT_TRUE(renderer.renderIfChanged());
    EXPECT_FALSE(renderer.renderIfChanged());
    EXPECT_EQ(renderer.framesDrawn(), 1u);

    // Pixels of a shown picture, changed behind the display tree's back.
    data->setPixel32(0, 0, 0xFF00FF00);
    EXPECT_TRUE(renderer.renderIfChanged());
    EXPECT_EQ(renderer.frame().getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_FALSE(renderer.renderIfChanged());

    // Pixels of a hidden picture do not show, so they cost no frame.
    hiddenData->setPixel32(0, 0, 0xFF000000);
    EXPECT_FALSE(renderer.renderIfChanged());

    // Pixel (0, 0) of the picture, green by now, moves to column 2, and the place it left must go
    // back to the background instead of keeping old pixels.
    shown->setX(2);
    EXPECT_TRUE(renderer.renderIfChanged());
    EXPECT_EQ(renderer.frame().getPixel32(2, 0), 0xFF00FF00u);
    EXPECT_EQ(renderer.frame().getPixel32(0, 0), 0xFF000000u | kBackground);

    stage->setColor(0xFFFFFF);
    EXPECT_TRUE(renderer.renderIfChanged());
    // This pixel lies under no picture, so it shows the new stage colour itself.
    EXPECT_EQ(renderer.frame().getPixel32(0, 3), 0xFFFFFFFFu);

    stage->setWindowSize(6, 5);
    EXPECT_TRUE(renderer.renderIfChanged());
    EXPECT_EQ(renderer.frame().width(), 6);
    EXPECT_FALSE(renderer.renderIfChanged());
    EXPECT_EQ(renderer.framesDrawn(), 5u);
}

// Two stages drawn by renderers of their own, like a game's window and a console window beside
// it: each step says which of them draws a new frame.
TEST(RenderIfChanged, AStageIsRedrawnOnlyForChangesOfItsOwnTree) {
    // The stages share no display objects at first, and each has a renderer that must keep its own
    // record of what it last drew.
    auto game = std::make_shared<Stage>(), console = std::make_shared<Stage>();
    game->setWindowSize(4, 4);
    console->setWindowSize(4, 4);
    Renderer gameRenderer(*game), consoleRenderer(*console);
    auto runner = bitmapAt(solid(1, 1, 0xFFFF0000), 0, 0);
    auto label = bitmapAt(solid(1, 1, 0xFF0000FF), 0, 0);
    auto traveller = bitmapAt(solid(1, 1, 0xFF00FF00), 1, 1);
    auto loose = bitmapAt(solid(1, 1, 0xFFFFFF00), 2, 2);
    auto sharedPicture = solid(1, 1, 0xFF808080);
    game->addChild(runner);
    game->addChild(traveller);
    console->addChild(label);
    ASSERT_TRUE(gameRenderer.renderIfChanged());
    ASSERT_TRUE(consoleRenderer.renderIfChanged());

    // The two flags say what the first renderIfChanged() after act must return for each stage.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool gameDraws, consoleDraws;
    };
    // The steps build on one another and must keep their order. Adding the traveller to the
    // console takes it out of the game, so both trees change; the loose picture costs a frame only
    // when it joins or leaves a tree.
    const Step steps[] = {
        {"nothing happened", [] {}, false, false},
        {"the game animates", [&] { runner->setX(runner->x() + 1); }, true, false},
        {"the game animates again", [&] { runner->setX(runner->x() + 1); }, true, false},
        {"a game picture's pixels change", [&] { runner->bitmapData()->setPixel32(0, 0, 0xFF800000); }, true, false},
        {"the console changes", [&] { label->setX(2); }, false, true},
        {"a picture moves from the game to the console", [&] { console->addChild(traveller); }, true, true},
        {"an object in no tree changes", [&] { loose->setX(3); }, false, false},
        {"it joins the console", [&] { console->addChild(loose); }, false, true},
        {"it leaves the console", [&] { console->removeChild(loose.get()); }, false, true},
        {"it is given a picture both trees show",
         [&] {
             // By this step loose is in neither tree. The redraws come from the two new Bitmaps,
             // one on each stage, which show the same BitmapData, so the next step's single pixel
             // write has to reach both renderers.
             loose->setBitmapData(sharedPicture);
             game->addChild(std::make_shared<Bitmap>(sharedPicture));
             console->addChild(std::make_shared<Bitmap>(sharedPicture));
         },
         true, true},
        {"the shared picture's pixels change", [&] { sharedPicture->setPixel32(0, 0, 0xFF404040); }, true, true},
        {"the console's window is resized", [&] { console->setWindowSize(5, 4); }, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Both renderers are asked after every step, so one drawing its frame must not use up a
        // change the other has yet to see.
        step.act();
        EXPECT_EQ(gameRenderer.renderIfChanged(), step.gameDraws);
        EXPECT_EQ(consoleRenderer.renderIfChanged(), step.consoleDraws);
        // What was drawn stays drawn until the next change.
        EXPECT_FALSE(gameRenderer.renderIfChanged());
        EXPECT_FALSE(consoleRenderer.renderIfChanged());
    }
    // The moved picture shows in the console's frame and no longer in the game's.
    EXPECT_EQ(consoleRenderer.frame().getPixel32(1, 1), 0xFF00FF00u);
    // The game stage was never given a colour, so the place the picture left shows the white it
    // starts with.
    EXPECT_EQ(gameRenderer.frame().getPixel32(1, 1), 0xFFFFFFFFu);
}

// Position, scale, alpha and the hidden flag are all set on the drawn object to values that would
// spoil the result if they counted. The given matrix takes their place: its shift of 1 moves the
// children from x = 1 and 2 to pixels 2 and 3, and their own alpha still applies.
TEST(DrawDisplayObject, IgnoresTheObjectsOwnPlacementButKeepsItsChildren) {
    auto parent = std::make_shared<Sprite>();
    auto holder = std::make_shared<Sprite>();
    holder->setX(50);
    holder->setY(7);
    holder->setScaleX(3);
    holder->setAlpha(0.2);
    holder->setVisible(false);
    holder->addChild(bitmapAt(solid(1, 1, 0xFFFF0000), 1, 0));
    auto halfChild = bitmapAt(solid(1, 1, 0xFF0000FF), 2, 0);
    halfChild->setAlpha(0.5);
    holder->addChild(halfChild);
    parent->addChild(holder);

    auto target = BitmapData::create(5, 1, true, 0);
    drawDisplayObject(*target, *holder, Matrix::translation(1, 0), nullptr, false);
    EXPECT_EQ(target->getPixel32(0, 0), 0u);
    EXPECT_EQ(target->getPixel32(1, 0), 0u);
    EXPECT_EQ(target->getPixel32(2, 0), 0xFFFF0000u);
    EXPECT_EQ(target->getPixel32(3, 0), 0x800000FFu);  // alpha 128 onto an empty picture
    EXPECT_EQ(target->getPixel32(4, 0), 0u);
}

TEST(DrawDisplayObject, ClipAndSmoothingApplyToTheWholeSubtree) {
    auto holder = std::make_shared<Sprite>();
    // A black pixel on the left and a white one on the right, so mixing of the two is easy to tell
    // from either.
    auto picture = BitmapData::create(2, 1, true, 0xFF000000);
    picture->setPixel32(1, 0, 0xFFFFFFFF);
    holder->addChild(std::make_shared<Bitmap>(picture));

    // Doubled: without smoothing each source pixel covers two target pixels.
    auto sharp = BitmapData::create(4, 1, false, 0xFF00FF00);
    drawDisplayObject(*sharp, *holder, Matrix::scaling(2, 1), nullptr, false);
    EXPECT_EQ(sharp->getPixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(sharp->getPixel32(2, 0), 0xFFFFFFFFu);

    // With smoothing the inner pixels mix their neighbours.
    auto smooth = BitmapData::create(4, 1, false, 0xFF00FF00);
    // Halved back to the source, the centres of the four target pixels lie at 0.25, 0.75, 1.25 and
    // 1.75. Only the middle two fall between the source centres 0.5 and 1.5, so those mix and the
    // ends stay pure.
    drawDisplayObject(*smooth, *holder, Matrix::scaling(2, 1), nullptr, true);
    EXPECT_EQ(smooth->getPixel32(0, 0), 0xFF000000u);
    EXPECT_NE(smooth->getPixel32(1, 0), 0xFF000000u);
    EXPECT_NE(smooth->getPixel32(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(smooth->getPixel32(3, 0), 0xFFFFFFFFu);

    // The clip keeps everything outside it as it was.
    auto clipped = BitmapData::create(4, 1, false, 0xFF00FF00);
    // The clip counts in target pixels, not in the holder's units: it covers columns 1 and 2 after
    // the doubling, which leaves 0 and 3 green.
    Rectangle clip{1, 0, 2, 1};
    drawDisplayObject(*clipped, *holder, Matrix::scaling(2, 1), &clip, false);
    EXPECT_EQ(clipped->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(clipped->getPixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(clipped->getPixel32(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(clipped->getPixel32(3, 0), 0xFF00FF00u);
}

}  // namespace
}  // namespace rt
