/*
 * The constructor and destructor are defaulted here because destroying the owning pointers needs
 * the complete function and plug-in types.
 */
#include "engine/functions/ScriptContext.h"

#include "engine/events/ScriptHooks.h"
#include "engine/functions/FunctionBase.h"
#include "engine/pluginSystem/PlayerPluginInterfacerBase.h"

namespace lumora {

ScriptContext::ScriptContext() = default;
ScriptContext::~ScriptContext() = default;

ScriptContext& ScriptContext::current() { return ScriptHooks::install().context(); }

}  // namespace lumora
