#pragma once
#include <string>

#include "engine/events/EventFunctionBase.h"

namespace lumora::bridge {

// One of the bridge's engine events. It names no triggering thing, so its event is raised
// game-wide.
class BridgeEvent : public EventFunctionBase {
public:
    BridgeEvent(const std::string& key, std::string label, std::string eventName);
    std::string findEventName() override { return eventName_; }

private:
    std::string eventName_;
};

}  // namespace lumora::bridge
