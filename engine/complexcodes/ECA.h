#pragma once
#include <pugixml.hpp>
#include <string>

#include "engine/variables/VariableBase.h"

namespace lumora {

// Base of the trigger content kinds (events, conditions, actions, computed values). Content
// starts undecoded; references and literals count as decoded from the start.
class ECA : public VariableBase {
public:
    ECA(pugi::xml_node element, std::string code, VariableBase* parent);

    // The enclosing content node, or none for a node that sits directly in a trigger.
    VariableBase* parentECA = nullptr;

    // Decodes the node in the form in force: the complex code, or the element's children.
    void setup() override;
    // Calls the node's function with the node and its slots.
    bool executeChosenFunction() override;
};

}  // namespace lumora
