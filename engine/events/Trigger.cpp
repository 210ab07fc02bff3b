/*
 * Builds a trigger from its XML element and runs it. applyXML reads the attributes once and then
 * decodes the child elements into event, condition and action nodes, which runEvent later walks in
 * list order. The constructor enters the trigger in the script context, so look-ups by id find it
 * before its XML has been applied. Each run first asks TriggerRun for admission, which bounds
 * nesting and the total work of one dispatch.
 */
#include "engine/events/Trigger.h"

#include <string>

#include "engine/complexcodes/Action.h"
#include "engine/Convert.h"
#include "engine/complexcodes/CodeText.h"
#include "engine/complexcodes/Condition.h"
#include "engine/complexcodes/Event.h"
#include "engine/events/TriggerDispatch.h"
#include "engine/functions/ScriptEnvironment.h"
#include "engine/functions/ScriptContext.h"
#include "engine/variables/Variables.h"

namespace lumora {

// A negative id keeps the trigger out of the id table, but it still joins the creation-order list.
Trigger::Trigger(int triggerId) {
    id = triggerId;
    auto& context = ScriptContext::current();
    if (id >= 0) context.triggers[id] = this;
    context.triggersInOrder.push_back(this);
}

void Trigger::applyXML(pugi::xml_node element) {
    // An empty element returns before the flag is set, so a later call with a real element can
    // still apply.
    if (applied_ || !element) return;
    applied_ = true;
    VariableBase::applyXML(element);
    runOnStartup = std::string(element.attribute("runOnStartup").value()) == "true";
    id = Convert::toInt(element.attribute("id").value());
    if (auto category = element.attribute("triggerCategoryId")) triggerCategoryId = Convert::toInt(category.value());
    // The fallback applies only when no label has been set by now: id 12 with the label attribute
    // "Open" gives "$12 Open".
    if (label.empty()) label = "$" + std::to_string(id) + " " + element.attribute("label").value();
    type = "TRIGGER";
    returnType = "TRIGGER";
    complexCodeVariableIdentifier = "$";
    decode();
}

// An action placed directly under the trigger runs after all the grouped ones, even when it stands
// earlier in the document.
void Trigger::decode() {
    for (auto group : node.children("events"))
        for (auto e : group.children("event")) loadEvent(e);
    for (auto group : node.children("conditions"))
        for (auto e : group.children("condition")) loadCondition(e);
    for (auto group : node.children("actions"))
        for (auto e : group.children("action")) loadAction(e);
    for (auto e : node.children("event")) loadEvent(e);
    for (auto e : node.children("condition")) loadCondition(e);
    for (auto e : node.children("action")) loadAction(e);
}

namespace {

// In the complex-code form only elements carrying a complex code become nodes.
bool makesNode(pugi::xml_node element) {
    return ScriptEnvironment::useNewTriggers() || element.attribute("complexCode");
}

template <class Node>
Node* attach(Trigger* trigger, std::vector<Node*>& list, pugi::xml_node element) {
    // A skipped element yields null and leaves the lists as they were.
    if (!makesNode(element)) return nullptr;
    auto* content = Variables::make<Node>(element, element.attribute("complexCode").value());
    list.push_back(content);
    trigger->ecas.push_back(content);
    content->triggerParent = trigger;
    trigger->addFoward(content);
    // The node is already listed and linked to its trigger when setup() runs, so set-up code can
    // rely on triggerParent.
    content->setup();
    return content;
}

}  // namespace

Event* Trigger::loadEvent(pugi::xml_node element) { return attach(this, events, element); }
Condition* Trigger::loadCondition(pugi::xml_node element) { return attach(this, conditions, element); }
Action* Trigger::loadAction(pugi::xml_node element) { return attach(this, actions, element); }

void Trigger::runEvent() {
    // This object must live until the method returns, because its destructor gives back the
    // nesting level.
    TriggerRun run(id);
    if (!run.admitted()) return;
    // The first condition that fails ends the run; with no conditions the actions run at once.
    // Indexing against a fresh size() stays valid even if a list grows during the run.
    for (size_t i = 0; i < conditions.size(); ++i) {
        if (!conditions[i]->run(0)) return;
    }
    for (size_t i = 0; i < actions.size(); ++i) actions[i]->run(0);
}

}  // namespace lumora
