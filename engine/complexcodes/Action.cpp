/*
 * Builds action nodes, flagging those made from an XML element as sonOfAnAction.
 */
#include "engine/complexcodes/Action.h"

namespace lumora {

Action::Action(pugi::xml_node element, std::string code, VariableBase* parent)
    : ECA(element, std::move(code), parent) {
    type = "ACTION";
    if (element) sonOfAnAction = true;
}

}  // namespace lumora
