#pragma once
#include <pugixml.hpp>
#include <string>

#include "engine/variables/VariableBase.h"

namespace lumora {

// A literal argument: its text is its value.
class SimpleValue : public VariableBase {
public:
    // From an element the value is the element's whole text; otherwise the given text.
    explicit SimpleValue(std::string text, pugi::xml_node element = {});
};

}  // namespace lumora
