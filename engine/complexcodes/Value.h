#pragma once
#include "engine/complexcodes/ECA.h"

namespace lumora {

// A computed value: its function writes the result into the node's text each time it is run.
// Decodes itself at construction; its type is its function's return type when the function is
// found then.
class Value : public ECA {
public:
    explicit Value(std::string code = {}, pugi::xml_node element = {}, VariableBase* parent = nullptr);
    ContentKind contentKind() const override { return ContentKind::Value; }
};

}  // namespace lumora
