#include "engine/events/EventFunctionBase.h"

#include "engine/variables/VariableBase.h"

namespace lumora {

EventFunctionBase::EventFunctionBase() {
    builderType = "EVENT";
    returnType = "EVENT";
}

VariableBase* EventFunctionBase::findTriggeringThing(VariableBase*) { return nullptr; }

std::string EventFunctionBase::findEventName() { return {}; }

ArgumentEventFunction::ArgumentEventFunction(std::string key, std::string label, std::string englishCode,
                                             std::string eventName)
    : eventName_(std::move(eventName)) {
    builderLabel = std::move(label);
    newBuilderEnglishCode = std::move(englishCode);
    complexFunctionPre = "event[" + key;
}

VariableBase* ArgumentEventFunction::findTriggeringThing(VariableBase* eventNode) {
    if (!eventNode) return nullptr;
    return getVariable(0, eventNode->chosenVariables);
}

GameLoaded::GameLoaded() {
    builderLabel = "Game Finished Loading";
    newBuilderEnglishCode = "The game has finished loading/downloading";
    complexFunctionPre = "event[gameLoaded";
}

SystemVariableChange::SystemVariableChange()
    : ArgumentEventFunction("systemVariableChange", "System Variable Changed",
                            "The system variable {0, null, variable, VARIABLEBASED, SYSTEMVARIABLE} changed",
                            "SYSTEMVARIABLECHANGE") {}

MenuChange::MenuChange()
    : ArgumentEventFunction("menuChange", "Menu changed",
                            "{0, null, menu, VARIABLEBASED, MENU} just became the current menu", "MENUCHANGE") {}

MouseClick::MouseClick()
    : ArgumentEventFunction("mouseClick", "Click a display object",
                            "Click on item: {0, null, menuItem, VARIABLEBASED, MENUITEM}", "MOUSECLICK") {}

}  // namespace lumora
