/*
 * Passes its key, label and code on to DollFunction under the "ACTION" kind, while execute ignores
 * its arguments and returns false.
 */
#include "plugins/DurerArEdovur4/UnboundAction.h"

namespace lumora::dressup {

UnboundAction::UnboundAction(const std::string& key, std::string label, std::string englishCode)
    : DollFunction("ACTION", key, std::move(label), std::move(englishCode), "ACTION") {}

bool UnboundAction::execute(VariableBase*, const Arguments&) { return false; }

}  // namespace lumora::dressup
