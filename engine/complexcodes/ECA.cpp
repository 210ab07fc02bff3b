#include "engine/complexcodes/ECA.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/complexcodes/CodeText.h"
#include "engine/complexcodes/ComplexCodes.h"
#include "engine/functions/FunctionBase.h"
#include "engine/functions/ScriptEnvironment.h"

namespace lumora {

ECA::ECA(pugi::xml_node element, std::string code, VariableBase* parent)
    : VariableBase(element), parentECA(parent) {
    decifered = false;
    partComplexCode = std::move(code);
}

namespace {

// Levels of elements from the given one down to its deepest descendant, walked without recursion.
int elementDepth(pugi::xml_node element) {
    int deepest = 0;
    std::vector<std::pair<pugi::xml_node, int>> pending{{element, 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

}  // namespace

void ECA::setup() {
    const bool elementForm = ScriptEnvironment::useNewTriggers();
    // Levels of content: an element's innermost children (function names, literals) are not content.
    const int depth = elementForm ? elementDepth(node) - 1 : CodeText::nestingDepth(partComplexCode);
    if (depth > MAX_NESTING) {
        ScriptEnvironment::trackError("---Decifer Error---: content nested deeper than " + std::to_string(MAX_NESTING) +
                                      " levels is not decoded: " + partComplexCode.substr(0, 80));
        return;
    }
    if (elementForm)
        ComplexCodes::newDecifer(this);
    else
        ComplexCodes::decifer(this, partComplexCode);
}

bool ECA::executeChosenFunction() { return chosenFunction && chosenFunction->execute(this, chosenVariables); }

}  // namespace lumora
