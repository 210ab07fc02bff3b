/*
 * Composes, inverts and applies affine transforms. The order of a product matters: the left
 * operand acts first, and concat, scale and rotate rely on this to add their step after the
 * current transform.
 */
#include "runtime/graphics/Matrix.h"

#include <algorithm>
#include <cmath>

namespace rt {

Matrix Matrix::rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

// Moving by 10 and then scaling by 2 gives tx = 20; scaling first gives tx = 10.
Matrix operator*(const Matrix& m1, const Matrix& m2) {
    return {m1.a * m2.a + m1.b * m2.c,       m1.a * m2.b + m1.b * m2.d,
            m1.c * m2.a + m1.d * m2.c,       m1.c * m2.b + m1.d * m2.d,
            m1.tx * m2.a + m1.ty * m2.c + m2.tx, m1.tx * m2.b + m1.ty * m2.d + m2.ty};
}

Matrix& Matrix::concat(const Matrix& m) {
    *this = *this * m;
    return *this;
}
Matrix& Matrix::translate(double x, double y) {
    tx += x;
    ty += y;
    return *this;
}
Matrix& Matrix::scale(double sx, double sy) { return concat(scaling(sx, sy)); }
Matrix& Matrix::rotate(double radians) { return concat(rotation(radians)); }

bool Matrix::isInvertible() const {
    double det = a * d - b * c;
    // A NaN determinant also differs from 0, so the finite test is needed to reject it.
    return det != 0 && std::isfinite(det);
}

bool Matrix::invert() {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        *this = Matrix{};
        return false;
    }
    Matrix m{d / det, -b / det, -c / det, a / det, 0, 0};
    // The new offset cancels the old one after the inverse linear part: scale 2 with tx 10 inverts
    // to scale 0.5 with tx -5.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    *this = m;
    return true;
}

Matrix Matrix::inverted() const {
    Matrix m = *this;
    m.invert();
    return m;
}

// Any corner can become an extreme, so all four are compared. A 4 x 2 rectangle at the origin
// turned by 90 degrees spans x -2 to 0 and y 0 to 4.
Rectangle Matrix::transformRect(const Rectangle& r) const {
    Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}), transformPoint({r.x, r.bottom()}),
                  transformPoint({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const auto& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rr = std::max(rr, q.x);
        bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

}  // namespace rt
