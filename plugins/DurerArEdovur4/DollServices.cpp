#include "plugins/DurerArEdovur4/DollServices.h"

namespace lumora::dressup {

namespace {
rt::Clock* g_clock = nullptr;
rt::RandomSource* g_random = nullptr;
}  // namespace

rt::Clock& DollServices::clock() {
    static rt::SystemClock system;
    return g_clock ? *g_clock : system;
}

rt::RandomSource& DollServices::random() {
    static rt::DefaultRandom system;
    return g_random ? *g_random : system;
}

void DollServices::setClock(rt::Clock* clock) { g_clock = clock; }
void DollServices::setRandom(rt::RandomSource* random) { g_random = random; }

}  // namespace lumora::dressup
