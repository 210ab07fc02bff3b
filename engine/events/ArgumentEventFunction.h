#pragma once
#include <string>

#include "engine/events/EventFunctionBase.h"

namespace lumora {

// An event function that fires for one node, the first argument of the event node; with no
// argument the node has no triggering thing.
class ArgumentEventFunction : public EventFunctionBase {
public:
    ArgumentEventFunction(std::string key, std::string label, std::string englishCode, std::string eventName);
    VariableBase* findTriggeringThing(VariableBase* eventNode) override;
    std::string findEventName() override { return eventName_; }

private:
    std::string eventName_;
};

}  // namespace lumora
