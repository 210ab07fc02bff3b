/*
 * Decodes a computed value while it is built and takes its types from the function found.
 */
#include "engine/complexcodes/Value.h"

#include "engine/functions/FunctionBase.h"

namespace lumora {

Value::Value(std::string code, pugi::xml_node element, VariableBase* parent)
    : ECA(element, std::move(code), parent) {
    // Called here, not in the ECA constructor, where contentKind() would not yet resolve to
    // Value's override.
    ECA::setup();
    if (chosenFunction) {
        type = chosenFunction->returnType;
        subType = chosenFunction->returnSubType;
    }
}

}  // namespace lumora
