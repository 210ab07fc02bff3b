#pragma once
#include <memory>
#include <string>

#include "services/extensions/PlatformFronts.h"

namespace qvgamewrapper::urlHandlers {
class IURLHandler;
}

namespace services {

// Remote push: registers the application with the push service and opens the link a
// notification carries when the player opens the application through it or dismisses its
// alert. A link comes from a remote payload, so only one that passes the host's check for
// outside links reaches the store context's link handler. The push token is never written.
class PushNotificationManager {
public:
    // The push application id and sender number are values of the build.
    static const char* const APP_ID;
    static const char* const SENDER_NUMBER;
    // The largest notification report read; a longer one is dropped with a debug line.
    static constexpr size_t kMaxReportBytes = 64 * 1024;

    // The one manager of the run (none before create()).
    static PushNotificationManager* INSTANCE;

    // Makes the run's manager: it becomes INSTANCE and sets up push.
    static std::shared_ptr<PushNotificationManager> create();
    PushNotificationManager();
    ~PushNotificationManager();
    PushNotificationManager(const PushNotificationManager&) = delete;
    PushNotificationManager& operator=(const PushNotificationManager&) = delete;

    bool active() const { return active_; }

    // Forgets the run's manager (tests).
    static void reset();

private:
    void onReport(const std::string& code, const std::string& level);
    // The notification's debug lines; false when the report is not the object it should be.
    bool describe(const std::string& what, const std::string& level, bool withCustom, std::string* link);
    void openLink(const std::string& link);

    GameThriveExtension push_;
    bool active_ = false;
    std::shared_ptr<qvgamewrapper::urlHandlers::IURLHandler> linkHandler_;
};

}  // namespace services
