/*
 * Turns a SessionM count answer into an int from 0 up, with 0 for a missing or non-numeric one.
 */
#include "services/extensions/PlatformFronts.h"

#include <cmath>
#include <limits>

namespace services {

int SessionMExtension::wholeNumber(const std::optional<rt::Value>& v) {
    if (!v || !v->isNumber()) return 0;
    const double n = v->toNumber();
    if (!std::isfinite(n) || n <= 0) return 0;
    // Capped before the cast, which is undefined for a double beyond int's range; 2.9 becomes 2.
    if (n >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(n);
}

}  // namespace services
