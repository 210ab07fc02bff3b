#include "engine/functions/ScriptEnvironment.h"

#include "engine/EngineContext.h"

namespace lumora {

void ScriptEnvironment::trackError(const std::string& text) {
    auto& hook = EngineContext::current().settings.trackErrorExternalFunction;
    if (hook) hook(text);
}

bool ScriptEnvironment::useNewTriggers() { return EngineContext::current().settings.useNewTriggers; }

pugi::xml_node ScriptEnvironment::triggersElement() {
    auto& doc = EngineContext::current().settings.xml;
    if (!doc) return {};
    pugi::xml_node root = doc->document_element();
    if (std::string(root.name()) == "triggers") return root;
    return root.child("triggers");
}

}  // namespace lumora
