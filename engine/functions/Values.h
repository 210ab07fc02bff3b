#pragma once
#include <string>

#include "engine/functions/ScriptContext.h"

namespace lumora {

class FunctionBase;

// The registry of value functions: the built-in table, filled on the first construction, and the
// look-up over the loaded plug-ins.
class Values {
public:
    Values();
    static bool startedUp();
    static FunctionTable& valueFunctions();
    // The function for the key, or none; later plug-ins replace earlier ones and the built-ins.
    static FunctionBase* findValueFunction(const std::string& key);
};

}  // namespace lumora
