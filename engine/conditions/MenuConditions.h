#pragma once
#include "engine/functions/TableFunction.h"

namespace lumora {

class Menu;

// "isCurrentMenu": the node slot 0 stands for is the current menu (object identity).
class IsCurrentMenu : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
    // The menu slot 0 stands for, or none when it stands for anything else.
    static Menu* menuOf(const Arguments& arguments);
};

// "isNotCurrentMenu": the node slot 0 stands for is a menu other than the current one. A slot
// that stands for no menu at all is false here too: it names nothing to compare.
class IsNotCurrentMenu : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora
