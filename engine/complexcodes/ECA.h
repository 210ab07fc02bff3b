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

    // Content whose code or element nests deeper than this is not decoded at all: the node
    // stays without function and slots, so neither decoding nor running it can exhaust the
    // stack, and a retry costs one look at its text. A nested value decodes twice (in its
    // constructor and when set up), so the work doubles with each level: twelve levels keep the
    // worst case to a few thousand decodes, far above what a game writes.
    static constexpr int MAX_NESTING = 12;

    // Decodes the node in the form in force: the complex code, or the element's children.
    void setup() override;
    // Calls the node's function with the node and its slots.
    bool executeChosenFunction() override;
};

}  // namespace lumora
