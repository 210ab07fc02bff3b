#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/savedstate/TempArrays.h"

namespace rt {
class RandomSource;
}

namespace lumora {

class FunctionBase;
class PlayerPluginInterfacerBase;
class Trigger;
class VariableBase;

// The trigger runs of the dispatch in progress: one outside event or timer and every run it
// starts, directly or through the events, runs and branches of those runs.
struct DispatchState {
    int scopes = 0;    // open dispatch scopes; the outermost one starts a dispatch
    int depth = 0;     // nested trigger runs in progress
    int64_t runs = 0;  // trigger runs this dispatch has started
    bool depthReported = false;
    bool budgetReported = false;
};

using FunctionTable = std::map<std::string, FunctionBase*>;
using PresetChoices = std::vector<std::pair<std::string, std::string>>;

// The script side of one loaded game module: function objects and their registries, argument
// presets, loaded plug-ins, the trigger table, the decoder's quiet flag and the dispatch in progress.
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
    DispatchState dispatch;

    // Nodes whose text is absent (no text at all, unlike the empty text); see NodeText.
    std::unordered_set<const VariableBase*> absentTexts;
    // The three in-memory stores of named arrays; they start empty with each module.
    TempArrays tempArrayString, tempArrayInt, tempArrayNumber;
    // The source of "randomInt"; none means a seeded default made on first use.
    std::shared_ptr<rt::RandomSource> random;
    // The host of the other-devices page when set here; otherwise the build setting.
    std::optional<std::string> otherDevicesHost;
    // Lives exactly as long as this context: delayed runs hold it weakly and give up once the
    // module that started them is gone.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

}  // namespace lumora
