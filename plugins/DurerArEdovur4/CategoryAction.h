#pragma once
#include "plugins/DurerArEdovur4/DollFunction.h"

namespace lumora::dressup {

// The five actions that change what a category of a doll wears: next, previous, random, remove
// and change colour. Arguments: the doll, the category id, and for change colour the colour text.
// They report false when no doll is found, true once the operation ran.
class CategoryAction : public DollFunction {
public:
    enum class Operation { Next, Previous, Random, Remove, ChangeColor };

    CategoryAction(Operation operation, const std::string& key, std::string label, std::string englishCode);

    bool execute(VariableBase* node, const Arguments& arguments) override;

private:
    Operation operation_;
};

}  // namespace lumora::dressup
