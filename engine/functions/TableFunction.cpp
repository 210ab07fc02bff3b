/*
 * Fills the inherited registration fields from plain strings.
 */
#include "engine/functions/TableFunction.h"

#include <cctype>

namespace lumora {

TableFunction::TableFunction(std::string kind, std::string key, std::string label,
                             std::string englishCode, std::string returns) {
    builderType = kind;
    builderLabel = std::move(label);
    newBuilderEnglishCode = std::move(englishCode);
    returnType = std::move(returns);
    std::string lower;
    // The cast matters: tolower is undefined for negative char values.
    for (char c : kind) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The bracket stays open: kind "VALUE" and key "randomInt" give "value[randomInt".
    complexFunctionPre = lower + "[" + key;
}

}  // namespace lumora
