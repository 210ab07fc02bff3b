#pragma once
#include <string>

#include "engine/functions/FunctionBase.h"

namespace lumora::dressup {

// A function of the dress-up plug-in: its kind, key, editor label, template and return type.
class DollFunction : public FunctionBase {
public:
    DollFunction(const std::string& kind, const std::string& key, std::string label, std::string englishCode,
                 std::string returns);
};

}  // namespace lumora::dressup
