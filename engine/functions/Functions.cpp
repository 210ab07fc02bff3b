/*
 * Gives access to the current context's function list and presets, and fills in the built-in
 * presets.
 */
#include "engine/functions/Functions.h"

namespace lumora {

const std::vector<FunctionBase*>& Functions::functions() { return ScriptContext::current().functions; }

std::map<std::string, PresetChoices>& Functions::presets() { return ScriptContext::current().presets; }

void Functions::ParseVariablePresets() {
    // In each pair the second text is the first with its XML special characters escaped, so only
    // the < and > operators differ.
    auto& p = presets();
    p["BOOLEAN"] = {{"true", "true"}, {"false", "false"}};
    p["NUMBERCOMPARISON"] = {{">", "&gt;"}, {">=", "&gt;="}, {"<", "&lt;"},
                             {"<=", "&lt;="}, {"==", "=="},  {"!=", "!="}};
    p["VISIBILITYOPTIONS"] = {{"visible", "visible"}, {"invisible", "invisible"}};
    p["BOOLEANCOMPARISON"] = {{"==", "=="}, {"!=", "!="}};
    p["MATHSYMBOLS"] = {{"+", "+"}, {"-", "-"}, {"/", "/"}, {"x", "x"}};
}

}  // namespace lumora
