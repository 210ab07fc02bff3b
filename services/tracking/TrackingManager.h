#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/dynamic/Value.h"
#include "services/tracking/EventLogger.h"
#include "services/tracking/ScreenViewTracker.h"

namespace services {

// The one analytics facade. Events go to the screen-view tracker when setting "ana" (the
// tracking id) is present and the tracker is supported, and to the event logger when setting
// "flr" (the API key) is present and its session starts; the choice is made once, when the
// single instance is made. Every operation writes its debug line; neither the tracking id nor
// the key is ever written to a log. A back-end that fails while reporting never stops the
// caller: the failure becomes a trace line.
class TrackingManager {
public:
    // The single instance, made (from the settings) on first use.
    static TrackingManager& getInstance();

    static void trackCustomEvent(const std::string& name);
    // `params` is an object of names and values; undefined or null logs a plain event.
    static void trackCustomEventWithParams(const std::string& name, const rt::Value& params);
    static void endSession();

    // The back-ends the next instance uses; none puts the desktop's stand-in back (no tracker,
    // no session).
    static void setScreenViewTracker(std::shared_ptr<ScreenViewTracker> tracker);
    static void setEventLogger(std::shared_ptr<EventLogger> logger);
    // Forgets the instance and the back-ends (tests).
    static void reset();

    bool flurryInUse() const { return flurry_; }
    bool googleAnalyticsInUse() const { return analytics_; }

private:
    TrackingManager();
    void report(const std::string& name, const rt::Value* params);

    std::shared_ptr<ScreenViewTracker> tracker_;
    std::shared_ptr<EventLogger> logger_;
    std::optional<std::string> trackingId_;
    bool flurry_ = false;
    bool analytics_ = false;
};

}  // namespace services
