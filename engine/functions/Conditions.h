#pragma once
#include <string>

#include "engine/functions/ScriptContext.h"

namespace lumora {

class FunctionBase;

// The registry of condition functions: the built-in table, filled on the first construction, and the
// look-up over the loaded plug-ins.
class Conditions {
public:
    Conditions();
    static bool startedUp();
    static FunctionTable& conditionFunctions();
    // The function for the key, or none; later plug-ins replace earlier ones and the built-ins.
    static FunctionBase* findConditionFunction(const std::string& key);
};

}  // namespace lumora
