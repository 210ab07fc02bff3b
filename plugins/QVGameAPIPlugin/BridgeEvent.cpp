/*
 * Fills in the builder fields of an event function and keeps the event name that findEventName()
 * hands out.
 */
#include "plugins/QVGameAPIPlugin/BridgeEvent.h"

namespace lumora::bridge {

BridgeEvent::BridgeEvent(const std::string& key, std::string label, std::string eventName)
    : eventName_(std::move(eventName)) {
    builderType = "EVENT";
    returnType = "EVENT";
    builderLabel = std::move(label);
    complexFunctionPre = "event[" + key;
}

}  // namespace lumora::bridge
