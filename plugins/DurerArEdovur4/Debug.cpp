/*
 * Keeps each hook in a function-local static and hands it out by reference, so assigning to the
 * result installs it; empty hooks are skipped.
 */
#include "plugins/DurerArEdovur4/Debug.h"

namespace lumora::dressup {

Debug::Hook& Debug::doActionWithMessage() {
    static Hook hook;
    return hook;
}

Debug::Hook& Debug::doActionWithVariableTransfer() {
    static Hook hook;
    return hook;
}

void Debug::trace(const rt::Value& value) {
    if (auto& hook = doActionWithMessage()) hook(value);
}

void Debug::transfer(const rt::Value& value) {
    if (auto& hook = doActionWithVariableTransfer()) hook(value);
}

}  // namespace lumora::dressup
