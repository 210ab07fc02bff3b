/*
 * Resolves the doll and the slot number from the arguments, dates the save with the local time of
 * the DollServices clock, and passes everything to DollSaveSlots::save.
 */
#include "plugins/DurerArEdovur4/SaveDoll.h"

#include "engine/GameSettings.h"
#include "plugins/DurerArEdovur4/DollArgument.h"
#include "plugins/DurerArEdovur4/DollSaveSlots.h"
#include "plugins/DurerArEdovur4/DollServices.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"

namespace lumora::dressup {

SaveDoll::SaveDoll(const std::string& key, std::string label, std::string englishCode)
    : DollFunction("ACTION", key, std::move(label), std::move(englishCode), "ACTION") {}

bool SaveDoll::execute(VariableBase*, const Arguments& arguments) {
    MainGameDisplay* doll = DollArgument::dollById(getVariable(0, arguments));
    if (!doll) return false;
    const int32_t slot = DollArgument::integer(getVariable(1, arguments));
    std::string error;
    if (DollSaveSlots::save(*doll, slot, DollServices::clock().localTime(), &error)) return true;
    // Only a failed save gets this far; a doll that cannot be resolved returns false earlier and
    // is not reported.
    GameSettings::trackError("Doll save slot " + std::to_string(slot) + " could not be written: " + error);
    return false;
}

}  // namespace lumora::dressup
