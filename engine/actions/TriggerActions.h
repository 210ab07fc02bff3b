#pragma once
#include "engine/functions/TableFunction.h"

namespace lumora {

// "runTrigger": the trigger in slot 0 runs now, nested inside the action.
class RunTrigger : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "runTriggerAfterTime": a pending run of the trigger in slot 0 after the seconds of slot 1
// (10 when there is no slot 1).
class RunTriggerAfterTime : public TableFunction {
public:
    static constexpr double kDefaultSeconds = 10;
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "runTriggerX": the trigger whose id is the integer of slot 0 runs now.
class RunTriggerX : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora
