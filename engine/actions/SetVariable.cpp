#include "engine/actions/SetVariable.h"

#include "engine/events/Events.h"
#include "engine/functions/NodeText.h"
#include "engine/functions/Slots.h"
#include "engine/variables/VariableBase.h"

namespace lumora {

bool SetVariable::execute(VariableBase*, const Arguments& arguments) {
    if (!Slots::filled(arguments, 2)) return false;
    VariableBase* target = arguments[0];
    VariableBase* source = arguments[1];
    NodeText::setOrAbsent(target, NodeText::read(source));
    VariableBase* stood = source->getVariableBase();
    // Pointing a node at itself through a chain would make it stand for nothing useful.
    target->currentVariableBase = stood == target ? target : stood;
    Events::runEvent("SYSTEMVARIABLECHANGE", target);
    return true;
}

}  // namespace lumora
