#include "engine/complexcodes/ComplexCodes.h"

#include "engine/complexcodes/Action.h"
#include "engine/Convert.h"
#include "engine/complexcodes/CodeText.h"
#include "engine/complexcodes/Condition.h"
#include "engine/complexcodes/SimpleValue.h"
#include "engine/complexcodes/Value.h"
#include "engine/functions/ScriptEnvironment.h"
#include "engine/events/Events.h"
#include "engine/events/Trigger.h"
#include "engine/events/Triggers.h"
#include "engine/functions/Actions.h"
#include "engine/functions/Conditions.h"
#include "engine/functions/FunctionBase.h"
#include "engine/functions/ScriptContext.h"
#include "engine/functions/Values.h"
#include "engine/menus/ItemBase.h"
#include "engine/menus/Items.h"
#include "engine/menus/Menu.h"
#include "engine/menus/Menus.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/CustomVariables.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/SystemVariables.h"
#include "engine/variables/Variables.h"
#include "engine/variables/VariableBase.h"

namespace lumora {

namespace {

void reportMissing(const char* what, const std::string& piece) {
    if (ComplexCodes::firstTry()) return;
    ScriptEnvironment::trackError(std::string("---Error---: Cant find the \"") + what + "\": " + piece + " anywhere");
}

// Builds a nested content node of that kind ("condition", "action" or "value") under the
// enclosing node, from a piece of complex code or from a child element, and decodes it once: a
// value decodes itself while it is built, the other kinds are set up here. None for other kinds.
ECA* buildNested(const std::string& kind, VariableBase* enclosing, pugi::xml_node element, const std::string& code) {
    if (kind == "value") return Variables::make<Value>(code, element, enclosing);
    ECA* nested = nullptr;
    if (kind == "action")
        nested = Variables::make<Action>(element, code, enclosing);
    else if (kind == "condition")
        nested = Variables::make<Condition>(element, code, enclosing);
    else
        return nullptr;
    nested->setup();
    return nested;
}

// Supersedes the node when it is a content node that the enclosing node built (a reference to
// some other node is left alone).
void supersedeOwn(VariableBase* enclosing, VariableBase* node) {
    if (auto* nested = dynamic_cast<ECA*>(node); nested && nested->parentECA == enclosing) nested->supersede();
}

}  // namespace

bool ComplexCodes::firstTry() { return ScriptContext::current().firstTry; }
void ComplexCodes::setFirstTry(bool quiet) { ScriptContext::current().firstTry = quiet; }

std::string ComplexCodes::findCommandString(const std::string& code) { return CodeText::findCommandString(code); }
std::string ComplexCodes::findVariablesString(const std::string& code) { return CodeText::findVariablesString(code); }
std::vector<std::string> ComplexCodes::splitVariables(const std::string& arguments) {
    return CodeText::splitVariables(arguments);
}

void ComplexCodes::chooseFunction(VariableBase* node, const std::string& command) {
    auto [kind, key] = CodeText::splitCommand(command);
    if (kind == "action") {
        node->chosenFunction = Actions::findActionFunction(key);
    } else if (kind == "value") {
        node->chosenFunction = Values::findValueFunction(key);
    } else if (kind == "condition") {
        node->chosenFunction = Conditions::findConditionFunction(key);
    } else if (kind == "event") {
        node->chosenFunction = Events::findEventFunction(key);
    } else {
        node->chosenFunction = nullptr;
        if (!command.empty() && !firstTry())
            ScriptEnvironment::trackError("--UNKNOWN FUNCTION TYPE--: " + command + " coming from: " + node->debugText);
    }
    if (!node->chosenFunction) {
        node->shouldHaveFunction = true;
        node->shouldHaveFunctionType = kind;
        node->shouldHaveFunctionFunction = key;
    }
}

VariableBase* ComplexCodes::loadVariable(const std::string& piece) {
    size_t at = piece.find('@');
    std::string type = piece.substr(0, at);
    if (!type.empty() && type.front() == '^') type.erase(0, 1);
    std::string idText;
    if (at != std::string::npos) idText = piece.substr(at + 1, piece.find('@', at + 1) - at - 1);
    int id = Convert::toInt(idText);
    auto& nodes = Variables::list();
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->id == id && nodes[i]->type == type) return nodes[i];
    }
    return nullptr;
}

// Resolves one argument piece to a node, or none when it fails (after reporting where due).
VariableBase* ComplexCodes::resolvePiece(VariableBase* node, const std::string& piece) {
    size_t open = piece.find('[');
    if (open != std::string::npos) {
        const std::string kind = piece.substr(0, open);
        if (kind == "event") {
            ScriptEnvironment::trackError(
                "---Decifer Error---: \"Events\" should never be IN a complex code, something is wrong!: " + piece);
            return nullptr;
        }
        if (ECA* nested = buildNested(kind, node, pugi::xml_node(), piece)) return nested;
        ScriptEnvironment::trackError("---Decifer Error---: What do we do with this?: " + piece);
        return nullptr;
    }
    const char sign = piece.front();
    const int id = Convert::toInt(std::string_view(piece).substr(1));
    switch (sign) {
        case '!': {
            VariableBase* item = Items::getItem(id);
            if (!item) reportMissing("menu item", piece);
            return item;
        }
        case '@': {
            VariableBase* variable = CustomVariables::getCustomVariable(id);
            if (variable && variable->label.empty()) variable->label = piece;
            return variable;
        }
        case '#': {
            VariableBase* variable = SystemVariables::getSystemVariable(id);
            if (!variable) reportMissing("system variable", piece);
            return variable;
        }
        case '$': return Triggers::getTrigger(id);
        case '%': {
            VariableBase* menu = Menus::getMenu(id);
            if (!menu) reportMissing("menu", piece);
            return menu;
        }
        case '^': {
            VariableBase* variable = loadVariable(piece);
            if (!variable) reportMissing("variable", piece);
            return variable;
        }
        default: break;
    }
    auto* literal = Variables::make<SimpleValue>(piece);
    literal->triggerParent = node->triggerParent;
    return literal;
}

void ComplexCodes::place(VariableBase* node, size_t position, VariableBase* argument) {
    auto& slots = node->chosenVariables;
    if (slots.size() < position + 1) slots.resize(position + 1, nullptr);
    argument->sonOfACondition = node->sonOfACondition;
    argument->sonOfAnAction = node->sonOfAnAction;
    slots[position] = argument;
    node->addFoward(argument);
}

bool ComplexCodes::slotsComplete(VariableBase* node) {
    if (!node->chosenFunction) return false;
    const auto& slots = node->chosenVariables;
    if (slots.size() < static_cast<size_t>(node->chosenFunction->amountOfVariables())) return false;
    for (VariableBase* slot : slots) {
        if (!slot || !slot->decifered) return false;
    }
    return true;
}

void ComplexCodes::decifer(VariableBase* node, const std::string& code) {
    if (node->decifered) return;
    // Starting afresh: what an earlier attempt built sits in no slot from now on.
    for (VariableBase* slot : node->chosenVariables) supersedeOwn(node, slot);
    node->chosenVariables.clear();
    node->debugText = code;
    bool failed = false;

    chooseFunction(node, findCommandString(code));
    const auto pieces = splitVariables(findVariablesString(code));
    for (size_t position = 0; position < pieces.size(); ++position) {
        VariableBase* argument = resolvePiece(node, pieces[position]);
        if (!argument || !argument->decifered) {
            if (argument) supersedeOwn(node, argument);  // a nested node that failed is never placed
            failed = true;
            continue;
        }
        place(node, position, argument);
    }
    node->decifered = !failed && slotsComplete(node);
}

namespace {

FunctionBase* findByKind(const std::string& kind, const std::string& key) {
    if (kind == "event") return Events::findEventFunction(key);
    if (kind == "condition") return Conditions::findConditionFunction(key);
    if (kind == "action") return Actions::findActionFunction(key);
    if (kind == "value") return Values::findValueFunction(key);
    return nullptr;
}

// The last node of the node list with that type and id, trigger content left out: a child
// naming a content type ("<ACTION>-1</ACTION>") would otherwise find the node being decoded or
// one that encloses it, and running the node would then run itself without end.
VariableBase* lastNodeOf(const std::string& type, int id) {
    auto& nodes = Variables::list();
    for (size_t i = nodes.size(); i-- > 0;) {
        const VariableBase* node = nodes[i];
        if (node->id == id && node->type == type && node->contentKind() == VariableBase::ContentKind::None)
            return nodes[i];
    }
    return nullptr;
}

// Binds the function that the element's "chosenFunction" child names, in the registry of the
// element's own kind. Two or more such children name no function: their texts run together could
// spell the key of an unrelated function. Without such a child the node keeps what it had.
void chooseElementFunction(VariableBase* node, pugi::xml_node element, const std::string& kind) {
    size_t names = 0;
    std::string key;
    for (pugi::xml_node f = element.child("chosenFunction"); f; f = f.next_sibling("chosenFunction")) {
        ++names;
        key += f.text().get();
    }
    if (names == 0) return;
    node->chosenFunction = names == 1 ? findByKind(kind, key) : nullptr;
    if (!node->chosenFunction) {
        node->shouldHaveFunction = true;
        node->shouldHaveFunctionType = kind;
        node->shouldHaveFunctionFunction = key;
    }
}

}  // namespace

void ComplexCodes::newDecifer(VariableBase* node) {
    pugi::xml_node element = node->node;
    if (!element) return;
    const std::string kind = element.name();
    chooseElementFunction(node, element, kind);
    size_t position = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        const std::string name = child.name();
        if (child.type() == pugi::node_element && name == "chosenFunction") continue;  // takes no position
        const size_t at = position++;
        if (child.type() != pugi::node_element) continue;  // loose text takes a place, names nothing
        const int id = Convert::toInt(child.text().get());
        VariableBase* argument = nullptr;
        if (ECA* nested = buildNested(name, node, child, std::string())) {
            argument = nested;
        } else if (name == "customVariableId") {
            argument = CustomVariables::getCustomVariable(id);
        } else if (name == "systemVariableId") {
            argument = SystemVariables::getSystemVariable(id);
        } else if (name == "menuItemId") {
            argument = Items::getItem(id);
        } else if (name == "menuId") {
            argument = Menus::getMenu(id);
        } else if (name == "triggerId") {
            argument = Triggers::getTrigger(id);
        } else if (name == "simpleValue") {
            argument = Variables::make<SimpleValue>(std::string(), child);
        } else {
            argument = lastNodeOf(name, id);
        }
        if (!argument) continue;
        // A node of an earlier decode that this one replaces sits in no slot from now on.
        if (at < node->chosenVariables.size() && node->chosenVariables[at] != argument)
            supersedeOwn(node, node->chosenVariables[at]);
        place(node, at, argument);
    }
    if (node->decifered || !node->chosenFunction) return;
    const auto& slots = node->chosenVariables;
    if (slots.size() < static_cast<size_t>(node->chosenFunction->amountOfVariables())) return;
    for (VariableBase* slot : slots) {
        if (!slot) return;
    }
    node->decifered = true;
}

}  // namespace lumora
