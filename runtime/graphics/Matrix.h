#pragma once
#include "runtime/graphics/Point.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {

// A 2D affine transform mapping (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    bool operator==(const Matrix&) const = default;
    static Matrix identity() { return {}; }
    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(double radians);

    // Each of these applies the operation after the current transform.
    Matrix& translate(double x, double y);
    Matrix& scale(double sx, double sy);
    Matrix& rotate(double radians);
    // this := this followed by m.
    Matrix& concat(const Matrix& m);
    // Makes this the inverse; a singular matrix becomes the identity and false is returned.
    bool invert();
    Matrix inverted() const;
    bool isInvertible() const;
    bool isIdentity() const { return *this == Matrix{}; }

    Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The bounds of a transformed rectangle.
    Rectangle transformRect(const Rectangle& r) const;
};

// The transform that applies `first`, then `second`.
Matrix operator*(const Matrix& first, const Matrix& second);

}  // namespace rt
