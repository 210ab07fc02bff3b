/*
 * Runs the operations that span all loaded plug-ins, using the list in the current script context
 * that each plug-in's base constructor appends to. Look-ups and item loading start from the
 * built-in answer and let each later plug-in replace it, so load order decides who wins. The list
 * holds plain pointers; plug-ins made through create are owned by a separate list in the same
 * context.
 */
#include "engine/pluginSystem/PlayerPluginInterfacer.h"

namespace lumora {

namespace {

// A key stored with a null function reads the same as a missing key, so it does not displace an
// earlier candidate in find.
FunctionBase* entry(const FunctionTable& table, const std::string& key) {
    auto it = table.find(key);
    return it == table.end() ? nullptr : it->second;
}

const FunctionTable& tableOf(const PlayerPluginInterfacerBase& plugin, PlayerPluginInterfacer::Kind kind) {
    switch (kind) {
        case PlayerPluginInterfacer::Kind::Action: return plugin.actionFunctions;
        case PlayerPluginInterfacer::Kind::Condition: return plugin.conditionFunctions;
        case PlayerPluginInterfacer::Kind::Value: return plugin.valueFunctions;
        case PlayerPluginInterfacer::Kind::Event: break;
    }
    return plugin.eventFunctions;
}

}  // namespace

const std::vector<PlayerPluginInterfacerBase*>& PlayerPluginInterfacer::pluginsLoaded() {
    return ScriptContext::current().pluginsLoaded;
}

void PlayerPluginInterfacer::runAfterPreloaderInitiation() {
    // By index: a hook may construct a further plug-in, which then gets its call too.
    auto& plugins = ScriptContext::current().pluginsLoaded;
    for (size_t i = 0; i < plugins.size(); ++i) plugins[i]->afterPreloader();
}

void PlayerPluginInterfacer::runBeforePreloaderInitiation() {
    auto& plugins = ScriptContext::current().pluginsLoaded;
    // Virtual dispatch reaches a derived plug-in's override here, which the call in the base
    // constructor cannot do.
    for (size_t i = 0; i < plugins.size(); ++i) plugins[i]->beforePreloader();
}

FunctionBase* PlayerPluginInterfacer::find(Kind kind, const FunctionTable& builtins, const std::string& key) {
    FunctionBase* candidate = entry(builtins, key);
    for (PlayerPluginInterfacerBase* plugin : pluginsLoaded()) {
        // The loop does not stop at a match. If the built-in is A, the first plug-in has B and the
        // second has nothing, the result is B.
        if (FunctionBase* f = entry(tableOf(*plugin, kind), key)) candidate = f;
        if (kind == Kind::Action) {
            // Checked after the same plug-in's actions, so its system action wins over its own
            // action, yet an action of a later plug-in still replaces both.
            if (FunctionBase* f = entry(plugin->systemActionFunctions, key)) candidate = f;
        }
    }
    return candidate;
}

ItemBase* PlayerPluginInterfacer::loadItem(pugi::xml_node element, ItemBase* builtin) {
    ItemBase* item = builtin;
    auto& plugins = ScriptContext::current().pluginsLoaded;
    for (size_t i = 0; i < plugins.size(); ++i) {
        // Later plug-ins are asked even after one has answered, so an earlier answer may be
        // created and then dropped for a later one.
        if (ItemBase* answer = plugins[i]->loadItem(element)) item = answer;
    }
    return item;
}

}  // namespace lumora
