/*
 * Registers a plug-in with the current script context and gives it a data document, before any
 * derived constructor body runs.
 */
#include "engine/pluginSystem/PlayerPluginInterfacerBase.h"

#include "engine/Library.h"

namespace lumora {

PlayerPluginInterfacerBase::PlayerPluginInterfacerBase(std::string name) : _pluginName(std::move(name)) {
    ScriptContext::current().pluginsLoaded.push_back(this);
    // The path is built from _pluginName because the name parameter has already been moved from.
    xml = Library::getXML("plugins/" + _pluginName + "/plugin-data.xml");
    if (!xml) {
        xml = std::make_shared<pugi::xml_document>();
        xml->append_child("xml");
    }
    beforePreloader();
}

// Null means no answer, so the item chosen so far is kept.
ItemBase* PlayerPluginInterfacerBase::loadItem(pugi::xml_node) { return nullptr; }

}  // namespace lumora
