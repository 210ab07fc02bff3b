#pragma once
#include "plugins/DurerArEdovur4/DollFunction.h"

namespace lumora::dressup {

// Saves which items of a doll are worn in a numbered slot (doll id, slot number). Reports whether
// the slot reached the device; a failed write goes to the engine's error sink.
class SaveDoll : public DollFunction {
public:
    SaveDoll(const std::string& key, std::string label, std::string englishCode);
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora::dressup
