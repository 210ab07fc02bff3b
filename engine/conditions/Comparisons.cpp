/*
 * Compares two slots as reals or as texts. Missing slots and unknown operators answer false, and
 * only the number comparison also records its answer in the calling node.
 */
#include "engine/conditions/Comparisons.h"

#include "engine/functions/NodeText.h"
#include "engine/functions/Slots.h"

namespace lumora {

bool NumberCompare::compare(double left, const std::string& op, double right) {
    // The escaped spellings let an operator work without being unescaped first: 2 "&lt;=" 5 is
    // true.
    if (op == ">" || op == "&gt;") return left > right;
    if (op == ">=" || op == "&gt;=") return left >= right;
    if (op == "<" || op == "&lt;") return left < right;
    if (op == "<=" || op == "&lt;=") return left <= right;
    if (op == "==") return left == right;
    if (op == "!=") return left != right;
    return false;
}

bool NumberCompare::execute(VariableBase* node, const Arguments& arguments) {
    // Returning here skips the write below, so the node keeps its earlier text.
    if (!Slots::filled(arguments, 3)) return false;
    bool answer = compare(Slots::real(arguments, 0), Slots::text(arguments, 1), Slots::real(arguments, 2));
    NodeText::set(node, answer ? "true" : "false");
    return answer;
}

bool CompareBooleans::execute(VariableBase*, const Arguments& arguments) {
    if (!Slots::filled(arguments, 3)) return false;
    std::string op = Slots::text(arguments, 1);
    bool same = NodeText::same(arguments[0], arguments[2]);
    if (op == "==") return same;
    if (op == "!=") return !same;
    // An unknown operator is false whether or not the texts match.
    return false;
}

bool TextComparison::execute(VariableBase*, const Arguments& arguments) {
    return Slots::filled(arguments, 2) && NodeText::same(arguments[0], arguments[1]);
}

}  // namespace lumora
