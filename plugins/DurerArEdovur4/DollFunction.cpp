/*
 * Fills in the descriptive fields that FunctionBase provides, from the values a concrete dress-up
 * function passes in.
 */
#include "plugins/DurerArEdovur4/DollFunction.h"

#include <cctype>

namespace lumora::dressup {

DollFunction::DollFunction(const std::string& kind, const std::string& key, std::string label, std::string englishCode,
                           std::string returns) {
    builderType = kind;
    builderLabel = std::move(label);
    newBuilderEnglishCode = std::move(englishCode);
    returnType = std::move(returns);
    std::string prefix = kind;
    for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The bracket stays open after the key: kind "ACTION" with key "next" gives "action[next".
    complexFunctionPre = prefix + "[" + key;
}

}  // namespace lumora::dressup
