#pragma once
#include <string>

#include "engine/functions/FunctionBase.h"

namespace lumora {

// A function for an event kind. Event nodes are only matched, never executed: the decoder asks
// the function for the node's triggering thing and engine event name.
class EventFunctionBase : public FunctionBase {
public:
    EventFunctionBase();
    // The node whose change, click or display fires the event, or none.
    virtual VariableBase* findTriggeringThing(VariableBase* eventNode);
    // The engine event name in upper case, or "" for none.
    virtual std::string findEventName();
};

}  // namespace lumora
