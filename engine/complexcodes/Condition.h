#pragma once
#include "engine/complexcodes/ECA.h"

namespace lumora {

// A condition node: a test of a trigger, or a Boolean argument of another node.
class Condition : public ECA {
public:
    explicit Condition(pugi::xml_node element, std::string code = {}, VariableBase* parent = nullptr);
    ContentKind contentKind() const override { return ContentKind::Condition; }
};

}  // namespace lumora
