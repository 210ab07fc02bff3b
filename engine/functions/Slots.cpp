/*
 * Reads argument slots by layers: node checks the bounds, target and text build on it, and the
 * numeric readers convert what text returns. Missing slots are therefore handled in node alone,
 * except in filled, which checks for itself.
 */
#include "engine/functions/Slots.h"

#include "engine/Convert.h"
#include "engine/variables/VariableBase.h"

namespace lumora {

bool Slots::filled(const Arguments& arguments, size_t count) {
    if (arguments.size() < count) return false;
    // Slots past count are not looked at: with count 2, {a, b, null} passes and {a, null, b}
    // fails.
    for (size_t i = 0; i < count; ++i)
        if (!arguments[i]) return false;
    return true;
}

VariableBase* Slots::node(const Arguments& arguments, size_t slot) {
    return slot < arguments.size() ? arguments[slot] : nullptr;
}

VariableBase* Slots::target(const Arguments& arguments, size_t slot) {
    VariableBase* raw = node(arguments, slot);
    return raw ? raw->getVariableBase() : nullptr;
}

std::string Slots::text(const Arguments& arguments, size_t slot) {
    VariableBase* raw = node(arguments, slot);
    return raw ? raw->currentValue : std::string();
}

std::string Slots::targetText(const Arguments& arguments, size_t slot) {
    VariableBase* stood = target(arguments, slot);
    return stood ? stood->currentValue : std::string();
}

double Slots::real(const Arguments& arguments, size_t slot) { return Convert::toNumber(text(arguments, slot)); }

int32_t Slots::integer(const Arguments& arguments, size_t slot) { return Convert::toInt(text(arguments, slot)); }

}  // namespace lumora
