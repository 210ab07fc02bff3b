/*
 * Builds a system variable completely in its constructor, so it is ready to be registered by id
 * and label as soon as it is made.
 */
#include "engine/variables/SystemVariable.h"

#include "engine/Convert.h"
#include "engine/GameDocument.h"

namespace lumora {

SystemVariable::SystemVariable(pugi::xml_node element) : VariableBase(element) {
    id = Convert::toInt(GameDocument::attr(element, "id"));
    label = GameDocument::attr(element, "label");
    initialValue = GameDocument::attr(element, "initialValue");
    currentValue = initialValue;
    type = normaliseType(GameDocument::attr(element, "type"));
    // Takes the normalised type, whereas a custom variable keeps the declared spelling here.
    returnType = type;
    complexCodeVariableIdentifier.assign(1, '#');
}

std::string SystemVariable::normaliseType(const std::string& declared) {
    static const std::string kNumber = "NUMBER", kInteger = "INTEGER";
    if (declared == "REAL") return kNumber;
    if (declared == "INT") return kInteger;
    // Other types pass through unchanged, and the comparison is case-sensitive, so "int" stays
    // "int".
    return declared;
}

}  // namespace lumora
