#pragma once
#include <cmath>

namespace rt {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
    double length() const { return std::hypot(x, y); }
};

// A point on the pixel grid.
struct IntPoint {
    int x = 0;
    int y = 0;
    bool operator==(const IntPoint&) const = default;
};

}  // namespace rt
