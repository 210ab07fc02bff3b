/*
 * Stands in for the event logger in tests, keeping the name of each event in order whichever
 * overload logs it, dropping the event's value and reporting every session start as successful.
 */
#pragma once
#include <string>
#include <vector>

#include "runtime/dynamic/Value.h"
#include "services/tracking/EventLogger.h"

namespace services::testing {

// The analytics events as they reach the event logger.
class RecordingLogger final : public EventLogger {
public:
    bool startSession(const std::string&) override { return true; }
    void logEvent(const std::string& name) override { events.push_back(name); }
    void logEvent(const std::string& name, const rt::Value&) override { events.push_back(name); }
    void endSession() override {}
    std::vector<std::string> events;
};

}  // namespace services::testing
