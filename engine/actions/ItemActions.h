#pragma once
#include <string>

#include "engine/functions/TableFunction.h"

namespace lumora {

// "changeMenu": the menu slot 0 stands for becomes the current menu and is shown.
class ChangeMenu : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "setVisibility": shows the item slot 0 stands for when slot 1's text is exactly "visible",
// else hides it.
class SetVisibility : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "moveMenuItem": places the item's display at the reals of slots 1 and 2.
class MoveMenuItem : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "changeBitmapDimensions": the bitmap item takes the integers of slots 1 and 2 as its size.
class ChangeBitmapDimensions : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "changeImageDimensions": scales the image item's display by the reals of slots 1 and 2.
class ChangeImageDimensions : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "updateText": the text item shows slot 1's text with "&nbsp;", "&#33;" and "&perc;" decoded.
class UpdateText : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
    // The three escapes decoded in that order, each matched in any letter case.
    static std::string decodeEscapes(std::string text);
};

}  // namespace lumora
