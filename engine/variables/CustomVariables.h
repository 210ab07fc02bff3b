#pragma once
#include <pugixml.hpp>
#include <vector>

namespace lumora {

class CustomVariable;

// The custom variables by id and in creation order (declared ones in document order, then those
// made by a first reference).
class CustomVariables {
public:
    // Loads every customVariable child of the definition's customVariables element, in order.
    static void load(pugi::xml_node document);
    static CustomVariable* loadCustomVariable(pugi::xml_node element);
    // The variable with the id, made empty when there is none; none for a negative id.
    static CustomVariable* getCustomVariable(int id);
    // The variable with the id if it exists, without making one.
    static CustomVariable* findCustomVariable(int id);
    // Puts the variable in the id table and, the first time, at the end of the creation order.
    static void setCustomVariable(int id, CustomVariable* variable);
    static const std::vector<CustomVariable*>& customVariablesInOrder();
};

}  // namespace lumora
