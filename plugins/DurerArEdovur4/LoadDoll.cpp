/*
 * Resolves argument 0 to a doll display and argument 1 to a slot number, then returns what
 * DollSaveSlots::load reports for the pair.
 */
#include "plugins/DurerArEdovur4/LoadDoll.h"

#include "plugins/DurerArEdovur4/DollArgument.h"
#include "plugins/DurerArEdovur4/DollSaveSlots.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"

namespace lumora::dressup {

LoadDoll::LoadDoll(const std::string& key, std::string label, std::string englishCode)
    : DollFunction("ACTION", key, std::move(label), std::move(englishCode), "ACTION") {}

bool LoadDoll::execute(VariableBase*, const Arguments& arguments) {
    MainGameDisplay* doll = DollArgument::dollById(getVariable(0, arguments));
    // An unresolved doll ends here, before the slot argument is read.
    if (!doll) return false;
    return DollSaveSlots::load(*doll, DollArgument::integer(getVariable(1, arguments)));
}

}  // namespace lumora::dressup
