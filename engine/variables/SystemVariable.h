#pragma once
#include <string>

#include "engine/variables/VariableBase.h"

namespace lumora {

// A system variable, made from one systemVariable element: id, label, initial value and type.
class SystemVariable : public VariableBase {
public:
    explicit SystemVariable(pugi::xml_node element);

    std::string initialValue;

    // A declared value type as the engine uses it: "REAL" reads as "NUMBER", "INT" as "INTEGER".
    static std::string normaliseType(const std::string& declared);
};

}  // namespace lumora
