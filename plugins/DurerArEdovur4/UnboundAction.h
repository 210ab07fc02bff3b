#pragma once
#include <string>

#include "engine/functions/ScriptContext.h"
#include "plugins/DurerArEdovur4/DollFunction.h"

namespace lumora::dressup {

// A registered action of the scene maker or the special dolls, whose display kinds this build
// does not contain: it decodes like any action, stores its argument preset, and at run time
// changes nothing and reports false.
class UnboundAction : public DollFunction {
public:
    UnboundAction(const std::string& key, std::string label, std::string englishCode, const std::string& presetName = {},
                  const PresetChoices& preset = {});
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora::dressup
