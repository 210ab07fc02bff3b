#include "engine/functions/Functions.h"

#include <cctype>

namespace lumora {

const std::vector<FunctionBase*>& Functions::functions() { return ScriptContext::current().functions; }

std::map<std::string, PresetChoices>& Functions::presets() { return ScriptContext::current().presets; }

void Functions::ParseVariablePresets() {
    auto& p = presets();
    p["BOOLEAN"] = {{"true", "true"}, {"false", "false"}};
    p["NUMBERCOMPARISON"] = {{">", "&gt;"}, {">=", "&gt;="}, {"<", "&lt;"},
                             {"<=", "&lt;="}, {"==", "=="},  {"!=", "!="}};
    p["VISIBILITYOPTIONS"] = {{"visible", "visible"}, {"invisible", "invisible"}};
    p["BOOLEANCOMPARISON"] = {{"==", "=="}, {"!=", "!="}};
    p["MATHSYMBOLS"] = {{"+", "+"}, {"-", "-"}, {"/", "/"}, {"x", "x"}};
}

TableFunction::TableFunction(std::string kind, std::string key, std::string label,
                             std::string englishCode, std::string returns) {
    builderType = kind;
    builderLabel = std::move(label);
    newBuilderEnglishCode = std::move(englishCode);
    returnType = std::move(returns);
    std::string lower;
    for (char c : kind) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    complexFunctionPre = lower + "[" + key;
}

}  // namespace lumora
