/*
 * Picks a clock and a random source by falling through three choices: an object set by the caller,
 * the current event loop's own, then a local fallback.
 */
#include "plugins/DurerArEdovur4/DollServices.h"

#include "runtime/core/EventLoop.h"

namespace lumora::dressup {

namespace {
rt::Clock* g_clock = nullptr;
rt::RandomSource* g_random = nullptr;
constexpr uint64_t kNoRunSeed = 1;
}  // namespace

rt::Clock& DollServices::clock() {
    if (g_clock) return *g_clock;
    if (rt::EventLoop* loop = rt::EventLoop::current()) return loop->clock();
    static rt::ManualClock still;
    return still;
}

rt::RandomSource& DollServices::random() {
    if (g_random) return *g_random;
    if (rt::EventLoop* loop = rt::EventLoop::current()) return loop->random();
    // Static, so draws outside a run continue one sequence instead of restarting from the seed at
    // each call.
    static rt::DefaultRandom seeded(kNoRunSeed);
    return seeded;
}

void DollServices::setClock(rt::Clock* clock) { g_clock = clock; }
void DollServices::setRandom(rt::RandomSource* random) { g_random = random; }

}  // namespace lumora::dressup
