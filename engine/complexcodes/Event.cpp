#include "engine/complexcodes/Event.h"

#include "engine/events/EventFunctionBase.h"

namespace lumora {

Event::Event(pugi::xml_node element, std::string code, VariableBase* parent)
    : ECA(element, std::move(code), parent) {
    sonOfAnEvent = true;
}

void Event::setup() {
    ECA::setup();
    // A function of another kind named in an event element gives no name and no thing.
    if (auto* function = dynamic_cast<EventFunctionBase*>(chosenFunction)) {
        triggeringThing = function->findTriggeringThing(this);
        eventName = function->findEventName();
    } else if (chosenFunction) {
        triggeringThing = nullptr;
        eventName.clear();
    }
}

}  // namespace lumora
