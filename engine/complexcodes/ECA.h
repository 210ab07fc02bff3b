#pragma once
#include <pugixml.hpp>
#include <string>

#include "engine/variables/VariableBase.h"

namespace lumora {

// Base of the trigger content kinds (events, conditions, actions, computed values). Content
// starts undecoded; references and literals count as decoded from the start.
class ECA : public VariableBase {
public:
    // A nested node takes the owning trigger of its enclosing node at once, so that a node
    // decoding itself while it is built hands the trigger on to what it builds.
    ECA(pugi::xml_node element, std::string code, VariableBase* parent);

    // The enclosing content node, or none for a node that sits directly in a trigger.
    VariableBase* parentECA = nullptr;

    // Content whose code or element nests deeper than this is not decoded at all: the node
    // stays without function and slots, so neither decoding nor running it can exhaust the
    // stack, and a retry costs one look at its text. Each nested node is decoded once per
    // decode of its enclosing node, so decoding costs at most this many passes over the text.
    static constexpr int MAX_NESTING = 64;

    // Decodes the node in the form in force: the complex code, or the element's children.
    // A node that sits in no slot any more (see supersede) is left as it is.
    void setup() override;
    // Calls the node's function with the node and its slots.
    bool executeChosenFunction() override;

    // Marks a nested node that a later decode of its enclosing node replaced, or that failed
    // and was never placed: it stays in the node list, but neither it nor anything below it is
    // decoded again, so the decode-all pass of each initiation does not rebuild dead copies.
    void supersede() { superseded_ = true; }
    // Whether this node or one of its enclosing nodes was superseded.
    bool superseded() const;

private:
    bool superseded_ = false;
};

}  // namespace lumora
