/*
 * Checks how display objects place, measure and track themselves: each test builds a small tree of
 * boxes, sets position, scale, rotation or parent, and compares the resulting matrix, points,
 * bounds or size with values worked out by hand. The Nested fixture supplies a turned box inside a
 * scaled one for the tests that need two transforms in a row. The stamp tests read a counter just
 * before an action and again after it, since what matters is whether it moved and not its value.
 */
#include "runtime/display/DisplayObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/runtime/display/DisplayTestSupport.h"

namespace rt {
namespace {

using testing::box;

// The tolerance is needed because a rotation goes through sine and cosine, which do not give an
// exact zero for a quarter turn.
void expectNear(Point got, Point want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

// The type of the first argument picks the overload, so callers can write the wanted value as a
// plain braced list for points and rectangles alike.
void expectNear(const Rectangle& got, const Rectangle& want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.width, want.width, 1e-9) << what;
    EXPECT_NEAR(got.height, want.height, 1e-9) << what;
}

// The order matters: rotating before scaling would send (1, 1) to (-1, 1), then (-2, 3), and end
// at (98, 53).
TEST(DisplayObject, LocalTransformScalesThenRotatesThenTranslates) {
    auto o = box("o");
    o->setScaleX(2);
    o->setScaleY(3);
    o->setRotation(90);
    o->setX(100);
    o->setY(50);
    // (1, 1) -> scaled (2, 3) -> rotated clockwise on screen (-3, 2) -> moved (97, 52)
    expectNear(o->transformMatrix().transformPoint({1, 1}), {97, 52});
}

TEST(DisplayObject, RotationIsKeptInOneTurn) {
    // The kept range is above -180 up to and including 180, so a half turn has one form: 190 - 360
    // = -170, while -180 becomes 180.
    const std::pair<double, double> cases[] = {{190, -170}, {-180, 180}, {540, 180}, {-190, 170}, {45, 45}, {720, 0}};
    for (auto [given, kept] : cases) {
        auto o = box("o");
        o->setRotation(given);
        EXPECT_NEAR(o->rotation(), kept, 1e-9) << given;
    }
}

TEST(DisplayObject, SettingTheMatrixGivesBackTheSameTransform) {
    struct Case {
        double sx, sy, rot, x, y;
    };
    // The cases with one negative scale are mirrored. Such a matrix can be split in more than one
    // way: scale (1, -1) unrotated equals scale (-1, 1) turned by 180. So the test compares where
    // points land, not the scale and rotation read back.
    const Case cases[] = {{1, 1, 0, 0, 0}, {2, 0.5, 30, -4, 7}, {1, -1, 0, 3, 3}, {3, -2, -120, 10, 0}};
    for (const auto& c : cases) {
        auto src = box("src");
        src->setScaleX(c.sx);
        src->setScaleY(c.sy);
        src->setRotation(c.rot);
        src->setX(c.x);
        src->setY(c.y);
        auto dst = box("dst");
        dst->setTransformMatrix(src->transformMatrix());
        // The origin shows the translation and the two unit points show the matrix columns, which
        // together fix the whole transform; the last point checks them combined.
        for (Point p : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{5, -3}})
            expectNear(dst->transformMatrix().transformPoint(p), src->transformMatrix().transformPoint(p));
    }
}

// outer has no area of its own, so its bounds and size come from its children alone. The sizes
// expected below depend on that.
struct Nested : ::testing::Test {
    // outer at (100, 50) scaled 2; inner at (10, 0) inside it, rotated 90 degrees.
    std::shared_ptr<testing::Box> outer = box("outer", {}, 100, 50);
    std::shared_ptr<testing::Box> inner = box("inner", {0, 0, 20, 10}, 10, 0);
    void SetUp() override {
        outer->setScaleX(2);
        outer->setScaleY(2);
        inner->setRotation(90);
        outer->addChild(inner);
    }
};

TEST_F(Nested, PointsConvertBothWays) {
    // inner (1, 0) -> rotated (0, 1) -> in outer (10, 1) -> global (120, 52)
    expectNear(inner->localToGlobal({1, 0}), {120, 52});
    expectNear(inner->globalToLocal({120, 52}), {1, 0});
    // outer's own transform cancels out, leaving inner's matrix: (3, 4) turns to (-4, 3) and moves
    // to (6, 3), which is (112, 56) globally and (6, 3) again in outer.
    expectNear(outer->globalToLocal(inner->localToGlobal({3, 4})), inner->transformMatrix().transformPoint({3, 4}));
}

TEST_F(Nested, BoundsInEachSpace) {
    // inner's 20 x 10 box turned a quarter: x from 0 to -10, y from 0 to 20 in outer's space.
    expectNear(inner->getBounds(inner.get()), {0, 0, 20, 10}, "own");
    // A null target space gives the same result as asking for the object's own space.
    expectNear(inner->getBounds(nullptr), {0, 0, 20, 10}, "null");
    expectNear(inner->getBounds(outer.get()), {0, 0, 10, 20}, "outer");
    expectNear(outer->getBounds(outer.get()), {0, 0, 10, 20}, "outer's own");
    // Width and height are measured after the object's own transform: the quarter turn swaps
    // inner's 20 x 10 to 10 x 20, and outer's scale of 2 doubles that to 20 x 40.
    EXPECT_NEAR(inner->width(), 10, 1e-9);
    EXPECT_NEAR(inner->height(), 20, 1e-9);
    EXPECT_NEAR(outer->width(), 20, 1e-9);
    EXPECT_NEAR(outer->height(), 40, 1e-9);
}

TEST_F(Nested, SettingASizeScales) {
    // The scale comes from the unscaled width: 50 / 10 = 5.
    outer->setWidth(50);
    EXPECT_NEAR(outer->scaleX(), 5, 1e-9);
    EXPECT_NEAR(outer->width(), 50, 1e-9);
    outer->setHeight(0);
    EXPECT_EQ(outer->scaleY(), 0);
    // At scale 0 the current height is 0 and gives no ratio to work from, so the new scale has to
    // come from the unscaled height: 10 / 20 = 0.5.
    outer->setHeight(10);  // grows back from zero
    EXPECT_NEAR(outer->height(), 10, 1e-9);
    auto empty = box("empty");
    empty->setWidth(30);  // nothing to scale
    EXPECT_EQ(empty->scaleX(), 1);
}

TEST_F(Nested, HitTestPointByBoundsOrByShape) {
    // The patch is not interactive, yet it counts in the shape test. At (-10, -10) in outer it
    // covers global x 80..82 and y 30..32.
    auto corner = std::make_shared<testing::Patch>("corner", Rectangle{0, 0, 1, 1});
    corner->setX(-10);
    corner->setY(-10);
    outer->addChild(corner);
    // outer's bounds are x -10..10, y -10..20 in its space: global x 80..120, y 30..90.
    const struct {
        double x, y;
        bool byBounds, byShape;
    } cases[] = {
        {85, 40, true, false},   // inside the bounds, on no shape
        {81, 31, true, true},    // on the corner patch
        {110, 70, true, true},   // on the rotated inner box
        {79, 31, false, false},  // outside
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outer->hitTestPoint(c.x, c.y, false), c.byBounds) << c.x << "," << c.y;
        EXPECT_EQ(outer->hitTestPoint(c.x, c.y, true), c.byShape) << c.x << "," << c.y;
    }
    // A hidden child no longer counts as a shape, so the point that hit the patch before now
    // misses.
    corner->setVisible(false);
    EXPECT_FALSE(outer->hitTestPoint(81, 31, true));
}

TEST(DisplayObject, ChangeStampMovesOnRealChangesOnly) {
    auto parent = box("parent"), child = box("child");
    // The stamp is shared by all display objects, so it is read after both boxes are built, as
    // building them sets properties too.
    uint64_t s = DisplayObject::changeStamp();
    child->setX(0);  // same value
    // A NaN alpha is dropped without counting as a change.
    child->setAlpha(std::nan(""));
    EXPECT_EQ(DisplayObject::changeStamp(), s);
    child->setX(4);
    EXPECT_GT(DisplayObject::changeStamp(), s);
    // Reading the stamp again before each action ties the next check to that one action.
    s = DisplayObject::changeStamp();
    parent->addChild(child);
    EXPECT_GT(DisplayObject::changeStamp(), s);
    s = DisplayObject::changeStamp();
    child->setVisible(false);
    EXPECT_GT(DisplayObject::changeStamp(), s);
}

// Two stages (a game's and a console's) and an object in no tree: each step says which trees'
// stamps move. The mover (with a child of its own) travels between them.
TEST(DisplayObject, TreeChangeStampMovesOnlyForTheTreeThatChanged) {
    auto a = std::make_shared<Stage>(), b = std::make_shared<Stage>();
    auto mover = box("mover"), inner = box("inner"), other = box("other"), bChild = box("bChild");
    auto loose = box("loose"), looseInner = box("looseInner");
    mover->addChild(inner);
    a->addChild(mover);
    a->addChild(other);
    b->addChild(bChild);
    loose->addChild(looseInner);

    // The first three flags belong to fixed trees. The last one belongs to whichever tree holds
    // the mover at that moment, so it follows the mover from step to step.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool aMoves, bMoves, looseMoves, moversTreeMoves;
    };
    // The steps run in order on the same objects and each starts from the tree the one before left
    // behind, so reordering or removing a step changes what later ones mean.
    const Step steps[] = {
        {"a deep child in a moves", [&] { inner->setX(3); }, true, false, false, true},
        {"a child of b fades", [&] { bChild->setAlpha(0.5); }, false, true, false, false},
        {"the same value again", [&] { inner->setX(3); }, false, false, false, false},
        {"a's children swap places", [&] { a->swapChildren(mover.get(), other.get()); }, true, false, false, true},
        {"the mover goes from a to b", [&] { b->addChild(mover); }, true, true, false, true},
        {"its child changes in b", [&] { inner->setRotation(30); }, false, true, false, true},
        {"the mover is taken out of b", [&] { b->removeChild(mover.get()); }, false, true, false, true},
        {"its child changes in no tree", [&] { inner->setY(2); }, false, false, false, true},
        {"the mover joins a", [&] { a->addChild(mover); }, true, false, false, true},
        {"an object in no tree changes", [&] { looseInner->setScaleX(2); }, false, false, true, false},
        {"b's colour changes", [&] { b->setColor(0x123456); }, false, true, false, false},
        {"a's window is resized", [&] { a->setWindowSize(30, 20); }, true, false, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // When the mover changes trees, its stamp before and after comes from two different tops.
        // The two must still differ, so separate trees may not happen to share a stamp value
        // there.
        const uint64_t sa = a->treeChangeStamp(), sb = b->treeChangeStamp(), sl = loose->treeChangeStamp(),
                       sm = mover->treeChangeStamp();
        step.act();
        EXPECT_EQ(a->treeChangeStamp() != sa, step.aMoves);
        EXPECT_EQ(b->treeChangeStamp() != sb, step.bMoves);
        EXPECT_EQ(loose->treeChangeStamp() != sl, step.looseMoves);
        EXPECT_EQ(mover->treeChangeStamp() != sm, step.moversTreeMoves);
        // Every object of a tree reads the same stamp as its top.
        EXPECT_EQ(inner->treeChangeStamp(), mover->stage() ? mover->stage()->treeChangeStamp() : mover->treeChangeStamp());
        EXPECT_EQ(looseInner->treeChangeStamp(), loose->treeChangeStamp());
    }
}

TEST(DisplayObject, AlphaIsClamped) {
    auto o = box("o");
    // Values outside 0..1 are pulled to the nearer end. Both ends are exact in floating point, so
    // plain equality is enough.
    o->setAlpha(2);
    EXPECT_EQ(o->alpha(), 1);
    o->setAlpha(-1);
    EXPECT_EQ(o->alpha(), 0);
}

}  // namespace
}  // namespace rt
