/*
 * Holds the behaviour shared by graph nodes: registration in the engine's node list, the
 * evaluation walk over argument slots, and the links between nodes.
 */
#include "engine/variables/VariableBase.h"

#include <algorithm>

#include "engine/EngineContext.h"

namespace lumora {

VariableBase::VariableBase(pugi::xml_node element) : node(element) {
    currentVariableBase = this;
    EngineContext::current().variables.push_back(this);
    // The qualified call marks that no derived override runs during construction; derived classes
    // read their further attributes themselves.
    if (element) VariableBase::applyXML(element);
}

VariableBase::~VariableBase() = default;

void VariableBase::applyXML(pugi::xml_node element) {
    node = element;
    if (pugi::xml_attribute a = element.attribute("label")) {
        label = a.value();
        userLabel = a.value();
    }
}

VariableBase* VariableBase::getVariableBase() { return currentVariableBase ? currentVariableBase : this; }

bool VariableBase::run(int depth) {
    // Indexes, not iterators: a function may add slots while its arguments run.
    for (size_t i = 0; i < chosenVariables.size(); ++i) {
        VariableBase* slot = chosenVariables[i];
        // Arguments run before the node's own function, so their results are in place when it
        // reads them.
        if (slot && slot->contentKind() != ContentKind::None) slot->run(depth + 1);
    }
    if (!chosenFunction) return false;
    // A nested action has still had its arguments run by this point.
    if (contentKind() == ContentKind::Action && depth > 0) return false;
    return executeChosenFunction();
}

void VariableBase::addFoward(VariableBase* child) {
    forward.push_back(child);
    // A null child is kept in forward but gets no back link.
    if (child) child->back.push_back(this);
}

void VariableBase::removeForward(VariableBase* child) {
    for (VariableBase*& slot : chosenVariables)
        if (slot == child) slot = nullptr;
    forward.erase(std::remove(forward.begin(), forward.end(), child), forward.end());
}

}  // namespace lumora
