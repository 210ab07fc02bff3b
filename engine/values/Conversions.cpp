/*
 * Turns argument texts into a result text written on the calling node. Each function first checks
 * that the slots it reads are filled, and otherwise gives false with the node untouched; the
 * reading is left to Slots and the number format to Convert.
 */
#include "engine/values/Conversions.h"

#include "engine/Convert.h"
#include "engine/functions/NodeText.h"
#include "engine/functions/Slots.h"

namespace lumora {

bool ConvertToInt::execute(VariableBase* node, const Arguments& arguments) {
    if (!Slots::filled(arguments, 1)) return false;
    NodeText::set(node, Convert::toText(Slots::integer(arguments, 0)));
    return true;
}

bool ConvertNumberToString::execute(VariableBase* node, const Arguments& arguments) {
    if (!Slots::filled(arguments, 1)) return false;
    NodeText::set(node, Convert::toText(Slots::real(arguments, 0)));
    return true;
}

bool ConcatString::execute(VariableBase* node, const Arguments& arguments) {
    if (!Slots::filled(arguments, 2)) return false;
    NodeText::set(node, Slots::text(arguments, 0) + Slots::text(arguments, 1));
    return true;
}

}  // namespace lumora
