#pragma once
#include <pugixml.hpp>
#include <string>

namespace lumora {

class ItemBase;
class VariableBase;

// What the engine's start-up, menus and items need from the script side (triggers, function
// registries, the decoder) and from the plug-ins. The base does nothing, so the engine boots and
// shows its menus before any of these parts exist; the script side installs its own version in
// the engine context (EngineContext::setHooks).
class EngineHooks {
public:
    enum class Plugin { Bridge, ScreenShot, AudioManager, DressUp };

    virtual ~EngineHooks() = default;

    // Raises an engine event ("MENUCHANGE", "MOUSECLICK", ...) with its triggering thing, or none;
    // the matching triggers run before this returns.
    virtual void runEvent(const std::string& /*name*/, VariableBase* /*thing*/) {}
    // Loads the trigger elements below the definition's triggers element; with startupOnly set
    // only those marked runOnStartup="true". Triggers already loaded stay as they are.
    virtual void loadTriggers(pugi::xml_node /*triggers*/, bool /*startupOnly*/) {}
    // The decoder's quiet flag: while set, failed reference look-ups are not reported.
    virtual void setFirstTry(bool /*on*/) {}
    // Constructs one of the module's plug-ins; each registers itself at the end of the load order.
    virtual void createPlugin(Plugin /*which*/) {}
    // afterPreloader of every loaded plug-in, in load order.
    virtual void afterPreloader() {}
    // The item for an item element: every plug-in is asked in load order and the last one that
    // answers wins; without an answer the built-in item (or none) stands.
    virtual ItemBase* loadItem(pugi::xml_node /*element*/, ItemBase* builtin) { return builtin; }
    // Fills the built-in event, condition, action and value registries (once each) and the
    // argument presets (every call).
    virtual void fillRegistries() {}
    // Rewrites trigger content written in complex codes into the element form.
    virtual void convertToElementForm(pugi::xml_node /*triggers*/) {}
};

}  // namespace lumora
