#pragma once
#include "engine/functions/TableFunction.h"

namespace lumora {

// "saveState": every custom variable's text and every menu item's position, visibility, text
// (text items) and size (bitmap items) into the saved-state slot of slot 0; one flush.
class SaveState : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "loadState": puts back what "saveState" wrote to the slot: variables without a saved text
// become absent, items without a saved position are left as they are. Raises no event.
class LoadState : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "saveStateExists": whether a state was ever saved in the slot of slot 0.
class SaveStateExists : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora
