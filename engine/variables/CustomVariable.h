#pragma once
#include <string>

#include "engine/variables/VariableBase.h"

namespace lumora {

// A custom variable: made by its id alone (type "CUSTOMVARIABLE", empty), registered by id and at
// the end of the creation order; its declaration element, if any, is applied once.
class CustomVariable : public VariableBase {
public:
    explicit CustomVariable(int32_t id);

    std::string initialValue;

    // Takes label, initial value, array flags, type (normalised), subType and the type as written
    // as return type. Only the first element applied counts.
    void applyXML(pugi::xml_node element) override;

private:
    bool declared_ = false;
};

}  // namespace lumora
