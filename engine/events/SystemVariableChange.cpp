/*
 * Defines the event keyed "systemVariableChange" by handing its texts, with one argument slot, to
 * the ArgumentEventFunction constructor.
 */
#include "engine/events/SystemVariableChange.h"

namespace lumora {

SystemVariableChange::SystemVariableChange()
    : ArgumentEventFunction("systemVariableChange", "System Variable Changed",
                            "The system variable {0, null, variable, VARIABLEBASED, SYSTEMVARIABLE} changed",
                            "SYSTEMVARIABLECHANGE") {}

}  // namespace lumora
