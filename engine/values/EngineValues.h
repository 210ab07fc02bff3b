#pragma once
#include "engine/functions/TableFunction.h"

namespace lumora {

// "randomInt": floor(r x (high + 1 - low)) + low for r drawn from the engine's random source,
// with low and high the integers of slots 0 and 1.
class RandomInt : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "stageX" and "stageY": the pointer position in the game view port's coordinates, cut toward
// zero to an integer.
class StageX : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

class StageY : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "isGameLoaded": "true" or "false" from the engine's loaded flag, which is also the result.
class IsGameLoaded : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora
