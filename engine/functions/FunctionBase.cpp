/*
 * Implements the shared behaviour of script functions: running nested conditions and reading the
 * template. Template text is cut into brace groups, and a group is cut into fields; the accessors
 * build on those two steps. Apart from the arity, the pieces are parsed anew on each call.
 */
#include "engine/functions/FunctionBase.h"

#include "engine/Convert.h"
#include "engine/complexcodes/CodeText.h"
#include "engine/complexcodes/Condition.h"

namespace lumora {

namespace {

// The pieces of the template at odd positions after cutting at every "{" and "}".
std::vector<std::string> templateGroups(const std::string& text) {
    std::vector<std::string> groups;
    std::string piece;
    size_t index = 0;
    for (char c : text) {
        if (c == '{' || c == '}') {
            // Pieces alternate between outside and inside the braces. "Set {a} to {b}" gives "Set
            // " at 0, "a" at 1, " to " at 2 and "b" at 3, so the odd ones are the groups.
            if (index % 2 == 1) groups.push_back(piece);
            piece.clear();
            ++index;
        } else {
            piece += c;
        }
    }
    // A last group without its closing brace still counts.
    if (index % 2 == 1) groups.push_back(piece);
    return groups;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A group's fields are separated by a comma followed by one white-space character.
std::vector<std::string> groupFields(const std::string& group) {
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = 0; i < group.size(); ++i) {
        // A comma with no white space after it stays in the field, so "a,b" is one field and "a,
        // b" is two.
        if (group[i] == ',' && i + 1 < group.size() && isSpace(group[i + 1])) {
            fields.push_back(field);
            field.clear();
            ++i;
        } else {
            field += group[i];
        }
    }
    // The last field is added even when empty, so an empty group has one empty field, not zero.
    fields.push_back(field);
    return fields;
}

}  // namespace

bool FunctionBase::execute(VariableBase* node, const Arguments& arguments) {
    for (VariableBase* argument : arguments) {
        // The cast gives null for an empty slot as well as for other node types, so both are
        // skipped.
        auto* condition = dynamic_cast<Condition*>(argument);
        if (!condition) continue;
        // A condition whose name was not found counts as false.
        bool holds = condition->chosenFunction && condition->chosenFunction->execute(node, condition->chosenVariables);
        condition->currentValue = holds ? "true" : "false";
    }
    return true;
}

int FunctionBase::amountOfVariables() {
    // A negative value means not counted yet. Changing the template after the first call does not
    // change the arity.
    if (arity_ < 0) arity_ = static_cast<int>(templateGroups(newBuilderEnglishCode).size());
    return arity_;
}

VariableBase* FunctionBase::getVariable(int index, const Arguments& arguments) {
    if (index < 0 || static_cast<size_t>(index) >= arguments.size()) return nullptr;
    return arguments[static_cast<size_t>(index)];
}

std::string FunctionBase::builderEnglishCode_variableCode(int i) const {
    auto groups = templateGroups(newBuilderEnglishCode);
    if (i < 0 || static_cast<size_t>(i) >= groups.size()) return {};
    return groups[static_cast<size_t>(i)];
}

std::optional<std::string> FunctionBase::groupField(int i, size_t field) const {
    auto fields = groupFields(builderEnglishCode_variableCode(i));
    if (field >= fields.size()) return std::nullopt;
    return fields[field];
}

int FunctionBase::bec_modifiesThisVariable(int i) const {
    return Convert::toInt(groupField(i, 0).value_or(""));
}

// Positions count from 0 here. For "0, null, variable, VARIABLEBASED, CUSTOMVARIABLE", position 1
// is the text "null", which is a present value, and position 4 is "CUSTOMVARIABLE".
std::optional<std::string> FunctionBase::bec_interestedIn(int i) const { return groupField(i, 1); }
std::optional<std::string> FunctionBase::bec_beforeSettingText(int i) const { return groupField(i, 2); }
std::optional<std::string> FunctionBase::bec_afterSettingText(int i) const { return groupField(i, 3); }
std::optional<std::string> FunctionBase::bec_permittedValueTypes(int i) const { return groupField(i, 4); }

}  // namespace lumora
