#include "engine/complexcodes/ECA.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/complexcodes/CodeText.h"
#include "engine/complexcodes/ComplexCodes.h"
#include "engine/events/Trigger.h"
#include "engine/functions/FunctionBase.h"
#include "engine/functions/ScriptEnvironment.h"

namespace lumora {

ECA::ECA(pugi::xml_node element, std::string code, VariableBase* parent)
    : VariableBase(element), parentECA(parent) {
    decifered = false;
    partComplexCode = std::move(code);
    if (parent) triggerParent = parent->triggerParent;
}

namespace {

bool isContentElement(pugi::xml_node element) {
    const std::string_view name = element.name();
    return name == "condition" || name == "action" || name == "value";
}

// Levels of content from the given element down: the element itself and its nested condition,
// action and value elements, walked without recursion. Other children (function names,
// literals, references) are read as text and add no level.
int contentDepth(pugi::xml_node element) {
    int deepest = 0;
    std::vector<std::pair<pugi::xml_node, int>> pending{{element, 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element && isContentElement(child)) pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

const char* kindName(VariableBase::ContentKind kind) {
    switch (kind) {
        case VariableBase::ContentKind::Event: return "event";
        case VariableBase::ContentKind::Condition: return "condition";
        case VariableBase::ContentKind::Action: return "action";
        case VariableBase::ContentKind::Value: return "value";
        case VariableBase::ContentKind::None: break;
    }
    return "content";
}

}  // namespace

bool ECA::superseded() const {
    for (const VariableBase* node = this; node;) {
        const auto* content = dynamic_cast<const ECA*>(node);
        if (!content) return false;
        if (content->superseded_) return true;
        node = content->parentECA;
    }
    return false;
}

void ECA::setup() {
    if (superseded()) return;
    const bool elementForm = ScriptEnvironment::useNewTriggers();
    // Only the outermost node measures: a nested node exists because its enclosing node passed,
    // and it nests less deeply, so the whole check costs one pass over the content.
    if (!parentECA) {
        const int depth = elementForm ? contentDepth(node) : CodeText::nestingDepth(partComplexCode);
        if (depth > MAX_NESTING) {
            std::string where = kindName(contentKind());
            if (triggerParent) where += " of trigger " + std::to_string(triggerParent->id);
            ScriptEnvironment::trackError("---Decifer Error---: " + where + " nested deeper than " +
                                          std::to_string(MAX_NESTING) + " levels is not decoded");
            return;
        }
    }
    if (elementForm)
        ComplexCodes::newDecifer(this);
    else
        ComplexCodes::decifer(this, partComplexCode);
}

bool ECA::executeChosenFunction() { return chosenFunction && chosenFunction->execute(this, chosenVariables); }

}  // namespace lumora
