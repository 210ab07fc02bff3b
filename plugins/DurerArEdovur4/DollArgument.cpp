/*
 * Turns function arguments into dolls and integers, with ids looked up through DollSystem.
 */
#include "plugins/DurerArEdovur4/DollArgument.h"

#include "engine/Convert.h"
#include "engine/variables/VariableBase.h"
#include "plugins/DurerArEdovur4/DollSystem.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"

namespace lumora::dressup {

MainGameDisplay* DollArgument::doll(VariableBase* argument) {
    if (!argument) return nullptr;
    // Text takes precedence over the node: even a doll display is looked up by id when its
    // currentValue is not empty.
    if (!argument->currentValue.empty()) return DollSystem::getDoll(Convert::toInt(argument->currentValue));
    // Gives null when the node is another kind of variable.
    return dynamic_cast<MainGameDisplay*>(argument);
}

MainGameDisplay* DollArgument::dollById(VariableBase* argument) { return DollSystem::getDoll(integer(argument)); }

int32_t DollArgument::integer(VariableBase* argument) {
    return argument ? Convert::toInt(argument->currentValue) : 0;
}

}  // namespace lumora::dressup
