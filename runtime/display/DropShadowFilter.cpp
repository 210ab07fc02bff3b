/*
 * Copies a filter and forces the numbers of the copy into their ranges, leaving the original as it
 * was.
 */
#include "runtime/display/DropShadowFilter.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// NaN is the one value unequal to itself and would come back out of std::clamp unchanged, so it
// becomes 0 first; an infinity goes to the nearer bound.
double within(double v, double lo, double hi) { return v == v ? std::clamp(v, lo, hi) : 0; }
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

DropShadowFilter DropShadowFilter::held() const {
    DropShadowFilter f = *this;
    f.distance = finiteOrZero(distance);
    f.angle = finiteOrZero(angle);
    f.color = color & 0xFFFFFF;
    f.alpha = within(alpha, 0, 1);
    f.blurX = within(blurX, 0, kMaxBlur);
    f.blurY = within(blurY, 0, kMaxBlur);
    f.strength = within(strength, 0, kMaxStrength);
    f.quality = std::clamp(quality, 0, kMaxQuality);
    return f;
}

}  // namespace rt
