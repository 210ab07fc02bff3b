#include "engine/functions/ScriptEnvironment.h"

#include "engine/GameSettings.h"

namespace lumora {

void ScriptEnvironment::trackError(const std::string& text) { GameSettings::trackError(text); }

bool ScriptEnvironment::useNewTriggers() { return GameSettings::get().useNewTriggers; }

pugi::xml_node ScriptEnvironment::triggersElement() {
    auto& doc = GameSettings::get().xml;
    if (!doc) return {};
    return doc->document_element().child("triggers");
}

}  // namespace lumora
