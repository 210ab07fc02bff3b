#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/functions/ScriptContext.h"

namespace lumora {

class ItemBase;

// The plug-in contract: function tables the registries consult after the built-ins, item kinds
// for the menu loader, a data document, and the hooks each initiation calls. Constructing a
// plug-in registers it at the end of the load order.
class PlayerPluginInterfacerBase {
public:
    explicit PlayerPluginInterfacerBase(std::string name = "default");
    virtual ~PlayerPluginInterfacerBase() = default;
    PlayerPluginInterfacerBase(const PlayerPluginInterfacerBase&) = delete;
    PlayerPluginInterfacerBase& operator=(const PlayerPluginInterfacerBase&) = delete;

    std::string label;
    std::string _pluginName = "undefined";
    // The library's document of "plugins/<name>/plugin-data.xml", or a document with an empty
    // "xml" root element when the library holds no such entry; never none.
    std::shared_ptr<pugi::xml_document> xml;
    bool hasLoadedIntoSystem = false;

    FunctionTable actionFunctions;
    FunctionTable eventFunctions;
    FunctionTable conditionFunctions;
    FunctionTable valueFunctions;
    // Actions meant to be called by key from other code; found like actions, after the same
    // plug-in's actions.
    FunctionTable systemActionFunctions;

    // Called from the base constructor, before the derived plug-in is built, so only the base
    // version can run there; kept for plug-ins that call it themselves.
    virtual void beforePreloader() {}
    virtual void afterPreloader() {}
    virtual void loadVariablesIntoSystem() {}
    // An item for an item element of the game definition, or none.
    virtual ItemBase* loadItem(pugi::xml_node element);
};

}  // namespace lumora
