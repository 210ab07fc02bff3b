/*
 * Finds, creates and registers custom variables in tables held by the current EngineContext.
 * Loading an element goes through getCustomVariable, so a declaration and a reference by id meet
 * at the same object, whichever comes first.
 */
#include "engine/variables/CustomVariables.h"

#include "engine/Convert.h"
#include "engine/EngineContext.h"
#include "engine/GameDocument.h"
#include "engine/variables/CustomVariable.h"
#include "engine/variables/Variables.h"

namespace lumora {

void CustomVariables::load(pugi::xml_node document) {
    pugi::xml_node root = GameDocument::rootOf(document);
    for (pugi::xml_node e : root.child("customVariables").children("customVariable")) loadCustomVariable(e);
}

CustomVariable* CustomVariables::loadCustomVariable(pugi::xml_node element) {
    if (!element) return nullptr;
    // An id that is already known yields the existing variable, whose applyXML then ignores a
    // second declaration. A negative id yields null.
    CustomVariable* v = getCustomVariable(Convert::toInt(GameDocument::attr(element, "id")));
    if (v) v->applyXML(element);
    return v;
}

CustomVariable* CustomVariables::findCustomVariable(int id) {
    auto& table = EngineContext::current().customVariables;
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

CustomVariable* CustomVariables::getCustomVariable(int id) {
    if (id < 0) return nullptr;
    if (CustomVariable* v = findCustomVariable(id)) return v;
    // No registration is needed here, since the CustomVariable constructor calls setCustomVariable
    // itself.
    return Variables::make<CustomVariable>(id);
}

void CustomVariables::setCustomVariable(int id, CustomVariable* variable) {
    EngineContext& ctx = EngineContext::current();
    if (id < 0 || !variable) return;
    // Must be tested before the assignment below, which would make each id look known.
    bool isNew = !ctx.customVariables.count(id);
    ctx.customVariables[id] = variable;
    if (isNew) ctx.customVariablesInOrder.push_back(variable);
}

const std::vector<CustomVariable*>& CustomVariables::customVariablesInOrder() {
    return EngineContext::current().customVariablesInOrder;
}

}  // namespace lumora
