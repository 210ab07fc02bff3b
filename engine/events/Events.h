#pragma once
#include <string>

#include "engine/functions/ScriptContext.h"

namespace lumora {

class FunctionBase;
class VariableBase;

// The event registry and the dispatcher of engine events to triggers.
class Events {
public:
    Events();
    static bool startedUp();
    static FunctionTable& eventFunctions();
    static FunctionBase* findEventFunction(const std::string& key);

    // Runs, in ascending trigger id, every trigger once for each of its event nodes whose event
    // name is `eventName` and whose triggering thing is the very node given (none matches none).
    // Synchronous: each run completes, with all it raises, before the next event node is tested.
    // Raised from outside any run, the event starts a dispatch with its own budget of runs.
    static void runEvent(const std::string& eventName, VariableBase* triggeringThing = nullptr);
};

}  // namespace lumora
