/*
 * Checks affine matrices by sending points and a rectangle through them and comparing the
 * coordinates to within 1e-9. The expected values are small enough to work out by hand, covering
 * composition order, inversion and bounding boxes.
 */
#include "runtime/graphics/Matrix.h"

#include <gtest/gtest.h>

#include <numbers>

namespace rt {
namespace {

void expectNear(Point got, Point want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
}

TEST(Matrix, OperationsApplyAfterTheCurrentTransform) {
    struct Case {
        const char* name;
        Matrix m;
        Point in, out;
    };
    // Each call acts on the result so far: (1, 1) scaled to (2, 3) moves to (12, 23), while moving
    // first gives (11, 21) and then (22, 63).
    Matrix scaleThenMove = Matrix::scaling(2, 3);
    scaleThenMove.translate(10, 20);
    Matrix moveThenScale = Matrix::translation(10, 20);
    moveThenScale.scale(2, 3);
    Matrix turnThenMove = Matrix::rotation(std::numbers::pi / 2);
    turnThenMove.translate(5, 0);
    const Case cases[] = {
        {"identity", Matrix{}, {3, 4}, {3, 4}},
        {"scale then move", scaleThenMove, {1, 1}, {12, 23}},
        {"move then scale", moveThenScale, {1, 1}, {22, 63}},
        {"quarter turn then move", turnThenMove, {1, 0}, {5, 1}},
        {"product order", Matrix::scaling(2, 2) * Matrix::translation(1, 0), {1, 1}, {3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.m.transformPoint(c.in), c.out);
    }
}

TEST(Matrix, InverseUndoesAndSingularBecomesIdentity) {
    Matrix m{2, 1, -1, 3, 7, -4};
    Matrix inv = m.inverted();
    expectNear(inv.transformPoint(m.transformPoint({5, -2})), {5, -2});
    // The determinant is 1 * 4 - 2 * 2 = 0, so invert() returns false and also resets the matrix
    // to identity.
    Matrix singular{1, 2, 2, 4, 5, 5};
    EXPECT_FALSE(singular.isInvertible());
    EXPECT_FALSE(singular.invert());
    EXPECT_TRUE(singular.isIdentity());
}

TEST(Matrix, TransformRectGivesBoundsOfTheCorners) {
    // The corners land on (0, 0), (√2, √2), (0, 2√2) and (-√2, √2), so the box starts left of the
    // origin.
    Rectangle r = Matrix::rotation(std::numbers::pi / 4).transformRect({0, 0, 2, 2});
    EXPECT_NEAR(r.x, -std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(r.width, 2 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(r.y, 0, 1e-9);
    EXPECT_NEAR(r.height, 2 * std::sqrt(2.0), 1e-9);
}

}  // namespace
}  // namespace rt
