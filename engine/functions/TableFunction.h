#pragma once
#include <string>

#include "engine/functions/FunctionBase.h"

namespace lumora {

// A function object built from its registration data alone; its execute is the base one. Used
// for built-in keys whose bodies live elsewhere and for plug-in functions in tests.
class TableFunction : public FunctionBase {
public:
    TableFunction(std::string kind, std::string key, std::string label, std::string englishCode,
                  std::string returns);
};

}  // namespace lumora
