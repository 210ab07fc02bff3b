#include "engine/events/Events.h"

#include "engine/complexcodes/Event.h"
#include "engine/events/GameLoaded.h"
#include "engine/events/MenuChange.h"
#include "engine/events/MouseClick.h"
#include "engine/events/SystemVariableChange.h"
#include "engine/events/Trigger.h"
#include "engine/events/TriggerDispatch.h"
#include "engine/functions/Functions.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"

namespace lumora {

Events::Events() {
    auto& context = ScriptContext::current();
    if (context.eventsStartedUp) return;
    context.eventsStartedUp = true;
    context.eventFunctions["gameLoaded"] = Functions::create<GameLoaded>();
    context.eventFunctions["systemVariableChange"] = Functions::create<SystemVariableChange>();
    context.eventFunctions["menuChange"] = Functions::create<MenuChange>();
    context.eventFunctions["mouseClick"] = Functions::create<MouseClick>();
}

bool Events::startedUp() { return ScriptContext::current().eventsStartedUp; }

FunctionTable& Events::eventFunctions() { return ScriptContext::current().eventFunctions; }

FunctionBase* Events::findEventFunction(const std::string& key) {
    if (!startedUp()) Events();
    return PlayerPluginInterfacer::find(PlayerPluginInterfacer::Kind::Event, eventFunctions(), key);
}

void Events::runEvent(const std::string& eventName, VariableBase* triggeringThing) {
    TriggerDispatch dispatch;
    auto& triggers = ScriptContext::current().triggers;
    // Ascending id, looking the next id up afresh after each trigger: a run may create triggers
    // (with no events yet), and those above the current id are visited too.
    for (auto it = triggers.begin(); it != triggers.end(); it = triggers.upper_bound(it->first)) {
        Trigger* trigger = it->second;
        // By index too: a run leaves the list alone, but the trigger is re-read each time.
        for (size_t i = 0; i < trigger->events.size(); ++i) {
            Event* event = trigger->events[i];
            if (event->eventName == eventName && event->triggeringThing == triggeringThing) trigger->runEvent();
        }
    }
}

}  // namespace lumora
