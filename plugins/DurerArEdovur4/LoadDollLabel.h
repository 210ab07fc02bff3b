#pragma once
#include "plugins/DurerArEdovur4/DollFunction.h"

namespace lumora::dressup {

// The date label of a doll's slot (doll id, slot id) as the value node's text, "-empty-" for a
// slot never saved; true when the doll was found, else the node keeps its text.
class LoadDollLabel : public DollFunction {
public:
    LoadDollLabel(const std::string& key, std::string label, std::string englishCode);
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora::dressup
