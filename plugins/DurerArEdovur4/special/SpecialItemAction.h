#pragma once
#include <string>

#include "plugins/DurerArEdovur4/DollFunction.h"

namespace lumora::dressup {

class MainGameDisplaySpecial;

// "changeSpecialItemFrame" and "changeSpecialItemColor": the first item of the given id of a
// special doll display is sent to a frame or painted. False when no display is found.
class SpecialItemAction : public DollFunction {
public:
    enum class Operation { ChangeFrame, ChangeColor };

    SpecialItemAction(Operation operation, const std::string& key, std::string label, std::string englishCode);
    bool execute(VariableBase* node, const Arguments& arguments) override;

    // A special doll argument: a text that is not empty is a menu item id; the empty text means
    // the node itself, which must be the display item.
    static MainGameDisplaySpecial* display(VariableBase* argument);
    // Has the dress-up plug-in build both actions at each after-preloader step.
    static void supply();

private:
    Operation operation_;
};

}  // namespace lumora::dressup
