#pragma once
#include "runtime/core/Clock.h"
#include "runtime/core/Random.h"

namespace lumora::dressup {

// The time and chance sources of the dress-up plug-in: the clock that dates save slots and the
// random source of the random-item action. Both default to the system's; tests put in their own.
class DollServices {
public:
    static rt::Clock& clock();
    static rt::RandomSource& random();
    // nullptr goes back to the default. The caller keeps the object alive while it is in use.
    static void setClock(rt::Clock* clock);
    static void setRandom(rt::RandomSource* random);
};

}  // namespace lumora::dressup
