/*
 * Builds a condition node typed as BOOLEAN; decoding waits until setup() is called on it.
 */
#include "engine/complexcodes/Condition.h"

namespace lumora {

Condition::Condition(pugi::xml_node element, std::string code, VariableBase* parent)
    : ECA(element, std::move(code), parent) {
    type = "BOOLEAN";
    if (element) sonOfACondition = true;
}

}  // namespace lumora
