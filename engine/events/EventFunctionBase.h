#pragma once
#include <string>

#include "engine/functions/FunctionBase.h"

namespace lumora {

// A function for an event kind. Event nodes are only matched, never executed: the decoder asks
// the function for the node's triggering thing and engine event name.
class EventFunctionBase : public FunctionBase {
public:
    EventFunctionBase();
    // The node whose change, click or display fires the event, or none.
    virtual VariableBase* findTriggeringThing(VariableBase* eventNode);
    // The engine event name in upper case, or "" for none.
    virtual std::string findEventName();
};

// The event functions that fire for one node, the first argument of the event node.
class ArgumentEventFunction : public EventFunctionBase {
public:
    ArgumentEventFunction(std::string key, std::string label, std::string englishCode, std::string eventName);
    VariableBase* findTriggeringThing(VariableBase* eventNode) override;
    std::string findEventName() override { return eventName_; }

private:
    std::string eventName_;
};

// "gameLoaded": the end of loading, with no triggering thing.
class GameLoaded : public EventFunctionBase {
public:
    GameLoaded();
    std::string findEventName() override { return "GAMELOADED"; }
};

// "systemVariableChange": a system (or custom) variable changed.
class SystemVariableChange : public ArgumentEventFunction {
public:
    SystemVariableChange();
};

// "menuChange": a menu just became the current menu.
class MenuChange : public ArgumentEventFunction {
public:
    MenuChange();
};

// "mouseClick": a menu item was clicked.
class MouseClick : public ArgumentEventFunction {
public:
    MouseClick();
};

}  // namespace lumora
