/*
 * Runs triggers from script actions, either at once or after a delay. Two of the actions take the
 * trigger node itself from slot 0, while the third looks one up by integer id.
 */
#include "engine/actions/TriggerActions.h"

#include "engine/actions/RunThisTriggerInTime.h"
#include "engine/events/Trigger.h"
#include "engine/events/Triggers.h"
#include "engine/functions/Slots.h"

namespace lumora {

bool RunTrigger::execute(VariableBase*, const Arguments& arguments) {
    auto* trigger = dynamic_cast<Trigger*>(Slots::node(arguments, 0));
    if (!trigger) return false;
    trigger->runEvent();
    return true;
}

bool RunTriggerAfterTime::execute(VariableBase*, const Arguments& arguments) {
    auto* trigger = dynamic_cast<Trigger*>(Slots::node(arguments, 0));
    if (!trigger) return false;
    double seconds = Slots::node(arguments, 1) ? Slots::real(arguments, 1) : kDefaultSeconds;
    // The result tells whether the timer was started, not whether the trigger ran.
    return RunThisTriggerInTime::start(trigger, seconds);
}

bool RunTriggerX::execute(VariableBase*, const Arguments& arguments) {
    // A missing slot counts as success here, unlike in the two actions above.
    if (!Slots::node(arguments, 0)) return true;
    // The table is keyed by id, so even an id near 2^31 only adds one empty trigger.
    if (Trigger* trigger = Triggers::getTrigger(Slots::integer(arguments, 0))) trigger->runEvent();
    return true;
}

}  // namespace lumora
