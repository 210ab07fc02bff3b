#pragma once
#include <string>

#include "plugins/DurerArEdovur4/DollFunction.h"

namespace lumora::dressup {

// A registered action whose body no part of the plug-in has supplied: it decodes like any
// action, and at run time changes nothing and reports false.
class UnboundAction : public DollFunction {
public:
    UnboundAction(const std::string& key, std::string label, std::string englishCode);
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora::dressup
