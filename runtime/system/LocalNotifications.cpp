/*
 * Keeps the schedule as a list in which schedule() first cancels the same id, so a repeated id
 * replaces its entry at the end of the list. deliver() takes an entry out and posts its event.
 */
#include "runtime/system/LocalNotifications.h"

#include <algorithm>

#include "runtime/core/EventLoop.h"

namespace rt {

bool RecordingLocalNotifications::schedule(const LocalNotification& notification) {
    if (!isSupported) return false;
    cancel(notification.id);
    scheduled.push_back(notification);
    return true;
}

void RecordingLocalNotifications::cancel(int id) {
    std::erase_if(scheduled, [id](const LocalNotification& n) { return n.id == id; });
}

bool RecordingLocalNotifications::deliver(int id, bool resumed) {
    auto it = std::find_if(scheduled.begin(), scheduled.end(), [id](const LocalNotification& n) { return n.id == id; });
    if (it == scheduled.end()) return false;
    LocalNotification n = *it;
    scheduled.erase(it);
    // The task may run after this object is gone; the expired token stops it before it touches
    // this.
    std::weak_ptr<int> alive = alive_;
    loop_.post([this, alive, n = std::move(n), resumed] {
        if (alive.expired()) return;
        LocalNotificationEvent event(resumed ? LocalNotificationEvent::RESUMED : LocalNotificationEvent::NOTIFICATION, n);
        dispatchEvent(event);
    });
    return true;
}

}  // namespace rt
