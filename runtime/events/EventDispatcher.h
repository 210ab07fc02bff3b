#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/Owner.h"
#include "runtime/events/Event.h"

namespace rt {

using Listener = std::function<void(Event&)>;

// Names one registration, so a listener can be removed or tested for later.
struct ListenerHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ListenerHandle&) const = default;
};

// Listeners by event type, with capture/target/bubble phases, priorities (higher first) and
// registration order within a priority. Listeners registered by an owner that has since been
// killed never run. Display objects supply the propagation path; other dispatchers deliver
// at the target only.
class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerHandle addEventListener(const std::string& type, Listener fn, bool useCapture = false, int priority = 0);
    bool removeEventListener(const std::string& type, ListenerHandle handle, bool useCapture = false);
    void removeAllEventListeners();
    // Whether any listener for the type is registered on this object itself.
    bool hasEventListener(const std::string& type) const;
    bool hasListener(const std::string& type, ListenerHandle handle, bool useCapture = false) const;
    // Whether this object or an object on its propagation path listens for the type.
    bool willTrigger(const std::string& type) const;

    // Sends the event through its propagation path; returns false when a listener
    // prevented its default action.
    bool dispatchEvent(Event& event);

    // Sends a target-phase event to every dispatcher that listens for its type, in the
    // order their first listener for it was added: the frame event and activate/deactivate
    // reach objects whether or not they are on the stage.
    static void broadcast(Event& event);
    static bool isBroadcastType(const std::string& type);

protected:
    // Ancestors from the outermost down to the direct parent; empty for plain dispatchers.
    virtual void ancestors(std::vector<std::shared_ptr<EventDispatcher>>& out) const;
    // Called before each listener runs, so display objects can fill in local coordinates.
    virtual void prepareForListener(Event&) {}

private:
    struct Record {
        uint64_t id;
        Listener fn;
        int priority;
        OwnerId owner;
        bool removed = false;
    };
    using RecordList = std::vector<std::shared_ptr<Record>>;
    struct Slot;

    void invoke(Event& event, bool capture);
    RecordList* list(const std::string& type, bool capture);
    const RecordList* list(const std::string& type, bool capture) const;
    void registerBroadcast(const std::string& type);

    std::unordered_map<std::string, RecordList> bubble_;
    std::unordered_map<std::string, RecordList> capture_;
    std::shared_ptr<Slot> slot_;
};

}  // namespace rt
