#pragma once
#include <string>
#include <vector>

#include "runtime/dynamic/Value.h"
#include "runtime/core/EventLoop.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {

struct LocalNotification {
    int id = 0;
    double fireEpochMs = 0;  // when it fires, in milliseconds since 1970 UTC
    std::string title;
    std::string message;
    std::string actionLabel;
    Value extraData;  // handed back with the notification's events
};

// A local notification arriving: while the application runs (NOTIFICATION) or bringing the
// application back (RESUMED).
class LocalNotificationEvent : public Event {
public:
    static constexpr const char* NOTIFICATION = "localNotification";
    static constexpr const char* RESUMED = "localNotificationResumed";
    LocalNotificationEvent(std::string type, LocalNotification n) : Event(std::move(type)), notification(std::move(n)) {}
    LocalNotification notification;
};

// Notifications the device shows at a set time, scheduled by the application.
class LocalNotifications : public EventDispatcher {
public:
    virtual bool supported() const = 0;
    // Schedules (or replaces, by id) a notification; false when it is not scheduled.
    virtual bool schedule(const LocalNotification& notification) = 0;
    virtual void cancel(int id) = 0;
};

// The desktop has no local notifications.
class UnsupportedLocalNotifications final : public LocalNotifications {
public:
    bool supported() const override { return false; }
    bool schedule(const LocalNotification&) override { return false; }
    void cancel(int) override {}
};

// Keeps the schedule in memory; deliver() makes a notification arrive on the next frame.
class RecordingLocalNotifications final : public LocalNotifications {
public:
    explicit RecordingLocalNotifications(EventLoop& loop) : loop_(loop) {}
    bool supported() const override { return isSupported; }
    bool schedule(const LocalNotification& notification) override;
    void cancel(int id) override;
    // Sends the event for the scheduled notification with this id, on the loop; false when
    // none is scheduled.
    bool deliver(int id, bool resumed = false);

    bool isSupported = true;
    std::vector<LocalNotification> scheduled;

private:
    EventLoop& loop_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // tells posted deliveries it still exists
};

}  // namespace rt
