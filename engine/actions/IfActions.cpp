/*
 * Runs script branches chosen by tests on argument texts. Each execute calls the base version
 * first, because the tests that follow read what that call refreshes. The variants differ in what
 * they refuse: three return false before testing when slots are missing, while the plain if/else
 * returns true even when no branch ran.
 */
#include "engine/actions/IfActions.h"

#include "engine/functions/Slots.h"
#include "engine/variables/VariableBase.h"

namespace lumora {

bool IfFamily::passes(const Arguments& arguments, size_t slot) {
    return Slots::node(arguments, slot) && Slots::text(arguments, slot) == "true";
}

bool IfFamily::runnable(const Arguments& arguments, size_t slot) {
    VariableBase* branch = Slots::node(arguments, slot);
    return branch && branch->contentKind() == VariableBase::ContentKind::Action && branch->chosenFunction;
}

void IfFamily::runBranch(const Arguments& arguments, size_t slot) {
    // Checked here as well, so callers may pass an else slot they have not tested; a slot without
    // a runnable action is skipped silently.
    if (!runnable(arguments, slot)) return;
    VariableBase* branch = arguments[slot];
    branch->chosenFunction->execute(branch, branch->chosenVariables);
}

bool IfThen::execute(VariableBase* node, const Arguments& arguments) {
    FunctionBase::execute(node, arguments);
    if (!Slots::filled(arguments, 2) || !runnable(arguments, 1)) return false;
    if (passes(arguments, 0)) runBranch(arguments, 1);
    return true;
}

bool IfThenElse::execute(VariableBase* node, const Arguments& arguments) {
    FunctionBase::execute(node, arguments);
    // A passed test with an unrunnable then-slot does nothing; the else branch is not taken
    // instead.
    if (arguments.size() >= 2 && passes(arguments, 0))
        runBranch(arguments, 1);
    else if (arguments.size() >= 3)
        runBranch(arguments, 2);
    return true;
}

bool IfAndThen::execute(VariableBase* node, const Arguments& arguments) {
    FunctionBase::execute(node, arguments);
    if (!node || !Slots::filled(arguments, 3) || !runnable(arguments, 2)) return false;
    if (passes(arguments, 0) && passes(arguments, 1)) runBranch(arguments, 2);
    return true;
}

bool IfAndThenElse::execute(VariableBase* node, const Arguments& arguments) {
    FunctionBase::execute(node, arguments);
    if (!node || !Slots::filled(arguments, 4)) return false;
    // Here runnable is part of the choice: if both tests pass but slot 2 holds no runnable action,
    // slot 3 runs.
    if (passes(arguments, 0) && passes(arguments, 1) && runnable(arguments, 2))
        runBranch(arguments, 2);
    else
        runBranch(arguments, 3);
    return true;
}

}  // namespace lumora
