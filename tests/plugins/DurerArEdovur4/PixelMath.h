#pragma once
#include <cstdint>

#include "tests/support/ExactOver.h"

namespace lumora::dressup::testing {

// Straight-alpha "source over" of s onto a transparent destination d, in exact fractions rounded
// once at the end, so expected pixels are worked out independently of the code under test.
inline uint32_t over(uint32_t d, uint32_t s) { return testsupport::exactOver(d, s); }

// The same onto an opaque destination.
inline uint32_t overOpaque(uint32_t d, uint32_t s) { return testsupport::exactOver(d, s, s >> 24, true); }

}  // namespace lumora::dressup::testing
