/*
 * Tests slot 0 for one exact word; a text that is neither "true" nor "false" satisfies neither
 * condition.
 */
#include "engine/conditions/TruthConditions.h"

#include "engine/functions/NodeText.h"
#include "engine/functions/Slots.h"

namespace lumora {

bool Not::execute(VariableBase*, const Arguments& arguments) {
    return NodeText::read(Slots::target(arguments, 0)) == "false";
}

bool Is::execute(VariableBase*, const Arguments& arguments) {
    return NodeText::read(Slots::node(arguments, 0)) == "true";
}

}  // namespace lumora
