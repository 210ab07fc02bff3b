/*
 * Connects the screenshot action to the engine: install stores a factory, the factory creates the
 * plug-in, and afterPreloader files the action, replacing an entry already under kActionKey.
 */
#include "plugins/ScreenShot/Setup.h"

#include "engine/events/ScriptHooks.h"
#include "engine/functions/Functions.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"
#include "plugins/ScreenShot/ScreenShot.h"

namespace lumora::screenshot {

Setup::Setup() { label = kLabel; }

void Setup::afterPreloader() { actionFunctions[kActionKey] = Functions::create<ScreenShot>(); }

void Setup::install() {
    ScriptHooks::setPluginFactory(EngineHooks::Plugin::ScreenShot, [] { PlayerPluginInterfacer::create<Setup>(); });
}

}  // namespace lumora::screenshot
