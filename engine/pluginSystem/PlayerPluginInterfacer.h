#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/pluginSystem/PlayerPluginInterfacerBase.h"

namespace lumora {

class FunctionBase;

// The loaded plug-ins in construction order (the load order) and the operations over them.
class PlayerPluginInterfacer {
public:
    enum class Kind { Action, Condition, Value, Event };

    // Constructs a plug-in (which registers itself) and keeps it for the life of the module.
    template <class T, class... Args>
    static T* create(Args&&... args) {
        auto plugin = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = plugin.get();
        ScriptContext::current().ownedPlugins.push_back(std::move(plugin));
        return raw;
    }

    static const std::vector<PlayerPluginInterfacerBase*>& pluginsLoaded();
    static void runAfterPreloaderInitiation();
    static void runBeforePreloaderInitiation();

    // The registry look-up: the built-in entry, replaced by every plug-in in load order whose
    // table of that kind holds the key (for actions, then by its system actions too).
    static FunctionBase* find(Kind kind, const FunctionTable& builtins, const std::string& key);
    // The item of the last plug-in in load order that answers for the element, or `builtin`.
    static ItemBase* loadItem(pugi::xml_node element, ItemBase* builtin);
};

}  // namespace lumora
