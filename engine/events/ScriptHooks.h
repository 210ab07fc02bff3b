#pragma once
#include <functional>
#include <map>

#include "engine/EngineHooks.h"
#include "engine/functions/ScriptContext.h"

namespace lumora {

// The script side's answer to the engine's start-up seams: triggers, the event dispatch, the
// function registries, the decoder's quiet flag and the plug-ins. It lives in the engine context
// and owns the script state of that module, so resetting the engine resets the scripts too.
class ScriptHooks : public EngineHooks {
public:
    using PluginFactory = std::function<void()>;

    // Installs the script side into the engine context in use, unless it is already there.
    static ScriptHooks& install();
    // How the start-up's createPlugin makes each plug-in; the plug-in folders register here.
    static void setPluginFactory(Plugin which, PluginFactory factory);

    ScriptContext& context() { return context_; }

    void runEvent(const std::string& name, VariableBase* thing) override;
    void loadTriggers(pugi::xml_node triggers, bool startupOnly) override;
    void setFirstTry(bool on) override;
    void createPlugin(Plugin which) override;
    void afterPreloader() override;
    ItemBase* loadItem(pugi::xml_node element, ItemBase* builtin) override;
    void fillRegistries() override;

private:
    static std::map<Plugin, PluginFactory>& factories();
    ScriptContext context_;
};

}  // namespace lumora
