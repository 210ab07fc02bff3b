/*
 * Holds the builder texts and event name handed in by a subclass and finds the triggering thing in
 * the event node's slots.
 */
#include "engine/events/ArgumentEventFunction.h"

#include "engine/variables/VariableBase.h"

namespace lumora {

ArgumentEventFunction::ArgumentEventFunction(std::string key, std::string label, std::string englishCode,
                                             std::string eventName)
    : eventName_(std::move(eventName)) {
    builderLabel = std::move(label);
    newBuilderEnglishCode = std::move(englishCode);
    // The bracket stays open: key "menuChange" gives "event[menuChange".
    complexFunctionPre = "event[" + key;
}

VariableBase* ArgumentEventFunction::findTriggeringThing(VariableBase* eventNode) {
    if (!eventNode) return nullptr;
    // Needs filled slots, so Event::setup() asks only after decoding.
    return getVariable(0, eventNode->chosenVariables);
}

}  // namespace lumora
