#pragma once
#include "engine/functions/TableFunction.h"

namespace lumora {

// "setVariable": the raw node in slot 0 takes the text of slot 1 and stands for what slot 1
// stands for; then "SYSTEMVARIABLECHANGE" is raised for it, also when nothing changed.
class SetVariable : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora
