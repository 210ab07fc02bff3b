/*
 * Passes named events to two analytics back-ends, a screen-view tracker and an event logger. The
 * single manager is built at first use; its constructor picks up the installed back-ends, reads a
 * setting for each and decides which of the two are active. The static methods then go through
 * report(), which serves the active ones. Back-ends must be installed before that first use,
 * because the manager keeps its own pointers and does not look at the shared state again. Their
 * calls run inside guarded(), so an exception becomes a trace line and does not reach the game.
 */
#include "services/tracking/TrackingManager.h"

#include <exception>
#include <functional>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "runtime/core/Trace.h"

namespace services {

namespace {
struct State {
    std::unique_ptr<TrackingManager> instance;
    std::shared_ptr<ScreenViewTracker> tracker;
    std::shared_ptr<EventLogger> logger;
};

State& state() {
    static State s;
    return s;
}

void debug(const std::string& text) { qvgamewrapper::QVGameWrapper::textDebug(text); }

// Runs one back-end step; a failure becomes a trace line naming what failed.
bool guarded(const char* what, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        // An event that throws "x" gives "[TrackingManager] Flurry event failed: x". The second
        // handler catches thrown values that are not standard exceptions and have no text to add.
        rt::Trace::trace(std::string("[TrackingManager] ") + what + " failed: " + e.what());
    } catch (...) {
        rt::Trace::trace(std::string("[TrackingManager] ") + what + " failed");
    }
    return false;
}
}  // namespace

// The two back-ends are set up independently: a missing setting or a failure in one leaves the
// other unaffected.
TrackingManager::TrackingManager() {
    State& s = state();
    tracker_ = s.tracker ? s.tracker : std::make_shared<UnsupportedScreenViewTracker>();
    logger_ = s.logger ? s.logger : std::make_shared<NoEventLogger>();

    debug("Checking if we should create Google Analytic Tracking");
    if (auto id = qvgamewrapper::ALSettings::getSetting("ana")) {
        debug("Google-Analytics tracking code was found:");
        debug("Checking if its supported.");
        // Starts as false, so a check that throws counts as not supported.
        bool supported = false;
        guarded("Google Analytics support check", [&] { supported = tracker_->supported(); });
        if (supported) {
            debug("Google-Analytics is supported.  Creating instance and logging GameLaunch.");
            // Stored before the first screen view, as the call below and later report() calls read
            // it from the member.
            trackingId_ = *id;
            guarded("Google Analytics screen view", [&] { tracker_->sendScreenView(*trackingId_, "GameLaunch"); });
            // Set even if the launch view failed, so later events are still tried.
            analytics_ = true;
        } else {
            debug("No supported.  Most likely extension is not enabled.");
        }
    }

    debug("Checking if we should create Flurry Tracking");
    if (auto key = qvgamewrapper::ALSettings::getSetting("flr")) {
        debug("Starting the Flurry session.");
        // An exception leaves this false, so it is handled like a session that was refused.
        bool started = false;
        guarded("Flurry session start", [&] { started = logger_->startSession(*key); });
        if (started) {
            debug("Flurry init complete.");
            flurry_ = true;
        } else {
            debug("Problem setting up flurry.");
        }
    }
}

TrackingManager& TrackingManager::getInstance() {
    State& s = state();
    // Later calls return the same object. The reference is good until reset(), which destroys the
    // manager.
    if (!s.instance) s.instance.reset(new TrackingManager());
    return *s.instance;
}

// A null params selects the logger call that takes only a name. The tracker has no parameters, so
// it receives just the name, as a screen view. Each back-end has its own guard, so a logger that
// throws does not keep the event from the tracker.
void TrackingManager::report(const std::string& name, const rt::Value* params) {
    if (flurry_) {
        guarded("Flurry event", [&] {
            if (params)
                logger_->logEvent(name, *params);
            else
                logger_->logEvent(name);
        });
    }
    if (analytics_) guarded("Google Analytics screen view", [&] { tracker_->sendScreenView(*trackingId_, name); });
}

void TrackingManager::trackCustomEvent(const std::string& name) {
    // Fetched before the debug line, so on first use the set-up and its "GameLaunch" view come
    // ahead of this event.
    TrackingManager& self = getInstance();
    debug("TrackingManager: " + name);
    self.report(name, nullptr);
}

void TrackingManager::trackCustomEventWithParams(const std::string& name, const rt::Value& params) {
    TrackingManager& self = getInstance();
    debug("TrackingManager:: trackCustomEventWithParams - " + name);
    // The pointer to the caller's value is used only during this call; report() does not keep it.
    self.report(name, params.isNone() ? nullptr : &params);
}

void TrackingManager::endSession() {
    TrackingManager& self = getInstance();
    // Skipped when no session was started, so the logger is never asked to end one it refused.
    if (self.flurry_) guarded("Flurry session end", [&] { self.logger_->endSession(); });
}

void TrackingManager::setScreenViewTracker(std::shared_ptr<ScreenViewTracker> tracker) {
    // A manager that already exists keeps its old tracker; the new one is used by the next
    // manager, and reset() would discard it first.
    state().tracker = std::move(tracker);
}

void TrackingManager::setEventLogger(std::shared_ptr<EventLogger> logger) { state().logger = std::move(logger); }

// Drops the manager together with the installed back-ends, so they have to be installed again
// before the next use.
void TrackingManager::reset() { state() = State{}; }

}  // namespace services
