#pragma once
#include <cstdint>
#include <string>

#include "engine/functions/TableFunction.h"

namespace lumora {

// "menuItemText": the text of the text item in slot 0 (the node itself must be the item).
class MenuItemText : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "menuItemX" and "menuItemY": the item's display position in its menu, as number text.
class MenuItemX : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

class MenuItemY : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "imageColorAtXY": the ARGB colour of the image item's own picture copy at the integers slots 0
// and 1 stand for, in lower-case hexadecimal without leading zeros (0 outside the picture).
class ImageColorAtXY : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
    static std::string hex(uint32_t argb);
};

}  // namespace lumora
