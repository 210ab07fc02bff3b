#include "runtime/core/Random.h"

#include <cmath>

namespace rt {

DefaultRandom::DefaultRandom() : engine_(std::random_device{}()) {}

double DefaultRandom::next() {
    // 53 random bits give every representable step of [0, 1).
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

double SequenceRandom::next() {
    if (values_.empty()) return 0.0;
    double v = values_[index_ % values_.size()];
    ++index_;
    if (!(v >= 0.0) || v >= 1.0) v = 0.0;
    return v;
}

}  // namespace rt
