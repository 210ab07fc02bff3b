#pragma once
#include "plugins/DurerArEdovur4/DollFunction.h"

namespace lumora::dressup {

// Puts a doll's worn flags back from a numbered slot (doll id, slot number) and redraws it;
// true when a slot was applied.
class LoadDoll : public DollFunction {
public:
    LoadDoll(const std::string& key, std::string label, std::string englishCode);
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora::dressup
