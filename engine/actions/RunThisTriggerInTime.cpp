/*
 * Delays a trigger by handing the loop a callback that shares ownership of the pending object,
 * which therefore lives until the loop lets go of the callback.
 */
#include "engine/actions/RunThisTriggerInTime.h"

#include "engine/events/Trigger.h"
#include "engine/functions/ScriptContext.h"
#include "engine/functions/ScriptEnvironment.h"
#include "runtime/core/EventLoop.h"

namespace lumora {

bool RunThisTriggerInTime::start(Trigger* trigger, double seconds) {
    rt::EventLoop* loop = rt::EventLoop::current();
    if (!loop) {
        ScriptEnvironment::trackError("Delayed trigger run not started: there is no event loop");
        return false;
    }
    std::shared_ptr<RunThisTriggerInTime> pending(
        new RunThisTriggerInTime(trigger, ScriptContext::current().lifeToken));
    // The loop counts a negative or not-a-number delay as 0: the next timer phase.
    loop->setTimeout(seconds * 1000.0, [pending] { pending->runItNow(); });
    return true;
}

void RunThisTriggerInTime::runItNow() {
    // The trigger pointer is raw and not owned, so the engine's token is tested before the pointer
    // is followed.
    if (engineAlive_.expired() || !trigger_) return;
    trigger_->runEvent();
}

}  // namespace lumora
