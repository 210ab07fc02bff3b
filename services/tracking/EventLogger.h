#pragma once
#include <string>

#include "runtime/dynamic/Value.h"

namespace services {

// An analytics back-end that logs named events in a session opened with an API key.
class EventLogger {
public:
    virtual ~EventLogger() = default;
    // False (or a thrown error) when no session could be started.
    virtual bool startSession(const std::string& apiKey) = 0;
    virtual void logEvent(const std::string& name) = 0;
    // `params` is an object of names and values.
    virtual void logEvent(const std::string& name, const rt::Value& params) = 0;
    virtual void endSession() = 0;
};

// The desktop has no such back-end: no session ever starts.
class NoEventLogger final : public EventLogger {
public:
    bool startSession(const std::string&) override { return false; }
    void logEvent(const std::string&) override {}
    void logEvent(const std::string&, const rt::Value&) override {}
    void endSession() override {}
};

}  // namespace services
