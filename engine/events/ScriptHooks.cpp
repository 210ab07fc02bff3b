/*
 * Connects the engine's hook interface to the script system. install() puts one ScriptHooks into
 * the current engine context, and most hooks then simply forward to the event, trigger, decoder or
 * plugin classes. Plugin factories are kept outside the instance, so they can be registered before
 * install().
 */
#include "engine/events/ScriptHooks.h"

#include "engine/EngineContext.h"
#include "engine/complexcodes/ComplexCodes.h"
#include "engine/events/Events.h"
#include "engine/events/Triggers.h"
#include "engine/functions/Actions.h"
#include "engine/functions/Conditions.h"
#include "engine/functions/Functions.h"
#include "engine/functions/Values.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"

namespace lumora {

ScriptHooks& ScriptHooks::install() {
    auto& engine = EngineContext::current();
    // Hooks of this type already in place are reused; hooks of another type are replaced below.
    if (auto* hooks = dynamic_cast<ScriptHooks*>(&engine.hooks())) return *hooks;
    auto hooks = std::make_unique<ScriptHooks>();
    // Taken before the move, which leaves the local pointer null.
    ScriptHooks& installed = *hooks;
    engine.setHooks(std::move(hooks));
    return installed;
}

std::map<EngineHooks::Plugin, ScriptHooks::PluginFactory>& ScriptHooks::factories() {
    // Built on first use, so a registration during static initialisation already finds the table.
    static std::map<Plugin, PluginFactory> table;
    return table;
}

void ScriptHooks::setPluginFactory(Plugin which, PluginFactory factory) { factories()[which] = std::move(factory); }

void ScriptHooks::runEvent(const std::string& name, VariableBase* thing) { Events::runEvent(name, thing); }

void ScriptHooks::loadTriggers(pugi::xml_node triggers, bool startupOnly) { Triggers::checkFolder(triggers, startupOnly); }

void ScriptHooks::setFirstTry(bool on) { ComplexCodes::setFirstTry(on); }

void ScriptHooks::createPlugin(Plugin which) {
    auto it = factories().find(which);
    // A plugin without a factory, or with an empty one, is skipped, as calling an empty
    // std::function throws.
    if (it != factories().end() && it->second) it->second();
}

void ScriptHooks::afterPreloader() { PlayerPluginInterfacer::runAfterPreloaderInitiation(); }

ItemBase* ScriptHooks::loadItem(pugi::xml_node element, ItemBase* builtin) {
    return PlayerPluginInterfacer::loadItem(element, builtin);
}

void ScriptHooks::fillRegistries() {
    // These temporaries exist for what their constructors do; Events registers its functions once
    // per script context and returns at once on later calls.
    Events();
    Conditions();
    Actions();
    Values();
    Functions::ParseVariablePresets();
}

}  // namespace lumora
