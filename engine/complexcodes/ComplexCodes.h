#pragma once
#include <string>
#include <vector>

namespace lumora {

class VariableBase;

// Decodes trigger content nodes from complex code ("action[setVariable, @1, value[...]]") or from
// the child elements of their element, binding each to its function and argument nodes.
class ComplexCodes {
public:
    // While set (both initiations), missing references and unknown kind words are not reported.
    static bool firstTry();
    static void setFirstTry(bool quiet);

    // Decodes a node from its complex code; a node that counts as decoded is left alone, any
    // other starts afresh with empty slots. Each nested node is built and decoded once; nested
    // nodes of an earlier attempt, and nested nodes that fail, are superseded (ECA::supersede).
    static void decifer(VariableBase* node, const std::string& code);
    // Decodes a node from the children of its element, each nested node once; a nested node that
    // a new one replaces in its position is superseded.
    static void newDecifer(VariableBase* node);

    static std::string findCommandString(const std::string& code);
    static std::string findVariablesString(const std::string& code);
    // Binds the function named by the command text ("kind[key") to the node, none included.
    static void chooseFunction(VariableBase* node, const std::string& command);
    static std::vector<std::string> splitVariables(const std::string& arguments);
    // "^TYPE@id": the first node of the node list with that type and id, or none.
    static VariableBase* loadVariable(const std::string& piece);

private:
    static VariableBase* resolvePiece(VariableBase* node, const std::string& piece);
    static void place(VariableBase* node, size_t position, VariableBase* argument);
    static bool slotsComplete(VariableBase* node);
};

}  // namespace lumora
