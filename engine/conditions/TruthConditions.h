#pragma once
#include "engine/functions/TableFunction.h"

namespace lumora {

// "not": the text that slot 0 stands for is exactly "false".
class Not : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "is": the own text of slot 0 is exactly "true".
class Is : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora
