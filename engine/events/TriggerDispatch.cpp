/*
 * Limits how deep and how often triggers can start each other. Scopes nest on one shared
 * DispatchState: the outermost resets it, and inner ones only count themselves. TriggerRun opens
 * such a scope before it checks the limits, so a run started outside a dispatch gets fresh
 * counters.
 */
#include "engine/events/TriggerDispatch.h"

#include <string>

#include "engine/events/Trigger.h"
#include "engine/functions/ScriptContext.h"
#include "engine/functions/ScriptEnvironment.h"

namespace lumora {

TriggerDispatch::TriggerDispatch() : state_(ScriptContext::current().dispatch) {
    // The assignment goes through the reference and overwrites the context's own state. Doing it
    // for an inner scope would wipe the counts of the runs in progress.
    if (state_.scopes == 0) state_ = DispatchState{};
    ++state_.scopes;
}

TriggerDispatch::~TriggerDispatch() { --state_.scopes; }

TriggerRun::TriggerRun(int triggerId) {
    DispatchState& state = dispatch_.state();
    // With a limit of 200, a run that finds depth 199 is admitted and raises it to 200; the next
    // nested one is refused.
    if (state.depth >= Trigger::MAX_RUN_DEPTH) {
        if (!state.depthReported)
            ScriptEnvironment::trackError("---Trigger Error---: trigger " + std::to_string(triggerId) +
                                          " not run: triggers nested deeper than " +
                                          std::to_string(Trigger::MAX_RUN_DEPTH) + " runs");
        state.depthReported = true;
        return;
    }
    if (state.runs >= Trigger::MAX_RUNS_PER_DISPATCH) {
        if (!state.budgetReported)
            ScriptEnvironment::trackError("---Trigger Error---: trigger " + std::to_string(triggerId) +
                                          " not run: one event or timer started " +
                                          std::to_string(Trigger::MAX_RUNS_PER_DISPATCH) +
                                          " trigger runs; the rest of its runs are refused");
        state.budgetReported = true;
        return;
    }
    // Only depth is lowered again when a run ends; runs keeps adding up across the whole dispatch.
    ++state.runs;
    ++state.depth;
    admitted_ = true;
}

TriggerRun::~TriggerRun() {
    // A refused run never raised the depth, so it must not lower it. The scope member is destroyed
    // after this body, so the state is still open here.
    if (admitted_) --dispatch_.state().depth;
}

}  // namespace lumora
