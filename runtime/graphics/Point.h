#pragma once
#include <cmath>

namespace rt {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
    double length() const { return std::hypot(x, y); }
};

}  // namespace rt
