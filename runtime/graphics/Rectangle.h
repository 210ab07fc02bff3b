#pragma once
#include <algorithm>
#include <cmath>

#include "runtime/graphics/Point.h"

namespace rt {

// An axis-aligned rectangle: top-left corner and size.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rectangle&) const = default;
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }

    Rectangle intersection(const Rectangle& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (!(r > l) || !(b > t)) return {};
        return {l, t, r - l, b - t};
    }
    bool intersects(const Rectangle& o) const { return !intersection(o).isEmpty(); }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rectangle unite(const Rectangle& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
};

// A rectangle of whole pixels.
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const IntRect&) const = default;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Edges are worked out in 64 bits so that rectangles near the int limits cannot overflow.
    IntRect intersection(const IntRect& o) const {
        long long l = std::max(x, o.x), t = std::max(y, o.y);
        long long r = std::min<long long>((long long)x + width, (long long)o.x + o.width);
        long long b = std::min<long long>((long long)y + height, (long long)o.y + o.height);
        if (r <= l || b <= t) return {};
        return {int(l), int(t), int(r - l), int(b - t)};
    }
};

// The pixels of `within` whose centres lie inside r: pixel x is kept when r.x <= x + 0.5 < r.right().
// Edges that are not finite numbers count as the edge of `within` they run past (NaN: the near one).
inline IntRect pixelsWithCentresIn(const Rectangle& r, const IntRect& within) {
    auto edge = [](double v, int lo, int hi) {
        if (!(v == v)) return lo;
        double e = std::ceil(v - 0.5);
        return e <= lo ? lo : e >= hi ? hi : int(e);
    };
    const int right = within.x + within.width, bottom = within.y + within.height;
    int x0 = edge(r.x, within.x, right), x1 = edge(r.right(), within.x, right);
    int y0 = edge(r.y, within.y, bottom), y1 = edge(r.bottom(), within.y, bottom);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace rt
