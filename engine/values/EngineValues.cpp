/*
 * Gives scripts values that come from the running engine: a random integer, the pointer position
 * and the loaded flag. Results are written on the node as text.
 */
#include "engine/values/EngineValues.h"

#include <cmath>

#include "engine/Convert.h"
#include "engine/GameSettings.h"
#include "engine/ViewPort.h"
#include "engine/functions/NodeText.h"
#include "engine/functions/ScriptEnvironment.h"
#include "engine/functions/Slots.h"
#include "runtime/core/Random.h"

namespace lumora {

namespace {

void writePointer(VariableBase* node, bool horizontal) {
    const auto& port = GameSettings::get().gameViewPort;
    // Without a view port the position is 0, so the node still gets a value.
    double position = port ? (horizontal ? port->mouseX() : port->mouseY()) : 0.0;
    NodeText::set(node, Convert::toText(Convert::toInt(position)));
}

}  // namespace

bool RandomInt::execute(VariableBase* node, const Arguments& arguments) {
    if (!Slots::filled(arguments, 2)) return false;
    // Doubles keep the span from overflowing: -2147483648 to 2147483647 gives 4294967296.
    double low = Slots::integer(arguments, 0);
    double high = Slots::integer(arguments, 1);
    double r = ScriptEnvironment::random().next();
    // For low 1, high 6 and r 0.5 this is floor(0.5 x 6) + 1 = 4.
    NodeText::set(node, Convert::toText(std::floor(r * (high + 1 - low)) + low));
    return true;
}

bool StageX::execute(VariableBase* node, const Arguments&) {
    writePointer(node, true);
    return true;
}

bool StageY::execute(VariableBase* node, const Arguments&) {
    writePointer(node, false);
    return true;
}

bool IsGameLoaded::execute(VariableBase* node, const Arguments&) {
    bool loaded = GameSettings::get().gameLoaded;
    NodeText::set(node, loaded ? "true" : "false");
    // False here means not loaded, not a missing argument.
    return loaded;
}

}  // namespace lumora
