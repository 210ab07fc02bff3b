#include "plugins/QVGameAPIPlugin/Show3rdPartyAdEveryXSeconds.h"

#include <cmath>

#include "engine/Convert.h"
#include "engine/functions/Slots.h"
#include "engine/variables/VariableBase.h"
#include "plugins/QVGameAPIPlugin/ApiCall.h"
#include "qvgameapi/QVGameAPI.h"

namespace lumora::bridge {

Show3rdPartyAdEveryXSeconds::Show3rdPartyAdEveryXSeconds(const std::string& key) : key_(key) {
    builderType = "ACTION";
    returnType = "ACTION";
    builderLabel = "QVGameAPI - Show 3rd Party Ad every X Seconds";
    newBuilderEnglishCode = "Show 3rd Party (full screen) Ad every {0, null, 10, VARIABLEBASED, NUMBER} seconds";
    complexFunctionPre = "action[" + key;
}

Show3rdPartyAdEveryXSeconds::~Show3rdPartyAdEveryXSeconds() {
    // A loop that is no longer the application's may be gone already; its timers went with it.
    if (loop_ == rt::EventLoop::current()) stop();
}

double Show3rdPartyAdEveryXSeconds::periodFor(const std::string* text) {
    if (!text) return kDefaultPeriodSeconds;
    const double seconds = Convert::toNumber(*text);
    if (std::isnan(seconds) || std::isinf(seconds) || seconds < 0) return NAN;
    return std::max(seconds, kMinimumPeriodSeconds);
}

bool Show3rdPartyAdEveryXSeconds::timerRunning() const { return loop_ && t_ && loop_->timerActive(t_); }

void Show3rdPartyAdEveryXSeconds::stop() {
    if (loop_ && t_) loop_->clearTimer(t_);
    loop_ = nullptr;
    t_ = 0;
}

bool Show3rdPartyAdEveryXSeconds::execute(VariableBase*, const Arguments& arguments) {
    // The argument node's own text, not the node it stands for.
    VariableBase* argument = Slots::node(arguments, 0);
    const double seconds = periodFor(argument ? &argument->currentValue : nullptr);
    stop();
    if (std::isnan(seconds)) return true;
    rt::EventLoop* loop = rt::EventLoop::current();
    if (!loop) return false;
    // Tagged with the running module, so the timer dies with it.
    const std::string what = key_;
    t_ = loop->setInterval(seconds * 1000, [what] {
        ApiCall::run(what, [] { qvgameapi::QVGameAPI::show3rdPartyAd(); });
    });
    loop_ = loop;
    return true;
}

}  // namespace lumora::bridge
