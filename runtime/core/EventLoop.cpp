/*
 * Keeps timers, pollers, frame listeners and completions as shared entries and walks them in
 * runFrame(). An entry records the owner current when it was added, and that owner is checked
 * again just before the callback runs under Owners::runGuarded(). Cancelling or removing only sets
 * a flag; flagged entries are erased once a phase's callbacks are done, so a callback may change
 * the list being walked. One id counter serves timers, entries and held objects, and runTimers()
 * uses its growth to recognise newcomers.
 */
#include "runtime/core/EventLoop.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Random.h"

namespace rt {

namespace {
EventLoop* g_current = nullptr;
// The seed of a loop's own random source.
constexpr uint64_t kDefaultSeed = 1;
}  // namespace

EventLoop::EventLoop(Clock& clock)
    : clock_(clock), ownRandom_(std::make_unique<DefaultRandom>(kDefaultSeed)), random_(ownRandom_.get()) {}

EventLoop::~EventLoop() {
    // A held object may release itself (or hold another) while it is destroyed: each round
    // frees the held objects from a map of their own, until none holds another.
    while (!held_.empty()) {
        auto held = std::move(held_);
        held_.clear();
        held.clear();
    }
    // Another loop may have become current meanwhile; that one stays.
    if (g_current == this) g_current = nullptr;
}

EventLoop* EventLoop::current() { return g_current; }
void EventLoop::setCurrent(EventLoop* loop) { g_current = loop; }

EventLoop::Id EventLoop::setTimeout(double delayMs, Callback fn) {
    // Written as a negated test so that not-a-number, which fails every comparison, also becomes
    // 0.
    if (!(delayMs > 0)) delayMs = 0;
    auto t = std::make_shared<Timer>(Timer{nextId_++, nowMs() + delayMs, 0, Owners::current(), std::move(fn)});
    timers_.push_back(std::move(t));
    return timers_.back()->id;
}

EventLoop::Id EventLoop::setInterval(double periodMs, Callback fn) {
    // Besides catching not-a-number, this keeps the period above 0, which is how runTimers() tells
    // repeating timers from one-shots.
    if (!(periodMs >= 1)) periodMs = 1;
    auto t = std::make_shared<Timer>(Timer{nextId_++, nowMs() + periodMs, periodMs, Owners::current(), std::move(fn)});
    timers_.push_back(std::move(t));
    return timers_.back()->id;
}

void EventLoop::clearTimer(Id id) {
    // Only flags the timer: it may already be in the due list of a running runTimers(), which
    // tests the flag before calling.
    for (auto& t : timers_)
        if (t->id == id) t->cancelled = true;
}

bool EventLoop::timerActive(Id id) const {
    for (const auto& t : timers_)
        if (t->id == id) return !t->cancelled && Owners::alive(t->owner);
    return false;
}

void EventLoop::post(Callback fn) {
    posted_.push_back(std::make_shared<Entry>(Entry{nextId_++, Owners::current(), std::move(fn)}));
}

EventLoop::Id EventLoop::addFrameListener(Callback fn) {
    frameListeners_.push_back(std::make_shared<Entry>(Entry{nextId_++, Owners::current(), std::move(fn)}));
    return frameListeners_.back()->id;
}

void EventLoop::removeFrameListener(Id id) { removeEntry(frameListeners_, id); }

EventLoop::Id EventLoop::addPoller(Callback fn) {
    pollers_.push_back(std::make_shared<Entry>(Entry{nextId_++, Owners::current(), std::move(fn)}));
    return pollers_.back()->id;
}

void EventLoop::removePoller(Id id) { removeEntry(pollers_, id); }

void EventLoop::releaseLater(Id id) {
    // Id 0 means nothing is held, since ids start at 1.
    if (id != 0) post([this, id] { release(id); });
}

EventLoop::Id EventLoop::hold(std::shared_ptr<const void> object) {
    const Id id = nextId_++;
    held_.emplace(id, std::move(object));
    return id;
}

void EventLoop::release(Id id) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    // Destroy outside the map: the object's destructor may hold or release.
    auto object = std::move(it->second);
    held_.erase(it);
}

void EventLoop::removeEntry(EntryList& entries, Id id) {
    for (auto& e : entries)
        if (e->id == id) e->removed = true;
}

void EventLoop::setFrameRate(double fps) {
    if (fps > 0 && std::isfinite(fps)) frameRate_ = fps;
}

void EventLoop::runTimers(bool repeating) {
    const double now = nowMs();
    const Id limit = nextId_;  // timers made while this phase runs wait for the next frame
    std::vector<std::shared_ptr<Timer>> due;
    for (const auto& t : timers_) {
        if (t->id >= limit || t->cancelled || (t->period > 0) != repeating) continue;
        if (t->due <= now) due.push_back(t);
    }
    // Equal due times fall back to the id, so timers due together run in the order they were
    // created.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->id < b->id;
    });
    for (const auto& t : due) {
        // Checked again here because an earlier callback in this phase may have cancelled this
        // timer or killed its owner.
        if (t->cancelled) continue;
        if (!Owners::alive(t->owner)) {
            t->cancelled = true;
            continue;
        }
        if (repeating) {
            // Stepping from the old due time avoids drift; a late timer skips missed ticks. With
            // period 10 and due 100, running at 105 gives 110, but running at 135 gives 145.
            t->due += t->period;
            if (t->due <= now) t->due = now + t->period;
        } else {
            // Spent before the callback runs, so timerActive() already answers false inside it.
            t->cancelled = true;
        }
        Owners::runGuarded(t->owner, t->fn);
    }
    std::erase_if(timers_, [](const auto& t) { return t->cancelled || !Owners::alive(t->owner); });
}

void EventLoop::runEntries(EntryList& entries) {
    // Entries added by callbacks land past this count and wait for the next call.
    const size_t count = entries.size();
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        // The shared copy keeps the entry and its running callback alive even if an addition makes
        // the vector reallocate.
        std::shared_ptr<Entry> e = entries[i];
        if (e->removed) continue;
        if (!Owners::alive(e->owner)) {
            e->removed = true;
            continue;
        }
        Owners::runGuarded(e->owner, e->fn);
    }
    compact(entries);
}

void EventLoop::compact(EntryList& entries) {
    std::erase_if(entries, [](const auto& e) { return e->removed || !Owners::alive(e->owner); });
}

void EventLoop::runFrame() {
    ++frames_;
    runEntries(pollers_);
    runTimers(false);
    runTimers(true);

    EntryList posted;
    // Completions posted from here on, including those of releaseLater(), go into the emptied
    // queue and run next frame.
    posted.swap(posted_);
    for (auto& e : posted) {
        if (!Owners::alive(e->owner)) continue;
        Owners::runGuarded(e->owner, e->fn);
    }

    runEntries(frameListeners_);
    if (render_) render_();
}

size_t EventLoop::activeTimers(OwnerId owner) const {
    // A cancelled timer or one of a dead owner drops out of the count at once, even while it is
    // still in the list.
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [&](const auto& t) {
        return t->owner == owner && !t->cancelled && Owners::alive(t->owner);
    }));
}

size_t EventLoop::activeFrameListeners(OwnerId owner) const {
    return static_cast<size_t>(std::count_if(frameListeners_.begin(), frameListeners_.end(), [&](const auto& e) {
        return e->owner == owner && !e->removed && Owners::alive(e->owner);
    }));
}

}  // namespace rt
