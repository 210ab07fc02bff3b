#include "runtime/core/Timer.h"

namespace rt {

Timer::Timer(double delayMs, Mode mode, Callback onTick, EventLoop* loop)
    : delayMs_(delayMs), mode_(mode), onTick_(std::move(onTick)), fixedLoop_(loop) {}

Timer::~Timer() { stop(); }

bool Timer::running() const { return id_ != 0 && !loopAlive_.expired() && loop_->timerActive(id_); }

void Timer::start() {
    if (running()) return;
    stop();
    EventLoop* loop = fixedLoop_ ? fixedLoop_ : EventLoop::current();
    if (!loop) return;
    loop_ = loop;
    loopAlive_ = loop->lifetime();
    // Tagged with the current owner by the loop.
    auto fire = [this] { tick(); };
    id_ = mode_ == Mode::Repeating ? loop->setInterval(delayMs_, fire) : loop->setTimeout(delayMs_, fire);
}

void Timer::stop() {
    if (id_ != 0 && !loopAlive_.expired()) loop_->clearTimer(id_);
    id_ = 0;
    loop_ = nullptr;
    loopAlive_.reset();
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::tick() {
    ++count_;
    if (mode_ == Mode::OneShot) stop();
    // Last, and from a copy: the handler may restart, reset or destroy this timer.
    Callback fn = onTick_;
    if (fn) fn();
}

}  // namespace rt
