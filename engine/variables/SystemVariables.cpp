/*
 * Loads system variables from the definition and lets them be set or declared at run time. The id
 * table and the order list live in the current EngineContext and are filled together by
 * loadSystemVariable. A run-time declaration is first written into the settings document and then
 * loaded like any other element.
 */
#include "engine/variables/SystemVariables.h"

#include "engine/EngineContext.h"
#include "engine/GameDocument.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/Variables.h"

namespace lumora {
namespace {
pugi::xml_node systemVariablesElement() {
    return EngineContext::current().settings.xml->document_element().child("systemVariables");
}
}  // namespace

void SystemVariables::load(pugi::xml_node document) {
    pugi::xml_node root = GameDocument::rootOf(document);
    for (pugi::xml_node e : root.child("systemVariables").children("systemVariable")) loadSystemVariable(e);
}

SystemVariable* SystemVariables::loadSystemVariable(pugi::xml_node element) {
    EngineContext& ctx = EngineContext::current();
    SystemVariable* v = Variables::make<SystemVariable>(element);
    // The id is known only after construction, so a duplicate has been made by now; it is returned
    // without entering either the table or the list, and the first variable keeps the id.
    if (ctx.systemVariables.count(v->id)) return v;
    ctx.systemVariables[v->id] = v;
    ctx.systemVariablesInOrder.push_back(v);
    return v;
}

SystemVariable* SystemVariables::getSystemVariable(int id) {
    auto& table = EngineContext::current().systemVariables;
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

SystemVariable* SystemVariables::getSystemVariableByLabel(const std::string& label) {
    const auto& order = EngineContext::current().systemVariablesInOrder;
    // Walks backwards so that the latest of several equal labels wins.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->label == label) return *it;
    return nullptr;
}

SystemVariable* SystemVariables::setSystemVariable(int id, const std::string& label, const std::string& type,
                                                   const std::string& value) {
    // For a known id the label and type arguments are ignored, and the element in the document
    // keeps its old initialValue.
    if (SystemVariable* existing = getSystemVariable(id)) {
        existing->currentValue = value;
        existing->initialValue = value;
        return existing;
    }
    pugi::xml_node parent = systemVariablesElement();
    if (!parent) {
        // A definition without the element still gets a place for run-time declarations.
        pugi::xml_node root = EngineContext::current().settings.xml->document_element();
        // An empty document gets a root first, because the new element needs a parent.
        if (!root) root = EngineContext::current().settings.xml->append_child("xml");
        parent = root.append_child("systemVariables");
    }
    pugi::xml_node e = parent.append_child("systemVariable");
    // pugixml copies the attribute text, so the temporary string may end with this statement.
    e.append_attribute("id") = std::to_string(id).c_str();
    e.append_attribute("label") = label.c_str();
    e.append_attribute("type") = type.c_str();
    e.append_attribute("initialValue") = value.c_str();
    // Runs after the attributes are set, because the constructor reads them at once.
    loadSystemVariable(e);
    return getSystemVariable(id);
}

const std::vector<SystemVariable*>& SystemVariables::systemVariablesInOrder() {
    return EngineContext::current().systemVariablesInOrder;
}

}  // namespace lumora
