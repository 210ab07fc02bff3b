/*
 * Lets a custom variable exist before its declaration is seen: the constructor needs an id alone
 * and registers the object, and applyXML fills in the rest later.
 */
#include "engine/variables/CustomVariable.h"

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "engine/variables/CustomVariables.h"
#include "engine/variables/SystemVariable.h"

namespace lumora {

CustomVariable::CustomVariable(int32_t newId) {
    id = newId;
    type = "CUSTOMVARIABLE";
    complexCodeVariableIdentifier.assign(1, '@');
    // Must follow the assignment of id, which is the key in the table.
    CustomVariables::setCustomVariable(id, this);
}

void CustomVariable::applyXML(pugi::xml_node element) {
    // A null element does not use up the single declaration.
    if (declared_ || !element) return;
    declared_ = true;
    VariableBase::applyXML(element);
    label = userLabel = GameDocument::attr(element, "label");
    currentValue = initialValue = GameDocument::attr(element, "initialValue");
    isArray = GameDocument::attr(element, "array") == "true";
    arraySize = Convert::toInt(GameDocument::attr(element, "arraySize"));
    std::string declaredType = GameDocument::attr(element, "type");
    type = SystemVariable::normaliseType(declaredType);
    subType = GameDocument::attr(element, "subType");
    // Keeps the spelling as declared: "REAL" gives type "NUMBER" but returnType "REAL".
    returnType = declaredType;
}

}  // namespace lumora
