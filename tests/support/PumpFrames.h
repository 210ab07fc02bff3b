#pragma once
#include <poll.h>

#include <functional>

#include "runtime/core/EventLoop.h"

namespace rt::test {

// The most frames pumpUntil runs before it gives up, so that a broken case ends instead of hanging.
constexpr int PUMP_FRAME_CAP = 20'000;

// Runs frames until `done` holds, checking it after each frame. Network progress happens on the
// server's own thread, outside the loop, so each frame also gives that thread a moment.
// Returns false if the cap is reached first.
inline bool pumpUntil(EventLoop& loop, const std::function<bool()>& done) {
    for (int i = 0; i < PUMP_FRAME_CAP; ++i) {
        loop.runFrame();
        if (done()) return true;
        ::poll(nullptr, 0, 1);
    }
    return false;
}

}  // namespace rt::test
