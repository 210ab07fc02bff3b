#pragma once
#include "engine/complexcodes/ECA.h"

namespace lumora {

// An event node of a trigger: matched against raised engine events by name and triggering node.
class Event : public ECA {
public:
    explicit Event(pugi::xml_node element, std::string code = {}, VariableBase* parent = nullptr);
    ContentKind contentKind() const override { return ContentKind::Event; }

    VariableBase* triggeringThing = nullptr;
    std::string eventName;

    // Decodes, then takes the event name and triggering thing from the function when one was
    // found (also when decoding is incomplete).
    void setup() override;
};

}  // namespace lumora
