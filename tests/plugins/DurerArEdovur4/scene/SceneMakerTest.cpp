#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/complexcodes/Action.h"
#include "tests/plugins/DurerArEdovur4/PixelMath.h"
#include "tests/plugins/DurerArEdovur4/scene/SceneFixture.h"

namespace lumora::dressup::testing {
namespace {

using Background = std::pair<int32_t, int32_t>;  // allowed-doll position, item index

struct SearchCase {
    const char* dollIds;
    std::vector<Background> firstShowThenEachStep;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << "dollIds \"" << c.dollIds << "\""; }

class BackgroundSearchTest : public SceneTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(BackgroundSearchTest, StepsThroughTheBackgroundsOfTheAllowedDollsInOrder) {
    SceneMaker* scene = makeScene(GetParam().dollIds);
    scene->update();  // the first showing chooses the first background
    for (size_t i = 0; i < GetParam().firstShowThenEachStep.size(); ++i) {
        if (i > 0) {
            EXPECT_TRUE(act("sceneMakerNextBackground", scene));
        }
        EXPECT_EQ(Background(scene->backgroundDollSortId, scene->backgroundItemId), GetParam().firstShowThenEachStep[i])
            << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    DollLists, BackgroundSearchTest,
    ::testing::Values(
        // Past index 21 of doll 1 there is nothing, so doll 2 gives the first; then doll 1 from 0.
        SearchCase{"1,2", {{1, 0}, {0, 1}, {0, 3}, {1, 0}, {0, 1}}},
        // The first search wraps round to the items before index 22 of the same doll.
        SearchCase{"1", {{0, 1}, {0, 3}, {0, 1}}},
        SearchCase{"2", {{0, 0}, {0, 0}}},                      // the only background is kept
        SearchCase{"3", {{0, -1}, {0, -1}}},                    // no background category at all
        SearchCase{"9,2", {{1, 0}, {1, 0}}},                    // doll 9 has no display
        SearchCase{" 2 , 1", {{1, 1}, {1, 3}, {0, 0}, {1, 1}}},  // blanks around the ids
        SearchCase{"", {{0, -1}}}));                            // one empty entry: doll 0

TEST_F(SceneTest, NextBackgroundBeforeTheFirstRedrawAdvancesTwice) {
    SceneMaker* scene = makeScene("1,2");
    EXPECT_TRUE(act("sceneMakerNextBackground", scene));
    EXPECT_TRUE(scene->started);
    EXPECT_EQ(Background(scene->backgroundDollSortId, scene->backgroundItemId), Background(0, 1));
    EXPECT_EQ(scene->bmd->getPixel32(0, 0), kSky);
}

TEST_F(SceneTest, CanvasShowsThePlainFillWithoutBackgroundsAndTheChosenOneOtherwise) {
    SceneMaker* plain = makeScene("3");
    EXPECT_EQ(plain->bmd->getPixel32(0, 0), SceneMaker::kFill);
    plain->update();
    EXPECT_EQ(plain->bmd->getPixel32(15, 15), SceneMaker::kFill);
    SceneMaker* grass = makeScene("2");
    grass->update();
    EXPECT_EQ(grass->bmd->getPixel32(15, 15), kGrass);  // drawn whether the doll wears it or not
}

TEST_F(SceneTest, SnapshotMatchesTheMainDollDisplayPixelForPixel) {
    SceneMaker* scene = makeScene("3");
    scene->update();
    EXPECT_FALSE(addDoll(scene, 3));
    ASSERT_EQ(scene->pieces.size(), 1u);
    const SceneDoll& piece = scene->pieces.back();
    // The last worn item first, so the doll's first item ends on top; category 2 has no
    // category element, so its worn item is no background and is in the piece.
    ASSERT_EQ(piece.itemsInOrder.size(), 3u);
    EXPECT_EQ(piece.itemsInOrder.front(), dolls[3]->itemsInOrder[2]);
    EXPECT_EQ(piece.itemsInOrder.back(), dolls[3]->itemsInOrder[0]);
    EXPECT_EQ(piece.position.x, 2);
    EXPECT_EQ(piece.position.y, 1);
    EXPECT_EQ(piece.dem.width, 8);
    EXPECT_EQ(piece.dem.height, 9);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(scene->bmd->getPixel32(x, y), dolls[3]->bmd->getPixel32(x, y)) << x << "," << y;
    EXPECT_EQ(scene->bmd->getPixel32(4, 3), kRed);   // red over blue
    EXPECT_EQ(scene->bmd->getPixel32(5, 6), kBlue);  // blue alone
}

TEST_F(SceneTest, SnapshotMergesPartlyClearItemsExactly) {
    // Doll 3's red item lies over its blue one at 4..5 x 3..4; both are made partly clear and
    // share a red of 255, which the merged snapshot must keep.
    SceneMaker* scene = makeScene("3");
    scene->update();
    for (int i : {0, 1}) dolls[3]->itemsInOrder[i]->draw(nullptr);  // builds the item's picture
    dolls[3]->itemsInOrder[0]->cachedBMD->fillRect({0, 0, 4, 2}, 0x1EFF0000);
    dolls[3]->itemsInOrder[1]->cachedBMD->fillRect({0, 0, 2, 6}, 0x64FF0066);
    addDoll(scene, 3);
    ASSERT_EQ(scene->pieces.size(), 1u);
    const auto& picture = scene->pieces.back().cached;
    ASSERT_TRUE(picture);
    const uint32_t clear = 0x00FF0000;  // the snapshot's own fill
    // Piece box from 2,1: the overlap starts at 2,2 of the picture, red alone at 0,2, blue alone at 2,0.
    EXPECT_EQ(picture->getPixel32(2, 2), over(over(clear, 0x64FF0066), 0x1EFF0000));
    EXPECT_EQ(picture->getPixel32(2, 2), 0x76FF004Cu);
    EXPECT_EQ(picture->getPixel32(0, 2), 0x1EFF0000u);
    EXPECT_EQ(picture->getPixel32(2, 0), 0x64FF0066u);
}

TEST_F(SceneTest, SnapshotLeavesOutBackgroundsAndIsFixedAtItsFirstDraw) {
    SceneMaker* scene = makeScene("3");
    addDoll(scene, 1);
    ASSERT_EQ(scene->pieces.back().itemsInOrder.size(), 2u);  // the worn sea is a background
    dolls[1]->itemsInOrder[0]->on = false;
    dolls[1]->itemsInOrder[0]->cachedBMD->fillRect({0, 0, 4, 2}, 0xFF00FF00);  // the doll changes later
    scene->update();
    EXPECT_EQ(scene->bmd->getPixel32(2, 3), kRed);
}

TEST_F(SceneTest, AddingTheSameDollTwiceStacksTwoPiecesAndMoveActsOnTheSecond) {
    SceneMaker* scene = makeScene("3");
    addDoll(scene, 3);
    addDoll(scene, 3);
    ASSERT_EQ(scene->pieces.size(), 2u);
    EXPECT_FALSE(act("sceneMakerMove", scene, "right", "5"));
    EXPECT_FALSE(act("sceneMakerMove", scene, "down", "2.5"));
    EXPECT_FALSE(act("sceneMakerMove", scene, "Left", "100"));  // letter case counts
    EXPECT_EQ(scene->pieces[0].position.x, 2);
    EXPECT_EQ(scene->pieces[1].position.x, 7);
    EXPECT_EQ(scene->pieces[1].position.y, 3.5);
}

TEST_F(SceneTest, ResizeAndRotateArithmetic) {
    struct Step {
        const char* action;
        const char* word;
        const char* amount;
        double size;
        int32_t rotation;
    };
    const std::vector<std::vector<Step>> runs = {
        {{"sceneMakerResize", "bigger", "0.5", 1, 0}},
        {{"sceneMakerResize", "smaller", "0.25", 0.75, 0}},
        {{"sceneMakerResize", "smaller", "2", 0.01, 0}, {"sceneMakerResize", "bigger", "0.5", 0.51, 0}},
        {{"sceneMakerResize", "bigger", "-1.5", -0.5, 0}},  // each direction has only its own bound
        {{"sceneMakerResize", "smaller", "-3", 4, 0}},
        {{"sceneMakerResize", "wider", "3", 1, 0}},
        {{"sceneMakerRotate", "clockwise", "2.7", 1, 2}},
        {{"sceneMakerRotate", "clockwise", "90", 1, 90}, {"sceneMakerRotate", "counter-clockwise", "180", 1, -90}},
        {{"sceneMakerRotate", "clockwise", "370", 1, 370}},
        {{"sceneMakerRotate", "counter-clockwise", "2.7", 1, -2}},
        {{"sceneMakerRotate", "clockwise", "45", 1, 45}, {"sceneMakerRotate", "clockwise", "abc", 1, 0}},
        {{"sceneMakerRotate", "around", "45", 1, 0}},
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        SceneMaker* scene = makeScene("3");
        addDoll(scene, 3);
        for (const Step& step : runs[r]) {
            act(step.action, scene, step.word, step.amount);
            SCOPED_TRACE(::testing::Message() << "run " << r << ": " << step.word << " " << step.amount);
            EXPECT_DOUBLE_EQ(scene->pieces.back().size, step.size);
            EXPECT_EQ(scene->pieces.back().rotation, step.rotation);
        }
    }
}

TEST_F(SceneTest, EmptySceneRules) {
    SceneMaker* scene = makeScene("3");
    scene->update();
    const uint32_t mark = 0xFF123456;
    struct Case {
        const char* action;
        const char* word;
        const char* amount;
        bool result;
        bool redraws;
    };
    const Case cases[] = {
        {"sceneMakerFlip", "horizontally", "", false, false},
        {"sceneMakerResize", "bigger", "1", false, false},
        {"sceneMakerMove", "left", "1", false, true},
        {"sceneMakerRotate", "clockwise", "1", false, true},
        {"sceneMakerRemoveLast", "", "", true, true},
        {"sceneMakerClearScene", "", "", true, true},
    };
    for (const Case& c : cases) {
        scene->bmd->setPixel32(0, 0, mark);
        EXPECT_EQ(act(c.action, scene, c.word, c.amount), c.result) << c.action;
        EXPECT_EQ(scene->bmd->getPixel32(0, 0) != mark, c.redraws) << c.action;
    }
    EXPECT_TRUE(scene->pieces.empty());
}

TEST_F(SceneTest, FlipTwiceRestoresAndFlipMirrorsThePixels) {
    SceneMaker* scene = makeScene("3");
    addDoll(scene, 3);  // also the first redraw, which must draw the half-clear item only once
    std::shared_ptr<rt::BitmapData> before = scene->bmd->clone();
    EXPECT_TRUE(act("sceneMakerFlip", scene, "horizontally"));
    // Box 2..10 across: red at x 2..5 comes out at x 6..9, blue at 4..5 at 6..7.
    EXPECT_EQ(scene->bmd->getPixel32(9, 3), kRed);
    EXPECT_EQ(scene->bmd->getPixel32(2, 3), SceneMaker::kFill);
    EXPECT_TRUE(act("sceneMakerFlip", scene, "horizontally"));
    EXPECT_TRUE(scene->bmd->compare(*before));
}

TEST_F(SceneTest, RemoveLastAndClearKeepTheBackground) {
    SceneMaker* scene = makeScene("1,2");
    addDoll(scene, 3);
    addDoll(scene, 3);
    EXPECT_TRUE(act("sceneMakerRemoveLast", scene));
    EXPECT_EQ(scene->pieces.size(), 1u);
    EXPECT_TRUE(act("sceneMakerClearScene", scene));
    EXPECT_TRUE(scene->pieces.empty());
    EXPECT_EQ(scene->bmd->getPixel32(4, 3), kGrass);
}

TEST_F(SceneTest, TransformAppliesFlipsThenTurnThenSizeThenPosition) {
    SceneDoll piece;
    piece.dem = {0, 0, 4, 6};
    piece.position = {10, 20};
    struct Case {
        bool flipH, flipV;
        int32_t rotation;
        double size;
        rt::Point from, to;
    };
    const Case cases[] = {
        {false, false, 0, 1, {0, 0}, {10, 20}},
        {true, false, 0, 1, {0, 0}, {14, 20}},
        {false, true, 0, 1, {0, 0}, {10, 26}},
        {true, true, 0, 1, {1, 1}, {13, 25}},
        {false, false, 90, 1, {0, 0}, {15, 21}},   // clockwise about the box centre (2, 3)
        {false, false, 0, 0.5, {4, 6}, {12, 23}},  // toward the top-left corner
        {true, false, 90, 1, {0, 0}, {15, 25}},    // the flip comes before the turn
        {true, false, 90, 0.5, {0, 0}, {12.5, 22.5}},
        {false, false, 180, 1, {4, 6}, {10, 20}},
    };
    for (const Case& c : cases) {
        piece.flippedHorizontally = c.flipH;
        piece.flippedVertically = c.flipV;
        piece.rotation = c.rotation;
        piece.size = c.size;
        rt::Point got = piece.transform().transformPoint(c.from);
        EXPECT_NEAR(got.x, c.to.x, 1e-9) << c.flipH << c.flipV << " " << c.rotation << " " << c.size;
        EXPECT_NEAR(got.y, c.to.y, 1e-9) << c.flipH << c.flipV << " " << c.rotation << " " << c.size;
    }
}

TEST_F(SceneTest, PiecesOfNoSizeOrWithoutItemsDrawNothing) {
    for (const char* amount : {"-1", "abc"}) {  // size 0 and size not a number
        SceneMaker* scene = makeScene("3");
        addDoll(scene, 3);
        act("sceneMakerResize", scene, "bigger", amount);
        EXPECT_EQ(scene->bmd->getPixel32(4, 3), SceneMaker::kFill) << amount;
    }
    // Doll 4 wears only a background: an empty piece, still the last one for the actions.
    SceneMaker* scene = makeScene("3");
    addDoll(scene, 4);
    ASSERT_EQ(scene->pieces.size(), 1u);
    EXPECT_TRUE(scene->pieces.back().itemsInOrder.empty());
    EXPECT_FALSE(scene->pieces.back().cached);
    EXPECT_TRUE(act("sceneMakerFlip", scene, "vertically"));
    EXPECT_TRUE(scene->pieces.back().flippedVertically);
    EXPECT_EQ(scene->bmd->getPixel32(0, 0), SceneMaker::kFill);
}

TEST_F(SceneTest, ImageUnderlayVeilsTheCanvasUnderTheDollUntilTheDollIsAdded) {
    SceneMaker* scene = makeScene("3");  // never drawn: the plain fill
    EXPECT_FALSE(act("sceneMakerImageUnderlay", scene, ""));  // a literal is no doll display
    FunctionBase* underlay = Actions::findActionFunction("sorrelbyDurerArEdovur4-sceneMakerImageUnderlay");
    EXPECT_FALSE(underlay->execute(nullptr, {scene, dolls[1]}));
    ASSERT_TRUE(dolls[1]->sceneMakerBMD);
    const uint32_t veiled = 0xFFADD699;  // 60 % white over 0x339900
    EXPECT_EQ(dolls[1]->sceneMakerBMD->getPixel32(0, 0), veiled);
    // The doll shows it under its worn items, and its worn background is left out.
    EXPECT_EQ(dolls[1]->bmd->getPixel32(15, 15), veiled);
    EXPECT_EQ(dolls[1]->bmd->getPixel32(2, 3), kRed);
    addDoll(scene, 1);
    EXPECT_FALSE(dolls[1]->sceneMakerBMD);
    EXPECT_EQ(dolls[1]->bmd->getPixel32(15, 15), kSea);
}

TEST_F(SceneTest, ArgumentsThatAreNoSceneOrNoDollChangeNothing) {
    SceneMaker* scene = makeScene("3");
    FunctionBase* next = Actions::findActionFunction("sorrelbyDurerArEdovur4-sceneMakerNextBackground");
    EXPECT_FALSE(next->execute(nullptr, {}));
    EXPECT_FALSE(next->execute(nullptr, {lit("200")}));  // the item's id is no scene
    EXPECT_FALSE(next->execute(nullptr, {dolls[1]}));
    EXPECT_FALSE(scene->started);
    EXPECT_FALSE(addDoll(scene, 7));
    EXPECT_TRUE(scene->pieces.empty());
    EXPECT_FALSE(act("sceneMakerMove", scene, "left"));  // amount missing
}

TEST_F(SceneTest, AnElementWithoutASizeHasNoCanvasButKeepsWorking) {
    SceneMaker* scene = makeScene("1", 0, 0);
    EXPECT_FALSE(scene->bmd);
    scene->update();
    addDoll(scene, 3);
    EXPECT_EQ(scene->pieces.size(), 1u);
    EXPECT_FALSE(act("sceneMakerImageUnderlay", scene, ""));
}

TEST_F(SceneTest, DecodedActionsReachTheSceneByItsMenuItemReference) {
    SceneMaker* scene = makeScene("3");
    for (const char* code : {"action[sorrelbyDurerArEdovur4-sceneMakerAddDoll, 3, !200]",
                             "action[sorrelbyDurerArEdovur4-sceneMakerMove, !200, down, 4]",
                             "action[sorrelbyDurerArEdovur4-sceneMakerRotate, !200, clockwise, 90]"}) {
        auto* node = Variables::make<Action>(pugi::xml_node(), code);
        node->setup();
        ASSERT_TRUE(node->decifered) << code;
        node->run(0);
    }
    ASSERT_EQ(scene->pieces.size(), 1u);
    EXPECT_EQ(scene->pieces[0].position.y, 5);
    EXPECT_EQ(scene->pieces[0].rotation, 90);
}

}  // namespace
}  // namespace lumora::dressup::testing
