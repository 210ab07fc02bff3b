#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Owner.h"

namespace rt {

class RandomSource;

// The one loop of the application. Each frame delivers, in this order:
//   1. pollers (network and sound pumps that turn outside progress into completions),
//   2. one-shot timers that are due, earliest first,
//   3. repeating timers that are due (each at most once a frame),
//   4. completions posted by asynchronous work, in posting order,
//   5. the frame event, to every frame listener in registration order,
//   6. rendering.
// Work added during a phase is not delivered in that same phase: it waits for the next frame.
// Every callback runs as its owner (see Owners); work of a dead owner is dropped, and an error
// escaping a callback goes to its owner's error handler while the frame goes on.
class EventLoop {
public:
    using Callback = std::function<void()>;
    using Id = uint64_t;

    explicit EventLoop(Clock& clock);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // The loop the application runs; set by whoever creates the application's loop.
    static EventLoop* current();
    static void setCurrent(EventLoop* loop);

    Clock& clock() const { return clock_; }
    double nowMs() const { return clock_.nowMs(); }

    // The run's random source: every random draw of the run comes from it, so two runs seeded
    // alike draw alike. A loop starts with a source of its own on a fixed seed; the application
    // puts in the one for the run (kept alive by the caller while the loop uses it).
    RandomSource& random() const { return *random_; }
    void setRandom(RandomSource& random) { random_ = &random; }

    // A one-shot timer, `delayMs` from now (not-a-number or negative delays count as 0).
    Id setTimeout(double delayMs, Callback fn);
    // A repeating timer; a period below 1 ms counts as 1 ms.
    Id setInterval(double periodMs, Callback fn);
    void clearTimer(Id id);
    bool timerActive(Id id) const;

    // Queues a completion for the next completion phase.
    void post(Callback fn);

    Id addFrameListener(Callback fn);
    void removeFrameListener(Id id);

    Id addPoller(Callback fn);
    void removePoller(Id id);

    // Keeps an object alive until it is released or the loop is destroyed. Work that waits for
    // an outside reply holds itself here, so whatever is still in flight when the run ends is
    // freed with the loop instead of keeping itself alive for ever.
    Id hold(std::shared_ptr<const void> object);
    void release(Id id);
    // Releases on the next completion phase: for an object whose own event is still running.
    void releaseLater(Id id);
    size_t heldCount() const { return held_.size(); }

    void setRenderHook(Callback fn) { render_ = std::move(fn); }

    // Runs one frame.
    void runFrame();
    uint64_t frameCount() const { return frames_; }

    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);

    // Counts of live work, for tests that check that an owner left nothing behind.
    size_t activeTimers(OwnerId owner) const;
    size_t activeFrameListeners(OwnerId owner) const;

    // Expires when the loop is destroyed, so holders of a plain pointer can tell.
    std::weak_ptr<const void> lifetime() const { return alive_; }

private:
    struct Timer {
        Id id;
        double due;
        double period;  // 0 for one-shot
        OwnerId owner;
        Callback fn;
        bool cancelled = false;
    };
    struct Entry {
        Id id;
        OwnerId owner;
        Callback fn;
        bool removed = false;
    };

    using EntryList = std::vector<std::shared_ptr<Entry>>;
    void runTimers(bool repeating);
    static void runEntries(EntryList& entries);
    static void compact(EntryList& entries);
    static void removeEntry(EntryList& entries, Id id);

    Clock& clock_;
    std::unique_ptr<RandomSource> ownRandom_;
    RandomSource* random_;
    Id nextId_ = 1;
    std::vector<std::shared_ptr<Timer>> timers_;
    EntryList frameListeners_;
    EntryList pollers_;
    EntryList posted_;
    std::unordered_map<Id, std::shared_ptr<const void>> held_;
    Callback render_;
    uint64_t frames_ = 0;
    bool stopRequested_ = false;
    double frameRate_ = 30.0;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace rt
