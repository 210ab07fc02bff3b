/*
 * Keeps the difference between empty and absent text in a set of marked nodes beside currentValue.
 */
#include "engine/functions/NodeText.h"

#include "engine/functions/ScriptContext.h"
#include "engine/variables/VariableBase.h"

namespace lumora {

bool NodeText::isAbsent(const VariableBase* node) {
    if (!node || !node->currentValue.empty()) return false;
    return ScriptContext::current().absentTexts.count(node) != 0;
}

std::optional<std::string> NodeText::read(const VariableBase* node) {
    if (!node || isAbsent(node)) return std::nullopt;
    return node->currentValue;
}

void NodeText::set(VariableBase* node, std::string text) {
    if (!node) return;
    // Without removing the mark, writing an empty text would still read as absent.
    ScriptContext::current().absentTexts.erase(node);
    node->currentValue = std::move(text);
}

void NodeText::setOrAbsent(VariableBase* node, const std::optional<std::string>& text) {
    if (text)
        set(node, *text);
    else
        setAbsent(node);
}

void NodeText::setAbsent(VariableBase* node) {
    if (!node) return;
    node->currentValue.clear();
    ScriptContext::current().absentTexts.insert(node);
}

// Comparing optionals makes absent differ from empty text; a null node reads as none and so equals
// an absent one.
bool NodeText::same(const VariableBase* a, const VariableBase* b) { return read(a) == read(b); }

}  // namespace lumora
