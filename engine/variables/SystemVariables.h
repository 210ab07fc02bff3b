#pragma once
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace lumora {

class SystemVariable;

// The system variables by id and in load order.
class SystemVariables {
public:
    // Loads every systemVariable child of the definition's systemVariables element, in order.
    static void load(pugi::xml_node document);
    // Registers the variable the element declares unless its id is taken (the newcomer then
    // exists only in the node list). Gives the new node either way.
    static SystemVariable* loadSystemVariable(pugi::xml_node element);
    static SystemVariable* getSystemVariable(int id);
    // The last registered variable with exactly that label, or none.
    static SystemVariable* getSystemVariableByLabel(const std::string& label);
    // Sets the value of the variable with the id, or declares it: a new element with id, label,
    // type and initialValue is appended to the systemVariables element and loaded.
    static SystemVariable* setSystemVariable(int id, const std::string& label, const std::string& type,
                                             const std::string& value);
    static const std::vector<SystemVariable*>& systemVariablesInOrder();
};

}  // namespace lumora
