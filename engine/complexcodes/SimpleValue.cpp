/*
 * Gives a literal its value at construction; only a literal built without an element takes its
 * text as label.
 */
#include "engine/complexcodes/SimpleValue.h"

namespace lumora {

SimpleValue::SimpleValue(std::string text, pugi::xml_node element) : VariableBase(element) {
    type = "SIMPLEVALUE";
    currentValue = element ? std::string(element.text().get()) : text;
    if (!element) label = std::move(text);
}

}  // namespace lumora
