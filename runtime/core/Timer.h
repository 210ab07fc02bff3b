#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/core/EventLoop.h"

namespace rt {

// A timer on the event loop that can be started, stopped and started again.
//   - One-shot: ticks once, delayMs after start(), and is then no longer running.
//   - Repeating: ticks every delayMs from start() until stopped.
// start() on a running timer changes nothing; a stopped timer starts its delay afresh. The tick
// belongs to the owner current at start(), so a timer started by a module dies with it: it
// never ticks again and reports not running. Destroying the timer stops it, also when its own
// tick destroys it; a timer that outlives its loop is simply not running.
class Timer {
public:
    using Callback = std::function<void()>;
    enum class Mode { OneShot, Repeating };

    // Without a loop, start() uses EventLoop::current() at that moment.
    Timer(double delayMs, Mode mode, Callback onTick, EventLoop* loop = nullptr);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Starts the timer unless it runs already. With no loop at all it stays stopped.
    void start();
    void stop();
    // Stops the timer and sets the tick count back to 0.
    void reset();
    bool running() const;

    // Ticks since construction or the last reset().
    uint64_t currentCount() const { return count_; }
    double delay() const { return delayMs_; }
    Mode mode() const { return mode_; }

private:
    void tick();

    double delayMs_;
    Mode mode_;
    Callback onTick_;
    EventLoop* fixedLoop_;
    // The loop the timer runs on while started, and a way to tell it still exists.
    EventLoop* loop_ = nullptr;
    std::weak_ptr<const void> loopAlive_;
    EventLoop::Id id_ = 0;
    uint64_t count_ = 0;
};

}  // namespace rt
