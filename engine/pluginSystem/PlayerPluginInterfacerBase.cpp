#include "engine/pluginSystem/PlayerPluginInterfacerBase.h"

namespace lumora {

namespace {
PlayerPluginInterfacerBase::DocumentSource& documentSource() {
    static PlayerPluginInterfacerBase::DocumentSource source = nullptr;
    return source;
}
}  // namespace

void PlayerPluginInterfacerBase::setDocumentSource(DocumentSource source) { documentSource() = source; }

PlayerPluginInterfacerBase::PlayerPluginInterfacerBase(std::string name) : _pluginName(std::move(name)) {
    ScriptContext::current().pluginsLoaded.push_back(this);
    auto source = documentSource();
    if (!source || !source("plugins/" + _pluginName + "/plugin-data.xml", xml)) {
        xml.reset();
        xml.append_child("xml");
    }
    beforePreloader();
}

ItemBase* PlayerPluginInterfacerBase::loadItem(pugi::xml_node) { return nullptr; }

}  // namespace lumora
