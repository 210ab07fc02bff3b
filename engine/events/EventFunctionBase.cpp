/*
 * Supplies the event defaults that subclasses override: no triggering thing and an empty event
 * name.
 */
#include "engine/events/EventFunctionBase.h"

namespace lumora {

EventFunctionBase::EventFunctionBase() {
    builderType = "EVENT";
    returnType = "EVENT";
}

VariableBase* EventFunctionBase::findTriggeringThing(VariableBase*) { return nullptr; }

std::string EventFunctionBase::findEventName() { return {}; }

}  // namespace lumora
