#pragma once
#include <optional>
#include <string>
#include <vector>

namespace lumora {

class VariableBase;

// One kind of action, condition, value or event: a single shared instance registered under a key.
// Its English template carries one brace group per argument slot; the number of groups is the
// arity that decides whether a node using it is completely decoded.
class FunctionBase {
public:
    using Arguments = std::vector<VariableBase*>;

    FunctionBase() = default;
    virtual ~FunctionBase() = default;
    FunctionBase(const FunctionBase&) = delete;
    FunctionBase& operator=(const FunctionBase&) = delete;

    std::string builderType = "null";
    std::string builderLabel = "default";
    std::string newBuilderEnglishCode = "No builderEnglishCode";
    std::string returnType;
    std::string returnSubType;
    std::string complexFunctionPre;

    // Runs the function for a node with its argument slots (slots may be empty or fewer than the
    // arity). The base runs every condition among the arguments with that condition's own slots,
    // writes "true"/"false" into the condition node, and returns true.
    virtual bool execute(VariableBase* node, const Arguments& arguments);

    // The number of brace groups in the template, counted once and cached.
    int amountOfVariables();
    // The argument in that slot, or none when the list is shorter.
    static VariableBase* getVariable(int index, const Arguments& arguments);

    // The content of the i-th brace group, or "" when there is none.
    std::string builderEnglishCode_variableCode(int i) const;
    // Field 1 of group i read as an integer (0 for a missing group).
    int bec_modifiesThisVariable(int i) const;
    // Fields 2 to 5 of group i, or none when the group has fewer fields.
    std::optional<std::string> bec_interestedIn(int i) const;
    std::optional<std::string> bec_beforeSettingText(int i) const;
    std::optional<std::string> bec_afterSettingText(int i) const;
    std::optional<std::string> bec_permittedValueTypes(int i) const;

private:
    std::optional<std::string> groupField(int i, size_t field) const;
    int arity_ = -1;
};

}  // namespace lumora
