#pragma once
#include "engine/functions/TableFunction.h"

namespace lumora {

// The if-family. Each first refreshes every condition among its slots (the base execute), then
// tests slot texts for exactly "true" and runs the chosen branch's function directly with the
// branch node's own slots; the branch's result is ignored.
class IfFamily : public TableFunction {
public:
    using TableFunction::TableFunction;

protected:
    static bool passes(const Arguments& arguments, size_t slot);
    // Whether the slot holds an action node with a function.
    static bool runnable(const Arguments& arguments, size_t slot);
    static void runBranch(const Arguments& arguments, size_t slot);
};

// "ifThen": test; then-action.
class IfThen : public IfFamily {
public:
    using IfFamily::IfFamily;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "ifThenElse": test; then-action; else-action.
class IfThenElse : public IfFamily {
public:
    using IfFamily::IfFamily;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "ifAndThen": test A; test B; then-action.
class IfAndThen : public IfFamily {
public:
    using IfFamily::IfFamily;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "ifAndThenElse": test A; test B; then-action; else-action.
class IfAndThenElse : public IfFamily {
public:
    using IfFamily::IfFamily;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora
