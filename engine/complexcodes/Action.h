#pragma once
#include "engine/complexcodes/ECA.h"

namespace lumora {

// An action node: run at the top of a trigger, or prepared as a branch of an if-action.
class Action : public ECA {
public:
    explicit Action(pugi::xml_node element, std::string code = {}, VariableBase* parent = nullptr);
    ContentKind contentKind() const override { return ContentKind::Action; }
};

}  // namespace lumora
