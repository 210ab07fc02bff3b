/*
 * Walks the trigger definitions and loads them into the script context's table, creating each
 * Trigger on first request. Loading and plain look-up share getTrigger, so a trigger can be
 * referred to before its own element has been read and is filled in later as the same object.
 */
#include "engine/events/Triggers.h"

#include <cstring>

#include "engine/Convert.h"
#include "engine/complexcodes/CodeText.h"
#include "engine/functions/ScriptEnvironment.h"
#include "engine/events/Trigger.h"
#include "engine/functions/ScriptContext.h"
#include "engine/variables/Variables.h"

namespace lumora {

Triggers::Triggers(bool startupOnly) {
    checkFolder(ScriptEnvironment::triggersElement(), startupOnly);
}

// Categories are entered recursively whatever their own attributes; the start-up filter looks at
// trigger elements alone. A missing runOnStartup reads as empty text and so fails the filter.
void Triggers::checkFolder(pugi::xml_node folder, bool startupOnly) {
    for (pugi::xml_node child = folder.first_child(); child; child = child.next_sibling()) {
        if (std::strcmp(child.name(), "triggerCategory") == 0) {
            checkFolder(child, startupOnly);
        } else if (std::strcmp(child.name(), "trigger") == 0) {
            if (!startupOnly || std::strcmp(child.attribute("runOnStartup").value(), "true") == 0) loadTrigger(child);
        }
    }
}

Trigger* Triggers::loadTrigger(pugi::xml_node element) {
    Trigger* trigger = getTrigger(Convert::toInt(element.attribute("id").value()));
    // When two elements share an id, both reach the same object and the first one applied wins.
    // For the same reason a full load after a start-up load leaves the start-up triggers
    // unchanged.
    if (trigger) trigger->applyXML(element);
    return trigger;
}

Trigger* Triggers::getTrigger(int id) {
    if (id < 0) return nullptr;
    auto& table = ScriptContext::current().triggers;
    auto it = table.find(id);
    if (it != table.end()) return it->second;
    // No insertion is needed here because the Trigger constructor enters itself in the table.
    return Variables::make<Trigger>(id);
}

const std::map<int, Trigger*>& Triggers::triggers() { return ScriptContext::current().triggers; }
const std::vector<Trigger*>& Triggers::triggersInOrder() { return ScriptContext::current().triggersInOrder; }

}  // namespace lumora
