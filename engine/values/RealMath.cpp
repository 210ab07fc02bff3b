/*
 * Parses two operand texts into Decimal values, applies the operator and writes the answer back as
 * text. The work sits in the static compute, which needs no node; execute turns a missing answer
 * into false before the node is touched.
 */
#include "engine/values/RealMath.h"

#include "engine/functions/NodeText.h"
#include "engine/functions/Slots.h"
#include "engine/values/decimal/Decimal.h"

namespace lumora {

std::optional<std::string> RealMath::compute(const std::optional<std::string>& left, const std::string& op,
                                             const std::optional<std::string>& right) {
    // Absent counts as 0, but a present empty text goes to parse, which refuses it.
    auto a = left ? Decimal::parse(*left) : Decimal();
    auto b = right ? Decimal::parse(*right) : Decimal();
    if (!a || !b) return std::nullopt;
    if (op == "+") return a->plus(*b).toScientificString();
    if (op == "-") return a->minus(*b).toScientificString();
    if (op == "x") return a->times(*b).toScientificString();
    if (op == "/") {
        // 1 / 8 gives "0.125" followed by 96 zeros, and 0 / 5 gives "0E-99".
        auto quotient = a->dividedBy(*b, kDivisionDigits);
        if (quotient) return quotient->toScientificString();
    }
    return std::nullopt;
}

bool RealMath::execute(VariableBase* node, const Arguments& arguments) {
    if (!Slots::filled(arguments, 3)) return false;
    auto answer = compute(NodeText::read(arguments[0]), Slots::text(arguments, 1), NodeText::read(arguments[2]));
    if (!answer) return false;
    NodeText::set(node, *answer);
    return true;
}

}  // namespace lumora
