#pragma once
#include "engine/functions/TableFunction.h"

namespace lumora {

// "saveString": the text of slot 1 under "string" in the saved-string slot of slot 0; one flush.
class SaveString : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "loadString": the text saved in the slot, or the absent text when it holds none.
class LoadString : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora
