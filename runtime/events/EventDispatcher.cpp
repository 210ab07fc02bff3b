/*
 * Listeners are kept per event type in two maps, one for capture and one for the target and
 * bubbling phases. dispatchEvent sends an event down the ancestors, to the target and back up, and
 * broadcast sends it to every registered dispatcher that listens, with no route. Both run
 * listeners through invoke, which works on a copy of the list, so listeners may add or remove
 * others while it runs. Each record remembers the owner current at registration, and listeners of
 * an owner no longer alive are passed over.
 */
#include "runtime/events/EventDispatcher.h"

#include <algorithm>

namespace rt {

// A dispatcher's entry in the broadcast registry. The registry holds slots, not dispatchers,
// so a dispatcher destroyed in the middle of a broadcast is simply skipped.
struct EventDispatcher::Slot {
    // Null once the dispatcher is destroyed.
    EventDispatcher* owner;
};

namespace {
// Shared by all dispatchers and only counting up, so a handle's id is not given out twice.
uint64_t g_nextListenerId = 1;

std::unordered_map<std::string, std::vector<std::weak_ptr<void>>>& broadcastRegistry() {
    // Built on first use, so it is ready even for dispatchers set up during static initialisation.
    static std::unordered_map<std::string, std::vector<std::weak_ptr<void>>> r;
    return r;
}
}  // namespace

EventDispatcher::EventDispatcher() : slot_(std::make_shared<Slot>(Slot{this})) {}

// A running broadcast may still hold the slot, so the slot must learn that its owner is gone.
EventDispatcher::~EventDispatcher() { slot_->owner = nullptr; }

bool EventDispatcher::isBroadcastType(const std::string& type) {
    return type == Event::ENTER_FRAME || type == Event::ACTIVATE || type == Event::DEACTIVATE;
}

void EventDispatcher::registerBroadcast(const std::string& type) {
    auto& entries = broadcastRegistry()[type];
    // One entry per dispatcher and type is enough; a second would run its listeners twice per
    // broadcast.
    for (const auto& w : entries)
        if (auto s = w.lock(); s && s.get() == slot_.get()) return;
    entries.push_back(std::static_pointer_cast<void>(slot_));
}

ListenerHandle EventDispatcher::addEventListener(const std::string& type, Listener fn, bool useCapture,
                                                 int priority) {
    auto rec = std::make_shared<Record>(Record{g_nextListenerId++, std::move(fn), priority, Owners::current()});
    RecordList& l = useCapture ? capture_[type] : bubble_[type];
    // Higher priorities first; equal priorities keep registration order.
    auto pos = std::find_if(l.begin(), l.end(), [&](const auto& r) { return r->priority < priority; });
    // With priorities 10, 5, 5, 0 in the list, a new 5 goes just before the 0.
    l.insert(pos, rec);
    // Capture listeners are left out because broadcast runs only the other list.
    if (!useCapture && isBroadcastType(type)) registerBroadcast(type);
    return ListenerHandle{rec->id};
}

EventDispatcher::RecordList* EventDispatcher::list(const std::string& type, bool capture) {
    auto& m = capture ? capture_ : bubble_;
    auto it = m.find(type);
    // A look-up must not create an empty list, as the map's index operator would.
    return it == m.end() ? nullptr : &it->second;
}

const EventDispatcher::RecordList* EventDispatcher::list(const std::string& type, bool capture) const {
    const auto& m = capture ? capture_ : bubble_;
    auto it = m.find(type);
    return it == m.end() ? nullptr : &it->second;
}

// Type and useCapture must be the ones given at registration; the handle is searched for in that
// one list only.
bool EventDispatcher::removeEventListener(const std::string& type, ListenerHandle handle, bool useCapture) {
    RecordList* l = list(type, useCapture);
    if (!l) return false;
    for (auto it = l->begin(); it != l->end(); ++it) {
        // Besides being erased, the record is flagged, because a running invoke may still hold it
        // in its copy of the list.
        if ((*it)->id == handle.id) {
            (*it)->removed = true;
            l->erase(it);
            return true;
        }
    }
    return false;
}

void EventDispatcher::removeAllEventListeners() {
    // Flag every record before clearing, so that dispatches already under way skip them too.
    for (auto* m : {&bubble_, &capture_})
        for (auto& [type, l] : *m)
            for (auto& r : l) r->removed = true;
    bubble_.clear();
    capture_.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    for (bool capture : {false, true}) {
        if (const RecordList* l = list(type, capture))
            for (const auto& r : *l)
                if (!r->removed && Owners::alive(r->owner)) return true;
    }
    return false;
}

bool EventDispatcher::hasListener(const std::string& type, ListenerHandle handle, bool useCapture) const {
    const RecordList* l = list(type, useCapture);
    if (!l) return false;
    return std::any_of(l->begin(), l->end(), [&](const auto& r) { return r->id == handle.id && !r->removed; });
}

// Counts listeners in either phase on this object and its ancestors, whether or not a given event
// would bubble to them.
bool EventDispatcher::willTrigger(const std::string& type) const {
    if (hasEventListener(type)) return true;
    std::vector<std::shared_ptr<EventDispatcher>> path;
    ancestors(path);
    return std::any_of(path.begin(), path.end(), [&](const auto& d) { return d->hasEventListener(type); });
}

// The base class has no parents. An override must list ancestors from the outermost to the
// nearest, because dispatchEvent captures in that order and bubbles in reverse.
void EventDispatcher::ancestors(std::vector<std::shared_ptr<EventDispatcher>>&) const {}

void EventDispatcher::invoke(Event& event, bool capture) {
    RecordList* l = list(event.type(), capture);
    if (!l || l->empty()) return;
    RecordList snapshot = *l;  // listeners added now wait for the next dispatch
    event.currentTarget_ = this;
    for (const auto& r : snapshot) {
        // Removed by an earlier listener of this same run.
        if (r->removed) continue;
        if (!Owners::alive(r->owner)) continue;
        // Comes after currentTarget_ is set and is repeated for each listener, since it may fill
        // in data that depends on that target.
        prepareForListener(event);
        // The copied list shares the record, so the function survives a listener that removes
        // itself.
        Owners::runGuarded(r->owner, [&] { r->fn(event); });
        if (event.stoppedImmediate_) break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // Keep this object and its path alive while listeners run: a handler may remove
    // its own object from the tree or drop the last reference to it.
    std::shared_ptr<EventDispatcher> self = weak_from_this().lock();
    std::vector<std::shared_ptr<EventDispatcher>> path;
    // The route is fixed before any listener runs; moving objects in the tree meanwhile does not
    // change it. For path A, B and target C the order is A, B, C, B, A.
    ancestors(path);

    event.target_ = this;
    // Lets an event that was stopped earlier be sent again.
    event.stopped_ = event.stoppedImmediate_ = false;

    event.phase_ = EventPhase::Capturing;
    for (const auto& d : path) {
        d->invoke(event, true);
        // Tested only after the object's whole list, so stopPropagation() spares its remaining
        // listeners.
        if (event.stopped_) break;
    }
    if (!event.stopped_) {
        event.phase_ = EventPhase::AtTarget;
        invoke(event, false);
        // Capture listeners on the target itself do not run: capture is for ancestors.
    }
    if (!event.stopped_ && event.bubbles()) {
        event.phase_ = EventPhase::Bubbling;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            (*it)->invoke(event, false);
            if (event.stopped_) break;
        }
    }
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.defaultPrevented_;
}

void EventDispatcher::broadcast(Event& event) {
    auto& reg = broadcastRegistry();
    auto it = reg.find(event.type());
    if (it == reg.end()) return;
    // Listeners may register further dispatchers and so grow the stored list; those wait for the
    // next broadcast.
    std::vector<std::weak_ptr<void>> snapshot = it->second;
    for (const auto& w : snapshot) {
        auto s = std::static_pointer_cast<Slot>(w.lock());
        if (!s || !s->owner) continue;
        EventDispatcher* d = s->owner;
        // Holds the dispatcher while its listeners run, in case one of them drops the last
        // reference.
        std::shared_ptr<EventDispatcher> keep = d->weak_from_this().lock();
        if (!d->hasEventListener(event.type())) continue;
        event.target_ = d;
        // Stopping affects one dispatcher only; the next starts afresh.
        event.stopped_ = event.stoppedImmediate_ = false;
        event.phase_ = EventPhase::AtTarget;
        d->invoke(event, false);
        // The slot may have died during the call; the next look-up sees it.
    }
    // Forget dispatchers that are gone or no longer listen.
    auto& entries = reg[event.type()];
    std::erase_if(entries, [&](const std::weak_ptr<void>& w) {
        auto s = std::static_pointer_cast<Slot>(w.lock());
        // A dispatcher dropped here is entered again when it next adds a listener of this type.
        return !s || !s->owner || !s->owner->hasEventListener(event.type());
    });
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
}

}  // namespace rt
