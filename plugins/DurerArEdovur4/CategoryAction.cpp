/*
 * Applies one wardrobe change to one category of a doll, the operation being fixed at
 * construction. On execution the arguments are resolved through DollArgument, and the doll's
 * display then carries out the change itself.
 */
#include "plugins/DurerArEdovur4/CategoryAction.h"

#include "engine/variables/VariableBase.h"
#include "plugins/DurerArEdovur4/DollArgument.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"

namespace lumora::dressup {

CategoryAction::CategoryAction(Operation operation, const std::string& key, std::string label, std::string englishCode)
    : DollFunction("ACTION", key, std::move(label), std::move(englishCode), "ACTION"), operation_(operation) {}

bool CategoryAction::execute(VariableBase*, const Arguments& arguments) {
    MainGameDisplay* doll = DollArgument::doll(getVariable(0, arguments));
    if (!doll) return false;
    // A missing category argument reads as 0, so the operation then goes to category 0 instead of
    // being refused.
    const int32_t category = DollArgument::integer(getVariable(1, arguments));
    switch (operation_) {
        case Operation::Next: doll->nextItemInCategory(category); break;
        case Operation::Previous: doll->previousItemInCategory(category); break;
        case Operation::Random: doll->randomItemInCategory(category); break;
        case Operation::Remove: doll->removeItemInCategory(category); break;
        case Operation::ChangeColor: {
            // Only a colour change reads argument 2; when it is missing, the doll is given an
            // empty colour text.
            VariableBase* color = getVariable(2, arguments);
            doll->changeColorOfCurrentItemCategory(category, color ? color->currentValue : std::string());
            break;
        }
    }
    return true;
}

}  // namespace lumora::dressup
