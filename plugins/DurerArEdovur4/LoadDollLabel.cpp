/*
 * Finds the doll named by argument 0 and uses its saveHandle, with the slot from argument 1, to
 * read a stored label into the value node.
 */
#include "plugins/DurerArEdovur4/LoadDollLabel.h"

#include "engine/variables/VariableBase.h"
#include "plugins/DurerArEdovur4/DollArgument.h"
#include "plugins/DurerArEdovur4/DollSaveSlots.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"

namespace lumora::dressup {

LoadDollLabel::LoadDollLabel(const std::string& key, std::string label, std::string englishCode)
    : DollFunction("VALUE", key, std::move(label), std::move(englishCode), "STRING") {}

bool LoadDollLabel::execute(VariableBase* node, const Arguments& arguments) {
    MainGameDisplay* doll = DollArgument::dollById(getVariable(0, arguments));
    if (!doll) return false;
    auto stored = DollSaveSlots::readLabel(doll->saveHandle, DollArgument::integer(getVariable(1, arguments)));
    // A slot without a label still counts as success. With a null node the text is dropped and the
    // result stays true.
    if (node) node->currentValue = stored ? *stored : DollSaveSlots::kEmptyLabel;
    return true;
}

}  // namespace lumora::dressup
