#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lumora {

class FunctionBase;
class PlayerPluginInterfacerBase;
class Trigger;

using FunctionTable = std::map<std::string, FunctionBase*>;
using PresetChoices = std::vector<std::pair<std::string, std::string>>;

// The script side of one loaded game module: function objects and their registries, argument
// presets, loaded plug-ins, the trigger table, the decoder's quiet flag and the dispatch depth.
// The static facades (Functions, Actions, Conditions, Values, Events, Triggers, ComplexCodes,
// PlayerPluginInterfacer) all read the context in use, so a fresh context is a fresh engine.
class ScriptContext {
public:
    ScriptContext();
    ~ScriptContext();
    ScriptContext(const ScriptContext&) = delete;
    ScriptContext& operator=(const ScriptContext&) = delete;

    // The script state of the engine context in use (installing the script side on first use).
    // It goes with the engine context; nodes are owned by the engine's node arena.
    static ScriptContext& current();

    // Function objects, in construction order; owned here so that nodes may keep plain pointers.
    std::vector<std::unique_ptr<FunctionBase>> ownedFunctions;
    std::vector<FunctionBase*> functions;
    std::map<std::string, PresetChoices> presets;

    FunctionTable actionFunctions, conditionFunctions, valueFunctions, eventFunctions;
    bool actionsStartedUp = false, conditionsStartedUp = false, valuesStartedUp = false,
         eventsStartedUp = false;

    std::vector<std::unique_ptr<PlayerPluginInterfacerBase>> ownedPlugins;
    std::vector<PlayerPluginInterfacerBase*> pluginsLoaded;

    std::map<int, Trigger*> triggers;  // by id; sparse, so a huge id allocates nothing
    std::vector<Trigger*> triggersInOrder;

    bool firstTry = false;
    int dispatchDepth = 0;
};

}  // namespace lumora
