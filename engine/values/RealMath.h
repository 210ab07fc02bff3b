#pragma once
#include <optional>
#include <string>

#include "engine/functions/TableFunction.h"

namespace lumora {

// "realMath": exact decimal arithmetic on the own texts of slots 0 and 2 with the operator text
// of slot 1: "+", "-", "x" exact, "/" cut toward zero to exactly 99 digits after the point. The
// answer is written in scientific-string form; an operand that is no numeral, a zero divisor or
// another operator leaves the node unchanged.
class RealMath : public TableFunction {
public:
    static constexpr int kDivisionDigits = 99;
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
    // The computation on texts (none stands for an absent text, which counts as 0); none when
    // there is no answer.
    static std::optional<std::string> compute(const std::optional<std::string>& left, const std::string& op,
                                              const std::optional<std::string>& right);
};

}  // namespace lumora
