#pragma once
#include "runtime/core/Clock.h"
#include "runtime/core/Random.h"

namespace lumora::dressup {

// The time and chance sources of the dress-up plug-in: the clock that dates save slots and the
// random source of the random-item action. Both are the run's (the current event loop's clock
// and random source), so a scripted run dates and dresses the same way each time; tests may put
// in their own. Outside any run time stands still and the draws follow a fixed seed.
class DollServices {
public:
    static rt::Clock& clock();
    static rt::RandomSource& random();
    // nullptr goes back to the run's. The caller keeps the object alive while it is in use.
    static void setClock(rt::Clock* clock);
    static void setRandom(rt::RandomSource* random);
};

}  // namespace lumora::dressup
