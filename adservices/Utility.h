#pragma once
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "runtime/core/Random.h"

namespace adservices {

class Utility {
public:
    // Shuffles the list in place. Each index i from the last down to 1 swaps with an index
    // drawn below it (0 to i - 1), never with itself, so no item keeps its place: the result is
    // always one single cycle of the list (two items are always reversed, three always
    // rotated), each such arrangement equally likely.
    template <class T>
    static void shuffleKnuth(std::vector<T>& list, rt::RandomSource& random) {
        for (size_t i = list.size(); i-- > 1;) {
            size_t j = static_cast<size_t>(std::floor(random.next() * static_cast<double>(i)));
            if (j >= i) j = i - 1;  // a source that ever answers 1 still keeps the rule
            std::swap(list[i], list[j]);
        }
    }
};

}  // namespace adservices
