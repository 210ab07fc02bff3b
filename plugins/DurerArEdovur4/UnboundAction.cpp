#include "plugins/DurerArEdovur4/UnboundAction.h"

#include "engine/functions/Functions.h"

namespace lumora::dressup {

UnboundAction::UnboundAction(const std::string& key, std::string label, std::string englishCode,
                             const std::string& presetName, const PresetChoices& preset)
    : DollFunction("ACTION", key, std::move(label), std::move(englishCode), "ACTION") {
    if (!presetName.empty()) Functions::presets()[presetName] = preset;
}

bool UnboundAction::execute(VariableBase*, const Arguments&) { return false; }

}  // namespace lumora::dressup
